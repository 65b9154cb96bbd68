#pragma once

#include "U_Currency.h"
#include "U_DateText.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace kalvero::report {

// A number as a report prints it: the text on the page and the exact value that text shows, with '.' and the printed
// places ("-1234.50"). A field's value may be one: the page prints the text, an export gives a spreadsheet the number.
// It reads as its text wherever a text is wanted, and goes into a QVariant whole.
struct TPrintedNumber {
    QString text;
    QString number; // empty when the text stands for no number (a zero printed as "-", say)

    operator QString() const { return text; }
    operator QVariant() const;
};
// The printed number a value holds, or none.
std::optional<TPrintedNumber> PrintedNumberOf(const QVariant& value);

// Display masks of report fields with the program's fixed formats (decimal ',', thousands '.'):
// "#,##0.00" groups thousands and shows two decimals, "0.000" three without grouping, "###,###,##0" whole
// units; text before and after the number pattern is kept ("#,##0.00 zł"). Numbers are read exactly
// (numeric columns arrive as text) and rounded half away from zero; nothing passes through a double.
// Dates and times take masks of letters d, m, y, h, n, s ("dd-mm-yyyy", "hh:nn").
// Without a mask: dates as "dd-MM-yyyy", numbers and texts as they are; a printed number as it is printed.
QString FormatValue(const QVariant& value, const QString& mask);
// The number-pattern part of a mask applied to an exact decimal text; empty when the text is no number.
QString FormatNumberText(const QString& decimalText, const QString& mask);
// The same for a value read already.
QString FormatNumber(Currency value, const QString& mask);
// The exact number a numeric mask prints for a value, with '.' and the mask's places ("-1234.50"); empty when the
// mask is no number pattern or the value no number. A printed number gives its own, whatever the mask. Exports keep a
// printed amount as a number by it.
QString MaskedNumber(const QVariant& value, const QString& mask);

} // namespace kalvero::report
