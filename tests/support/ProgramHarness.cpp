/*
 * Builds the program's global objects on demand for a widget test and takes them down in the
 * destructor. A flag per part records what was made here, so teardown deletes just that. Login,
 * ProgramHooks and Search go through DataModule first, while MainWindow needs only SysVars and
 * makes one without a connection if Login has not run. Questions to the user go to a hook that
 * records the text and picks the answer.
 */
#include "ProgramHarness.h"

#include "TestDb.h"

#include "FU_Config.h"
#include "FU_Dialog.h"
#include "FU_MDI.h"
#include "FU_Search.h"
#include "U_FiscalPrinter.h"
#include "U_Globals.h"
#include "U_MyDB.h"
#include "U_NavDispatch.h"
#include "U_ProgramHooks.h"
#include "U_Sounds.h"
#include "U_SysVars.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

namespace kalvero::test {

ProgramHarness::ProgramHarness() {
    IsolateSettings(m_settings.path());
    InitGlobals();
    SetDialogAnswerHook([this](int kind, const QString& text, int buttons) {
        dialogs << text.trimmed();
        if (answer)
            return answer(kind, text, buttons);
        // The answer is a modal result, not a button flag: without dbTak among the buttons it is
        // mrCancel, whatever else was offered.
        return int((buttons & dbTak) ? mrYes : mrCancel);
    });
}

ProgramHarness::~ProgramHarness() {
    // Deleted before the main window, which may be its parent and would then delete it as a child.
    if (m_search) {
        delete F_Search;
        F_Search = nullptr;
        // The callback captures this harness, so it must not outlive it.
        TF_Search::ActiveChild = nullptr;
    }
    if (m_hooks) {
        UninstallProgramHooks();
    }
    if (m_mainWindow) {
        delete F_Config;
        F_Config = nullptr;
        delete F_MDI;
        F_MDI = nullptr;
    }
    if (m_sysVars) {
        delete SysVars;
        SysVars = nullptr;
    }
    if (m_module) {
        // Cleared first, so that code run by the module's destructor finds null in MyDB and not a
        // module half torn down.
        MyDB = nullptr;
        m_module.reset();
    }
    // Reset whether or not the test used them: a hook or a fixed time left behind would reach the
    // next test in the same process.
    SetDialogAnswerHook({});
    DesktopAnswerHooks() = {};
    SetSoundSink(nullptr);
    SetFiscalPrinter(nullptr);
    Clock::setFixedNow(QDateTime());
}

TMyDB& ProgramHarness::DataModule() {
    if (!m_module) {
        m_module = std::make_unique<TMyDB>();
        MyDB = m_module.get();
        m_module->DeclareModuleDataSets();
    }
    return *m_module;
}

TMyDB& ProgramHarness::DataModule(const ConnectParams& p) {
    TMyDB& m = DataModule();
    // Reopening moves the same module, with its declared datasets, to another database or user.
    if (m.AdoConn1().isOpen())
        m.AdoConn1().close();
    m.AdoConn1().open(p);
    return m;
}

void ProgramHarness::Login(const ConnectParams& p, int warehouse) {
    TMyDB& m = DataModule(p);
    if (!m_sysVars) {
        SysVars = new TZorv_SysVars;
        m_sysVars = true;
    }
    // MainWindow may have made SysVars without a connection, so it is set on each login, before
    // the settings are read.
    SysVars->setConnection(&m.AdoConn1());
    SysVars->PobierzBiezacyOkresSpraw();
    SysVars->Init();
    G().CurrentDB = p.database;
    G().CurrentUser = p.user;
    G().IsSysAdmin = m.AdoConn1().scalar(QStringLiteral("SELECT Fn_IsSysAdmin()")).toBool();
    if (warehouse)
        G().CurrentMag = warehouse;
}

TF_MDI& ProgramHarness::MainWindow(bool shown) {
    if (!m_mainWindow) {
        // Tests the global and not the flag: a SysVars made outside the harness is used as it is,
        // and the destructor leaves it alone.
        if (!SysVars) {
            SysVars = new TZorv_SysVars;
            m_sysVars = true;
        }
        F_MDI = new TF_MDI;
        m_mainWindow = true;
    }
    if (shown && !F_MDI->isVisible()) {
        F_MDI->resize(1000, 700);
        F_MDI->setEnabled(true);
        F_MDI->show();
        QApplication::processEvents();
    }
    return *F_MDI;
}

// Only the windows are made again; the data module, its connection and SysVars keep their state.
TF_MDI& ProgramHarness::RestartMainWindow(bool shown) {
    if (m_mainWindow) {
        delete F_Config;
        F_Config = nullptr;
        delete F_MDI;
        F_MDI = nullptr;
        m_mainWindow = false;
    }
    return MainWindow(shown);
}

void ProgramHarness::ProgramHooks() {
    DataModule();
    InstallProgramHooks();
    m_hooks = true;
}

TF_Search& ProgramHarness::Search() {
    if (!m_search) {
        DataModule();
        // Reads `active` at each call, so a test may change it after the search window is made.
        TF_Search::ActiveChild = [this] { return active; };
        new TF_Search(m_mainWindow ? F_MDI : nullptr);
        m_search = true;
    }
    return *F_Search;
}

void SaveScreenshot(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("KALVERO_SCREENSHOTS");
    if (dir.isEmpty() || !w)
        return;
    QDir().mkpath(dir);
    QApplication::processEvents();
    w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

} // namespace kalvero::test
