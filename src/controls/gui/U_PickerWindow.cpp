/*
 * Builds the part that pickers share below their panels: the tick grid and the button bar.
 * BuildPickerBody creates the grid, stores it in m_pickerGrid and connects the common buttons, so
 * it has to run before WybierzWszystko, which works on that stored grid. A derived window supplies
 * its own buttons and the CSV action, and can exempt rows from ticking through StalyZnacznik.
 */
#include "U_PickerWindow.h"

#include "U_ColumnsWhole.h"
#include "U_WinPrefs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kalvero {

QPushButton* TPickerWindow::PickerButton(const char* name, const QString& text) {
    auto* b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

void TPickerWindow::WybierzWszystko(bool odwroc) {
    QTableWidget* grid = m_pickerGrid;
    // With no current cell currentRow() is -1, so the start becomes row 0. With 5 rows and row 2
    // current, rows 2, 3 and 4 change while 0 and 1 keep their marks.
    const int od = qMax(0, grid->currentRow());
    grid->setUpdatesEnabled(false);
    for (int r = od; r < grid->rowCount(); ++r) {
        QTableWidgetItem* it = grid->item(r, 0);
        if (!it || StalyZnacznik(*it))
            continue;
        it->setCheckState(odwroc ? (it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked) : Qt::Checked);
    }
    grid->setUpdatesEnabled(true);
    // Going back to row 0 means that a second click covers the whole grid.
    grid->setCurrentCell(0, 0);
}

QTableWidget* TPickerWindow::BuildPickerBody(QVBoxLayout* column, const TPickerBody& body) {
    auto* grid = new QTableWidget;
    grid->setObjectName(body.gridName);
    grid->verticalHeader()->hide();
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    column->addWidget(grid, 1);
    m_pickerGrid = grid;
    ShowColumnsWhole(this, grid);

    auto* bar = new QHBoxLayout;
    auto* wszystko = PickerButton("btnWszystko", QStringLiteral("Wybierz wszystko"));
    auto* odwroc = PickerButton("btnOdwroc", QStringLiteral("Odwróć"));
    auto* anuluj = PickerButton("btnAnuluj", QStringLiteral("&Anuluj"));
    for (QPushButton* b : body.lead)
        bar->addWidget(b);
    bar->addWidget(wszystko);
    bar->addWidget(odwroc);
    bar->addStretch(1);
    for (QPushButton* b : body.actions)
        bar->addWidget(b);
    bar->addWidget(anuluj);
    column->addLayout(bar);

    connect(wszystko, &QPushButton::clicked, this, [this] { WybierzWszystko(false); });
    connect(odwroc, &QPushButton::clicked, this, [this] { WybierzWszystko(true); });
    connect(anuluj, &QPushButton::clicked, this, [this] { CloseWindow(); });
    SetEscAction([this] { CloseWindow(); });
    // The CSV action is copied into the lambda, because `body` is the caller's and may be gone
    // when the menu opens. Dismissing the menu returns null, so nothing is saved.
    connect(grid, &QTableWidget::customContextMenuRequested, this, [this, grid, save = body.saveCsv](const QPoint& p) {
        QMenu menu(this);
        QAction* csv = menu.addAction(QStringLiteral("Zapisz do CSV"));
        if (menu.exec(grid->viewport()->mapToGlobal(p)) == csv)
            Guarded(save);
    });
    return grid;
}

} // namespace kalvero
