#pragma once

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QMdiArea;
class QWidget;

namespace kalvero {

// Alt+letter in a work window presses the window's own button (or moves to the field a label names) marked with
// that letter, before the main menu's item of the same letter: "&Dodaj" of the window, not "&Dokumenty" of the
// menu. A letter the window does not mark still opens the menu. Installed on the application by the main window.
class TWindowMnemonics : public QObject {
    Q_OBJECT
public:
    explicit TWindowMnemonics(QMdiArea* area, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The work window holding `w`, or null when `w` is not inside one of the area's windows.
    QWidget* workWindowOf(QWidget* w) const;
    // The widgets of `window` marked with the key's letter, in the order the focus passes them.
    QList<QWidget*> targets(QWidget* window, const QKeyEvent& key) const;
    QPointer<QMdiArea> m_area;
};

} // namespace kalvero
