#pragma once

namespace kalvero {

class TDataSet;

// Whether the current row was never saved: a row being inserted, or one the user added that a save refused and
// brought back in edit. Such a row is typed whole again, its key included.
bool IsNewRow(const TDataSet* ds);
// Before a save: a row being inserted is posted into the batch and remembered as the new row, so that IsNewRow
// still knows it when the save is refused.
void PostNewRowBeforeSave(TDataSet* ds);

} // namespace kalvero
