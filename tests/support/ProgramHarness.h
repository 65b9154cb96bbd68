#pragma once

#include "U_DbConnection.h"

#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QWidget;

namespace kalvero {
class TMyDB;
class TF_MDI;
class TF_Search;
} // namespace kalvero

namespace kalvero::test {

// Owns the program's globals for a widget test, made as the program makes them and undone when it goes:
// private settings, the message dialog's answers, the data module (`MyDB`) on the test database, the
// settings read from the database (`SysVars`), the main window (`F_MDI`), the search window (`F_Search`)
// and the seams they use. Each part is made on first use.
class ProgramHarness {
public:
    ProgramHarness();
    ~ProgramHarness();
    ProgramHarness(const ProgramHarness&) = delete;
    ProgramHarness& operator=(const ProgramHarness&) = delete;

    // The data module, with the module's datasets declared; opened on `p` when given.
    TMyDB& DataModule();
    TMyDB& DataModule(const ConnectParams& p);
    // Logs in on the data module's connection as `p.user`: settings read, the session's globals set
    // (database, login, administrator), `warehouse` chosen when not 0.
    void Login(const ConnectParams& p, int warehouse = 0);
    // The main window (with the settings object it reads), shown and enabled when `shown`.
    TF_MDI& MainWindow(bool shown = false);
    // The next start of the program: the main window (and the settings window) made again.
    TF_MDI& RestartMainWindow(bool shown = false);
    // The program's hooks between the data module, the navigators, the main window and the search window.
    void ProgramHooks();
    // The search window; `active` is the work window it serves.
    TF_Search& Search();
    QWidget* active = nullptr;

    // Every message the dialog was asked to show (trimmed), and how it answers: by default Tak when offered,
    // else Porzuć.
    QStringList dialogs;
    std::function<int(int kind, const QString& text, int buttons)> answer;

    QString settingsPath() const { return m_settings.path(); }

private:
    QTemporaryDir m_settings;
    std::unique_ptr<TMyDB> m_module;
    bool m_sysVars = false;
    bool m_mainWindow = false;
    bool m_search = false;
    bool m_hooks = false;
};

// Saves a picture of a widget as `name`.png in the folder KALVERO_SCREENSHOTS names, to be looked at; does nothing
// when it is not set.
void SaveScreenshot(QWidget* w, const QString& name);

} // namespace kalvero::test
