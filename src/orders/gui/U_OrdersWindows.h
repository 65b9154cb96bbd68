#pragma once

namespace kalvero {

// Registers the customer-order windows and their line dataset.
void InstallOrdersWindows();

} // namespace kalvero
