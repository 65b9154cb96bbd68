#pragma once

namespace kalvero::statements {

// The production-order statements, production in progress and the production report.
void RegisterProductionStatements();

} // namespace kalvero::statements
