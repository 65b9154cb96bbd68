#pragma once

namespace kalvero::statements {

// Registers the delivery analysis: deliveries by supplier, what was sold of them and with what margin.
void RegisterDeliveryAnalysis();

} // namespace kalvero::statements
