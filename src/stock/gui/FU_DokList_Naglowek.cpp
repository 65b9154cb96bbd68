/*
 * Adds the tools around the document window's three-level list: order and colours, side panels,
 * header editors, number finder and client filter. One helper object, created and deleted by the
 * window, builds its widgets into the window's own layouts and then hangs its handlers on the
 * scroll and insert events of the code, document and line datasets. Data flows both ways: a move
 * to another record refreshes the editors, the panels and the info line, while typed or chosen
 * values are written to the header's fields only while it is being edited. The search window is
 * shared, so its result is collected later, when the box that wants it gets the focus. The window
 * calls in through the small forwarding methods at the end, which also answer while the helper
 * does not exist.
 */
#include "FU_DokList_Naglowek.h"
#include "U_DecimalText.h"

#include "FU_DBNav.h"
#include "FU_Dialog.h"
#include "FU_DokList.h"
#include "FU_Search.h"
#include "FU_tbl_UpOdbioru.h"
#include "U_DateField.h"
#include "U_DateText.h"
#include "U_FieldChecks.h"
#include "U_Globals.h"
#include "U_MyDB.h"
#include "U_Sounds.h"
#include "U_StockWindowHooks.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"
#include "U_UserPrefs.h"
#include "U_WinManager.h"
#include "ZorvEditors.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kalvero {

namespace {

DbConnection& Conn() {
    return MyDB->AdoConn1();
}

// Falls back to 1 when the system variables are absent or hold zero or less, so comparisons with
// m_rodzaj always have a positive number to work with.
int RdP() {
    return SysVars && SysVars->RD_P > 0 ? SysVars->RD_P : 1;
}

// In these three arrays index 0 belongs to the document list (level 2) and index 1 to the line
// list (level 3). The button and panel names are also parts of the preference keys, so renaming
// one loses the state or width stored under it.
const char* const kPanelPrzycisk[2] = {"btnShowPanel_DN", "btnShowPanel_DS"};
const char* const kPanelNazwa[2] = {"panSzczView_DokInfo", "panSzczView_IndeksInfo"};
const char* const kSplitter[2] = {"Splitter_DN", "Splitter_DS"};

// The finder's kinds of number: the popup's items and the label each gives the finder.
const char* const kRodzajeSzukania[5] = {"numeru dokumentu", "numeru archiwalnego", "numeru zamówienia",
                                         "numer zamówienia system.", "numeru zlecenia"};
// Runs parallel to kRodzajeSzukania: the same index picks the popup item, this label and the case
// in SzukajDokumentu, so a new kind has to be added in all three places and in the limits 5 and 4
// used with them. The & marks the label's shortcut letter.
const char* const kEtykietySzukania[5] = {"&Numer dokumentu", "&Numer archiwalny", "Zamówie&nie", "Zamówienie &syst.",
                                          "Numer zlecenia"};

// The document grid's cells coloured by the state of their row: a sales document made from it (light yellow),
// a purchase-register entry missing where the code keeps that register (light red, which wins).
class TKoloryDokumentow : public QStyledItemDelegate {
public:
    TKoloryDokumentow(TDokListDodatki* d, QObject* parent) : QStyledItemDelegate(parent), m_d(d) {}
    // Paints the whole cell itself without calling the base class: fill, text, then the focus
    // frame. save() stands before the try and restore() after the catch, so the painter gets its
    // state back even when reading the cell fails midway.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        p->save();
        try {
            const bool selected = option.state & QStyle::State_Selected;
            QColor fill = option.palette.color(QPalette::Base);
            QColor text = option.palette.color(QPalette::Text);
            if (selected) {
                fill = QColor(0, 0, 128);
                text = Qt::white;
            } else {
                // The row's state is asked for only when the cell is not selected, so the
                // selection colours hide the state colours. State 0 keeps the palette's base
                // colour.
                const int kolor = m_d->KolorWiersza(index.row());
                if (kolor == 1)
                    fill = QColor(255, 255, 200);
                else if (kolor == 2)
                    fill = QColor(255, 160, 160);
            }
            p->fillRect(option.rect, fill);
            const QString s = index.data(Qt::DisplayRole).toString();
            const Qt::Alignment a = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
            // The text keeps 3 pixels from the right edge when right-aligned and 2 from the left
            // edge when left-aligned; centred text uses the full width. The shortening below
            // measures this reduced rectangle, so it has to come after the adjustment.
            QRect r = option.rect;
            if (a & Qt::AlignRight)
                r.adjust(0, 0, -3, 0);
            else if (!(a & Qt::AlignHCenter))
                r.adjust(2, 0, 0, 0);
            p->setPen(text);
            const QString shown = option.fontMetrics.elidedText(s, Qt::ElideRight, r.width());
            int flags = int(a & Qt::AlignHorizontal_Mask);
            flags |= int(Qt::AlignVCenter);
            flags |= int(Qt::TextSingleLine);
            flags |= int(Qt::TextExpandTabs);
            p->drawText(r, flags, shown);
            if (selected && (option.state & QStyle::State_HasFocus)) {
                p->setPen(QPen(Qt::white, 1, Qt::DotLine));
                p->drawRect(option.rect.adjusted(0, 0, -1, -1));
            }
        } catch (...) {
            // The error is logged and goes no further, because Qt calls paint from its own event
            // handling, where an exception must not escape.
            LogCaughtError(QStringLiteral("TF_DokList.dbG2DrawColumnCell"), std::current_exception());
        }
        p->restore();
    }

private:
    TDokListDodatki* m_d;
};

} // namespace

// The field-bound list of the header, with two keys of its own: F2 opens the list's own window and Delete clears
// the choice while the header is edited.
class TListaPola : public TZorv_DBKeyList {
public:
    using TZorv_DBKeyList::TZorv_DBKeyList;
    // Set by whoever builds the list. While it is empty, F2 goes to the base class like other
    // keys.
    std::function<void()> OnF2;

protected:
    // A handled key is accepted and returned from at once, so the base list never sees it. Delete
    // is taken only when the field exists and its dataset is being edited; otherwise it falls
    // through to the base class.
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_F2 && OnF2) {
            OnF2();
            e->accept();
            return;
        }
        // Delete clears the choice while the header is edited.
        if (e->key() == Qt::Key_Delete && Link()->field() && Link()->editing()) {
            Link()->field()->clear();
            e->accept();
            return;
        }
        TZorv_DBKeyList::keyPressEvent(e);
    }
};

// The four build steps come first because the handlers connected after them use the widgets they
// create. Restoring the side panels comes last, as it needs their buttons, splitters and frames.
TDokListDodatki::TDokListDodatki(TF_DokList* window) : QObject(window), w(window) {
    buildListTools();
    buildSidePanels();
    buildHeaderRows();
    buildFinder();

    // These run after the window's own handlers of the same events; they reach this object through the window,
    // which drops it first when it goes.
    TF_DokList* okno = w;
    // Scrolling is ignored while the window's m_guard is set, so whoever sets it must refresh this
    // object's parts afterwards, as ListaPokazana does.
    w->SetEvent(w->m_kody, &TDataSet::AfterScroll, [okno](TDataSet&) {
        if (okno->m_dodatki && !okno->m_guard)
            okno->m_dodatki->kodPrzewiniety();
    });
    w->SetEvent(w->m_dok, &TDataSet::AfterScroll, [okno](TDataSet&) {
        if (okno->m_dodatki && !okno->m_guard)
            okno->m_dodatki->naglowekPrzewiniety();
    });
    // Lines have a second switch, m_lineScrollSuspended, which silences this handler on its own
    // while the other two scroll handlers keep working.
    w->SetEvent(w->m_poz, &TDataSet::AfterScroll, [okno](TDataSet&) {
        if (okno->m_dodatki && !okno->m_guard && !okno->m_lineScrollSuspended)
            okno->m_dodatki->pozycjaPrzewinieta();
    });
    w->SetEvent(w->m_dok, &TDataSet::AfterInsert, [okno](TDataSet& ds) {
        if (okno->m_dodatki)
            okno->m_dodatki->nowyNaglowek(ds);
    });
    w->SetEvent(w->m_poz, &TDataSet::AfterInsert, [okno](TDataSet&) {
        if (okno->m_dodatki)
            okno->m_dodatki->UstawInfo();
    });
    // The loading date editors are no field-bound widgets, so they are read again from the field
    // whenever the header's edit state changes.
    if (TDataSource* src = w->SourceOf(w->m_dok))
        connect(src, &TDataSource::editingChanged, this, [this] { UstawDateZaladunku(); });
    connect(w->m_pages, &QTabWidget::currentChanged, this, [this] {
        if (w->m_pages->currentWidget() == w->m_tsDokument)
            naglowekPokazany();
    });
    // The action captures this object, so the window has to drop it before deleting the object;
    // dodatkiKoniec does so.
    w->SetEscAction([this] { esc(); });
    w->installEventFilter(this);
    // Mode 1 restores the stored open or closed state of each panel.
    PrzelaczPanelBoczny(0, 1);
    PrzelaczPanelBoczny(1, 1);
}

TDokListDodatki::~TDokListDodatki() = default;

// Runs for a freshly inserted header. A number is proposed when the code has a non-blank
// VatRyczalt, or OplataSk, or FakturaWew; any one of them is enough. The rest then brings the info
// line, the loading date and the employee's name in step with the new record.
void TDokListDodatki::nowyNaglowek(TDataSet& ds) {
    // Codes that write their own invoices number the new header in the code's series.
    const TDataSet* k = w->m_kody;
    if (k->active() && !k->isEmpty() &&
        (!k->fieldByName(QStringLiteral("VatRyczalt")).asString().trimmed().isEmpty() ||
         k->fieldByName(QStringLiteral("OplataSk")).asBoolean() ||
         k->fieldByName(QStringLiteral("FakturaWew")).asBoolean()))
        RunOptional(QStringLiteral("TF_DokList.NastepnyNrFaRR"),
                    [&] { ds.fieldByName(QStringLiteral("Nr_Faktury")).setValue(NastepnyNrFaRR()); });
    UstawInfo();
    UstawDateZaladunku();
    PokazPracownika();
}

// The section carries the window's object name, so renaming the window's object makes the stored
// panel states and widths unreachable.
QString TDokListDodatki::sekcja() const {
    return QStringLiteral("WinPrefs\\") + w->objectName();
}

// The gate for the methods that write to the header: each returns, or skips its write, when this
// is false. The dataset must be open and in an edit or insert state.
bool TDokListDodatki::naglowekEdytowany() const {
    return w->m_dok->active() && w->m_dok->isEditing();
}

// ------------------------------------------------------------------------------------------------ the list

void TDokListDodatki::buildListTools() {
    // The order of the list, after the period items of the period button.
    QMenu* menu = w->m_btnOkres->menu();
    menu->setObjectName(QStringLiteral("pmenuPokazDokumenty"));
    menu->addSeparator();
    // An action group is exclusive by default, so exactly one of the two orders stays checked.
    auto* grupa = new QActionGroup(menu);
    m_miWgNru = menu->addAction(QStringLiteral("wg numeru dokumentu"));
    m_miWgNru->setObjectName(QStringLiteral("miWgNruDokumentu"));
    m_miWgKolejnosci = menu->addAction(QStringLiteral("wg kolejności wprowadzania"));
    m_miWgKolejnosci->setObjectName(QStringLiteral("miWgKolejnosciWprowadzania"));
    for (QAction* a : {m_miWgNru, m_miWgKolejnosci}) {
        a->setCheckable(true);
        grupa->addAction(a);
    }
    m_miWgNru->setChecked(w->m_sortowanie == 0);
    m_miWgKolejnosci->setChecked(w->m_sortowanie == 1);
    // triggered comes from the user's choice and not from setChecked, so UstawSortowanie may set
    // the check marks itself without calling itself again.
    connect(m_miWgNru, &QAction::triggered, this, [this] { w->Guarded([this] { UstawSortowanie(0); }); });
    connect(m_miWgKolejnosci, &QAction::triggered, this, [this] { w->Guarded([this] { UstawSortowanie(1); }); });
    // Pressing the button itself reads the list again; its arrow offers the menu.
    w->m_btnOkres->setPopupMode(QToolButton::MenuButtonPopup);
    w->m_btnOkres->setToolTip(QStringLiteral("Pokaż pozycje"));
    connect(w->m_btnOkres, &QToolButton::clicked, this, [this] {
        w->Guarded([this] {
            // The list is read again only from the document level down, and not while a header or
            // a line is being edited, since the edited record belongs to the list that would be
            // replaced.
            if (w->m_level >= 2 && !w->m_dok->isEditing() && !w->m_poz->isEditing())
                w->SetFilter(2);
        });
    });
    w->m_grids[1]->setItemDelegate(new TKoloryDokumentow(this, w->m_grids[1]));
}

// Any value other than 1 counts as 0, order by document number. The choice and the check marks are
// set in every case; the list is re-read at once only from level 2 and with no header being
// edited.
void TDokListDodatki::UstawSortowanie(int value) {
    w->m_sortowanie = value == 1 ? 1 : 0;
    m_miWgNru->setChecked(w->m_sortowanie == 0);
    m_miWgKolejnosci->setChecked(w->m_sortowanie == 1);
    if (w->m_level >= 2 && !w->m_dok->isEditing())
        w->SetFilter(2);
}

int TDokListDodatki::SortowanieDok() const {
    return w->m_sortowanie;
}

// Gives 0 for no colour, 1 for a sales document made, 2 for a missing register entry. Values are
// read by row number, so painting does not move the current record. For example, under a code with
// RejestrZakupu set, a row with RejZakupu false gives 2 even if UID_DokSprzedazy is filled; with
// RejZakupu true the same row gives 1. A row outside the dataset gives 0.
int TDokListDodatki::KolorWiersza(int row) const {
    const TDataSet* d = w->m_dok;
    if (!d->active() || row < 0 || row >= d->recordCount())
        return 0;
    const TField* sprz = d->findField(QStringLiteral("UID_DokSprzedazy"));
    const TField* rz = d->findField(QStringLiteral("RejZakupu"));
    const bool rejestr = w->m_kody->active() && !w->m_kody->isEmpty() &&
                         w->m_kody->fieldByName(QStringLiteral("RejestrZakupu")).asBoolean();
    if (rejestr && rz) {
        // A null RejZakupu converts to false, so it counts as a missing entry too.
        const QVariant v = d->valueAt(row, rz->index());
        if (!v.toBool())
            return 2;
    }
    // Null and the empty text both mean that no sales document exists.
    if (sprz && !d->valueAt(row, sprz->index()).isNull() && !d->valueAt(row, sprz->index()).toString().isEmpty())
        return 1;
    return 0;
}

QList<FieldSetup> TDokListDodatki::KolumnyDokumentow(bool wszystkieMagazyny) const {
    static const QHash<QString, QPair<QString, int>> znane = {
        {QStringLiteral("nazwa"), {QStringLiteral("Kontrahent"), 30}},
        {QStringLiteral("nr_dokum"), {QStringLiteral("Nr dok."), 7}},
        {QStringLiteral("data_wystawienia"), {QStringLiteral("Data wyst."), 11}},
        {QStringLiteral("idodbiorcy"), {QStringLiteral("ID odb."), 6}},
        {QStringLiteral("waluta"), {QStringLiteral("Waluta"), 5}},
        {QStringLiteral("zamnr"), {QStringLiteral("Nr zam."), 6}},
        {QStringLiteral("nrzlecenia"), {QStringLiteral("Nr zlecenia"), 10}},
        {QStringLiteral("z_nr_mag"), {QStringLiteral("PMM - Nr mag."), 6}},
        {QStringLiteral("z_koddok"), {QStringLiteral("PMM - Kod dok."), 6}},
        {QStringLiteral("z_nr_dokum"), {QStringLiteral("PMM - Nr dok."), 7}},
        {QStringLiteral("z_datawystawienia"), {QStringLiteral("PMM - Data wyst."), 11}},
        // The header rows a code may list, titled as the header page names them.
        {QStringLiteral("nr_faktury"), {QStringLiteral("Nr faktury"), 12}},
        {QStringLiteral("data_faktury"), {QStringLiteral("Z dnia"), 11}},
        {QStringLiteral("termin_zaplaty"), {QStringLiteral("Termin zapłaty"), 11}},
        {QStringLiteral("zamowienie"), {QStringLiteral("Zamówienie"), 12}},
        {QStringLiteral("zamowienienadzien"), {QStringLiteral("Zamówienie na dzień"), 11}},
        {QStringLiteral("opis"), {QStringLiteral("Opis"), 24}},
        {QStringLiteral("idodbwew"), {QStringLiteral("Dział"), 6}},
        {QStringLiteral("nr_magpmm"), {QStringLiteral("Przesunięcie na mag."), 6}},
        {QStringLiteral("uid_tblpracownicy"), {QStringLiteral("Pracownik"), 12}},
        {QStringLiteral("doksprz_nrdok"), {QStringLiteral("Korekta dokumentu"), 14}},
        {QStringLiteral("datazaladunku"), {QStringLiteral("Data załadunku"), 11}},
        {QStringLiteral("symbdysp"), {QStringLiteral("ID Dyspozytora"), 8}},
        {QStringLiteral("symbbran"), {QStringLiteral("ID Branżysty"), 8}},
    };
    // The header's dates are days: shown, and typed, as dd-mm-rrrr in the list and on the header page alike.
    static const QStringList daty = {QStringLiteral("Data_wystawienia"),  QStringLiteral("Data_Faktury"),
                                     QStringLiteral("Termin_Zaplaty"),    QStringLiteral("ZamowienieZDnia"),
                                     QStringLiteral("ZamowienieNaDzien"), QStringLiteral("DzienTabeli"),
                                     QStringLiteral("DataZaladunku"),     QStringLiteral("DokSprz_DataWyst"),
                                     QStringLiteral("DokSprz_DataSprz"),  QStringLiteral("Z_DataWystawienia")};
    const TDataSet* k = w->m_kody;
    const bool jest = k->active() && !k->isEmpty();
    QStringList pola;
    // The code's DefDokHead lists its header rows separated by commas. Nr_Mag is left out here
    // because it gets its own first column below, and only when all warehouses are shown.
    if (jest)
        for (const QString& n : k->fieldByName(QStringLiteral("DefDokHead")).asString().split(QLatin1Char(',')))
            if (n.trimmed().compare(QLatin1String("Nr_Mag"), Qt::CaseInsensitive) != 0)
                pola << n.trimmed();
    const QStringList nazwy = KolumnyListyDokumentow(
        pola, jest && k->fieldByName(QStringLiteral("UkryjNazweKontr")).asBoolean(), w->m_rodzaj == RdP());
    QList<FieldSetup> cols;
    if (wszystkieMagazyny)
        cols << FieldSetup(QStringLiteral("Nr_Mag"), QStringLiteral("Mag."), 4);
    // Header rows that are no column of the list (VISIBLE rows, DNW) find no field and show nothing.
    for (const QString& n : nazwy) {
        // Known names are looked up in lower case, so the keys of the table above must be lower
        // case. A name not in it is shown under itself with width 12: SposobZaplaty, for instance,
        // gets the title SposobZaplaty.
        const auto z = znane.value(n.toLower(), qMakePair(n, 12));
        cols << FieldSetup(n, z.first, z.second,
                           daty.contains(n, Qt::CaseInsensitive) ? QString::fromLatin1(kDateFormat) : QString());
    }
    cols << FieldSetup(QStringLiteral("Zatw"), QStringLiteral("Zatw."), 5);
    // Dates that are not among the list's columns are still passed on, without a title and with
    // width 0, so that they carry the day format for the header page.
    for (const QString& d : daty)
        if (!nazwy.contains(d, Qt::CaseInsensitive))
            cols << FieldSetup(d, {}, 0, QString::fromLatin1(kDateFormat), true);
    return cols;
}

// Builds the line from the level down: the code from level 1, the document from level 2, the goods
// line at level 3. At level 3 it may read "Rozchód, ABC (20). Dokument nr 15 z dnia ... WK: 1,
// Indeks: X". It runs from scroll and insert events, so a failure is logged and the old text
// stays.
void TDokListDodatki::UstawInfo() {
    try {
        const int level = w->m_level;
        QString t;
        const TDataSet* k = w->m_kody;
        if (level >= 1 && k->active() && !k->isEmpty())
            t = QStringLiteral("%1, %2 (%3). ")
                    .arg(w->m_rodzaj == RdP() ? QStringLiteral("Przychód") : QStringLiteral("Rozchód"),
                         k->fieldByName(QStringLiteral("Symbol")).asString().trimmed())
                    .arg(k->fieldByName(QStringLiteral("KodDok")).asInteger());
        const TDataSet* d = w->m_dok;
        // A record being inserted into an empty list counts as present, which is why the edit
        // state is asked for beside isEmpty. The same test guards the header reads further down.
        if (level >= 2 && d->active() && (!d->isEmpty() || d->isEditing()))
            t += QStringLiteral("Dokument nr %1 z dnia %2. ")
                     .arg(d->fieldByName(QStringLiteral("Nr_dokum")).asString(),
                          DateText(d->fieldByName(QStringLiteral("Data_wystawienia")).value()));
        const TDataSet* p = w->m_poz;
        if (level == 3 && p->active() && (!p->isEmpty() || p->isEditing()))
            t += QStringLiteral("WK: %1, Indeks: %2")
                     .arg(p->fieldByName(QStringLiteral("WK")).asString(),
                          p->fieldByName(QStringLiteral("Indeks")).asString());
        w->m_labInfo->setText(t);
    } catch (...) {
        LogCaughtError(QStringLiteral("TF_DokList.UstawInfo"), std::current_exception());
    }
}

// Fits the tools to the level now shown: first the filter panel, the label and the visible
// widgets, then the content. The two scroll methods are called directly, because a change of level
// need not move any record.
void TDokListDodatki::ListaPokazana() {
    UstawPanelFiltru();
    if (w->m_level == 2)
        w->m_labFind->setText(QString::fromUtf8(kEtykietySzukania[m_rodzajSzukania]));
    m_btnFindType->setVisible(w->m_level == 2);
    // The first splitter belongs to level 2 and the second to level 3, so at most one is visible
    // and at level 1 neither is.
    for (int p = 0; p < 2; ++p)
        m_split[p]->setVisible(w->m_level == p + 2);
    m_btnEtykieta->setVisible(w->m_level == 3);
    // The pallet page is there only where the warehouse registers pallets.
    m_zakladkiDS->setTabVisible(1, G().RejestracjaPalet);
    UstawInfo();
    if (w->m_level >= 2)
        naglowekPrzewiniety();
    if (w->m_level == 3)
        pozycjaPrzewinieta();
}

void TDokListDodatki::kodPrzewiniety() {
    UstawInfo();
}

// Brings everything derived from the header to the current record. The panel with the sales
// document costs a database query, so it is filled only when it is open and the document list is
// the level shown. The shipping lists are not reloaded here but when the header page is shown.
void TDokListDodatki::naglowekPrzewiniety() {
    UstawDateZaladunku();
    TerminZaplatyOpuszczony();
    PokazPracownika();
    UstawInfo();
    if (w->m_level == 2 && m_btnPanel[0]->isChecked())
        pokazInfoDokumentu();
    // The row colours come from the datasets through KolorWiersza and not from the cell's own
    // data, so the cells are asked to repaint.
    w->m_grids[1]->viewport()->update();
}

// Below level 3 only the info line is refreshed. At level 3 the item query runs only with the
// panel open, and the pallet page is rebuilt only when it is the page in front, so scrolling with
// the panel closed asks the database for nothing here.
void TDokListDodatki::pozycjaPrzewinieta() {
    UstawInfo();
    if (w->m_level != 3)
        return;
    // The same conditions as in DrukujEtykiete: a saved line must be current. Change both
    // together.
    m_btnEtykieta->setEnabled(w->m_poz->active() && !w->m_poz->isEmpty() && !w->m_poz->isEditing());
    if (m_btnPanel[1]->isChecked()) {
        pokazInfoIndeksu();
        if (m_zakladkiDS->currentWidget() == m_tsPalety)
            PokazRejestracjePalet();
    }
}

// ------------------------------------------------------------------------------------------------ side panels

void TDokListDodatki::buildSidePanels() {
    // The window's arrays hold the code list at 0, so panel p uses entry p + 1, while the title
    // labels are numbered by level: p = 0 takes m_grids[1] and labTytul2.
    for (int p = 0; p < 2; ++p) {
        QFrame* roll = w->m_roll[p + 1];
        auto* rv = qobject_cast<QVBoxLayout*>(roll->layout());
        QTableView* grid = w->m_grids[p + 1];
        auto* title = roll->findChild<QLabel*>(QStringLiteral("labTytul%1").arg(p + 2), Qt::FindDirectChildrenOnly);
        m_btnPanel[p] = new QToolButton(roll);
        m_btnPanel[p]->setObjectName(QString::fromLatin1(kPanelPrzycisk[p]));
        m_btnPanel[p]->setCheckable(true);
        m_btnPanel[p]->setText(p == 0 ? QStringLiteral("Informacje o dokumencie")
                                      : QStringLiteral("Informacje o pozycji"));
        m_btnPanel[p]->setToolTip(QStringLiteral("Pokaż lub ukryj panel boczny"));
        if (title) {
            // The title's place is remembered before it is removed, so the new row with title and
            // button lands exactly where the title stood.
            const int at = rv->indexOf(title);
            rv->removeWidget(title);
            auto* hl = new QHBoxLayout;
            hl->setContentsMargins(0, 0, 0, 0);
            hl->addWidget(title);
            hl->addStretch();
            hl->addWidget(m_btnPanel[p]);
            rv->insertLayout(at, hl);
        }
        m_split[p] = new QSplitter(Qt::Horizontal, roll);
        m_split[p]->setObjectName(QString::fromLatin1(kSplitter[p]));
        m_split[p]->setChildrenCollapsible(false);
        // Asked for afresh, after the title row has been changed. The splitter then takes over the
        // grid's position in the layout, and the grid becomes its first part.
        const int at = rv->indexOf(grid);
        rv->removeWidget(grid);
        m_split[p]->addWidget(grid);
        // Created without a parent; adding it to the splitter gives it one, and with it an owner.
        m_panel[p] = new QFrame;
        m_panel[p]->setObjectName(QString::fromLatin1(kPanelNazwa[p]));
        static_cast<QFrame*>(m_panel[p])->setFrameShape(QFrame::StyledPanel);
        auto* pv = new QVBoxLayout(m_panel[p]);
        pv->setContentsMargins(4, 4, 4, 4);
        m_split[p]->addWidget(m_panel[p]);
        // Extra width goes to the grid while the panel keeps its own when the window is resized.
        m_split[p]->setStretchFactor(0, 1);
        m_split[p]->setStretchFactor(1, 0);
        m_split[p]->setVisible(false);
        // The filter waits for the splitter to be shown or resized, when a stored panel width that
        // could not be applied yet can be.
        m_split[p]->installEventFilter(this);
        rv->insertWidget(at, m_split[p], 1);
        // The button is checkable, so it has already changed its state when clicked arrives; mode
        // 0 therefore acts on the new state. A panel just opened is filled at once, since its
        // content was not kept up to date while it was closed.
        connect(m_btnPanel[p], &QToolButton::clicked, this, [this, p] {
            PrzelaczPanelBoczny(p, 0);
            if (p == 0 && m_btnPanel[0]->isChecked())
                pokazInfoDokumentu();
            if (p == 1 && m_btnPanel[1]->isChecked())
                pozycjaPrzewinieta();
        });
        if (p == 0) {
            m_infoDok = new QLabel(m_panel[p]);
            m_infoDok->setObjectName(QStringLiteral("labDokInfo"));
            m_infoDok->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            m_infoDok->setWordWrap(true);
            m_infoDok->setTextInteractionFlags(Qt::TextSelectableByMouse);
            pv->addWidget(m_infoDok, 1);
        } else {
            m_zakladkiDS = new QTabWidget(m_panel[p]);
            m_zakladkiDS->setObjectName(QStringLiteral("pctrlIndeksSzcz"));
            auto* ts1 = new QWidget;
            ts1->setObjectName(QStringLiteral("TabSheet1"));
            auto* v1 = new QVBoxLayout(ts1);
            m_infoIndeks = new QLabel(ts1);
            m_infoIndeks->setObjectName(QStringLiteral("labIndeksInfo"));
            m_infoIndeks->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            m_infoIndeks->setWordWrap(true);
            m_infoIndeks->setTextInteractionFlags(Qt::TextSelectableByMouse);
            v1->addWidget(m_infoIndeks, 1);
            m_tsPalety = new QWidget;
            m_tsPalety->setObjectName(QStringLiteral("TabSheet2"));
            auto* v2 = new QVBoxLayout(m_tsPalety);
            v2->setContentsMargins(0, 0, 0, 0);
            m_zakladkiDS->addTab(ts1, QStringLiteral("Indeks"));
            m_zakladkiDS->addTab(m_tsPalety, QStringLiteral("Rejestracja palet"));
            pv->addWidget(m_zakladkiDS, 1);
            // Connected after both pages are added, because adding the first page already changes
            // the current one. The pallet widget is built when its page is opened and not before.
            connect(m_zakladkiDS, &QTabWidget::currentChanged, this, [this] {
                w->Guarded([this] {
                    if (m_zakladkiDS->currentWidget() == m_tsPalety)
                        PokazRejestracjePalet();
                });
            });
        }
    }
    // The label of the line stands among the level buttons.
    m_btnEtykieta = new QPushButton(QStringLiteral("&E"), w->m_tsLista);
    m_btnEtykieta->setObjectName(QStringLiteral("btnDrukujEtykiete"));
    m_btnEtykieta->setToolTip(QStringLiteral("Drukuj etykietę"));
    m_btnEtykieta->setVisible(false);
    // The row of level buttons is found by looking for the layout that holds m_btnRight. Items
    // that are widgets or spacers have no layout, and the cast then gives null and skips them.
    if (auto* v = qobject_cast<QVBoxLayout*>(w->m_tsLista->layout()))
        for (int i = 0; i < v->count(); ++i)
            if (auto* l = qobject_cast<QHBoxLayout*>(v->itemAt(i)->layout()); l && l->indexOf(w->m_btnRight) >= 0) {
                l->insertWidget(l->indexOf(w->m_btnRight) + 1, m_btnEtykieta);
                break;
            }
    connect(m_btnEtykieta, &QPushButton::clicked, this, [this] { w->Guarded([this] { DrukujEtykiete(); }); });
}

// Mode 0 follows a click, mode 1 restores the stored state at start, and mode 2 stores the width
// when the window closes. The button's checked state decides whether the panel is open; the modes
// differ in what is read and stored around that. Other panel numbers are ignored.
void TDokListDodatki::PrzelaczPanelBoczny(int p, int mode) {
    if (p < 0 || p > 1)
        return;
    const QString przycisk = QString::fromLatin1(kPanelPrzycisk[p]);
    const QString panel = QString::fromLatin1(kPanelNazwa[p]);
    QToolButton* btn = m_btnPanel[p];
    if (mode == 1)
        btn->setChecked(prefs::ReadInt(sekcja(), przycisk + QStringLiteral(".Down"), 0) != 0);
    // An open panel stores only its width on closing, since its open state was stored when it was
    // switched. Returning here keeps the splitter from being laid out again.
    if (mode == 2 && btn->isChecked()) {
        prefs::Write(sekcja(), panel + QStringLiteral(".Width"), QString::number(m_panel[p]->width()));
        return;
    }
    QSplitter* s = m_split[p];
    if (btn->isChecked()) {
        s->handle(1)->setEnabled(true);
        s->setStyleSheet(QStringLiteral("QSplitter::handle { background: #2286FF; }"));
        m_panel[p]->show();
        // Without a stored width the panel gets 320 pixels. The splitter must be visible and more
        // than 50 pixels wider than that: at 370 the width has to wait, while at 1000 with a
        // handle of 5 the parts become 675 and 320.
        const int szer = prefs::ReadInt(sekcja(), panel + QStringLiteral(".Width"), 320);
        // Applied now when the splitter has its size, else once it gets it.
        if (s->isVisible() && s->width() > szer + 50) {
            m_panel[p]->setProperty("szerokosc", QVariant());
            s->setSizes({s->width() - szer - s->handleWidth(), szer});
        } else {
            // The property marks a width still to be applied. The event filter picks it up when
            // the splitter has room, and the branch above clears it.
            m_panel[p]->setProperty("szerokosc", szer);
        }
    } else {
        s->handle(1)->setEnabled(false);
        s->setStyleSheet(QStringLiteral("QSplitter::handle { background: grey; }"));
        // Read before hide(), while the width is still the one the user set. Restoring at start
        // does not store it, as the panel has not been laid out by then.
        if (mode == 0 && m_panel[p]->isVisible() && m_panel[p]->width() > 0)
            prefs::Write(sekcja(), panel + QStringLiteral(".Width"), QString::number(m_panel[p]->width()));
        m_panel[p]->hide();
    }
    // Reached in every mode except an open panel's closing, so the stored state follows the
    // button.
    prefs::Write(sekcja(), przycisk + QStringLiteral(".Down"),
                 btn->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

// Leaves the text empty when there is no document, and says so in words when the document has no
// sales document. The label is set in every case, so the details of the previously current
// document never stay behind.
void TDokListDodatki::pokazInfoDokumentu() {
    QString t;
    const TDataSet* d = w->m_dok;
    if (d->active() && !d->isEmpty()) {
        const QString uid = d->fieldByName(QStringLiteral("UID_DokSprzedazy")).asString();
        std::optional<DbRow> r;
        RunOptional(QStringLiteral("TF_DokList.DokumentInfo"),
                    [&] { r = StockExtrasDb::InfoDokumentuSprzedazy(Conn(), uid); });
        if (r)
            t = QStringLiteral("Dokument sprzedaży\n\nTyp: %1\nNumer: %2\nData wystawienia: %3\nData sprzedaży: %4\n"
                               "Sposób zapłaty: %5\nDrukarka fiskalna: %6\nTermin (dni): %7")
                    .arg(r->str(QStringLiteral("Typ")).trimmed(), r->str(QStringLiteral("NrDokumentuText")),
                         DateText(r->value(QStringLiteral("DataWystawienia"))),
                         DateText(r->value(QStringLiteral("DataSprzedazy"))),
                         r->str(QStringLiteral("SposobZaplaty")).trimmed(),
                         r->boolean(QStringLiteral("DrukarkaFiskalna")) ? QStringLiteral("Tak") : QStringLiteral("Nie"),
                         r->str(QStringLiteral("TerminDni")));
        else
            t = QStringLiteral("Brak dokumentu sprzedaży");
    }
    m_infoDok->setText(t);
}

// Reads the item's details for the current line, warehouse and chosen delivery, with the status
// line showing the wait. Without a line, or when no row comes back, the panel is emptied. A
// missing stock is shown as zero, with three decimals.
void TDokListDodatki::pokazInfoIndeksu() {
    QString t;
    const TDataSet* p = w->m_poz;
    if (p->active() && !p->isEmpty()) {
        // The explicit return type keeps this a reference to the dataset's field; without it the
        // lambda would return by value.
        auto f = [p](const char* n) -> const TField& { return p->fieldByName(QString::fromLatin1(n)); };
        std::optional<DbRow> r;
        w->UstawStatus(QStringLiteral("Pobieranie informacji o indeksie..."));
        RunOptional(QStringLiteral("TF_DokList.IndeksInfo"), [&] {
            r = StockExtrasDb::InfoIndeksu(Conn(), G().CurrentMag, int(f("WK").asInteger()), f("Indeks").asString(),
                                           f("WybranaDostawaUID").asString());
        });
        w->UstawStatus(QStringLiteral("OK"));
        if (r)
            t = QStringLiteral("WK: %1\nIndeks: %2\nOpis: %3\nAsortyment: %4\nNr katalogowy: %5\nKraj pochodzenia: "
                               "%6\nStan: %7 %8\nNr partii: %9")
                    .arg(f("WK").asString(), f("Indeks").asString(), r->str(QStringLiteral("Opis")).trimmed(),
                         r->str(QStringLiteral("Asortyment")).trimmed(), r->str(QStringLiteral("NrKat")).trimmed(),
                         r->str(QStringLiteral("IDKrajuPochTowaru")).trimmed(),
                         FormatDecimal(r->money(QStringLiteral("Stan")).value_or(Currency()), 3),
                         r->str(QStringLiteral("JM")).trimmed(), r->str(QStringLiteral("NrPartii")).trimmed());
    }
    m_infoIndeks->setText(t);
}

// Builds the pallet widget anew for the current line. It is made only at level 3, for a line that
// is not being edited, where pallets are registered and a hook is installed; otherwise the page
// stays empty.
void TDokListDodatki::PokazRejestracjePalet() {
    // A registration typed and not saved goes with the line it was typed for.
    delete m_palety;
    const bool rejestruje = G().RejestracjaPalet;
    m_zakladkiDS->setTabVisible(1, rejestruje);
    auto& hook = RejestracjaPaletHook();
    const TDataSet* p = w->m_poz;
    if (!rejestruje || !hook || w->m_level != 3 || !p->active() || p->isEmpty() || p->isEditing())
        return;
    // The hook creates the widget inside the page and may return nothing.
    m_palety = hook(w->m_dokUid, p->fieldByName(QStringLiteral("UID")).asString(), m_tsPalety);
    if (m_palety) {
        // The widget flag makes a form that was built as a window of its own lie inside the page.
        // Setting flags hides a widget in Qt, so show() has to come after it.
        m_palety->setWindowFlags(Qt::Widget);
        m_tsPalety->layout()->addWidget(m_palety);
        m_palety->show();
    }
}

// Returns true only when the hook was called. Without a saved line at level 3 it gives a sound and
// returns false; with no hook installed it returns false silently.
bool TDokListDodatki::DrukujEtykiete() {
    const TDataSet* p = w->m_poz;
    if (w->m_level != 3 || !p->active() || p->isEmpty() || p->isEditing()) {
        PlaySoundCode(QStringLiteral("8"));
        return false;
    }
    auto& hook = EtykietaPozycjiHook();
    if (!hook)
        return false;
    hook(w->m_dokUid, p->fieldByName(QStringLiteral("UID")).asString());
    return true;
}

// ------------------------------------------------------------------------------------------------ the header

TListaPola* TDokListDodatki::lista(const QString& field, const QString& objectName, QWidget* row, QWidget* zamiast) {
    // Builds a list bound to one header field and puts it in place of the plain edit. The edit is
    // hidden but not deleted, and the list takes its position; without an edit it goes before the
    // row's last item.
    auto* c = new TListaPola(row);
    c->setObjectName(objectName);
    c->Link()->setDataSource(w->SourceOf(w->m_dok));
    c->Link()->DataField = field;
    c->setMinimumWidth(150);
    c->setMaximumWidth(260);
    c->setToolTip(QStringLiteral("Wybierz pozycję, lub wciśnij F2, aby dodać"));
    if (auto* h = qobject_cast<QHBoxLayout*>(row->layout())) {
        const int at = zamiast ? h->indexOf(zamiast) : -1;
        h->insertWidget(at >= 0 ? at : h->count() - 1, c);
    }
    if (zamiast)
        zamiast->hide();
    // Replaces the plain edit under the same lower-case key, so from here on a lookup of this
    // field yields the list. Code that needs the hidden edit must fetch it before this call.
    w->m_pola.insert(field.toLower(), c);
    return c;
}

// Extends the header rows the window has already built, row by row. A row that does not exist is
// skipped together with its widgets, whose pointers then stay unset; that is why other methods
// test m_cbDataZal, m_kierowca or m_edPracownik before using them.
void TDokListDodatki::buildHeaderRows() {
    // Rows and fields are looked up by lower-case names, and an absent one gives null.
    auto row = [this](const char* n) { return w->m_wiersze.value(QStringLiteral("dnrow_") + QString::fromLatin1(n)); };
    auto pole = [this](const char* n) { return w->m_pola.value(QString::fromLatin1(n)); };

    // Shipping: the loading date and time, the driver, the vehicle and the trailer of the client.
    if (QWidget* r = row("datazaladunku")) {
        auto* h = qobject_cast<QHBoxLayout*>(r->layout());
        QWidget* ed = pole("datazaladunku");
        m_cbDataZal = new QCheckBox(r);
        m_cbDataZal->setObjectName(QStringLiteral("cbDataZaladunku"));
        m_edDataZal = new TDateField(r);
        m_edDataZal->setObjectName(QStringLiteral("edDataZaladunku_date"));
        m_edDataZal->setFieldLabel(QStringLiteral("Data załadunku"));
        m_edCzasZal = new QTimeEdit(r);
        m_edCzasZal->setObjectName(QStringLiteral("edDataZaladunku_time"));
        m_edCzasZal->setDisplayFormat(QStringLiteral("HH:mm"));
        // The check box, the date and the time are put one after another at the plain edit's
        // position, and the edit itself is then hidden.
        int at = h->indexOf(ed);
        h->insertWidget(at++, m_cbDataZal);
        h->insertWidget(at++, m_edDataZal);
        h->insertWidget(at, m_edCzasZal);
        ed->hide();
        // clicked comes only from the user, but dateChanged and timeChanged also fire when the
        // code sets a value; m_ustawiam tells the two apart.
        connect(m_cbDataZal, &QCheckBox::clicked, this, [this] { w->Guarded([this] { DataZaladunkuKlik(); }); });
        connect(m_edDataZal, &TDateField::dateChanged, this,
                [this] { w->Guarded([this] { DataZaladunkuZmieniona(); }); });
        connect(m_edCzasZal, &QTimeEdit::timeChanged, this,
                [this] { w->Guarded([this] { DataZaladunkuZmieniona(); }); });
        if (QWidget* t = pole("tempzaladunku"))
            h->insertWidget(h->indexOf(t), new QLabel(QStringLiteral("Temp."), r));
        // Makes the F2 action for one page of the client's window: 0 for drivers, 1 for vehicles,
        // 2 for trailers. The client is read when the key is pressed and not when the row is
        // built, and a header without a client passes -1.
        auto f2 = [this](int zakladka) {
            return [this, zakladka] {
                const TField& id = w->m_dok->fieldByName(QStringLiteral("IDOdbiorcy"));
                TF_tbl_UpOdbioru::PokazUprawnieniaOdbioru(Qt::Key_F2, id.isNull() ? -1 : int(id.asInteger()), zakladka);
            };
        };
        // The label has to be placed first: after the next call the key pojazd no longer leads to
        // the plain edit. The same holds for the trailer and the driver below.
        h->insertWidget(h->indexOf(pole("pojazd")), new QLabel(QStringLiteral("Pojazd"), r));
        m_pojazd = lista(QStringLiteral("Pojazd"), QStringLiteral("listWysylka_pojazd"), r, pole("pojazd"));
        m_pojazd->OnF2 = f2(1);
        h->insertWidget(h->indexOf(pole("naczepa")), new QLabel(QStringLiteral("Naczepa"), r));
        m_naczepa = lista(QStringLiteral("Naczepa"), QStringLiteral("listWysylka_Naczepa"), r, pole("naczepa"));
        m_naczepa->OnF2 = f2(2);
        h->insertWidget(h->indexOf(pole("kierowca")), new QLabel(QStringLiteral("Kierowca"), r));
        m_kierowca = lista(QStringLiteral("Kierowca"), QStringLiteral("listWysylka_kierowca"), r, pole("kierowca"));
        m_kierowca->OnF2 = f2(0);
        if (auto* t = qobject_cast<QLineEdit*>(pole("tempzaladunku")))
            t->setMaximumWidth(50);
    }

    // Intra-community codes from their code lists; F2 opens the list's window.
    if (QWidget* r = row("dnw")) {
        // Each entry joins a field to its list's object name, code table, window and label. The
        // last member points at this object's pointer, so the loop can store the list it has made.
        struct Kod {
            const char* field;
            const char* name;
            const char* table;
            const char* form;
            const char* caption;
            TListaPola** target;
        } kody[] = {
            {"KodRodzajuTransportu", "listKodRodzajuTransportu", "fksKodRodzajuTransportu",
             "TF_fks_KodRodzajuTransportu", "Transport", &m_kodTransportu},
            {"KodTransakcjiWewn", "listKodTransakcjiWew", "fksKodTransakcjiWew", "TF_fks_KodTransakcjiWew",
             "Transakcja", &m_kodTransakcji},
            {"KodWarunkowDostaw", "listKodWarunkowDostaw", "fksKodWarunkowDostaw", "TF_fks_KodWarunkowDostaw",
             "Warunki dostaw", &m_kodWarunkow},
        };
        auto* h = qobject_cast<QHBoxLayout*>(r->layout());
        for (const Kod& k : kody) {
            // The lookup wants a lower-case char pointer. The temporary byte array lives until the
            // end of this full statement, which is long enough for the call; the pointer must not
            // be kept.
            QWidget* ed = pole(QString::fromLatin1(k.field).toLower().toLatin1().constData());
            h->insertWidget(h->indexOf(ed), new QLabel(QString::fromUtf8(k.caption), r));
            TListaPola* c = lista(QString::fromLatin1(k.field), QString::fromLatin1(k.name), r, ed);
            // Copied into the lambda by value, because the key handler outlives this loop.
            const QString form = QString::fromLatin1(k.form);
            c->OnF2 = [form] { ShowMyForm(form); };
            *k.target = c;
        }
        if (QWidget* m = pole("kodwarunkowdostawmiejsce"))
            h->insertWidget(h->indexOf(m), new QLabel(QStringLiteral("Miejsce"), r));
    }

    // Payment days beside the payment date.
    if (QWidget* r = row("termin_zaplaty")) {
        auto* h = qobject_cast<QHBoxLayout*>(r->layout());
        QWidget* termin = pole("termin_zaplaty");
        m_edTerminDni = new QLineEdit(r);
        m_edTerminDni->setObjectName(QStringLiteral("edTerminDni"));
        m_edTerminDni->setMaximumWidth(50);
        h->insertWidget(h->indexOf(termin) + 1, m_edTerminDni);
        h->insertWidget(h->indexOf(m_edTerminDni) + 1, new QLabel(QStringLiteral("dni"), r));
        if (QWidget* sposob = pole("sposobzaplaty"))
            h->insertWidget(h->indexOf(sposob), new QLabel(QStringLiteral("Sposób zapłaty"), r));
        // Days and date are kept in step both ways: leaving the days writes the payment date,
        // while leaving the payment date or the invoice date works the days out again.
        connect(m_edTerminDni, &QLineEdit::editingFinished, this,
                [this] { w->Guarded([this] { TerminDniWpisany(); }); });
        if (auto* e = qobject_cast<QLineEdit*>(termin))
            connect(e, &QLineEdit::editingFinished, this,
                    [this] { w->Guarded([this] { TerminZaplatyOpuszczony(); }); });
        if (auto* e = qobject_cast<QLineEdit*>(pole("data_faktury")))
            connect(e, &QLineEdit::editingFinished, this,
                    [this] { w->Guarded([this] { TerminZaplatyOpuszczony(); }); });
    }

    // The serving employee, found through the search window.
    if (QWidget* r = row("uid_tblpracownicy")) {
        auto* h = qobject_cast<QHBoxLayout*>(r->layout());
        QWidget* ed = pole("uid_tblpracownicy");
        m_edPracownik = new QLineEdit(r);
        m_edPracownik->setObjectName(QStringLiteral("edObslPracownik"));
        // The box only shows a name and cannot be typed in. The employee changes through the event
        // filter: focus takes the one found in the search window and Delete removes it.
        m_edPracownik->setReadOnly(true);
        m_edPracownik->setMinimumWidth(220);
        m_edPracownik->installEventFilter(this);
        m_btnPracownik = new QPushButton(QStringLiteral("&Szukaj"), r);
        m_btnPracownik->setObjectName(QStringLiteral("btnSzukajPracownika"));
        const int at = h->indexOf(ed);
        h->insertWidget(at, m_edPracownik);
        h->insertWidget(at + 1, m_btnPracownik);
        ed->hide();
        // This only opens the search. The result is collected when the employee's box next gets
        // the focus.
        connect(m_btnPracownik, &QPushButton::clicked, this, [this] {
            if (F_Search)
                w->Guarded([this] { F_Search->ShowSearch(QStringLiteral("tblPracownicy"), false, m_btnPracownik); });
        });
    }

    // The order number of the header, found through the search window among the client's orders.
    if (QWidget* r = row("nrzlecenia")) {
        auto* h = qobject_cast<QHBoxLayout*>(r->layout());
        QWidget* ed = pole("nrzlecenia");
        m_btnNrZlecenia = new QPushButton(QStringLiteral("Szukaj"), r);
        m_btnNrZlecenia->setObjectName(QStringLiteral("btnMainNrZlecenia"));
        h->insertWidget(h->indexOf(ed) + 1, m_btnNrZlecenia);
        // The filter lets the field take the order number from the search window when it is
        // entered.
        ed->installEventFilter(this);
        connect(m_btnNrZlecenia, &QPushButton::clicked, this, [this] {
            if (!F_Search)
                return;
            w->Guarded([this] {
                // The search is switched to the orders first and narrowed to the header's client
                // after that. A header without a client searches all orders.
                F_Search->ShowSearch(QStringLiteral("tslNryZlecen"), false, m_btnNrZlecenia);
                const TField& id = w->m_dok->fieldByName(QStringLiteral("IDOdbiorcy"));
                if (!id.isNull())
                    F_Search->SetKeyValue(QStringLiteral("IDOdbiorcy"), id.asString(), false);
            });
        });
    }

    // Leaving the client: the client's payment days and the lists of its drivers and vehicles. Connected after
    // the window's own check of the client, so it sees the client that check left.
    if (auto* id = qobject_cast<QLineEdit*>(pole("idodbiorcy")))
        connect(id, &QLineEdit::editingFinished, this, [this] { w->Guarded([this] { odbiorcaOpuszczony(); }); });
}

// Runs when the header page comes to the front. This is where the drivers, vehicles and trailers
// are loaded, so that moving through the document list does not query them for every record.
void TDokListDodatki::naglowekPokazany() {
    ZaladujListyWysylki();
    UstawDateZaladunku();
    TerminZaplatyOpuszczony();
    PokazPracownika();
}

// Fills the lists that depend on the client, and the code lists that do not. No client, or a
// number of zero or less, gives empty lists without a query.
void TDokListDodatki::ZaladujListyWysylki() {
    const TDataSet* d = w->m_dok;
    const bool jest = d->active() && (!d->isEmpty() || d->isEditing());
    const TField* id = jest ? &d->fieldByName(QStringLiteral("IDOdbiorcy")) : nullptr;
    const int klient = id && !id->isNull() ? int(id->asInteger()) : -1;
    // The driver, vehicle and trailer lists are created together in one row, so testing one of
    // them covers all three. The last argument tells trailers (true) from vehicles (false).
    if (m_kierowca) {
        m_kierowca->setItems(klient > 0 ? StockExtrasDb::ListaKierowcow(Conn(), klient) : TListaKluczy());
        m_pojazd->setItems(klient > 0 ? StockExtrasDb::ListaPojazdow(Conn(), klient, false) : TListaKluczy());
        m_naczepa->setItems(klient > 0 ? StockExtrasDb::ListaPojazdow(Conn(), klient, true) : TListaKluczy());
    }
    // These codes are loaded only while a list is empty, so usually once. A list whose header row
    // does not exist is null and is skipped.
    for (const auto& k :
         {qMakePair(m_kodTransportu, "fksKodRodzajuTransportu"), qMakePair(m_kodTransakcji, "fksKodTransakcjiWew"),
          qMakePair(m_kodWarunkow, "fksKodWarunkowDostaw")})
        if (k.first && k.first->count() == 0)
            k.first->setItems(StockExtrasDb::KodyWewnatrzwspolnotowe(Conn(), QString::fromLatin1(k.second)));
}

// Works only while the header is edited. A client with 14 payment days puts 14 in the box and
// moves the payment date to 14 days after the invoice date; a client without any leaves both as
// they are. The shipping lists are reloaded in either case, also when the client was emptied.
void TDokListDodatki::odbiorcaOpuszczony() {
    if (!naglowekEdytowany())
        return;
    const TField& id = w->m_dok->fieldByName(QStringLiteral("IDOdbiorcy"));
    if (!id.isNull()) {
        // Tests whether a value is present and not whether it is zero, so 0 days is taken over as
        // well.
        if (const auto dni = StockExtrasDb::DniZaplatyKlienta(Conn(), int(id.asInteger()))) {
            m_edTerminDni->setText(QString::number(*dni));
            TerminDniWpisany();
        }
    }
    ZaladujListyWysylki();
}

// Shows the field's state without writing to it. A null date unchecks the box and hides both
// editors, which are still set to the work date at 00:00.
void TDokListDodatki::UstawDateZaladunku() {
    if (!m_cbDataZal)
        return;
    // While this is set, DataZaladunkuZmieniona ignores the signals that setDate and setTime
    // raise. Without it, merely moving to another record during an edit could write the value
    // back.
    m_ustawiam = true;
    const TDataSet* d = w->m_dok;
    const bool jest = d->active() && (!d->isEmpty() || d->isEditing());
    const TField* f = jest ? &d->fieldByName(QStringLiteral("DataZaladunku")) : nullptr;
    const bool ma = f && !f->isNull();
    m_cbDataZal->setChecked(ma);
    const QDateTime dt = ma ? f->value().toDateTime() : QDateTime(Clock::workDate(), QTime(0, 0));
    m_edDataZal->setDate(dt.date());
    m_edCzasZal->setTime(dt.time());
    m_edDataZal->setVisible(ma);
    m_edCzasZal->setVisible(ma);
    m_ustawiam = false;
}

// Switching the box on offers the field's date, or the work date at 00:00 when it is null, and
// writes it at once; switching it off clears the field. Outside an edit only the editors appear or
// disappear and the field stays as it was.
void TDokListDodatki::DataZaladunkuKlik() {
    const TDataSet* d = w->m_dok;
    const bool jest = d->active() && (!d->isEmpty() || d->isEditing());
    const TField* f = jest ? &d->fieldByName(QStringLiteral("DataZaladunku")) : nullptr;
    const QDateTime dt = f && !f->isNull() ? f->value().toDateTime() : QDateTime(Clock::workDate(), QTime(0, 0));
    // Both editors are set under the flag, so the field is written once, below, with date and time
    // together, and not after each setter with a half-changed pair.
    m_ustawiam = true;
    m_edDataZal->setDate(dt.date());
    m_edCzasZal->setTime(dt.time());
    m_ustawiam = false;
    const bool on = m_cbDataZal->isChecked();
    m_edDataZal->setVisible(on);
    m_edCzasZal->setVisible(on);
    if (naglowekEdytowany()) {
        TField& z = w->m_dok->fieldByName(QStringLiteral("DataZaladunku"));
        if (on)
            z.setValue(QDateTime(m_edDataZal->date(), m_edCzasZal->time()));
        else
            z.clear();
    }
}

// Writes only what the user changed: not while the code fills the editors, not outside an edit,
// and not with the box unchecked, when the field has to stay null.
void TDokListDodatki::DataZaladunkuZmieniona() {
    if (m_ustawiam || !naglowekEdytowany() || !m_cbDataZal->isChecked())
        return;
    // The time is rebuilt from hours and minutes, as the editor shows no more: 14:35:20 is stored
    // as 14:35:00.
    w->m_dok->fieldByName(QStringLiteral("DataZaladunku"))
        .setValue(QDateTime(m_edDataZal->date(), QTime(m_edCzasZal->time().hour(), m_edCzasZal->time().minute())));
}

// Turns typed days into the payment date, counted from the invoice date: with 14 days, an invoice
// of the 1st is due on the 15th. An empty box or a header without an invoice date leaves the
// payment date unchanged.
void TDokListDodatki::TerminDniWpisany() {
    if (!naglowekEdytowany())
        return;
    // Days that are no number change nothing; they are told, and stay to be corrected.
    std::optional<int> dni;
    if (!ReadTypedWhole(m_edTerminDni, QStringLiteral("Termin zapłaty"), dni) || !dni)
        return;
    const TField& data = w->m_dok->fieldByName(QStringLiteral("Data_Faktury"));
    const QDate od = data.isNull() ? QDate() : data.value().toDateTime().date();
    if (!od.isValid())
        return;
    // The date is stored as the start of its day, without a time part.
    w->m_dok->fieldByName(QStringLiteral("Termin_Zaplaty")).setValue(od.addDays(*dni).startOfDay());
}

// The reverse of TerminDniWpisany: it works the days out from the two dates. setText does not
// raise editingFinished, so the two methods do not call each other in a circle.
void TDokListDodatki::TerminZaplatyOpuszczony() {
    if (!m_edTerminDni)
        return;
    const TDataSet* d = w->m_dok;
    const bool jest = d->active() && (!d->isEmpty() || d->isEditing());
    // A missing header or a null field gives an invalid date, and DniDoTerminu is left to deal
    // with it.
    auto dzien = [&](const char* n) {
        if (!jest)
            return QDate();
        const TField& f = d->fieldByName(QString::fromLatin1(n));
        return f.isNull() ? QDate() : f.value().toDateTime().date();
    };
    m_edTerminDni->setText(QString::number(DniDoTerminu(dzien("Data_Faktury"), dzien("Termin_Zaplaty"))));
}

// Null or blank text clears the field, anything else is stored trimmed. Outside an edit the call
// does nothing, so callers need not check first. The name is shown again at the end because the
// box is not bound to the field.
void TDokListDodatki::UstawPracownika(const QVariant& uid) {
    if (!naglowekEdytowany())
        return;
    TField& f = w->m_dok->fieldByName(QStringLiteral("UID_tblPracownicy"));
    if (uid.isNull() || uid.toString().trimmed().isEmpty())
        f.clear();
    else
        f.setValue(uid.toString().trimmed());
    PokazPracownika();
}

// The name is looked up only when the code shows the employee's row, which spares a query per
// record for the others. The box is emptied when there is no header, no visible row or no name.
void TDokListDodatki::PokazPracownika() {
    if (!m_edPracownik)
        return;
    const TDataSet* d = w->m_dok;
    const bool jest = d->active() && (!d->isEmpty() || d->isEditing());
    QString nazwa;
    if (jest && w->WierszWidoczny(QStringLiteral("dnrow_"), QStringLiteral("UID_tblPracownicy")))
        RunOptional(QStringLiteral("TF_DokList.Pracownik"), [&] {
            nazwa =
                StockExtrasDb::NazwaPracownika(Conn(), d->fieldByName(QStringLiteral("UID_tblPracownicy")).asString());
        });
    m_edPracownik->setText(nazwa);
}

// Takes the warehouse from the header, or the current one while the header has none, reads the
// last number used there for this document code, and lets the number mask make the next one. With
// no earlier number, poprzedni stays empty.
QString TDokListDodatki::NastepnyNrFaRR() const {
    const TDataSet* d = w->m_dok;
    const int mag =
        d->active() && (!d->isEmpty() || d->isEditing()) && !d->fieldByName(QStringLiteral("Nr_Mag")).isNull()
            ? int(d->fieldByName(QStringLiteral("Nr_Mag")).asInteger())
            : G().CurrentMag;
    std::optional<QString> poprzedni;
    RunOptional(QStringLiteral("TF_DokList.NowyNumerFaRR"),
                [&] { poprzedni = StockExtrasDb::OstatniNrFaRR(Conn(), mag, w->m_kodDok); });
    const QString maska = SysVars ? SysVars->GetValueT(QStringLiteral("FaRR"), QStringLiteral("FormatNru")) : QString();
    // The namespace is needed: inside the class the plain name finds this method, which takes no
    // arguments and hides the free function.
    return kalvero::NastepnyNrFaRR(maska, poprzedni);
}

// ------------------------------------------------------------------------------------------------ finder, filter

void TDokListDodatki::buildFinder() {
    // The kind of number the finder looks for, chosen from the popup beside its label.
    m_pmFindType = new QMenu(w);
    m_pmFindType->setObjectName(QStringLiteral("pmFindType"));
    // The limit is the length of the two arrays at the top, and i is captured by value, so each
    // item keeps its own kind.
    for (int i = 0; i < 5; ++i) {
        QAction* a = m_pmFindType->addAction(QString::fromUtf8(kRodzajeSzukania[i]));
        a->setObjectName(QStringLiteral("miFindType%1").arg(i));
        connect(a, &QAction::triggered, this, [this, i] { UstawRodzajSzukania(i); });
    }
    // The kinds apply to documents only, so the items are enabled at level 2 and greyed at the
    // others each time the menu opens.
    connect(m_pmFindType, &QMenu::aboutToShow, this, [this] {
        for (QAction* a : m_pmFindType->actions())
            a->setEnabled(w->m_level == 2);
    });
    m_btnFindType = new QToolButton(w->m_finder);
    m_btnFindType->setObjectName(QStringLiteral("btnFindType"));
    m_btnFindType->setMenu(m_pmFindType);
    m_btnFindType->setPopupMode(QToolButton::InstantPopup);
    m_btnFindType->setToolTip(QStringLiteral("Czego szukać"));
    if (auto* fh = qobject_cast<QHBoxLayout*>(w->m_finder->layout()))
        fh->insertWidget(fh->indexOf(w->m_labFind) + 1, m_btnFindType);
    // A right click on the label opens the same menu as the button beside it.
    w->m_labFind->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(w->m_labFind, &QLabel::customContextMenuRequested, this,
            [this](const QPoint& p) { m_pmFindType->popup(w->m_labFind->mapToGlobal(p)); });

    // The client filter of the document list, in the top bar.
    m_panFiltr = new QWidget(w->m_btnR->parentWidget());
    m_panFiltr->setObjectName(QStringLiteral("panFilter"));
    auto* h = new QHBoxLayout(m_panFiltr);
    h->setContentsMargins(0, 0, 0, 0);
    m_btnIDOdbiorcy = new QPushButton(QStringLiteral("ID Odbiorcy"), m_panFiltr);
    m_btnIDOdbiorcy->setObjectName(QStringLiteral("btnIDOdbiorcySearch"));
    m_edFiltr = new QLineEdit(m_panFiltr);
    m_edFiltr->setObjectName(QStringLiteral("edFilterOdbiorca"));
    m_edFiltr->setMaxLength(12);
    m_edFiltr->setToolTip(QStringLiteral("Wpisz wartość i wciśnij ENTER"));
    m_edFiltr->installEventFilter(this);
    m_btnFiltr = new QPushButton(QStringLiteral(" &Szukaj !"), m_panFiltr);
    m_btnFiltr->setObjectName(QStringLiteral("btnFilterOdbiorca"));
    h->addWidget(m_btnIDOdbiorcy);
    h->addWidget(m_edFiltr, 1);
    h->addWidget(m_btnFiltr);
    w->m_wierszInfo->insertWidget(w->m_wierszInfo->indexOf(w->m_labInfo), m_panFiltr);
    connect(m_btnFiltr, &QPushButton::clicked, this, [this] { SzukajOdbiorcy(); });
    // Only opens the search for a client. The number found is put into the box when the box gets
    // the focus.
    connect(m_btnIDOdbiorcy, &QPushButton::clicked, this, [this] {
        if (F_Search)
            w->Guarded([this] { F_Search->ShowSearch(QStringLiteral("tblKlienci"), false, m_btnIDOdbiorcy); });
    });
    // Collapsed to no width until UstawPanelFiltru opens it for the document level.
    m_panFiltr->setFixedWidth(0);
}

// Keeps the kind within 0 to 4, the range of the label array and of SzukajDokumentu: 7 becomes 4.
// At other levels the label is left alone, and ListaPokazana sets it on the return to level 2.
void TDokListDodatki::UstawRodzajSzukania(int rodzaj) {
    m_rodzajSzukania = qBound(0, rodzaj, 4);
    if (w->m_level == 2)
        w->m_labFind->setText(QString::fromUtf8(kEtykietySzukania[m_rodzajSzukania]));
}

// Looks only among the documents already read into the list and moves to the one found. The four
// special kinds also require the current warehouse and document code; the plain document number is
// looked for by itself.
bool TDokListDodatki::SzukajDokumentu(const QString& text) {
    const QString t = text.trimmed();
    TDataSet* d = w->m_dok;
    const QStringList klucz = {QStringLiteral("Nr_Mag"), QStringLiteral("KodDok")};
    const QVariantList wartosci = {G().CurrentMag, w->m_kodDok};
    bool ok = false;
    switch (m_rodzajSzukania) {
    case 1: {
        const int nr = t.toInt(&ok);
        // Text that is no whole number, such as 12a, gives false before any search is made.
        return ok && d->locate(klucz + QStringList{QStringLiteral("ZSLPNrArchiwalny")}, wartosci + QVariantList{nr});
    }
    case 2:
        // Order texts match by their beginning and without regard to case, so zl finds ZL/7. The
        // order numbers of kind 4 work the same way.
        return d->locate(klucz + QStringList{QStringLiteral("Zamowienie")}, wartosci + QVariantList{t},
                         loPartialKey | loCaseInsensitive);
    case 3: {
        const int nr = t.toInt(&ok);
        return ok && d->locate(klucz + QStringList{QStringLiteral("ZamNr")}, wartosci + QVariantList{nr});
    }
    case 4:
        return d->locate(klucz + QStringList{QStringLiteral("NrZlecenia")}, wartosci + QVariantList{t},
                         loPartialKey | loCaseInsensitive);
    default: {
        const int nr = t.toInt(&ok);
        return ok && d->locate({QStringLiteral("Nr_dokum")}, {nr});
    }
    }
}

// Going back to the codes empties the typed client. From level 2 the panel is open at 214 pixels;
// at level 3 it stays visible but disabled, because the filter belongs to the document list.
void TDokListDodatki::UstawPanelFiltru() {
    const int level = w->m_level;
    if (level == 1)
        m_edFiltr->clear();
    m_panFiltr->setFixedWidth(level >= 2 ? 214 : 0);
    for (QWidget* c :
         {static_cast<QWidget*>(m_edFiltr), static_cast<QWidget*>(m_btnFiltr), static_cast<QWidget*>(m_btnIDOdbiorcy)})
        c->setEnabled(level == 2);
}

// Gives an invalid value when m_filtrOdbiorcy is no whole number, as with the text null, which
// stands for no filter; 123 gives the number 123.
QVariant TDokListDodatki::IdFiltruOdbiorcy() const {
    bool ok = false;
    const int id = m_filtrOdbiorcy.toInt(&ok);
    return ok ? QVariant(id) : QVariant();
}

// Reads the document list again for the typed client. Nothing happens while any of the three
// datasets is being edited. The level buttons and the navigator are disabled for the duration, so
// the level cannot be changed from them meanwhile.
void TDokListDodatki::SzukajOdbiorcy() {
    if (w->m_kody->isEditing() || w->m_dok->isEditing() || w->m_poz->isEditing())
        return;
    // Set before anything can fail: if reading the typed text throws, the filter is left off and
    // not at its earlier value.
    m_filtrOdbiorcy = QStringLiteral("null");
    w->m_btnLeft->setEnabled(false);
    w->m_btnRight->setEnabled(false);
    try {
        if (w->m_level == 2) {
            w->Navigator()->setEnabled(false);
            m_filtrOdbiorcy = FiltrOdbiorcyZTekstu(m_edFiltr->text());
            w->SetFilter(2);
            // Both refreshes follow the new read, so the window's own parts and this object's
            // parts show the record the filtered list now stands on.
            w->dokScrolled();
            naglowekPrzewiniety();
            if (!w->m_dok->isEmpty()) {
                w->m_grids[1]->setFocus();
                w->UstawStatus(QStringLiteral("OK"));
            } else {
                PlaySoundCode(QStringLiteral("2"));
                w->UstawStatus(QStringLiteral("Brak pozycji"));
            }
            w->Navigator()->setEnabled(true);
        }
    } catch (...) {
        // After a failure the navigator has to be enabled here as well, as the line that does it
        // above was skipped. The level buttons are restored below on both paths.
        LogCaughtError(QStringLiteral("TF_DokList.btnFilterOdbiorcaClick"), std::current_exception());
        w->Navigator()->setEnabled(true);
        w->UstawStatus(QStringLiteral("Wystąpił błąd szukania pozycji"));
    }
    // Level 1 has nothing to its left and level 3 nothing to its right.
    w->m_btnLeft->setEnabled(w->m_level > 1);
    w->m_btnRight->setEnabled(w->m_level < 3);
}

// ------------------------------------------------------------------------------------------------ keys

void TDokListDodatki::esc() {
    // Esc in the pallet registrations belongs to them.
    if (m_palety && m_palety->isAncestorOf(QApplication::focusWidget()))
        return;
    // During an edit Esc does nothing here, so it can neither leave the page nor change the level
    // with unsaved values.
    if (w->m_dok->isEditing() || w->m_poz->isEditing())
        return;
    // On the list page Esc goes one level back; from any other page it returns to the list and
    // puts the focus in the grid of the current level.
    if (w->m_pages->currentWidget() == w->m_tsLista) {
        w->btnLeftClick();
        return;
    }
    w->m_pages->setCurrentWidget(w->m_tsLista);
    if (w->m_level >= 1)
        w->m_grids[w->m_level - 1]->setFocus();
}

// One filter serves the window, the two splitters and three input boxes. Only Delete in the
// employee's box and Enter in the client filter are consumed; all other events go on to their
// widgets.
bool TDokListDodatki::eventFilter(QObject* watched, QEvent* event) {
    if (watched == w && event->type() == QEvent::Close) {
        // The widths are stored when the window is asked to close, while the panels still have
        // their real sizes.
        PrzelaczPanelBoczny(0, 2);
        PrzelaczPanelBoczny(1, 2);
    } else if ((watched == m_split[0] || watched == m_split[1]) &&
               (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        // The stored width is applied once the splitter has its size.
        const int p = watched == m_split[0] ? 0 : 1;
        const QVariant szer = m_panel[p]->property("szerokosc");
        // The width waits on as long as the splitter is not more than 50 pixels wider: a stored
        // 320 needs at least 371. A panel closed in the meantime is left alone.
        if (szer.isValid() && m_btnPanel[p]->isChecked() && m_split[p]->width() > szer.toInt() + 50) {
            // Cleared before the delayed call, so further resize events do not queue the same
            // width again.
            m_panel[p]->setProperty("szerokosc", QVariant());
            // Delayed until the current event is finished, so the splitter's own layout does not
            // override the sizes. With this object as context, the call is dropped if the object
            // is deleted first.
            QTimer::singleShot(0, this, [this, p, s = szer.toInt()] {
                m_split[p]->setSizes({m_split[p]->width() - s - m_split[p]->handleWidth(), s});
            });
        }
    } else if (watched == m_edPracownik && event->type() == QEvent::FocusIn) {
        // Entering the employee's box takes the employee the search window found.
        if (naglowekEdytowany() && F_Search && F_Search->Definition() &&
            F_Search->Definition()->Table.compare(QLatin1String("tblPracownicy"), Qt::CaseInsensitive) == 0)
            RunOptional(QStringLiteral("TF_DokList.edObslPracownikEnter"), [this] {
                // The search window is shared, and its table was checked above so that a UID from
                // another table is not taken for an employee. A null result means nothing was
                // chosen, and the field keeps its value.
                const QVariant uid = F_Search->GetResultValue(QStringLiteral("UID"));
                if (!uid.isNull())
                    UstawPracownika(uid);
            });
    } else if (watched == m_edPracownik && event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // The key is consumed even outside an edit, when UstawPracownika changes nothing.
        UstawPracownika(QVariant());
        return true;
    } else if (watched == w->m_pola.value(QStringLiteral("nrzlecenia")) && event->type() == QEvent::FocusIn) {
        // Entering the order number takes the order the search window found.
        if (naglowekEdytowany() && F_Search && F_Search->Definition() &&
            F_Search->Definition()->Table.compare(QLatin1String("tslNryZlecen"), Qt::CaseInsensitive) == 0)
            RunOptional(QStringLiteral("TF_DokList.edMainNrZleceniaEnter"), [this] {
                const QVariant nr = F_Search->GetResultValue(QStringLiteral("NrZlecenia"));
                if (!nr.isNull())
                    w->m_dok->fieldByName(QStringLiteral("NrZlecenia")).setValue(nr);
            });
    } else if (watched == m_edFiltr && event->type() == QEvent::FocusIn) {
        // Entering the filter takes the client the search window found.
        if (F_Search && F_Search->Definition() &&
            F_Search->Definition()->Table.compare(QLatin1String("tblKlienci"), Qt::CaseInsensitive) == 0)
            RunOptional(QStringLiteral("TF_DokList.edFilterOdbiorcaEnter"), [this] {
                // Only the text is filled in; the list changes when the user presses Enter or the
                // search button.
                const QVariant id = F_Search->GetResultValue(QStringLiteral("IDOdbiorcy"));
                if (!id.isNull())
                    m_edFiltr->setText(id.toString());
            });
    } else if (watched == m_edFiltr && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Qt reports the main key as Return and the keypad's as Enter, so both are tested.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SzukajOdbiorcy();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// ------------------------------------------------------------------------------------------------ the window

bool TF_DokList::DrukujEtykiete() {
    return m_dodatki && m_dodatki->DrukujEtykiete();
}

// The pointer is assigned only after the constructor has returned, so events raised while it runs
// cannot reach the half-built object through m_dodatki.
void TF_DokList::zbudujDodatki() {
    m_dodatki = new TDokListDodatki(this);
}

// The Esc action goes first because it holds a pointer to the object about to be deleted. The
// pointer is set to null afterwards, since the dataset handlers stay installed and test it before
// each call.
void TF_DokList::dodatkiKoniec() {
    SetEscAction({});
    delete m_dodatki;
    m_dodatki = nullptr;
}

void TF_DokList::dodatkiInfo() {
    if (m_dodatki)
        m_dodatki->UstawInfo();
}

void TF_DokList::dodatkiListaPokazana() {
    if (m_dodatki)
        m_dodatki->ListaPokazana();
}

// Without the helper the invalid value means the same as an empty filter: all clients.
QVariant TF_DokList::dodatkiFiltrOdbiorcy() const {
    return m_dodatki ? m_dodatki->IdFiltruOdbiorcy() : QVariant();
}

QList<FieldSetup> TF_DokList::dodatkiKolumny(bool wszystkieMagazyny) const {
    return m_dodatki ? m_dodatki->KolumnyDokumentow(wszystkieMagazyny) : QList<FieldSetup>();
}

bool TF_DokList::dodatkiSzukaj(const QString& text) {
    return m_dodatki && m_dodatki->SzukajDokumentu(text);
}

} // namespace kalvero
