#pragma once

#include <exception>

class QObject;

namespace kalvero {

// The application-wide error handler: shows an error in the message dialog and writes it to the log.
// Call it with the error caught at a slot or event boundary; `sender` is the control that raised it.
void HandleException(QObject* sender, std::exception_ptr error);

} // namespace kalvero
