#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QShortcut;

namespace kalvero {

// The window cycle: one hot key moves the focus through the main window's selectors and the open work
// windows, in the order they joined.
class TFocusChg {
public:
    void Add(QWidget* member);
    void Remove(QWidget* member);
    int GetCount();
    int Count = 0;
    QString LastName;
    // One step of the cycle; the hot key is switched off meanwhile.
    void SwitchNext(QShortcut* hotKey);
    QWidget* Next();
    static bool CanTake(QWidget* member);
    const QList<QPointer<QWidget>>& items() const { return Items; }

private:
    QList<QPointer<QWidget>> Items;
};

} // namespace kalvero
