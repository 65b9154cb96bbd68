#include "U_CoreWindows.h"

#include "FU_ChangePswrd.h"
#include "FU_MenuPr.h"
#include "FU_tbl_OkresySpraw.h"
#include "FU_tbl_Wzorce.h"
#include "FU_tool_Notes.h"
#include "U_WinManager.h"

namespace kalvero {

namespace {
void install(const char* cls, const char* global, const char* caption, std::function<QWidget*()> factory) {
    const FormClassInfo* existing = FindFormClass(QString::fromLatin1(cls));
    FormClassInfo info = existing ? *existing : FormClassInfo();
    info.className = QString::fromLatin1(cls);
    info.globalName = QString::fromLatin1(global);
    info.caption = QString::fromUtf8(caption);
    info.factory = std::move(factory);
    RegisterFormClass(info);
}
} // namespace

void InstallCoreWindows() {
    install("TF_tool_Notes", "F_tool_Notes", "NOTES", [] { return new TF_tool_Notes; });
    install("TF_tbl_OkresySpraw", "F_tbl_OkresySpraw", "ROK OBROTOWY", [] { return new TF_tbl_OkresySpraw; });
    install("TF_tbl_Wzorce", "F_tbl_Wzorce", "WZORCE", [] { return new TF_tbl_Wzorce; });
    install("TF_MenuPr", "F_MenuPr", "Menu programu zapisane w bazie", [] { return new TF_MenuPr; });
    install("TF_ChangePswrd", "F_ChangePswrd", "Zmień swoje hasło", [] { return new TF_ChangePswrd; });
}

} // namespace kalvero
