#pragma once

namespace kalvero {

// Registers the stock level, stock value and stock turnover statements with the report dispatcher.
void InstallStockStatements();

} // namespace kalvero
