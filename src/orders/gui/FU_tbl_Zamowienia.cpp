/*
 * Runs the customer orders window: a filtered list of orders with its header editor on the first
 * page, the current order's lines with their editor and totals on the second. Control passes
 * through zamowienieScrolled, which puts the current order's UID in m_zamUID; the lines, totals,
 * report parameters and generator buttons work from that field. Change handlers hung on the line's
 * fields keep net price, gross price, margin and the client's quantity in step during an edit.
 * Editing a header locks the lines page, and editing a line locks the orders page. The constructor
 * builds datasets and pages first, then connects events, and loads data last, because the first
 * load already uses all of them.
 */
#include "FU_tbl_Zamowienia.h"

#include "FU_DBNav.h"
#include "FU_Dialog.h"
#include "FU_PP_ZamToZlec.h"
#include "FU_Search.h"
#include "FU_SelectPozDoDok.h"
#include "FU_SelectPozDoZam.h"
#include "FU_ZmianaAutonumeru.h"
#include "U_DataSetModel.h"
#include "U_DateField.h"
#include "U_DateText.h"
#include "U_FieldChecks.h"
#include "U_FormPage.h"
#include "U_Globals.h"
#include "U_GridExport.h"
#include "U_IndeksSzukaj.h"
#include "U_MyDB.h"
#include "U_NavDispatch.h"
#include "U_OrdersGui.h"
#include "U_RegPrefs.h"
#include "U_SessionDb.h"
#include "U_Sounds.h"
#include "U_SysVars.h"
#include "U_WinManager.h"
#include "U_ZamowieniaDb.h"
#include "ZorvEditors.h"
#include "ZorvGrids.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QUuid>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace kalvero {

namespace {

using namespace OrdersGui;

// Two choices are kept under this section between sessions: ZamState, the state filter saved on
// closing, and WK, the last value picked in the line editor, which nowaPozycja gives to new lines.
QString sekcja() {
    return QStringLiteral("WinPrefs\\F_tbl_Zamowienia");
}

// The columns of the orders list.
QList<FieldSetup> kolumnyZamowien() {
    return {{QStringLiteral("Nr"), QStringLiteral("Nr"), 6},
            {QStringLiteral("NrZamKlienta"), QStringLiteral("Nr zam. klienta"), 14},
            {QStringLiteral("IDOdbiorcy"), QStringLiteral("ID odbiorcy"), 6},
            {QStringLiteral("NazwaFirmy"), QStringLiteral("Nazwa firmy"), 28},
            {QStringLiteral("Data"), QStringLiteral("Data"), 10, QLatin1String(kDateFormat)},
            {QStringLiteral("TerminRealizacji"), QStringLiteral("Termin"), 5},
            {QStringLiteral("Stan"), QStringLiteral("Stan"), 16},
            {QStringLiteral("KontaktowyEmail"), QStringLiteral("Kontaktowy adres e-mail"), 20},
            {QStringLiteral("StanEmail"), QStringLiteral("Stan e-mail"), 16},
            {QStringLiteral("Dok_KodDok"), QStringLiteral("Kod dok."), 5},
            {QStringLiteral("Dok_NrMag"), QStringLiteral("Nr mag."), 4},
            {QStringLiteral("Waluta"), QStringLiteral("Waluta"), 4},
            {QStringLiteral("SposobZaplaty"), QStringLiteral("Sposób zapł."), 12},
            {QStringLiteral("TerminZaplDni"), QStringLiteral("Termin zapł."), 5}};
}

// The columns of an order's lines.
QList<FieldSetup> kolumnyPozycji() {
    // The 0.00 of the two price columns is only a starting format. zamowienieScrolled sets it
    // again for each order and adds the currency code when the order is in a foreign currency.
    return {{QStringLiteral("PozZam"), QStringLiteral("Poz zam."), 5},
            {QStringLiteral("WK"), QStringLiteral("WK"), 3},
            {QStringLiteral("Indeks"), QStringLiteral("Indeks"), 14},
            {QStringLiteral("NazwaIndeksu"), QStringLiteral("Nazwa"), 26},
            {QStringLiteral("IloscZamawiana"), QStringLiteral("Ilość"), 10, QStringLiteral("0.000")},
            {QStringLiteral("IloscZrealizowana"), QStringLiteral("Zrealizowano"), 10, QStringLiteral("0.000")},
            {QStringLiteral("CenaZbytuNetto"), QStringLiteral("Cena netto"), 10, QStringLiteral("0.00")},
            {QStringLiteral("CenaZbytuBrutto"), QStringLiteral("Cena brutto"), 10, QStringLiteral("0.00")},
            {QStringLiteral("UpustProcent"), QStringLiteral("Upust %"), 6, QStringLiteral("0.00")},
            {QStringLiteral("IndeksKlienta"), QStringLiteral("Indeks klienta"), 14},
            {QStringLiteral("IloscKlienta"), QStringLiteral("Ilość klienta"), 10, QStringLiteral("0.000")},
            {QStringLiteral("DataReal"), QStringLiteral("Data real."), 10, QLatin1String(kDateFormat)},
            {QStringLiteral("Opis"), QStringLiteral("Opis pozycji"), 30}};
}

// The header editor, in the order the Tab key walks it.
const TFormCell kNaglowek[] = {
    {TCell::Button, "panNr", "Nr [...]", 0, 0, 1, CellFlat},
    {TCell::Label, "labNrZam", "", 0, 1, 1, CellBold},
    {TCell::Label, "labNazwaFirmy", "", 0, 2, 4},
    {TCell::DBEdit, "dbEdIDOdbiorcy", "IDOdbiorcy", 1, 1, 1, CellBox | CellStretch, 1},
    {TCell::Caption, nullptr, "ID odbiorcy", 1, 0},
    {TCell::Button, "btnIDOdbiorcy", "Szukaj", 1, 1, 1, CellBox, 0},
    {TCell::Caption, nullptr, "Nr zam. klienta", 1, 2},
    {TCell::DBEdit, "dbEdNrZamKlienta", "NrZamKlienta", 1, 3},
    {TCell::Caption, nullptr, "Stan", 1, 4},
    {TCell::Combo, "listStan", nullptr, 1, 5},
    {TCell::DBEdit, "dbEdData", "Data", 2, 1},
    {TCell::DBEdit, "dbEdTerminRealizacji", "TerminRealizacji", 2, 3},
    {TCell::Caption, nullptr, "Data", 2, 0},
    {TCell::Caption, nullptr, "Termin", 2, 2},
    {TCell::Caption, nullptr, "Data realizacji", 2, 4},
    {TCell::Edit, "meTerminRealizacji", nullptr, 2, 5},
    {TCell::Caption, nullptr, "Waluta", 3, 0},
    {TCell::DBEdit, "dbEdWaluta", "Waluta", 3, 1},
    {TCell::Caption, nullptr, "Sposób zapł.", 3, 2},
    {TCell::DBEdit, "dbEdSposobZaplaty", "SposobZaplaty", 3, 3},
    {TCell::DBEdit, "dbEdTerminZaplDni", "TerminZaplDni", 3, 5},
    {TCell::Caption, nullptr, "Termin zapł.", 3, 4},
    {TCell::Caption, nullptr, "Kontaktowy adres e-mail", 4, 0},
    {TCell::DBEdit, "dbEdEmail", "KontaktowyEmail", 4, 1, 3, CellAsTyped},
    {TCell::Edit, "edObslPrac", nullptr, 4, 5, 1, CellBox | CellStretch | CellReadOnly | CellFilter, 0},
    {TCell::Button, "btnSzukajPracownika", "&Szukaj", 4, 5, 1, CellBox, 1},
    {TCell::Caption, nullptr, "Obsługuje", 4, 4},
    {TCell::Caption, nullptr, "Uwagi", 5, 0},
    {TCell::DBEdit, "dbMemoUwagi", "Uwagi", 5, 1, 5},
};

// The line editor up to the client's code, which the window places itself, and after it.
const TFormCell kPozycja[] = {
    {TCell::DBEdit, "EdIndeks", "Indeks", 1, 1, 1, CellBox | CellStretch, 1},
    {TCell::Caption, nullptr, "Poz zam.", 0, 0},
    {TCell::DBEdit, "dbEdPozZam", "PozZam", 0, 1},
    {TCell::Caption, nullptr, "WK", 0, 2},
    {TCell::Combo, "EdWK_Szcz", nullptr, 0, 3},
    {TCell::Button, "btnSzukaj_Szcz", "Szukaj", 1, 1, 1, CellBox, 0},
    {TCell::Caption, nullptr, "Indeks", 1, 0},
    {TCell::Label, "labNazwaIndeksu", "", 1, 2, 4},
    {TCell::DBEdit, "dbEdIlosc", "IloscZamawiana", 2, 1},
    {TCell::DBEdit, "dbEdCenaNetto", "CenaZbytuNetto", 2, 3},
    {TCell::DBEdit, "dbEdCenaBrutto", "CenaZbytuBrutto", 2, 5},
    {TCell::Caption, nullptr, "Ilość", 2, 0},
    {TCell::Caption, nullptr, "Cena netto", 2, 2},
    {TCell::Caption, nullptr, "Cena brutto", 2, 4},
    {TCell::Caption, nullptr, "Upust %", 3, 0},
    {TCell::DBEdit, "dbEdUpust", "UpustProcent", 3, 1},
    {TCell::Caption, nullptr, "Indeks klienta", 3, 2},
};
// Kept apart from kPozycja because budujStronePozycji creates the two client-code editors between
// the two tables. Building this part afterwards lets Tab go on from the client's code to these
// cells.
const TFormCell kPozycjaDalej[] = {
    {TCell::Caption, nullptr, "Ilość klienta", 3, 4}, {TCell::DBEdit, "dbEdIloscKlienta", "IloscKlienta", 3, 5},
    {TCell::Caption, nullptr, "Data real.", 4, 0},    {TCell::DBEdit, "dbEdDataReal", "DataReal", 4, 1},
    {TCell::Caption, nullptr, "Zrealizowane", 4, 2},  {TCell::DBCheck, "dbcbZrealizowane", "Zrealizowane", 4, 3},
    {TCell::Caption, nullptr, "Opis pozycji", 5, 0},  {TCell::DBEdit, "dbEdOpis", "Opis", 5, 1, 5},
};

} // namespace

TF_tbl_Zamowienia::TF_tbl_Zamowienia(QWidget* parent)
    : TDataWindow(QStringLiteral("F_tbl_Zamowienia"), QStringLiteral("ZAMÓWIENIA"), parent),
      m_linia([]() -> DbConnection& { return Conn(); }),
      m_kontroler(m_linia, {.Ilosc = QStringLiteral("IloscZamawiana"),
                            .Cena = QStringLiteral("CenaZbytuNetto"),
                            .CenaBrutto = QStringLiteral("CenaZbytuBrutto"),
                            .Vat = QString()}) {
    m_zam = UseDataSet(QStringLiteral("q_Zamowienia"), Refresh::None, Refresh::None);
    m_zam->setUpdateTable(QStringLiteral("tblZamowienia"));
    // nowyNaglowek fills this key before a new order is posted, and MainUID of the lines refers to
    // it.
    m_zam->setKeyFields({QStringLiteral("UID")});
    m_szcz = UseDataSet(QStringLiteral("q_ZamowieniaSzcz"), Refresh::None, Refresh::None);
    m_szcz->setUpdateTable(QStringLiteral("tblZamowieniaSzcz"));
    m_szcz->setKeyFields({QStringLiteral("UID")});
    m_kontroler.Powiaz(*m_szcz);
    // An order's line holds no rate: its prices follow the item's.
    m_kontroler.Opcje().StawkaIndeksu = [this] {
        // Item and WK are read from the row when the rate is asked for, so the rate belongs to the
        // item the line holds at that moment.
        return ZamowieniaDb::StawkaVat(Conn(), int(m_szcz->fieldByName(QStringLiteral("WK")).asInteger()),
                                       m_szcz->fieldByName(QStringLiteral("Indeks")).asString());
    };
    SetColumns(m_zam, kolumnyZamowien(), true);
    SetColumns(m_szcz, kolumnyPozycji(), true);
    TDataSource* dsZam = SourceOf(m_zam);
    TDataSource* dsSzcz = SourceOf(m_szcz);

    auto* v = new QVBoxLayout(this);
    // The filter row.
    auto* filtr = new QWidget;
    filtr->setObjectName(QStringLiteral("panFiltr"));
    auto* fl = new QHBoxLayout(filtr);
    fl->setContentsMargins(0, 0, 0, 0);
    m_cbStanList = new QComboBox;
    m_cbStanList->setObjectName(QStringLiteral("cbStanList"));
    auto* wszystkie = Przycisk(QStringLiteral("btnWszystkie"), QStringLiteral("Wszystkie"));
    m_edIdOdbiorcy = new QLineEdit;
    m_edIdOdbiorcy->setObjectName(QStringLiteral("EdIdOdbiorcy"));
    m_edIdOdbiorcy->setMaximumWidth(70);
    auto* szukajKlienta = Przycisk(QStringLiteral("btn_IDplatnik"), QStringLiteral("Szukaj"));
    m_labFirma = Etykieta(QStringLiteral("labFirma"));
    fl->addWidget(new QLabel(QStringLiteral("Stan")));
    fl->addWidget(m_cbStanList);
    fl->addWidget(wszystkie);
    fl->addSpacing(12);
    fl->addWidget(new QLabel(QStringLiteral("ID klienta")));
    fl->addWidget(szukajKlienta);
    fl->addWidget(m_edIdOdbiorcy);
    fl->addWidget(m_labFirma, 1);
    v->addWidget(filtr);

    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("PageControl"));
    v->addWidget(m_pages, 1);

    // Both builders need the data sources made above, and they create the grids, button panel and
    // combos that the handlers and the first load below use without a null check.
    budujStroneZamowien(dsZam);
    budujStronePozycji(dsSzcz);

    // "Zapisz do CSV" of both grids.
    MenuCSV(this, m_gridMain, [] { return QStringLiteral("ListaZamowien"); });
    // The name is given as a function because the order changes while the menu stays: with order
    // 125 current it yields Zamowienie_125.
    MenuCSV(this, m_gridDetail,
            [this] { return QStringLiteral("Zamowienie_") + m_zam->fieldByName(QStringLiteral("Nr")).asString(); });

    // Connected before the first load at the end of the constructor, so that opening the list
    // already reaches these handlers.
    SetEvent(m_zam, &TDataSet::AfterScroll, [this](TDataSet&) { zamowienieScrolled(); });
    SetEvent(m_zam, &TDataSet::OnNewRecord, [this](TDataSet&) { nowyNaglowek(); });
    SetEvent(m_szcz, &TDataSet::AfterScroll, [this](TDataSet&) { pozycjaScrolled(); });
    SetEvent(m_szcz, &TDataSet::OnNewRecord, [this](TDataSet&) { nowaPozycja(); });
    // The field handlers are hung on at each opening, since PobierzPozycje reopens the query
    // whenever the order changes. A column the query lacks is skipped through the null test on
    // findField.
    SetEvent(m_szcz, &TDataSet::AfterOpen, [this](TDataSet& ds) {
        // Net and gross follow each other at the item's rate.
        if (TField* n = ds.findField(QStringLiteral("CenaZbytuNetto")))
            n->OnChange = [this](TField&) { cenaZmieniona(true); };
        if (TField* b = ds.findField(QStringLiteral("CenaZbytuBrutto")))
            b->OnChange = [this](TField&) { cenaZmieniona(false); };
        if (TField* k = ds.findField(QStringLiteral("IndeksKlienta")))
            k->OnChange = [this](TField&) { indeksKlientaZmieniony(); };
        if (TField* i = ds.findField(QStringLiteral("IloscZamawiana")))
            i->OnChange = [this](TField&) { Guarded([this] { PobierzIloscKlienta(); }); };
    });
    // The posted row reaches the database when the navigator saves the batch, right after: the totals follow then.
    auto poZapisie = [this](TDataSet&) {
        // The zero timer fires from the event loop, once the current chain of calls has returned.
        // Having the window as its context, it is dropped if the window is destroyed first.
        QTimer::singleShot(0, this, [this] { Guarded([this] { PokazPodsumowanie(); }); });
    };
    SetEvent(m_szcz, &TDataSet::AfterPost, poZapisie);
    SetEvent(m_szcz, &TDataSet::AfterDelete, poZapisie);
    // A header edit holds the window on its order: the grid, the generator buttons, the lines page
    // and the filter are disabled until the edit ends, so the user cannot move to another row or
    // start a document from unsaved values.
    connect(dsZam, &TDataSource::editingChanged, this, [this] {
        const bool edycja = m_zam->isEditing();
        m_panKlawisze->setEnabled(!edycja);
        m_gridMain->setEnabled(!edycja);
        m_pages->setTabEnabled(1, !edycja);
        // The combo's parent is the whole filter row, so the client filter and its buttons are
        // locked together with it.
        m_cbStanList->parentWidget()->setEnabled(!edycja);
    });
    connect(dsSzcz, &TDataSource::editingChanged, this, [this] {
        const bool edycja = m_szcz->isEditing();
        m_gridDetail->setEnabled(!edycja);
        m_pages->setTabEnabled(0, !edycja);
        // Runs on entering and on leaving an edit alike, so that what was read during one edit
        // does not serve the next.
        m_linia.ZapomnijOdczyty();
    });

    connect(m_cbStanList, &QComboBox::activated, this, [this] { Guarded([this] { cbStanListChange(); }); });
    connect(wszystkie, &QPushButton::clicked, this, [this] {
        // Index -1 stands for no chosen state. Setting it from code does not emit activated, which
        // Qt sends only for a choice by the user, hence the direct call that follows.
        m_cbStanList->setCurrentIndex(-1);
        Guarded([this] { cbStanListChange(); });
    });
    connect(m_edIdOdbiorcy, &QLineEdit::editingFinished, this, [this] { Guarded([this] { SprawdzFiltrKlienta(); }); });
    connect(szukajKlienta, &QPushButton::clicked, this, [szukajKlienta] {
        if (F_Search)
            F_Search->ShowSearch(QStringLiteral("tblKlienci"), false, szukajKlienta);
    });
    // The periodic check of new orders, when the user asked for it.
    m_timer.setInterval(10000);
    // The timer ticks every 10 seconds whatever the setting says. The setting is read at each
    // tick, so switching it on or off works without reopening the window; when it is missing the
    // check is off.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (ReadRegBool(QStringLiteral("Config"), QStringLiteral("AutoCheckZam"), false))
            Guarded([this] { PobierzZamowienia(); });
    });
    m_timer.start();

    Guarded([this] {
        if (!MyDB)
            return;
        // The position in this list is the status code itself: listStan writes its index into
        // Status, and the filter passes its index to the query. The order of the returned states
        // must therefore match the stored numbers, and no entry may be inserted or sorted in the
        // combos alone.
        const QStringList stany = ZamowieniaDb::StanyZamowien(Conn());
        m_cbStanList->addItems(stany);
        m_listStan->addItems(stany);
        for (const DbRow& r : KartMagRows(Conn()))
            m_edWK->addItem(QStringLiteral("%1 %2").arg(r.str(QStringLiteral("WK")), r.str(QStringLiteral("Nazwa"))),
                            r.value(QStringLiteral("WK")));
        const QString zapisany = ReadRegValue(sekcja(), QStringLiteral("ZamState"));
        bool ok = false;
        // A saved -1 parses and lies below the count, so the unfiltered view is restored as such.
        // With four states a saved 2 selects the third one, while a saved 7 lies past the end and
        // gives -1. If nothing numeric was saved, the second state is chosen, provided there are
        // at least two.
        const int i = zapisany.toInt(&ok);
        if (ok)
            m_cbStanList->setCurrentIndex(i < m_cbStanList->count() ? i : -1);
        else
            m_cbStanList->setCurrentIndex(stany.size() > 1 ? 1 : -1);
        // Setting the combo's index from code does not emit activated, so the first load is
        // started here explicitly.
        cbStanListChange();
    });
    RememberSize(760, 560);
}

// Page 1: the orders and the header editor.
void TF_tbl_Zamowienia::budujStroneZamowien(TDataSource* dsZam) {
    auto* p = new QWidget;
    p->setObjectName(QStringLiteral("TabSheet1"));
    auto* pv = new QVBoxLayout(p);
    m_gridMain = MakeGrid(QStringLiteral("dbGridMain"), m_zam);
    connect(m_gridMain->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int k) { Guarded([this, k] { SortujWg(k); }); });
    pv->addWidget(m_gridMain, 1);
    QWidget* ed = MakeFormPanel(QStringLiteral("CtrlPanel"), kNaglowek, dsZam, this);
    // These lookups go by the object names given in kNaglowek, so a name changed in the table has
    // to be changed here and in the style of lookup below as well.
    m_labNrZam = FormWidget<QLabel>(ed, "labNrZam");
    m_labNazwaFirmy = FormWidget<QLabel>(ed, "labNazwaFirmy");
    m_listStan = FormWidget<QComboBox>(ed, "listStan");
    // Unmasked, so that every form of a date the program reads can be typed.
    m_meTerminRealizacji = FormWidget<QLineEdit>(ed, "meTerminRealizacji");
    m_edObslPrac = FormWidget<QLineEdit>(ed, "edObslPrac");
    auto* btnKlient = FormWidget<QPushButton>(ed, "btnIDOdbiorcy");
    auto* edKlient = FormWidget<TZorv_DBEdit>(ed, "dbEdIDOdbiorcy");
    auto* edData = FormWidget<TZorv_DBEdit>(ed, "dbEdData");
    auto* edTermin = FormWidget<TZorv_DBEdit>(ed, "dbEdTerminRealizacji");
    auto* edTerminZapl = FormWidget<TZorv_DBEdit>(ed, "dbEdTerminZaplDni");
    auto* btnPrac = FormWidget<QPushButton>(ed, "btnSzukajPracownika");
    // The caption "Nr [...]" opens the reseed of the order numbers.
    connect(FormWidget<QPushButton>(ed, "panNr"), &QPushButton::clicked, this,
            [this] { Guarded([] { PokazZmianeAutonumeru(QStringLiteral("tblZamowienia")); }); });
    pv->addWidget(ed);
    auto* bar = new QHBoxLayout;
    m_navMain = Nawigator(this, m_zam, QStringLiteral("dbNavMain"), ed, btnKlient, m_gridMain);
    bar->addWidget(m_navMain, 1);
    m_panKlawisze = new QWidget;
    m_panKlawisze->setObjectName(QStringLiteral("panKlawisze"));
    auto* kl = new QHBoxLayout(m_panKlawisze);
    kl->setContentsMargins(0, 0, 0, 0);
    auto* wz = Przycisk(QStringLiteral("btnWydanieWz"), QStringLiteral("Generuj wydanie WZ"));
    auto* zlec = Przycisk(QStringLiteral("btnZlecenie"), QStringLiteral("Generuj zlecenie"));
    auto* mat = Przycisk(QStringLiteral("btnZamTowMat"), QStringLiteral("Zamówienie tow./mater."));
    kl->addWidget(wz);
    kl->addWidget(zlec);
    kl->addWidget(mat);
    bar->addWidget(m_panKlawisze);
    pv->addLayout(bar);
    m_pages->addTab(p, QStringLiteral("&1. Zamówienia"));
    connect(wz, &QPushButton::clicked, this, [this] { Guarded([this] { GenerujWydanie(); }); });
    connect(zlec, &QPushButton::clicked, this, [this] { Guarded([this] { GenerujZlecenie(); }); });
    connect(mat, &QPushButton::clicked, this, [this] { Guarded([this] { ZamowienieTowMat(); }); });
    // Leaving the box runs SprawdzKlienta, which copies the client's terms into the header. The
    // field check below is separate: it only decides whether the number is accepted.
    connect(edKlient, &QLineEdit::editingFinished, this, [this] { Guarded([this] { SprawdzKlienta(); }); });
    // A number that names no client is refused as it is typed and stays in the edit to be corrected.
    SetFieldCheck(this, m_zam, QStringLiteral("IDOdbiorcy"),
                  ExistingNumber([](int id) { return ZamowieniaDb::Klient(Conn(), id).has_value(); },
                                 QStringLiteral("podany odbiorca (nr %1) nie istnieje")));
    connect(btnKlient, &QPushButton::clicked, this, [btnKlient] {
        if (F_Search)
            F_Search->ShowSearch(QStringLiteral("tblKlienci"), false, btnKlient);
    });
    connect(btnPrac, &QPushButton::clicked, this, [btnPrac] {
        if (F_Search)
            F_Search->ShowSearch(QStringLiteral("tblPracownicy"), false, btnPrac);
    });
    // The realisation date is not a field of its own but is worked out for display, so it is
    // recomputed when one of these boxes is left.
    for (QLineEdit* e :
         {static_cast<QLineEdit*>(edTermin), static_cast<QLineEdit*>(edTerminZapl), static_cast<QLineEdit*>(edData)})
        connect(e, &QLineEdit::editingFinished, this, [this] { pokazDateRealizacji(); });
    // The reverse of pokazDateRealizacji: the typed date is turned into a number of days. With an
    // order dated 10 March, typing 24 March stores 14 in TerminRealizacji; a date before the
    // order's own gives a negative number.
    connect(m_meTerminRealizacji, &QLineEdit::editingFinished, this, [this] {
        if (!m_zam->isEditing())
            return;
        const auto d = ReadTypedDate(m_meTerminRealizacji, QStringLiteral("Data realizacji"), true);
        // Without a valid date the stored number of days stays as it was.
        if (!d || !d->isValid())
            return;
        m_meTerminRealizacji->setText(DateText(*d));
        // The days can only be counted from an order date. If there is none, the typed date stays
        // in the box but nothing is stored.
        const QDate data = m_zam->fieldByName(QStringLiteral("Data")).asDate();
        if (data.isValid())
            m_zam->fieldByName(QStringLiteral("TerminRealizacji")).setValue(data.daysTo(*d));
    });
    // Only a choice by the user emits activated, so zamowienieScrolled can set this combo while
    // showing an order without writing to Status.
    connect(m_listStan, &QComboBox::activated, this, [this](int i) {
        if (m_zam->isEditing())
            m_zam->fieldByName(QStringLiteral("Status")).setValue(i);
    });
}

// Page 2: the lines, their editor and the totals.
void TF_tbl_Zamowienia::budujStronePozycji(TDataSource* dsSzcz) {
    auto* p = new QWidget;
    p->setObjectName(QStringLiteral("TabSheet2"));
    auto* pv = new QVBoxLayout(p);
    m_gridDetail = MakeGrid(QStringLiteral("dbGridDetail"), m_szcz);
    pv->addWidget(m_gridDetail, 1);
    QWidget* ed = MakeFormPanel(QStringLiteral("tsCtrlDetail_Detail"), kPozycja, dsSzcz);
    auto* g = static_cast<QGridLayout*>(ed->layout());
    // The client's code typed freely, or chosen from the client's dictionary (the built-in setting 0); both
    // lie at the same place and only one is shown.
    m_slownikKlienta = !SysVars || SysVars->GetValueI(QStringLiteral("Config"), QStringLiteral("IndeksKlienta")) == 0;
    // In dictionary mode this editor gets no data source, just as the list below gets none in the
    // other mode. Only the visible one of the two is bound to IndeksKlienta, so the hidden one
    // cannot write to it.
    m_edIndeksKlienta = MakeDBEdit(ed, QStringLiteral("ed_IndeksKlienta"), m_slownikKlienta ? nullptr : dsSzcz,
                                   QStringLiteral("IndeksKlienta"));
    m_edIndeksKlienta->installEventFilter(this);
    m_edIndeksKlienta->setVisible(!m_slownikKlienta);
    g->addWidget(m_edIndeksKlienta, 3, 3);
    m_dbcbIndeksKlienta = new TZorv_DBKeyList(ed);
    m_dbcbIndeksKlienta->setObjectName(QStringLiteral("dbcbIndeksKlienta"));
    m_dbcbIndeksKlienta->setToolTip(QStringLiteral("F2 - indeksy klienta"));
    if (m_slownikKlienta) {
        m_dbcbIndeksKlienta->setDataField(QStringLiteral("IndeksKlienta"));
        m_dbcbIndeksKlienta->setDataSource(dsSzcz);
    }
    m_dbcbIndeksKlienta->installEventFilter(this);
    m_dbcbIndeksKlienta->setVisible(m_slownikKlienta);
    g->addWidget(m_dbcbIndeksKlienta, 3, 3);
    BuildFormGrid(ed, g, kPozycjaDalej, dsSzcz);
    m_edWK = FormWidget<QComboBox>(ed, "EdWK_Szcz");
    m_labNazwaIndeksu = FormWidget<QLabel>(ed, "labNazwaIndeksu");
    auto* edIndeks = FormWidget<TZorv_DBEdit>(ed, "EdIndeks");
    auto* btnSzukaj = FormWidget<QPushButton>(ed, "btnSzukaj_Szcz");
    auto* edNetto = FormWidget<TZorv_DBEdit>(ed, "dbEdCenaNetto");
    pv->addWidget(ed);
    // Stock and margin beside the line, totals of the order.
    auto* info = new QHBoxLayout;
    m_labStanZam = Etykieta(QStringLiteral("labStanZam"));
    m_labStanFakt = Etykieta(QStringLiteral("labStanFakt"));
    m_labMarza = Etykieta(QStringLiteral("labMarza"));
    info->addWidget(new QLabel(QStringLiteral("stan zamówienia")));
    info->addWidget(m_labStanZam);
    info->addWidget(new QLabel(QStringLiteral("stan faktyczny")));
    info->addWidget(m_labStanFakt);
    info->addWidget(new QLabel(QStringLiteral("marża")));
    info->addWidget(m_labMarza);
    info->addStretch(1);
    pv->addLayout(info);
    auto* suma = new QGroupBox(QStringLiteral("Podsumowanie"));
    suma->setObjectName(QStringLiteral("panPodsumowanie"));
    auto* sl = new QHBoxLayout(suma);
    // The order of both arrays fixes the indexes of m_sumy that PokazPodsumowanie fills: 0 net, 1
    // VAT, 2 gross, 3 weight, 4 gross weight. The second "brutto" caption belongs to the weight
    // beside it.
    const char* tytuly[] = {"netto", "VAT", "brutto", "waga", "brutto"};
    const char* nazwy[] = {"labNetto", "labVat", "labBrutto", "labWaga", "labWagaBrutto"};
    for (int i = 0; i < 5; ++i) {
        sl->addWidget(new QLabel(QString::fromUtf8(tytuly[i])));
        m_sumy[i] = Etykieta(QString::fromLatin1(nazwy[i]));
        m_sumy[i]->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
        sl->addWidget(m_sumy[i]);
        sl->addSpacing(10);
    }
    sl->addStretch(1);
    pv->addWidget(suma);
    auto* bar = new QHBoxLayout;
    m_navDetail = Nawigator(this, m_szcz, QStringLiteral("dbNavDetail"), ed, btnSzukaj, m_gridDetail);
    bar->addWidget(m_navDetail, 1);
    pv->addLayout(bar);
    m_pages->addTab(p, QStringLiteral("&2. Pozycje"));
    connect(edIndeks, &QLineEdit::editingFinished, this, [this] { Guarded([this] { SprawdzIndeks(); }); });
    // Enter in the item box searches by code or by name, as its right-click menu says.
    m_szukajIndeksu = new TIndeksSzukaj(edIndeks, m_szcz, this, QStringLiteral("IndeksFindType"));
    // An item taken from the search goes through the same check as one typed and left, so name,
    // price, discount and stock are filled alike.
    m_szukajIndeksu->OnTaken = [this] { Guarded([this] { SprawdzIndeks(); }); };
    connect(btnSzukaj, &QPushButton::clicked, this, [btnSzukaj] {
        if (F_Search)
            F_Search->ShowSearch(QStringLiteral("tblKartOp"), false, btnSzukaj);
    });
    // The choice is remembered even when no line is being edited; the row itself is written only
    // during an edit. The next new line starts with the remembered value.
    connect(m_edWK, &QComboBox::activated, this, [this] {
        if (m_szcz->isEditing())
            m_szcz->fieldByName(QStringLiteral("WK")).setValue(m_edWK->currentData());
        WriteRegString(sekcja(), QStringLiteral("WK"), m_edWK->currentData().toString());
    });
    connect(edNetto, &QLineEdit::editingFinished, this, [this] { Guarded([this] { pokazMarze(); }); });
}

TF_tbl_Zamowienia::~TF_tbl_Zamowienia() = default;

// The window parameter and the document code are set first. If printing is refused because the
// header is being edited, the function returns before the warehouse and the order's UID are filled
// in.
void TF_tbl_Zamowienia::FillReportParams(TReportRequest& r) const {
    // Inside the window kZeroUID marks the absence of an order; the report is given an empty UID
    // instead.
    const QString uid = m_zamUID == kZeroUID ? QString() : m_zamUID;
    r.AddWindowParam();
    r.Template.Dokument = QStringLiteral("Z");
    if (RefusePrintWhileEditing(r, m_zam))
        return;
    r.Params.SetValue(QStringLiteral("NrMag"), TReportRequest::Mag4(r.CurrentMag));
    r.Params.SetValue(QStringLiteral("UID"), uid);
    r.Template.CurrentMag = true;
    r.Template.UID = uid;
}

// The combo's index is taken over as the status filter unchanged, -1 included when no state is
// chosen.
void TF_tbl_Zamowienia::cbStanListChange() {
    m_filtrStatus = m_cbStanList->currentIndex();
    PobierzZamowienia();
}

// The filter is cleared first and set again only for a client that exists. Typing 12 when client
// 12 exists filters by 12 and shows the name; an empty box, letters or an unknown number leave -1
// and hide the name. The list is reloaded in each of these cases.
void TF_tbl_Zamowienia::SprawdzFiltrKlienta() {
    m_filtrIDOdbiorcy = -1;
    bool ok = false;
    const int id = m_edIdOdbiorcy->text().trimmed().toInt(&ok);
    const std::optional<ZamowieniaDb::TKlientZam> k = ok ? ZamowieniaDb::Klient(Conn(), id) : std::nullopt;
    if (!k) {
        PlaySoundCode(QStringLiteral("2"));
        m_labFirma->hide();
    } else {
        PlaySoundCode(QStringLiteral("3"));
        m_labFirma->setText(k->nazwa);
        m_labFirma->show();
        m_filtrIDOdbiorcy = id;
    }
    PobierzZamowienia();
}

void TF_tbl_Zamowienia::PobierzZamowienia() {
    if (!MyDB)
        return;
    // Reopening the query would replace the rows under an open edit, and the periodic check can
    // arrive in the middle of one.
    if (!m_zam->isEditing()) {
        const TBoundSql q = ZamowieniaDb::ListaZamowien(G().CurrentMag, m_filtrStatus, m_filtrIDOdbiorcy);
        ReopenQuery(m_zam, q.sql, q.params);
    }
    // Called outright so that header labels and lines are refreshed even when the query was not
    // reopened.
    zamowienieScrolled();
}

// Loads the lines of m_zamUID, so zamowienieScrolled has to set that field first. A line being
// edited keeps the query open as it is, but the labels and totals are still refreshed.
void TF_tbl_Zamowienia::PobierzPozycje() {
    if (!m_szcz->isEditing()) {
        const TBoundSql q = ZamowieniaDb::PozycjeZamowienia(m_zamUID);
        ReopenQuery(m_szcz, q.sql, q.params);
    }
    pozycjaScrolled();
    PokazPodsumowanie();
}

void TF_tbl_Zamowienia::zamowienieScrolled() {
    // A new order in an empty list counts as present because the dataset is being edited, though
    // no row has been saved yet.
    const bool jest = !Pusty(m_zam) || m_zam->isEditing();
    const QString uid = jest ? m_zam->fieldByName(QStringLiteral("UID")).asString() : QString();
    m_zamUID = uid.isEmpty() ? kZeroUID : uid;
    const QString nr = jest ? m_zam->fieldByName(QStringLiteral("Nr")).asString() : QString();
    // Order 125 is shown as 125, a slash and its date; an order still without a number shows
    // nothing.
    m_labNrZam->setText(nr.isEmpty()
                            ? QString()
                            : nr + QLatin1Char('/') + DateText(m_zam->fieldByName(QStringLiteral("Data")).asDate()));
    m_labNazwaFirmy->setText(jest ? m_zam->fieldByName(QStringLiteral("NazwaFirmy")).asString() : QString());
    // A null Status clears the combo, so that an order with no state is not shown as having one.
    const bool maStan = jest && !m_zam->fieldByName(QStringLiteral("Status")).isNull();
    m_listStan->setCurrentIndex(maStan ? int(m_zam->fieldByName(QStringLiteral("Status")).asInteger()) : -1);
    pokazDateRealizacji();
    if (!MyDB)
        return;
    m_edObslPrac->setText(
        jest ? ZamowieniaDb::NazwiskoPracownika(Conn(), m_zam->fieldByName(QStringLiteral("UID_Pracownika")).asString())
             : QString());
    // Has to come before the formats below: they are set on the fields of the query that this call
    // reopens.
    PobierzPozycje();
    // Prices of an order in a foreign currency show that currency.
    const QString wal = jest ? m_zam->fieldByName(QStringLiteral("Waluta")).asString().toUpper() : QString();
    // Case does not matter, and an order without a currency counts as one in the program's own.
    // With PLN as the own currency, an order in "eur" shows its prices in the format 0.00 EUR.
    const bool obca = !wal.isEmpty() && SysVars && wal != SysVars->WAL.toUpper();
    for (const char* pole : {"CenaZbytuNetto", "CenaZbytuBrutto"})
        if (TField* f = m_szcz->active() ? m_szcz->findField(QString::fromLatin1(pole)) : nullptr)
            f->DisplayFormat = obca ? QStringLiteral("0.00 ") + wal : QStringLiteral("0.00");
}

void TF_tbl_Zamowienia::pozycjaScrolled() {
    // A new line in an order that has none yet still passes, because the dataset is being edited.
    if (Pusty(m_szcz) && !m_szcz->isEditing()) {
        m_labNazwaIndeksu->clear();
        m_labMarza->clear();
        return;
    }
    m_labNazwaIndeksu->setText(m_szcz->findField(QStringLiteral("NazwaIndeksu"))
                                   ? m_szcz->fieldByName(QStringLiteral("NazwaIndeksu")).asString()
                                   : QString());
    // The combo is not bound to the dataset, so it is matched to the row by hand. A WK that is not
    // in the list gives -1 and an empty combo.
    m_edWK->setCurrentIndex(m_edWK->findData(m_szcz->value(QStringLiteral("WK"))));
    pokazMarze();
    PobierzIloscKlienta();
}

// Adds the term in days to the order date: 10 March with a term of 14 shows 24 March. Without an
// order date the box is emptied.
void TF_tbl_Zamowienia::pokazDateRealizacji() {
    const bool jest = !Pusty(m_zam) || m_zam->isEditing();
    const QDate data = jest ? m_zam->fieldByName(QStringLiteral("Data")).asDate() : QDate();
    m_meTerminRealizacji->setText(
        data.isValid() ? DateText(data.addDays(m_zam->fieldByName(QStringLiteral("TerminRealizacji")).asInteger()))
                       : QString());
}

// Runs for each new order before the user types anything, so these are defaults that can be
// overwritten in the editor.
void TF_tbl_Zamowienia::nowyNaglowek() {
    // The key is made here rather than awaited from the database, so the order has an identity
    // before it is saved.
    m_zam->fieldByName(QStringLiteral("UID")).setValue(QUuid::createUuid().toString().toUpper());
    bool ok = false;
    // The number in the client filter box is proposed as the customer. It is only parsed here, not
    // looked up; the client's terms are copied by SprawdzKlienta.
    const int id = m_edIdOdbiorcy->text().trimmed().toInt(&ok);
    if (ok)
        m_zam->fieldByName(QStringLiteral("IDOdbiorcy")).setValue(id);
    // Status 1 is the second entry of the state list, which is why the combo is set to index 1
    // below. The two values have to be changed together.
    m_zam->fieldByName(QStringLiteral("Status")).setValue(1);
    m_zam->fieldByName(QStringLiteral("TerminRealizacji")).setValue(1);
    // A valid date with an empty QTime gives midnight in Qt, so the order date carries no time of
    // day.
    m_zam->fieldByName(QStringLiteral("Data")).setValue(QDateTime(Clock::workDate(), QTime()));
    m_zam->fieldByName(QStringLiteral("Zrodlo")).setValue(QStringLiteral("Kalvero"));
    m_zam->fieldByName(QStringLiteral("EmailStatus")).setValue(100);
    m_zam->fieldByName(QStringLiteral("Dok_NrMag")).setValue(G().CurrentMag);
    m_listStan->setCurrentIndex(1);
    pokazDateRealizacji();
}

void TF_tbl_Zamowienia::nowaPozycja() {
    // The line object still holds what it read for the previous line, and this is cleared before
    // the new one is filled.
    m_linia.Wyczysc();
    // Ties the line to the order shown at this moment; PobierzPozycje finds it again through the
    // same UID.
    m_szcz->fieldByName(QStringLiteral("MainUID")).setValue(m_zamUID);
    m_szcz->fieldByName(QStringLiteral("NrMag")).setValue(G().CurrentMag);
    m_szcz->fieldByName(QStringLiteral("Zrealizowane")).setValue(false);
    m_szcz->fieldByName(QStringLiteral("IloscZrealizowana")).setValue(0);
    // Saved by the settings window as an integer; a missing setting (-1) numbers the lines.
    if (!SysVars || SysVars->GetValueI(QStringLiteral("Zamow"), QStringLiteral("AutoNumPoz")) != 0)
        m_szcz->fieldByName(QStringLiteral("PozZam")).setValue(ZamowieniaDb::NastepnaPozZam(Conn(), m_zamUID));
    // Proposes the order's realisation date for the line: an order of 10 March with a term of 14
    // days gives 24 March. A date already present is kept, and without an order date none is
    // proposed.
    const QDate data = m_zam->fieldByName(QStringLiteral("Data")).asDate();
    if (data.isValid() && m_szcz->fieldByName(QStringLiteral("DataReal")).isNull())
        m_szcz->fieldByName(QStringLiteral("DataReal"))
            .setValue(
                QDateTime(data.addDays(m_zam->fieldByName(QStringLiteral("TerminRealizacji")).asInteger()), QTime()));
    // The WK picked last is used again. If none was saved the first entry of the list serves, and
    // with an empty list the field stays unset.
    bool ok = false;
    const int wk = ReadRegValue(sekcja(), QStringLiteral("WK")).toInt(&ok);
    if (ok)
        m_szcz->fieldByName(QStringLiteral("WK")).setValue(wk);
    else if (m_edWK->count() > 0)
        m_szcz->fieldByName(QStringLiteral("WK")).setValue(m_edWK->itemData(0));
    m_edWK->setCurrentIndex(m_edWK->findData(m_szcz->value(QStringLiteral("WK"))));
}

// Copies a known client's e-mail, payment terms, currency and assigned employee into the header,
// replacing what was there. A number that does not parse or names no client leaves those fields
// alone and only hides the name label. Outside an edit it does nothing.
void TF_tbl_Zamowienia::SprawdzKlienta() {
    if (!m_zam->isEditing())
        return;
    TField& f = m_zam->fieldByName(QStringLiteral("IDOdbiorcy"));
    bool ok = false;
    const int id = f.asString().trimmed().toInt(&ok);
    const std::optional<ZamowieniaDb::TKlientZam> k = ok ? ZamowieniaDb::Klient(Conn(), id) : std::nullopt;
    if (!k) {
        PlaySoundCode(QStringLiteral("2"));
        m_labFirma->hide();
        return;
    }
    PlaySoundCode(QStringLiteral("3"));
    m_labFirma->setText(k->nazwa);
    m_labFirma->show();
    m_labNazwaFirmy->setText(k->nazwa);
    // The client also becomes the list's filter, which takes effect at the next PobierzZamowienia.
    m_filtrIDOdbiorcy = id;
    m_zam->fieldByName(QStringLiteral("KontaktowyEmail")).setValue(k->email);
    m_zam->fieldByName(QStringLiteral("SposobZaplaty")).setValue(k->sposobZaplaty);
    m_zam->fieldByName(QStringLiteral("TerminZaplDni")).setValue(k->terminZaplDni);
    UstawPracownika(m_zam, m_edObslPrac, k->pracownikUID);
    // The client's own currency comes first, then the program's; without SysVars the field is
    // given an empty text.
    m_zam->fieldByName(QStringLiteral("Waluta"))
        .setValue(!k->waluta.isEmpty() ? k->waluta : (SysVars ? SysVars->WAL : QString()));
}

// Checks the typed item and fills the line from it: name and unit, the client's code, price and
// discount, and the stock figures. It works only during an edit. An unknown item ends it early, so
// price, discount and quantity keep their values.
void TF_tbl_Zamowienia::SprawdzIndeks() {
    if (!m_szcz->active() || !m_szcz->isEditing())
        return;
    const int wk = int(m_szcz->fieldByName(QStringLiteral("WK")).asInteger());
    const QString tekst = m_szcz->fieldByName(QStringLiteral("Indeks")).asString().trimmed();
    const std::optional<TIndeksPozycji>& i = m_linia.SprawdzIndeks(G().CurrentMag, wk, tekst);
    if (!i) {
        // The typed index stays to be corrected (or searched for by name), and the user is told why it is not taken.
        PlaySoundCode(QStringLiteral("2"));
        // A client's code belongs to an item, so none is kept once the item is not recognised.
        m_szcz->fieldByName(QStringLiteral("IndeksKlienta")).clear();
        m_labNazwaIndeksu->clear();
        if (!tekst.isEmpty())
            if (auto* e = findChild<QLineEdit*>(QStringLiteral("EdIndeks")))
                TellRefused(e, QStringLiteral("Indeks"), QStringLiteral("podany indeks (%1) nie istnieje").arg(tekst));
        return;
    }
    PlaySoundCode(QStringLiteral("3"));
    m_labNazwaIndeksu->setText(i->nazwa + QStringLiteral("  [") + i->jm + QLatin1Char(']'));
    bool okKlient = false;
    // Read as text, so that an order without a client can be told from a client number 0. Without
    // a client there is no price, discount or code of theirs to look up.
    const int idKlienta = int(m_zam->fieldByName(QStringLiteral("IDOdbiorcy")).asString().toInt(&okKlient));
    // With the client-code dictionary in use, the client's own code of the item.
    if (m_slownikKlienta)
        m_szcz->fieldByName(QStringLiteral("IndeksKlienta"))
            .setValue(okKlient ? QVariant(ZamowieniaDb::IndeksKlienta(Conn(), idKlienta, wk, i->indeks)) : QVariant());
    // Where the client has a price of their own it is written as the net price; the field's change
    // handler then works out the gross one. Without such a price the line's price stays.
    if (okKlient)
        if (const std::optional<QString> cena = ZamowieniaDb::CenaKlienta(Conn(), idKlienta, wk, i->indeks))
            m_szcz->fieldByName(QStringLiteral("CenaZbytuNetto")).setValue(*cena);
    const ZamowieniaDb::TStanZam s = ZamowieniaDb::InfoStanZam(Conn(), G().CurrentMag, wk, tekst);
    // A stock value that cannot be parsed counts as zero, and both figures are shown with three
    // decimals.
    m_labStanZam->setText(ZamowieniaDb::ZPrzecinkiem(Currency::tryParse(s.stanZam).value_or(Currency()).toFixed(3)));
    m_labStanFakt->setText(ZamowieniaDb::ZPrzecinkiem(Currency::tryParse(s.stanFakt).value_or(Currency()).toFixed(3)));
    bool ok = false;
    const int klient = int(m_zam->fieldByName(QStringLiteral("IDOdbiorcy")).asString().toInt(&ok));
    if (ok)
        if (const std::optional<QString> u = ZamowieniaDb::UpustKlienta(Conn(), klient, wk, i->indeks))
            m_szcz->fieldByName(QStringLiteral("UpustProcent")).setValue(*u);
    // Comes after the price has been set, since the margin is worked out from the net price the
    // line now holds.
    pokazMarze();
    PobierzIloscKlienta();
}

// Brings the client's quantity and the list of client codes into line with the ordered quantity,
// item and client. It is called on scrolling, after an item is accepted and when the quantity
// changes. Outside an edit only the list is refreshed and the row is not written. IloscKlienta has
// no change handler of its own here, so writing it does not lead back to this function.
void TF_tbl_Zamowienia::PobierzIloscKlienta() {
    if (!MyDB || !m_szcz->active())
        return;
    const bool edycja = m_szcz->isEditing();
    TField& ilosc = m_szcz->fieldByName(QStringLiteral("IloscZamawiana"));
    // Without the dictionary there is no unit of the client's to convert to, so the client's
    // quantity simply equals the ordered one.
    if (!m_slownikKlienta) {
        if (edycja)
            m_szcz->fieldByName(QStringLiteral("IloscKlienta")).setValue(ilosc.value());
        return;
    }
    QList<QPair<QVariant, QString>> pozycje;
    if ((!Pusty(m_szcz) || edycja) && !ilosc.isNull()) {
        bool ok = false;
        const int klient = m_zam->fieldByName(QStringLiteral("IDOdbiorcy")).asString().toInt(&ok);
        // An order without a client is looked up as client -1.
        const QList<TIndeksKlientaLinii>& kody = m_linia.ZaladujIndeksyKlientaOdbiorcy(
            G().CurrentMag, ok ? klient : -1, int(m_szcz->fieldByName(QStringLiteral("WK")).asInteger()),
            m_szcz->fieldByName(QStringLiteral("Indeks")).asString(), ilosc.asString(), Currency());
        // The code is the stored key and the text is for display: code A1 named Bolt reads "A1;
        // Bolt". Both parts go into one arg call, so a percent sign in a code is not taken for a
        // placeholder.
        for (const TIndeksKlientaLinii& k : kody)
            pozycje.append({k.indeks, QStringLiteral("%1; %2").arg(k.indeks, k.nazwa)});
        if (edycja) {
            // The quantity in the unit of the line's own code; a line without one (cleared, or not among the
            // client's codes) counts in ours.
            const int i = m_linia.IndeksKlienta(m_szcz->fieldByName(QStringLiteral("IndeksKlienta")).asString());
            // If 24 pieces are ordered and the chosen code counts them as 2 boxes, 2 is stored;
            // without a matching code it is 24.
            m_szcz->fieldByName(QStringLiteral("IloscKlienta"))
                .setValue(i < 0 ? ilosc.value() : QVariant(kody.at(i).iloscKlienta));
        }
    } else {
        // With no row or no quantity the codes loaded earlier are dropped, so that
        // indeksKlientaZmieniony cannot match one from another line. The drop-down is then set to
        // the empty list below.
        m_linia.WyczyscIndeksyKlienta();
    }
    m_dbcbIndeksKlienta->setItems(pozycje);
}

void TF_tbl_Zamowienia::indeksKlientaZmieniony() {
    if (!m_szcz->isEditing())
        return;
    // A chosen code gives the ordered quantity in its unit; no code (or a code typed freely) the ordered quantity.
    const QString kod = m_szcz->fieldByName(QStringLiteral("IndeksKlienta")).asString();
    // The code is looked up among those loaded by the last PobierzIloscKlienta, without a new
    // query. An index of -1 means no match and leads to the ordered quantity.
    const int i = m_slownikKlienta && !kod.isEmpty() ? m_linia.IndeksKlienta(kod) : -1;
    m_szcz->fieldByName(QStringLiteral("IloscKlienta"))
        .setValue(i >= 0 ? QVariant(m_linia.IndeksyKlienta().at(i).iloscKlienta)
                         : m_szcz->fieldByName(QStringLiteral("IloscZamawiana")).value());
}

// Without the Przelicza test the two prices would call each other in turn. At a rate of 23%, a net
// price of 100 makes the controller write a gross price of 123, whose own handler arrives here
// during that calculation and returns at once.
void TF_tbl_Zamowienia::cenaZmieniona(bool netto) {
    // A price the line writes from the other one is not followed back.
    if (m_kontroler.Przelicza() || !m_szcz->isEditing() || !MyDB)
        return;
    Guarded([&] { netto ? m_kontroler.CenaZmieniona() : m_kontroler.CenaBruttoZmieniona(); });
    if (netto)
        Guarded([this] { pokazMarze(); });
}

// Without a row the label is left alone; a row with a blank item clears it.
void TF_tbl_Zamowienia::pokazMarze() {
    if (!MyDB || (Pusty(m_szcz) && !m_szcz->isEditing()))
        return;
    const QString indeks = m_szcz->fieldByName(QStringLiteral("Indeks")).asString();
    if (indeks.trimmed().isEmpty()) {
        m_labMarza->clear();
        return;
    }
    // The price comes from the line as it stands in the editor, so a price not saved yet already
    // counts in the margin shown.
    m_labMarza->setText(ZamowieniaDb::ZPrzecinkiem(
        ZamowieniaDb::Marza(Conn(), G().CurrentMag, int(m_szcz->fieldByName(QStringLiteral("WK")).asInteger()), indeks,
                            m_szcz->fieldByName(QStringLiteral("CenaZbytuNetto")).asString())));
}

void TF_tbl_Zamowienia::PokazPodsumowanie() {
    // Cleared before the test, so that the totals of the previous order do not stay on screen when
    // no order is current.
    for (QLabel* l : m_sumy)
        l->clear();
    if (!MyDB || m_zamUID == kZeroUID)
        return;
    // Totals are computed by the database from the order's UID, so a line counts only once it has
    // been saved. That is why the handlers after posting and deleting delay this call.
    const ZamowieniaDb::TPodsumowanieZam p = ZamowieniaDb::Podsumowanie(Conn(), m_zamUID);
    m_sumy[0]->setText(ZamowieniaDb::ZPrzecinkiem(p.netto));
    m_sumy[1]->setText(ZamowieniaDb::ZPrzecinkiem(p.vat));
    m_sumy[2]->setText(ZamowieniaDb::ZPrzecinkiem(p.brutto));
    m_sumy[3]->setText(ZamowieniaDb::ZPrzecinkiem(p.waga));
    m_sumy[4]->setText(ZamowieniaDb::ZPrzecinkiem(p.wagaBrutto));
}

// The column is remembered only if the sort was carried out; otherwise the former one stays.
void TF_tbl_Zamowienia::SortujWg(int kolumna) {
    if (SortujWgTytulu(m_gridMain, m_zam, kolumna))
        m_kolumnaSortu = kolumna;
}

// Returns true when there is no order to work on and has then already told the user, so callers
// just return. An empty UID is tested besides kZeroUID, which covers the field before an order has
// been read into it.
bool TF_tbl_Zamowienia::brakZamowienia() {
    if (m_zamUID != kZeroUID && !m_zamUID.isEmpty())
        return false;
    ShowInformation(QStringLiteral("Brak prawidowego identyfikatora zamówienia"));
    return true;
}

void TF_tbl_Zamowienia::GenerujWydanie() {
    if (brakZamowienia())
        return;
    // All values are copied before the other window is shown, so it receives the order that was
    // current at the click even if the list is reloaded meanwhile.
    const QDate data = m_zam->fieldByName(QStringLiteral("Data")).asDate();
    const int termin = int(m_zam->fieldByName(QStringLiteral("TerminRealizacji")).asInteger());
    const QString uid = m_zamUID;
    const int nr = int(m_zam->fieldByName(QStringLiteral("Nr")).asInteger());
    const int klient = int(m_zam->fieldByName(QStringLiteral("IDOdbiorcy")).asInteger());
    const QString nrKlienta = m_zam->fieldByName(QStringLiteral("NrZamKlienta")).asString();
    if (auto* w = qobject_cast<TF_SelectPozDoDok*>(ShowMyForm(QStringLiteral("TF_SelectPozDoDok"))))
        w->Guarded([&] {
            // The last argument is the realisation date: 10 March and a term of 14 days give 24
            // March. Without an order date an invalid date is passed rather than one counted from
            // nothing.
            w->UstawZamowienie(uid, nr, G().CurrentMag, klient, nrKlienta, data,
                               data.isValid() ? data.addDays(termin) : QDate());
        });
}

void TF_tbl_Zamowienia::GenerujZlecenie() {
    if (brakZamowienia())
        return;
    // Unlike GenerujWydanie, this passes the term in days and the order date separately and leaves
    // the adding to the receiver.
    PokazZamowienieDoZlecenia(m_zamUID, int(m_zam->fieldByName(QStringLiteral("Nr")).asInteger()),
                              m_zam->fieldByName(QStringLiteral("NrZamKlienta")).asString(),
                              int(m_zam->fieldByName(QStringLiteral("TerminRealizacji")).asInteger()),
                              m_zam->fieldByName(QStringLiteral("Data")).asDate());
}

void TF_tbl_Zamowienia::ZamowienieTowMat() {
    if (brakZamowienia())
        return;
    PokazMaterialyZamowienia(m_zamUID, int(m_zam->fieldByName(QStringLiteral("Nr")).asInteger()));
}

bool TF_tbl_Zamowienia::eventFilter(QObject* o, QEvent* e) {
    // F2 in the client's item code opens the client item-code dictionary.
    if ((o == m_edIndeksKlienta || o == m_dbcbIndeksKlienta) && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2) {
        // Returning true consumes the key, so F2 does not reach the editor underneath. The filter
        // is installed on both client-code editors, whichever of them is shown.
        ShowMyForm(QStringLiteral("TF_tsl_ObceIndeksy"));
        return true;
    }
    // The remaining events are offered to the handler of the employee box; true means it has dealt
    // with the event, which then goes no further.
    if (UsunPracownika(o, e, m_zam, m_edObslPrac))
        return true;
    return TDataWindow::eventFilter(o, e);
}

void TF_tbl_Zamowienia::closeEvent(QCloseEvent* e) {
    // Saves the index that the constructor reads back, with -1 for no state chosen. It is written
    // before the base class handles the closing.
    WriteRegString(sekcja(), QStringLiteral("ZamState"), QString::number(m_cbStanList->currentIndex()));
    TDataWindow::closeEvent(e);
}

} // namespace kalvero
