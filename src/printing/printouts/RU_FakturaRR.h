#pragma once

#include "U_Currency.h"

#include <QString>

namespace kalvero {

// The RR invoice ("Faktura RR", TR_FakturaRR): the invoice a buyer issues for agricultural products bought from a
// flat-rate farmer, printed from the receipt document of the purchase.
void RegisterRRPrintouts();

// The flat-rate refund of the products' value at a rate in percent, rounded half up to the grosz; a rate that is
// no number gives 0.
Currency RRRefund(const QString& rate, Currency value);

} // namespace kalvero
