#pragma once

namespace kalvero::statements {

// The sales analyses that differ only in data: sales by assortment (values, quantities) and the sales document
// list, with their summaries by VAT rate, payment method and retail.
void RegisterSalesAnalyses();

} // namespace kalvero::statements
