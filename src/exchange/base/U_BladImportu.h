#pragma once

#include "U_DbError.h"

#include <QString>
#include <exception>

namespace kalvero {

// Whether a failure of one line ends the whole import instead of going to the protocol: the server stopped the
// statement (ZatrzymanyPrzezInnego(), or the user or the time-out cancelled it), the connection was lost or the server
// is going down. A refusal of the line's own values or of the stock is a protocol line.
bool PrzerywaImport(const EDatabaseError& e);
// What the user is told of a failed import: the file's fault in the import's words, an import stopped by another
// user's as TekstZatrzymaniaImportu(), a database refusal by the program's table of server errors or in the words of
// the program's own routine, never the server's own wording.
QString TekstBleduImportu(const std::exception& e);
// What the user is told of a collector file's booking that failed: why, in TekstBleduImportu()'s words, and that none
// of the file's lines was booked and the file kept its name, so that it can be booked again.
QString TekstNieudanegoKsiegowania(const std::exception& e, const QString& plik);

} // namespace kalvero
