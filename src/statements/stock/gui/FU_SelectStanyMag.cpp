/*
 * Lets the user filter the stock lines and tick the ones to print. The grid only mirrors the
 * database: a load or a tick runs a call on the main connection, and showRows() rebuilds the grid
 * and m_ids from the rows that come back, so a grid row and the m_ids entry of the same number
 * belong together. LoadPositions() also keeps the filters in m_filtr, from which
 * FillReportParams() later fills the report request. The constructor builds the controls and fills
 * the two filter lists but reads no stock lines; that waits for LoadPositions().
 */
#include "FU_SelectStanyMag.h"

#include "U_ColumnsWhole.h"
#include "U_Globals.h"
#include "U_MainConnection.h"
#include "U_MyDB.h"
#include "U_StatementFrame.h"
#include "U_StatementsDb.h"
#include "U_WinManager.h"
#include "U_WinPrefs.h"
#include "U_WybraneStany.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kalvero {

using namespace statements;

TF_SelectStanyMag::TF_SelectStanyMag(QWidget* parent)
    : TDataWindow(QStringLiteral("F_SelectStanyMag"), QStringLiteral("Wybierz pozycje do wydruku"), parent) {
    auto* v = new QVBoxLayout(this);
    auto* filtr = new QHBoxLayout;
    m_mag = new QComboBox;
    m_mag->setObjectName(QStringLiteral("lcbMagazyn"));
    m_wk = new QComboBox;
    m_wk->setObjectName(QStringLiteral("dblcbWK"));
    m_as = new QLineEdit;
    m_as->setObjectName(QStringLiteral("EdpanStanWart_Asort"));
    m_as->setMaximumWidth(60);
    // The pattern also accepts an empty text, so editingFinished still fires when the field is
    // emptied by hand and the label can follow.
    m_as->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_as));
    m_asLabel = new QLabel;
    m_asLabel->setObjectName(QStringLiteral("labStanWart_Asort"));
    auto* clear = new QPushButton(QStringLiteral("<- wyczyść"));
    clear->setObjectName(QStringLiteral("btnClearAsort"));
    m_nazwa = new QLineEdit;
    m_nazwa->setObjectName(QStringLiteral("edNazwa"));
    m_nazwa->setMinimumWidth(140);
    auto* refresh = new QPushButton(QStringLiteral("&Odśwież"));
    refresh->setObjectName(QStringLiteral("btnRefresh"));
    filtr->addWidget(new QLabel(QStringLiteral("Wybierz filtry:")));
    filtr->addWidget(new QLabel(QStringLiteral("Wybierz magazyn")));
    filtr->addWidget(m_mag);
    filtr->addWidget(new QLabel(QStringLiteral("Wybierz WK")));
    filtr->addWidget(m_wk);
    filtr->addWidget(new QLabel(QStringLiteral("Wybierz asortyment")));
    filtr->addWidget(m_as);
    filtr->addWidget(m_asLabel, 1);
    filtr->addWidget(clear);
    filtr->addWidget(new QLabel(QStringLiteral("Fragment nazwy")));
    filtr->addWidget(m_nazwa);
    filtr->addWidget(refresh);
    v->addLayout(filtr);
    m_grid = new QTableWidget(0, 6);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Drukować"), QStringLiteral("WK"), QStringLiteral("Indeks"),
                                       QStringLiteral("Nazwa"), QStringLiteral("Ilość"), QStringLiteral("JM")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    v->addWidget(m_grid, 1);
    // As wide as its columns need, within the main window, so its rows read without scrolling sideways.
    ShowColumnsWhole(this, m_grid);
    auto* buttons = new QHBoxLayout;
    auto* invert = new QPushButton(QStringLiteral("Odwróć"));
    invert->setObjectName(QStringLiteral("btnInvert"));
    auto* all = new QPushButton(QStringLiteral("Wybierz wszystko"));
    all->setObjectName(QStringLiteral("btnSelectAll"));
    auto* cancel = new QPushButton(QStringLiteral("&Anuluj"));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(invert);
    buttons->addWidget(all);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    v->addLayout(buttons);

    // The first entry of both lists carries an invalid QVariant, which LoadPositions() takes as
    // "no filter".
    m_mag->addItem(QString(), QVariant());
    m_wk->addItem(QString(), QVariant());
    // Both lists are read in one guarded block, so an error while reading the warehouses skips the
    // card files too; the empty entries added above are there in any case.
    Guarded([this] {
        for (const auto& [n, t] : ListaMagazynow(MainConnection()))
            m_mag->addItem(t, n);
        for (const auto& [n, t] : ListaKartotek(MainConnection()))
            m_wk->addItem(t, n);
    });
    // Starts on the current warehouse. findData() gives -1 for a number that is not in the list,
    // and entry 0, no warehouse filter, is taken then.
    const int current = m_mag->findData(G().CurrentMag);
    m_mag->setCurrentIndex(current >= 0 ? current : 0);

    connect(refresh, &QPushButton::clicked, this, [this] { LoadPositions(); });
    connect(all, &QPushButton::clicked, this, [this] { SelectAll(); });
    connect(invert, &QPushButton::clicked, this, [this] { Invert(); });
    connect(cancel, &QPushButton::clicked, this, [this] { CloseWindow(); });
    // Clearing the field from code does not emit editingFinished, so the label has to be refreshed
    // by hand.
    connect(clear, &QPushButton::clicked, this, [this] {
        m_as->clear();
        asortymentChanged();
    });
    connect(m_as, &QLineEdit::editingFinished, this, [this] { asortymentChanged(); });
    // A click elsewhere in the row just selects it; column 0 holds the tick.
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == 0)
            TogglePrintFlag(row);
    });
    SetEscAction([this] { CloseWindow(); });
    RememberSize(956, 350);
}

// The label is emptied before the lookup, so an emptied field or a failed lookup leaves no old
// name beside the new number. LoadPositions() takes the assortment's name from this label.
void TF_SelectStanyMag::asortymentChanged() {
    m_asLabel->clear();
    if (m_as->text().trimmed().isEmpty())
        return;
    Guarded([this] {
        const auto name = AssortmentPathName(MainConnection(), m_as->text().trimmed().toInt());
        m_asLabel->setText(name.value_or(QString()));
        m_asLabel->setToolTip(m_asLabel->text());
    });
}

// Rebuilds the grid and m_ids in one pass and in the same order. The ID is not shown in a column,
// so m_ids is what leads from a row back to its line; a change that sorts or hides rows must keep
// the two in step.
void TF_SelectStanyMag::showRows(const DbRows& rows) {
    m_grid->setRowCount(0);
    m_ids.clear();
    for (const DbRow& r : rows) {
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        m_ids.push_back(int(r.integer(QStringLiteral("ID"))));
        auto* check = new QTableWidgetItem;
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // The tick drawn is the one the database returned, not the one the click suggested.
        check->setCheckState(r.value(QStringLiteral("Drukowac")).toBool() ? Qt::Checked : Qt::Unchecked);
        m_grid->setItem(row, 0, check);
        m_grid->setItem(row, 1, new QTableWidgetItem(r.str(QStringLiteral("WK"))));
        m_grid->setItem(row, 2, new QTableWidgetItem(r.str(QStringLiteral("Indeks"))));
        m_grid->setItem(row, 3, new QTableWidgetItem(r.str(QStringLiteral("Nazwa"))));
        auto* qty = new QTableWidgetItem(MoneyText(r.value(QStringLiteral("Ilosc")), QString(), 3));
        qty->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grid->setItem(row, 4, qty);
        auto* jm = new QTableWidgetItem(r.str(QStringLiteral("JM")));
        jm->setTextAlignment(Qt::AlignCenter);
        m_grid->setItem(row, 5, jm);
    }
    // The rebuild loses the current cell, so the first row becomes current; a caller that wants
    // another row sets it afterwards, as TogglePrintFlag() does.
    if (m_grid->rowCount())
        m_grid->setCurrentCell(0, 0);
}

bool TF_SelectStanyMag::LoadPositions() {
    // The filters are copied at the moment of reading. Controls changed later do not touch m_filtr
    // until the next LoadPositions(), so the report's header does not follow half-made edits.
    TWybraneStanyFiltr f;
    if (m_mag->currentData().isValid())
        f.nrMag = m_mag->currentData().toInt();
    if (m_wk->currentData().isValid()) {
        f.wk = m_wk->currentData().toInt();
        f.wkNazwa = m_wk->currentText();
    }
    if (!m_as->text().trimmed().isEmpty()) {
        f.asortyment = m_as->text().trimmed().toInt();
        f.asortNazwa = m_asLabel->text();
    }
    f.nazwa = m_nazwa->text().trimmed();
    m_filtr = f;
    return Guarded([&] { showRows(WczytajStany(MainConnection(), f)); });
}

// An absent number goes out as an invalid QVariant, not as 0. With warehouse 3 chosen and no card
// file, NrMag is 3, WK is invalid and WKNazwa is empty. Of the assortment the name alone is handed
// over, not its number.
void TF_SelectStanyMag::FillReportParams(TReportRequest& r) const {
    auto optional = [](const std::optional<int>& v) { return v ? QVariant(*v) : QVariant(); };
    r.Params.SetValue(QStringLiteral("WybraneStany_NrMag"), optional(m_filtr.nrMag));
    r.Params.SetValue(QStringLiteral("WybraneStany_WK"), optional(m_filtr.wk));
    r.Params.SetValue(QStringLiteral("WybraneStany_WKNazwa"), m_filtr.wkNazwa);
    r.Params.SetValue(QStringLiteral("WybraneStany_AsortNazwa"), m_filtr.asortNazwa);
    r.Params.SetValue(QStringLiteral("WybraneStany_Nazwa"), m_filtr.nazwa);
}

// Inverts a single line by giving its ID as both ends of the range. With m_ids 11, 12, 15, row 2
// asks for 15 to 15 in mode -1. A row outside m_ids is ignored.
void TF_SelectStanyMag::TogglePrintFlag(int row) {
    if (row < 0 || row >= int(m_ids.size()))
        return;
    const int id = m_ids[size_t(row)];
    Guarded([&] { showRows(ZaznaczStany(MainConnection(), id, id, -1)); });
    // showRows() has just moved the current cell to the first row; this brings it back to the row
    // clicked.
    m_grid->setCurrentCell(row, 0);
}

// Without ends the range is the whole list, and mode 1 ticks whatever state a line was in.
void TF_SelectStanyMag::SelectAll() {
    Guarded([&] { showRows(ZaznaczStany(MainConnection(), std::nullopt, std::nullopt, 1)); });
}

void TF_SelectStanyMag::Invert() {
    Guarded([&] { showRows(ZaznaczStany(MainConnection(), std::nullopt, std::nullopt, -1)); });
}

// No window is made here: the lambda creates one, without a parent, when it is called.
void InstallStockStatementWindows() {
    InstallFormClass(
        QStringLiteral("TF_SelectStanyMag"), QStringLiteral("Wybierz pozycje do wydruku"),
        [] { return new TF_SelectStanyMag; }, QStringLiteral("mnuStanyMag_Przegl"));
}

} // namespace kalvero
