/*
 * Shows the stock levels of the current warehouse as a list of items, with a details grid below
 * whose content depends on the chosen view. PobierzStany builds the filter from the controls and
 * fills the list, wybranoPozycje turns the selected row into m_indeks, and PobierzSzczegoly runs
 * that view's query into the shared dataset m_szcz, which the grid displays. The period view has
 * two levels, a list of months and one opened month, told apart by m_rozwiniety. Where the view
 * allows it, the current details record can have its quantity edited and written back, after which
 * the details are read again.
 */
#include "FU_StanyMag.h"

#include "FU_Dialog.h"
#include "FU_Search.h"
#include "FU_tsl_Kolory.h"
#include "U_Common.h"
#include "U_DataSetModel.h"
#include "U_Globals.h"
#include "U_GridExport.h"
#include "U_MyDB.h"
#include "U_Sounds.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"
#include "U_WinManager.h"
#include "U_WinPrefs.h"
#include "ZorvGrids.h"
#include "ui_FU_StanyMag.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStringEncoder>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

namespace kalvero {

namespace {

// Section under which both wczytajUstawienia and zapiszUstawienia keep the window's settings;
// changing it would lose touch with the values already stored.
const QString kSekcja = QStringLiteral("F_StanyMag");
const QString kData = QStringLiteral("dd-mm-yyyy");

// Columns shared by the two document views. DokTransUID and Rodzaj have no caption and zero width
// because they are there for OtworzWiersz, which needs them to open the document of a row.
QList<FieldSetup> kolumnyDokumentow(bool zslp) {
    QList<FieldSetup> k{{QStringLiteral("R"), QStringLiteral("R"), 2},
                        {QStringLiteral("Symbol"), QStringLiteral("Symbol"), 5},
                        {QStringLiteral("KodDok"), QStringLiteral("Kod"), 5},
                        {QStringLiteral("Nr_dokum"), QStringLiteral("Numer"), 7},
                        {QStringLiteral("Data_wystawienia"), QStringLiteral("Data wystawienia"), 10, kData},
                        {QStringLiteral("Ilosc"), QStringLiteral("Ilość"), 12, QStringLiteral("0.000")},
                        {QStringLiteral("CenaNetto"), QStringLiteral("Cena netto"), 12, QStringLiteral("0.00")},
                        {QStringLiteral("CenaDostawy"), QStringLiteral("Cena dostawy"), 12, QStringLiteral("0.00")},
                        {QStringLiteral("DataDostawy"), QStringLiteral("Data dostawy"), 10, kData},
                        {QStringLiteral("SymbolKontrahenta"), QStringLiteral("ID klienta"), 8},
                        {QStringLiteral("NazwaKontrahenta"), QStringLiteral("Nazwa klienta"), 60},
                        {QStringLiteral("DokTransUID"), QString(), 0, QString(), true},
                        {QStringLiteral("NrZlecenia"), QStringLiteral("Nr zlecenia"), 15},
                        {QStringLiteral("Zamowienie"), QStringLiteral("Zamowienie"), 20},
                        {QStringLiteral("NrPartii"), QStringLiteral("Nr partii"), 15},
                        {QStringLiteral("Regal"), QStringLiteral("Lokacja"), 6},
                        {QStringLiteral("DataWaznosci"), QStringLiteral("Data ważn."), 10, kData},
                        {QStringLiteral("IloscKL"), QStringLiteral("Ilość klienta"), 14, QString(), true},
                        {QStringLiteral("Rodzaj"), QString(), 0, QString(), true}};
    if (zslp) {
        // Index 13 is Zamowienie. With zslp set it gets another caption and moves to index 4,
        // straight after Nr_dokum and before Data_wystawienia. Both numbers depend on the order of
        // the list above, so adding or removing a column before Zamowienie means adjusting them.
        FieldSetup z = k.takeAt(13);
        z.caption = QStringLiteral("Nr ręczny dokumentu");
        k.insert(4, z);
    }
    return k;
}

// Titles, widths and order of a view's columns; what is not listed stays hidden.
QList<FieldSetup> kolumnyWidoku(TWidokStanow w, bool jedenMiesiac) {
    // Fields left out here can still be needed in code: OtworzWiersz reads Mies and Rok from the
    // list of months, and ZapiszStan reads ID from the Lokacje view. The queries must therefore go
    // on returning them although no column shows them.
    switch (w) {
    case TWidokStanow::WgDostaw:
        return {{QStringLiteral("BilansOtwarcia"), QStringLiteral("Bilans otwarcia"), 12, QStringLiteral("0.000")},
                {QStringLiteral("StanObecny"), QStringLiteral("Stan obecny"), 12, QStringLiteral("0.000")},
                {QStringLiteral("CenaDostawy"), QStringLiteral("Cena dostawy"), 12, QStringLiteral("0.00")},
                {QStringLiteral("CenaZaKG"), QStringLiteral("Cena za 1 KG"), 12, QStringLiteral("0.00")},
                {QStringLiteral("DataDostawy"), QStringLiteral("Data dostawy"), 10, kData},
                {QStringLiteral("SymbolDostawcy"), QStringLiteral("ID dostawcy"), 8},
                {QStringLiteral("NazwaDostawcy"), QStringLiteral("Nazwa dostawcy"), 60},
                {QStringLiteral("NrPartii"), QStringLiteral("Nr partii"), 15},
                {QStringLiteral("DataWaznosci"), QStringLiteral("Data ważn."), 10, kData},
                {QStringLiteral("Regal"), QStringLiteral("Lokacja"), 6}};
    case TWidokStanow::WgDokumentow:
    case TWidokStanow::WgDokWOkresie:
        return kolumnyDokumentow(G().ZSLP);
    case TWidokStanow::WOkresie:
        // The period view has two shapes: the documents of a single month when one is opened,
        // otherwise one row per month. The flag has to agree with the month passed to the query,
        // which is why PobierzSzczegoly derives both from the same condition.
        if (jedenMiesiac)
            return {{QStringLiteral("Symbol"), QStringLiteral("Symbol"), 20},
                    {QStringLiteral("KodDok"), QStringLiteral("Kod dok."), 6},
                    {QStringLiteral("Data_wystawienia"), QStringLiteral("Data wystawienia"), 12, kData},
                    {QStringLiteral("Przychod"), QStringLiteral("Przychód"), 12, QStringLiteral("0.000")},
                    {QStringLiteral("Rozchod"), QStringLiteral("Rozchód"), 12, QStringLiteral("0.000")}};
        return {{QStringLiteral("Lp"), QStringLiteral("Lp"), 3},
                {QStringLiteral("Miesiac"), QStringLiteral("Miesiąc"), 20},
                {QStringLiteral("Poczatek"), QStringLiteral("Początek"), 12, QStringLiteral("0.000")},
                {QStringLiteral("Przychod"), QStringLiteral("Przychód"), 12, QStringLiteral("0.000")},
                {QStringLiteral("Rozchod"), QStringLiteral("Rozchód"), 12, QStringLiteral("0.000")}};
    case TWidokStanow::WMagazynach:
        return {{QStringLiteral("Nr_Mag"), QStringLiteral("Magazyn"), 8},
                {QStringLiteral("MagNazwa"), QStringLiteral("Nazwa magazynu"), 40},
                {QStringLiteral("Stan"), QStringLiteral("Stan"), 14, QStringLiteral("0.000")}};
    case TWidokStanow::Kolory:
        return {{QStringLiteral("Kolor"), QStringLiteral("Symbol koloru"), 10},
                {QStringLiteral("Stan"), QStringLiteral("Stan"), 10, QStringLiteral("0.000")}};
    case TWidokStanow::Terminy:
        return {{QStringLiteral("Termin"), QStringLiteral("Termin ważności"), 13, kData},
                {QStringLiteral("Stan"), QStringLiteral("Stan"), 10, QStringLiteral("0.000")}};
    case TWidokStanow::Serie:
        return {{QStringLiteral("KodDok"), QStringLiteral("Kod"), 5},
                {QStringLiteral("Nr_dokum"), QStringLiteral("Numer"), 8},
                {QStringLiteral("NrSeryjnyWlasny"), QStringLiteral("Numer serii"), 20},
                {QStringLiteral("Data_wystawienia"), QStringLiteral("Data wystawienia"), 10, kData}};
    case TWidokStanow::Lokacje:
        return {{QStringLiteral("Lokacja"), QStringLiteral("Lokacja"), 6},
                {QStringLiteral("NrPartii"), QStringLiteral("Nr partii"), 15},
                {QStringLiteral("DataWaznosci"), QStringLiteral("Data ważn."), 10, kData},
                {QStringLiteral("Ilosc"), QStringLiteral("Ilość"), 14, QStringLiteral("0.000")},
                {QStringLiteral("JM"), QStringLiteral("JM"), 5},
                {QStringLiteral("WK"), QStringLiteral("WK"), 3},
                {QStringLiteral("Indeks"), QStringLiteral("Indeks"), 18},
                {QStringLiteral("Nazwa"), QStringLiteral("Nazwa"), 30}};
    }
    return {};
}

// Works on text alone, so no binary fraction can alter a digit. Extra places are cut, not rounded:
// 12.34567 gives 12,345, while 7 gives 7,000 and an empty value gives 0,000.
QString ilosc3(const QString& v) {
    // Exact decimal text with three places and the program's decimal comma, as the list shows quantities.
    QString t = v.trimmed();
    if (t.isEmpty())
        t = QStringLiteral("0");
    const int dot = int(t.indexOf(QLatin1Char('.')));
    // With a point, three zeros are appended first so that there are always enough characters to
    // keep: for 2.5 the point is at 1, the padded text is 2.5000 and its first five characters are
    // 2.500.
    t = dot < 0 ? t + QStringLiteral(".000") : (t + QStringLiteral("000")).left(dot + 4);
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

// Builds the window and ties its controls to the methods. Most search controls lead to
// PobierzStany, the view combo to zmienionoWidok, and a change of the list's selection to
// wybranoPozycje. No data is read here; that starts in AfterShowData.
TF_StanyMag::TF_StanyMag(QWidget* parent)
    : TDataWindow(QStringLiteral("F_StanyMag"), QStringLiteral("Stany magazynowe"), parent) {
    m_szcz = UseDataSet(QStringLiteral("q_StanyMagSzcz"), Refresh::None, Refresh::None);
    // The layout and the fixed captions are in FU_StanyMag.ui; the details grid follows the window's dataset.
    Ui::TF_StanyMag ui;
    // The ui object is a local that ends with the constructor. The widgets it creates are children
    // of this window and live on, so the pointers needed later are copied into members below.
    ui.setupUi(this);
    // The form's labels, splitter and panes carry no name here, as the window always had them.
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui.labPozycji, ui.labSzczegoly, ui.labWK, ui.splitter, ui.top, ui.bottom})
        w->setObjectName(QString());
    m_btnGet = ui.btnGet;
    m_btnCompare = ui.btnCompare;
    m_btnSzczDostawy = ui.btnSzczDostawy;
    m_spin = ui.SpinEd;
    m_cboLista = ui.cboLista;
    m_listStany = ui.listStany;
    m_comboWK = ui.ComboBoxWK;
    m_btnByField = ui.btnbyField;
    m_edIndeks = ui.EdIndeks;
    m_panStan = ui.panStanKoloru;
    m_edStan = ui.edStanKoloru;
    m_btnZapiszStan = ui.btnUstawStanKoloru;
    m_btnDodaj = ui.btnAddItem;
    m_labIndeks = ui.labListIndeks;
    m_lista = ui.lviewIndeks;
    m_splitter = ui.splitter;
    m_labSzcz = ui.labListSzcz;
    m_lblFiltr = ui.lblFiltrWg;
    m_edSearch = ui.edSearch;
    m_status = ui.StatusBar;
    // The filter lets eventFilter see Enter, Escape and focus changes before the edit box, the
    // list and, further down, the grid handle them.
    m_edIndeks->installEventFilter(this);
    m_lista->installEventFilter(this);
    m_grid = MakeGrid(QStringLiteral("dbgSzcz"), m_szcz);
    m_grid->setToolTip(QStringLiteral("Aby wyeksportować dane, naciśnij prawy klawisz myszy\nAby posortować kolumnę - "
                                      "naciśnij na tytule kolumny\nAby przejść do podświetlonego dokumentu - kliknij "
                                      "2x na wybranym wierszu"));
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->installEventFilter(this);
    ui.bv->addWidget(m_grid, 1);

    auto* close = ui.btnExit;
    auto* cennik = ui.btnCennik;
    auto* szukaj = ui.btnSzukajIndeks;
    connect(m_btnGet, &QToolButton::clicked, this, [this] { PobierzStany(); });
    connect(m_btnCompare, &QToolButton::clicked, this, [this] { PobierzStany(); });
    connect(m_btnSzczDostawy, &QToolButton::clicked, this, [this] { wybranoPozycje(); });
    connect(close, &QToolButton::clicked, this, [this] { CloseWindow(); });
    connect(m_comboWK, &QComboBox::activated, this, [this] { PobierzStany(); });
    connect(m_listStany, &QComboBox::activated, this, [this] { PobierzStany(); });
    connect(m_spin, &QSpinBox::editingFinished, this, [this] { PobierzStany(); });
    connect(m_cboLista, &QComboBox::activated, this, [this] { zmienionoWidok(); });
    connect(m_btnByField, &QPushButton::clicked, this, [this] {
        // Steps the search mode through 1, 2, 3 and back to 1: 1 % 3 + 1 is 2, 2 % 3 + 1 is 3, and
        // 3 % 3 + 1 is 1. Caption and background colour follow the mode, then the list is read
        // again under it.
        m_szukajWg = m_szukajWg % 3 + 1;
        m_btnByField->setText(m_szukajWg == 1   ? QStringLiteral("Nazwa")
                              : m_szukajWg == 2 ? QStringLiteral("Indeks")
                                                : QStringLiteral("Seria"));
        QPalette p = m_edIndeks->palette();
        p.setColor(QPalette::Base, m_szukajWg == 1   ? palette().color(QPalette::Base)
                                   : m_szukajWg == 2 ? palette().color(QPalette::ToolTipBase)
                                                     : palette().color(QPalette::Inactive, QPalette::Highlight));
        m_edIndeks->setPalette(p);
        PobierzStany();
    });
    // textEdited is emitted for the user's typing and not for setText, so the handler does not
    // call itself. setText moves the cursor to the end, hence the position is saved and put back;
    // without that, typing in the middle of a code would jump to its end.
    connect(m_edIndeks, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = m_edIndeks->cursorPosition();
        m_edIndeks->setText(t.toUpper());
        m_edIndeks->setCursorPosition(pos);
    });
    connect(szukaj, &QPushButton::clicked, this, [this, szukaj] {
        if (!F_Search)
            return;
        // The search opens with the current card as its key value. Its result is not returned
        // here: eventFilter collects it when m_edIndeks gets the focus again.
        F_Search->ShowSearch(QStringLiteral("tblKartOp"), false, szukaj);
        F_Search->SetKeyValue(QStringLiteral("WK"), QString::number(wk()), true);
    });
    connect(m_lista, &QTreeWidget::itemSelectionChanged, this, [this] { wybranoPozycje(); });
    connect(m_lista, &QTreeWidget::itemDoubleClicked, this, [this] {
        // The selected item's code has priority; the text in the search box is used when no item
        // is chosen.
        if (!m_edIndeks->text().trimmed().isEmpty() || !m_indeks.isEmpty())
            pokazCennik(m_indeks.isEmpty() ? m_edIndeks->text() : m_indeks);
    });
    connect(cennik, &QPushButton::clicked, this, [this] { pokazCennik(m_indeks); });
    connect(m_lista, &QWidget::customContextMenuRequested, this, [this](const QPoint& pt) {
        QMenu m(this);
        m.addAction(QStringLiteral("Pokaż cennik"), this, [this] { pokazCennik(m_indeks); });
        m.addSeparator();
        m.addAction(QStringLiteral("Skopiuj indeks"), this, [this] { KopiujZListy(0); });
        m.addAction(QStringLiteral("Skopiuj nazwę indeksu"), this, [this] { KopiujZListy(1); });
        m.addAction(QStringLiteral("Skopiuj stan indeksu"), this, [this] { KopiujZListy(2); });
        m.exec(m_lista->viewport()->mapToGlobal(pt));
    });
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& pt) {
        QMenu m(this);
        m.addAction(QStringLiteral("Eksport do CSV"), this, [this] { EksportCSV(); });
        m.exec(m_grid->viewport()->mapToGlobal(pt));
    });
    connect(m_grid, &QTableView::doubleClicked, this, [this] { OtworzWiersz(); });
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { SortujWg(c); });
    connect(m_grid, &QTableView::clicked, this, [this] { pokazPanelZmianyStanu(); });
    // A click and a scroll of the dataset both refresh the edit panel, so the value shown follows
    // the current record also when it is changed from the keyboard or by locate.
    SetEvent(m_szcz, &TDataSet::AfterScroll, [this](TDataSet&) { pokazPanelZmianyStanu(); });
    connect(m_edSearch, &QLineEdit::textChanged, this, [this] { szukajWSzczegolach(); });
    connect(m_edSearch, &QLineEdit::returnPressed, this, [this] { szukajWSzczegolach(); });
    // PorownajIlosci gives no value for text that is not a number, which keeps the save button
    // disabled while the entry is incomplete. The comma is turned into a point first, since the
    // comparison is given the point form, as in ZapiszStan.
    connect(m_edStan, &QLineEdit::textChanged, this, [this](const QString& t) {
        m_btnZapiszStan->setEnabled(
            PorownajIlosci(t.trimmed().replace(QLatin1Char(','), QLatin1Char('.')), QStringLiteral("0")).has_value());
    });
    connect(m_btnZapiszStan, &QPushButton::clicked, this, [this] { ZapiszStan(); });
    connect(m_btnDodaj, &QPushButton::clicked, this, [this] {
        // The colour picker adds each ticked colour to the current item, then the colours are read again.
        if (auto* picker = qobject_cast<TF_SelectKolory*>(ShowMyForm(QStringLiteral("TF_SelectKolory"))))
            picker->PokazWybierzKolory({[this](const QString& kolor) { DodajPozycjeKoloru(kolor); }},
                                       [this] { OdswiezSzczegoly(); });
    });
    RememberSize(760, 560);
}

// Settings are saved in the destructor body, while the child widgets they are read from still
// exist; the base class destroys those later. RunOptional wraps the saving because it is not
// essential to closing the window.
TF_StanyMag::~TF_StanyMag() {
    RunOptional(QStringLiteral("TF_StanyMag.ZapiszUstawienia"), [this] { zapiszUstawienia(); });
}

// Returns the card number stored as item data, which is not the position in the combo. With
// nothing selected the result is -1.
int TF_StanyMag::wk() const {
    const QVariant v = m_comboWK->currentData();
    return v.isValid() ? v.toInt() : -1;
}

// The combo's position is cast straight to the enum, so the entries in the form must stand in the
// order of TWidokStanow. An index of -1, meaning no selection, is treated as 0.
TWidokStanow TF_StanyMag::widok() const {
    return TWidokStanow(qMax(0, m_cboLista->currentIndex()));
}

QString TF_StanyMag::Status() const {
    return m_status->text();
}

QString TF_StanyMag::TytulSzczegolow() const {
    return m_labSzcz->text();
}

void TF_StanyMag::ustawStatus(const QString& text) {
    m_status->setText(text);
}

// The order matters. The cards are loaded first because wczytajUstawienia checks the saved card
// position against the number of entries; the filter field then follows the restored view, and
// PobierzStany runs last with everything in place.
void TF_StanyMag::AfterShowData() {
    ustawStatus(QStringLiteral("Ładowanie listy WK..."));
    m_comboWK->clear();
    const bool ok = Guarded([&] {
        const TBoundSql q = StanyMagDb::Karty();
        // The number is padded to two digits, so card 7 is listed as 07. and its name. The plain
        // number goes in as item data, where wk and WybierzWK look for it.
        for (const DbRow& r : MyDB->AdoConn1().exec(q.sql, q.params))
            m_comboWK->addItem(QStringLiteral("%1. %2")
                                   .arg(r.integer(QStringLiteral("WK")), 2, 10, QLatin1Char('0'))
                                   .arg(r.str(QStringLiteral("Nazwa"))),
                               int(r.integer(QStringLiteral("WK"))));
    });
    ustawStatus(ok ? QStringLiteral("OK") : QStringLiteral("Wystąpił błąd pobierania listy WK"));
    wczytajUstawienia();
    ustawPoleFiltru();
    PobierzStany();
    m_labIndeks->setText(QStringLiteral("Indeks:  ()"));
}

// Restores the controls from stored text. A missing or unreadable value fails the conversion and
// gives the default, and positions are checked against their range, so an old or damaged entry
// cannot select something that does not exist.
void TF_StanyMag::wczytajUstawienia() {
    // While this flag is set PobierzStany returns at once, so setting the controls one by one
    // cannot start a query on a half-restored filter. It must be cleared before leaving, or the
    // list would stay empty for good.
    m_wTrakcieOdczytu = true;
    auto val = [](const char* key) { return LoadKeyValue(kSekcja, QString::fromLatin1(key)); };
    bool ok = false;
    const int wys = val("lviewIndeksHeight").toInt(&ok);
    m_splitter->setSizes({ok ? wys : 100, 300});
    m_btnSzczDostawy->setChecked(val("btnSzczDostawy") == QLatin1String("1"));
    m_btnCompare->setChecked(val("btnCompare") == QLatin1String("1"));
    const int ix = val("ComboBoxWK").toInt(&ok);
    m_comboWK->setCurrentIndex(ok && ix >= 0 && ix < m_comboWK->count() ? ix : 0);
    m_edIndeks->setText(val("EdKey"));
    const int lista = val("cboLista").toInt(&ok);
    // The limit 9 is the number of views in TWidokStanow and, like the 3 for m_listStany below,
    // has to grow with the combo; otherwise a newly added last view would be saved but come back
    // as the first one.
    m_cboLista->setCurrentIndex(ok && lista >= 0 && lista < 9 ? lista : 0);
    const int stany = val("btnStany").toInt(&ok);
    m_listStany->setCurrentIndex(ok && stany >= 0 && stany < 3 ? stany : 0);
    const int spin = val("SpinEd").toInt(&ok);
    if (ok)
        m_spin->setValue(spin);
    const int by = val("byField").toInt(&ok);
    m_szukajWg = ok && by >= 1 && by <= 3 ? by : 1;
    m_btnByField->setText(m_szukajWg == 1   ? QStringLiteral("Nazwa")
                          : m_szukajWg == 2 ? QStringLiteral("Indeks")
                                            : QStringLiteral("Seria"));
    for (int i = 0; i < 7; ++i) {
        const int w = LoadKeyValue(kSekcja, QStringLiteral("ColumnWidth_%1").arg(i)).toInt(&ok);
        // A stored width of 0 counts as missing, so a column cannot come back invisible. The name
        // column falls back to 220 and the others to 80.
        m_lista->setColumnWidth(i, ok && w > 0 ? w : (i == 1 ? 220 : 80));
    }
    m_btnSzczDostawy->setEnabled(widok() == TWidokStanow::WgDostaw);
    m_wTrakcieOdczytu = false;
}

// Writes the keys that wczytajUstawienia reads, so a key has to be changed in both places. Combos
// are saved as positions: ComboBoxWK holds the place in the card list and not the WK number, and
// its meaning depends on the order in which Karty returns the cards.
void TF_StanyMag::zapiszUstawienia() {
    auto put = [](const char* key, const QString& v) { SaveKeyValue(kSekcja, QString::fromLatin1(key), v); };
    put("lviewIndeksHeight", QString::number(m_lista->height()));
    put("btnSzczDostawy", m_btnSzczDostawy->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    put("btnCompare", m_btnCompare->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    put("ComboBoxWK", QString::number(m_comboWK->currentIndex()));
    put("EdKey", m_edIndeks->text());
    put("cboLista", QString::number(m_cboLista->currentIndex()));
    put("btnStany", QString::number(m_listStany->currentIndex()));
    put("SpinEd", QString::number(m_spin->value()));
    put("byField", QString::number(m_szukajWg));
    for (int i = 0; i < 7; ++i)
        SaveKeyValue(kSekcja, QStringLiteral("ColumnWidth_%1").arg(i), QString::number(m_lista->columnWidth(i)));
}

// Handles keys and focus for the search box, the list and the grid. Returning true consumes a key
// that has been dealt with; everything else goes on to TDataWindow, whose own handling still
// applies.
bool TF_StanyMag::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (watched == m_edIndeks && enter) {
            m_indeks = m_edIndeks->text().trimmed();
            PobierzStany();
            return true;
        }
        if (watched == m_lista && enter) {
            pokazCennik(m_indeks);
            return true;
        }
        if (watched == m_grid && enter) {
            OtworzWiersz();
            return true;
        }
        // Escape and Backspace step back from an opened month to the list of months. On the list
        // itself, and in the other views, the condition fails and the key keeps its usual effect.
        if (watched == m_grid && (k->key() == Qt::Key_Escape || k->key() == Qt::Key_Backspace) &&
            widok() == TWidokStanow::WOkresie && m_rozwiniety) {
            Wroc();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && watched == m_edIndeks) {
        if (m_edIndeks->isModified()) {
            m_edIndeks->setModified(false);
            m_indeks = m_edIndeks->text().trimmed();
            PobierzStany();
        }
    } else if (event->type() == QEvent::FocusIn && watched == m_edIndeks && F_Search) {
        // Back from the item search: its result becomes the searched code.
        const QString ix = F_Search->GetResultValue(QStringLiteral("Indeks")).toString().trimmed();
        // An empty result, or one equal to the text already present, is skipped, so simply
        // entering the box changes nothing. CloseResult is called once the result has been taken
        // over.
        if (!ix.isEmpty() && ix != m_edIndeks->text().trimmed()) {
            m_edIndeks->setText(ix);
            F_Search->CloseResult();
        }
    }
    return TDataWindow::eventFilter(watched, event);
}

// Reads the item list with the filter set in the controls and then brings the details in line
// through wybranoPozycje. It does nothing while settings are being restored or when no card was
// loaded, because a query needs a card number.
void TF_StanyMag::PobierzStany() {
    if (m_wTrakcieOdczytu || m_comboWK->count() == 0)
        return;
    m_kolumnaSortowana = -1;
    // The position has to be remembered before the list is cleared. It is a row number, not an
    // item code, so with a changed filter the row selected afterwards may hold a different item.
    const int poz = m_lista->currentItem() ? m_lista->indexOfTopLevelItem(m_lista->currentItem()) : -1;
    TFiltrStanow f;
    f.nrMag = G().CurrentMag;
    f.wk = wk();
    f.szukajWg = m_szukajWg;
    f.podobne = m_btnCompare->isChecked();
    f.limit = m_spin->value();
    f.stany = m_listStany->currentIndex();
    DbRows rows;
    SetDBState(10);
    const bool ok = Guarded([&] {
        SetQueryTimeOut(MyDB->AdoConn1());
        // In serial mode the typed serial is first translated into its item code, which replaces
        // the text in the box. The filter text is taken after this step so that it contains the
        // code; when no item is found the typed text is used unchanged.
        if (m_szukajWg == 3) {
            if (const auto ix = StanyMagDb::IndeksSerii(MyDB->AdoConn1(), m_edIndeks->text()))
                m_edIndeks->setText(*ix);
        }
        f.tekst = m_edIndeks->text().trimmed();
        ustawStatus(QStringLiteral("Pobieranie stanów indeksów..."));
        const TBoundSql q = StanyMagDb::Stany(f);
        rows = MyDB->AdoConn1().exec(q.sql, q.params);
    });
    // Reached after a failure as well, since Guarded reports errors through its result; the busy
    // state set before the query therefore does not stay on.
    SetDBState(0);
    // Clearing and reselecting would each emit itemSelectionChanged and run the details query for
    // rows in passing. With the list's signals blocked, wybranoPozycje runs once, from the
    // explicit call at the end.
    const QSignalBlocker block(m_lista);
    m_lista->clear();
    if (!ok) {
        ustawStatus(QStringLiteral("Wystąpił błąd pobierania stanów indeksów"));
        return;
    }
    for (const DbRow& r : rows) {
        auto* it = new QTreeWidgetItem(m_lista);
        it->setText(0, r.str(QStringLiteral("Indeks")));
        it->setText(1, r.str(QStringLiteral("Nazwa")));
        it->setText(2, ilosc3(r.str(QStringLiteral("Stan"))));
        it->setText(3, r.str(QStringLiteral("JM")));
        it->setText(4, r.str(QStringLiteral("IloscDost")));
        it->setText(5, ilosc3(r.str(QStringLiteral("ZamAll"))));
        it->setText(6, ilosc3(r.str(QStringLiteral("ZamWaiting"))));
        const Qt::Alignment al[] = {Qt::AlignLeft,  Qt::AlignLeft,  Qt::AlignRight, Qt::AlignHCenter,
                                    Qt::AlignRight, Qt::AlignRight, Qt::AlignRight};
        for (int i = 0; i < 7; ++i)
            it->setTextAlignment(i, al[i] | Qt::AlignVCenter);
    }
    if (rows.isEmpty()) {
        PlaySoundCode(QStringLiteral("2"));
        ustawStatus(QStringLiteral("OK"));
    } else {
        ustawStatus(QStringLiteral("Razem pozycji: %1").arg(rows.size()));
    }
    // The earlier row is selected again if the new list still reaches it: position 4 needs at
    // least five rows. Otherwise nothing is selected and wybranoPozycje empties the details.
    if (poz >= 0 && poz < m_lista->topLevelItemCount()) {
        m_lista->setCurrentItem(m_lista->topLevelItem(poz));
        m_lista->topLevelItem(poz)->setSelected(true);
    }
    wybranoPozycje();
}

// Brings everything that depends on the selected item up to date: m_indeks, the caption with the
// price, the details and an open price list. The month state is reset first, because the title and
// PobierzSzczegoly both read it and a new item starts from the list of months.
void TF_StanyMag::wybranoPozycje() {
    QTreeWidgetItem* it = m_lista->selectedItems().isEmpty() ? nullptr : m_lista->selectedItems().first();
    m_rozwiniety = false;
    m_miesiac = m_rok = -1;
    if (!it) {
        m_labIndeks->setText(QStringLiteral("Indeks:  ()"));
        m_indeks.clear();
        ustawTytulSzczegolow();
        // Without a selected item the dataset is closed rather than left as it was, so the grid
        // does not show rows of an item that is no longer chosen.
        Guarded([&] { m_szcz->close(); });
        pokazPanelZmianyStanu();
        return;
    }
    m_indeks = it->text(0).trimmed();
    QString cena;
    // The price is an extra: if it is missing or cannot be read, cena stays empty and the details
    // are still loaded. A price of 12.5 is shown as 12,50.
    RunOptional(QStringLiteral("TF_StanyMag.CenaSprzedazy"), [&] {
        const QVariant v = StanyMagDb::CenaSprzedazy(MyDB->AdoConn1(), wk(), m_indeks);
        if (!v.isNull()) {
            if (const auto c = Currency::fromVariant(v))
                cena = c->toFixed(2).replace(QLatin1Char('.'), QLatin1Char(','));
        }
    });
    // The three texts are passed in one arg call, which replaces all markers in a single pass.
    // Chained calls would treat a percent sign followed by a digit inside an item name as another
    // marker.
    m_labIndeks->setText(QStringLiteral("Indeks: %1 (%2) -> aktualna cena: %3").arg(m_indeks, it->text(1), cena));
    ustawTytulSzczegolow();
    PobierzSzczegoly(widok(), wk(), m_indeks, m_btnSzczDostawy->isChecked());
    // An open price list of one item follows the chosen item.
    if (auto* cennik = qobject_cast<TDataWindow*>(FindOpenForm(QStringLiteral("TF_tbl_Cennik"))))
        cennik->Guarded([&] { cennik->ShowItemPrices(wk(), m_indeks); });
}

// Opens the price list, or uses the one ShowMyForm returns, for the given code; a blank code does
// nothing. The call runs under the price list's own Guarded, so an error is handled by that
// window.
void TF_StanyMag::pokazCennik(const QString& indeks) {
    if (indeks.trimmed().isEmpty())
        return;
    if (auto* cennik = qobject_cast<TDataWindow*>(ShowMyForm(QStringLiteral("TF_tbl_Cennik"))))
        cennik->Guarded([&] { cennik->ShowItemPrices(wk(), indeks.trimmed()); });
}

// Loads one view of one item into m_szcz. The item and view come as parameters, but the month
// comes from m_rozwiniety, m_miesiac and m_rok, so callers must set those before calling.
void TF_StanyMag::PobierzSzczegoly(TWidokStanow w, int karta, const QString& indeks, bool szczegolyDostaw) {
    ustawStatus(QStringLiteral("Pobieranie szczegółów indeksu..."));
    const bool miesiac = w == TWidokStanow::WOkresie && m_rozwiniety;
    // The month and year are passed as -1 unless a month is opened in the period view, so values
    // left from an earlier drill-down have no effect. Without SysVars the period symbol is empty.
    const TBoundSql q = StanyMagDb::Szczegoly(w, G().CurrentMag, karta, indeks, szczegolyDostaw,
                                              SysVars ? SysVars->OkresSpraw.Symbol : QString(),
                                              miesiac ? m_miesiac : -1, miesiac ? m_rok : -1);
    SetColumns(m_szcz, kolumnyWidoku(w, miesiac), true);
    SetDBState(10);
    // A view that cannot be read is said; the stock list stays usable.
    Guarded([&] {
        m_szcz->close();
        // The views return different fields, so a sort left from the previous view could name a
        // column the new one does not have. It is cleared while the dataset is closed, before the
        // new SQL is set.
        m_szcz->setSort(QString());
        SetQueryTimeOut(MyDB->AdoConn1());
        m_szcz->setSQL(q.sql, q.params);
        m_szcz->open();
    });
    SetDBState(0);
    // A failed query leaves the dataset inactive and so ends here like an empty result, with the
    // no-data status and the sound.
    if (!m_szcz->active() || m_szcz->isEmpty()) {
        ustawStatus(QStringLiteral("Brak danych"));
        PlaySoundCode(QStringLiteral("2"));
    } else {
        ustawStatus(QStringLiteral("OK"));
    }
    pokazPanelZmianyStanu();
}

// Reads the current view again for the current item, with the delivery details off whatever the
// button's state. The colour picker calls it once its colours have been added.
void TF_StanyMag::OdswiezSzczegoly() {
    PobierzSzczegoly(widok(), wk(), m_indeks, false);
}

void TF_StanyMag::ustawTytulSzczegolow() {
    QString t = QStringLiteral("Szczegóły: %1")
                    .arg(m_cboLista->currentIndex() >= 0 ? m_cboLista->currentText() : QStringLiteral("Nie wybrano"));
    // For an opened month the name and year are added, so month 3 appends marzec and the year. The
    // Polish locale is named explicitly to keep the caption independent of system settings; the
    // range check leaves the suffix out for a month outside 1 to 12.
    if (widok() == TWidokStanow::WOkresie && m_rozwiniety && m_miesiac >= 1 && m_miesiac <= 12)
        t += QStringLiteral(" -> ") + QLocale(QLocale::Polish).standaloneMonthName(m_miesiac) + QLatin1Char(' ') +
             QString::number(m_rok);
    m_labSzcz->setText(t);
}

// Chooses the field that szukajWSzczegolach looks in for the current view. An empty m_poleFiltru
// means the view has nothing to search by, and the box is disabled. It must be called after every
// change of view made in code, since setCurrentIndex does not emit activated.
void TF_StanyMag::ustawPoleFiltru() {
    const TWidokStanow w = widok();
    m_edSearch->blockSignals(true);
    m_edSearch->clear();
    m_edSearch->blockSignals(false);
    if (w == TWidokStanow::WgDostaw || w == TWidokStanow::WgDokumentow || w == TWidokStanow::WgDokWOkresie ||
        w == TWidokStanow::Lokacje) {
        m_poleFiltru = QStringLiteral("NrPartii");
        m_lblFiltr->setText(QStringLiteral("&Szukaj wg nr partii: "));
        m_edSearch->setEnabled(true);
    } else if (w == TWidokStanow::Serie) {
        m_poleFiltru = QStringLiteral("NrSeryjnyWlasny");
        m_lblFiltr->setText(QStringLiteral("&Szukaj wg nr seryjnego: "));
        m_edSearch->setEnabled(true);
    } else {
        m_poleFiltru.clear();
        m_lblFiltr->setText(QStringLiteral("&Filtruj wg ..."));
        m_edSearch->setEnabled(false);
    }
}

// The opened month is dropped before the title and the query, which both depend on it; otherwise
// coming back to the period view would show the old month instead of the list of months. With no
// item selected, just the captions and controls change.
void TF_StanyMag::zmienionoWidok() {
    m_btnSzczDostawy->setEnabled(widok() == TWidokStanow::WgDostaw);
    m_kolumnaSortowana = -1;
    ustawPoleFiltru();
    m_rozwiniety = false;
    ustawTytulSzczegolow();
    if (!m_lista->selectedItems().isEmpty())
        PobierzSzczegoly(widok(), wk(), m_indeks, m_btnSzczDostawy->isChecked());
}

// Moves to a matching record and hides no rows. Part of the value in either letter case is enough,
// so the position follows the text as it is typed. The field is looked up first because the open
// dataset may lack it.
void TF_StanyMag::szukajWSzczegolach() {
    const QString t = m_edSearch->text();
    if (m_poleFiltru.isEmpty() || t.isEmpty() || !m_szcz->active() || m_szcz->isEmpty() ||
        !m_szcz->findField(m_poleFiltru))
        return;
    Guarded([&] { m_szcz->locate({m_poleFiltru}, {t}, loPartialKey | loCaseInsensitive); });
}

// Acts on the current details record: in the list of months it opens that month, and in the
// WgDokumentow and Serie views it shows the document. Other views, an opened month included, have
// no action here.
void TF_StanyMag::OtworzWiersz() {
    if (!m_szcz->active() || m_szcz->isEmpty()) {
        ShowDialog(2, QStringLiteral("Nie ma żadnych rekordów - nie można nic wybrać!"), 2, nullptr, 6,
                   QStringLiteral("NO BEEP"), true);
        return;
    }
    const TWidokStanow w = widok();
    if (w == TWidokStanow::WOkresie && !m_rozwiniety) {
        // Month and year are copied out before PobierzSzczegoly, which closes the dataset these
        // fields belong to. The year decides: a row without a positive one is not a month that can
        // be opened, and the list stays.
        const TField* mies = m_szcz->findField(QStringLiteral("Mies"));
        const TField* rok = m_szcz->findField(QStringLiteral("Rok"));
        m_miesiac = mies ? int(mies->asInteger()) : -1;
        m_rok = rok ? int(rok->asInteger()) : -1;
        if (m_rok > 0) {
            // Set before the query, because PobierzSzczegoly passes the month and picks the
            // document columns only when this is true.
            m_rozwiniety = true;
            PobierzSzczegoly(w, wk(), m_indeks, false);
            ustawTytulSzczegolow();
        } else {
            m_rok = -1;
            m_rozwiniety = false;
        }
        return;
    }
    if (w == TWidokStanow::WgDokumentow || w == TWidokStanow::Serie) {
        const TField* uid = m_szcz->findField(QStringLiteral("DokTransUID"));
        const TField* rodzaj = m_szcz->findField(QStringLiteral("Rodzaj"));
        const TField* kod = m_szcz->findField(QStringLiteral("KodDok"));
        // A row without an identifier or document code field is ignored. Rodzaj is optional: when
        // it is absent the flag is simply false, and the value 2 makes it true.
        if (uid && kod)
            ShowDocInDokList(uid->asString(), rodzaj && rodzaj->asInteger() == 2, int(kod->asInteger()));
    }
}

// Returns from an opened month to the list of months. The state is reset before the query for the
// same reason that OtworzWiersz sets it beforehand.
void TF_StanyMag::Wroc() {
    m_rozwiniety = false;
    m_miesiac = m_rok = -1;
    PobierzSzczegoly(widok(), wk(), m_indeks, false);
    ustawTytulSzczegolow();
}

void TF_StanyMag::SortujWg(int column) {
    if (!SortujWgTytulu(m_grid, m_szcz, column))
        return;
    // The sorted column is widened to show its title beside the sort mark.
    QHeaderView* h = m_grid->horizontalHeader();
    if (const TField* f = Model()->fieldOfColumn(column)) {
        // Room is the title's text width plus 24 pixels: a title 90 pixels wide needs 114, so a
        // column of 100 grows and one of 130 keeps its size. Columns are never narrowed here.
        const int need = h->fontMetrics().horizontalAdvance(f->label()) + 16 + 8;
        if (h->sectionSize(column) < need)
            h->resizeSection(column, need);
    }
    m_kolumnaSortowana = column;
}

// Sets the edit panel for the current view and record. An administrator gets it for colours,
// expiry dates and locations, other users for locations alone. Since it also runs on each scroll
// of the dataset, moving to another record replaces a typed value that was not saved.
void TF_StanyMag::pokazPanelZmianyStanu() {
    const TWidokStanow w = widok();
    const bool edycja = w == TWidokStanow::Kolory || w == TWidokStanow::Terminy || w == TWidokStanow::Lokacje;
    m_panStan->setVisible(G().IsSysAdmin ? edycja : w == TWidokStanow::Lokacje);
    m_btnDodaj->setVisible(w == TWidokStanow::Kolory);
    if (edycja && m_szcz->active() && !m_szcz->isEmpty()) {
        // The quantity field is named Ilosc in the locations view and Stan in the other two.
        // Setting the text also triggers the check that enables or disables the save button.
        const TField* f =
            m_szcz->findField(w == TWidokStanow::Lokacje ? QStringLiteral("Ilosc") : QStringLiteral("Stan"));
        m_edStan->setText(f ? f->asString().replace(QLatin1Char('.'), QLatin1Char(',')) : QString());
    } else {
        m_edStan->clear();
    }
}

// Writes the typed quantity for the current details record, after checks in order: a number, a
// record, the user's rights, the sign, and a date for expiry rows. The value stays text
// throughout, so 12,5 is passed on as 12.5 without going through a floating-point number.
void TF_StanyMag::ZapiszStan() {
    // Every way this command can end without writing says why: the user typed something and expects it kept.
    QString v = m_edStan->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    const auto znak = PorownajIlosci(v, QStringLiteral("0"));
    if (!znak) {
        ShowWarning(QStringLiteral("Stan musi być liczbą - nic nie zapisano."));
        m_edStan->setFocus();
        return;
    }
    if (!m_szcz->active() || m_szcz->isEmpty()) {
        ShowWarning(QStringLiteral("Nie ma pozycji, której stan można zapisać."));
        return;
    }
    const TWidokStanow w = widok();
    if ((w == TWidokStanow::Kolory || w == TWidokStanow::Terminy) && !G().IsSysAdmin) {
        ShowWarning(QStringLiteral("Stan koloru lub terminu może zmienić tylko administrator."));
        return;
    }
    // znak is the comparison with zero, so a value below 0 means a negative quantity. The limit
    // covers colours and dates; a location's quantity is passed on with its sign.
    if ((w == TWidokStanow::Kolory || w == TWidokStanow::Terminy) && *znak < 0) {
        ShowWarning(QStringLiteral("Stan koloru lub terminu nie może być ujemny - nic nie zapisano."));
        m_edStan->setFocus();
        return;
    }
    // The date is the key of the row to be written, so a record without one is turned away before
    // asDateTime is called on a null field.
    if (w == TWidokStanow::Terminy && m_szcz->fieldByName(QStringLiteral("Termin")).isNull()) {
        ShowWarning(QStringLiteral("Wybrana pozycja nie ma terminu - nic nie zapisano."));
        return;
    }
    // The row to change is identified by the current dataset record together with warehouse, card
    // and m_indeks. A location needs both its symbol and the ID, which has no column in the grid.
    const bool done = Guarded([&] {
        DbConnection& c = MyDB->AdoConn1();
        if (w == TWidokStanow::Kolory)
            StanyMagDb::UstawStanKoloru(c, G().CurrentMag, wk(), m_indeks,
                                        m_szcz->fieldByName(QStringLiteral("Kolor")).asString(), v);
        else if (w == TWidokStanow::Terminy)
            StanyMagDb::UstawStanTerminu(c, G().CurrentMag, wk(), m_indeks,
                                         m_szcz->fieldByName(QStringLiteral("Termin")).asDateTime().date(), v);
        else if (w == TWidokStanow::Lokacje)
            StanyMagDb::UstawStanLokacji(c, G().CurrentMag, wk(), m_indeks,
                                         m_szcz->fieldByName(QStringLiteral("Lokacja")).asString(),
                                         int(m_szcz->fieldByName(QStringLiteral("ID")).asInteger()), v);
    });
    // Read again only after a successful write. When writing fails the grid and the typed value
    // stay, so the user can try again.
    if (done)
        PobierzSzczegoly(w, wk(), m_indeks, false);
}

// Called by the picker for each ticked colour. It does not refresh the grid, as the picker's
// second callback does that once for all of them.
void TF_StanyMag::DodajPozycjeKoloru(const QString& kolor) {
    if (m_indeks.trimmed().isEmpty())
        return;
    Guarded([&] { StanyMagDb::DodajKolor(MyDB->AdoConn1(), G().CurrentMag, wk(), m_indeks, kolor, G().CurrentUser); });
}

// Selects the card by its number and returns false, leaving the selection alone, when the list has
// no such card. Changing the index in code does not emit activated, so the caller has to call
// PobierzStany itself.
bool TF_StanyMag::WybierzWK(int karta) {
    for (int i = 0; i < m_comboWK->count(); ++i)
        if (m_comboWK->itemData(i).toInt() == karta) {
            m_comboWK->setCurrentIndex(i);
            return true;
        }
    return false;
}

// Sets the window up for one item as if the user had entered it: card, code, document view, then
// the queries. The details are loaded within these calls, so the document can be located right
// after them; an empty dokUid skips that step.
void TF_StanyMag::PokazStanyDlaPozycji(int karta, const QString& indeks, const QString& dokUid) {
    WybierzWK(karta);
    m_edIndeks->setText(indeks.trimmed().toUpper());
    // What arrives is an item code, so a search by name is switched to a search by code.
    if (m_szukajWg == 1) {
        m_szukajWg = 2;
        m_btnByField->setText(QStringLiteral("Indeks"));
    }
    m_cboLista->setCurrentIndex(int(TWidokStanow::WgDokumentow));
    ustawPoleFiltru();
    PobierzStany();
    // Selecting the first row emits itemSelectionChanged and loads its details. If PobierzStany
    // had already reselected that row there is no signal, but its details are loaded by then.
    if (m_lista->topLevelItemCount() > 0) {
        m_lista->setCurrentItem(m_lista->topLevelItem(0));
        m_lista->topLevelItem(0)->setSelected(true);
    }
    if (m_szcz->active() && !m_szcz->isEmpty() && !dokUid.isEmpty())
        Guarded([&] { m_szcz->locate({QStringLiteral("DokTransUID")}, {dokUid}, loCaseInsensitive); });
    m_grid->setFocus();
}

// Takes column 0 for the code, 1 for the name and 2 for any other value, which is the stock. The
// text is copied as displayed, so the quantity has a decimal comma.
void TF_StanyMag::KopiujZListy(int co) {
    if (m_lista->selectedItems().isEmpty())
        return;
    QClipboard* cb = QApplication::clipboard();
    cb->clear();
    cb->setText(m_lista->selectedItems().first()->text(co == 0 ? 0 : co == 1 ? 1 : 2).trimmed());
}

// Exports the details as displayed: hidden columns are left out and cells are taken as the model's
// display text. Only a closed dataset is refused; an open one without rows gives a file with just
// the titles.
void TF_StanyMag::EksportCSV() {
    if (!m_szcz->active()) {
        ShowDialog(2, QStringLiteral("Nie ma żadnych rekordów do wyeksportowania!"), 2, nullptr, 6,
                   QStringLiteral("NO BEEP"), true);
        return;
    }
    const QString folder = UserDataDir() + QStringLiteral("/Eksporty");
    // Created before the dialog opens, so that the suggested path points to an existing folder. An
    // empty name afterwards means the user cancelled.
    QDir().mkpath(folder);
    const QString plik =
        ChooseFileToSave(this, QStringLiteral("Zapisz jako..."), folder + QStringLiteral("/stany_szcz.csv"),
                         QStringLiteral("Pliki tekstowe (*.csv *.txt)"));
    if (plik.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QChar sep = G().SeparatorCSV;
    QStringList out;
    QStringList tytuly;
    const int cols = Model()->columnCount();
    // Titles and cells use the same visibility test and column order, which keeps each value under
    // its title.
    for (int c = 0; c < cols; ++c)
        if (!m_grid->isColumnHidden(c))
            tytuly << Model()->headerData(c, Qt::Horizontal).toString();
    out << CsvLine(tytuly, sep);
    for (int r = 0; r < Model()->rowCount(); ++r) {
        QStringList w;
        for (int c = 0; c < cols; ++c)
            if (!m_grid->isColumnHidden(c))
                w << Model()->index(r, c).data().toString();
        out << CsvLine(w, sep);
    }
    QFile f(plik);
    const bool ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (ok) {
        QStringEncoder enc("windows-1250");
        f.write(enc.encode(out.join(QStringLiteral("\r\n"))));
    }
    // Restored before any error is shown, so that the message does not appear under a wait cursor.
    // The file object is still in scope there, as FileErrorText takes the reason from it.
    QApplication::restoreOverrideCursor();
    if (!ok)
        ShowError(QStringLiteral("Nie można zapisać pliku %1: %2").arg(plik, FileErrorText(f, QIODevice::WriteOnly)),
                  QStringLiteral("0"));
}

// Entry point for other windows. The form has to be shown first, because AfterShowData fills the
// card list; without cards WybierzWK would find nothing and PobierzStany would return at once. A
// form that is not visible is left alone.
void PokazStanyDlaPozycji(int wk, const QString& indeks, const QString& dokUid) {
    if (auto* w = qobject_cast<TF_StanyMag*>(ShowMyForm(QStringLiteral("TF_StanyMag"), true)))
        if (w->isVisible())
            w->PokazStanyDlaPozycji(wk, indeks, dokUid);
}

} // namespace kalvero
