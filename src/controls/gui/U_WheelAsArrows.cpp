/*
 * Filters the whole application's events and turns each wheel event into one Up or Down key press
 * for the focused widget, not the one under the pointer.
 */
#include "U_WheelAsArrows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>

namespace kalvero {

TWheelAsArrows::TWheelAsArrows(QObject* owner) : QObject(owner) {
    qApp->installEventFilter(this);
}

TWheelAsArrows::~TWheelAsArrows() {
    qApp->removeEventFilter(this);
}

bool TWheelAsArrows::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    const int dy = static_cast<QWheelEvent*>(event)->angleDelta().y();
    if (QWidget* target = QApplication::focusWidget()) {
        QKeyEvent press(QEvent::KeyPress, dy > 0 ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }
    // The wheel event is consumed even when no widget has focus, so nothing scrolls by it.
    return true;
}

} // namespace kalvero
