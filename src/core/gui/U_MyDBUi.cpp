/*
 * Fills the data module's feedback callbacks with the program's own message texts, progress
 * window, status line and error dialog; it must run after MyDB is created, otherwise it does
 * nothing.
 */
#include "U_MyDBUi.h"

#include "FU_Dialog.h"
#include "FU_MDI.h"
#include "FU_Progress.h"
#include "U_Languages.h"
#include "U_MyDB.h"
#include "U_WinManager.h"

namespace kalvero {

void InstallMyDBFeedback() {
    if (!MyDB)
        return;
    // Starting from the current feedback keeps a status or dbState callback that is already set;
    // the others are replaced.
    MyDBFeedback fb = MyDB->feedback();
    fb.msg = [](const QString& key) {
        // A key without a message text is shown as it is, so the user never gets an empty message.
        const QString t = GetMsg(key);
        return t.isEmpty() ? key : t;
    };
    if (!fb.status)
        fb.status = [](const QString& text) {
            // Tested at each call, because the callbacks can outlive the windows.
            if (F_MDI)
                F_MDI->setStatusText(text);
        };
    if (!fb.dbState)
        fb.dbState = [](int state) { SetDBState(state); };
    // The wait bar keeps the main window disabled while the datasets open and close.
    fb.progressStart = [](int steps) {
        if (F_Progress)
            F_Progress->ShowProgress(steps, 0);
    };
    fb.progressStep = [] {
        if (F_Progress)
            F_Progress->StepProgress();
    };
    fb.progressHide = [] {
        if (F_Progress)
            F_Progress->HideProgress();
    };
    fb.errorDialog = [](const QString& text) { ShowError(text); };
    MyDB->setFeedback(fb);
}

} // namespace kalvero
