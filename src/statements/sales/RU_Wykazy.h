#pragma once

namespace kalvero::statements {

// The list statements of the sales analyses that differ only in data: discount limits and discounts granted,
// invoiced items, invoices needing an HDI document and credit authorisations.
void RegisterListStatements();

} // namespace kalvero::statements
