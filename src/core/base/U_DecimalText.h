#pragma once

#include "U_Currency.h"

#include <QString>

namespace kalvero {

// `decimals` places with the decimal comma and no grouping: a number shown where the user may type it again.
QString FormatDecimal(Currency amount, int decimals);
// A plain decimal text ("24.5") with the decimal comma ("24,5"); any other text as it is.
QString DecimalComma(const QString& plain);
// An amount of money as a window shows it: the decimal comma and the two decimals of the grosz ("73,80", "20,00");
// a price held to more places keeps the places it uses ("0,0125"). No grouping, so that it can be typed again.
QString MoneyText(Currency amount);
// The same of a plain decimal text ("73.8" -> "73,80"); any other text as it is.
QString MoneyText(const QString& plain);

} // namespace kalvero
