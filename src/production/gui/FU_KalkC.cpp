/*
 * Shows cost calculations of finished goods in a window with a list page and four pages of cost
 * lines, and lets the user edit, recalculate, approve, filter and print them. The list's current
 * row drives the rest: biezacyNr() gives its number, PokazLinie() loads the lines of that number
 * when a page is opened, and zatwierdzona() decides what may still change. Saving a new header
 * passes through poZapisieNaglowka(), which fills in its first lines. Recalculations run in one
 * transaction, and then the list and the cached line pages are reloaded. The filter dialog reaches
 * the list through PokazFiltr().
 */
#include "FU_KalkC.h"
#include "U_FormPage.h"

#include "FU_DBNav.h"
#include "FU_Dialog.h"
#include "FU_Search.h"
#include "U_DateText.h"
#include "U_Globals.h"
#include "U_KosztyFK.h"
#include "U_MainConnection.h"
#include "U_MyDB.h"
#include "U_MyReport.h"
#include "U_NavDispatch.h"
#include "U_RegPrefs.h"
#include "U_SessionDb.h"
#include "U_Sounds.h"
#include "U_SysExceptions.h"
#include "U_WinManager.h"
#include "ZorvEditors.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kalvero {

namespace {

// The line types in page order: raw materials, direct variable, departmental fixed and other
// costs. A position here is also the index into m_linie, m_navLinie, m_sumy and m_linieNr, and the
// page's tab index is one higher because the list comes first. Type 7, for example, has index 2
// and tab 3.
const int kTypy[4] = {1, 5, 7, 9};

// Turns a line type into its array index; -1 for a type that has no page, which callers must test
// before indexing.
int indeksTypu(int typ) {
    for (int i = 0; i < 4; ++i)
        if (kTypy[i] == typ)
            return i;
    return -1;
}

// Formats an amount for the sum labels: two decimals, a decimal comma, padded on the left to 20
// characters. Text that does not parse is shown as 0,00 instead of failing.
QString liczba(const QString& s) {
    return Currency::tryParse(s)
        .value_or(Currency())
        .toFixed(2)
        .replace(QLatin1Char('.'), QLatin1Char(','))
        .rightJustified(20);
}

const QString kConfig = QStringLiteral("Config");

// ReadRegValue reports a failed read through the special text PrefsOperationError; it becomes an
// empty string here, so callers have just one "not set" case.
QString pref(const QString& name) {
    const QString v = ReadRegValue(kConfig, name);
    return v == PrefsOperationError ? QString() : v;
}

// The columns of the calculations list.
QList<FieldSetup> kolumnyWykazu() {
    return {{QStringLiteral("Nr"), QStringLiteral("Nr kalkulacji"), 6},
            {QStringLiteral("Zatw1"), QStringLiteral(".."), 2},
            {QStringLiteral("DataK"), QStringLiteral("Data kalk."), 10, QLatin1String(kDateFormat)},
            {QStringLiteral("TypKalk"), QStringLiteral("Typ"), 3},
            {QStringLiteral("WK"), QStringLiteral("WK"), 3},
            {QStringLiteral("Indeks"), QStringLiteral("Indeks"), 14},
            {QStringLiteral("Nazwa"), QStringLiteral("Nazwa"), 24},
            {QStringLiteral("Jm"), QStringLiteral("Jm"), 4},
            {QStringLiteral("Gramatura"), QStringLiteral("Gramatura (Kg/Jm)"), 8, QStringLiteral("0.0000")},
            {QStringLiteral("TKW_k"), QStringLiteral("TKW (Kg)"), 10, QStringLiteral("0.00")},
            {QStringLiteral("TKW_m"), QStringLiteral("TKW (Jm)"), 10, QStringLiteral("0.00")},
            {QStringLiteral("Cena_k"), QStringLiteral("Koszt jedn.(Kg)"), 10, QStringLiteral("0.00")},
            {QStringLiteral("Cena_m"), QStringLiteral("Koszt jedn.(Jm)"), 10, QStringLiteral("0.00")},
            {QStringLiteral("Wsk"), QStringLiteral("WskZ"), 6},
            {QStringLiteral("Wsk1"), QStringLiteral("WskS"), 6},
            {QStringLiteral("Wsk2"), QStringLiteral("WskP"), 6}};
}

// The columns of a page of lines: the raw materials (type 1) or a kind of costs.
QList<FieldSetup> kolumnyLinii(int typ) {
    // The same two fields are read differently by type: for raw materials Ilosc is a quantity and
    // Cena a price, for the cost types Ilosc is a per-mille indicator and Cena the cost taken from
    // accounting. Just the captions change, the field names stay.
    return {{QStringLiteral("Lp"), QStringLiteral("Lp"), 4},
            {QStringLiteral("WK"), QStringLiteral("WK"), 3},
            {QStringLiteral("Indeks"), QStringLiteral("Indeks"), 14},
            {QStringLiteral("Nazwa"), QStringLiteral("Nazwa"), 30},
            {QStringLiteral("Ilosc"), typ == 1 ? QStringLiteral("Ilość") : QStringLiteral("Wskaźnik ‰"), 10,
             QStringLiteral("0.0000")},
            {QStringLiteral("Jm"), QStringLiteral("Jm"), 4},
            {QStringLiteral("Cena"), typ == 1 ? QStringLiteral("Cena") : QStringLiteral("Koszt FK"), 12,
             QStringLiteral("0.00")},
            {QStringLiteral("Koszt"), QStringLiteral("Koszt"), 12, QStringLiteral("0.00")}};
}

// The calculation's header editor, in the order the Tab key walks it.
const TFormCell kNaglowek[] = {
    {TCell::DBEdit, "edIndeks", "Indeks", 0, 5},
    {TCell::DBEdit, "edDataK", "DataK", 0, 1},
    {TCell::Caption, nullptr, " Data kalkulacji", 0, 0},
    {TCell::Caption, nullptr, "WK", 0, 2},
    {TCell::Combo, "edWK", nullptr, 0, 3},
    {TCell::Caption, nullptr, "Indeks", 0, 4},
    {TCell::Caption, nullptr, "Nazwa", 1, 0},
    {TCell::DBEdit, "edNazwa", "Nazwa", 1, 1},
    {TCell::Caption, nullptr, "Jm", 1, 2},
    {TCell::DBEdit, "edJm", "Jm", 1, 3},
    {TCell::Caption, nullptr, "Gramatura (Kg/Jm)", 1, 4},
    {TCell::DBEdit, "edGramatura", "Gramatura", 1, 5},
    {TCell::Caption, nullptr, "WskZ", 2, 0},
    {TCell::DBEdit, "edWsk", "Wsk", 2, 1},
    {TCell::Caption, nullptr, "-> stałe", 2, 2},
    {TCell::DBEdit, "edWsk1", "Wsk1", 2, 3},
    {TCell::Caption, nullptr, "->pozostałe", 2, 4},
    {TCell::DBEdit, "edWsk2", "Wsk2", 2, 5},
    {TCell::Caption, nullptr, " Receptura (TKW)", 3, 0},
    {TCell::Combo, "edReceptura", nullptr, 3, 1},
    {TCell::Caption, nullptr, " Koszty z FK", 3, 2},
    {TCell::Combo, "edKosztyFK", nullptr, 3, 3},
    {TCell::Caption, nullptr, "Typ kalkulacji", 3, 4},
    {TCell::Combo, "edTypKalkulacji", nullptr, 3, 5},
    {TCell::Caption, nullptr, "Koszty z FK", 4, 0},
    {TCell::Combo, "edTypFK", nullptr, 4, 1},
    {TCell::Caption, nullptr, "Data do", 4, 2},
    {TCell::DBEdit, "dFK", "DataFK", 4, 3},
};

} // namespace

// The order matters: the pages are built before their events are attached, because building
// creates the navigators and editors used below. The choice lists are filled before the first
// query, since moving to a row selects entries in them.
TF_KalkC::TF_KalkC(QWidget* parent)
    : TDataWindow(QStringLiteral("F_KalkC"), QStringLiteral("Kalkulacje kosztowe wyrobów gotowych"), parent) {
    // The datasets stay closed here; PobierzWykaz() opens the list and PokazLinie() opens the
    // lines once a calculation is known.
    m_wykaz = UseDataSet(QStringLiteral("qWykaz"), Refresh::None, Refresh::None);
    m_wykaz->setUpdateTable(QStringLiteral("tblKalkC"));
    m_wykaz->setKeyFields({QStringLiteral("UID")});
    for (int i = 0; i < 4; ++i) {
        m_linie[i] = UseDataSet(QStringLiteral("q_KalkCszcz%1").arg(kTypy[i]), Refresh::None, Refresh::None);
        m_linie[i]->setUpdateTable(QStringLiteral("tblKalkCszcz"));
        m_linie[i]->setKeyFields({QStringLiteral("UID")});
        SetColumns(m_linie[i], kolumnyLinii(kTypy[i]), true);
    }
    SetColumns(m_wykaz, kolumnyWykazu(), true);
    TDataSource* src = SourceOf(m_wykaz);
    auto* v = new QVBoxLayout(this);
    budujPasek(v);
    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("PC"));
    v->addWidget(m_pages, 1);

    budujStroneWykazu(src);
    // The four line pages.
    for (int i = 0; i < 4; ++i) {
        // This call also creates m_navLinie[i], which gets its handler at the end of the loop
        // body, and the two editors looked up next by name.
        QWidget* ed = budujStroneLinii(i);
        auto* ilosc = FormWidget<TZorv_DBEdit>(ed, QStringLiteral("xIlosc%1").arg(kTypy[i]));
        auto* cena = FormWidget<TZorv_DBEdit>(ed, QStringLiteral("xCena%1").arg(kTypy[i]));
        const int typ = kTypy[i];
        TDataSet* ds = m_linie[i];
        // Recomputes the line's cost when the user leaves the quantity or the price. With either
        // of them empty the cost keeps its old value, and outside editing nothing is written. The
        // line type goes to KosztLinii() because a quantity and a per-mille indicator are not
        // multiplied alike.
        auto liczKoszt = [ds, typ] {
            if (!ds->isEditing())
                return;
            const std::optional<Currency> q = ds->fieldByName(QStringLiteral("Ilosc")).asCurrency();
            const std::optional<Currency> c = ds->fieldByName(QStringLiteral("Cena")).asCurrency();
            if (q && c)
                ds->fieldByName(QStringLiteral("Koszt")).setCurrency(KosztLinii(typ, *q, *c));
        };
        connect(ilosc, &QLineEdit::editingFinished, this, liczKoszt);
        connect(cena, &QLineEdit::editingFinished, this, liczKoszt);
        SetEvent(ds, &TDataSet::AfterInsert, [this, typ](TDataSet& d) {
            d.fieldByName(QStringLiteral("Nr")).setValue(biezacyNr());
            d.fieldByName(QStringLiteral("Typ")).setValue(typ);
            int lp = 0;
            for (int r = 0; r < d.recordCount(); ++r)
                lp = qMax(lp, d.valueAt(r, d.fieldByName(QStringLiteral("Lp")).index()).toInt());
            d.fieldByName(QStringLiteral("Lp")).setValue(lp + 1);
        });
        m_navLinie[i]->OnAfterClick = [this](QObject*, int b) {
            // A saved or deleted line changes the calculation's totals, so the sums are read again
            // and the list, which shows costs per unit, is reloaded.
            if (b == navbUPDATE || b == navbDELETE)
                Guarded([this] {
                    pokazSumy(ProdukcjaDb::KalkC_Sumy(MainConnection(), biezacyNr()));
                    PobierzWykaz();
                });
        };
    }

    // The navigator of the list: an approved calculation cannot be edited or deleted; a new one gets its lines.
    m_nav->OnBeforeClick = [this](QObject*, int b, bool& cont) {
        // Clearing cont cancels the click, so the dataset does not enter editing and nothing is
        // deleted; the sound tells the user why nothing happens.
        if ((b == navbEDIT || b == navbDELETE) && zatwierdzona()) {
            cont = false;
            PlaySoundCode(QStringLiteral("8"));
            return;
        }
        // Whether the row is new can be seen only before the save, while the state is still
        // Insert. The flag and the key are kept for poZapisieNaglowka(), which runs after the
        // click.
        if (b == navbUPDATE && m_wykaz->state() == DataSetState::Insert) {
            m_nowy = true;
            m_nowyUID = m_wykaz->fieldByName(QStringLiteral("UID")).asString();
        }
    };
    m_nav->OnAfterClick = [this](QObject*, int b) {
        // The production panel belongs to an edited header. Each other button hides it, including
        // the one that starts a new row; there it appears once an index has been entered and
        // found.
        if (b == navbEDIT && m_wykaz->isEditing())
            Guarded([this] { PokazProdukcje(); });
        else
            m_panProd->hide();
        // A dataset still in editing after the save button means that the save did not go through,
        // so the follow-up work is left out.
        if (b == navbUPDATE && !m_wykaz->isEditing())
            poZapisieNaglowka();
    };
    // Sets the starting values of a new header. The key is generated here and not by the database,
    // because the calculation number is known only after saving and is then looked up by this key.
    // WK starts with the first entry of its list, if there is one.
    SetEvent(m_wykaz, &TDataSet::AfterInsert, [this](TDataSet& ds) {
        ds.fieldByName(QStringLiteral("UID")).setValue(QUuid::createUuid().toString().toUpper());
        ds.fieldByName(QStringLiteral("DataK")).setValue(Clock::today());
        ds.fieldByName(QStringLiteral("TypFK")).setValue(0);
        ds.fieldByName(QStringLiteral("Zatw")).setValue(false);
        if (m_edWK->count() > 0)
            ds.fieldByName(QStringLiteral("WK")).setValue(m_edWK->itemData(0));
    });
    // Brings the controls that are not bound to fields in line with the current row: four combo
    // boxes, the recipe list and the line navigators. Without it they would go on showing the
    // previous row's choices.
    SetEvent(m_wykaz, &TDataSet::AfterScroll, [this](TDataSet& ds) {
        if (!ds.active())
            return;
        // A row being inserted into an empty list still has fields to show, hence the test for
        // editing beside isEmpty().
        const bool jest = !ds.isEmpty() || ds.isEditing();
        auto pokaz = [&](QComboBox* c, const char* pole) {
            // findData() gives -1 for a value that is not on the list, which leaves the box
            // without a selection rather than with a wrong one.
            c->setCurrentIndex(jest ? c->findData(ds.fieldByName(QString::fromLatin1(pole)).value()) : -1);
        };
        pokaz(m_edWK, "WK");
        pokaz(m_edAlg, "NrKosztyFK");
        pokaz(m_edTyp, "TypKalkulacji");
        pokaz(m_edTypFK, "TypFK");
        Guarded([this] { wczytajReceptury(); });
        ustawNawigatory();
    });

    connect(m_pages, &QTabWidget::currentChanged, this, [this](int i) { Guarded([this, i] { PokazLinie(i); }); });
    // activated fires on the user's choice and not on setCurrentIndex(), so the selections made by
    // code while loading do not start these handlers.
    connect(m_xBaza, &QComboBox::activated, this, [this] { Guarded([this] { wczytajJednostki(); }); });
    connect(m_xJK, &QComboBox::activated, this, [this] { m_jk = m_xJK->currentData().toInt(); });

    Guarded([this] {
        // Without a database the window still opens, with empty lists.
        if (!MyDB)
            return;
        for (const KartaMag& k : ListaKartMag(MainConnection(), true))
            m_edWK->addItem(k.nazwa, k.wk);
        // The blank first entry carries an empty value, so choosing it takes the algorithm off the
        // calculation.
        m_edAlg->addItem(QString(), QVariant());
        for (const DbRow& r : ProdukcjaDb::ListaAlgorytmowFK(MainConnection()))
            m_edAlg->addItem(r.str(QStringLiteral("Nazwa")), r.value(QStringLiteral("Nr")));
        // The blank entry stands for no chosen period; PokazProdukcje() then passes an empty
        // period text to the query.
        m_wOkrP->addItem(QString());
        for (const DbRow& r : ProdukcjaDb::OkresySpraw(MainConnection()))
            m_wOkrP->addItem(r.str(QStringLiteral("Symbol")));
        m_xBaza->addItem(QString());
        for (const QString& b : TBazaFK::ListaBaz(MainConnection()))
            m_xBaza->addItem(b);
        // A remembered database that is no longer on the list gives -1; qMax turns that into 0,
        // the blank entry.
        const int i = m_xBaza->findText(pref(QStringLiteral("BazaFK")));
        m_xBaza->setCurrentIndex(qMax(0, i));
        // The unit has to be set before wczytajJednostki(), which selects it in the box or
        // replaces it when the database does not have it.
        m_jk = JednostkaFK(pref(QStringLiteral("BazaJednFK")), pref(QStringLiteral("JednFK")));
        wczytajJednostki();
        // Comes last because opening the list runs the AfterScroll handler, and that needs the
        // boxes filled above.
        PobierzWykaz();
    });
    m_pages->setCurrentIndex(0);
    RememberSize(760, 520);
}

// The caption, the accounting database and unit, and the options menu above the pages.
void TF_KalkC::budujPasek(QVBoxLayout* v) {
    auto* top = new QHBoxLayout;
    m_panNap = new QLabel(QStringLiteral("Wszystkie kalkulacje"));
    m_panNap->setObjectName(QStringLiteral("panNap"));
    m_panNap->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    top->addWidget(m_panNap, 1);
    top->addWidget(new QLabel(QStringLiteral("Koszty z FK -> baza")));
    m_xBaza = new QComboBox;
    m_xBaza->setObjectName(QStringLiteral("xBaza"));
    m_xBaza->setMinimumWidth(140);
    top->addWidget(m_xBaza);
    top->addWidget(new QLabel(QStringLiteral("JK")));
    m_xJK = new QComboBox;
    m_xJK->setObjectName(QStringLiteral("xJK"));
    top->addWidget(m_xJK);
    auto* opcje = new QToolButton;
    opcje->setObjectName(QStringLiteral("btnOpcje"));
    opcje->setText(QStringLiteral("Opcje"));
    opcje->setPopupMode(QToolButton::InstantPopup);
    top->addWidget(opcje);
    v->addLayout(top);

    // One menu serves two places: the options button here and the context menu of the list's grid.
    m_pm1 = new QMenu(this);
    m_pm1->setObjectName(QStringLiteral("PM1"));
    // Adds a menu entry whose action runs inside Guarded(). The function is copied into the
    // connection, so it outlives this method.
    auto item = [this](const QString& name, const QString& text, std::function<void()> f) {
        QAction* a = m_pm1->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, f] { Guarded(f); });
    };
    // The argument goes unchanged to the report as Kalkulacja_Rodzaj: 0 for the plain printout, 1
    // for the one by calculation type.
    item(QStringLiteral("miDruk"), QStringLiteral("Wydruk kalkulacji"), [this] { Drukuj(0); });
    item(QStringLiteral("miDrukTyp"), QStringLiteral("Wydruk kalkulacji (typ kalkulacji)"), [this] { Drukuj(1); });
    m_pm1->addSeparator();
    item(QStringLiteral("miFiltr"), QStringLiteral("Filtruj kalkulacje"),
         [] { ShowMyForm(QStringLiteral("TF_KalkC1")); });
    item(QStringLiteral("miBiezacy"), QStringLiteral("Tylko kalkulacje aktualnego indeksu"),
         [this] { TylkoBiezacyIndeks(); });
    item(QStringLiteral("miWszystkie"), QStringLiteral("Wszystkie kalkulacje"), [this] { WszystkieKalkulacje(); });
    m_pm1->addSeparator();
    item(QStringLiteral("miAlgorytmy"), QStringLiteral("Algorytmy przeniesienia kosztów z FK"),
         [] { ShowMyForm(QStringLiteral("TF_KosztyFK")); });
    m_pm1->addSeparator();
    // The argument selects what Przelicz() recalculates: 0 for everything, otherwise one of the
    // line types 1, 5, 7 or 9.
    item(QStringLiteral("miPrzelicz"), QStringLiteral("Przelicz  całą kalkulacje"), [this] { Przelicz(0); });
    item(QStringLiteral("miPrzelicz1"), QStringLiteral("Przelicz koszt surowców"), [this] { Przelicz(1); });
    item(QStringLiteral("miPrzelicz5"), QStringLiteral("Przelicz koszty bezpośrednie  zmienne z FK"),
         [this] { Przelicz(5); });
    item(QStringLiteral("miPrzelicz7"), QStringLiteral("Przelicz koszty wydziałowe stałe z FK"),
         [this] { Przelicz(7); });
    item(QStringLiteral("miPrzelicz9"), QStringLiteral("Przelicz pozostałe koszty z FK"), [this] { Przelicz(9); });
    m_pm1->addSeparator();
    item(QStringLiteral("miZatwierdz"), QStringLiteral("Zatwierdzenie kalkulacji"), [this] { Zatwierdz(); });
    opcje->setMenu(m_pm1);
}

// The list and the header editor.
void TF_KalkC::budujStroneWykazu(TDataSource* src) {
    auto* p = new QWidget;
    p->setObjectName(QStringLiteral("Ts1"));
    auto* pv = new QVBoxLayout(p);
    QTableView* grid = MakeGrid(QStringLiteral("DBG1"), m_wykaz);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    pv->addWidget(grid, 1);
    QWidget* ed = MakeFormPanel(QStringLiteral("panEd1"), kNaglowek, src);
    m_edWK = FormWidget<QComboBox>(ed, "edWK");
    m_edReceptura = FormWidget<QComboBox>(ed, "edReceptura");
    m_edAlg = FormWidget<QComboBox>(ed, "edKosztyFK");
    m_edTyp = FormWidget<QComboBox>(ed, "edTypKalkulacji");
    // The data beside the texts, 0 or 1, is what gets stored in TypKalkulacji; the recipe handler
    // below sets the same two values.
    m_edTyp->addItem(QStringLiteral("w jednostce miary wyrobu (JM)"), 0);
    m_edTyp->addItem(QStringLiteral("w kilogrmach (KG)"), 1);
    m_edTypFK = FormWidget<QComboBox>(ed, "edTypFK");
    // The numbers in the captions equal the values stored in TypFK; a new calculation starts with
    // 0, the previous period.
    m_edTypFK->addItem(QStringLiteral("0 - poprzedni okres spr. "), 0);
    m_edTypFK->addItem(QStringLiteral("1 - aktualny okres spr."), 1);
    m_edTypFK->addItem(QStringLiteral("2 - narastająco do daty->"), 2);
    auto* edIndeks = FormWidget<TZorv_DBEdit>(ed, "edIndeks");
    pv->addWidget(ed);
    // The production of the item, shown while the header is worked on.
    m_panProd = new QWidget;
    m_panProd->setObjectName(QStringLiteral("panProd"));
    auto* hp = new QHBoxLayout(m_panProd);
    hp->setContentsMargins(0, 0, 0, 0);
    m_wOkrP = new QComboBox;
    m_wOkrP->setObjectName(QStringLiteral("wOkrP"));
    m_lblProd = new QLabel;
    m_lblProd->setObjectName(QStringLiteral("lblProd"));
    auto* wsk = new QPushButton(QStringLiteral("&wskaźnik"));
    wsk->setObjectName(QStringLiteral("btnWskaznik"));
    wsk->setToolTip(QStringLiteral("1000/prod.ogółem"));
    hp->addWidget(new QLabel(QStringLiteral("Okres")));
    hp->addWidget(m_wOkrP);
    hp->addWidget(m_lblProd, 1);
    hp->addWidget(wsk);
    pv->addWidget(m_panProd);
    m_panProd->hide();
    // The entries are made by PokazProdukcje() for the current item; clicking the button just
    // opens the menu below it.
    m_pmWsk = new QMenu(this);
    m_pmWsk->setObjectName(QStringLiteral("pmWskaznik"));
    connect(wsk, &QPushButton::clicked, this,
            [this, wsk] { m_pmWsk->popup(wsk->mapToGlobal(QPoint(0, wsk->height()))); });
    connect(m_wOkrP, &QComboBox::activated, this, [this] { Guarded([this] { PokazProdukcje(); }); });
    m_nav = MakeNavigator(m_wykaz, QStringLiteral("dbNav"));
    m_nav->EditEnable = ed;
    pv->addWidget(m_nav);
    m_pages->addTab(p, QStringLiteral("Wykaz kalkulacji"));
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint& pt) { m_pm1->popup(grid->viewport()->mapToGlobal(pt)); });
    // Connects a combo box to a field by hand: the chosen entry's data is written while the header
    // is being edited and ignored otherwise. The opposite direction, from field to box, is the
    // AfterScroll handler. The field name is kept as a pointer, so callers must pass a string
    // literal or other text that lives as long as the window.
    auto combo = [this](QComboBox* c, const char* pole) {
        connect(c, &QComboBox::activated, this, [this, c, pole] {
            if (m_wykaz->isEditing())
                m_wykaz->fieldByName(QString::fromLatin1(pole)).setValue(c->currentData());
        });
    };
    combo(m_edWK, "WK");
    combo(m_edAlg, "NrKosztyFK");
    combo(m_edTyp, "TypKalkulacji");
    combo(m_edTypFK, "TypFK");
    connect(m_edReceptura, &QComboBox::activated, this, [this] {
        if (!m_wykaz->isEditing())
            return;
        m_wykaz->fieldByName(QStringLiteral("UID_tblReceptury")).setValue(m_edReceptura->currentData());
        // The calculation follows the recipe's unit: per kilogram or per unit of the product.
        const int typ = m_edReceptura->currentData(Qt::UserRole + 1).toInt();
        m_wykaz->fieldByName(QStringLiteral("TypKalkulacji")).setValue(typ != 0 ? 1 : 0);
        // The box is not bound to the field, so it has to be moved by hand after the field
        // changes.
        m_edTyp->setCurrentIndex(m_edTyp->findData(typ != 0 ? 1 : 0));
    });
    // Checks the entered index when the user leaves the field and fills in what depends on it. Two
    // sounds tell the outcomes apart: one for text that is empty, lacks a WK or is not found,
    // another for a hit.
    connect(edIndeks, &QLineEdit::editingFinished, this, [this] {
        Guarded([this] {
            if (!m_wykaz->isEditing())
                return;
            TField& ind = m_wykaz->fieldByName(QStringLiteral("Indeks"));
            const QString tekst = ind.asString().trimmed();
            // The search runs within one WK, so without it there is nothing to look in; the typed
            // text stays for a later attempt.
            if (tekst.isEmpty() || m_wykaz->fieldByName(QStringLiteral("WK")).isNull()) {
                PlaySoundCode(QStringLiteral("2"));
                return;
            }
            const std::optional<DbRow> r = ProdukcjaDb::IndeksOdPrefiksu(
                MainConnection(), int(m_wykaz->fieldByName(QStringLiteral("WK")).asInteger()), tekst);
            // Text that matches no item is removed, so that an unknown index is not saved with the
            // calculation.
            if (!r) {
                PlaySoundCode(QStringLiteral("2"));
                ind.clear();
                return;
            }
            PlaySoundCode(QStringLiteral("3"));
            // Name, unit and weight are copied for a new calculation only; in an existing one they
            // may have been changed by hand and are kept.
            if (m_wykaz->state() == DataSetState::Insert) {
                m_wykaz->fieldByName(QStringLiteral("Nazwa")).setValue(r->str(QStringLiteral("Nazwa")));
                m_wykaz->fieldByName(QStringLiteral("Jm")).setValue(r->str(QStringLiteral("JM")));
                const std::optional<Currency> p = r->money(QStringLiteral("JM_sp_przelicznik"));
                const std::optional<Currency> i = r->money(QStringLiteral("JM_ilosc"));
                // Weight per unit is the converter divided by its quantity: 5 for a quantity of 20
                // gives 0.25. A missing or zero quantity leaves the field untouched and avoids a
                // division by zero.
                if (p && i && !i->isZero())
                    m_wykaz->fieldByName(QStringLiteral("Gramatura")).setCurrency(*p / *i);
            }
            // Both the recipe list and the production figures are looked up by WK and index, so
            // they are refreshed once the index is accepted.
            wczytajReceptury();
            PokazProdukcje();
        });
    });
}

// A page of lines: their sum, grid, editor and navigator; the editor panel is returned.
QWidget* TF_KalkC::budujStroneLinii(int i) {
    const char* tytuly[4] = {"Koszt surowców", "Koszty bezp.zmienne", "Koszty wydziałowe stałe", "Koszty pozostałe"};
    const char* strony[4] = {"Ts2", "Ts3", "Ts5", "Ts4"};
    const char* sumy[4] = {
        "Koszt surowca:  ", "Koszty bezpośrednie zmienne:  ", "Koszty wydziałowe stałe:  ", "Koszty pozostałe:  "};
    auto* p = new QWidget;
    p->setObjectName(QString::fromLatin1(strony[i]));
    auto* pv = new QVBoxLayout(p);
    m_sumy[i] = new QLabel(QString::fromUtf8(sumy[i]));
    m_sumy[i]->setObjectName(QStringLiteral("lSuma%1").arg(kTypy[i]));
    // The caption is kept as a property because pokazSumy() rebuilds the whole label text from it
    // and the new amount.
    m_sumy[i]->setProperty("prefix", QString::fromUtf8(sumy[i]));
    m_sumy[i]->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    pv->addWidget(m_sumy[i]);
    // Control names are numbered from 2, as the list page already uses DBG1 and panEd1.
    pv->addWidget(MakeGrid(QStringLiteral("DBG%1").arg(i + 2), m_linie[i]), 1);
    auto* ed = new QWidget;
    ed->setObjectName(QStringLiteral("panEd%1").arg(i + 2));
    auto* g = new QHBoxLayout(ed);
    TDataSource* ls = SourceOf(m_linie[i]);
    g->addWidget(new QLabel(QStringLiteral("Lp")));
    g->addWidget(MakeDBEdit(ed, QStringLiteral("xLp%1").arg(kTypy[i]), ls, QStringLiteral("Lp")));
    // Raw materials are the one kind of line whose item index can be edited; the cost pages have a
    // name alone.
    if (kTypy[i] == 1) {
        g->addWidget(new QLabel(QStringLiteral("Indeks")));
        g->addWidget(MakeDBEdit(ed, QStringLiteral("edIndeks1"), ls, QStringLiteral("Indeks")));
    }
    g->addWidget(new QLabel(QStringLiteral("Nazwa")));
    g->addWidget(MakeDBEdit(ed, QStringLiteral("xNazwa%1").arg(kTypy[i]), ls, QStringLiteral("Nazwa")), 1);
    g->addWidget(new QLabel(kTypy[i] == 1 ? QStringLiteral("Ilość") : QStringLiteral("Wskaźnik ‰")));
    g->addWidget(MakeDBEdit(ed, QStringLiteral("xIlosc%1").arg(kTypy[i]), ls, QStringLiteral("Ilosc")));
    g->addWidget(new QLabel(kTypy[i] == 1 ? QStringLiteral("Cena") : QStringLiteral("Koszt FK")));
    g->addWidget(MakeDBEdit(ed, QStringLiteral("xCena%1").arg(kTypy[i]), ls, QStringLiteral("Cena")));
    pv->addWidget(ed);
    m_navLinie[i] = MakeNavigator(m_linie[i], QStringLiteral("dbNav%1").arg(i + 2));
    m_navLinie[i]->EditEnable = ed;
    pv->addWidget(m_navLinie[i]);
    // Pages are added in kTypy order right after the list, which gives the tab index i + 1 that
    // PokazLinie() converts back.
    m_pages->addTab(p, QString::fromUtf8(tytuly[i]));
    return ed;
}

TF_KalkC::~TF_KalkC() = default;

// Gives other forms the dataset of a line type, nullptr for a type without a page. The window
// keeps ownership.
TDataSet* TF_KalkC::Linie(int typ) const {
    const int i = indeksTypu(typ);
    return i < 0 ? nullptr : m_linie[i];
}

QLabel* TF_KalkC::Suma(int typ) const {
    const int i = indeksTypu(typ);
    return i < 0 ? nullptr : m_sumy[i];
}

// The number of the current calculation, or -1 when the list is closed or empty or the row has no
// number yet, as with a header not saved so far. Callers use the negative value to stop before
// touching the database.
int TF_KalkC::biezacyNr() const {
    if (!m_wykaz->active() || (m_wykaz->isEmpty() && !m_wykaz->isEditing()))
        return -1;
    const TField& f = m_wykaz->fieldByName(QStringLiteral("Nr"));
    return f.isNull() ? -1 : int(f.asInteger());
}

// True when the current row is approved. A closed or empty list counts as not approved, so callers
// that need a calculation must test for one separately.
bool TF_KalkC::zatwierdzona() const {
    return m_wykaz->active() && !m_wykaz->isEmpty() && m_wykaz->fieldByName(QStringLiteral("Zatw")).asBoolean();
}

// Takes three buttons off the line navigators while an approved calculation is current and gives
// them back for others. It has to run after each change of row or reload. The list's own navigator
// keeps its buttons and is held back by OnBeforeClick instead.
void TF_KalkC::ustawNawigatory() {
    const bool z = zatwierdzona();
    for (TZorv_DBNav* n : m_navLinie)
        n->setButtons(z ? TZorvNavButtons(AllNavButtons & ~(1u | 4u | 16u)) : AllNavButtons);
}

// Looks up how much of the item was produced in two periods, fills the label and the indicator
// menu, and shows the panel. It works from the header's fields as they stand, so a row not saved
// yet will do.
void TF_KalkC::PokazProdukcje() {
    if (!m_wykaz->active() || (m_wykaz->isEmpty() && !m_wykaz->isEditing()))
        return;
    const DbRow r = ProdukcjaDb::ProdukcjaKalkulacji(
        MainConnection(), int(m_wykaz->fieldByName(QStringLiteral("WK")).asInteger()),
        m_wykaz->fieldByName(QStringLiteral("Indeks")).asString(),
        m_wykaz->fieldByName(QStringLiteral("DataK")).asDate(), m_wOkrP->currentText());
    // With no record the method stops before touching the panel, which keeps its earlier text and
    // visibility.
    if (r.count() == 0)
        return;
    const QString jm = m_wykaz->fieldByName(QStringLiteral("Jm")).asString();
    // A figure missing from the record is shown as a dash, so that it differs from a real zero.
    auto q = [&](const char* c) {
        return r.isNull(QLatin1String(c)) ? QStringLiteral("-")
                                          : r.money(QLatin1String(c))
                                                .value_or(Currency())
                                                .toFixed(2)
                                                .replace(QLatin1Char('.'), QLatin1Char(','));
    };
    // The first arg() call fills %1 to %9 in one pass and the second %10 to %15, so the values
    // must stay in this order. %4 is the unit and is used in four... places where an amount per
    // unit follows; one value serves them all.
    m_lblProd->setText(QStringLiteral("%1: prod. ogółem %2 kg / %3 %4, wyrobu %5 kg / %6 %4, wsk. %7 / %8   "
                                      "%9: prod. ogółem %10 kg / %11 %4, wyrobu %12 kg / %13 %4, wsk. %14 / %15")
                           .arg(r.str(QStringLiteral("OkrP")), q("po_kg"), q("po_jm"), jm, q("pi_kg"), q("pi_jm"),
                                q("pw_kg"), q("pw_jm"), r.str(QStringLiteral("OkrA")))
                           .arg(q("ao_kg"), q("ao_jm"), q("ai_kg"), q("ai_jm"), q("aw_kg"), q("aw_jm")));
    // The menu is built anew on each call, so indicators of a previous item or period cannot be
    // picked.
    m_pmWsk->clear();
    const struct {
        const char* pole;
        QString opis;
    } wsk[] = {{"pw_kg", QStringLiteral(": w kg m-c poprzedni")},
               {"aw_kg", QStringLiteral(": w kg m-c aktualny")},
               {"pw_jm", QStringLiteral(": w %1 m-c poprzedni").arg(jm)},
               {"aw_jm", QStringLiteral(": w %1 m-c aktualny").arg(jm)}};
    for (const auto& w : wsk) {
        if (r.isNull(QLatin1String(w.pole)))
            continue;
        // The rounded value is used both for the entry's text and for the field, so the user gets
        // exactly the number shown.
        const Currency v = ZaokrParzyste(r.money(QLatin1String(w.pole)).value_or(Currency()));
        QAction* a = m_pmWsk->addAction(v.toFixed(2).replace(QLatin1Char('.'), QLatin1Char(',')) + w.opis);
        // The value is captured by copy because the record read above is gone by the time an entry
        // is chosen.
        connect(a, &QAction::triggered, this, [this, v] {
            // The indicator goes into the header's variable-cost indicator.
            if (m_wykaz->isEditing())
                m_wykaz->fieldByName(QStringLiteral("Wsk")).setCurrency(v);
        });
    }
    // The placeholder has no handler: it explains the empty menu and does nothing when clicked.
    if (m_pmWsk->isEmpty())
        m_pmWsk->addAction(QStringLiteral("Brak wskaźników"));
    m_panProd->show();
}

void TF_KalkC::wczytajReceptury() {
    // The recipes whose index begins with the calculation's index.
    m_edReceptura->clear();
    if (!MyDB || !m_wykaz->active() || (m_wykaz->isEmpty() && !m_wykaz->isEditing()))
        return;
    // An empty WK is passed on as nullopt and not as 0, which would be read as a real number.
    const TField& wk = m_wykaz->fieldByName(QStringLiteral("WK"));
    for (const DbRow& rec : ProdukcjaDb::Receptury(
             MainConnection(), wk.isNull() ? std::optional<int>() : std::optional<int>(int(wk.asInteger())),
             m_wykaz->fieldByName(QStringLiteral("Indeks")).asString())) {
        m_edReceptura->addItem(rec.str(QStringLiteral("Nazwa")) + QStringLiteral(" (") +
                                   rec.str(QStringLiteral("Indeks")) + QLatin1Char(')'),
                               rec.value(QStringLiteral("UID")));
        // The unit type goes under a second role, next to the recipe's key, and is read when the
        // user picks the recipe.
        m_edReceptura->setItemData(m_edReceptura->count() - 1, rec.value(QStringLiteral("TypJM")), Qt::UserRole + 1);
    }
    // Selects the recipe saved in the header; if it is not among those listed, the box shows no
    // selection and the field is left alone.
    m_edReceptura->setCurrentIndex(
        m_edReceptura->findData(m_wykaz->fieldByName(QStringLiteral("UID_tblReceptury")).value()));
}

// Refills the unit list for the chosen accounting database and keeps m_jk in step with what the
// box shows.
void TF_KalkC::wczytajJednostki() {
    m_xJK->clear();
    const QString nazwa = m_xBaza->currentText();
    // The open connection is dropped just when the name differs, so refilling the list for the
    // same database reuses it. bazaFK() opens the new one on demand and needs m_bazaNazwa set
    // first.
    if (nazwa != m_bazaNazwa)
        m_baza.reset();
    m_bazaNazwa = nazwa;
    if (TBazaFK* b = bazaFK())
        for (const DbRow& r : b->Jednostki())
            m_xJK->addItem(r.str(QStringLiteral("JK")) + QStringLiteral(" - ") + r.str(QStringLiteral("Nazwa")),
                           r.value(QStringLiteral("JK")));
    // The remembered unit is selected if this database has it; otherwise the first one is taken
    // over. With m_jk at 3 and units 1 and 2, m_jk becomes 1. An empty list leaves m_jk as it was.
    const int i = m_xJK->findData(m_jk);
    if (i >= 0)
        m_xJK->setCurrentIndex(i);
    else if (m_xJK->count() > 0)
        m_jk = m_xJK->itemData(0).toInt();
}

// Opens the accounting database on first use and keeps it in m_baza, which owns it. The pointer is
// good until another database is chosen; nullptr means that none is chosen, and callers must
// expect that.
TBazaFK* TF_KalkC::bazaFK() {
    if (m_bazaNazwa.isEmpty())
        return nullptr;
    if (!m_baza)
        m_baza = TBazaFK::Otworz(MainConnection(), m_bazaNazwa);
    return m_baza.get();
}

void TF_KalkC::PobierzWykaz() {
    // Reopening the query would throw away the header being edited, so the reload is skipped until
    // it is saved or cancelled.
    if (m_wykaz->isEditing())
        return;
    const TBoundSql q = ProdukcjaDb::KalkulacjeWykaz(m_filtr);
    ReopenQuery(m_wykaz, q.sql, q.params);
    ustawNawigatory();
}

// Opens the lines for a tab index from 1 to 4; the list page, 0, needs nothing. The lines are read
// on the first visit and again when the calculation has changed, not at each switch of pages.
void TF_KalkC::PokazLinie(int strona) {
    if (strona <= 0 || strona > 4)
        return;
    // Lines need a saved calculation, so an unfinished header sends the user back to the list. The
    // page change calls this method again with 0, which returns at once.
    if (m_wykaz->isEditing()) {
        m_pages->setCurrentIndex(0);
        return;
    }
    if (!m_wykaz->active() || m_wykaz->isEmpty()) {
        m_pages->setCurrentIndex(0);
        return;
    }
    const int i = strona - 1;
    const int nr = biezacyNr();
    // A line being edited is left alone, as a new query would discard it.
    if (m_linie[i]->isEditing())
        return;
    // m_linieNr holds the calculation whose lines are loaded on each page. Recalculating sets it
    // to -1, which forces a new read even for the same number.
    if (!m_linie[i]->active() || m_linieNr[i] != nr) {
        const TBoundSql q = ProdukcjaDb::KalkulacjaSzcz(nr, kTypy[i]);
        ReopenQuery(m_linie[i], q.sql, q.params);
        m_linieNr[i] = nr;
        pokazSumy(ProdukcjaDb::KalkC_Sumy(MainConnection(), nr));
    }
    ustawNawigatory();
}

void TF_KalkC::pokazSumy(const ProdukcjaDb::TSumyKalkulacji& s) {
    // The order must match kTypy, because the index also picks the label.
    const QString w[4] = {s.s1, s.s5, s.s7, s.s9};
    for (int i = 0; i < 4; ++i)
        m_sumy[i]->setText(m_sumy[i]->property("prefix").toString() + liczba(w[i]));
}

// Completes a header save. For a new calculation it creates the first lines, and in both cases it
// refreshes the sums, reloads the list and returns to the saved row.
void TF_KalkC::poZapisieNaglowka() {
    // The marks are copied and cleared at the start, so that an early return or an error below
    // cannot make the next save look like a new calculation.
    const bool nowy = m_nowy;
    const QString uid = m_nowyUID;
    m_nowy = false;
    m_nowyUID.clear();
    // The new calculation's lines go into that calculation: its number is read back by its own key.
    const int nr = nowy ? ProdukcjaDb::NrKalkulacji(MainConnection(), uid) : biezacyNr();
    // Without a number there is nothing to attach lines to.
    if (nr < 0)
        return;
    try {
        // The steps share one transaction, and commit() comes last: if one of them throws, the
        // earlier ones are not committed and the message is shown. The header itself is already
        // saved and stays.
        DbTransaction t(MainConnection());
        if (nowy) {
            ProdukcjaDb::KalkC_przTKW(MainConnection(), nr, true);
            PrzeliczKosztyFK(MainConnection(), bazaFK(), nr, true, m_jk, 5);
            PrzeliczKosztyFK(MainConnection(), bazaFK(), nr, true, m_jk, 9);
        }
        pokazSumy(ProdukcjaDb::KalkC_Sumy(MainConnection(), nr));
        t.commit();
    } catch (const EDatabaseError& e) {
        ShowError(DbErrorText(e));
    } catch (const EAlgorytmFK& e) {
        ShowError(e.message());
    }
    // The lines may have changed in the database, so each page has to read them again on its next
    // visit.
    for (int& n : m_linieNr)
        n = -1;
    PobierzWykaz();
    // Reloading can move the list to another row; this brings back the calculation just saved,
    // provided the current filter shows it.
    FindRowByValue(m_wykaz, QStringLiteral("Nr"), nr);
}

// Recalculates the raw materials, the accounting costs or both for the current calculation and
// returns true after the commit. It refuses when the header is being edited, the calculation is
// approved or there is no number.
bool TF_KalkC::Przelicz(int co) {
    if (m_wykaz->isEditing() || zatwierdzona() || biezacyNr() < 0)
        return false;
    // An open line editor would hold values that the recalculation replaces, so the user has to
    // finish it first.
    for (TDataSet* l : m_linie)
        if (l->isEditing())
            return false;
    const int nr = biezacyNr();
    try {
        DbTransaction t(MainConnection());
        if (co == 0 || co == 1)
            ProdukcjaDb::KalkC_przTKW(MainConnection(), nr, false);
        // With co at 0 all three cost types are done in turn, with 7 that one alone; with 1 the
        // loop does nothing, since the raw materials were handled above.
        for (int typ : {5, 7, 9})
            if (co == 0 || co == typ)
                PrzeliczKosztyFK(MainConnection(), bazaFK(), nr, false, m_jk, typ);
        pokazSumy(ProdukcjaDb::KalkC_Sumy(MainConnection(), nr));
        t.commit();
    } catch (const EDatabaseError& e) {
        ShowError(DbErrorText(e));
        return false;
    } catch (const EAlgorytmFK& e) {
        ShowError(e.message());
        return false;
    }
    // The calculation number stays the same, so without this PokazLinie() would take the loaded
    // lines for current and go on showing the old amounts.
    for (int& n : m_linieNr)
        n = -1;
    PobierzWykaz();
    PokazLinie(m_pages->currentIndex());
    return true;
}

// Marks the current calculation as approved after a question whose default answer is no.
// Afterwards zatwierdzona() blocks editing, deleting and recalculating it; this window offers no
// way back.
bool TF_KalkC::Zatwierdz() {
    if (m_wykaz->isEditing() || !m_wykaz->active() || m_wykaz->isEmpty() || zatwierdzona())
        return false;
    const int nr = biezacyNr();
    if (AskYesNo(QStringLiteral("\r\nCzy zatwierdzić kalkulacje nr ") + QString::number(nr), mrNo) != mrYes)
        return false;
    // The flag goes through the dataset, not a separate statement: post() closes the edit and
    // updateBatch() sends the change, which must happen before the list is reloaded.
    m_wykaz->edit();
    m_wykaz->fieldByName(QStringLiteral("Zatw")).setValue(true);
    m_wykaz->post();
    m_wykaz->updateBatch();
    PobierzWykaz();
    if (!FindRowByValue(m_wykaz, QStringLiteral("Nr"), nr) && !m_wykaz->isEmpty())
        m_wykaz->first();
    return true;
}

// Replaces the filter and its caption and reloads the list. While a header is being edited nothing
// changes, so the caption and the rows keep matching.
void TF_KalkC::PokazFiltr(const ProdukcjaDb::TFiltrKalkulacji& f, const QString& opis) {
    if (m_wykaz->isEditing())
        return;
    // The number is read before the reload. If calculation 12 is current and the new filter still
    // shows it, it stays current; if not, the first row is taken.
    const int nr = biezacyNr();
    m_filtr = f;
    m_panNap->setText(opis);
    PobierzWykaz();
    if (!FindRowByValue(m_wykaz, QStringLiteral("Nr"), nr) && !m_wykaz->isEmpty())
        m_wykaz->first();
}

void TF_KalkC::TylkoBiezacyIndeks() {
    if (!m_wykaz->active() || m_wykaz->isEmpty())
        return;
    // WK and index are set as exact values here, unlike the dialog, which fills the two mask
    // fields of the same structure.
    ProdukcjaDb::TFiltrKalkulacji f;
    f.wk = int(m_wykaz->fieldByName(QStringLiteral("WK")).asInteger());
    f.indeks = m_wykaz->fieldByName(QStringLiteral("Indeks")).asString();
    PokazFiltr(f, QStringLiteral("Kalkulacje ->  wk:%1  indeks:%2").arg(*f.wk).arg(f.indeks));
}

void TF_KalkC::WszystkieKalkulacje() {
    // A default-constructed filter sets no conditions.
    PokazFiltr({}, QStringLiteral("Wszystkie kalkulacje"));
}

void TF_KalkC::Drukuj(int rodzaj) {
    if (m_wykaz->isEditing() || biezacyNr() <= 0)
        return;
    if (!MyReport)
        return;
    // Parameters left from another report are cleared, and the new ones are set before the report
    // is loaded. Unload() follows the preview.
    MyReport->Params.Clear();
    MyReport->Params.SetValue(QStringLiteral("Kalkulacja_Nr"), biezacyNr());
    MyReport->Params.SetValue(QStringLiteral("Kalkulacja_Rodzaj"), rodzaj);
    MyReport->QR->Load(QStringLiteral("TR_KalkC1"), QStringLiteral("Kalkulacja"), 1);
    MyReport->QR->Preview();
    MyReport->QR->Unload();
}

void TF_KalkC::closeEvent(QCloseEvent* e) {
    // The filter and algorithm windows are opened from this one's menu, and the filter acts on it,
    // so they are closed along with it.
    for (const char* w : {"TF_KosztyFK", "TF_KalkC1"})
        if (QWidget* f = FindOpenForm(QString::fromLatin1(w)))
            CloseMyForm(f);
    // The database and the unit are remembered for the next opening. A blank choice deletes the
    // stored value rather than saving an empty one, and the constructor then selects the blank
    // entry.
    if (m_xBaza->currentText().isEmpty())
        DeleteRegValue(kConfig, QStringLiteral("BazaFK"));
    else
        WriteRegValue(kConfig, QStringLiteral("BazaFK"), m_xBaza->currentText());
    // Numbers below 1 mean that no unit is chosen.
    if (m_jk < 1)
        DeleteRegValue(kConfig, QStringLiteral("BazaJednFK"));
    else
        WriteRegValue(kConfig, QStringLiteral("BazaJednFK"), QString::number(m_jk));
    TDataWindow::closeEvent(e);
}

// ---- the filter ----

TF_KalkC1::TF_KalkC1(QWidget* parent)
    : TDataWindow(QStringLiteral("F_KalkC1"),
                  QStringLiteral("Filtrowanie pokazywanych kalkulacji kosztowych wyrobów gotowych"), parent) {
    // The dialog just collects two masks; the list is filtered when the user confirms, and
    // cancelling closes the window without any effect on it.
    auto* g = new QGridLayout(this);
    m_ind = new QLineEdit;
    m_ind->setObjectName(QStringLiteral("mInd"));
    m_ind->setMaxLength(18);
    m_naz = new QLineEdit;
    m_naz->setObjectName(QStringLiteral("mNaz"));
    m_naz->setMaxLength(100);
    auto* tak = new QPushButton(QStringLiteral("Zastosuj"));
    tak->setObjectName(QStringLiteral("klTak"));
    auto* nie = new QPushButton(QStringLiteral("Rezygnuje"));
    nie->setObjectName(QStringLiteral("klNie"));
    g->addWidget(new QLabel(QStringLiteral(" Indeks (maska)")), 0, 0);
    g->addWidget(m_ind, 0, 1);
    g->addWidget(new QLabel(QStringLiteral(" Nazwa (maska)")), 1, 0);
    g->addWidget(m_naz, 1, 1);
    g->addWidget(tak, 2, 0);
    g->addWidget(nie, 2, 1);
    connect(tak, &QPushButton::clicked, this, [this] { Guarded([this] { Zastosuj(); }); });
    connect(nie, &QPushButton::clicked, this, [this] { CloseWindow(); });
    RememberSize(380, 140);
}

// Hands the masks to the open calculations window. If that window is not open, or its header is
// being edited, it returns and the dialog stays open with the texts kept.
void TF_KalkC1::Zastosuj() {
    auto* k = qobject_cast<TF_KalkC*>(FindOpenForm(QStringLiteral("TF_KalkC")));
    if (!k)
        return;
    for (int typ : {1, 5, 9})
        if (k->Linie(typ)->isEditing())
            return;
    if (k->Wykaz()->isEditing())
        return;
    // The list is shown first, as the filter may change the current calculation and the line pages
    // would then show lines of another one.
    k->Pages()->setCurrentIndex(0);
    // Both texts are copied before CloseWindow(), and from there on the method uses locals alone,
    // so it does not depend on the dialog's fields after closing.
    const QString ind = m_ind->text().trimmed(), naz = m_naz->text().trimmed();
    CloseWindow();
    // Two empty masks mean no filter, and the caption goes back to the one for all calculations.
    if (ind.isEmpty() && naz.isEmpty()) {
        k->WszystkieKalkulacje();
        return;
    }
    ProdukcjaDb::TFiltrKalkulacji f;
    f.maskaIndeksu = ind;
    f.maskaNazwy = naz;
    // The caption names just the masks that were given, so the user can see what limits the list.
    QString opis = QStringLiteral("Kalkulacje ->");
    if (!ind.isEmpty())
        opis += QStringLiteral("  indeks:") + ind;
    if (!naz.isEmpty())
        opis += QStringLiteral("  nazwa:") + naz;
    k->PokazFiltr(f, opis);
}

} // namespace kalvero
