/*
 * Joins values into a CSV line, adding no line end after it.
 */
#include "U_Csv.h"

namespace kalvero {

QString CsvLine(const QStringList& values, QChar separator) {
    QStringList out;
    out.reserve(values.size());
    for (const QString& v : values) {
        if (v.contains(separator) || v.contains(QLatin1Char('"')) || v.contains(QLatin1Char('\n')) ||
            v.contains(QLatin1Char('\r'))) {
            QString q = v;
            // Doubled before the outer pair is added, so a"b becomes "a""b" and the enclosing
            // quotes stay single.
            q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            out << QLatin1Char('"') + q + QLatin1Char('"');
        } else {
            out << v;
        }
    }
    return out.join(separator);
}

} // namespace kalvero
