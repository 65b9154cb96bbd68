#pragma once

namespace kalvero::statements {

// The table-like sales statements that differ only in data: the price list, the margin analysis, sales by orders,
// the branch sales analysis and the market analysis.
void RegisterTableStatements();

} // namespace kalvero::statements
