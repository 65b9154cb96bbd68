#pragma once

namespace kalvero::statements {

// "Zapasy minimalne": items against their minimum stock and the customer orders waiting for them.
void RegisterMinimumStock();

} // namespace kalvero::statements
