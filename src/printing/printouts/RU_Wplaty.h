#pragma once

namespace kalvero {

// The printouts of the payments register: the cash receipt (two copies on one page) and the list of a bank
// statement, of retail takings or of a compensation.
void RegisterPaymentPrintouts();

} // namespace kalvero
