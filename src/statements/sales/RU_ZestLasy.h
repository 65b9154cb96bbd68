#pragma once

namespace kalvero::statements {

// Registers the timber turnover statement: quantities in M3 and MP with both values, grouped by the chosen layout.
void RegisterTimberStatements();

} // namespace kalvero::statements
