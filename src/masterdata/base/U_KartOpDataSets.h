#pragma once

namespace kalvero {

// Declares on the data module the datasets of the item window's pages, recipes, components, serial numbers,
// forecasts, colours, prices and promotions (each only when the module has none of that name yet).
void DeclareKartOpCenyDataSets();

} // namespace kalvero
