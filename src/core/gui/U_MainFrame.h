#pragma once

#include <QString>

class QMdiArea;
class QMenu;
class QTimer;
class QWidget;

namespace kalvero {

// What the window manager and the core's services need of the main window. The main window implements it and
// registers itself while it lives, so neither side includes the other; without a main window (start-up, tests
// of a single window) MainFrame() is nullptr and callers skip their step.
class TMainFrame {
public:
    virtual ~TMainFrame();

    // The MDI area that holds the work windows, and the menu that lists them.
    virtual QMdiArea* mdiArea() const = 0;
    virtual QMenu* windowMenu() const = 0;
    // The main window itself, to raise it or to centre on it.
    virtual QWidget* frameWindow() = 0;

    // The access level the login's rights give the menu item of that object name; 0 without such an item.
    virtual int menuItemRight(const QString& menuItem) const = 0;
    // The database and warehouse selectors: off while a work window is open.
    virtual void setSelectorsEnabled(bool enabled) = 0;
    virtual void focusDatabaseSelector() = 0;

    virtual void setStatusText(const QString& text) = 0;
    virtual QString statusText() const = 0;
    // The database-activity indicator (the states of DBStateText).
    virtual void setDBState(int state) = 0;

    // A work window joins or leaves the cycle of the window-switching hot key.
    virtual void joinWindowCycle(QWidget* form) = 0;
    virtual void leaveWindowCycle(QWidget* form) = 0;

    // The versions shown by "O programie": the program's and the open database's.
    virtual QString programVersion() const = 0;
    virtual QString databaseVersion() const = 0;

    // While the settings window is shown the global hot keys and the note check are off.
    virtual void settingsWindowShown(bool shown) = 0;
    // Makes the loaded settings live.
    virtual void ApplyConfig() = 0;

    // The notes' timers (the check for new notes and the reminder) and the picture of the notes button.
    virtual QTimer* noteCheckTimer() const = 0;
    virtual QTimer* noteAlarmTimer() const = 0;
    virtual void SetNotePicture(int picture) = 0;
};

// The registered main window, or nullptr.
TMainFrame* MainFrame();
// Registers the main window; a frame unregisters itself with nullptr when it goes.
void SetMainFrame(TMainFrame* frame);

} // namespace kalvero
