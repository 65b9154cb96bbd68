#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace kalvero {

// One CSV line: values holding the separator, a quote or a line break are quoted (quotes doubled); the others
// are written as they are.
QString CsvLine(const QStringList& values, QChar separator);

} // namespace kalvero
