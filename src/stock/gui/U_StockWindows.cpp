#include "U_StockWindows.h"

#include "FU_DokList.h"
#include "FU_Inw.h"
#include "FU_StanyMag.h"
#include "U_MyDB.h"
#include "U_WinManager.h"

namespace kalvero {

void InstallStockWindows() {
    InstallFormClass(
        QStringLiteral("TF_DokList"), QStringLiteral("DOKUMENTY"), [] { return new TF_DokList; },
        QStringLiteral("miTB_DokList"));
    InstallStockOpsWindows();
    InstallStanyMagIInw();
}

void InstallStanyMagIInw() {
    // The stocktaking window's two datasets, opened by the window on its own statements.
    const QList<DataSetDef> defs{
        DataSetDef(QStringLiteral("q_InwWykaz"), QString(), QStringLiteral("SELECT * FROM tblInwWykaz WHERE false"),
                   1u << DataSetTag::MainData),
        DataSetDef(QStringLiteral("q_InwSpis"), QString(),
                   QStringLiteral("SELECT *, Fn_NazwaIndeksu(WK, Indeks) AS Nazwa FROM tblInwSpis WHERE false"),
                   1u << DataSetTag::MainData),
        DataSetDef(QStringLiteral("q_StanyMagSzcz"), QString(), QStringLiteral("SELECT 1 AS Brak WHERE false"))};
    RegisterDataSetDefs(defs);
    for (const DataSetDef& d : defs)
        if (MyDB && !MyDB->DataSet(d.name))
            MyDB->Declare(d);
    for (const auto& [cls, caption, factory] :
         {std::tuple<QString, QString, std::function<QWidget*()>>{
              QStringLiteral("TF_Inw"), QStringLiteral("Inwentaryzacja"), [] { return new TF_Inw; }},
          std::tuple<QString, QString, std::function<QWidget*()>>{
              QStringLiteral("TF_StanyMag"), QStringLiteral("Stany magazynowe"), [] { return new TF_StanyMag; }}}) {
        InstallFormClass(cls, caption, factory, QStringLiteral("miTB_") + cls.mid(3));
    }
}

} // namespace kalvero
