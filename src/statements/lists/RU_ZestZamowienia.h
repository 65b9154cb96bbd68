#pragma once

namespace kalvero::statements {

// The customer-order lists and the sales and orders by composite symbols.
void RegisterOrderStatements();

} // namespace kalvero::statements
