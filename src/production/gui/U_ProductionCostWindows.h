#pragma once

namespace kalvero {

// The cost-calculation windows: the calculations, their filter, the cost-transfer algorithms and the recipe
// templates, with the datasets they use.
void InstallProductionCostDataSets();
void InstallProductionCostWindows();

} // namespace kalvero
