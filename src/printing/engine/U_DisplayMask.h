#pragma once

#include "U_DateText.h"

#include <QString>
#include <QVariant>

namespace kalvero::report {

// Display masks of report fields with the program's fixed formats (decimal ',', thousands '.'):
// "#,##0.00" groups thousands and shows two decimals, "0.000" three without grouping, "###,###,##0" whole
// units; text before and after the number pattern is kept ("#,##0.00 zł"). Numbers are read exactly
// (numeric columns arrive as text) and rounded half away from zero; nothing passes through a double.
// Dates and times take masks of letters d, m, y, h, n, s ("dd-mm-yyyy", "hh:nn").
// Without a mask: dates as "dd-MM-yyyy", numbers and texts as they are.
QString FormatValue(const QVariant& value, const QString& mask);
// The number-pattern part of a mask applied to an exact decimal text; empty when the text is no number.
QString FormatNumberText(const QString& decimalText, const QString& mask);
// The exact number a numeric mask prints for a value, with '.' and the mask's places ("-1234.50"); empty when the
// mask is no number pattern or the value no number. Exports keep a printed amount as a number by it.
QString MaskedNumber(const QVariant& value, const QString& mask);

} // namespace kalvero::report
