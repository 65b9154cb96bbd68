/*
 * Builds read-only browse grids from query rows and offers customers matching a typed name in a
 * drop-down. Filling a grid keeps each whole record as a map on the row's column 0 item, and
 * lookups by field name read that map rather than the displayed text. Swapping type codes for
 * names therefore changes only what is seen, and has to follow each fill, which creates new items.
 */
#include "U_SalesBrowse.h"
#include "U_FieldColumns.h"
#include "U_QuickSaleDb.h"
#include "U_SysVars.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>

namespace kalvero {

QTableWidget* SiatkaPrzegladu(const QString& objectName) {
    auto* g = new QTableWidget;
    g->setObjectName(objectName);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setDefaultSectionSize(20);
    g->verticalHeader()->hide();
    g->setAlternatingRowColors(true);
    return g;
}

void WypelnijSiatke(QTableWidget* grid, const DbRows& rows, const QList<FieldSetup>& cols) {
    grid->setUpdatesEnabled(false);
    grid->clearContents();
    LayOutColumns(grid, cols);
    grid->setRowCount(int(rows.size()));
    int i = 0;
    for (const DbRow& r : rows) {
        QVariantMap data;
        const QSqlRecord& rec = r.record();
        for (int f = 0; f < rec.count(); ++f)
            data.insert(rec.fieldName(f).toLower(), rec.value(f));
        for (int c = 0; c < cols.size(); ++c) {
            QTableWidgetItem* item =
                ColumnItem(cols[c], ColumnText(cols[c], data.value(cols[c].field.toLower())).trimmed());
            // Column 0 carries the record even when hidden; with no columns, nothing is stored.
            if (c == 0)
                item->setData(Qt::UserRole, data);
            grid->setItem(i, c, item);
        }
        ++i;
    }
    grid->setUpdatesEnabled(true);
    // The bound keeps the index valid when all columns are hidden; with 0 and 1 hidden out of
    // four, it stops at 2.
    int first = 0;
    while (first < grid->columnCount() - 1 && grid->isColumnHidden(first))
        ++first;
    if (grid->rowCount() > 0)
        grid->setCurrentCell(0, first);
}

// Codes without a name, or a null SysVars, leave the text as it was.
void NazwijTypyDokSprz(QTableWidget* grid, int column) {
    for (int r = 0; r < grid->rowCount(); ++r)
        if (QTableWidgetItem* item = grid->item(r, column))
            if (const QString name = SysVars ? SysVars->DokSpNazwa(item->text()) : QString(); !name.isEmpty())
                item->setText(name);
}

// Gives an invalid QVariant for a row out of range, such as -1 for no current row.
QVariant WartoscWiersza(const QTableWidget* grid, int row, const QString& field) {
    if (row < 0 || row >= grid->rowCount() || !grid->item(row, 0))
        return {};
    return grid->item(row, 0)->data(Qt::UserRole).toMap().value(field.toLower());
}

void KlienciZNazwy(DbConnection& c, QLineEdit* nazwa, QLineEdit* idOdbiorcy, QComboBox* lista,
                   const std::function<QString(const DbRow&)>& opis) {
    const QString t = nazwa->text().trimmed();
    if (t.isEmpty())
        return;
    // Cleared before the search, so a name without matches leaves no earlier id behind; a blank
    // name keeps it.
    idOdbiorcy->clear();
    const DbRows rows = QuickSaleDb::SzukajKlienta(c, t);
    if (rows.isEmpty())
        return;
    lista->clear();
    for (const DbRow& r : rows)
        lista->addItem(opis(r), r.value(QStringLiteral("IDOdbiorcy")));
    nazwa->hide();
    lista->show();
    lista->setFocus();
    if (lista->isVisible()) // only once its window is shown
        lista->showPopup();
}

} // namespace kalvero
