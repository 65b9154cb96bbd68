#pragma once

#include "U_MyDB.h"

class QTableWidget;
class QTableWidgetItem;
class QTreeWidget;

namespace kalvero {

// The plain grids windows fill from rows themselves, laid out from a table of field set-ups as the dataset grids
// are: one column per row in its order, titled by its caption (the field's name when empty, kept as the header's
// data), `pixels` wide, else `width` characters but never narrower than its title, hidden as it says.
void LayOutColumns(QTableWidget* grid, const QList<FieldSetup>& columns);
void LayOutColumns(QTreeWidget* list, const QList<FieldSetup>& columns);

// A cell showing `text` aligned as its column says (numbers to the right when it says nothing).
QTableWidgetItem* ColumnItem(const FieldSetup& column, const QString& text);

} // namespace kalvero
