/*
 * Ties class names and titles to factories, so that the window manager can make five work windows
 * by name. Each lambda returns a new window without a parent.
 */
#include "U_CoreWindows.h"

#include "FU_ChangePswrd.h"
#include "FU_MenuPr.h"
#include "FU_tbl_OkresySpraw.h"
#include "FU_tbl_Wzorce.h"
#include "FU_tool_Notes.h"
#include "U_WinManager.h"
#include "U_WinRegistrations.h"

namespace kalvero {

void InstallCoreWindows() {
    InstallFormClass(QStringLiteral("TF_tool_Notes"), QStringLiteral("NOTES"), [] { return new TF_tool_Notes; });
    // The notes window alone gets this setting here. The name must match the one installed just
    // above, letter for letter.
    SetFormOpensWithoutWarehouse(QStringLiteral("TF_tool_Notes"));
    InstallFormClass(QStringLiteral("TF_tbl_OkresySpraw"), QStringLiteral("ROK OBROTOWY"),
                     [] { return new TF_tbl_OkresySpraw; });
    InstallFormClass(QStringLiteral("TF_tbl_Wzorce"), QStringLiteral("WZORCE"), [] { return new TF_tbl_Wzorce; });
    InstallFormClass(QStringLiteral("TF_MenuPr"), QStringLiteral("Menu programu zapisane w bazie"),
                     [] { return new TF_MenuPr; });
    InstallFormClass(QStringLiteral("TF_ChangePswrd"), QStringLiteral("Zmień swoje hasło"),
                     [] { return new TF_ChangePswrd; });
}

} // namespace kalvero
