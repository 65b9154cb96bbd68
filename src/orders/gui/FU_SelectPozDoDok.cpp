/*
 * Lets the user tick lines of an order and turn them into a stock document, or add them to one
 * that exists. The same window serves three modes kept in m_tryb: 0 receives an own order, 1
 * issues a customer order, 2 puts production-order items into a given document. One of the
 * Ustaw... methods has to run first: it checks the right, stores the mode and source, then calls
 * Odswiez, which loads the rows and lays out the grid from kKolumny. Zapisz reads the ticked rows
 * back out of the grid and hands them to the mode's database call. What the user typed lives in
 * the grid alone, so a reload discards it.
 */
#include "FU_SelectPozDoDok.h"

#include "FU_Dialog.h"
#include "FU_Search.h"
#include "U_Currency.h"
#include "U_DateField.h"
#include "U_DbError.h"
#include "U_FieldColumns.h"
#include "U_Globals.h"
#include "U_GridExport.h"
#include "U_MainConnection.h"
#include "U_MyDB.h"
#include "U_RegPrefs.h"
#include "U_SysExceptions.h"
#include "U_WinManager.h"
#include "U_ZamowieniaDb.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QUuid>
#include <QVBoxLayout>

namespace kalvero {

namespace {

// The grid's columns. Modes as bits: 1 own order into a receipt, 2 customer order into an issue, 4 production order
// into a document; a mode shows the columns whose `tryby` hold its bit and lets the user type over those whose
// `edycja` do. The first column, of no field, is the row's tick.
struct TKolumnaTrybow {
    FieldSetup kolumna;
    // Tested against 1 << m_tryb, so 3 shows the column in modes 0 and 1, 6 in modes 1 and 2, and
    // 7 in all three.
    int tryby;
    // Counts only where the same bit stands in `tryby` too, because Odswiez skips a hidden column
    // before it looks at this mask.
    int edycja;
};
// The two number formats have to stay above kKolumny: objects of one source file are initialised
// from top to bottom, and the table copies these strings while it is being built.
const QString kIlosc = QStringLiteral("0.000");
const QString kCena = QStringLiteral("0.00");
// The order here is the order on screen, and the tick has to stay first and shown in every mode,
// since Odswiez and Zapisz take grid column 0 for it. The quantity to book is under DoPrzyjecia in
// all modes, also for issues, so that Zapisz can look up one name.
const TKolumnaTrybow kKolumny[] = {
    {FieldSetup::InPixels({}, {}, 24), 7, 7},
    {FieldSetup::InPixels(QStringLiteral("WK"), QStringLiteral("WK"), 30), 7, 0},
    {FieldSetup::InPixels(QStringLiteral("Indeks"), QStringLiteral("Indeks"), 110), 7, 0},
    {FieldSetup::InPixels(QStringLiteral("IndeksKlienta"), QStringLiteral("Indeks klienta"), 110), 2, 0},
    {FieldSetup::InPixels(QStringLiteral("Nazwa"), QStringLiteral("Nazwa"), 180), 7, 0},
    {FieldSetup::InPixels(QStringLiteral("JM"), QStringLiteral("JM"), 36), 7, 0},
    {FieldSetup::InPixels(QStringLiteral("IlZam"), QStringLiteral("Zamówiono"), 70, kIlosc), 3, 0},
    {FieldSetup::InPixels(QStringLiteral("IlZreal"), QStringLiteral("Zrealizowano"), 70, kIlosc), 3, 0},
    {FieldSetup::InPixels(QStringLiteral("IlZlec"), QStringLiteral("Zlecono"), 70, kIlosc), 4, 0},
    {FieldSetup::InPixels(QStringLiteral("Pozostalo"), QStringLiteral("Pozostało"), 70, kIlosc), 6, 0},
    {FieldSetup::InPixels(QStringLiteral("DoPrzyjecia"), QStringLiteral("Do przyjęcia"), 70, kIlosc), 7, 7},
    {FieldSetup::InPixels(QStringLiteral("Stan"), QStringLiteral("Stan"), 70, kIlosc), 6, 0},
    {FieldSetup::InPixels(QStringLiteral("CenaReal"), QStringLiteral("Cena real."), 70, kCena), 7, 7},
    {FieldSetup::InPixels(QStringLiteral("Waluta"), QStringLiteral("Wal"), 36), 4, 4},
    {FieldSetup::InPixels(QStringLiteral("VAT"), QStringLiteral("VAT"), 36), 7, 0},
    {FieldSetup::InPixels(QStringLiteral("NRZlec"), QStringLiteral("Do zlecenia"), 110), 1, 0},
    {FieldSetup::InPixels(QStringLiteral("NrZlecenia"), QStringLiteral("Nr zlecenia"), 110), 4, 0},
    {FieldSetup::InPixels(QStringLiteral("Pozycja"), QStringLiteral("Poz. zam."), 60), 2, 2},
};

const QString kSekcja = QStringLiteral("Config");
// One key serves receipts and issues alike, so the code remembered last may belong to the other
// direction; ustawKody copes with that.
const QString kKodWZ = QStringLiteral("KodWZDokZam");

// A typed number: a comma is taken as the decimal point.
std::optional<Currency> liczba(const QTableWidgetItem* it) {
    // Gives nullopt for a missing cell as well as for text that is no number, so callers need one
    // test for both. With the comma replaced, "2,5" and "2.5" give the same value.
    return it ? Currency::tryParse(it->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.'))) : std::nullopt;
}

} // namespace

// Returns a reference to the stored function, so other code can assign its own way of showing the
// document. Zapisz calls it without testing for an empty function, so whatever is assigned must be
// callable; an empty std::function would throw after the document is already written.
std::function<void(const QString&, bool, int)>& TF_SelectPozDoDok::PokazDokument() {
    static std::function<void(const QString&, bool, int)> f = [](const QString& uid, bool rozchod, int kod) {
        ShowDocInDokList(uid, rozchod, kod);
    };
    return f;
}

// Hook for mode 1, empty until someone assigns it, which is why Zapisz tests it before the call.
// It runs after the issue is written and before the picker closes.
std::function<void()>& TF_SelectPozDoDok::PoWydaniu() {
    static std::function<void()> f;
    return f;
}

// The same kind of hook for mode 0, run once the receipt is written.
std::function<void()>& TF_SelectPozDoDok::PoPrzyjeciu() {
    static std::function<void()> f;
    return f;
}

// Builds the panels of all modes once and loads nothing; pokazPanele later shows the panel that
// fits the mode. Saving stays disabled until Odswiez has found lines and the user's right allows
// writing.
TF_SelectPozDoDok::TF_SelectPozDoDok(QWidget* parent)
    : TPickerWindow(QStringLiteral("F_SelectPozDoDok"), QStringLiteral("Wybierz pozycje do dokumentu"), parent) {
    auto* v = new QVBoxLayout(this);
    // The order panel (modes 0 and 1).
    m_panZamowienie = new QWidget;
    m_panZamowienie->setObjectName(QStringLiteral("panZamWlasne"));
    // The order's number above, the document's code and date below: the picker opens narrow.
    auto* top = new QGridLayout(m_panZamowienie);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(new QLabel(QStringLiteral("Numer zamówienia:")), 0, 0);
    m_lblNr = new QLabel;
    m_lblNr->setObjectName(QStringLiteral("lblNrZam"));
    m_lblNr->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    top->addWidget(m_lblNr, 0, 1, 1, 4);
    m_lblKod = new QLabel(QStringLiteral("Wybierz kod dokumentu rozchodu:"));
    top->addWidget(m_lblKod, 1, 0);
    m_kod = new QComboBox;
    m_kod->setObjectName(QStringLiteral("lcbKodDok"));
    top->addWidget(m_kod, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("Data")), 1, 2);
    m_data = new TDateField(Clock::workDate());
    m_data->setObjectName(QStringLiteral("edDataDok"));
    m_data->setFieldLabel(QStringLiteral("Data"));
    // The document made is dated by it: a day outside the accounting period is refused as it is typed.
    m_data->setCheck(PeriodCheck());
    top->addWidget(m_data, 1, 3);
    auto* odswiezZam = new QPushButton(QStringLiteral("&Odśwież"));
    odswiezZam->setObjectName(QStringLiteral("btnOdswiez"));
    top->addWidget(odswiezZam, 1, 4);
    top->setColumnStretch(1, 1);
    v->addWidget(m_panZamowienie);
    // The production-order panel (mode 2).
    m_panZlecenie = new QWidget;
    m_panZlecenie->setObjectName(QStringLiteral("panZlecenie"));
    auto* zl = new QHBoxLayout(m_panZlecenie);
    zl->setContentsMargins(0, 0, 0, 0);
    auto* lblZlec = new QLabel(QStringLiteral("Nr zlecenia"));
    lblZlec->setObjectName(QStringLiteral("lblNrZlecenia"));
    m_edNrZlecenia = new QLineEdit;
    m_edNrZlecenia->setObjectName(QStringLiteral("edNrZlecenia"));
    m_edNrZlecenia->setMaxLength(20);
    // Lets eventFilter see the box gain focus, which is how an order picked in the search window
    // gets into it.
    m_edNrZlecenia->installEventFilter(this);
    auto* szukajZlec = new QPushButton(QStringLiteral("Szukaj"));
    szukajZlec->setObjectName(QStringLiteral("btnMainNrZlecenia"));
    m_cbAktywne = new QCheckBox(QStringLiteral("ze wszystkich aktywnych zleceń"));
    m_cbAktywne->setObjectName(QStringLiteral("cbAktywneZlec"));
    auto* odswiezZlec = new QPushButton(QStringLiteral("&Odśwież"));
    odswiezZlec->setObjectName(QStringLiteral("btnOdswiezZlec"));
    zl->addWidget(lblZlec);
    zl->addWidget(szukajZlec);
    zl->addWidget(m_edNrZlecenia, 1);
    zl->addWidget(m_cbAktywne);
    zl->addWidget(odswiezZlec);
    v->addWidget(m_panZlecenie);
    m_panZlecenie->hide();

    m_zapisz = PickerButton("btnSave", QStringLiteral("&Zapisz"));
    m_zapisz->setEnabled(false);
    // The export lambda reaches the grid through `this` when it is clicked, so it does not matter
    // that m_grid is assigned only after BuildPickerBody returns.
    m_grid = BuildPickerBody(v, {QStringLiteral("grid"), {}, {m_zapisz}, [this] {
                                     ExportGridToCSV(m_grid, QStringLiteral("EksportDanych"), this);
                                 }});
    // These triggers apply to the whole grid; which cells really open for typing is decided by the
    // item flags Odswiez sets.
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    connect(odswiezZam, &QPushButton::clicked, this, [this] {
        if (m_tryb != 2)
            Guarded([this] { Odswiez(); });
    });
    connect(odswiezZlec, &QPushButton::clicked, this, [this] { Guarded([this] { Odswiez(); }); });
    connect(szukajZlec, &QPushButton::clicked, this, [this, szukajZlec] {
        // Without a search window the button does nothing. The choice is not returned here: the
        // number box fetches it when it next gets the focus.
        if (!F_Search)
            return;
        F_Search->ShowSearch(QStringLiteral("tslNryZlecen"), false, szukajZlec);
        F_Search->SetKeyValue(QStringLiteral("IDOdbiorcy"), QString::number(m_idKontrahenta), false);
    });
    // Ticking empties and locks the number box, because Odswiez then asks for the client's active
    // orders with an empty number. Each toggle reloads the grid, so typed quantities and ticks are
    // lost.
    connect(m_cbAktywne, &QCheckBox::toggled, this, [this, lblZlec, szukajZlec](bool on) {
        if (on)
            m_edNrZlecenia->clear();
        for (QWidget* w :
             {static_cast<QWidget*>(m_edNrZlecenia), static_cast<QWidget*>(lblZlec), static_cast<QWidget*>(szukajZlec)})
            w->setEnabled(!on);
        Guarded([this] { Odswiez(); });
    });
    connect(m_zapisz, &QPushButton::clicked, this, [this] { Guarded([this] { Zapisz(); }); });
    RememberSize(545, 350);
}

// Translates a field name into its grid column in the current mode, or -1 when the mode does not
// show it. DoPrzyjecia is grid column 7 in mode 0 but 9 in mode 1, where IndeksKlienta and
// Pozostalo come before it, so fixed numbers would read the wrong cell. The answer holds only
// until Odswiez rebuilds m_kolumny.
int TF_SelectPozDoDok::Kolumna(const QString& pole) const {
    for (int i = 0; i < m_kolumny.size(); ++i)
        if (kKolumny[m_kolumny[i]].kolumna.field == pole)
            return i;
    return -1;
}

void TF_SelectPozDoDok::pokazPanele() {
    m_panZamowienie->setVisible(m_tryb != 2);
    m_panZlecenie->setVisible(m_tryb == 2);
}

void TF_SelectPozDoDok::ustawKody(const DbRows& kody) {
    // The window is used again for other orders and warehouses, so codes of the previous opening
    // have to go first.
    m_kod->clear();
    for (const DbRow& r : kody)
        m_kod->addItem(QStringLiteral("%1 %2").arg(r.str(QStringLiteral("KodDok")), r.str(QStringLiteral("Nazwa"))),
                       r.value(QStringLiteral("KodDok")));
    // A remembered code of the other direction (kept from the other mode) is not offered.
    const int zapamietany = m_kod->findData(ReadRegInteger(kSekcja, kKodWZ, -1));
    // Falls back to the first code when the remembered one is not in the list, and to no selection
    // when the list is empty. Zapisz refuses to work with no selection.
    m_kod->setCurrentIndex(zapamietany >= 0 ? zapamietany : (m_kod->count() > 0 ? 0 : -1));
}

// The picker has no menu item of its own: each mode works under the right of the window it serves. Without that
// right the picker closes; with a read-only one it shows the lines and writes nothing.
bool TF_SelectPozDoDok::przejmijPrawo(const QString& klasaOkna) {
    const int poziom = GetFormAccessLevel(klasaOkna);
    // Set again at each opening, because the same picker may be opened from windows with different
    // rights.
    setProperty("AccessLevel", poziom);
    if (poziom != AccessNone)
        return true;
    // With both UIDs empty Odswiez returns early in any mode, so a picker closed for lack of
    // rights cannot load the previous order's lines again.
    m_zrodloUID.clear();
    m_dokUID.clear();
    m_grid->setRowCount(0);
    m_zapisz->setEnabled(false);
    CloseMyForm(this);
    return false;
}

// Opens the picker for receiving an own order. The mode and the UID have to be set before
// pokazPanele and Odswiez, which read them. A database error is not caught here and goes on to the
// caller.
void TF_SelectPozDoDok::UstawZamowienieWlasne(const QString& uid, int nr, int nrMagDostawy, int idDostawcy) {
    if (!przejmijPrawo(QStringLiteral("Tf_ZamowieniaWlasne")))
        return;
    m_tryb = 0;
    m_zrodloUID = uid;
    m_nrZrodla = nr;
    m_nrMagDok = nrMagDostawy;
    m_idKontrahenta = idDostawcy;
    m_nrZamKlienta.clear();
    m_lblNr->setText(QString::number(nr));
    m_lblKod->setText(QStringLiteral("Wybierz kod dokumentu przychodu:"));
    pokazPanele();
    ustawKody(ZamowieniaDb::KodyPrzyjecia(MainConnection(), nrMagDostawy));
    Odswiez();
}

// Opens the picker for issuing a customer order, in the same sequence as for an own order but with
// the issue codes of the order's warehouse.
void TF_SelectPozDoDok::UstawZamowienie(const QString& uid, int nr, int nrMag, int idOdbiorcy,
                                        const QString& nrZamKlienta, const QDate& dataZam,
                                        const QDate& dataRealizacji) {
    Q_UNUSED(dataZam);
    Q_UNUSED(dataRealizacji); // the database takes both from the order itself
    if (!przejmijPrawo(QStringLiteral("TF_tbl_Zamowienia")))
        return;
    m_tryb = 1;
    m_zrodloUID = uid;
    m_nrZrodla = nr;
    m_nrMagDok = nrMag;
    m_idKontrahenta = idOdbiorcy;
    m_nrZamKlienta = nrZamKlienta;
    m_lblNr->setText(QString::number(nr));
    m_lblKod->setText(QStringLiteral("Wybierz kod dokumentu rozchodu:"));
    pokazPanele();
    ustawKody(ZamowieniaDb::KodyWydania(MainConnection(), nrMag));
    Odswiez();
}

// Opens the picker for a document that already exists, so no code or date is chosen: the code is
// read from the document itself. `rodzaj` is 1 for a receipt and 2 for an issue. The number box is
// filled before Odswiez, which reads the order number from it.
void TF_SelectPozDoDok::UstawZlecenie(const QString& dokUID, int rodzaj, int idOdbiorcy, const QString& nrZlecenia) {
    if (!przejmijPrawo(QStringLiteral("TF_DokList")))
        return;
    m_tryb = 2;
    m_dokUID = dokUID;
    m_kierunekZlec = rodzaj;
    m_idKontrahenta = idOdbiorcy;
    m_zrodloUID.clear();
    if (const auto d = ZamowieniaDb::DokumentZlecenia(MainConnection(), dokUID)) {
        m_nrMagDok = d->nrMag;
        m_kodDokZlec = d->kodDok;
    }
    m_edNrZlecenia->setText(nrZlecenia);
    pokazPanele();
    Odswiez();
}

// Loads the rows of the current mode and rebuilds columns and cells from nothing. The query runs
// before the grid is touched, so if it throws, the old lines and their column map stay in
// agreement. Without a source UID it leaves everything as it was.
void TF_SelectPozDoDok::Odswiez() {
    DbRows rows;
    if (m_tryb == 0 && !m_zrodloUID.isEmpty())
        rows = ZamowieniaDb::PozycjeDoPrzyjecia(MainConnection(), m_zrodloUID);
    else if (m_tryb == 1 && !m_zrodloUID.isEmpty())
        rows = ZamowieniaDb::PozycjeDoWydania(MainConnection(), m_zrodloUID, G().MetodaRozchodu);
    else if (m_tryb == 2 && !m_dokUID.isEmpty())
        rows = ZamowieniaDb::PozycjeZlecen(MainConnection(), G().CurrentMag,
                                           m_cbAktywne->isChecked() ? QString() : m_edNrZlecenia->text(),
                                           m_idKontrahenta, m_kierunekZlec);
    else
        return;
    const int bit = 1 << m_tryb;
    // Maps each grid column to its row in kKolumny. It has to be filled in step with `kolumny`,
    // because the edit flags below and Kolumna both depend on the two matching position by
    // position.
    m_kolumny.clear();
    QList<FieldSetup> kolumny;
    for (int i = 0; i < int(std::size(kKolumny)); ++i) {
        if (!(kKolumny[i].tryby & bit))
            continue;
        m_kolumny << i;
        kolumny << kKolumny[i].kolumna;
        // The shared quantity column is headed for receiving; issues, in mode 1 and in mode 2 for
        // any direction other than 1, get their own caption.
        if (kolumny.last().field == QLatin1String("DoPrzyjecia") &&
            (m_tryb == 1 || (m_tryb == 2 && m_kierunekZlec != 1)))
            kolumny.last().caption = QStringLiteral("Do wydania");
    }
    m_grid->setRowCount(0);
    LayOutColumns(m_grid, kolumny);
    m_grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const DbRow& row = rows[r];
        for (int c = 0; c < kolumny.size(); ++c) {
            const FieldSetup& k = kolumny[c];
            if (c == 0) {
                auto* it = new QTableWidgetItem;
                it->setCheckState(row.boolean(QStringLiteral("Wyb")) ? Qt::Checked : Qt::Unchecked);
                // The tick cell carries the order line's UID, which Zapisz sends back to name the
                // line. Rows of production orders have no UID and get an empty string.
                it->setData(Qt::UserRole, row.has(QStringLiteral("UID")) ? row.str(QStringLiteral("UID")) : QString());
                it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
                m_grid->setItem(r, c, it);
                continue;
            }
            QString pole = k.field;
            // The issue query names its proposed quantity DoWydania, while the column keeps the
            // field name DoPrzyjecia. Only the reading is redirected, so Kolumna still finds the
            // column.
            if (m_tryb == 1 && pole == QLatin1String("DoPrzyjecia"))
                pole = QStringLiteral("DoWydania");
            // A number the row lacks shows as nought: it is typed over from there.
            QTableWidgetItem* it = ColumnItem(
                k, IsNumberColumn(k) ? ColumnText(k, row.money(pole).value_or(Currency()).toString()) : row.str(pole));
            const bool edycja = kKolumny[m_kolumny[c]].edycja & bit;
            it->setFlags(edycja ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (edycja && pole != QLatin1String("Waluta"))
                it->setBackground(QColor(Qt::yellow));
            m_grid->setItem(r, c, it);
        }
    }
    if (!rows.isEmpty())
        m_zapisz->setEnabled(!ReadOnly());
}

// Returns true only when the database has taken the lines. Input is checked and collected in full
// before the first write, so a wrong number in the last row stops the save with nothing booked.
// Errors other than EDatabaseError are not caught here.
bool TF_SelectPozDoDok::Zapisz() {
    // Checked again apart from the button's state: anything below full access writes nothing.
    if (AccessLevel() != AccessFull)
        return false;
    if (m_tryb != 2 && m_kod->currentIndex() < 0) {
        // Without a code there is no header to make: the operation ends as any failed header does.
        ShowInformation(QStringLiteral("Nie udało się założyć główki dokumentu magazynowego, anulowano operację"));
        CloseWindow();
        return false;
    }
    // A date still refused in its field dates nothing: the document would take the last one the field read.
    if (m_tryb != 2 && !m_data->confirm())
        return false;
    // Quantity, price and item exist in every mode and are used unchecked. Pozycja exists only in
    // mode 1 and Pozostalo is missing in mode 0, so their -1 has to be tested before a cell is
    // read.
    const int cIl = Kolumna(QStringLiteral("DoPrzyjecia")), cCena = Kolumna(QStringLiteral("CenaReal"));
    const int cPoz = Kolumna(QStringLiteral("Pozycja")), cIndeks = Kolumna(QStringLiteral("Indeks"));
    const int cPozostalo = Kolumna(QStringLiteral("Pozostalo"));
    QList<ZamowieniaDb::TPozycjaWydania> linie;
    QList<ZamowieniaDb::TPozycjaZlecenia> linieZlec;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        if (m_grid->item(r, 0)->checkState() != Qt::Checked)
            continue;
        const auto ilosc = liczba(m_grid->item(r, cIl));
        const auto cena = liczba(m_grid->item(r, cCena));
        // The message names the row by its order line number where that column is shown, otherwise
        // by the item code. The window stays open with the typed values, so the user can correct
        // the cell.
        if (!ilosc || !cena) {
            const QString nazwa = cPoz >= 0 ? m_grid->item(r, cPoz)->text() : m_grid->item(r, cIndeks)->text();
            ShowInformation(QStringLiteral("Nieprawidłowa liczba w pozycji %1.").arg(nazwa));
            return false;
        }
        // A ticked row with nought or a negative quantity is passed over without a message. A
        // price of nought is accepted.
        if (*ilosc <= Currency())
            continue;
        // The braces fill the structures by position. Quantity and price are both strings, so
        // swapping them would still compile and book wrong figures; a changed field order in the
        // structures has to be followed here.
        if (m_tryb == 2)
            linieZlec.append({m_grid->item(r, Kolumna(QStringLiteral("WK")))->text().toInt(),
                              m_grid->item(r, cIndeks)->text(), ilosc->toString(), cena->toString(),
                              m_grid->item(r, Kolumna(QStringLiteral("NrZlecenia")))->text()});
        else {
            // Sent in mode 1 only, as the amount the user saw when deciding; an empty text tells
            // the database call that none was shown.
            const auto pozostalo = m_tryb == 1 && cPozostalo >= 0 ? liczba(m_grid->item(r, cPozostalo)) : std::nullopt;
            // The item the user chose with the line: the database refuses a line that stands otherwise now.
            linie.append({m_grid->item(r, 0)->data(Qt::UserRole).toString(), ilosc->toString(), cena->toString(),
                          cPoz >= 0 ? m_grid->item(r, cPoz)->text().trimmed() : QString(),
                          pozostalo ? pozostalo->toString() : QString(),
                          m_grid->item(r, Kolumna(QStringLiteral("WK")))->text().toInt(),
                          m_grid->item(r, cIndeks)->text()});
        }
    }
    const int kod = m_tryb == 2 ? m_kodDokZlec : m_kod->currentData().toInt();
    // A new document gets its UID once, before the loop, so a repeated attempt uses the same one.
    // In mode 2 m_dokUID already names the caller's document and must not be replaced.
    if (m_tryb != 2)
        m_dokUID = QUuid::createUuid().toString().toUpper();
    bool ponad = false;
    // Runs once, or twice when the user agrees to issue more than is left. A refused call has
    // written nothing, so the same lines can be sent again unchanged.
    for (;;) {
        try {
            if (m_tryb == 0)
                m_nrDokumentu = ZamowieniaDb::PrzyjmijZZamowieniaWlasnego(MainConnection(), m_zrodloUID, m_dokUID, kod,
                                                                          m_data->date(), linie);
            else if (m_tryb == 1)
                m_nrDokumentu = ZamowieniaDb::WydajZZamowienia(MainConnection(), m_zrodloUID, m_dokUID, kod,
                                                               m_data->date(), linie, ponad);
            else
                ZamowieniaDb::PozycjeZleceniaDoDokumentu(MainConnection(), m_dokUID, linieZlec);
            break;
        } catch (const EDatabaseError& e) {
            // Clears the number, so that a failed save does not leave that of an earlier document
            // behind.
            m_nrDokumentu = -1;
            // More than is left of a line (typed so, or issued meanwhile by another user): the user decides.
            if (!ponad && e.sqlState() == QLatin1String(ZamowieniaDb::kPonadZamowienie)) {
                if (AskYesNo(DbErrorText(e) + QStringLiteral("\nCzy wydać mimo to?"), mrNo) == mrYes) {
                    // The consent covers the whole second attempt, not just the line named in the
                    // message. Being set, it also prevents a second question: a further refusal
                    // goes to the general message below.
                    ponad = true;
                    continue;
                }
                // After a "no" the window stays open and shows what is left now, in place of the
                // quantities typed.
                Odswiez();
                return false;
            }
            // Any other refusal ends the operation and closes the picker, for example
            // kZamowienieZmienione when another user has changed the order meanwhile.
            ShowInformation((m_tryb == 2 ? QStringLiteral("Nie udało się dopisać pozycji zlecenia, anulowano operację")
                                         : QStringLiteral("Nie udało się założyć główki dokumentu magazynowego, "
                                                          "anulowano operację")) +
                            QLatin1Char('\n') + DbErrorText(e));
            CloseWindow();
            return false;
        }
    }
    if (m_tryb != 2)
        WriteRegInteger(kSekcja, kKodWZ, kod);
    // The hooks run only after a successful write, so a window that reloads its order from one
    // finds the new quantities.
    if (m_tryb == 0 && PoPrzyjeciu())
        PoPrzyjeciu()();
    if (m_tryb == 1 && PoWydaniu())
        PoWydaniu()();
    // Copied to a local so that the call after CloseWindow needs no member of the closed window.
    const QString uid = m_dokUID;
    // In mode 2 direction 1 gives false, a receipt, and 2 gives true, an issue; mode 0 is a
    // receipt and mode 1 an issue.
    const bool rozchod = m_tryb == 1 || (m_tryb == 2 && m_kierunekZlec != 1);
    CloseWindow();
    // The caller's document of mode 2 is shown again with its new lines.
    PokazDokument()(uid, rozchod, kod);
    return true;
}

bool TF_SelectPozDoDok::eventFilter(QObject* o, QEvent* e) {
    // Entering the production-order box takes the search window's order.
    if (o == m_edNrZlecenia && e->type() == QEvent::FocusIn && F_Search) {
        // An empty or missing result leaves the typed number alone. The event is then passed on,
        // so the box still takes the focus in the usual way.
        const QVariant v = F_Search->GetResultValue(QStringLiteral("NrZlecenia"));
        if (v.isValid() && !v.toString().isEmpty())
            m_edNrZlecenia->setText(v.toString());
    }
    return TDataWindow::eventFilter(o, e);
}

void TF_SelectPozDoDok::closeEvent(QCloseEvent* e) {
    // Keeps the chosen code even when the user closes without saving. With no selection nothing is
    // written, so an empty code list does not wipe the remembered one; mode 2 does not use the
    // code box.
    if (m_tryb != 2 && m_kod->currentIndex() >= 0)
        WriteRegInteger(kSekcja, kKodWZ, m_kod->currentData().toInt());
    TDataWindow::closeEvent(e);
}

} // namespace kalvero
