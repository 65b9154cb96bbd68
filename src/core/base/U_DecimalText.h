#pragma once

#include "U_Currency.h"

#include <QString>

namespace kalvero {

// `decimals` places with the decimal comma and no grouping: a number shown where the user may type it again.
QString FormatDecimal(Currency amount, int decimals);
// A plain decimal text ("24.5") with the decimal comma ("24,5"); any other text as it is.
QString DecimalComma(const QString& plain);

} // namespace kalvero
