/*
 * Supplies the callbacks through which navigators and the frame reach the main window, the search
 * window and the data module. InstallProgramHooks declares the module's datasets, fills a NavHooks
 * and registers one shared services object; UninstallProgramHooks clears the hooks and unregisters
 * that same object. The global window and module pointers are tested at each call, so a missing
 * one makes the step do nothing or return a neutral answer.
 */
#include "U_ProgramHooks.h"

#include "FU_DBNav.h"
#include "FU_MDI.h"
#include "FU_Search.h"
#include "U_FrameServices.h"
#include "U_Globals.h"
#include "U_MyDB.h"
#include "U_MyDBUi.h"
#include "U_NavDispatch.h"
#include "U_WinManager.h"

#include <QWidget>

namespace kalvero {

namespace {
// The data module's steps of the database chain and the search key.
class TControlsServices : public TFrameServices {
public:
    void searchKey() override {
        if (F_Search && G().CurrentDB.size() > 0)
            F_Search->ShowSearch(QString(), true, nullptr);
    }
    void closeDataSets() override {
        if (MyDB)
            MyDB->CloseTABS();
    }
    // Without a data module the step counts as successful. The search window is reset even when
    // ActivateTABS returns false, and that result is still what the caller gets.
    bool activateDataSets() override {
        FillNavLanguageLabels();
        const bool ok = MyDB ? MyDB->ActivateTABS() : true;
        // The search window's result and period list belong to the database just chosen.
        if (F_Search)
            F_Search->InitSearch();
        return ok;
    }
};

// The static local is built on first use and keeps one address, so unregistering names the object
// that was registered.
TControlsServices& controlsServices() {
    static TControlsServices services;
    return services;
}
} // namespace

void InstallProgramHooks() {
    if (MyDB)
        MyDB->DeclareModuleDataSets();
    InstallMyDBFeedback();
    NavHooks h;
    h.formAccessLevel = [](QWidget* form) {
        // The level is read from the window's dynamic property "AccessLevel". A null window or an
        // unset property gives 1, which differs from the read-only level 2.
        const QVariant level = form ? form->property("AccessLevel") : QVariant();
        return level.isValid() ? level.toInt() : 1;
    };
    h.dbState = [](int state) { SetDBState(state); };
    h.closeTimerBusy = [] { return F_MDI && F_MDI->CloseTimerBusy; };
    h.queueClose = [](QWidget* form) {
        if (F_MDI)
            F_MDI->QueueClose(form);
    };
    h.searchVisible = [] { return F_Search && F_Search->isVisible(); };
    h.closeSearch = [] {
        if (F_Search)
            F_Search->hide();
    };
    h.status = [](const QString& text) { SetStatusText(text); };
    SetNavHooks(h);

    RegisterFrameServices(&controlsServices());
}

void UninstallProgramHooks() {
    SetNavHooks({});
    UnregisterFrameServices(&controlsServices());
}

QWidget* MakeSearchWindow() {
    return new TF_Search(F_MDI);
}

} // namespace kalvero
