#include "U_ProductionWindows.h"

#include "FU_PP_ZamToZlec.h"
#include "FU_SelectPozDoZam.h"
#include "FU_TworzDokumentRozch.h"
#include "FU_tbl_RecepturySzcz.h"
#include "FU_tsl_NryZlecen.h"
#include "RU_Kartoteki.h"
#include "RU_Produkcja.h"
#include "U_MyDB.h"
#include "U_ProductionCostWindows.h"
#include "U_ProdukcjaDb.h"
#include "U_StockWindowHooks.h"
#include "U_WinManager.h"

#include <QComboBox>

namespace kalvero {

void InstallProductionWindows() {
    InstallProductionCostDataSets();
    RegisterAndDeclareDataSets(ProdukcjaDb::ZbioryZlecen());
    InstallFormClass(QStringLiteral("TF_tsl_NryZlecen"), QStringLiteral("ZLECENIA"),
                     [] { return new TF_tsl_NryZlecen; });
    InstallFormClass(
        QStringLiteral("TF_TworzDokumentRozch"), QStringLiteral("Wybierz pozycje do rozchodu"),
        [] { return new TF_TworzDokumentRozch; }, QStringLiteral("miSL_NryZlecen"));
    InstallFormClass(
        QStringLiteral("TF_PP_ZamToZlec"), QStringLiteral("Realizacja zlecenia z zamówienia 1:1"),
        [] { return new TF_PP_ZamToZlec; }, QStringLiteral("miSL_NryZlecen"));
    InstallFormClass(
        QStringLiteral("TF_SelectPozDoZam"), QStringLiteral("Wybierz pozycje do zamówienia"),
        [] { return new TF_SelectPozDoZam; }, QStringLiteral("miSL_NryZlecen"));
    InstallProductionCostWindows();

    // The stock-document window's raw materials by recipe for its current document.
    OperacjeDokumentuZewnetrzne().insert(QStringLiteral("miRozchodSurowcowDoPW"),
                                         [](QWidget*, const QString& dokUid) { PokazRozchodSurowcowDoPW(dokUid); });

    RegisterProductionPrintouts();
    TZrodlaWydrukowProdukcji& z = ZrodlaWydrukowProdukcji();
    z.zlecenieUID = [] {
        auto* w = qobject_cast<TF_tsl_NryZlecen*>(FindOpenForm(QStringLiteral("TF_tsl_NryZlecen")));
        return w ? w->ZlecenieUID() : QString();
    };
    z.pozGenRozchodu = []() -> std::optional<TPozGenRozchoduDane> {
        auto* w = qobject_cast<TF_TworzDokumentRozch*>(FindOpenForm(QStringLiteral("TF_TworzDokumentRozch")));
        if (!w)
            return std::nullopt;
        return w->DaneWydruku();
    };
    z.receptura = []() -> std::optional<TRecepturaDane> {
        auto* w = qobject_cast<TF_tbl_RecepturySzcz*>(FindOpenForm(QStringLiteral("TF_tbl_RecepturySzcz")));
        if (!w)
            return std::nullopt;
        return TRecepturaDane{w->RecepturaUID(), w->TypBox()->currentText(),
                              DataSetRows(MyDB ? MyDB->DataSet(QStringLiteral("q_RecepturySzcz")) : nullptr)};
    };
}

} // namespace kalvero
