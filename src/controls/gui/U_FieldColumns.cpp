/*
 * Applies a list of field set-ups to a table or tree widget, list index being column index. Both
 * LayOutColumns overloads first set the column count and the titles, then share sizeColumns for
 * widths and visibility, which needs the sections to exist already. ColumnItem makes the cells to
 * go under them.
 */
#include "U_FieldColumns.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>
#include <QTreeWidget>

namespace kalvero {

namespace {

QString title(const FieldSetup& c) {
    return c.caption.isEmpty() ? c.field : c.caption;
}

// Widths and hidden columns; the titles are already in the header.
void sizeColumns(QHeaderView* header, const QFont& cellFont, const QList<FieldSetup>& columns) {
    const int charW = QFontMetrics(cellFont).horizontalAdvance(QLatin1Char('0'));
    const QFontMetrics titleFont(header->font());
    for (int c = 0; c < columns.size(); ++c) {
        const FieldSetup& col = columns[c];
        header->setSectionHidden(c, col.hidden);
        // A pixel width is taken as it is, even if it cuts the title. Otherwise, with width 10, a
        // 7-pixel digit and a 90-pixel title, the column gets max(80, 106) = 106 pixels. With
        // neither set, the section keeps its present size.
        if (col.pixels > 0)
            header->resizeSection(c, col.pixels);
        else if (col.width > 0)
            header->resizeSection(c, qMax(col.width * charW + 10, titleFont.horizontalAdvance(title(col)) + 16));
    }
}

} // namespace

void LayOutColumns(QTableWidget* grid, const QList<FieldSetup>& columns) {
    grid->setColumnCount(int(columns.size()));
    for (int c = 0; c < columns.size(); ++c) {
        auto* h = new QTableWidgetItem(title(columns[c]));
        h->setData(Qt::UserRole, columns[c].field);
        grid->setHorizontalHeaderItem(c, h);
    }
    sizeColumns(grid->horizontalHeader(), grid->font(), columns);
}

void LayOutColumns(QTreeWidget* list, const QList<FieldSetup>& columns) {
    list->setColumnCount(int(columns.size()));
    QTreeWidgetItem* h = list->headerItem();
    for (int c = 0; c < columns.size(); ++c) {
        h->setText(c, title(columns[c]));
        h->setData(c, Qt::UserRole, columns[c].field);
    }
    sizeColumns(list->header(), list->font(), columns);
}

// The caller owns the item until it is put into a table.
QTableWidgetItem* ColumnItem(const FieldSetup& column, const QString& text) {
    auto* item = new QTableWidgetItem(text);
    if (column.align)
        item->setTextAlignment(column.align | Qt::AlignVCenter);
    else if (IsNumberColumn(column))
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace kalvero
