#pragma once

namespace kalvero {

// Installs the stock windows over the menu's entries.
void InstallStockWindows();
// The windows of the operations on a whole stock document (pickers, price calculator, water settlement).
void InstallStockOpsWindows();
// The stock-levels browser and the stocktaking window with their datasets (called by InstallStockWindows).
void InstallStanyMagIInw();

} // namespace kalvero
