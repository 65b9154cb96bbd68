#pragma once

namespace kalvero {

// Registers the sales windows over the menu's entries and the data module's datasets they use. Called once at start.
void InstallSalesWindows();

} // namespace kalvero
