/*
 * Wraps event delivery in a catch-all: a thrown error goes to HandleException with the receiver,
 * and the event counts as unhandled.
 */
#include "U_Application.h"

#include "U_SysExceptions.h"

namespace kalvero {

TKalveroApplication::TKalveroApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TKalveroApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException(receiver, std::current_exception());
        return false;
    }
}

} // namespace kalvero
