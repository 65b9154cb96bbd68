#pragma once

namespace kalvero {

// Registers the order confirmation printout (TR_Zamowienie) of the customer-orders window.
void RegisterOrdersPrintouts();

} // namespace kalvero
