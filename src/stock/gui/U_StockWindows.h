#pragma once

namespace kalvero {

// Installs the stock windows over the menu's entries.
void InstallStockWindows();
// The stock-levels browser and the stocktaking window with their datasets (called by InstallStockWindows).
void InstallStanyMagIInw();

} // namespace kalvero
