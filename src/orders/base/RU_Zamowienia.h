#pragma once

namespace kalvero {

// Registers the order printouts: the order confirmation (TR_Zamowienie) and the pro-forma invoice (TR_ProForma_1)
// of a customer order, and the text forms of customer and own orders (TR_PR_Zamowienia, TR_PR_ZamWlasne).
void RegisterOrdersPrintouts();

} // namespace kalvero
