#pragma once

namespace kalvero {

// Registers the production windows, their datasets and printouts, the stock-document window's raw-materials item
// and the sources the production printouts read.
void InstallProductionWindows();

} // namespace kalvero
