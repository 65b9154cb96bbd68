/*
 * Shows a set of database rows as a read-only table whose columns come from the result itself.
 * PokazPozycje makes the first row's field names the headers and writes the values of each row
 * under them by position. Each call starts from an empty table, so results of different shapes can
 * follow one another.
 */
#include "FU_PodgladPozycji.h"

#include "U_Currency.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kalvero {

TF_PodgladPozycji::TF_PodgladPozycji(QWidget* parent)
    : TDataWindow(QStringLiteral("F_PodgladPozycji"), QStringLiteral("Podgląd faktury"), parent) {
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("Zamknij"));
    close->setObjectName(QStringLiteral("btnClose"));
    top->addWidget(close);
    v->addLayout(top);
    m_grid = new QTableWidget(0, 0);
    m_grid->setObjectName(QStringLiteral("DBG_PodgladPozycji"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    v->addWidget(m_grid, 1);
    connect(close, &QPushButton::clicked, this, [this] { CloseWindow(); });
    RememberSize(770, 420);
}

void TF_PodgladPozycji::PokazPozycje(const DbRows& rows) {
    // The columns go as well as the rows, so an empty result leaves no headers of the previous
    // one.
    m_grid->clear();
    m_grid->setRowCount(0);
    m_grid->setColumnCount(0);
    if (rows.isEmpty())
        return;
    // The first row names the columns for all, so the rows must share the same fields in the same
    // order.
    const QSqlRecord& naglowek = rows.first().record();
    QStringList kolumny;
    for (int i = 0; i < naglowek.count(); ++i)
        kolumny << naglowek.fieldName(i);
    m_grid->setColumnCount(int(kolumny.size()));
    m_grid->setHorizontalHeaderLabels(kolumny);
    m_grid->setRowCount(int(rows.size()));
    int r = 0;
    for (const DbRow& row : rows) {
        for (int i = 0; i < kolumny.size(); ++i) {
            const QVariant v = row.record().value(i);
            // A null becomes an empty cell and skips the alignment test below, which goes by the
            // value's text and not by the field's type.
            auto* cell = new QTableWidgetItem(v.isNull() ? QString() : v.toString());
            // Quantities and amounts read right-aligned, as in every grid of the program.
            if (!v.isNull() && Currency::tryParse(v.toString()))
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(r, i, cell);
        }
        ++r;
    }
    // Done last, because the widths are measured from the cells already in the table.
    m_grid->resizeColumnsToContents();
}

} // namespace kalvero
