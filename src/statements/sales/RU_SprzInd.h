#pragma once

namespace kalvero::statements {

// The item analyses: invoiced sales by item, sales deviations and the composite sales analysis.
void RegisterItemAnalyses();

} // namespace kalvero::statements
