#pragma once

namespace kalvero::statements {

// Registers the sales statements grouped by sales centre (by assortment, by client and invoice) and by payment
// method.
void RegisterGroupedSales();

} // namespace kalvero::statements
