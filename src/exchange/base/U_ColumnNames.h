#pragma once

#include <QString>

namespace kalvero {

// The program's spelling of a column name ("Nr_dokum") for a name as the server reports it ("nr_dokum"), taken
// from the schema's own table definitions; the name as given when the schema does not define it. Files that name
// columns (the stock-document XML) carry the program's spelling whatever the server folds it to.
QString ProgramColumnName(const QString& name);

} // namespace kalvero
