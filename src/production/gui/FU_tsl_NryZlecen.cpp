/*
 * Keeps a register of production orders with four pages: orders, their items, their downtimes and
 * the files of an item. m_zlecenieUID, set whenever the orders dataset scrolls or opens, links the
 * pages, and the files also depend on the current item. The filters above choose customer and
 * warehouse; PobierzZlecenia reruns the order query and then the dependent ones, skipping any
 * dataset that is being edited. Dataset events fill in new rows, navigator events lock the filters
 * during editing, and ustawPrzyciski decides which navigator buttons are offered. A short timer
 * delays the quantity summary until the user stops moving. Issues of materials are handed to the
 * issue window.
 */
#include "FU_tsl_NryZlecen.h"
#include "U_DecimalText.h"

#include "FU_DBNav.h"
#include "FU_Dialog.h"
#include "FU_Search.h"
#include "FU_TworzDokumentRozch.h"
#include "U_DataSetModel.h"
#include "U_DateText.h"
#include "U_FieldChecks.h"
#include "U_FormPage.h"
#include "U_Globals.h"
#include "U_GridExport.h"
#include "U_MainConnection.h"
#include "U_MyDB.h"
#include "U_NavDispatch.h"
#include "U_ProdukcjaDb.h"
#include "U_RegPrefs.h"
#include "U_Sounds.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"
#include "U_WheelAsArrows.h"
#include "U_WinManager.h"
#include "U_ZalacznikiZlecen.h"
#include "ZorvEditors.h"
#include "ZorvGrids.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QUrl>
#include <QUuid>
#include <QVBoxLayout>

namespace kalvero {

namespace {

// The value is in the braced form of QUuid, in capitals. Rows get their key here, before posting,
// so dependent rows can refer to it at once.
QString nowyUID() {
    return QUuid::createUuid().toString().toUpper();
}

// Shared by all settings this window stores; changing it would lose the saved customer, summary
// switch and last used WK.
QString sekcja() {
    return QStringLiteral("WinPrefs\\F_tsl_NryZlecen");
}

// A quantity with three decimals and the program's decimal comma.
QString liczba3(const Currency& c) {
    // The separator comes from the program's format settings, not from a fixed comma.
    return c.toFixed(3).replace(QLatin1Char('.'), G().Fmt.DecimalSeparator);
}

void info(const QString& text) {
    ShowInformation(text);
}

QPushButton* button(const QString& name, const QString& text) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    // A caption is read whole: the layout gives no button less than its text needs.
    b->setMinimumWidth(b->sizeHint().width());
    return b;
}

QLabel* label(const QString& name, const QString& text = {}) {
    auto* l = new QLabel(text);
    l->setObjectName(name);
    return l;
}

// A closed dataset counts as empty. A row being inserted may not count as content yet, so callers
// that accept new rows also test isEditing.
bool pusty(const TDataSet* ds) {
    return !ds->active() || ds->isEmpty();
}

// The columns of the orders list.
QList<FieldSetup> kolumnyZlecen() {
    // Each entry gives the field, its heading, its width and, for dates, the display format. The
    // field names must match the columns returned by ListaZlecen.
    return {{QStringLiteral("NrMag"), QStringLiteral("Nr mag"), 5},
            {QStringLiteral("NrZlecenia"), QStringLiteral("Nr zlecenia"), 14},
            {QStringLiteral("NrKontraktu"), QStringLiteral("Nr kontraktu"), 14},
            {QStringLiteral("Nazwa_Firmy"), QStringLiteral("Nazwa odbiorcy"), 24},
            {QStringLiteral("Nazwa"), QStringLiteral("Nazwa"), 20},
            {QStringLiteral("DataRozpoczecia"), QStringLiteral("Data rozpoczęcia"), 10, QLatin1String(kDateFormat)},
            {QStringLiteral("DataZakonczenia"), QStringLiteral("Data zakończenia"), 10, QLatin1String(kDateFormat)},
            {QStringLiteral("DataRealizacji"), QStringLiteral("Data realizacji"), 10, QLatin1String(kDateFormat)},
            {QStringLiteral("Obiekt"), QStringLiteral("Obiekt"), 12},
            {QStringLiteral("Waluta"), QStringLiteral("Waluta"), 4}};
}

// The columns of an order's items.
QList<FieldSetup> kolumnyPozycji() {
    // WartoscPodzialu is the same field that pozycjaScrolled shows below the grid as the unit
    // quantity, also with three decimals.
    return {{QStringLiteral("WK"), QStringLiteral("WK"), 3},
            {QStringLiteral("Indeks"), QStringLiteral("Indeks"), 14},
            {QStringLiteral("IndeksKlienta"), QStringLiteral("Indeks klienta"), 12},
            {QStringLiteral("Nazwa"), QStringLiteral("Nazwa"), 24},
            {QStringLiteral("Ilosc"), QStringLiteral("Ilość"), 10, QStringLiteral("0.000")},
            {QStringLiteral("JM"), QStringLiteral("JM"), 4},
            {QStringLiteral("Cena"), QStringLiteral("Cena"), 10, QStringLiteral("0.00")},
            {QStringLiteral("OczDataReal"), QStringLiteral("Ocz. data real"), 10, QLatin1String(kDateFormat)},
            {QStringLiteral("WartoscPodzialu"), QStringLiteral("Wartość podziału"), 10, QStringLiteral("0.000")},
            {QStringLiteral("Opis"), QStringLiteral("Opis"), 40}};
}

// The columns of an order's downtimes.
QList<FieldSetup> kolumnyPrzestojow() {
    // The times are shown to the minute, which fits the way new start and end times are cut to
    // whole minutes.
    return {{QStringLiteral("Symbol"), QStringLiteral("Symbol"), 6},
            {QStringLiteral("Opis"), QStringLiteral("Opis"), 30},
            {QStringLiteral("DataOd"), QStringLiteral("Od"), 16, QStringLiteral("dd-MM-yyyy hh:mm")},
            {QStringLiteral("DataDo"), QStringLiteral("Do"), 16, QStringLiteral("dd-MM-yyyy hh:mm")}};
}

// The columns of an item's files.
QList<FieldSetup> kolumnyDokumentow() {
    // FileName holds a bare name without a folder; the folder is added from the settings when the
    // file is opened.
    return {{QStringLiteral("DataDodania"), QStringLiteral("Data dodania"), 10, QLatin1String(kDateFormat)},
            {QStringLiteral("Opis"), QStringLiteral("Opis"), 24},
            {QStringLiteral("FileName"), QStringLiteral("Nazwa pliku"), 40}};
}

// The order's editor, in the order the Tab key walks it.
const TFormCell kZlecenie[] = {
    {TCell::Caption, nullptr, "Nr zlecenia", 0, 0},
    {TCell::DBEdit, "EdNrZlecenia", "NrZlecenia", 0, 1},
    {TCell::Caption, nullptr, "Nr kontraktu", 0, 2},
    {TCell::DBEdit, "edNrKontraktu", "NrKontraktu", 0, 3},
    {TCell::Caption, nullptr, "Nazwa", 1, 0},
    {TCell::DBEdit, "edNazwa", "Nazwa", 1, 1},
    {TCell::Caption, nullptr, "Waluta", 1, 2},
    {TCell::DBEdit, "edWaluta", "Waluta", 1, 3},
    {TCell::DBEdit, "edData", "DataRozpoczecia", 2, 1},
    {TCell::DBEdit, "edDataZak", "DataZakonczenia", 2, 3},
    {TCell::Caption, nullptr, "Data rozpoczęcia", 2, 0},
    {TCell::Caption, nullptr, "Data zakończenia", 2, 2},
    {TCell::DBEdit, "edDataReal", "DataRealizacji", 3, 1},
    {TCell::Caption, nullptr, "Data realizacji", 3, 0},
    {TCell::DBCheck, "cbArch", "Arch", 3, 3},
    {TCell::Caption, nullptr, "Archiwalne", 3, 2},
    {TCell::Caption, nullptr, "Majster", 4, 0},
    {TCell::Edit, "edMajster", nullptr, 4, 1, 1, CellBox | CellStretch | CellReadOnly | CellFilter, 0},
    {TCell::Button, "btnSzukajPracownika", "...", 4, 1, 1, CellBox, 1},
    {TCell::Caption, nullptr, "Kierownik zlec.:", 4, 2},
    {TCell::Edit, "edKierZlec", nullptr, 4, 3, 1, CellBox | CellStretch | CellReadOnly | CellFilter, 0},
    {TCell::Button, "btnEdKierZlec", "...", 4, 3, 1, CellBox, 1},
    {TCell::Caption, nullptr, "Opis", 5, 0},
    {TCell::DBEdit, "edOpis", "Opis", 5, 1},
};

// The item's editor, in the order the Tab key walks it.
const TFormCell kPozycja[] = {
    {TCell::DBEdit, "EdIndeks", "Indeks", 0, 3, 1, CellBox | CellStretch | CellFilter, 1},
    {TCell::DBEdit, "EdIlosc", "Ilosc", 1, 1},
    {TCell::Caption, nullptr, "WK", 0, 0},
    {TCell::Combo, "EdWK", nullptr, 0, 1},
    {TCell::Button, "btnSzukaj", "Szukaj", 0, 3, 1, CellBox, 0},
    {TCell::Caption, nullptr, "Indeks", 0, 2},
    {TCell::Label, "labNazwaIndeksu", "", 0, 4, 2},
    {TCell::Caption, nullptr, "Ilość", 1, 0},
    {TCell::Label, "lblJM", "", 1, 2},
    {TCell::Label, "lblDivInfo", "", 1, 3},
    {TCell::Caption, nullptr, "Cena", 1, 4},
    {TCell::DBEdit, "edCena", "Cena", 1, 5},
    {TCell::Caption, nullptr, "Indeks klienta", 2, 0},
    {TCell::DBEdit, "edIndeksKlienta", "IndeksKlienta", 2, 1},
    {TCell::Caption, nullptr, "Ocz. data real", 2, 2},
    {TCell::DBEdit, "edOczDataReal", "OczDataReal", 2, 3},
    {TCell::Caption, nullptr, "Receptura", 2, 4},
    {TCell::Combo, "listReceptura", nullptr, 2, 5},
    {TCell::Caption, nullptr, "Opis", 3, 0},
    {TCell::DBEdit, "edOpisPoz", "Opis", 3, 1, 5},
};

// A downtime's editor, in the order the Tab key walks it.
const TFormCell kPrzestoj[] = {
    {TCell::Caption, nullptr, "Rodzaj", 0, 0},
    {TCell::Combo, "edSymbol", nullptr, 0, 1},
    {TCell::Caption, nullptr, "Opis", 0, 2},
    {TCell::DBEdit, "edOpisPrzest", "Opis", 0, 3, 2},
    {TCell::Caption, nullptr, "Od", 1, 0},
    {TCell::DBEdit, "edDataOd", "DataOd", 1, 1},
    {TCell::Caption, nullptr, "Do", 1, 2},
    {TCell::DBEdit, "edDataDo", "DataDo", 1, 3},
    {TCell::Button, "btnGenEndDate", "<- Wprowadź czas zakończenia", 1, 4},
};

} // namespace

// Prepares the datasets first, then the pages that show them, and only then the events and
// navigator handlers, which use widgets from several pages. The lists of warehouses, cards and
// downtime types are loaded last. The orders themselves are fetched in AfterShowData.
TF_tsl_NryZlecen::TF_tsl_NryZlecen(QWidget* parent)
    : TDataWindow(QStringLiteral("F_tsl_NryZlecen"), QStringLiteral("ZLECENIA"), parent) {
    // The register's lists move row by row with the wheel, as its users move through orders.
    new TWheelAsArrows(this);
    // The mask shapes the numbers proposed for new orders in nowyNaglowek; without system settings
    // it is empty.
    m_maskaNr =
        SysVars ? SysVars->GetValueT(QStringLiteral("Zlecenia"), QStringLiteral("MaskaZlecenia")).trimmed() : QString();
    m_zlec = UseDataSet(QStringLiteral("q_NryZlecen"), Refresh::None, Refresh::None);
    // Edited rows are written to this table and found by UID, so the query must return that
    // column. The other three datasets follow the same pattern.
    m_zlec->setUpdateTable(QStringLiteral("tslNryZlecen"));
    m_zlec->setKeyFields({QStringLiteral("UID")});
    m_szcz = UseDataSet(QStringLiteral("q_NryZlecenSzcz"), Refresh::None, Refresh::None);
    m_szcz->setUpdateTable(QStringLiteral("tslNryZlecenSzcz"));
    m_szcz->setKeyFields({QStringLiteral("UID")});
    m_przest = UseDataSet(QStringLiteral("q_NryZlecenPrzest"), Refresh::None, Refresh::None);
    m_przest->setUpdateTable(QStringLiteral("tslNryZlecenPrzestoje"));
    m_przest->setKeyFields({QStringLiteral("UID")});
    m_dok = UseDataSet(QStringLiteral("q_NryZlecenDokumenty"), Refresh::None, Refresh::None);
    m_dok->setUpdateTable(QStringLiteral("tslNryZlecenDok"));
    m_dok->setKeyFields({QStringLiteral("UID")});
    SetColumns(m_zlec, kolumnyZlecen(), true);
    SetColumns(m_szcz, kolumnyPozycji(), true);
    SetColumns(m_przest, kolumnyPrzestojow(), true);
    SetColumns(m_dok, kolumnyDokumentow(), true);
    TDataSource* dsZlec = SourceOf(m_zlec);
    TDataSource* dsSzcz = SourceOf(m_szcz);
    TDataSource* dsPrzest = SourceOf(m_przest);
    TDataSource* dsDok = SourceOf(m_dok);

    auto* v = new QVBoxLayout(this);
    // Added to the layout before the tabs, so the filters stay visible above every page.
    budujFiltry(v);
    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("PageCtrl"));
    v->addWidget(m_pages, 1);

    budujStroneZlecen(dsZlec);
    budujStronePozycji(dsSzcz);
    budujStronePrzestojow(dsPrzest);
    budujStroneDokumentow(dsDok);

    // m_gridy was filled page by page, so the index is also the page number: 0 orders, 1 items, 2
    // downtimes, 3 files. ZapiszDoCSV relies on that.
    for (int i = 0; i < m_gridy.size(); ++i) {
        QTableView* g = m_gridy[i];
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g, &QWidget::customContextMenuRequested, this, [this, g, i](const QPoint& p) {
            QMenu menu(this);
            QAction* csv = menu.addAction(QStringLiteral("Zapisz do CSV"));
            // exec returns the chosen action, or null when the menu is dismissed, so closing it
            // exports nothing.
            if (menu.exec(g->viewport()->mapToGlobal(p)) == csv)
                Guarded([this, i] { ZapiszDoCSV(i); });
        });
    }

    // Events of the datasets.
    SetEvent(m_zlec, &TDataSet::AfterScroll, [this](TDataSet&) { zlecenieScrolled(); });
    // Opening counts as a move too: after a new query the current order may be another one, and
    // m_zlecenieUID must follow before dependent queries run.
    SetEvent(m_zlec, &TDataSet::AfterOpen, [this](TDataSet&) { zlecenieScrolled(); });
    // Guarded because the defaults of a new order need several database queries.
    SetEvent(m_zlec, &TDataSet::AfterInsert, [this](TDataSet&) { Guarded([this] { nowyNaglowek(); }); });
    SetEvent(m_szcz, &TDataSet::AfterScroll, [this](TDataSet&) { pozycjaScrolled(); });
    SetEvent(m_szcz, &TDataSet::AfterOpen, [this](TDataSet&) { pozycjaScrolled(); });
    SetEvent(m_szcz, &TDataSet::AfterInsert, [this](TDataSet&) { nowaPozycja(); });
    SetEvent(m_przest, &TDataSet::AfterInsert, [this](TDataSet& ds) {
        // Seconds are dropped, so a downtime entered at 14:37:52 starts at 14:37.
        const QDateTime t = Clock::now();
        ds.fieldByName(QStringLiteral("UID")).setValue(nowyUID());
        // Ties the downtime to the order that is current when the row is added.
        ds.fieldByName(QStringLiteral("UID_MainTab")).setValue(m_zlecenieUID);
        ds.fieldByName(QStringLiteral("DataOd"))
            .setValue(QDateTime(t.date(), QTime(t.time().hour(), t.time().minute())));
    });
    // The combo is not bound to the field, so it has to be moved by hand with each row. Without a
    // row, or with a symbol missing from the list, it shows nothing.
    SetEvent(m_przest, &TDataSet::AfterScroll, [this](TDataSet& ds) {
        m_edSymbol->setCurrentIndex(
            ds.active() && !ds.isEmpty() ? m_edSymbol->findData(ds.fieldByName(QStringLiteral("Symbol")).value()) : -1);
    });
    // A file belongs to an order and to one of its items. The order UID, WK and Indeks set here
    // are the same three values by which PobierzDokumenty selects the files.
    SetEvent(m_dok, &TDataSet::AfterInsert, [this](TDataSet& ds) {
        ds.fieldByName(QStringLiteral("UID")).setValue(nowyUID());
        ds.fieldByName(QStringLiteral("UID_MainTab")).setValue(m_zlecenieUID);
        if (!pusty(m_szcz)) {
            ds.fieldByName(QStringLiteral("WK")).setValue(m_szcz->value(QStringLiteral("WK")));
            ds.fieldByName(QStringLiteral("Indeks")).setValue(m_szcz->value(QStringLiteral("Indeks")));
        }
    });
    SetEvent(m_dok, &TDataSet::BeforePost, [](TDataSet& ds) {
        // Both are required before a file row is posted; the file name must stay a bare name in the folder.
        RequireField(ds, QStringLiteral("Opis"), QStringLiteral("Opis"));
        if (!ZalacznikiZlecen::GolaNazwa(ds.fieldByName(QStringLiteral("FileName")).asString()))
            throw EDataSetError(QStringLiteral("Plik nie istnieje lub nie masz dostępu").toStdString());
    });

    // Navigators.
    QWidget* selectPan = FormWidget<QWidget>(this, "SelectPan");
    // The customer filter is locked during editing, since a change of customer would leave the
    // edited order out of step with the list. The issue button needs a saved order and is released
    // only outside editing.
    m_navMain->OnChangeState = [this, selectPan](QObject*, bool inEdit) {
        selectPan->setEnabled(!inEdit);
        m_btnGenRWDlaZlecenia->setEnabled(!inEdit && !pusty(m_zlec));
    };
    // The recipe combo is open only during editing, because its choice is written straight into
    // the row. The issue button works the other way round and stays off when MetodaRozchodu is 3.
    m_navDetail->OnChangeState = [this, selectPan](QObject*, bool inEdit) {
        selectPan->setEnabled(!inEdit);
        m_listReceptura->setEnabled(inEdit);
        m_btnGenerujRW->setEnabled(!inEdit && G().MetodaRozchodu != 3);
        // The search results were open to help fill the row, so they are closed once editing ends.
        if (!inEdit && F_Search)
            F_Search->CloseResult();
    };
    m_navPrzestoje->OnChangeState = [selectPan](QObject*, bool inEdit) { selectPan->setEnabled(!inEdit); };
    // Loading a file changes the row and therefore needs editing; opening one reads the saved row,
    // so the two buttons are never enabled together.
    m_navDokumenty->OnChangeState = [this](QObject*, bool inEdit) {
        m_panEdDokOpis->setEnabled(inEdit);
        m_btnLoad->setEnabled(inEdit);
        m_btnOpen->setEnabled(!inEdit);
    };
    // The file name is noted before the deletion, as the row can no longer be read afterwards.
    m_navDokumenty->OnBeforeClick = [this](QObject*, int b, bool&) {
        if (b == navbDELETE && !pusty(m_dok)) {
            m_usuwanyPlik = m_dok->fieldByName(QStringLiteral("FileName")).asString();
            m_usuwanyPlikUID = m_dok->fieldByName(QStringLiteral("UID")).asString();
        }
    };
    // Runs after the click whether or not the row was deleted; poUsunieciuPliku checks that itself
    // before it touches the file.
    m_navDokumenty->OnAfterClick = [this](QObject*, int b) {
        if (b == navbDELETE && !m_usuwanyPlikUID.isEmpty()) {
            // Copied and cleared before the work starts, so an error cannot leave a name behind
            // for a later click.
            const QString plik = m_usuwanyPlik, uid = m_usuwanyPlikUID;
            m_usuwanyPlik.clear();
            m_usuwanyPlikUID.clear();
            Guarded([&] { poUsunieciuPliku(plik, uid); });
        }
    };
    // Runs each handler once as if editing had just ended, so the buttons start in the right state
    // without a second copy of the rules.
    for (TZorv_DBNav* n : {m_navMain, m_navDetail, m_navPrzestoje, m_navDokumenty})
        if (n->OnChangeState)
            n->OnChangeState(n, false);

    // Summary and pages.
    m_timer.setSingleShot(true);
    // Each move restarts the 500 ms wait, so scrolling quickly through orders costs one summary
    // query and not one per row.
    m_timer.setInterval(500);
    connect(&m_timer, &QTimer::timeout, this, [this] { Guarded([this] { PokazPodsumowanie(); }); });
    // Connected after the pages exist. Adding the first tab already emits currentChanged, which
    // would call zmianaStrony on a half-built window.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int i) { Guarded([this, i] { zmianaStrony(i); }); });

    Guarded([this] {
        if (!MyDB)
            return;
        // The list depends on the user and on administrator rights, so it may not contain the
        // current warehouse.
        const DbRows mags =
            ProdukcjaDb::MagazynyUzytkownika(MainConnection(), G().CurrentUser, G().IsSysAdmin, G().IDMod);
        for (const DbRow& r : mags)
            m_magazyn->addItem(r.str(QStringLiteral("Nazwa")) + QStringLiteral(" (") + r.str(QStringLiteral("Nr_mag")) +
                                   QLatin1Char(')'),
                               r.value(QStringLiteral("Nr_mag")));
        m_magazyn->setCurrentIndex(m_magazyn->findData(G().CurrentMag));
        // -1 means no warehouse is chosen. ustawPrzyciski then offers no new orders, because they
        // could not be given a warehouse.
        m_nrMag = m_magazyn->currentIndex() < 0 ? -1 : m_magazyn->currentData().toInt();
        // The card number is stored as item data; the rows are matched by it, and the text is only
        // for reading.
        for (const KartaMag& k : ListaKartMag(MainConnection()))
            m_edWK->addItem(QString::number(k.wk) + QStringLiteral(" - ") + k.nazwa, k.wk);
        for (const DbRow& r : ProdukcjaDb::TypyPrzestojow(MainConnection()))
            m_edSymbol->addItem(r.str(QStringLiteral("Symbol")) + QStringLiteral(" - ") + r.str(QStringLiteral("Opis")),
                                r.value(QStringLiteral("Symbol")));
    });
    m_btnGenerujRW->setEnabled(G().MetodaRozchodu != 3);
    RememberSize(600, 492);
}

// Client, warehouse and summary above the pages.
void TF_tsl_NryZlecen::budujFiltry(QVBoxLayout* v) {
    // Client, warehouse and summary above the pages.
    auto* top = new QHBoxLayout;
    auto* selectPan = new QWidget;
    // The constructor finds this panel by its name to lock it during editing, so the name must not
    // change alone.
    selectPan->setObjectName(QStringLiteral("SelectPan"));
    auto* sp = new QHBoxLayout(selectPan);
    sp->setContentsMargins(0, 0, 0, 0);
    m_btnPlatnik = button(QStringLiteral("btnPlatnik"), QStringLiteral("Szukaj"));
    m_edOdbiorca = new QLineEdit;
    m_edOdbiorca->setObjectName(QStringLiteral("edOdbiorca"));
    m_edOdbiorca->setMaximumWidth(70);
    m_labFirma = label(QStringLiteral("labFirma"));
    sp->addWidget(new QLabel(QStringLiteral("ID klienta")));
    sp->addWidget(m_btnPlatnik);
    sp->addWidget(m_edOdbiorca);
    sp->addWidget(m_labFirma, 1);
    top->addWidget(selectPan, 1);
    auto* panMagazyn = new QWidget;
    panMagazyn->setObjectName(QStringLiteral("panMagazyn"));
    auto* pm = new QHBoxLayout(panMagazyn);
    pm->setContentsMargins(0, 0, 0, 0);
    m_magazyn = new QComboBox;
    m_magazyn->setObjectName(QStringLiteral("dblcbMagazyn"));
    m_tylkoBiezace = new QCheckBox(QStringLiteral("tylko bieżące"));
    m_tylkoBiezace->setObjectName(QStringLiteral("chbTylkoBiezace"));
    // Ticked by default, so archived orders come only on request: PobierzZlecenia passes the
    // opposite of this box to the query.
    m_tylkoBiezace->setChecked(true);
    pm->addWidget(new QLabel(QStringLiteral("Magazyn zleceń")));
    pm->addWidget(m_magazyn);
    pm->addWidget(m_tylkoBiezace);
    top->addWidget(panMagazyn);
    v->addLayout(top);
    auto* panInfo = new QHBoxLayout;
    m_cbPodsumowanie = new QCheckBox(QStringLiteral("Podsumowanie"));
    m_cbPodsumowanie->setObjectName(QStringLiteral("cbPodsumowanie"));
    m_cbPodsumowanie->setChecked(true);
    m_labPodsumowanie = label(QStringLiteral("labPodsumowanieInfo"));
    panInfo->addWidget(m_cbPodsumowanie);
    panInfo->addWidget(m_labPodsumowanie, 1);
    v->addLayout(panInfo);
    // The customer is checked first, because the query uses m_idOdbiorcy and not the text in the
    // edit.
    connect(m_edOdbiorca, &QLineEdit::editingFinished, this, [this] {
        SprawdzOdbiorce();
        Guarded([this] { PobierzZlecenia(); });
    });
    connect(m_btnPlatnik, &QPushButton::clicked, this, [this] {
        if (F_Search)
            F_Search->ShowSearch(QStringLiteral("tblKlienci"), false, m_btnPlatnik);
    });
    // Only a choice made by the user comes here. The constructor sets the index itself and fills
    // m_nrMag separately.
    connect(m_magazyn, &QComboBox::activated, this, [this] {
        m_nrMag = m_magazyn->currentData().isNull() ? -1 : m_magazyn->currentData().toInt();
        Guarded([this] { PobierzZlecenia(); });
    });
    connect(m_tylkoBiezace, &QCheckBox::clicked, this, [this] { Guarded([this] { PobierzZlecenia(); }); });
    connect(m_cbPodsumowanie, &QCheckBox::clicked, this, [this] {
        if (m_cbPodsumowanie->isChecked()) {
            UruchomPodsumowanie();
        } else {
            // A summary still waiting in the timer would otherwise overwrite the text set here
            // half a second later.
            m_timer.stop();
            m_labPodsumowanie->setText(QStringLiteral("... podsumowania wyłaczone ..."));
        }
    });
}

// Page 1: the orders.
void TF_tsl_NryZlecen::budujStroneZlecen(TDataSource* dsZlec) {
    auto* p = new QWidget;
    p->setObjectName(QStringLiteral("tsMain"));
    auto* pv = new QVBoxLayout(p);
    QTableView* grid = MakeGrid(QStringLiteral("DBGrid1"), m_zlec);
    // Must be the first grid added: ZapiszDoCSV treats index 0 as the order list, and SortujWg
    // sorts the first grid.
    m_gridy << grid;
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int k) { Guarded([this, k] { SortujWg(k); }); });
    pv->addWidget(grid, 1);
    // The window is passed as the last argument because two cells of this form use its event
    // filter to take employees from the search.
    QWidget* ed = MakeFormPanel(QStringLiteral("EditPan"), kZlecenie, dsZlec, this);
    m_edMajster = FormWidget<QLineEdit>(ed, "edMajster");
    m_edKierZlec = FormWidget<QLineEdit>(ed, "edKierZlec");
    // Both buttons open the same employee search. Which role gets the person depends on which edit
    // receives the focus afterwards, as eventFilter shows.
    for (QPushButton* b :
         {FormWidget<QPushButton>(ed, "btnSzukajPracownika"), FormWidget<QPushButton>(ed, "btnEdKierZlec")})
        connect(b, &QPushButton::clicked, this, [b] {
            if (F_Search)
                F_Search->ShowSearch(QStringLiteral("tblPracownicy"), false, b);
        });
    pv->addWidget(ed);
    auto* bar = new QHBoxLayout;
    m_navMain = MakeNavigator(m_zlec, QStringLiteral("navMain"));
    // The navigator is given the editor panel and the grid, so it can switch between browsing and
    // editing on this page.
    m_navMain->EditEnable = ed;
    m_navMain->BrowseFocus = grid;
    bar->addWidget(m_navMain, 1);
    m_btnGenRWDlaZlecenia =
        button(QStringLiteral("btnGenRWDlaZlecenia"), QStringLiteral("Generuj RW na produkcję dla zlecenia"));
    bar->addWidget(m_btnGenRWDlaZlecenia);
    pv->addLayout(bar);
    m_pages->addTab(p, QStringLiteral("&1. Zlecenia"));
    connect(m_btnGenRWDlaZlecenia, &QPushButton::clicked, this,
            [this] { Guarded([this] { GenerujRWDlaZlecenia(); }); });
    // The date rules belong to the order's fields, so they are attached once together with the
    // order page.
    sprawdzajDaty();
}

// Page 2: the items.
void TF_tsl_NryZlecen::budujStronePozycji(TDataSource* dsSzcz) {
    auto* p = new QWidget;
    p->setObjectName(QStringLiteral("tsDetail"));
    auto* pv = new QVBoxLayout(p);
    // Second in m_gridy, which makes it page 1 for the CSV export.
    m_gridy << MakeGrid(QStringLiteral("DBGrid2"), m_szcz);
    pv->addWidget(m_gridy.last(), 1);
    QWidget* ed = MakeFormPanel(QStringLiteral("EditPan2"), kPozycja, dsSzcz, this);
    // The widgets are looked up by the names in kPozycja, so a renamed cell there must be renamed
    // here too.
    m_edWK = FormWidget<QComboBox>(ed, "EdWK");
    TZorv_DBEdit* edIndeks = FormWidget<TZorv_DBEdit>(ed, "EdIndeks");
    m_edIndeks = edIndeks;
    m_btnSzukaj = FormWidget<QPushButton>(ed, "btnSzukaj");
    m_labNazwaIndeksu = FormWidget<QLabel>(ed, "labNazwaIndeksu");
    m_lblJM = FormWidget<QLabel>(ed, "lblJM");
    m_lblDivInfo = FormWidget<QLabel>(ed, "lblDivInfo");
    m_listReceptura = FormWidget<QComboBox>(ed, "listReceptura");
    TZorv_DBEdit* edIlosc = FormWidget<TZorv_DBEdit>(ed, "EdIlosc");
    pv->addWidget(ed);
    auto* bar = new QHBoxLayout;
    m_navDetail = MakeNavigator(m_szcz, QStringLiteral("navDetail"));
    m_navDetail->EditEnable = ed;
    m_navDetail->EditFocus = m_edWK;
    bar->addWidget(m_navDetail, 1);
    m_btnGenerujRW = button(QStringLiteral("btnGenerujRW"), QStringLiteral("Generuj RW na produkcję"));
    bar->addWidget(m_btnGenerujRW);
    pv->addLayout(bar);
    m_pages->addTab(p, QStringLiteral("&2. Szczegóły"));
    connect(m_btnGenerujRW, &QPushButton::clicked, this, [this] { Guarded([this] { GenerujRW(); }); });
    // Leaving the edit looks the index up again, which refreshes name, unit, price and recipes and
    // decides whether the item is known.
    connect(edIndeks, &QLineEdit::editingFinished, this, [this] { Guarded([this] { pokazIndeks(); }); });
    // The unit quantity depends on the amount typed, so it is recalculated before the row is
    // saved.
    connect(edIlosc, &QLineEdit::editingFinished, this, [this] { pokazIloscJednostkowa(); });
    // The search is limited to the card number of the current row, so an index from another card
    // cannot be picked by mistake.
    connect(m_btnSzukaj, &QPushButton::clicked, this, [this] {
        if (!F_Search)
            return;
        F_Search->ShowSearch(QStringLiteral("tblKartOp"), false, m_btnSzukaj);
        // Fixed after the search lays out the keys of its table, which would drop it.
        F_Search->SetKeyValue(QStringLiteral("WK"),
                              m_szcz->active() ? m_szcz->fieldByName(QStringLiteral("WK")).asString() : QString(),
                              true);
    });
    // The combo is not bound to the field and has to write it. The choice is also stored as the
    // starting value for the next new item, which nowaPozycja reads.
    connect(m_edWK, &QComboBox::activated, this, [this] {
        if (m_szcz->isEditing()) {
            m_szcz->fieldByName(QStringLiteral("WK")).setValue(m_edWK->currentData());
            WriteRegValue(sekcja(), QStringLiteral("SavedValueOfKey_WK"), m_edWK->currentData().toString());
        }
    });
    // Stores the recipe's UID, not its text. Outside editing the choice is ignored, because the
    // row cannot take it.
    connect(m_listReceptura, &QComboBox::activated, this, [this] {
        if (m_szcz->isEditing())
            m_szcz->fieldByName(QStringLiteral("UID_Receptura")).setValue(m_listReceptura->currentData());
    });
}

// Page 3: the downtimes.
void TF_tsl_NryZlecen::budujStronePrzestojow(TDataSource* dsPrzest) {
    auto* p = new QWidget;
    p->setObjectName(QStringLiteral("tsPrzestoje"));
    auto* pv = new QVBoxLayout(p);
    // Third in m_gridy, which makes it page 2 for the CSV export.
    m_gridy << MakeGrid(QStringLiteral("dbgPrzestoje"), m_przest);
    pv->addWidget(m_gridy.last(), 1);
    QWidget* ed = MakeFormPanel(QStringLiteral("panPrzestoje"), kPrzestoj, dsPrzest);
    // Column 3 holds the description and takes the spare width, so the time fields keep their
    // size.
    static_cast<QGridLayout*>(ed->layout())->setColumnStretch(3, 1);
    m_edSymbol = FormWidget<QComboBox>(ed, "edSymbol");
    auto* koniec = FormWidget<QPushButton>(ed, "btnGenEndDate");
    pv->addWidget(ed);
    m_navPrzestoje = MakeNavigator(m_przest, QStringLiteral("navPrzestoje"));
    m_navPrzestoje->EditEnable = ed;
    m_navPrzestoje->EditFocus = m_edSymbol;
    pv->addWidget(m_navPrzestoje);
    m_pages->addTab(p, QStringLiteral("&3. Przestoje"));
    // Writes the symbol held as item data, while the combo shows it together with its description.
    connect(m_edSymbol, &QComboBox::activated, this, [this] {
        if (m_przest->isEditing())
            m_przest->fieldByName(QStringLiteral("Symbol")).setValue(m_edSymbol->currentData());
    });
    // Sets the end to the present minute, cut in the same way as the start. A downtime entered and
    // ended within one minute therefore has equal times.
    connect(koniec, &QPushButton::clicked, this, [this] {
        if (m_przest->isEditing()) {
            const QDateTime t = Clock::now();
            m_przest->fieldByName(QStringLiteral("DataDo"))
                .setValue(QDateTime(t.date(), QTime(t.time().hour(), t.time().minute())));
        }
    });
}

// Page 4: the files of the current item.
void TF_tsl_NryZlecen::budujStroneDokumentow(TDataSource* dsDok) {
    auto* p = new QWidget;
    p->setObjectName(QStringLiteral("tsDokumenty"));
    auto* pv = new QVBoxLayout(p);
    // Fourth in m_gridy, which makes it page 3 for the CSV export.
    m_gridy << MakeGrid(QStringLiteral("dbgDokumenty"), m_dok);
    pv->addWidget(m_gridy.last(), 1);
    // Only the description can be typed. The file name and date are set by ZaladujPlik, so they
    // have no edits here.
    m_panEdDokOpis = new QWidget;
    m_panEdDokOpis->setObjectName(QStringLiteral("panEdDokOpis"));
    auto* g = new QHBoxLayout(m_panEdDokOpis);
    TZorv_DBEdit* opis = MakeDBEdit(m_panEdDokOpis, QStringLiteral("edDokumentyOpis"), dsDok, QStringLiteral("Opis"));
    g->addWidget(new QLabel(QStringLiteral("Opis")));
    g->addWidget(opis, 1);
    g->addWidget(label(QStringLiteral("labPlik")));
    pv->addWidget(m_panEdDokOpis);
    auto* bar = new QHBoxLayout;
    m_navDokumenty = MakeNavigator(m_dok, QStringLiteral("navDokumenty"));
    // No EditEnable is given here, unlike on the other pages; the panel is switched in
    // OnChangeState and in PobierzDokumenty.
    m_navDokumenty->EditFocus = opis;
    bar->addWidget(m_navDokumenty, 1);
    m_btnLoad = button(QStringLiteral("btnLoad"), QStringLiteral("Załaduj"));
    m_btnOpen = button(QStringLiteral("btnOpen"), QStringLiteral("Otwórz"));
    bar->addWidget(m_btnLoad);
    bar->addWidget(m_btnOpen);
    pv->addLayout(bar);
    m_pages->addTab(p, QStringLiteral("&4. Dokumenty"));
    connect(m_btnLoad, &QPushButton::clicked, this, [this] { Guarded([this] { ZaladujPlik(); }); });
    connect(m_btnOpen, &QPushButton::clicked, this, [this] { Guarded([this] { OtworzPlik(); }); });
}

TF_tsl_NryZlecen::~TF_tsl_NryZlecen() = default;

// Restores the last customer and the summary switch, then loads the orders. A customer selected in
// an open search window takes precedence over the saved one.
void TF_tsl_NryZlecen::AfterShowData() {
    const QString id = ReadRegValue(sekcja(), QStringLiteral("IDKlienta"));
    // A setting that could not be read leaves the customer empty, which lists the orders of all
    // customers.
    m_edOdbiorca->setText(id == PrefsOperationError ? QString() : id);
    const QString podsum = ReadRegValue(sekcja(), QStringLiteral("PodsumowaniaWlaczone"));
    // Counts as switched on when nothing was saved. Otherwise only "T" switches it on, the value
    // closeEvent writes.
    m_cbPodsumowanie->setChecked(podsum == PrefsOperationError || podsum == QLatin1String("T"));
    if (!m_cbPodsumowanie->isChecked())
        m_labPodsumowanie->setText(QStringLiteral("... podsumowania wyłaczone ..."));
    if (F_Search && F_Search->isVisible()) {
        bool ok = false;
        const int id2 = F_Search->GetKeyValue(QStringLiteral("IDODbiorcy")).toInt(&ok);
        // Text that is not a number, or a negative one, leaves the saved customer in place.
        if (ok && id2 >= 0)
            m_edOdbiorca->setText(QString::number(id2));
        F_Search->close();
    }
    // setText does not emit editingFinished, so the check and the loading have to be called here,
    // in this order.
    SprawdzOdbiorce();
    PobierzZlecenia();
}

// Saves the text of the customer edit as typed, even if no such customer was found; the next
// opening checks it again.
void TF_tsl_NryZlecen::closeEvent(QCloseEvent* e) {
    WriteRegValue(sekcja(), QStringLiteral("IDKlienta"), m_edOdbiorca->text());
    WriteRegValue(sekcja(), QStringLiteral("PodsumowaniaWlaczone"),
                  m_cbPodsumowanie->isChecked() ? QStringLiteral("T") : QStringLiteral("N"));
    // Stopped so that no summary query starts after the window has been closed.
    m_timer.stop();
    // The search window keeps pointing at the order the user left.
    if (F_Search && m_zlec)
        F_Search->SearchCurrentRecord(m_zlec);
    TDataWindow::closeEvent(e);
}

// Prints the current order. While it is being edited the print is refused, as the report is given
// only the UID and would not see values not yet saved.
void TF_tsl_NryZlecen::FillReportParams(TReportRequest& r) const {
    r.AddWindowParam();
    r.Template.Dokument = QStringLiteral("L");
    if (RefusePrintWhileEditing(r, m_zlec))
        return;
    r.Params.SetValue(QStringLiteral("ZlecenieUID"), m_zlecenieUID);
    r.Template.UID = m_zlecenieUID;
}

// Turns the typed number into m_idOdbiorcy and shows the name. The ID is accepted only if the
// database knows it; an empty edit, letters or an unknown number leave -1, meaning no particular
// customer.
void TF_tsl_NryZlecen::SprawdzOdbiorce() {
    m_idOdbiorcy = -1;
    m_labFirma->clear();
    bool ok = false;
    const int id = m_edOdbiorca->text().trimmed().toInt(&ok);
    if (!ok || !MyDB)
        return;
    // The ID is set after the name has been found, so a failed query cannot leave a number that
    // was never confirmed.
    try {
        const std::optional<QString> nazwa = ProdukcjaDb::NazwaKlienta(MainConnection(), id);
        if (nazwa) {
            m_labFirma->setText(*nazwa);
            m_idOdbiorcy = id;
        }
    } catch (const EDatabaseError&) {
        LogCaughtError(QStringLiteral("TF_tsl_NryZlecen.SprawdzKlienta"), std::current_exception());
        m_labFirma->clear(); // the check is a convenience: a failure leaves every client shown
    }
}

// Reloads the whole window from the filters. The order matters: the orders set m_zlecenieUID for
// the items and downtimes, and the files need the current item as well.
void TF_tsl_NryZlecen::PobierzZlecenia() {
    // Reopening the query would throw away the order being edited, so it is skipped then, while
    // the dependent lists still refresh.
    if (!m_zlec->isEditing()) {
        const TBoundSql q = ProdukcjaDb::ListaZlecen(m_idOdbiorcy, m_nrMag, !m_tylkoBiezace->isChecked());
        ReopenQuery(m_zlec, q.sql, q.params);
    }
    ustawPrzyciski();
    PobierzPozycje();
    PobierzPrzestoje();
    PobierzDokumenty();
}

// Decides from the present state which navigator buttons are offered. It has to run after each
// change of customer, warehouse, order, item or m_indeksZnany.
void TF_tsl_NryZlecen::ustawPrzyciski() {
    const bool zlecenia = !pusty(m_zlec);
    m_btnGenRWDlaZlecenia->setEnabled(zlecenia && !m_zlec->isEditing());
    // A new order takes both its customer and its warehouse from the filters, so both must be
    // known. Otherwise bit 1u, the add button, is removed.
    m_navMain->setButtons(m_idOdbiorcy >= 0 && m_nrMag >= 0 ? AllNavButtons : TZorvNavButtons(AllNavButtons & ~1u));
    const TZorvNavButtons bezDodaj = TZorvNavButtons(AllNavButtons & ~1u);
    // Three cases: customer, order and known index give all buttons; a known index alone gives all
    // but adding; an unknown index also takes away the buttons of bits 2u and 4u.
    m_navDetail->setButtons(m_idOdbiorcy >= 0 && zlecenia && m_indeksZnany ? AllNavButtons
                            : m_indeksZnany                                ? bezDodaj
                                                                           : TZorvNavButtons(bezDodaj & ~(2u | 4u)));
    m_navPrzestoje->setButtons(m_idOdbiorcy >= 0 && zlecenia ? AllNavButtons : bezDodaj);
    // A file row copies WK and Indeks from the current item, so without an item none can be added.
    m_navDokumenty->setButtons(!pusty(m_szcz) ? AllNavButtons : bezDodaj);
}

// Shows the items of the order in m_zlecenieUID. An item being edited is left alone, but the
// buttons are brought up to date in either case.
void TF_tsl_NryZlecen::PobierzPozycje() {
    if (!m_szcz->isEditing()) {
        const TBoundSql q = ProdukcjaDb::PozycjeZlecenia(m_zlecenieUID);
        ReopenQuery(m_szcz, q.sql, q.params);
    }
    ustawPrzyciski();
}

// Unlike the items, the downtimes do not influence any other page, so nothing more needs
// refreshing.
void TF_tsl_NryZlecen::PobierzPrzestoje() {
    if (m_przest->isEditing())
        return;
    const TBoundSql q = ProdukcjaDb::PrzestojeZlecenia(m_zlecenieUID);
    ReopenQuery(m_przest, q.sql, q.params);
}

// Loads the files of the current item. Without an order or an item the query gets WK -1 and an
// empty index.
void TF_tsl_NryZlecen::PobierzDokumenty() {
    if (m_dok->isEditing())
        return;
    const bool jest = !pusty(m_zlec) && !pusty(m_szcz);
    const TBoundSql q = ProdukcjaDb::DokumentyPozycji(
        m_zlecenieUID, jest ? int(m_szcz->fieldByName(QStringLiteral("WK")).asInteger()) : -1,
        jest ? m_szcz->fieldByName(QStringLiteral("Indeks")).asString() : QString());
    ReopenQuery(m_dok, q.sql, q.params);
    // Set here as well as in OnChangeState, because reopening the query is not a change of the
    // navigator's editing state.
    m_panEdDokOpis->setEnabled(m_dok->isEditing());
    m_btnLoad->setEnabled(m_dok->isEditing());
    m_btnOpen->setEnabled(!m_dok->isEditing());
    ustawPrzyciski();
}

// Runs whenever another order becomes current and passes its UID to the rest of the window. The
// items, downtimes and files are not fetched here; that happens when their page is opened or the
// filters are applied.
void TF_tsl_NryZlecen::zlecenieScrolled() {
    // The first order typed into an empty list already has a UID, so an empty dataset counts as
    // "no order" only outside editing.
    m_zlecenieUID =
        pusty(m_zlec) && !m_zlec->isEditing() ? QString() : m_zlec->fieldByName(QStringLiteral("UID")).asString();
    UruchomPodsumowanie();
    if (!MyDB || !m_zlec->active())
        return;
    Guarded([this] {
        const bool jest = !pusty(m_zlec) || m_zlec->isEditing();
        // The order stores only employee UIDs, and these edits are not bound to a field, so the
        // names are looked up for each row.
        m_edMajster->setText(
            jest ? ProdukcjaDb::NazwiskoPracownika(MainConnection(),
                                                   m_zlec->fieldByName(QStringLiteral("UID_Pracownika")).asString())
                 : QString());
        m_edKierZlec->setText(
            jest ? ProdukcjaDb::NazwiskoPracownika(
                       MainConnection(), m_zlec->fieldByName(QStringLiteral("UID_Pracownika_kier")).asString())
                 : QString());
        // Prices of an order in a foreign currency show that currency.
        if (TField* cena = m_szcz->active() ? m_szcz->findField(QStringLiteral("Cena")) : nullptr) {
            // Compared in capitals, so "eur" and "EUR" are the same. With another base currency
            // the price format becomes "0.00 EUR"; for the base currency the special format is
            // removed.
            const QString wal = jest ? m_zlec->fieldByName(QStringLiteral("Waluta")).asString().toUpper() : QString();
            const bool obca = !wal.isEmpty() && SysVars && wal != SysVars->WAL.toUpper();
            cena->DisplayFormat = obca ? QStringLiteral("0.00 ") + wal : QString();
        }
    });
}

// Refreshes the labels and combos that are not bound to the item's fields. Recipes are loaded with
// false, because merely moving to a row must not change it.
void TF_tsl_NryZlecen::pozycjaScrolled() {
    if (pusty(m_szcz)) {
        m_lblJM->clear();
        m_labNazwaIndeksu->clear();
        m_lblDivInfo->clear();
    } else {
        m_lblJM->setText(m_szcz->fieldByName(QStringLiteral("JM")).asString());
        m_labNazwaIndeksu->setText(QLatin1Char(' ') + m_szcz->fieldByName(QStringLiteral("Nazwa")).asString());
        const std::optional<Currency> w = m_szcz->fieldByName(QStringLiteral("WartoscPodzialu")).asCurrency();
        m_lblDivInfo->setText(QStringLiteral("Ilość jednostkowa: %1").arg(liczba3(w.value_or(Currency()))));
        // A card number that is not in the list gives -1, and the combo then shows nothing instead
        // of the previous item's card.
        const int wk = m_edWK->findData(m_szcz->value(QStringLiteral("WK")));
        m_edWK->setCurrentIndex(wk);
    }
    Guarded([this] { wczytajReceptury(false); });
    UruchomPodsumowanie();
}

// Fills in a new order from the filters and the customer's data. The number is proposed from the
// mask, the warehouse and today's date, and the user can still change it.
void TF_tsl_NryZlecen::nowyNaglowek() {
    m_zlec->fieldByName(QStringLiteral("UID")).setValue(nowyUID());
    m_zlec->fieldByName(QStringLiteral("IDOdbiorcy")).setValue(m_idOdbiorcy);
    m_zlec->fieldByName(QStringLiteral("NrMag")).setValue(m_nrMag);
    m_zlec->fieldByName(QStringLiteral("Arch")).setValue(false);
    m_zlec->fieldByName(QStringLiteral("NrZlecenia"))
        .setValue(ProdukcjaDb::NowyNrZlecenia(MainConnection(), m_maskaNr, m_nrMag, Clock::today()));
    m_zlec->fieldByName(QStringLiteral("DataRozpoczecia")).setValue(QDateTime(Clock::today(), QTime()));
    QString waluta = ProdukcjaDb::WalutaKlienta(MainConnection(), m_idOdbiorcy);
    // The customer's own currency comes first; the base currency is used only when the customer
    // has none.
    if (waluta.isEmpty() && SysVars)
        waluta = SysVars->WAL;
    m_zlec->fieldByName(QStringLiteral("Waluta")).setValue(waluta);
    // The row has its UID only now, so m_zlecenieUID is set again. Otherwise it could still hold
    // the value from before the insert.
    zlecenieScrolled();
}

// Links the new item to the order and proposes the card number used last time. If none was saved
// as a number, the first card in the list is taken.
void TF_tsl_NryZlecen::nowaPozycja() {
    m_szcz->fieldByName(QStringLiteral("UID_MainTab")).setValue(m_zlecenieUID);
    const QString wk = ReadRegValue(sekcja(), QStringLiteral("SavedValueOfKey_WK"));
    bool ok = false;
    const int n = wk.toInt(&ok);
    if (ok)
        m_szcz->fieldByName(QStringLiteral("WK")).setValue(n);
    else if (m_edWK->count() > 0)
        m_szcz->fieldByName(QStringLiteral("WK")).setValue(m_edWK->itemData(0));
    // Setting the field does not move the combo, so it is matched by hand.
    m_edWK->setCurrentIndex(m_edWK->findData(m_szcz->value(QStringLiteral("WK"))));
}

// Looks up the typed index and shows its name and unit. While the item is being edited it also
// proposes the sale price for this order and, through wczytajReceptury, a recipe.
void TF_tsl_NryZlecen::pokazIndeks() {
    if (!m_szcz->active())
        return;
    const QString indeks = m_szcz->fieldByName(QStringLiteral("Indeks")).asString().trimmed();
    QString nazwa, jm;
    if (!indeks.isEmpty()) {
        const int wk = int(m_szcz->fieldByName(QStringLiteral("WK")).asInteger());
        const std::optional<ProdukcjaDb::TIndeks> i = ProdukcjaDb::Indeks(MainConnection(), wk, indeks);
        // Kept for ustawPrzyciski, which withdraws buttons from the item navigator while the index
        // is unknown. An empty index leaves the last result unchanged.
        m_indeksZnany = i.has_value();
        if (!i) {
            nazwa = QStringLiteral("indeks nieznaleziony");
            jm = QStringLiteral("???");
        } else {
            nazwa = i->nazwa;
            jm = i->jm;
            // The price is written only during editing, so looking at a saved item does not alter
            // it. When the lookup gives no price, the one in the row stays.
            if (m_szcz->isEditing())
                if (const std::optional<QString> cena =
                        ProdukcjaDb::CenaSprzedazyZlec(MainConnection(), G().CurrentMag, wk, indeks, m_zlecenieUID))
                    m_szcz->fieldByName(QStringLiteral("Cena")).setValue(*cena);
        }
        ustawPrzyciski();
    }
    m_labNazwaIndeksu->setText(nazwa.isEmpty() ? QString() : QLatin1Char(' ') + nazwa);
    m_lblJM->setText(jm);
    // Passes true, so an item without a recipe gets the first one on the list.
    wczytajReceptury(true);
}

// Lists the recipes of the current index and selects the one stored in the row. With ustawPierwsza
// a missing recipe is filled in, but only during editing.
void TF_tsl_NryZlecen::wczytajReceptury(bool ustawPierwsza) {
    m_listReceptura->clear();
    // A new item in an empty list must still get its recipes, hence the second test for editing.
    if (!MyDB || (pusty(m_szcz) && !m_szcz->isEditing()))
        return;
    const int wk = int(m_szcz->fieldByName(QStringLiteral("WK")).asInteger());
    const QString indeks = m_szcz->fieldByName(QStringLiteral("Indeks")).asString();
    for (const DbRow& r : ProdukcjaDb::RecepturyIndeksu(MainConnection(), wk, indeks))
        m_listReceptura->addItem(r.str(QStringLiteral("Nr")) + QStringLiteral(" - ") + r.str(QStringLiteral("Nazwa")),
                                 r.value(QStringLiteral("UID")));
    TField& rec = m_szcz->fieldByName(QStringLiteral("UID_Receptura"));
    // Only an empty field is filled, so a recipe already chosen by the user is not replaced by the
    // first one.
    if (ustawPierwsza && m_szcz->isEditing() && rec.isNull() && m_listReceptura->count() > 0)
        rec.setValue(m_listReceptura->itemData(0));
    m_listReceptura->setCurrentIndex(m_listReceptura->findData(rec.value()));
}

// Calculates the unit quantity for the amount in the row. The amount goes to the database as text,
// so an unreadable one appears as a database error, which is logged without disturbing the user.
void TF_tsl_NryZlecen::pokazIloscJednostkowa() {
    if (!m_szcz->active() || !MyDB)
        return;
    try {
        const std::optional<QString> p =
            ProdukcjaDb::IloscJednostkowa(MainConnection(), int(m_szcz->fieldByName(QStringLiteral("WK")).asInteger()),
                                          m_szcz->fieldByName(QStringLiteral("Indeks")).asString(),
                                          m_szcz->fieldByName(QStringLiteral("Ilosc")).asString());
        m_lblDivInfo->setText(
            p ? QStringLiteral("Ilość jednostkowa: %1").arg(liczba3(Currency::tryParse(*p).value_or(Currency())))
              : QStringLiteral("... Nie pobrano ilości jednostkowej"));
    } catch (const EDatabaseError&) {
        LogCaughtError(QStringLiteral("TF_tsl_NryZlecen.Ilosc"), std::current_exception());
        return; // an unreadable quantity keeps the text as it was
    }
}

void TF_tsl_NryZlecen::sprawdzajDaty() {
    // An order starts no later than it ends and is realised: a date typed against that is refused as it is typed,
    // naming the date it crosses, and stays in its edit to be corrected; the other date is left as it was.
    const auto data = [this](const char* pole) {
        // An empty field becomes an invalid date, which the checks below ignore. Orders with open
        // dates can therefore be entered.
        const TField& f = m_zlec->fieldByName(QString::fromLatin1(pole));
        return f.isNull() ? QDate() : f.asDate();
    };
    // Compares a new start date with the end date first and then with the realisation date, and
    // reports the first conflict. A start on the 10th is refused if the end is on the 8th; equal
    // days are allowed.
    SetFieldCheck(this, m_zlec, QStringLiteral("DataRozpoczecia"), [data](const QVariant& v) -> QString {
        const QDate d = v.toDate();
        for (const auto& [pole, nazwa] :
             {std::pair{"DataZakonczenia", "zakończenia"}, {"DataRealizacji", "realizacji"}})
            if (const QDate inna = data(pole); d.isValid() && inna.isValid() && d > inna)
                return QStringLiteral("data %1 jest po dacie %2 (%3)")
                    .arg(DateText(d), QString::fromUtf8(nazwa), DateText(inna));
        return {};
    });
    // Serves both later dates, as each is compared only with the start. The end and realisation
    // dates are not compared with each other.
    const auto poStarcie = [data](const QVariant& v) -> QString {
        const QDate d = v.toDate(), start = data("DataRozpoczecia");
        if (d.isValid() && start.isValid() && d < start)
            return QStringLiteral("data %1 jest przed datą rozpoczęcia (%2)").arg(DateText(d), DateText(start));
        return {};
    };
    SetFieldCheck(this, m_zlec, QStringLiteral("DataZakonczenia"), poStarcie);
    SetFieldCheck(this, m_zlec, QStringLiteral("DataRealizacji"), poStarcie);
}

// Asks for a new summary after the pause. The orders page respects the check box, the items page
// always shows its summary, and the other pages have none.
void TF_tsl_NryZlecen::UruchomPodsumowanie() {
    const int strona = m_pages->currentIndex();
    if ((m_cbPodsumowanie->isChecked() && strona == 0) || strona == 1) {
        m_labPodsumowanie->setText(QStringLiteral(" (pobieranie danych..)"));
        // Restarting puts the pause back to its full length: moves at 0, 200 and 400 ms lead to
        // one query at about 900 ms.
        m_timer.stop();
        m_timer.start();
    }
}

// Runs when the pause is over, so page and rows are examined again; they may have changed since
// the request.
void TF_tsl_NryZlecen::PokazPodsumowanie() {
    m_timer.stop();
    const int strona = m_pages->currentIndex();
    // The totals are read from saved data, so an order or item being edited gets no summary.
    const bool naglowki = strona == 0 && !pusty(m_zlec) && !m_zlec->isEditing();
    // An item also needs its order, because the query is made by the order's number.
    const bool pozycje = strona == 1 && !pusty(m_szcz) && !m_szcz->isEditing() && !pusty(m_zlec);
    if (!naglowki && !pozycje) {
        m_labPodsumowanie->setText(QStringLiteral("... pobranie podsumowania niemożliwe"));
        return;
    }
    // The setting is passed to both forms of the query. Only "1" switches it on; without system
    // settings it is off.
    const bool wNaglowku =
        SysVars &&
        SysVars->GetValueT(QStringLiteral("Zlecenia"), QStringLiteral("ZlecInHdr")).trimmed() == QLatin1String("1");
    const QString nr = m_zlec->fieldByName(QStringLiteral("NrZlecenia")).asString();
    // For an item the query is narrowed by card number and index; for an order it covers all
    // items.
    std::optional<ProdukcjaDb::TPodsumowanie> p;
    if (pozycje)
        p = ProdukcjaDb::Podsumowanie(MainConnection(), nr, wNaglowku,
                                      int(m_szcz->fieldByName(QStringLiteral("WK")).asInteger()),
                                      m_szcz->fieldByName(QStringLiteral("Indeks")).asString());
    else
        p = ProdukcjaDb::Podsumowanie(MainConnection(), nr, wNaglowku);
    if (!p) {
        m_labPodsumowanie->clear();
        return;
    }
    // The totals arrive as text; an empty or unreadable one is shown as zero with three decimals.
    auto q = [](const QString& s) { return liczba3(Currency::tryParse(s).value_or(Currency())); };
    m_labPodsumowanie->setText(QStringLiteral("%1 Przych.: %2. Rozch.: %3. Sprzedaż: %4")
                                   .arg(pozycje ? QStringLiteral("Bieżący indeks:") : QStringLiteral("Ogółem:"),
                                        q(p->przychod), q(p->rozchod), q(p->sprzedaz)));
}

void TF_tsl_NryZlecen::zmianaStrony(int index) {
    // Leaving a page with pending edits only warns: the page changes anyway.
    const struct {
        TDataSet* ds;
        const char* slowo;
    } test[] = {{m_szcz, "Szczegóły"}, {m_zlec, "Zlecenia"}, {m_przest, "Przestoje"}, {m_dok, "Dokumenty"}};
    if (m_poprzedniaStrona >= 0 && m_poprzedniaStrona < 4 && test[m_poprzedniaStrona].ds->isEditing())
        ShowWarningBox(this, QStringLiteral("Informacja"),
                       QString::fromUtf8(test[m_poprzedniaStrona].slowo) +
                           QStringLiteral(" są w stanie edycji. Zapisz lub porzuć zmiany"));
    m_poprzedniaStrona = index;
    // The customer can be changed only on the orders page, where the effect on the list can be
    // seen.
    m_btnPlatnik->setEnabled(index == 0);
    m_edOdbiorca->setEnabled(index == 0);
    m_cbPodsumowanie->setVisible(index == 0);
    switch (index) {
    case 0:
        // The text left by another page must be replaced here, either by a new summary or by the
        // note that summaries are off.
        if (m_cbPodsumowanie->isChecked())
            UruchomPodsumowanie();
        else
            m_labPodsumowanie->setText(QStringLiteral("... podsumowania wyłaczone ..."));
        break;
    case 1:
        // Scrolling the orders does not load their items, so they are fetched when the page is
        // opened.
        PobierzPozycje();
        UruchomPodsumowanie();
        break;
    case 2:
        PobierzPrzestoje();
        m_labPodsumowanie->setText(QStringLiteral("... podsumowanie niedostępne ..."));
        break;
    default:
        // Queried on opening, as another order or item may have become current in the meantime.
        PobierzDokumenty();
        break;
    }
}

// Both file actions treat an empty result as "not configured" and tell the user so.
QString TF_tsl_NryZlecen::folderDokumentow() const {
    return ZalacznikiZlecen::Folder(
        SysVars ? SysVars->GetValueT(QStringLiteral("Zlecenia"), QStringLiteral("SciezkaDokum")) : QString());
}

// Copies a chosen file into the documents folder and names it in the row being edited. The fields
// change only after the copy has succeeded, so the row does not refer to a file that was not
// copied.
void TF_tsl_NryZlecen::ZaladujPlik() {
    if (!m_dok->isEditing())
        return;
    const QString folder = folderDokumentow();
    if (folder.isEmpty()) {
        info(QStringLiteral("Nie ustawiono ścieżki dokumentów"));
        return;
    }
    const QString zrodlo =
        ChooseFile(this, {TPytanieOPlik::Otworz,
                          QString(),
                          QDir::currentPath(),
                          QStringLiteral("Pliki PDF (*.PDF *.pdf);;Pliki JPG (*.JPG *.jpg);;Wszystkie pliki (*)"),
                          {},
                          {}});
    // The user may cancel the dialog. Editing is tested again because the window can change state
    // while the dialog is open.
    if (zrodlo.isEmpty() || !m_dok->isEditing())
        return;
    // The copy's name is built from today's date, the item's index and the source name, so loading
    // the same file twice on one day can meet an existing copy.
    const QString nazwa =
        ZalacznikiZlecen::NazwaKopii(Clock::today(), m_dok->fieldByName(QStringLiteral("Indeks")).asString(), zrodlo);
    const std::optional<QString> cel = ZalacznikiZlecen::Sciezka(folder, nazwa);
    // Another row may already use the existing file, so it is replaced only on an explicit yes;
    // the preset answer is no.
    if (cel && QFile::exists(*cel) &&
        AskYesNo(QStringLiteral("Plik %1 już jest w folderze dokumentów. Zastąpić go?").arg(nazwa), mrNo) != mrYes)
        return;
    if (!ZalacznikiZlecen::Kopiuj(zrodlo, folder, nazwa)) {
        info(QStringLiteral("Nie załadowano pliku - problem z ustawieniami, bądź dostępem"));
        return;
    }
    TField& opis = m_dok->fieldByName(QStringLiteral("Opis"));
    // A description typed by the user is kept. Otherwise the file name without its last extension
    // is used, cut to 30 characters: "plan.v2.pdf" gives "plan.v2".
    if (opis.asString().trimmed().isEmpty())
        opis.setValue(QFileInfo(zrodlo).completeBaseName().left(30));
    m_dok->fieldByName(QStringLiteral("FileName")).setValue(nazwa);
    m_dok->fieldByName(QStringLiteral("DataDodania")).setValue(QDateTime(Clock::today(), QTime()));
}

// Opens the file of the saved row in the program the desktop assigns to its type. A missing
// setting, a missing file and a missing program each have their own message.
void TF_tsl_NryZlecen::OtworzPlik() {
    const QString folder = folderDokumentow();
    if (folder.isEmpty()) {
        info(QStringLiteral("Nie ustawiono ścieżki dokumentów"));
        return;
    }
    if (pusty(m_dok) || m_dok->isEditing())
        return;
    const QString nazwa = m_dok->fieldByName(QStringLiteral("FileName")).asString();
    if (nazwa.isEmpty())
        return;
    const std::optional<QString> sciezka = ZalacznikiZlecen::Sciezka(folder, nazwa);
    // Besides a missing file this also refuses a folder, since only a regular file is to be
    // opened.
    if (!sciezka || !QFileInfo(*sciezka).isFile()) {
        info(QStringLiteral("Plik nie istnieje lub nie masz dostępu"));
        return;
    }
    if (!OpenWithDesktop(QUrl::fromLocalFile(*sciezka)))
        info(QStringLiteral("Nie masz programu, który otwiera tego typu pliki"));
}

// Removes the file from the folder after its row was deleted. The tests run from cheap to costly:
// the row in the dataset, the path, then a query for other rows.
void TF_tsl_NryZlecen::poUsunieciuPliku(const QString& plik, const QString& uid) {
    // Only once the row is really gone, only a bare name inside the folder, and never a file another row names.
    if (m_dok->locate({QStringLiteral("UID")}, {uid}))
        return;
    const std::optional<QString> sciezka = ZalacznikiZlecen::Sciezka(folderDokumentow(), plik);
    // Several rows can name the same file, so it stays on disk until the last of them is gone.
    if (!sciezka || ProdukcjaDb::InnePlikiOTejNazwie(MainConnection(), plik, uid) > 0)
        return;
    QFile::remove(*sciezka);
}

// Brings choices from the search window back into the form: when an edit gets the focus again, the
// selected value is taken over. It also handles Delete in the employee edits and Enter in the
// index edit.
bool TF_tsl_NryZlecen::eventFilter(QObject* o, QEvent* e) {
    if ((o == m_edMajster || o == m_edKierZlec) && m_zlec->isEditing()) {
        // The foreman and the manager: taken from the search window's employee, Delete takes them away.
        QLineEdit* ed = static_cast<QLineEdit*>(o);
        // The same code serves both roles, and the edit that received the event decides which UID
        // field is written.
        TField& f = m_zlec->fieldByName(o == m_edMajster ? QStringLiteral("UID_Pracownika")
                                                         : QStringLiteral("UID_Pracownika_kier"));
        if (e->type() == QEvent::FocusIn && F_Search) {
            const QVariant v = F_Search->GetResultValue(QStringLiteral("UID"));
            // With nothing chosen in the search the result is null, and the present employee stays
            // when the user only passes through the edit.
            if (!v.isNull()) {
                f.setValue(v);
                Guarded([&] { ed->setText(ProdukcjaDb::NazwiskoPracownika(MainConnection(), v.toString())); });
            }
        } else if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
            // The edit is read-only, so the key would do nothing by itself. Both the stored UID
            // and the shown name have to be cleared.
            f.clear();
            ed->clear();
            return true;
        }
    }
    if (o == m_edIndeks && e->type() == QEvent::FocusIn && m_szcz->isEditing() && F_Search) {
        // Back from the search window: its item is taken.
        const QVariant v = F_Search->GetResultValue(QStringLiteral("Indeks"));
        if (!v.isNull())
            m_szcz->fieldByName(QStringLiteral("Indeks")).setValue(v);
    }
    if (o == m_edIndeks && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // An empty index has nothing to search for, so Enter then goes on to the normal handling.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !m_edIndeks->text().trimmed().isEmpty()) {
            Guarded([this] { SzukajIndeksu(); });
            // The key is consumed, so it does not also count as finishing the edit or as Enter for
            // the window.
            return true;
        }
    }
    return TDataWindow::eventFilter(o, e);
}

// Looks for the text among the indexes of the row's card, and only if nothing is found among the
// names. One hit is taken at once, several open the search window, and none leaves the row
// unchanged.
void TF_tsl_NryZlecen::SzukajIndeksu() {
    if (!m_szcz->isEditing())
        return;
    const QString tekst = m_edIndeks->text().trimmed();
    const int wk = int(m_szcz->fieldByName(QStringLiteral("WK")).asInteger());
    DbRows rows = ProdukcjaDb::SzukajIndeksu(MainConnection(), wk, QStringLiteral("Indeks"), tekst);
    if (rows.isEmpty())
        rows = ProdukcjaDb::SzukajIndeksu(MainConnection(), wk, QStringLiteral("Nazwa"), tekst);
    if (rows.size() == 1) {
        m_szcz->fieldByName(QStringLiteral("Indeks")).setValue(rows.first().str(QStringLiteral("Indeks")));
        // Setting the field in code does not emit editingFinished, so name, unit, price and
        // recipes are fetched here.
        pokazIndeks();
    } else if (rows.size() > 1) {
        m_btnSzukaj->click();
    }
}

// Exports the grid of the given page and returns the proposed file name. An index outside the four
// grids returns an empty text and exports nothing. Apart from the order list, the name contains
// the order's number.
QString TF_tsl_NryZlecen::ZapiszDoCSV(int strona,
                                      const std::function<QString(const QString&, const QString&)>& wybierzPlik) {
    if (strona < 0 || strona >= m_gridy.size())
        return {};
    const QString nazwa =
        strona == 0 ? QStringLiteral("ListaZlecen")
                    : QStringLiteral("Zlecenie_") +
                          (pusty(m_zlec) ? QString() : m_zlec->fieldByName(QStringLiteral("NrZlecenia")).asString());
    // An order number may hold "/", which no file name can.
    const QString plik =
        QString(nazwa).replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    // For order 7/A the proposed name is "Zlecenie_7_A". A caller can pass its own function for
    // choosing the file.
    ExportGridToCSV(m_gridy[strona], plik, this, wybierzPlik);
    return plik;
}

// The column is remembered only when the sort was carried out, so m_kolumnaSortu keeps describing
// the real order of the list.
void TF_tsl_NryZlecen::SortujWg(int kolumna) {
    if (SortujWgTytulu(m_gridy.first(), m_zlec, kolumna))
        m_kolumnaSortu = kolumna;
}

// Opens the issue window for the current item alone. Without a recipe there is nothing to
// calculate materials from, so the call ends quietly.
void TF_tsl_NryZlecen::GenerujRW() {
    if (pusty(m_szcz) || m_szcz->fieldByName(QStringLiteral("UID_Receptura")).isNull())
        return;
    PokazRozchodDlaZlecenia(m_szcz->fieldByName(QStringLiteral("UID_MainTab")).asString(),
                            int(m_szcz->fieldByName(QStringLiteral("WK")).asInteger()),
                            m_szcz->fieldByName(QStringLiteral("Indeks")).asString(), false);
}

// Opens the issue window for the whole order. Items without a recipe are only reported: the issue
// goes on and simply contains no materials for them.
void TF_tsl_NryZlecen::GenerujRWDlaZlecenia() {
    if (pusty(m_zlec))
        return;
    const int bez = ProdukcjaDb::TowaryBezReceptury(MainConnection(), m_zlecenieUID);
    if (bez > 0)
        info(QStringLiteral("W zleceniu jest %1 wyrobów bez przypisanej receptury., Dla nich nie zostaną naliczone "
                            "surowce")
                 .arg(bez));
    // The current item is passed along even for the whole order, as the issue window puts its
    // index into the document header. Without one, -1 and an empty index are sent.
    const bool poz = !pusty(m_szcz);
    PokazRozchodDlaZlecenia(m_zlecenieUID, poz ? int(m_szcz->fieldByName(QStringLiteral("WK")).asInteger()) : -1,
                            poz ? m_szcz->fieldByName(QStringLiteral("Indeks")).asString() : QString(), true);
}

} // namespace kalvero
