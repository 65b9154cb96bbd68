#pragma once

namespace kalvero {

// The invoice printout and its layouts (plain, with CN codes, EU, and the two used until the end of 2012).
void RegisterInvoicePrintouts();

} // namespace kalvero
