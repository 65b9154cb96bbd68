#pragma once

class QTreeWidget;

namespace kalvero {

// The check marks of the exchange windows' file and document lists.
void CheckAllItems(QTreeWidget* list);
void InvertItemChecks(QTreeWidget* list);

} // namespace kalvero
