/*
 * Adds four pages to the item register window, for stock, recipes, substitutes and foreign names,
 * with buttons for the price list and for copying from another item. A page loads its data when it
 * is opened; stock, recipes and substitutes also reload when the item changes while they are
 * shown. WK(), Indeks() and UID() read the current item and key the queries and new rows. Recipes,
 * substitutes and names use datasets shared through MyDB, so their handlers are removed in the
 * destructor. Stock details go into a plain table, with m_linia telling which of the nine layouts
 * it holds.
 */
#include "U_KartOpPages.h"

#include "FU_DBNav.h"
#include "FU_Dialog.h"
#include "FU_KopiujIndeks.h"
#include "FU_RozwiniecieReceptury.h"
#include "FU_tbl_Cennik.h"
#include "FU_tbl_RecepturySzcz.h"
#include "FU_tsl_Kolory.h"
#include "U_CenyUi.h"
#include "U_DataSet.h"
#include "U_DataSetModel.h"
#include "U_DataWindow.h"
#include "U_DateText.h"
#include "U_Globals.h"
#include "U_IndeksSzukaj.h"
#include "U_MasterDataDb.h"
#include "U_MyDB.h"
#include "U_RecepturyDb.h"
#include "U_SessionDb.h"
#include "U_Sounds.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"
#include "U_WinManager.h"
#include "ZorvEditors.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>

namespace kalvero {

namespace {

// The detail lines of the stock page and the columns each shows.
const char* const kLinie[] = {"wg dostaw",
                              "wg wszystkich dokumentów",
                              "w okresie",
                              "w okresie (szczegóły)",
                              "w magazynach",
                              "wg dok. w okresie",
                              "wg kartoteki kolorów",
                              "wg kartoteki terminów ważności",
                              "wg kartoteki serii"};

// Columns without a caption are read but not shown.
QList<FieldSetup> kolumny(int linia) {
    // The last argument marks a column as hidden when its caption is empty, so k("Rok", "") is
    // read by the double click but not shown.
    auto k = [](const char* f, const char* c, const char* fmt = "") {
        return FieldSetup(QString::fromUtf8(f), QString::fromUtf8(c), 0, QString::fromLatin1(fmt), !*c);
    };
    // The number is the position in kLinie, the row of the list and the query number given to
    // SzczegolyIndeksu(). The three must stay in step when a line is added or moved.
    switch (linia) {
    case 0:
        return {k("BilansOtwarcia", "Bilans otwarcia", "0.000"),
                k("StanObecny", "Stan obecny", "0.000"),
                k("CenaDostawy", "Cena dostawy", "0.00"),
                k("DataDostawy", "Data dostawy", "dd-mm-yyyy"),
                k("SymbolDostawcy", "ID dostawcy"),
                k("NazwaDostawcy", "Nazwa dostawcy")};
    case 1:
    // Both document lists share one layout; DokTransUID and Rodzaj are hidden and serve to open
    // the document on a double click.
    case 5:
        return {k("R", "R"),
                k("Symbol", "Symbol"),
                k("KodDok", "Kod dok."),
                k("Nr_dokum", "Nr dokumentu"),
                k("Data_wystawienia", "Data wystawienia", "dd-mm-yyyy"),
                k("Ilosc", "Ilość", "0.000"),
                k("CenaNetto", "Cena netto", "0.00"),
                k("CenaDostawy", "Cena dostawy", "0.00"),
                k("DataDostawy", "Data dostawy", "dd-mm-yyyy"),
                k("SymbolKontrahenta", "ID klienta"),
                k("NazwaKontrahenta", "Nazwa klienta"),
                k("IloscKL", "Ilość klienta", "0.000"),
                k("DokTransUID", ""),
                k("Rodzaj", ""),
                k("Zamówienie", "Zamówienie")};
    // Mies and Rok are hidden and carry the month that SzczegolyDwuklik() opens.
    case 2:
        return {k("Lp", "Lp"),
                k("Miesiac", "Miesiąc"),
                k("Poczatek", "Początek", "0.000"),
                k("Przychod", "Przychód", "0.000"),
                k("Rozchod", "Rozchód", "0.000"),
                k("Koniec", "Koniec", "0.000"),
                k("Mies", ""),
                k("Rok", "")};
    case 3:
        return {k("UID", ""),
                k("Symbol", "Symbol"),
                k("KodDok", "Kod dok."),
                k("Nr_dokum", "Nr dokumentu"),
                k("Data_wystawienia", "Data wystawienia", "dd-mm-yyyy"),
                k("Przychod", "Przychód", "0.000"),
                k("Rozchod", "Rozchód", "0.000"),
                k("DokTransUID", ""),
                k("Rodzaj", "")};
    case 4:
        return {k("Nr_Mag", "Nr magazynu"), k("MagNazwa", "Nazwa magazynu"), k("Stan", "Stan", "0.000")};
    case 6:
        return {k("Kolor", "Kolor"), k("Nazwa", "Nazwa"), k("Stan", "Stan", "0.000")};
    case 7:
        return {k("Termin", "Termin", "dd-mm-yyyy"), k("Stan", "Stan", "0.000")};
    case 8:
        return {k("DokTransUID", ""),
                k("Rodzaj", ""),
                k("KodDok", "Kod dok."),
                k("Nr_dokum", "Nr dokumentu"),
                k("NrSeryjnyWlasny", "Nr seryjny"),
                k("Data_wystawienia", "Data wystawienia", "dd-mm-yyyy")};
    default:
        return {};
    }
}

// Points a shared dataset at another item. One that is being edited or holds unsaved changes is
// left as it is, because closing it would lose them; the caller then keeps seeing the former rows.
void reopen(TDataSet* ds, const QString& sql, const QVariantList& params) {
    if (!ds || ds->isEditing() || ds->updatesPending())
        return;
    ds->setSQL(sql, params);
    if (ds->active())
        ds->close();
    ds->open();
}

} // namespace

TKartOpPages::TKartOpPages(QWidget* window, QTabWidget* pages, TDataSet* item, QBoxLayout* toolBar)
    : QObject(window), m_window(window), m_pages(pages), m_item(item) {
    // Any of the three datasets may be null. Its page is then built with an empty grid and without
    // editors.
    m_rec = MyDB ? MyDB->DataSet(QStringLiteral("q_Receptury")) : nullptr;
    m_subst = MyDB ? MyDB->DataSet(QStringLiteral("q_Zamienniki")) : nullptr;
    m_names = MyDB ? MyDB->DataSet(QStringLiteral("qNazwyIndeksow")) : nullptr;
    // The index from addTab() is kept for each page, so the comparisons below do not depend on how
    // many pages the window already had.
    m_stockPage = m_pages->addTab(stockPage(), QStringLiteral("&5. Stany magazynowe"));
    m_recPage = m_pages->addTab(recipePage(), QStringLiteral("&6. Receptury"));
    m_substPage = m_pages->addTab(substitutePage(), QStringLiteral("&7. Zamienniki"));
    m_namesPage = m_pages->addTab(namesPage(), QStringLiteral("&8. Nazwy obce"));

    auto* tools = new QWidget(window);
    tools->setObjectName(QStringLiteral("panNarzedzia"));
    auto* tl = new QHBoxLayout(tools);
    tl->setContentsMargins(0, 0, 0, 0);
    auto* cennik = new QPushButton(QStringLiteral("Cennik (lewy Alt + C)"), tools);
    cennik->setObjectName(QStringLiteral("btnCennik"));
    auto* kopiuj = new QPushButton(QStringLiteral("Skopiuj z indeksu"), tools);
    kopiuj->setObjectName(QStringLiteral("btnSkopiujZIndeksu"));
    tl->addWidget(cennik);
    tl->addWidget(kopiuj);
    // Above the pages rather than beside their tabs: there the tabs and the tools together need more than a window
    // beside the assortment tree has on a 1366-pixel screen.
    toolBar->addWidget(tools);
    connect(cennik, &QPushButton::clicked, this, [this] { PokazCennik(); });
    connect(kopiuj, &QPushButton::clicked, this, [this] { SkopiujZIndeksu(); });
    auto* alt = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_C), window);
    // The shortcut goes through the button's click(), which does nothing while the button is
    // disabled, so key and mouse obey the same state.
    connect(alt, &QShortcut::activated, cennik, &QPushButton::click);

    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == m_stockPage)
            PokazStan();
        else if (page == m_recPage)
            WczytajReceptury();
        else if (page == m_substPage)
            WczytajZamienniki();
        else if (page == m_namesPage)
            WczytajNazwyObce();
    });
    // Both moving to another row and a change of the dataset lead to itemScrolled(). The copy
    // button follows the editing state, as SkopiujZIndeksu() works on an item being edited.
    if (TDataSource* src = MyDB ? MyDB->SourceOf(m_item) : nullptr) {
        connect(src, &TDataSource::dataSetScrolled, this, [this] { itemScrolled(); });
        connect(src, &TDataSource::dataSetChanged, this, [this] { itemScrolled(); });
        connect(src, &TDataSource::editingChanged, this, [this, kopiuj] { kopiuj->setEnabled(m_item->isEditing()); });
    }
    kopiuj->setEnabled(false);
    window->installEventFilter(this);
}

bool TKartOpPages::eventFilter(QObject* watched, QEvent* event) {
    // The window disables its whole editing panel when shown; only the first three pages edit the item itself,
    // so this unit's pages are usable whatever the item's state.
    if (watched == m_window && event->type() == QEvent::Show)
        QTimer::singleShot(0, this, [this] {
            if (QWidget* panel = m_pages->parentWidget(); panel && m_item && !m_item->isEditing()) {
                panel->setEnabled(true);
                for (int i = 0; i < 3 && i < m_pages->count(); ++i)
                    m_pages->widget(i)->setEnabled(false);
            }
        });
    return QObject::eventFilter(watched, event);
}

TKartOpPages::~TKartOpPages() {
    // The shared datasets outlive the window: their events must not call into it.
    for (TDataSet* ds : {m_rec, m_subst, m_names})
        if (ds) {
            ds->OnNewRecord = nullptr;
            ds->AfterScroll = nullptr;
        }
}

int TKartOpPages::WK() const {
    // A new item in an empty register has no stored row yet, so editing counts as having an item.
    // With no item the result is -1.
    return m_item && m_item->active() && (!m_item->isEmpty() || m_item->isEditing())
               ? int(m_item->fieldByName(QStringLiteral("WK")).asInteger())
               : -1;
}

QString TKartOpPages::Indeks() const {
    // The code is trimmed, and an empty result means there is no usable code; several methods stop
    // on it.
    return m_item && m_item->active() && (!m_item->isEmpty() || m_item->isEditing())
               ? m_item->fieldByName(QStringLiteral("Indeks")).asString().trimmed()
               : QString();
}

QString TKartOpPages::UID() const {
    return m_item && m_item->active() && (!m_item->isEmpty() || m_item->isEditing())
               ? m_item->fieldByName(QStringLiteral("UID")).asString()
               : QString();
}

void TKartOpPages::itemScrolled() {
    // While the item is being edited its code may be half typed, so nothing is reloaded until
    // editing ends.
    if (!m_item || m_item->isEditing())
        return;
    // Only the page in front is reloaded here; a hidden one loads when it is opened.
    const int page = m_pages->currentIndex();
    if (page == m_recPage)
        WczytajReceptury();
    else if (page == m_substPage)
        WczytajZamienniki();
    else if (page == m_stockPage)
        PokazStan();
    // The price list follows the item while it is shown.
    if (auto* c = qobject_cast<TF_tbl_Cennik*>(FindOpenForm(QStringLiteral("TF_tbl_Cennik"))); c && c->isVisible()) {
        c->UstawWK(WK());
        c->IndeksEdit()->setText(Indeks());
        c->PobierzCennikIndeksu();
    }
}

// Builds a browsing grid over a shared dataset. The model is read-only, since editing goes through
// the panel below the grid. Without a source the grid is returned with no model.
QTableView* TKartOpPages::grid(QWidget* parent, const QString& name, TDataSet* ds) {
    QTableView* g = MakeBrowseGrid(parent, name);
    TDataSource* src = MyDB && ds ? MyDB->SourceOf(ds) : nullptr;
    if (!src)
        return g;
    auto* model = new TDataSetModel(src, g);
    model->setReadOnly(true);
    // The column order comes from the dataset's definition, which is found by the dataset's object
    // name. Without a definition the model's own order stays.
    if (const DataSetDef* def = FindDataSetDef(ds->objectName())) {
        QStringList order;
        for (const FieldSetup& f : def->fields)
            order << f.field;
        model->setColumnOrder(order);
    }
    g->setModel(model);
    // Comes after setModel(), because that call replaces the view's selection model.
    FollowCurrentRow(g, model);
    return g;
}

// Makes a navigator that sends its commands to the program's common handler on behalf of this
// window. Without MyDB it is returned unconnected.
TZorv_DBNav* TKartOpPages::nav(QWidget* parent, const QString& name, TDataSet* ds) {
    auto* n = new TZorv_DBNav(parent);
    n->setObjectName(name);
    n->setOwnerForm(m_window);
    if (MyDB) {
        n->DBNavHandler = MyDB->DBNavHandler();
        if (TDataSource* src = ds ? MyDB->SourceOf(ds) : nullptr)
            n->setDataSource(src);
    }
    return n;
}

// --- page 5 ---

QWidget* TKartOpPages::stockPage() {
    auto* p = new QWidget;
    auto* v = new QVBoxLayout(p);
    m_summary = new QLabel(p);
    m_summary->setObjectName(QStringLiteral("lbStan"));
    v->addWidget(m_summary);
    auto* h = new QHBoxLayout;
    m_lines = new QListWidget(p);
    m_lines->setObjectName(QStringLiteral("lbSzczegoly"));
    for (const char* l : kLinie)
        m_lines->addItem(QString::fromUtf8(l));
    m_lines->setMaximumWidth(210);
    h->addWidget(m_lines);
    auto* right = new QVBoxLayout;
    m_month = new QLabel(p);
    m_month->setObjectName(QStringLiteral("lbMiesiac"));
    right->addWidget(m_month);
    m_details = new QTableWidget(p);
    m_details->setObjectName(QStringLiteral("dbgSzczegoly"));
    m_details->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_details->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_details->verticalHeader()->hide();
    // The user may sort the rows, so a row number says nothing about the order of the query's
    // result. Later steps read values from the cells of the clicked row instead.
    m_details->setSortingEnabled(true);
    right->addWidget(m_details, 1);
    auto* strip = new QHBoxLayout;
    strip->addWidget(new QLabel(QStringLiteral("Stan"), p));
    m_stan = new QLineEdit(p);
    m_stan->setObjectName(QStringLiteral("edStan"));
    m_zapisz = new QPushButton(QStringLiteral("Zapisz"), p);
    m_zapisz->setObjectName(QStringLiteral("btnZapiszStan"));
    m_dodaj = new QPushButton(QStringLiteral("Dodaj"), p);
    m_dodaj->setObjectName(QStringLiteral("btnDodajKolor"));
    strip->addWidget(m_stan);
    strip->addWidget(m_zapisz);
    strip->addWidget(m_dodaj);
    strip->addStretch();
    right->addLayout(strip);
    h->addLayout(right, 1);
    v->addLayout(h, 1);
    connect(m_lines, &QListWidget::currentRowChanged, this, [this](int row) {
        // A row of -1 means that the selection was taken away, and there is nothing to load.
        if (row >= 0)
            WybierzSzczegoly(row);
    });
    connect(m_details, &QTableWidget::currentCellChanged, this, [this](int row) {
        if ((m_linia == 6 || m_linia == 7) && row >= 0) {
            // The stock stands in column 2 of the colour layout (Kolor, Nazwa, Stan) and in column
            // 1 of the term layout (Termin, Stan). These numbers must change together with
            // kolumny().
            const int col = m_linia == 6 ? 2 : 1;
            m_stan->setText(m_details->item(row, col) ? m_details->item(row, col)->text() : QString());
        }
    });
    connect(m_details, &QTableWidget::cellDoubleClicked, this, [this](int row) { SzczegolyDwuklik(row); });
    connect(m_zapisz, &QPushButton::clicked, this, [this] { ZapiszStan(); });
    connect(m_dodaj, &QPushButton::clicked, this, [this] {
        auto* picker = qobject_cast<TF_SelectKolory*>(ShowMyForm(QStringLiteral("TF_SelectKolory")));
        // The first callback adds a row for a picked colour, and the second shows the colour line
        // again so that new rows appear. If the form could not be opened as this type, nothing
        // happens.
        if (picker)
            picker->PokazWybierzKolory({[this](const QString& kolor) { DodajPozycjeKoloru(kolor); }},
                                       [this] { WybierzSzczegoly(6); });
    });
    m_stan->hide();
    m_zapisz->hide();
    m_dodaj->hide();
    return p;
}

void TKartOpPages::PokazStan() {
    m_summary->clear();
    // Reset before the table is cleared, so signals from the clearing are not taken for a choice
    // of a colour or term.
    m_linia = -1;
    {
        const QSignalBlocker b(m_lines);
        m_lines->setCurrentRow(-1);
    }
    m_details->clear();
    m_details->setRowCount(0);
    m_details->setColumnCount(0);
    m_stan->hide();
    m_zapisz->hide();
    m_dodaj->hide();
    // The old figures are already gone at this point, so an item without a code shows an empty
    // page rather than the previous item's stock.
    if (Indeks().isEmpty())
        return;
    RunOptional(QStringLiteral("TKartOpPages.PobierzStanIndeksu"), [&] {
        if (const auto r = StanIndeksu(Conn(), G().CurrentMag, WK(), Indeks())) {
            // The program's decimal separator, as everywhere on the screen.
            auto num = [&r](const char* field, int places) {
                return r->money(QString::fromLatin1(field))
                    .value_or(Currency())
                    .toFixed(places)
                    .replace(QLatin1Char('.'), G().Fmt.DecimalSeparator);
            };
            m_summary->setText(
                QStringLiteral(" Stan: %1, aktualna cena: %2, zamówienie: %3, oczekujące: %4")
                    .arg(num("stan", 3), num("AktualnaCena", 2), num("ZamAll", 3), num("ZamWaiting", 3)));
        }
    });
}

// Entry point for a choice in the list: it starts from the current month. The double click on a
// month calls pokazSzczegoly() directly, so that its own month is kept.
void TKartOpPages::WybierzSzczegoly(int linia) {
    const QDate today = Clock::today();
    m_mies = today.month();
    m_rok = today.year();
    pokazSzczegoly(linia);
}

void TKartOpPages::pokazSzczegoly(int linia) {
    m_linia = linia;
    {
        // Without the blocker, setCurrentRow() would call WybierzSzczegoly() through the list's
        // signal. That would load the data twice and put today's month in place of the one chosen
        // by double click.
        const QSignalBlocker b(m_lines);
        m_lines->setCurrentRow(linia);
    }
    // Only the detailed period line names its month: 3 and 2024 give "(marzec 2024)". The Polish
    // locale is asked for explicitly, so the system language does not matter.
    m_month->setText(linia == 3 && m_mies >= 1 && m_mies <= 12
                         ? QStringLiteral("(%1 %2)")
                               .arg(QLocale(QLocale::Polish).standaloneMonthName(m_mies, QLocale::LongFormat))
                               .arg(m_rok)
                         : QString());
    // With sorting on, the table could move a row as soon as one cell is set, and the remaining
    // cells would land in another row.
    m_details->setSortingEnabled(false);
    TOkresSzczegolow okres;
    if (SysVars) {
        okres.od = SysVars->OkresSpraw.DataOd;
        okres.doDnia = SysVars->OkresSpraw.DataDo;
        // A document kind that is not set, or not positive, falls back to 1.
        okres.rdP = SysVars->RD_P > 0 ? SysVars->RD_P : 1;
    }
    okres.mies = m_mies;
    okres.rok = m_rok;
    const QList<FieldSetup> cols = kolumny(linia);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RunOptional(QStringLiteral("TKartOpPages.PobierzSzczegolyIndeksu"), [&] {
        FillTable(m_details, SzczegolyIndeksu(Conn(), linia, G().CurrentMag, WK(), Indeks(), okres), cols);
    });
    QApplication::restoreOverrideCursor();
    m_details->resizeColumnsToContents();
    m_details->setSortingEnabled(true);
    m_dodaj->setVisible(linia == 6);
    // The stock can be typed only by a system administrator and only for colours and terms, the
    // two lines ZapiszStan() can write.
    const bool admin = G().IsSysAdmin && (linia == 6 || linia == 7);
    m_stan->setVisible(admin);
    m_zapisz->setVisible(admin);
    // Cleared last, since filling the table may have moved the current cell and put a value here.
    // The field stays empty until a row is chosen.
    m_stan->clear();
}

// Finds a cell by field name in the layout now shown, so callers need no column numbers. A field
// the layout lacks, or a cell without an item, gives an empty text.
QString TKartOpPages::komorka(int row, const QString& field) const {
    const QList<FieldSetup> cols = kolumny(m_linia);
    for (int c = 0; c < cols.size(); ++c)
        if (cols[c].field == field) {
            const QTableWidgetItem* it = m_details->item(row, c);
            return it ? it->text() : QString();
        }
    return QString();
}

void TKartOpPages::SzczegolyDwuklik(int row) {
    if (row < 0 || row >= m_details->rowCount())
        return;
    if (m_linia == 2) {
        // The month's documents.
        const int rok = komorka(row, QStringLiteral("Rok")).toInt();
        if (rok == 0)
            return;
        // Both values are read before pokazSzczegoly(), which refills the table they come from.
        m_mies = komorka(row, QStringLiteral("Mies")).toInt();
        m_rok = rok;
        pokazSzczegoly(3);
        return;
    }
    const QString uid = komorka(row, QStringLiteral("DokTransUID"));
    // Layouts without document columns give empty texts here, so a double click on colours, terms
    // or warehouses ends at the check below.
    bool ok = false;
    const int kod = komorka(row, QStringLiteral("KodDok")).toInt(&ok);
    if (uid.isEmpty() || !ok)
        return;
    // The kind to compare with comes from the system settings, or is 2 when not set. The document
    // list receives the result of the comparison, not the number.
    const int rdR = SysVars && SysVars->RD_R > 0 ? SysVars->RD_R : 2;
    ShowDocInDokList(uid, komorka(row, QStringLiteral("Rodzaj")).toInt() == rdR, kod);
}

void TKartOpPages::ZapiszStan() {
    if (m_linia != 6 && m_linia != 7)
        return; // the field and its button are shown only for colours and terms
    // Every way this command can end without writing says why, and a refused write is shown, not swallowed: the
    // typed stock stays in the field until it is saved.
    const int row = m_details->currentRow();
    if (row < 0) {
        ShowWarning(QStringLiteral("Wybierz pozycję, której stan chcesz zapisać."));
        return;
    }
    // Both decimal signs are accepted: "12,5" is turned into "12.5" before it is parsed. An empty
    // field fails the parse and is refused.
    const auto ilosc = Currency::tryParse(m_stan->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')));
    if (!ilosc) {
        ShowWarning(QStringLiteral("Stan musi być liczbą - nic nie zapisano."));
        m_stan->setFocus();
        return;
    }
    QDate termin;
    // A term row is identified by its date, taken from column 0 and turned back from text. A row
    // without a valid date cannot be addressed, so it is refused before any write.
    if (m_linia == 7) {
        termin = DateFromText(m_details->item(row, 0)->text());
        if (!termin.isValid()) {
            ShowWarning(QStringLiteral("Wybrana pozycja nie ma terminu - nic nie zapisano."));
            return;
        }
    }
    // Asked after the input checks and just before the write; the user has already been told when
    // it returns false.
    if (!CheckWriteAccess(m_window.data()))
        return;
    int zapisane = 0;
    try {
        // The result is the number of rows written. Zero means that the row disappeared after the
        // table was loaded, which is reported below.
        zapisane = m_linia == 6 ? UstawStanKoloru(Conn(), G().CurrentMag, WK(), Indeks(),
                                                  m_details->item(row, 0)->text(), *ilosc)
                                : UstawStanTerminu(Conn(), G().CurrentMag, WK(), Indeks(), termin, *ilosc);
    } catch (...) {
        HandleException(m_zapisz, std::current_exception());
        m_stan->setFocus();
        return;
    }
    if (zapisane == 0)
        ShowWarning(QStringLiteral("Stanu nie zapisano: tej pozycji już nie ma w bazie danych."));
    // The line is read again even when nothing was written, so the table shows what the database
    // holds. A failed write returned earlier and keeps the typed text.
    WybierzSzczegoly(m_linia);
}

void TKartOpPages::DodajPozycjeKoloru(const QString& kolor) {
    if (Indeks().isEmpty())
        return;
    // The namespace is spelled out because the plain name would find this method itself instead of
    // the database function.
    kalvero::DodajPozycjeKoloru(Conn(), G().CurrentMag, WK(), Indeks(), kolor, G().CurrentUser);
}

// --- page 6 ---

QWidget* TKartOpPages::recipePage() {
    // Builds the recipe page: the grid, the value label and the buttons exist in any case, while
    // the editors, navigator and handlers need the shared dataset.
    auto* p = new QWidget;
    auto* v = new QVBoxLayout(p);
    QTableView* g = grid(p, QStringLiteral("dbgReceptury"), m_rec);
    v->addWidget(g, 1);
    // Created before the AfterScroll handler is set, because that handler writes into this label.
    m_recValue = new QLabel(p);
    m_recValue->setObjectName(QStringLiteral("lbWartoscReceptury"));
    v->addWidget(m_recValue);
    auto* h = new QHBoxLayout;
    auto* kopiuj = new QPushButton(QStringLiteral("Skopiuj recepturę"), p);
    kopiuj->setObjectName(QStringLiteral("btnSkopiujRecepture"));
    auto* rozwin = new QPushButton(QStringLiteral("Pokaż rozwinięcie"), p);
    rozwin->setObjectName(QStringLiteral("btnPokazRozwiniecie"));
    h->addWidget(kopiuj);
    h->addWidget(rozwin);
    h->addStretch();
    v->addLayout(h);
    if (m_rec) {
        TDataSource* src = MyDB->SourceOf(m_rec);
        auto* panel = new QWidget(p);
        auto* ph = new QHBoxLayout(panel);
        ph->setContentsMargins(0, 0, 0, 0);
        ph->addWidget(new QLabel(QStringLiteral("Nazwa"), panel));
        auto* nazwa = MakeDBEdit(panel, QStringLiteral("edNazwaReceptury"), src, QStringLiteral("Nazwa"));
        ph->addWidget(nazwa, 2);
        ph->addWidget(new QLabel(QStringLiteral("Na ilość"), panel));
        ph->addWidget(MakeDBEdit(panel, QStringLiteral("edNaIlosc"), src, QStringLiteral("NaIlosc")));
        // The unit the recipe is given for.
        auto* typJM = new TZorv_DBLookupComboBox(panel);
        typJM->setObjectName(QStringLiteral("dblcTypJM"));
        typJM->setDataSource(src);
        typJM->setDataField(QStringLiteral("TypJM"));
        // The list belongs to this object and is read once, when the page is built.
        typJM->setListSource(MakeListSource(this, JednostkiRecepturySql()), QStringLiteral("TypJM"),
                             QStringLiteral("Nazwa"));
        ph->addWidget(typJM);
        ph->addWidget(new QLabel(QStringLiteral("Opis"), panel));
        ph->addWidget(MakeDBEdit(panel, QStringLiteral("edOpisReceptury"), src, QStringLiteral("Opis")), 2);
        v->addWidget(panel);
        TZorv_DBNav* n = nav(p, QStringLiteral("DBNavReceptury"), m_rec);
        v->addWidget(n);
        panel->setEnabled(false);
        // Editors and grid are enabled in turn: while a recipe is edited the grid is locked, so a
        // click cannot move the dataset to another row.
        n->OnChangeState = [panel, g](QObject*, bool inEdit) {
            panel->setEnabled(inEdit);
            g->setEnabled(!inEdit);
        };
        // A new recipe belongs to the item; its name is proposed from the item's code and name.
        m_rec->OnNewRecord = [this](TDataSet& d) {
            // The fields set here tie the recipe to the current item by WK and Indeks, the same
            // pair WczytajReceptury() selects by, so the new recipe shows up again after a reload.
            d.fieldByName(QStringLiteral("Nr")).setValue(0);
            d.fieldByName(QStringLiteral("WK")).setValue(WK());
            d.fieldByName(QStringLiteral("Indeks")).setValue(Indeks());
            d.fieldByName(QStringLiteral("Uzytkownik")).setValue(G().CurrentUser);
            d.fieldByName(QStringLiteral("DataZalozenia")).setValue(Clock::now());
            d.fieldByName(QStringLiteral("Nazwa"))
                .setValue((Indeks() + QStringLiteral(" - ") + m_item->fieldByName(QStringLiteral("Nazwa")).asString())
                              .left(50));
        };
        m_rec->AfterScroll = [this](TDataSet& d) {
            // Both amounts start at zero, so an empty recipe list shows 0.00 in the program's
            // number format instead of the previous recipe's value.
            Currency ost, sr;
            if (d.active() && !d.isEmpty())
                RunOptional(QStringLiteral("TKartOpPages.KwotaReceptury"), [&] {
                    const QString uid = d.fieldByName(QStringLiteral("UID")).asString();
                    // The last argument selects the prices: 1 takes those of the last deliveries
                    // and 0 the yearly averages, as the label below names them.
                    ost = KwotaReceptury(Conn(), G().CurrentMag, uid, 1);
                    sr = KwotaReceptury(Conn(), G().CurrentMag, uid, 0);
                });
            m_recValue->setText(QStringLiteral("Dla cen wg ostatnich dostaw: %1. Dla cen średnich w roku: %2")
                                    .arg(ost.toFixed(2).replace(QLatin1Char('.'), G().Fmt.DecimalSeparator),
                                         sr.toFixed(2).replace(QLatin1Char('.'), G().Fmt.DecimalSeparator)));
        };
        connect(g, &QTableView::doubleClicked, this, [this] { OtworzLinie(); });
    }
    connect(kopiuj, &QPushButton::clicked, this, [this] { KopiujRecepture(); });
    connect(rozwin, &QPushButton::clicked, this, [this] { PokazRozwiniecie(); });
    return p;
}

// Selects recipes by card and code. It runs when the page is opened, when the item changes while
// the page is shown, and after copying a recipe.
void TKartOpPages::WczytajReceptury() {
    RunOptional(QStringLiteral("TKartOpPages.Receptury"), [&] {
        reopen(m_rec, RecepturyIndeksuSql(), {WK(), Indeks()});
    });
}

void TKartOpPages::OtworzLinie() {
    if (!m_rec || !m_rec->active() || m_rec->isEmpty())
        return;
    auto* w = qobject_cast<TF_tbl_RecepturySzcz*>(ShowMyForm(QStringLiteral("TF_tbl_RecepturySzcz")));
    // The window can be returned without being shown, so the recipe is handed over only once it is
    // visible.
    if (w && w->isVisible())
        w->UstawRecepture(m_rec->fieldByName(QStringLiteral("UID")).asString(),
                          m_rec->fieldByName(QStringLiteral("Nazwa")).asString());
}

void TKartOpPages::PokazRozwiniecie() {
    if (!m_rec || !m_rec->active() || m_rec->isEmpty())
        return;
    auto* w = qobject_cast<TF_RozwiniecieReceptury*>(ShowMyForm(QStringLiteral("TF_RozwiniecieReceptury")));
    // The expansion gets the item as well as the recipe, while the line window above needs only
    // the recipe's UID and name.
    if (w && w->isVisible())
        w->Pokaz(m_rec->fieldByName(QStringLiteral("UID")).asString(), WK(), Indeks(),
                 m_rec->fieldByName(QStringLiteral("Nazwa")).asString());
}

void TKartOpPages::KopiujRecepture() {
    if (Indeks().isEmpty() || !CheckWriteAccess(m_window.data()))
        return;
    Tf_KopiujIndeks dlg(m_window);
    dlg.Setup(WK(), QLatin1Char('R'), Indeks());
    dlg.exec();
    // Reloaded whatever way the dialog was closed, as its result is not looked at.
    WczytajReceptury();
}

// --- page 7 ---

QWidget* TKartOpPages::substitutePage() {
    // Builds the substitute page. The row holds two items: keyWK and keyIndeks are the item shown
    // in the window, while WK and Indeks are its substitute.
    auto* p = new QWidget;
    auto* v = new QVBoxLayout(p);
    QTableView* g = grid(p, QStringLiteral("dbgZamienniki"), m_subst);
    v->addWidget(g, 1);
    if (m_subst) {
        TDataSource* src = MyDB->SourceOf(m_subst);
        auto* panel = new QWidget(p);
        auto* ph = new QHBoxLayout(panel);
        ph->setContentsMargins(0, 0, 0, 0);
        // The substitute's card from the card list, its code found by code or name on Enter and checked on leaving.
        auto* wk = new TZorv_DBLookupComboBox(panel);
        wk->setObjectName(QStringLiteral("dblcZamWK"));
        wk->setDataSource(src);
        wk->setDataField(QStringLiteral("WK"));
        wk->setListSource(MakeListSource(this, KartMagSql()), QStringLiteral("WK"), QStringLiteral("Nazwa"));
        ph->addWidget(new QLabel(QStringLiteral("WK"), panel));
        ph->addWidget(wk);
        auto* indeks = MakeDBEdit(panel, QStringLiteral("edZamIndeks"), src, QStringLiteral("Indeks"), {false, true});
        ph->addWidget(new QLabel(QStringLiteral("Indeks"), panel));
        ph->addWidget(indeks);
        // The search takes Enter before the edit sees it, so editingFinished, and with it
        // SprawdzZamiennik(), normally comes when the user leaves the field.
        m_substSearch = new TIndeksSzukaj(indeks, m_subst, m_window, QStringLiteral("IndeksSzczFindType"));
        connect(indeks, &QLineEdit::editingFinished, this, [this] { SprawdzZamiennik(); });
        // Makes the two quantity editors, named edZamIlosc and edZamNaIlosc after their fields.
        for (const auto& [caption, field] : {std::pair{"Ilość", "Ilosc"}, std::pair{"na ilość", "NaIlosc"}}) {
            ph->addWidget(new QLabel(QString::fromUtf8(caption), panel));
            ph->addWidget(MakeDBEdit(panel, QStringLiteral("edZam") + QString::fromLatin1(field), src,
                                     QString::fromLatin1(field), {false, true}));
        }
        v->addWidget(panel);
        TZorv_DBNav* n = nav(p, QStringLiteral("DBNavZamienniki"), m_subst);
        v->addWidget(n);
        panel->setEnabled(false);
        n->OnChangeState = [panel, g](QObject*, bool inEdit) {
            panel->setEnabled(inEdit);
            g->setEnabled(!inEdit);
        };
        m_subst->OnNewRecord = [this](TDataSet& d) {
            // Only the item's side is filled in; the user chooses the substitute.
            // ZamiennikiIndeksuSql() is later given the same pair.
            d.fieldByName(QStringLiteral("keyWK")).setValue(WK());
            d.fieldByName(QStringLiteral("keyIndeks")).setValue(Indeks());
        };
    }
    return p;
}

void TKartOpPages::SprawdzZamiennik() {
    // Leaving the field also happens while just browsing, when there is nothing to check or clear.
    if (!m_subst || !m_subst->isEditing())
        return;
    TField& indeks = m_subst->fieldByName(QStringLiteral("Indeks"));
    if (indeks.isNull() || indeks.asString().trimmed().isEmpty())
        return;
    const TField& wk = m_subst->fieldByName(QStringLiteral("WK"));
    RunOptional(QStringLiteral("TKartOpPages.SprawdzZamiennik"), [&] {
        // A code can be checked only within a card, so a row without WK counts as not found and
        // its code is cleared. If the lookup itself throws, the clearing is not reached and the
        // typed code stays.
        const bool found =
            !wk.isNull() && NazwaIndeksu(Conn(), int(wk.asInteger()), indeks.asString().trimmed()).has_value();
        PlaySoundCode(found ? QStringLiteral("3") : QStringLiteral("2"));
        if (!found)
            indeks.clear();
    });
}

void TKartOpPages::WczytajZamienniki() {
    RunOptional(QStringLiteral("TKartOpPages.Zamienniki"), [&] {
        reopen(m_subst, ZamiennikiIndeksuSql(), {WK(), Indeks()});
        if (m_subst)
            m_subst->setUpdateTable(QStringLiteral("tblZamienniki"));
    });
}

// --- page 8 ---

QWidget* TKartOpPages::namesPage() {
    // Builds the page of foreign names in the same way as the recipe page: a read-only grid, an
    // editor panel and a navigator that switches between them.
    auto* p = new QWidget;
    auto* v = new QVBoxLayout(p);
    QTableView* g = grid(p, QStringLiteral("dbgNazwyObce"), m_names);
    v->addWidget(g, 1);
    if (m_names) {
        TDataSource* src = MyDB->SourceOf(m_names);
        auto* panel = new QWidget(p);
        auto* ph = new QHBoxLayout(panel);
        ph->setContentsMargins(0, 0, 0, 0);
        auto* jezyk = new TZorv_DBLookupComboBox(panel);
        jezyk->setObjectName(QStringLiteral("dblcIDJezyka"));
        jezyk->setDataSource(src);
        jezyk->setDataField(QStringLiteral("IDJezyka"));
        // The language is chosen from the list of countries, so IDJezyka stores the IDKraju of the
        // chosen row.
        jezyk->setListSource(MakeListSource(this, KrajeListaSql()), QStringLiteral("IDKraju"), QStringLiteral("Nazwa"));
        ph->addWidget(new QLabel(QStringLiteral("Język"), panel));
        ph->addWidget(jezyk);
        ph->addWidget(new QLabel(QStringLiteral("Nazwa"), panel));
        ph->addWidget(MakeDBEdit(panel, QStringLiteral("edNazwaObca"), src, QStringLiteral("Nazwa")), 2);
        ph->addWidget(new QLabel(QStringLiteral("Jm"), panel));
        ph->addWidget(MakeDBEdit(panel, QStringLiteral("edJmObca"), src, QStringLiteral("Jm")));
        v->addWidget(panel);
        TZorv_DBNav* n = nav(p, QStringLiteral("DBNavNazwyObce"), m_names);
        v->addWidget(n);
        panel->setEnabled(false);
        n->OnChangeState = [panel, g](QObject*, bool inEdit) {
            panel->setEnabled(inEdit);
            g->setEnabled(!inEdit);
        };
        m_names->OnNewRecord = [this](TDataSet& d) {
            // Names hang on the item's UID, not on the WK and Indeks pair used by recipes and
            // substitutes. WczytajNazwyObce() selects by the same UID.
            d.fieldByName(QStringLiteral("uidKartOp")).setValue(UID());
            d.fieldByName(QStringLiteral("Uzytkownik")).setValue(G().CurrentUser);
        };
    }
    return p;
}

void TKartOpPages::WczytajNazwyObce() {
    RunOptional(QStringLiteral("TKartOpPages.NazwyObce"), [&] { reopen(m_names, NazwyObceIndeksuSql(), {UID()}); });
}

// --- tools ---

void TKartOpPages::PokazCennik() {
    auto* c = qobject_cast<TF_tbl_Cennik*>(ShowMyForm(QStringLiteral("TF_tbl_Cennik")));
    if (c && c->isVisible()) {
        // Card and code are set before the prices are fetched, since the fetch is for the item the
        // window then holds. The last call runs the window's scroll handling for the row it ends
        // on.
        c->UstawWK(WK());
        c->IndeksEdit()->setText(Indeks());
        c->PobierzCennikIndeksu();
        c->EventsCennikAfterScroll();
    }
}

void TKartOpPages::SkopiujZIndeksu() {
    // Repeats the condition that enables the button, so a call from elsewhere does nothing while
    // the item is only browsed.
    if (!m_item || !m_item->isEditing())
        return;
    Tf_KopiujIndeks dlg(m_window);
    // Unlike copying a recipe, this passes the edited item's dataset to the dialog and gives no
    // target code, and no page is reloaded afterwards.
    dlg.Setup(WK(), QLatin1Char('I'), QString(), m_item);
    dlg.exec();
}

} // namespace kalvero
