#pragma once

namespace kalvero {

// Registers the sales statements and registers with the report dispatcher.
void InstallSalesStatements();

} // namespace kalvero
