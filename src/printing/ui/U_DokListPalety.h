#pragma once

namespace kalvero {

// Gives the stock-document window its pallet registrations (on the lines' side panel) and the label of a line.
void InstallDokListPrinting();

} // namespace kalvero
