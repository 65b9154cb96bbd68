#pragma once

#include "U_Currency.h"

namespace kalvero {

// A price less a discount in per cent, reckoned exactly and rounded once to the grosz (half away from zero), as the
// database's Fn_CenaPoRabacie reckons the price a line is valued at: 200.00 less 12.5 is 175.00, 6.72 less 3.2 is
// 6.50 (never 6.51 from a discount rounded before the price). Every window that shows such a price reckons it here.
Currency CenaPoRabacie(Currency cena, Currency rabat);

} // namespace kalvero
