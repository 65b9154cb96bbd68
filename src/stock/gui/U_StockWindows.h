#pragma once

namespace kalvero {

// Installs the stock windows over the menu's entries.
void InstallStockWindows();

} // namespace kalvero
