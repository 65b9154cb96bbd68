/*
 * Shows the tree of a recipe's materials in a read-only grid, with a CSV export on the grid's
 * context menu. Pokaz stores which recipe is meant and calls Wczytaj, which queries the rows with
 * those stored keys and the current G().CurrentMag, then fills the grid. Because the keys stay in
 * members, Wczytaj can run again alone, but it needs one earlier Pokaz to have something to ask
 * for.
 */
#include "FU_RozwiniecieReceptury.h"

#include "U_CenyUi.h"
#include "U_Globals.h"
#include "U_GridExport.h"
#include "U_RecepturyDb.h"
#include "U_WinManager.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kalvero {

TF_RozwiniecieReceptury::TF_RozwiniecieReceptury(QWidget* parent)
    : TDataWindow(QStringLiteral("F_RozwiniecieReceptury"), QStringLiteral("Przeglądanie rozwinięcia receptury"),
                  parent) {
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Receptura"), this));
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("lbReceptura"));
    top->addWidget(m_label, 1);
    auto* zamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    zamknij->setObjectName(QStringLiteral("btnZamknij"));
    top->addWidget(zamknij);
    root->addLayout(top);
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("dbgReceptura"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->hide();
    // With this policy Qt builds the right-click menu from the grid's own actions, so adding the
    // action to the grid is enough.
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* csv = new QAction(QStringLiteral("Eksport do CSV"), m_grid);
    m_grid->addAction(csv);
    root->addWidget(m_grid, 1);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lbStatus"));
    root->addWidget(m_status);
    setMinimumSize(720, 160);
    connect(zamknij, &QPushButton::clicked, this, [this] { CloseWindow(); });
    connect(csv, &QAction::triggered, this, [this] {
        // Exports only while the grid itself holds the focus; Wczytaj gives it the focus after a
        // load in a visible window.
        if (m_grid->hasFocus())
            ExportGridToCSV(m_grid, m_nazwa, this);
    });
    RememberSize(720, 420);
}

// The name is used only for the label and the export; the query runs on uid, wk and indeks.
void TF_RozwiniecieReceptury::Pokaz(const QString& uid, int wk, const QString& indeks, const QString& nazwa) {
    m_uid = uid;
    m_wk = wk;
    m_indeks = indeks;
    m_nazwa = nazwa;
    m_label->setText(nazwa);
    Wczytaj();
}

void TF_RozwiniecieReceptury::Wczytaj() {
    SetDBState(10);
    Guarded([&] {
        const DbRows rows = ListaPozDlaRecTree(Conn(), m_wk, m_indeks, G().CurrentMag, m_uid);
        if (!rows.isEmpty())
            m_status->setText(QStringLiteral("OK"));
        // Column order matters here: the loop below reads the level from column 0 and rewrites the
        // code in column 2. Level 1 gets no indent, level 3 gets 2 * (3 - 1) = 4 spaces.
        FillTable(m_grid, rows,
                  {{QStringLiteral("Poziom"), QStringLiteral("Poziom")},
                   {QStringLiteral("WKMat"), QStringLiteral("WK")},
                   {QStringLiteral("IndeksMat"), QStringLiteral("Indeks")},
                   {QStringLiteral("IloscJM"), QStringLiteral("Ilość"), 0, QStringLiteral("0.000")},
                   {QStringLiteral("IloscKG"), QStringLiteral("Ilość (kg)"), 0, QStringLiteral("0.000")},
                   {QStringLiteral("NaIlosc"), QStringLiteral("Na ilość"), 0, QStringLiteral("0.000")},
                   {QStringLiteral("CenaZakupu"), QStringLiteral("Cena zak."), 0, QStringLiteral("0.00")},
                   {QStringLiteral("IDDostawcy"), QStringLiteral("ID Dost.")},
                   {QStringLiteral("Stan"), QStringLiteral("Stan"), 0, QStringLiteral("0.000")}});
        // The level shows as an indent of the material's code.
        for (int r = 0; r < m_grid->rowCount(); ++r)
            if (auto* it = m_grid->item(r, 2))
                it->setText(QString(2 * (m_grid->item(r, 0)->text().toInt() - 1), QLatin1Char(' ')) + it->text());
    });
    SetDBState(0);
    // While the window is still hidden, the focus is left alone.
    if (m_grid->isVisible())
        m_grid->setFocus();
}

} // namespace kalvero
