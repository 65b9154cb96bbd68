#pragma once

namespace kalvero::statements {

// "Dziennik obrotów": the item turnover journal.
void RegisterItemJournal();

} // namespace kalvero::statements
