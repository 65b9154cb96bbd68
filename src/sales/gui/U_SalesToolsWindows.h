#pragma once

namespace kalvero {

// Registers the sales tools over the menu's entries (batch tools, browsers, client analysis, purchase register)
// and the data module's datasets of the purchase register. Called by InstallSalesWindows.
void InstallSalesToolsWindows();

} // namespace kalvero
