// Showing the errors that reach the application-wide handler.
#include "U_SysExceptions.h"

#include "FU_Dialog.h"

namespace kalvero {

void TSysExceptions::HandleException(QObject* sender, std::exception_ptr error) {
    QString text;
    const int kind = ProcessException(sender, error, text);
    // The error cue has been played already.
    ShowMessage(DialogKind(kind), text);
}

void HandleException(QObject* sender, std::exception_ptr error) {
    SysExceptions().HandleException(sender, error);
}

} // namespace kalvero
