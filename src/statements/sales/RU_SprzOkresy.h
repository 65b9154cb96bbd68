#pragma once

namespace kalvero::statements {

// Registers the sales analyses over periods: twelve periods from a date, and the months or four-week ranges of a year.
void RegisterPeriodAnalyses();

} // namespace kalvero::statements
