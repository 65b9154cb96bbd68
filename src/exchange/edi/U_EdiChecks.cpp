/*
 * Sets or flips the check marks in column 0 of a list's top-level items; child items are left
 * alone.
 */
#include "U_EdiChecks.h"

#include <QTreeWidget>

namespace kalvero {

void CheckAllItems(QTreeWidget* list) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setCheckState(0, Qt::Checked);
}

void InvertItemChecks(QTreeWidget* list) {
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = list->topLevelItem(i);
        // A partially checked item becomes checked.
        it->setCheckState(0, it->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

} // namespace kalvero
