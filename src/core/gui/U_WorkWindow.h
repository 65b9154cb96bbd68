#pragma once

#include <QString>

#include <QWidget>

namespace kalvero {

// What the main window and the window manager may ask of any work window (the document it would print is
// asked through IReportSource). A window answers the commands it
// offers and returns false for the others, so a toolbar command on a window without it does nothing.
class IWorkWindow {
public:
    virtual ~IWorkWindow() = default;
    virtual bool DoPrint() { return false; }
    virtual bool DoPreview() { return false; }
    // Reads every row of the window's list instead of the latest ones.
    virtual bool GetAllRecords() { return false; }
    // The toolbar's commands on the active window.
    virtual bool PokazNaleznosciKontrahenta() { return false; }
    virtual bool ImportEksportDokumentu() { return false; }
    virtual bool EksportDoWorda() { return false; }
    virtual bool DrukujEtykiete() { return false; }
    // Positions the window on a stock document (the document list).
    virtual bool ShowDocument(const QString& uid, bool isIssue, int kodDok) {
        Q_UNUSED(uid);
        Q_UNUSED(isIssue);
        Q_UNUSED(kodDok);
        return false;
    }
    // The menu item the window was just opened or brought forward by; a window opened by several items
    // adapts itself to the one chosen.
    virtual void OpenedFromMenu(const QString& menuItem) { Q_UNUSED(menuItem); }
};

// The work window's commands; null for a widget that is no work window.
inline IWorkWindow* WorkWindow(QWidget* w) {
    return dynamic_cast<IWorkWindow*>(w);
}

} // namespace kalvero
