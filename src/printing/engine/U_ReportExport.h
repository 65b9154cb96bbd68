#pragma once

#include "U_PreparedReport.h"

#include <QChar>
#include <QString>

namespace kalvero::report {

// The files a laid-out report can be exported to besides its own page file and PDF: what the report prints, line
// by line, each line's texts as cells from left to right, pages one after another.
enum class TEksport {
    Tekst, // plain text (UTF-8), pages parted by a form feed
    Csv,   // one line of cells per printed line, CR LF
    Html,  // a table per page (UTF-8)
    Excel, // an Office Open XML workbook (.xlsx): one sheet, amounts as numbers
    Rtf    // a rich-text document, cells parted by tabs, a page break between pages
};

// The file ending of a kind, without the dot.
QString EksportSuffix(TEksport kind);
// Writes the report; false when the file cannot be written. `separator` parts the cells of a CSV line.
bool WriteEksport(const TPreparedReport& report, const QString& fileName, TEksport kind,
                  QChar separator = QLatin1Char(';'));

// An amount or number as the printouts show it ("1 234,50", "-3", "0,25"), in the decimal form a spreadsheet
// stores ("1234.50"); empty for any other text (codes such as "0012" stay text).
QString LiczbaArkusza(const QString& text);

} // namespace kalvero::report
