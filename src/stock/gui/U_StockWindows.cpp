/*
 * Registers the document, stocktaking and stock-level windows with their menu entry names.
 * InstallStockWindows runs the other two installers itself, so one call to it covers them all.
 */
#include "U_StockWindows.h"

#include "FU_DokList.h"
#include "FU_Inw.h"
#include "FU_StanyMag.h"
#include "U_InwDb.h"
#include "U_MyDB.h"
#include "U_WinManager.h"
#include "U_WinRegistrations.h"

namespace kalvero {

void InstallStockWindows() {
    InstallFormClass(
        QStringLiteral("TF_DokList"), QStringLiteral("DOKUMENTY"), [] { return new TF_DokList; },
        QStringLiteral("miTB_DokList"));
    // Other windows show their stock documents in it.
    SetStockDocumentWindow(QStringLiteral("TF_DokList"));
    InstallStockOpsWindows();
    InstallStanyMagIInw();
}

void InstallStanyMagIInw() {
    // The datasets are declared before the windows are registered, so they are known by the time a
    // factory runs.
    RegisterAndDeclareDataSets(InwDb::ZbioryDanych());
    for (const auto& [cls, caption, factory] :
         {std::tuple<QString, QString, std::function<QWidget*()>>{
              QStringLiteral("TF_Inw"), QStringLiteral("Inwentaryzacja"), [] { return new TF_Inw; }},
          std::tuple<QString, QString, std::function<QWidget*()>>{
              QStringLiteral("TF_StanyMag"), QStringLiteral("Stany magazynowe"), [] { return new TF_StanyMag; }}}) {
        // The menu entry name comes from the class name without its first three characters:
        // "TF_StanyMag" gives "miTB_StanyMag". A class added to this list needs a menu entry named
        // the same way.
        InstallFormClass(cls, caption, factory, QStringLiteral("miTB_") + cls.mid(3));
    }
}

} // namespace kalvero
