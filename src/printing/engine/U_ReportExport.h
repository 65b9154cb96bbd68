#pragma once

#include "U_PreparedReport.h"

#include <QChar>
#include <QString>

namespace kalvero::report {

// The files a laid-out report can be exported to besides its own page file and PDF: what the report prints, line
// by line, each printed field in the column of the fields printed above it, pages one after another.
enum class TEksport {
    Tekst, // plain text (UTF-8), pages parted by a form feed
    Csv,   // one line of cells per printed line, CR LF; numbers without thousands grouped
    Html,  // a table per page (UTF-8)
    Excel, // an Office Open XML workbook (.xlsx): one sheet, number fields as numbers, every other field as text
    Rtf    // a rich-text document, cells parted by tabs, a page break between pages
};

// The file ending of a kind, without the dot.
QString EksportSuffix(TEksport kind);
// Writes the report; false when the file cannot be written. `separator` parts the cells of a CSV line.
bool WriteEksport(const TPreparedReport& report, const QString& fileName, TEksport kind,
                  QChar separator = QLatin1Char(';'));

} // namespace kalvero::report
