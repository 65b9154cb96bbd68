/*
 * Lists the materials that a customer order needs, for a chosen warehouse, and lets the user tick
 * those to be ordered. UstawZamowienie stores the order and Odswiez fills the grid; from then on
 * the grid items are the only store of ticks and exact figures, and Wybrane reads them back by
 * column number. A row with a non-empty Rec is coloured, its tick cannot be taken off, and Wybrane
 * leaves it out. The ordering itself is done by a function that other code puts into ZamowTowary.
 */
#include "FU_SelectPozDoZam.h"

#include "U_FieldColumns.h"
#include "U_Globals.h"
#include "U_GridExport.h"
#include "U_MainConnection.h"
#include "U_MyDB.h"
#include "U_ProdukcjaDb.h"
#include "U_WinManager.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kalvero {

namespace {

// The first column, of no field, is the row's tick.
const QList<FieldSetup> kKolumny = {
    FieldSetup::InPixels({}, {}, 24),
    FieldSetup::InPixels(QStringLiteral("Poziom"), QStringLiteral("Poz"), 40),
    FieldSetup::InPixels(QStringLiteral("WKmat"), QStringLiteral("WK"), 30),
    FieldSetup::InPixels(QStringLiteral("IndeksMat"), QStringLiteral("Indeks"), 100),
    FieldSetup::InPixels(QStringLiteral("Nazwa"), QStringLiteral("Nazwa"), 200),
    FieldSetup::InPixels(QStringLiteral("IloscJM"), QStringLiteral("Ilość"), 70, QStringLiteral("0.000")),
    FieldSetup::InPixels(QStringLiteral("JM"), QStringLiteral("JM"), 40),
    FieldSetup::InPixels(QStringLiteral("Stan"), QStringLiteral("Stan"), 70, QStringLiteral("0.000")),
    FieldSetup::InPixels(QStringLiteral("IDDostawcy"), QStringLiteral("ID Dostawcy"), 70),
    FieldSetup::InPixels(QStringLiteral("CenaZakupu"), QStringLiteral("Ost. cena zak."), 80, QStringLiteral("0.00"))};

} // namespace

TF_SelectPozDoZam::TF_SelectPozDoZam(QWidget* parent)
    : TPickerWindow(QStringLiteral("F_SelectPozDoZam"), QStringLiteral("Wybierz pozycje do zamówienia"), parent) {
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Numer zamówienia:")));
    m_lblNr = new QLabel;
    m_lblNr->setObjectName(QStringLiteral("lblNrZam"));
    m_lblNr->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    top->addWidget(m_lblNr);
    top->addStretch(1);
    top->addWidget(new QLabel(QStringLiteral("Wybierz magazyn dla towarów/materiałów:")));
    m_magazyn = new QComboBox;
    m_magazyn->setObjectName(QStringLiteral("lcbMagazyn"));
    top->addWidget(m_magazyn);
    v->addLayout(top);
    auto* odswiez = PickerButton("btnOdswiez", QStringLiteral("&Odśwież"));
    auto* zam = PickerButton("btnZamowienie", QStringLiteral("Zamówienie tow./mater."));
    m_grid = BuildPickerBody(v, {QStringLiteral("dbgPozycje"), {odswiez}, {zam}, [this] { ZapiszDoCSV(); }});
    LayOutColumns(m_grid, kKolumny);
    // Stops typing in the cells; the tick boxes still work, since they depend on the item's flags
    // and not on the edit triggers.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Decided once, while the window is built, so ZamowTowary must be assigned before that for the
    // button to be enabled. The click tests it again because the function can be replaced later.
    zam->setEnabled(bool(ZamowTowary()));
    connect(zam, &QPushButton::clicked, this, [this] {
        if (ZamowTowary())
            Guarded([this] { ZamowTowary()(*this); });
    });
    connect(odswiez, &QPushButton::clicked, this, [this] { Guarded([this] { Odswiez(); }); });
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        // A row with a recipe keeps its mark.
        if (it->column() == 0 && !it->data(Qt::UserRole).toString().isEmpty() && it->checkState() != Qt::Checked) {
            // Keeps setCheckState from calling this handler again. The signals blocked are those
            // of the widget and not of its model, so the box is still redrawn.
            const QSignalBlocker b(m_grid);
            it->setCheckState(Qt::Checked);
        }
    });
    Guarded([this] {
        if (!MyDB)
            return;
        for (const DbRow& r : ProdukcjaDb::Magazyny(MainConnection()))
            m_magazyn->addItem(r.str(QStringLiteral("Nazwa")), r.value(QStringLiteral("Nr_Mag")));
        // Adding the first item to an empty combo box selects it, so the choice is set explicitly.
        // If the current warehouse is not in the list, findData gives -1, nothing is selected, and
        // WybranyMagazyn falls back to G().CurrentMag.
        m_magazyn->setCurrentIndex(m_magazyn->findData(G().CurrentMag));
    });
    RememberSize(545, 350);
}

// The uid must be stored before Odswiez, which queries by it; the number serves the label and the
// name of the CSV file.
void TF_SelectPozDoZam::UstawZamowienie(const QString& uid, int nr) {
    m_zrodloUID = uid;
    m_nrZrodla = nr;
    m_lblNr->setText(QString::number(nr));
    Guarded([this] { Odswiez(); });
}

// Builds all rows anew, so ticks changed by the user give way to the Zam values from the database.
// The warehouse is read at the start of each call.
void TF_SelectPozDoZam::Odswiez() {
    const int mag = WybranyMagazyn();
    // Setting an item raises itemChanged, which would run the tick handler for the cells while the
    // table is being filled.
    const QSignalBlocker b(m_grid);
    // A list the database refuses (a recipe it cannot reckon, told to the user) leaves no rows of another order.
    m_grid->setRowCount(0);
    const DbRows rows = ProdukcjaDb::ListaPozDoZamZRec(MainConnection(), m_zrodloUID, mag);
    m_grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const DbRow& row = rows[r];
        const QString rec = row.str(QStringLiteral("Rec"));
        for (int c = 0; c < kKolumny.size(); ++c) {
            const FieldSetup& k = kKolumny[c];
            QTableWidgetItem* it;
            if (c == 0) {
                it = new QTableWidgetItem;
                it->setCheckState(row.boolean(QStringLiteral("Zam")) ? Qt::Checked : Qt::Unchecked);
                // Column 0 keeps the recipe in UserRole; the tick handler, StalyZnacznik and
                // Wybrane tell a made material by this text being non-empty.
                it->setData(Qt::UserRole, rec);
            } else if (IsNumberColumn(k)) {
                // The figure as read is kept beside the one shown.
                it = ColumnItem(k, ColumnText(k, row.money(k.field).value_or(Currency()).toString()));
                // Wybrane takes quantity and price from here and not from the cell's text: a price
                // of 12.3456 shown with two decimals is still passed on with all four.
                it->setData(Qt::UserRole, row.str(k.field));
            } else {
                it = ColumnItem(k, row.str(k.field));
            }
            if (!rec.isEmpty())
                it->setForeground(QColor(0xFF, 0x80, 0x80)); // the colour 8421631 of made materials
            m_grid->setItem(r, c, it);
        }
    }
}

std::function<void(TF_SelectPozDoZam&)>& TF_SelectPozDoZam::ZamowTowary() {
    static std::function<void(TF_SelectPozDoZam&)> f;
    return f;
}

// Index -1 means that no warehouse is selected, as when the list could not be read.
int TF_SelectPozDoZam::WybranyMagazyn() const {
    return m_magazyn->currentIndex() >= 0 ? m_magazyn->currentData().toInt() : G().CurrentMag;
}

// Gives the ticked rows without a recipe, in grid order; with none the list is empty. The column
// numbers follow the order of kKolumny: 2 WKmat, 3 IndeksMat, 5 IloscJM, 8 IDDostawcy, 9
// CenaZakupu. Moving a column there means changing them here.
QList<TPozycjaDoZamowienia> TF_SelectPozDoZam::Wybrane() const {
    QList<TPozycjaDoZamowienia> out;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        const QTableWidgetItem* zam = m_grid->item(r, 0);
        if (!zam || zam->checkState() != Qt::Checked || !zam->data(Qt::UserRole).toString().isEmpty())
            continue;
        bool ok = false;
        // A supplier cell that is empty or not a whole number leaves ok false, and the position
        // gets -1; "17" gives 17.
        const int dostawca = m_grid->item(r, 8)->text().toInt(&ok);
        out.append({m_grid->item(r, 2)->text().toInt(), m_grid->item(r, 3)->text(),
                    m_grid->item(r, 5)->data(Qt::UserRole).toString(),
                    m_grid->item(r, 9)->data(Qt::UserRole).toString(), ok ? dostawca : -1});
    }
    return out;
}

// Meant for the items of column 0, where UserRole holds the recipe; number cells keep their figure
// under the same role.
bool TF_SelectPozDoZam::StalyZnacznik(const QTableWidgetItem& it) const {
    return !it.data(Qt::UserRole).toString().isEmpty();
}

// Returns the proposed name, not a path, whatever becomes of the export: order 125 gives
// "ZamWlasne_125". wybierzPlik is handed on unchanged.
QString TF_SelectPozDoZam::ZapiszDoCSV(const std::function<QString(const QString&, const QString&)>& wybierzPlik) {
    const QString nazwa = QStringLiteral("ZamWlasne_") + QString::number(m_nrZrodla);
    ExportGridToCSV(m_grid, nazwa, this, wybierzPlik);
    return nazwa;
}

void PokazMaterialyZamowienia(const QString& uid, int nr) {
    if (auto* w = qobject_cast<TF_SelectPozDoZam*>(ShowMyForm(QStringLiteral("TF_SelectPozDoZam"))))
        w->Guarded([&] { w->UstawZamowienie(uid, nr); });
}

} // namespace kalvero
