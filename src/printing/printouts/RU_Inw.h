#pragma once

#include <QString>

namespace kalvero {

// The six stocktaking printouts: the sheet to count, the two blank sheets, the counted sheet, the settlement and
// the list of what the final settlement could not book.
void RegisterInwPrintouts();
// Previews one of them for a stocktaking at once, without the parameter window (the stocktaking window's trial
// and final settlement); the other parameters keep their defaults.
void PodgladRaportuInw(const QString& formClass, int inwId);

} // namespace kalvero
