/*
 * Keeps own orders and the lines of the current one in two editable data sets, each with a grid,
 * an editor and a navigator on its own page. Control runs from order to lines: a scroll of the
 * order list ends in zamowienieScrolled, which stores the order's UID in m_zamWlUID, refreshes the
 * widgets that are not bound to a field and reloads the lines, whose own scroll refreshes the item
 * labels and the delete link. New lines, the generator, the receipt picker and the report all take
 * the order from m_zamWlUID, so it has to follow the current record. An edit of the header locks
 * the lines page and an edit of a line locks the orders page. Work done straight in the database,
 * such as generating, archiving or deleting a line, is followed by a re-read.
 */
#include "FU_ZamowieniaWlasne.h"

#include "FU_DBNav.h"
#include "FU_Dialog.h"
#include "FU_Search.h"
#include "FU_SelectPozDoDok.h"
#include "FU_ZmianaAutonumeru.h"
#include "U_AsortTreeUi.h"
#include "U_DataSetModel.h"
#include "U_DateField.h"
#include "U_DateText.h"
#include "U_FieldChecks.h"
#include "U_FormPage.h"
#include "U_Globals.h"
#include "U_GridExport.h"
#include "U_MyDB.h"
#include "U_NavButtons.h"
#include "U_NavDispatch.h"
#include "U_OrdersGui.h"
#include "U_RegPrefs.h"
#include "U_SessionDb.h"
#include "U_Sounds.h"
#include "U_WinManager.h"
#include "U_ZamowieniaDb.h"
#include "ZorvEditors.h"
#include "ZorvGrids.h"

#include <QCheckBox>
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
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

namespace kalvero {

namespace {

using namespace OrdersGui;

// The link's colour (16689005 as the program's colours are stored: blue, green, red).
const QColor kKolorLinku(0x6D, 0xA6, 0xFE);

// Both remembered choices live under this one key: the receipt code, written on closing and read
// in the constructor, and the last WK, written by the line editor and read by nowaPozycja. A
// change here loses what users have stored.
QString sekcja() {
    return QStringLiteral("WinPrefs\\f_ZamowieniaWlasne");
}

// The columns of the own orders list.
QList<FieldSetup> kolumnyZamowien() {
    return {{QStringLiteral("Nr"), QStringLiteral("Nr"), 6},
            {QStringLiteral("IDDostawcy"), QStringLiteral("ID dostawcy"), 6},
            {QStringLiteral("Firma"), QStringLiteral("Dostawca"), 28},
            {QStringLiteral("NrMagDostawy"), QStringLiteral("Mag. dostawy"), 4},
            {QStringLiteral("DataZam"), QStringLiteral("Data zam."), 10, QLatin1String(kDateFormat)},
            {QStringLiteral("DataDost"), QStringLiteral("Data dost."), 10, QLatin1String(kDateFormat)},
            {QStringLiteral("SposobZaplaty"), QStringLiteral("Sposób zapł."), 12},
            {QStringLiteral("TerminZaplaty"), QStringLiteral("Termin zapł."), 10, QLatin1String(kDateFormat)},
            {QStringLiteral("DoZreal"), QStringLiteral("Do zreal."), 10, QStringLiteral("#0.000")},
            {QStringLiteral("WartoscZam"), QStringLiteral("Wartość zam."), 12, QStringLiteral("0.00")},
            {QStringLiteral("Archiwum"), QStringLiteral("Archiwum"), 4},
            {QStringLiteral("Uwagi"), QStringLiteral("Uwagi"), 20}};
}

// The columns of an own order's lines.
QList<FieldSetup> kolumnyPozycji() {
    // "Wybrane" has to stay first: budujStronePozycji installs the link's delegate on column 0 by
    // number, while polozLink finds the column by its field name. Moved elsewhere, the painted
    // word and the clickable label would land in different columns.
    return {{QStringLiteral("Wybrane"), QStringLiteral(" "), 5},
            {QStringLiteral("WK"), QStringLiteral("WK"), 3},
            {QStringLiteral("Indeks"), QStringLiteral("Indeks"), 14},
            {QStringLiteral("Nazwa"), QStringLiteral("Nazwa"), 26},
            {QStringLiteral("IlZam"), QStringLiteral("Ilość zam."), 10, QStringLiteral("0.000")},
            {QStringLiteral("IlZreal"), QStringLiteral("Zrealizowano"), 10, QStringLiteral("0.000")},
            {QStringLiteral("ZapasMin"), QStringLiteral("Zapas min"), 10, QStringLiteral("0.000")},
            {QStringLiteral("JM"), QStringLiteral("JM"), 4},
            {QStringLiteral("VAT"), QStringLiteral("VAT"), 3},
            {QStringLiteral("CenaReal"), QStringLiteral("Cena realizacji"), 10, QStringLiteral("0.00")},
            {QStringLiteral("DataDost"), QStringLiteral("Data dost."), 10, QLatin1String(kDateFormat)},
            {QStringLiteral("NrZam"), QStringLiteral("Do zamówienia nr"), 8},
            {QStringLiteral("NrZlec"), QStringLiteral("Do zlecenia nr"), 12},
            {QStringLiteral("NrMag"), QStringLiteral("Mag."), 3},
            {QStringLiteral("Stan"), QStringLiteral("Stan"), 10, QStringLiteral("0.000")},
            {QStringLiteral("Opis"), QStringLiteral("Opis"), 30}};
}

// The header editor, in the order the Tab key walks it.
const TFormCell kNaglowek[] = {
    {TCell::DBEdit, "edIdDostawcy", "IDDostawcy", 0, 1, 1, CellBox | CellStretch | CellFilter, 1},
    {TCell::Button, "btnIDDostawcy", "Szukaj", 0, 1, 1, CellBox, 0},
    {TCell::Caption, nullptr, "ID dostawcy", 0, 0},
    {TCell::Label, "labFirma", "", 0, 2, 4},
    {TCell::Caption, nullptr, "Magazyn dostawy", 1, 0},
    {TCell::Combo, "listMagazyn", nullptr, 1, 1},
    {TCell::Caption, nullptr, "Data zam.", 1, 2},
    {TCell::DBEdit, "edDataZam", "DataZam", 1, 3},
    {TCell::DBEdit, "edDataDost", "DataDost", 1, 5},
    {TCell::Caption, nullptr, "Data dost.", 1, 4},
    {TCell::Caption, nullptr, "Sposób zapłaty", 2, 0},
    {TCell::Combo, "listSposobyZaplat", nullptr, 2, 1},
    {TCell::Caption, nullptr, "Dni", 2, 2},
    {TCell::Edit, "EdTerminDni", "0", 2, 3},
    {TCell::DBEdit, "edTerminZaplaty", "TerminZaplaty", 2, 5},
    {TCell::Caption, nullptr, "Termin zapłaty", 2, 4},
    {TCell::Caption, nullptr, "Zamaw. pracownik", 3, 0},
    {TCell::Edit, "edObslPrac", nullptr, 3, 1, 3, CellBox | CellStretch | CellReadOnly | CellFilter, 0},
    {TCell::Button, "btnSzukajPracownika", "&Szukaj", 3, 1, 3, CellBox, 1},
    {TCell::DBCheck, "cbArchiwum", "Archiwum", 3, 5},
    {TCell::Caption, nullptr, "archiwum", 3, 4, 1, CellRight},
    {TCell::Caption, nullptr, "Uwagi", 4, 0},
    {TCell::DBEdit, "dbMemoUwagi", "Uwagi", 4, 1, 5},
};

// The line editor, in the order the Tab key walks it.
const TFormCell kPozycja[] = {
    {TCell::DBEdit, "edIndeks", "Indeks", 1, 1, 1, CellBox | CellStretch | CellFilter, 1},
    {TCell::Caption, nullptr, "WK", 0, 0},
    {TCell::Combo, "listEdWk", nullptr, 0, 1},
    {TCell::Button, "btnSzukajIndeks", "&Szukaj", 1, 1, 1, CellBox, 0},
    {TCell::Caption, nullptr, "Indeks", 1, 0},
    {TCell::Label, "labNazwa", "", 1, 2, 2},
    {TCell::Label, "labJM", "", 1, 4},
    {TCell::Caption, nullptr, "Ilość zam.", 2, 0},
    {TCell::DBEdit, "edIlZam", "IlZam", 2, 1},
    {TCell::Caption, nullptr, "Zrealizowano", 2, 2},
    // What was received is the engine's count of the receipts from the order: shown, never typed.
    {TCell::DBEdit, "edIlZreal", "IlZreal", 2, 3, 1, CellReadOnly},
    {TCell::Caption, nullptr, "Stan", 2, 4},
    {TCell::DBEdit, "edStan", "Stan", 2, 5, 1, CellReadOnly},
    {TCell::Caption, nullptr, "Cena realizacji", 3, 0},
    {TCell::DBEdit, "edCenaReal", "CenaReal", 3, 1},
    {TCell::Caption, nullptr, "VAT", 3, 2},
    {TCell::DBEdit, "edVAT", "VAT", 3, 3},
    {TCell::Caption, nullptr, "Data dost.", 3, 4},
    {TCell::DBEdit, "edDataDostPoz", "DataDost", 3, 5},
    {TCell::Caption, nullptr, "Zapas min", 4, 0},
    {TCell::DBEdit, "edZapasMin", "ZapasMin", 4, 1},
    {TCell::Caption, nullptr, "Do zamówienia nr", 4, 2},
    {TCell::DBEdit, "edNrZam", "NrZam", 4, 3},
    {TCell::Caption, nullptr, "Do zlecenia nr", 4, 4},
    {TCell::DBEdit, "edNrZlec", "NrZlec", 4, 5},
    {TCell::Caption, nullptr, "Opis", 5, 0},
    {TCell::DBEdit, "edOpis", "Opis", 5, 1, 3},
};

// Every cell of the line grid's "Wybrane" column shows the "usuń" link.
class TLinkUsun : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Lets the style draw an item stripped of its content, so the selection and background look as
    // in the other columns, and then writes the word over it. The painted word cannot be clicked;
    // the label placed by polozLink does that for the current line.
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        QStyleOptionViewItem opt = o;
        initStyleOption(&opt, i);
        // Whatever text or check mark the model supplies for the field is dropped, as it would
        // otherwise be drawn beneath the word.
        opt.text.clear();
        opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, p, opt.widget);
        // The view uses the same painter for the cells that follow, so the pen colour must not
        // leak out of this one.
        p->save();
        p->setPen(kKolorLinku);
        p->drawText(o.rect, Qt::AlignCenter, QStringLiteral("usuń"));
        p->restore();
    }
};

} // namespace

// The order of the steps matters. The data sets come first because the grids and editors are built
// on them, the events come after both pages because their handlers touch widgets of both, and the
// lookup lists are filled before the first load so that zamowienieScrolled can find the order's
// warehouse and payment method in them.
Tf_ZamowieniaWlasne::Tf_ZamowieniaWlasne(QWidget* parent)
    : TDataWindow(QStringLiteral("f_ZamowieniaWlasne"), QStringLiteral("Zamówienia własne"), parent) {
    m_zam = UseDataSet(QStringLiteral("q_ZamowieniaWlasne"), Refresh::None, Refresh::None);
    m_zam->setUpdateTable(QStringLiteral("tblZamowieniaWlasne"));
    m_zam->setKeyFields({QStringLiteral("UID")});
    m_szcz = UseDataSet(QStringLiteral("q_ZamowieniaWlasneSzcz"), Refresh::None, Refresh::None);
    m_szcz->setUpdateTable(QStringLiteral("tblZamowieniaWlasneSzcz"));
    m_szcz->setKeyFields({QStringLiteral("UID")});
    SetColumns(m_zam, kolumnyZamowien(), true);
    SetColumns(m_szcz, kolumnyPozycji(), true);
    TDataSource* dsZam = SourceOf(m_zam);
    TDataSource* dsSzcz = SourceOf(m_szcz);

    auto* v = new QVBoxLayout(this);
    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("PageControl"));
    v->addWidget(m_pages, 1);

    // The order of these two calls fixes the tab numbers: 0 for the orders, 1 for the lines. The
    // handlers below, pokazLiczbePozycji and eventFilter address the tabs by these numbers.
    budujStroneZamowien(dsZam);
    budujStronePozycji(dsSzcz);

    // "Zapisz do CSV" of both grids.
    MenuCSV(this, m_gridMain, [] { return QStringLiteral("ListaZamowienWlasnych"); });
    // The name is given as a function, so it takes the number of the order that is current when it
    // is asked for: order 15 gives ZamowienieWlasne_15.
    MenuCSV(this, m_gridDetail, [this] {
        return QStringLiteral("ZamowienieWlasne_") + m_zam->fieldByName(QStringLiteral("Nr")).asString();
    });
    for (QTableView* grid : {m_gridMain, m_gridDetail})
        connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this, grid](int k) { Guarded([this, grid, k] { SortujWg(grid, k); }); });

    // Scrolls raised while the list is being reopened are ignored, as each would reload the lines.
    // PobierzZamowieniaWlasne makes one call itself when the list is ready.
    SetEvent(m_zam, &TDataSet::AfterScroll, [this](TDataSet&) {
        if (!m_wczytywanie)
            zamowienieScrolled();
    });
    SetEvent(m_zam, &TDataSet::OnNewRecord, [this](TDataSet&) { nowyNaglowek(); });
    SetEvent(m_szcz, &TDataSet::AfterScroll, [this](TDataSet&) { pozycjaScrolled(); });
    SetEvent(m_szcz, &TDataSet::OnNewRecord, [this](TDataSet&) { nowaPozycja(); });
    // The header navigator is refused while a line is edited; the line navigator without a saved current order.
    m_navMain->OnBeforeClick = [this](QObject*, int, bool& cont) {
        if (m_szcz->isEditing()) {
            PlaySoundCode(QStringLiteral("8"));
            cont = false;
        }
    };
    m_navDetail->OnBeforeClick = [this](QObject*, int, bool& cont) {
        // A new line takes its UIDMain from m_zamWlUID, so there must be an order, and it must not
        // be in the middle of an edit, before a line can be added.
        if (Pusty(m_zam) || m_zam->isEditing()) {
            PlaySoundCode(QStringLiteral("8"));
            cont = false;
        }
    };
    // Lines saved or deleted change the count the page's title shows.
    m_navDetail->OnAfterClick = [this](QObject*, int b) {
        if (b == navbUPDATE || b == navbDELETE || b == navbCANCEL)
            pokazLiczbePozycji();
    };
    m_navMain->OnAfterClick = [this](QObject*, int b) {
        // An edit that is still open after the click, for instance because the save did not go
        // through, keeps its record. Otherwise the list goes to its first order, and the direct
        // call refreshes the header and the lines even when first() had nowhere to move.
        if ((b == navbUPDATE || b == navbCANCEL) && !m_zam->isEditing() && m_zam->active() && !m_zam->isEmpty()) {
            m_zam->first();
            zamowienieScrolled();
        }
    };
    // The window follows the state of the data set and not the button clicked, so an edit begun or
    // ended from code switches it too. During a header edit the generator is hidden and the lines
    // are out of reach, since both work on a saved order.
    connect(dsZam, &TDataSource::editingChanged, this, [this] {
        const bool edycja = m_zam->isEditing();
        m_panGenerowanie->setEnabled(!edycja);
        m_panGenerowanie->setVisible(!edycja);
        m_pages->setTabEnabled(1, !edycja);
        m_gridMain->setEnabled(!edycja);
        m_pagesMain->setCurrentIndex(edycja ? 1 : 0);
        // The label is not bound to the record. It stays blank during the edit until
        // SprawdzDostawce finds the supplier or the next zamowienieScrolled fills it.
        if (edycja)
            m_labFirma->clear();
    });
    // The same switch for a line. With the orders page locked, the current order cannot change
    // beneath the line being typed.
    connect(dsSzcz, &TDataSource::editingChanged, this, [this] {
        const bool edycja = m_szcz->isEditing();
        m_gridDetail->setEnabled(!edycja);
        m_pages->setTabEnabled(0, !edycja);
        m_pagesDetail->setCurrentIndex(edycja ? 1 : 0);
        m_link->hide();
    });
    // Coming back to the orders re-reads the list and, through zamowienieScrolled, the lines as
    // well.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 0)
            Guarded([this] {
                PobierzZamowieniaWlasne();
                m_gridMain->setFocus();
            });
    });
    connect(m_pagesDetail, &QTabWidget::currentChanged, this, [this] { pozycjaScrolled(); });
    // The connection is to the selection model the grid has now. Qt makes a new one when a view is
    // given another model, and the link would then stop following the current line.
    connect(m_gridDetail->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { polozLink(); });

    // Without a database the window still opens, only with empty lists and no orders.
    Guarded([this] {
        if (!MyDB)
            return;
        for (const DbRow& r : ZamowieniaDb::KodyPrzychodu(Conn(), G().CurrentMag))
            m_listKodyDok->addItem(
                QStringLiteral("%1 %2").arg(r.str(QStringLiteral("KodDok")), r.str(QStringLiteral("Nazwa"))),
                r.value(QStringLiteral("KodDok")));
        // findData gives -1 when the remembered code is not among the receipt codes of the current
        // warehouse. The box then shows no choice, and Generuj passes -1 as the code.
        m_listKodyDok->setCurrentIndex(
            m_listKodyDok->findData(ReadRegValue(sekcja(), QStringLiteral("listKodyDok")).toInt()));
        for (const DbRow& r : MagazynyRows(Conn()))
            m_listMagazyn->addItem(
                QStringLiteral("%1 %2").arg(r.str(QStringLiteral("Nr_Mag")), r.str(QStringLiteral("Nazwa"))),
                r.value(QStringLiteral("Nr_Mag")));
        for (const DbRow& r : KartMagRows(Conn(), true))
            m_listEdWk->addItem(
                QStringLiteral("%1 %2").arg(r.str(QStringLiteral("WK")), r.str(QStringLiteral("Nazwa"))),
                r.value(QStringLiteral("WK")));
        m_listSposobyZaplat->addItems(ZamowieniaDb::SposobyZaplaty(Conn()));
        PobierzZamowieniaWlasne();
    });
    // Today is only the starting value: when the user clears the date, Generuj falls back on the
    // order's own date.
    m_edDataOd->setDate(Clock::today());
    m_pagesMain->setCurrentIndex(0);
    RememberSize(600, 400);
}

// Page 1: the list, and the header editor with the generator.
void Tf_ZamowieniaWlasne::budujStroneZamowien(TDataSource* dsZam) {
    auto* p = new QWidget;
    auto* pv = new QVBoxLayout(p);
    m_pagesMain = new QTabWidget;
    m_pagesMain->setObjectName(QStringLiteral("PageControlMain"));
    auto* lista = new QWidget;
    auto* lv = new QVBoxLayout(lista);
    m_cbArchiwalne = new QCheckBox(QStringLiteral("archiwalne"));
    m_cbArchiwalne->setObjectName(QStringLiteral("cbArchiwalne"));
    lv->addWidget(m_cbArchiwalne);
    m_gridMain = MakeGrid(QStringLiteral("dbGridMain"), m_zam);
    m_gridMain->installEventFilter(this);
    lv->addWidget(m_gridMain, 1);
    m_pagesMain->addTab(lista, QStringLiteral("&A. Lista"));

    auto* edycja = new QWidget;
    auto* ev = new QVBoxLayout(edycja);
    // The widgets are made from kNaglowek and then fetched by the names given there. A cell
    // renamed in the table must be renamed here too, and eventFilter also recognises edIdDostawcy
    // and edIndeks by object name.
    QWidget* ed = MakeFormPanel(QStringLiteral("panNaglowek"), kNaglowek, dsZam, this);
    m_labFirma = FormWidget<QLabel>(ed, "labFirma");
    m_listMagazyn = FormWidget<QComboBox>(ed, "listMagazyn");
    m_listSposobyZaplat = FormWidget<QComboBox>(ed, "listSposobyZaplat");
    m_edTerminDni = FormWidget<QLineEdit>(ed, "EdTerminDni");
    m_edObslPrac = FormWidget<QLineEdit>(ed, "edObslPrac");
    auto* btnDostawca = FormWidget<QPushButton>(ed, "btnIDDostawcy");
    auto* edDostawca = FormWidget<TZorv_DBEdit>(ed, "edIdDostawcy");
    auto* edTermin = FormWidget<TZorv_DBEdit>(ed, "edTerminZaplaty");
    auto* btnPrac = FormWidget<QPushButton>(ed, "btnSzukajPracownika");
    // Dates read whole however narrow the window.
    for (const char* data : {"edDataZam", "edDataDost", "edTerminZaplaty"}) {
        // The minimum is measured on a sample of 11 characters in the edit's own font, plus 12
        // pixels, so it grows with the font instead of being a fixed size.
        auto* d = FormWidget<QLineEdit>(ed, data);
        d->setMinimumWidth(d->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) + 12);
    }
    ev->addWidget(ed);

    // The generator, in browse mode only.
    m_panGenerowanie = new QGroupBox(QStringLiteral("Ustalenie parametrow do wygenerowania zamowienia:"));
    m_panGenerowanie->setObjectName(QStringLiteral("panGenerowanie"));
    auto* gv = new QVBoxLayout(m_panGenerowanie);
    auto* zakladki = new QTabWidget;
    auto* zMin = new QWidget;
    auto* zg = new QGridLayout(zMin);
    zg->addWidget(new QLabel(QStringLiteral("Dane do wygenerowania zamówienia na podstawie dokumentów i stanów "
                                            "minimalnych")),
                  0, 0, 1, 4);
    m_listKodyDok = new QComboBox;
    m_listKodyDok->setObjectName(QStringLiteral("listKodyDok"));
    m_edDataOd = TDateField::optional(QStringLiteral("edDataOd"), QStringLiteral("Od dnia dostawy"));
    m_labAsortyment = Etykieta(QStringLiteral("labAsortyment"));
    auto* btnAsort = Przycisk(QStringLiteral("btnAsortyment"), QStringLiteral("..."));
    auto* btnGeneruj = Przycisk(QStringLiteral("btnGeneruj"), QStringLiteral("Generuj"));
    zg->addWidget(new QLabel(QStringLiteral("Kod dostawy")), 1, 0);
    zg->addWidget(m_listKodyDok, 1, 1);
    zg->addWidget(new QLabel(QStringLiteral("Od dnia dostawy")), 1, 2);
    zg->addWidget(m_edDataOd, 1, 3);
    zg->addWidget(new QLabel(QStringLiteral("Asortyment")), 2, 0);
    zg->addWidget(btnAsort, 2, 1, Qt::AlignLeft);
    zg->addWidget(m_labAsortyment, 2, 2, 1, 2);
    zg->addWidget(btnGeneruj, 3, 3);
    zakladki->addTab(zMin, QStringLiteral("Ze stanów minimalnych"));
    zakladki->addTab(new QWidget, QStringLiteral("Do zlecenia"));
    zakladki->addTab(new QWidget, QStringLiteral("Do zamówienia"));
    gv->addWidget(zakladki);
    ev->addWidget(m_panGenerowanie);
    ev->addStretch(1);
    m_pagesMain->addTab(edycja, QStringLiteral("&B. Edycja"));
    pv->addWidget(m_pagesMain, 1);

    auto* bar = new QHBoxLayout;
    m_navMain = Nawigator(this, m_zam, QStringLiteral("dbNavMain"), ed, edDostawca, m_gridMain);
    bar->addWidget(m_navMain, 1);
    auto* opcje = new QToolButton;
    opcje->setObjectName(QStringLiteral("btnOpcje"));
    opcje->setText(QStringLiteral("Opcje"));
    opcje->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(opcje);
    menu->setObjectName(QStringLiteral("pmOpcje"));
    QAction* miAuto = menu->addAction(QStringLiteral("&1. Ustaw autonumerację"));
    miAuto->setObjectName(QStringLiteral("miAutonumeracja"));
    QAction* miArch = menu->addAction(QStringLiteral("&2. Przenieś do archiwum zrealizowane"));
    miArch->setObjectName(QStringLiteral("miArchiwum"));
    QAction* miPZ = menu->addAction(QStringLiteral("3. Wygeneruj PZ do zamówienia"));
    miPZ->setObjectName(QStringLiteral("miGenerujPZ"));
    opcje->setMenu(menu);
    bar->addWidget(opcje);
    pv->addLayout(bar);
    m_pages->addTab(p, QStringLiteral("&1. Zamówienia"));

    connect(miAuto, &QAction::triggered, this,
            [this] { Guarded([] { PokazZmianeAutonumeru(QStringLiteral("tblZamowieniaWlasne")); }); });
    connect(miArch, &QAction::triggered, this, [this] { Guarded([this] { ArchiwizujZrealizowane(); }); });
    connect(miPZ, &QAction::triggered, this, [this] { Guarded([this] { WygenerujPZ(); }); });
    connect(btnGeneruj, &QPushButton::clicked, this, [this] { Guarded([this] { Generuj(); }); });
    // The tree is one shared instance, so the handler is set anew at each click and the window
    // that asked last gets the answer.
    connect(btnAsort, &QPushButton::clicked, this, [this] {
        TMyAsortTree* t = TMyAsortTree::Instance();
        t->OnSelect = [this](TMyAsortTree*, const TNodeData& n) {
            Guarded([this, n] { UstawAsortyment(n.Asortyment); });
        };
        t->ShowTree(nullptr, -1);
    });
    // Typing a number only changes the field; the supplier's payment terms and employee are
    // brought in here, once the edit is finished with Enter or left.
    connect(edDostawca, &QLineEdit::editingFinished, this, [this] { Guarded([this] { SprawdzDostawce(); }); });
    // A number that names no supplier is refused as it is typed and stays in the edit to be corrected.
    SetFieldCheck(this, m_zam, QStringLiteral("IDDostawcy"),
                  ExistingNumber([](int id) { return ZamowieniaDb::Klient(Conn(), id).has_value(); },
                                 QStringLiteral("podany dostawca (nr %1) nie istnieje")));
    // Nothing is returned at this point. The number picked in the search window is taken up by
    // eventFilter when the supplier box next gets the focus; the item search on the other page
    // works in the same way.
    connect(btnDostawca, &QPushButton::clicked, this, [btnDostawca] {
        if (F_Search)
            F_Search->ShowSearch(QStringLiteral("tblKlienci"), false, btnDostawca);
    });
    connect(btnPrac, &QPushButton::clicked, this, [btnPrac] {
        if (F_Search)
            F_Search->ShowSearch(QStringLiteral("tblPracownicy"), false, btnPrac);
    });
    // textEdited is raised by typing only. With textChanged, the setText in pokazTerminDni would
    // come back here and write the payment date while a record is merely being shown.
    connect(m_edTerminDni, &QLineEdit::textEdited, this, [this] { Guarded([this] { UstawTerminZDni(); }); });
    // The opposite direction: a payment date typed by hand changes the number of days shown.
    connect(edTermin, &QLineEdit::editingFinished, this, [this] { pokazTerminDni(); });
    // activated is raised by the user's choice and not by setCurrentIndex, so zamowienieScrolled
    // can set the box without writing to the order.
    connect(m_listMagazyn, &QComboBox::activated, this, [this] {
        if (m_zam->isEditing())
            m_zam->fieldByName(QStringLiteral("NrMagDostawy")).setValue(m_listMagazyn->currentData());
    });
    connect(m_listSposobyZaplat, &QComboBox::activated, this, [this] {
        if (m_zam->isEditing())
            m_zam->fieldByName(QStringLiteral("SposobZaplaty")).setValue(m_listSposobyZaplat->currentText());
    });
    connect(m_cbArchiwalne, &QCheckBox::toggled, this, [this] { Guarded([this] { PobierzZamowieniaWlasne(); }); });
}

// Page 2: the lines and the line editor.
void Tf_ZamowieniaWlasne::budujStronePozycji(TDataSource* dsSzcz) {
    auto* p = new QWidget;
    auto* pv = new QVBoxLayout(p);
    m_pagesDetail = new QTabWidget;
    m_pagesDetail->setObjectName(QStringLiteral("PageControlDetail"));
    m_gridDetail = MakeGrid(QStringLiteral("dbGridDetail"), m_szcz);
    m_gridDetail->installEventFilter(this);
    m_pagesDetail->addTab(m_gridDetail, QStringLiteral("&A. Lista"));
    QWidget* ed = MakeFormPanel(QStringLiteral("panPozycja"), kPozycja, dsSzcz, this);
    m_listEdWk = FormWidget<QComboBox>(ed, "listEdWk");
    m_labNazwa = FormWidget<QLabel>(ed, "labNazwa");
    m_labJM = FormWidget<QLabel>(ed, "labJM");
    auto* edIndeks = FormWidget<TZorv_DBEdit>(ed, "edIndeks");
    auto* btnSzukaj = FormWidget<QPushButton>(ed, "btnSzukajIndeks");
    QLineEdit* edNrZam = FormWidget<QLineEdit>(ed, "edNrZam");
    QLineEdit* edNrZlec = FormWidget<QLineEdit>(ed, "edNrZlec");
    m_pagesDetail->addTab(ed, QStringLiteral("&B. Edycja"));
    pv->addWidget(m_pagesDetail, 1);
    m_navDetail = Nawigator(this, m_szcz, QStringLiteral("dbNavDetail"), ed, edIndeks, m_gridDetail);
    pv->addWidget(m_navDetail);
    m_pages->addTab(p, QStringLiteral("Szczegóły"));

    // The delete link of the current line, laid over its cell.
    m_gridDetail->setItemDelegateForColumn(0, new TLinkUsun(m_gridDetail));
    m_link = Etykieta(QStringLiteral("labDetailItemLink"), QStringLiteral("usuń"));
    // visualRect answers in the viewport's coordinates, so the label has to be a child of the
    // viewport, not of the grid, for polozLink to place it over the cell.
    m_link->setParent(m_gridDetail->viewport());
    m_link->setAlignment(Qt::AlignCenter);
    // The delegate paints the same word in the cell beneath; the filled background covers it.
    m_link->setAutoFillBackground(true);
    m_link->setStyleSheet(QStringLiteral("QLabel { color: %1; text-decoration: underline; }").arg(kKolorLinku.name()));
    m_link->setCursor(Qt::PointingHandCursor);
    // The label has no click signal of its own: its double click reaches UsunPozycje through
    // eventFilter.
    m_link->installEventFilter(this);
    m_link->hide();

    connect(edIndeks, &QLineEdit::editingFinished, this, [this] { Guarded([this] { SprawdzIndeks(); }); });
    connect(edIndeks, &QLineEdit::returnPressed, this, [this] { Guarded([this] { SprawdzIndeks(); }); });
    connect(btnSzukaj, &QPushButton::clicked, this, [this, btnSzukaj] {
        if (!F_Search)
            return;
        F_Search->ShowSearch(QStringLiteral("tblKartOp"), false, btnSzukaj);
        F_Search->SetKeyValue(QStringLiteral("WK"), m_listEdWk->currentData().toString(), true);
    });
    connect(m_listEdWk, &QComboBox::activated, this, [this] {
        if (!m_szcz->isEditing())
            return;
        // The choice goes into the line and is also stored in the registry, where nowaPozycja
        // finds it as the starting WK of the next line, even after a restart.
        m_szcz->fieldByName(QStringLiteral("WK")).setValue(m_listEdWk->currentData());
        WriteRegString(sekcja(), QStringLiteral("WK"), m_listEdWk->currentData().toString());
    });
    // The last numbers typed here are carried into the next new line. Clearing a box stops that:
    // an empty NrZlec and a NrZam of 0, which is also what unreadable text gives, are not copied
    // by nowaPozycja.
    connect(edNrZlec, &QLineEdit::editingFinished, this,
            [this, edNrZlec] { m_ostatniNrZlec = edNrZlec->text().trimmed(); });
    connect(edNrZam, &QLineEdit::editingFinished, this,
            [this, edNrZam] { m_ostatniNrZam = edNrZam->text().trimmed().toInt(); });
}

// The tree is shared and may live longer than this window, while its handler holds a pointer to
// the window. Left in place, the next choice in the tree would call into a destroyed object.
Tf_ZamowieniaWlasne::~Tf_ZamowieniaWlasne() {
    if (TMyAsortTree::Instance()->OnSelect)
        TMyAsortTree::Instance()->OnSelect = nullptr;
}

// When there is no current order, zamowienieScrolled keeps kZeroUID in m_zamWlUID, and the report
// gets an empty string in its place. If the request is refused because the header is being edited,
// the method returns before any order is put into it.
void Tf_ZamowieniaWlasne::FillReportParams(TReportRequest& r) const {
    const QString uid = m_zamWlUID == kZeroUID ? QString() : m_zamWlUID;
    r.AddWindowParam();
    r.Template.Dokument = QStringLiteral("M");
    if (RefusePrintWhileEditing(r, m_zam))
        return;
    r.Params.SetValue(QStringLiteral("ZamWlasneUID"), uid);
    r.Template.UID = uid;
}

// Reopens the list with or without the archived orders, as the check box says, and then brings the
// header and the lines into step with the current record. During a header edit the query is left
// alone, as reopening it would lose the typed values, but the rest is still refreshed.
void Tf_ZamowieniaWlasne::PobierzZamowieniaWlasne() {
    if (!MyDB)
        return;
    if (!m_zam->isEditing()) {
        const TBoundSql q = ZamowieniaDb::ListaZamowienWlasnych(m_cbArchiwalne->isChecked());
        m_wczytywanie = true;
        try {
            ReopenQuery(m_zam, q.sql, q.params);
        } catch (...) {
            // The flag must be cleared on failure as well. Left on, it would make the window
            // ignore every later scroll of the list, and the lines of an old order would stay on
            // show.
            m_wczytywanie = false;
            throw;
        }
        m_wczytywanie = false;
        m_navMain->RefreshState();
    }
    // Stands in for the scroll events suppressed above, and also covers an empty list, where the
    // header widgets have to be cleared.
    zamowienieScrolled();
}

// A closed data set counts as -1 and gives the plain title, which keeps "not loaded" apart from
// "no lines". With three lines the title reads "Szczegóły (pozycji: 3)".
void Tf_ZamowieniaWlasne::pokazLiczbePozycji() {
    const int n = m_szcz->active() ? m_szcz->recordCount() : -1;
    m_pages->setTabText(1, n < 0    ? QStringLiteral("Szczegóły")
                           : n == 0 ? QStringLiteral("Szczegóły (brak pozycji)")
                                    : QStringLiteral("Szczegóły (pozycji: %1)").arg(n));
}

// Loads the lines of the order in m_zamWlUID, which must therefore be up to date before the call.
// Lines under edit are not re-read, so a half-typed line survives a refresh of the order list;
// only the title and labels are renewed.
void Tf_ZamowieniaWlasne::PobierzPozycje() {
    if (!m_szcz->isEditing()) {
        const TBoundSql q =
            ZamowieniaDb::PozycjeZamowieniaWlasnego(Pusty(m_zam) || m_zamWlUID == kZeroUID ? QString() : m_zamWlUID);
        ReopenQuery(m_szcz, q.sql, q.params);
    }
    pokazLiczbePozycji();
    // Hidden first because the row it lay on may be gone. pozycjaScrolled then lays it over the
    // current line, if there is one.
    m_link->hide();
    pozycjaScrolled();
}

// Brings everything that hangs on the current order into step with it. Besides the scroll event it
// is called directly after reloads, so it must cope with an empty list: the UID then becomes
// kZeroUID and the boxes are cleared. The lines come last because PobierzPozycje reads the UID set
// here.
void Tf_ZamowieniaWlasne::zamowienieScrolled() {
    // A first order being typed into an empty list counts as present too, hence the second test;
    // its fields can be read although nothing has been saved yet.
    const bool jest = !Pusty(m_zam) || m_zam->isEditing();
    const QString uid = jest ? m_zam->fieldByName(QStringLiteral("UID")).asString() : QString();
    m_zamWlUID = uid.isEmpty() ? kZeroUID : uid;
    pokazTerminDni();
    m_labFirma->setText(jest && m_zam->findField(QStringLiteral("Firma"))
                            ? m_zam->fieldByName(QStringLiteral("Firma")).asString()
                            : QString());
    m_listMagazyn->setCurrentIndex(jest ? m_listMagazyn->findData(m_zam->value(QStringLiteral("NrMagDostawy"))) : -1);
    m_listSposobyZaplat->setCurrentIndex(
        jest ? m_listSposobyZaplat->findText(m_zam->fieldByName(QStringLiteral("SposobZaplaty")).asString()) : -1);
    if (!MyDB)
        return;
    m_edObslPrac->setText(
        jest ? ZamowieniaDb::NazwiskoPracownika(Conn(), m_zam->fieldByName(QStringLiteral("UID_Pracownika")).asString())
             : QString());
    PobierzPozycje();
}

// Refreshes the widgets that show the item but are not bound to the line. With no line the labels
// are emptied, while the WK box keeps its last choice.
void Tf_ZamowieniaWlasne::pozycjaScrolled() {
    const bool jest = !Pusty(m_szcz) || m_szcz->isEditing();
    m_labNazwa->setText(jest && m_szcz->findField(QStringLiteral("Nazwa"))
                            ? m_szcz->fieldByName(QStringLiteral("Nazwa")).asString()
                            : QString());
    m_labJM->setText(jest && m_szcz->findField(QStringLiteral("JM"))
                         ? m_szcz->fieldByName(QStringLiteral("JM")).asString()
                         : QString());
    if (jest)
        m_listEdWk->setCurrentIndex(m_listEdWk->findData(m_szcz->value(QStringLiteral("WK"))));
    polozLink();
}

// Lays the clickable label over the "Wybrane" cell of the current row. It must be called again
// whenever the row, the data or the grid's size changes, since the label does not follow the cell
// by itself. It is hidden when there is no line or a line is being edited.
void Tf_ZamowieniaWlasne::polozLink() {
    const QModelIndex i = m_gridDetail->currentIndex();
    auto* model = qobject_cast<TDataSetModel*>(m_gridDetail->model());
    const int k = model ? model->columnOfField(QStringLiteral("Wybrane")) : -1;
    if (!i.isValid() || k < 0 || Pusty(m_szcz) || m_szcz->isEditing()) {
        m_link->hide();
        return;
    }
    m_link->setGeometry(m_gridDetail->visualRect(model->index(i.row(), k)));
    // A column that is hidden has an empty rectangle, and the label then stays hidden too.
    m_link->setVisible(m_link->width() > 0);
    m_link->raise();
}

// Shows the payment term as days counted from the delivery date: delivery on 10 March and payment
// on 24 March give 14, and a payment date before delivery gives a negative number. If either date
// is missing, 0 is shown.
void Tf_ZamowieniaWlasne::pokazTerminDni() {
    const bool jest = !Pusty(m_zam) || m_zam->isEditing();
    const QDate dost = jest ? m_zam->fieldByName(QStringLiteral("DataDost")).asDate() : QDate();
    const QDate termin = jest ? m_zam->fieldByName(QStringLiteral("TerminZaplaty")).asDate() : QDate();
    m_edTerminDni->setText(dost.isValid() && termin.isValid() ? QString::number(dost.daysTo(termin))
                                                              : QStringLiteral("0"));
}

// The inverse of pokazTerminDni: delivery on 10 March and 14 days give 24 March. Without a
// delivery date the count starts today, and text that is not a number counts as 0 days. The days
// themselves are not stored in the order, only the resulting date.
void Tf_ZamowieniaWlasne::UstawTerminZDni() {
    if (!m_zam->isEditing())
        return;
    const QDate dost = m_zam->fieldByName(QStringLiteral("DataDost")).asDate();
    bool ok = false;
    const int dni = m_edTerminDni->text().trimmed().toInt(&ok);
    m_zam->fieldByName(QStringLiteral("TerminZaplaty"))
        .setValue(QDateTime((dost.isValid() ? dost : Clock::today()).addDays(ok ? dni : 0), QTime()));
}

// Fills a new order before the user sees it. The UID is made here and not left to the database, so
// it is known at once and can become the UIDMain of the lines.
void Tf_ZamowieniaWlasne::nowyNaglowek() {
    m_zam->fieldByName(QStringLiteral("UID")).setValue(QUuid::createUuid().toString().toUpper());
    const QDateTime praca(Clock::workDate(), QTime());
    m_zam->fieldByName(QStringLiteral("DataZam")).setValue(praca);
    m_zam->fieldByName(QStringLiteral("DataDost")).setValue(praca);
    // The order and delivery dates come from the work date, the payment date from the calendar.
    // With a work date of 3 March and a calendar date of 5 March, the term starts out 2 days after
    // delivery.
    m_zam->fieldByName(QStringLiteral("TerminZaplaty")).setValue(QDateTime(Clock::today(), QTime()));
    m_zam->fieldByName(QStringLiteral("NrMagDostawy")).setValue(G().CurrentMag);
    m_zam->fieldByName(QStringLiteral("Archiwum")).setValue(false);
    m_listMagazyn->setCurrentIndex(m_listMagazyn->findData(G().CurrentMag));
    m_pagesMain->setCurrentIndex(1);
    pokazTerminDni();
}

// Fills a new line with what is likely to repeat: the current warehouse, the last WK, the order's
// delivery date and the last order and production-order numbers typed. It then opens the editor
// page.
void Tf_ZamowieniaWlasne::nowaPozycja() {
    m_szcz->fieldByName(QStringLiteral("UID")).setValue(QUuid::createUuid().toString().toUpper());
    m_szcz->fieldByName(QStringLiteral("NrMag")).setValue(G().CurrentMag);
    m_szcz->fieldByName(QStringLiteral("IlZreal")).setValue(0);
    m_szcz->fieldByName(QStringLiteral("Wybrane")).setValue(false);
    bool ok = false;
    // The stored WK is used only if it is still on the list. Otherwise, as on the first run, the
    // first entry is taken, and with an empty list the field stays unset.
    const int wk = ReadRegValue(sekcja(), QStringLiteral("WK")).toInt(&ok);
    if (ok && m_listEdWk->findData(wk) >= 0)
        m_szcz->fieldByName(QStringLiteral("WK")).setValue(wk);
    else if (m_listEdWk->count() > 0)
        m_szcz->fieldByName(QStringLiteral("WK")).setValue(m_listEdWk->itemData(0));
    // The box has to agree with the field, because SprawdzIndeks looks the item up by the WK in
    // the box, not by the one in the line.
    m_listEdWk->setCurrentIndex(m_listEdWk->findData(m_szcz->value(QStringLiteral("WK"))));
    // The line is tied to its order here. The navigator lets a line be added only when this
    // condition holds.
    if (!m_zam->isEditing() && !Pusty(m_zam)) {
        m_szcz->fieldByName(QStringLiteral("UIDMain")).setValue(m_zamWlUID);
        m_szcz->fieldByName(QStringLiteral("DataDost")).setValue(m_zam->value(QStringLiteral("DataDost")));
    }
    if (!m_ostatniNrZlec.isEmpty())
        m_szcz->fieldByName(QStringLiteral("NrZlec")).setValue(m_ostatniNrZlec);
    if (m_ostatniNrZam > 0)
        m_szcz->fieldByName(QStringLiteral("NrZam")).setValue(m_ostatniNrZam);
    m_labNazwa->clear();
    m_labJM->clear();
    m_pagesDetail->setCurrentIndex(1);
}

// Looks up the typed supplier and, when found, overwrites the order's payment method, payment date
// and employee with that supplier's own, whatever stood there before. An empty box is passed over
// in silence; an unknown number clears the name and plays a different sound, but changes no field.
void Tf_ZamowieniaWlasne::SprawdzDostawce() {
    if (!m_zam->isEditing())
        return;
    TField& f = m_zam->fieldByName(QStringLiteral("IDDostawcy"));
    if (f.asString().trimmed().isEmpty())
        return;
    bool ok = false;
    // Text that is not a number is looked up as -1, so it takes the same path as an unknown
    // supplier.
    const int id = f.asString().trimmed().toInt(&ok);
    const std::optional<ZamowieniaDb::TKlientZam> k = ZamowieniaDb::Klient(Conn(), ok ? id : -1);
    if (!k) {
        m_labFirma->clear();
        PlaySoundCode(QStringLiteral("2"));
        return;
    }
    m_labFirma->setText(k->nazwa);
    m_zam->fieldByName(QStringLiteral("SposobZaplaty")).setValue(k->sposobZaplaty);
    m_listSposobyZaplat->setCurrentIndex(m_listSposobyZaplat->findText(k->sposobZaplaty));
    const int dni = k->terminZaplDni.toInt();
    // The edit has to be filled before the call, since UstawTerminZDni reads the days from it, and
    // the call is needed because setText does not raise textEdited. A supplier whose term cannot
    // be read as a number gives 0 days, that is, payment on the delivery date.
    m_edTerminDni->setText(QString::number(dni));
    UstawTerminZDni();
    UstawPracownika(m_zam, m_edObslPrac, k->pracownikUID);
    PlaySoundCode(QStringLiteral("3"));
}

// Looks the item up by the WK in the box, the typed index and the current warehouse, and on a hit
// fills in the name, unit, VAT and price. On a miss only the sound is played, and the values from
// an earlier item stay in the line.
void Tf_ZamowieniaWlasne::SprawdzIndeks() {
    if (!m_szcz->active() || !m_szcz->isEditing())
        return;
    const QString tekst = m_szcz->fieldByName(QStringLiteral("Indeks")).asString().trimmed();
    const int wk = m_listEdWk->currentIndex() >= 0 ? m_listEdWk->currentData().toInt() : -1;
    const std::optional<ZamowieniaDb::TIndeksZakupu> i =
        tekst.isEmpty() ? std::nullopt : ZamowieniaDb::IndeksZakupu(Conn(), G().CurrentMag, wk, tekst);
    if (!i) {
        PlaySoundCode(QStringLiteral("2"));
        return;
    }
    m_labNazwa->setText(i->nazwa);
    m_labJM->setText(i->jm);
    // The WK used for the search is written back, so the line keeps the pair of WK and index under
    // which the item was found.
    m_szcz->fieldByName(QStringLiteral("WK")).setValue(wk);
    m_szcz->fieldByName(QStringLiteral("VAT")).setValue(i->vat);
    // An item without a price leaves the field null, which keeps "no price known" apart from a
    // price of zero.
    m_szcz->fieldByName(QStringLiteral("CenaReal")).setValue(i->cena.isEmpty() ? QVariant() : QVariant(i->cena));
    PlaySoundCode(QStringLiteral("3"));
}

// Keeps the group chosen in the tree for the next Generuj. A negative number shows no name but is
// stored all the same and handed on as it is.
void Tf_ZamowieniaWlasne::UstawAsortyment(int asortyment) {
    m_asortyment = asortyment;
    m_labAsortyment->setText(asortyment < 0 || !MyDB ? QString() : ZamowieniaDb::NazwaAsortymentu(Conn(), asortyment));
}

// True means that there is no order to work on and that the user has already been told, so a
// caller only has to return.
bool Tf_ZamowieniaWlasne::brakZamowienia() {
    if (m_zamWlUID != kZeroUID && !m_zamWlUID.isEmpty() && !Pusty(m_zam))
        return false;
    ShowInformation(QStringLiteral("Brak prawidowego identyfikatora zamówienia"));
    return true;
}

void Tf_ZamowieniaWlasne::Generuj() {
    // The tests run from left to right and stop at the first that applies: during an edit nothing
    // is shown at all, and the date is checked only when there is an order. Waiting for the edit
    // to end also means that the supplier, warehouse and date read below are the saved ones.
    if (m_zam->isEditing() || brakZamowienia() || !m_edDataOd->confirm())
        return;
    // No date typed: from the order's own date.
    const QDate od =
        m_edDataOd->date().isValid() ? m_edDataOd->date() : m_zam->fieldByName(QStringLiteral("DataZam")).asDate();
    // The work is done in the database for the order in m_zamWlUID, past the data set of the
    // lines, so they have to be read again afterwards.
    ZamowieniaDb::GenerujZamowienieWlasne(
        Conn(), m_zamWlUID, int(m_zam->fieldByName(QStringLiteral("IDDostawcy")).asInteger()),
        m_listKodyDok->currentIndex() >= 0 ? m_listKodyDok->currentData().toInt() : -1,
        int(m_zam->fieldByName(QStringLiteral("NrMagDostawy")).asInteger()), od, m_asortyment);
    PobierzPozycje();
}

void Tf_ZamowieniaWlasne::ArchiwizujZrealizowane() {
    ZamowieniaDb::ArchiwizujZamowieniaWlasne(Conn());
    // The orders were changed behind the data set's back, so the list is read again.
    PobierzZamowieniaWlasne();
}

void Tf_ZamowieniaWlasne::WygenerujPZ() {
    if (brakZamowienia())
        return;
    // The values are copied before the picker is opened, so they remain those of this order even
    // if the list is re-read or scrolled in the meantime.
    const QString uid = m_zamWlUID;
    const int nr = int(m_zam->fieldByName(QStringLiteral("Nr")).asInteger());
    const int mag = int(m_zam->fieldByName(QStringLiteral("NrMagDostawy")).asInteger());
    const int dostawca = int(m_zam->fieldByName(QStringLiteral("IDDostawcy")).asInteger());
    if (auto* w = qobject_cast<TF_SelectPozDoDok*>(ShowMyForm(QStringLiteral("TF_SelectPozDoDok"))))
        w->Guarded([&] { w->UstawZamowienieWlasne(uid, nr, mag, dostawca); });
    PobierzZamowieniaWlasne();
}

// Deletes the current line by its UID straight in the database, with no question asked here, and
// then re-reads the lines, which also corrects the count in the title. It does nothing while a
// line is being edited.
void Tf_ZamowieniaWlasne::UsunPozycje() {
    if (Pusty(m_szcz) || m_szcz->isEditing())
        return;
    ZamowieniaDb::UsunPozycjeZamowieniaWlasnego(Conn(), m_szcz->fieldByName(QStringLiteral("UID")).asString());
    PobierzPozycje();
}

void Tf_ZamowieniaWlasne::SortujWg(QTableView* grid, int kolumna) {
    SortujWgTytulu(grid, grid == m_gridMain ? m_zam : m_szcz, kolumna);
}

// Handles the delete link, the keys that lead between the two grids, and the results of the search
// window. Link clicks and the keys handled here end in this method, while focus and resize events
// are passed on after the extra work, because the widgets still need them.
bool Tf_ZamowieniaWlasne::eventFilter(QObject* o, QEvent* e) {
    if (o == m_link && e->type() == QEvent::MouseButtonDblClick) {
        Guarded([this] { UsunPozycje(); });
        return true;
    }
    if (UsunPracownika(o, e, m_zam, m_edObslPrac))
        return true;
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Enter opens the lines of the current order; on an empty list it only plays the refusal
        // sound. In both cases the grid does not see the key.
        if (o == m_gridMain && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            if (Pusty(m_zam)) {
                PlaySoundCode(QStringLiteral("8"));
            } else {
                // The page is switched before the focus is given, so that the grid is already
                // visible when it receives it.
                m_pages->setCurrentIndex(1);
                m_gridDetail->setFocus();
            }
            return true;
        }
        if (o == m_gridDetail && key == Qt::Key_Escape) {
            m_pages->setCurrentIndex(0);
            return true;
        }
    }
    // Entering the supplier box or the item box takes the search window's result.
    if (e->type() == QEvent::FocusIn && F_Search && o->objectName() == QLatin1String("edIdDostawcy") &&
        m_zam->isEditing()) {
        // The search over tblKlienci names its number IDOdbiorcy; here it becomes the supplier's
        // number. Only the field is set, and the supplier's terms follow when SprawdzDostawce runs
        // at the end of the edit.
        const QVariant v = F_Search->GetResultValue(QStringLiteral("IDOdbiorcy"));
        if (v.isValid() && !v.isNull())
            m_zam->fieldByName(QStringLiteral("IDDostawcy")).setValue(v);
    }
    if (e->type() == QEvent::FocusIn && F_Search && o->objectName() == QLatin1String("edIndeks") &&
        m_szcz->isEditing()) {
        const QVariant v = F_Search->GetResultValue(QStringLiteral("Indeks"));
        if (v.isValid() && !v.toString().isEmpty()) {
            // The field must be set before the check, because SprawdzIndeks reads the index from
            // the line. Unlike the supplier, the item is looked up at once, so its name and price
            // appear as soon as the box is entered.
            m_szcz->fieldByName(QStringLiteral("Indeks")).setValue(v);
            Guarded([this] { SprawdzIndeks(); });
        }
    }
    // A resize can move or reshape the cells, so the label is laid over its cell again.
    if (o == m_gridDetail && e->type() == QEvent::Resize)
        polozLink();
    return TDataWindow::eventFilter(o, e);
}

// The receipt code is stored for the next opening. With nothing chosen the earlier stored code is
// left as it was.
void Tf_ZamowieniaWlasne::closeEvent(QCloseEvent* e) {
    if (m_listKodyDok->currentIndex() >= 0)
        WriteRegString(sekcja(), QStringLiteral("listKodyDok"), m_listKodyDok->currentData().toString());
    TDataWindow::closeEvent(e);
}

} // namespace kalvero
