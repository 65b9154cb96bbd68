// Showing the errors that reach the application-wide handler.
#include "U_SysExceptions.h"

#include "FU_Dialog.h"
#include "U_ConnectionWatch.h"

namespace kalvero {

void TSysExceptions::HandleException(QObject* sender, std::exception_ptr error) {
    QString text;
    const int kind = ProcessException(sender, error, text);
    // A connection the server dropped is reported once by the watch, not by every step that fails on it.
    if (ConnectionWatch().noticeFailure())
        return;
    // The error cue has been played already.
    ShowMessage(DialogKind(kind), text);
}

void HandleException(QObject* sender, std::exception_ptr error) {
    SysExceptions().HandleException(sender, error);
}

} // namespace kalvero
