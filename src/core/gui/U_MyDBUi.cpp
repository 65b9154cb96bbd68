#include "U_MyDBUi.h"

#include "FU_Dialog.h"
#include "FU_MDI.h"
#include "U_Languages.h"
#include "U_MyDB.h"

namespace kalvero {

void InstallMyDBFeedback() {
    if (!MyDB)
        return;
    MyDBFeedback fb = MyDB->feedback();
    fb.msg = [](const QString& key) {
        const QString t = GetMsg(key);
        return t.isEmpty() ? key : t;
    };
    if (!fb.status)
        fb.status = [](const QString& text) {
            if (F_MDI)
                F_MDI->setStatusText(text);
        };
    fb.errorDialog = [](const QString& text) { ShowError(text); };
    MyDB->setFeedback(fb);
}

} // namespace kalvero
