#include "U_ProductionCostWindows.h"

#include "FU_KalkC.h"
#include "FU_KosztyFK.h"
#include "FU_tsl_SzablonReceptury.h"
#include "RU_Produkcja.h"
#include "U_MyDB.h"
#include "U_WinManager.h"

namespace kalvero {

void InstallProductionCostDataSets() {
    const uint32_t main = 1u << DataSetTag::MainData;
    QList<DataSetDef> defs{
        DataSetDef(QStringLiteral("qAlg"), QString(), QStringLiteral("SELECT * FROM tblKalkC_aFK WHERE false"), main),
        DataSetDef(QStringLiteral("qAlg1"), QString(),
                   QStringLiteral("SELECT *, ''::text AS Typ1 FROM tblKalkC_aFK1 WHERE false"), main),
        DataSetDef(QStringLiteral("q_SzablonReceptury"), QString(),
                   QStringLiteral("SELECT * FROM tslSzablonReceptury WHERE false"), main),
        DataSetDef(QStringLiteral("q_SzablonRecepturySzcz"), QString(),
                   QStringLiteral("SELECT * FROM tslSzablonReceptury_Szcz WHERE false"), main),
        DataSetDef(QStringLiteral("qWykaz"), QString(), QStringLiteral("SELECT * FROM tblKalkC WHERE false"), main)};
    for (int typ : {1, 5, 7, 9})
        defs << DataSetDef(QStringLiteral("q_KalkCszcz%1").arg(typ), QString(),
                           QStringLiteral("SELECT * FROM tblKalkCszcz WHERE false"), main);
    RegisterDataSetDefs(defs);
    if (MyDB)
        for (const DataSetDef& d : defs)
            if (!MyDB->DataSet(d.name))
                MyDB->Declare(d);
}

void InstallProductionCostWindows() {
    InstallFormClass(QStringLiteral("TF_KalkC"), QStringLiteral("Kalkulacje kosztowe wyrobów gotowych"),
                     [] { return new TF_KalkC; });
    InstallFormClass(
        QStringLiteral("TF_KalkC1"), QStringLiteral("Filtrowanie pokazywanych kalkulacji kosztowych wyrobów gotowych"),
        [] { return new TF_KalkC1; }, QStringLiteral("KalkCenWG"));
    InstallFormClass(
        QStringLiteral("TF_KosztyFK"), QStringLiteral("Algorytmy przeniesienia kosztów z FK"),
        [] { return new TF_KosztyFK; }, QStringLiteral("KalkCenWG"));
    InstallFormClass(QStringLiteral("TF_tsl_SzablonReceptury"), QStringLiteral("Szablony receptur"),
                     [] { return new TF_tsl_SzablonReceptury; });
    ZrodlaWydrukowProdukcji().kalkulacja = [] {
        auto* k = qobject_cast<TF_KalkC*>(FindOpenForm(QStringLiteral("TF_KalkC")));
        return k ? k->DoDruku() : std::pair<int, int>(0, 0);
    };
}

} // namespace kalvero
