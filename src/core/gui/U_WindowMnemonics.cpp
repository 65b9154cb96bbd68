/*
 * Lets Alt and a letter act on the button, label or tab of the focused MDI work window that is
 * marked with it. The filter meets such a press twice: accepting the ShortcutOverride keeps the
 * key from the shortcuts, and the KeyPress that follows does the work. Both passes search the
 * window anew, so nothing is remembered between them, and a press that finds no mark goes on
 * untouched.
 */
#include "U_WindowMnemonics.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>

namespace kalvero {

namespace {

// "&Dodaj" yields Alt+D, which is compared with Alt plus the key's code alone, so a keypad flag on
// the event does not matter. Text without a mnemonic yields an empty sequence and matches nothing.
bool marks(const QString& text, const QKeyEvent& key) {
    const QKeySequence m = QKeySequence::mnemonic(text);
    return !m.isEmpty() && m[0] == QKeyCombination(Qt::AltModifier, Qt::Key(key.key()));
}

// Alt and a key alone (the keypad flag aside): what a mnemonic is pressed with.
bool altKey(const QKeyEvent& key) {
    // Key codes from Key_Escape up are the keys without a character, so Alt+F4 or Alt+Left is left
    // alone.
    return (key.modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier && key.key() != Qt::Key_Alt &&
           key.key() < Qt::Key_Escape;
}

bool reachable(const QWidget* w) {
    return w && w->isVisible() && w->isEnabled();
}

} // namespace

TWindowMnemonics::TWindowMnemonics(QMdiArea* area, QObject* parent) : QObject(parent), m_area(area) {}

QWidget* TWindowMnemonics::workWindowOf(QWidget* w) const {
    // The nearest subwindow decides: one that belongs to another area gives null, and the walk
    // goes no higher.
    for (; w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            return sub->mdiArea() == m_area ? sub->widget() : nullptr;
    return nullptr;
}

QList<QWidget*> TWindowMnemonics::targets(QWidget* window, const QKeyEvent& key) const {
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!reachable(w))
            continue;
        // A label counts only with a visible, enabled buddy, which is why eventFilter() can use
        // buddy() without a test.
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && marks(b->text(), key))
            out << b;
        else if (auto* l = qobject_cast<QLabel*>(w); l && reachable(l->buddy()) && marks(l->text(), key))
            out << l;
        else if (auto* t = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabEnabled(i) && t->isTabVisible(i) && marks(t->tabText(i), key)) {
                    // A tab bar is listed once however many of its tabs match; eventFilter() looks
                    // for the first of them again.
                    out << t;
                    break;
                }
    }
    return out;
}

bool TWindowMnemonics::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::ShortcutOverride && type != QEvent::KeyPress) || watched != QApplication::focusWidget())
        return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (!altKey(key))
        return false;
    QWidget* window = workWindowOf(static_cast<QWidget*>(watched));
    const QList<QWidget*> found = window ? targets(window, key) : QList<QWidget*>();
    if (found.isEmpty())
        return false; // the main menu's letter
    // Taken before the menu's shortcuts are looked at; the key itself then acts here.
    event->accept();
    if (type == QEvent::ShortcutOverride)
        return true;
    // Several widgets marked alike: each press moves on to the next, as a repeated mnemonic does.
    const int now = int(found.indexOf(QApplication::focusWidget()));
    QWidget* target = found.size() == 1 ? found.first() : found[(now + 1) % found.size()];
    if (auto* t = qobject_cast<QTabBar*>(target)) {
        for (int i = 0; i < t->count(); ++i)
            if (t->isTabEnabled(i) && t->isTabVisible(i) && marks(t->tabText(i), key)) {
                t->setCurrentIndex(i);
                break;
            }
    } else if (auto* l = qobject_cast<QLabel*>(target)) {
        l->buddy()->setFocus(Qt::ShortcutFocusReason);
    } else if (auto* b = qobject_cast<QAbstractButton*>(target)) {
        if (b->focusPolicy() != Qt::NoFocus)
            b->setFocus(Qt::ShortcutFocusReason);
        // A letter shared by several widgets only moves the focus, since a click could press the
        // wrong button.
        if (found.size() == 1)
            b->click();
    }
    return true;
}

} // namespace kalvero
