#pragma once

#include <QString>

namespace kalvero {

// The six stocktaking printouts: the sheet to count, the two blank sheets, the counted sheet, the settlement and
// the list of what the final settlement could not book.
void RegisterInwPrintouts();

} // namespace kalvero
