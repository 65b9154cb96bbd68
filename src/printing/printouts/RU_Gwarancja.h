#pragma once

namespace kalvero {

// The warranty card ("Gwarancja", TR_Gwarancja) of an issue document: the goods with their serial numbers and
// warranty months, and the list of invoices covered by a correction over a period ("Faktury korygowane w okresie",
// TR_Faktura_KorOkr).
void RegisterWarrantyPrintouts();

} // namespace kalvero
