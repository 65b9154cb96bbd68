#include "U_StockWindows.h"

#include "FU_DokList.h"
#include "U_WinManager.h"

namespace kalvero {

void InstallStockWindows() {
    const FormClassInfo* existing = FindFormClass(QStringLiteral("TF_DokList"));
    FormClassInfo info = existing ? *existing : FormClassInfo();
    info.className = QStringLiteral("TF_DokList");
    info.globalName = QStringLiteral("F_DokList");
    info.caption = QStringLiteral("DOKUMENTY");
    if (info.menuItem.isEmpty())
        info.menuItem = QStringLiteral("miTB_DokList");
    info.factory = [] { return new TF_DokList; };
    RegisterFormClass(info);
    InstallStockOpsWindows();
}

} // namespace kalvero
