/*
 * Runs the stock documents window as three linked lists: document codes, the documents of the
 * chosen code and the lines of the chosen document. ShowList opens one list at a time: it runs the
 * query through SetFilter and then calls that level's scroll handler, which copies the current row
 * into members such as m_kodDok, m_dokUid and m_jestKorekta that later queries and checks read.
 * Headers and lines are edited on two further pages, whose rows are shown or hidden by the
 * definitions held in the code. A save passes through beforeNavClick, the datasets' BeforePost
 * handlers and afterNavClick, in that order. While ShowList works, m_guard keeps the scroll events
 * quiet, and the totals follow on a short timer after the last scroll.
 */
#include "FU_DokList.h"

#include "FU_DBNav.h"
#include "FU_Dialog.h"
#include "FU_Search.h"
#include "FU_TraceChanges.h"
#include "U_DataSetModel.h"
#include "U_DateText.h"
#include "U_DbError.h"
#include "U_DialogKinds.h"
#include "U_FieldChecks.h"
#include "U_Globals.h"
#include "U_KursDokumentu.h"
#include "U_Languages.h"
#include "U_MyDB.h"
#include "U_NavDispatch.h"
#include "U_RegulaDostaw.h"
#include "U_Sounds.h"
#include "U_StockLinesDb.h"
#include "U_StockWindowHooks.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"
#include "U_TypyDokSprz.h"
#include "U_UserPrefs.h"
#include "U_WinManager.h"
#include "ZorvEditors.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kalvero {

namespace {

// A key without a text comes back as the key itself, so a dialog built from it still names the
// message instead of standing empty.
QString Msg(const QString& key) {
    const QString t = GetMsg(key);
    return t.isEmpty() ? key : t;
}

// Shows the message and nothing more: beforeNavClick must still set cont to false itself to stop
// the navigator's action.
void Refuse(const QString& key) {
    ShowDialog(dkBlad, QStringLiteral("\r\n") + Msg(key), dbZamknij, nullptr, 0, QStringLiteral("8"), true);
}

// Compares whole names, trimmed and without regard to case, so that one name being the beginning
// of another does not count. In "Opis, nr_mag" the name Nr_Mag is found, while in "Nr_MagPMM" it
// is not. An empty definition names nothing and gives false.
bool Nazwane(const QString& definicja, const QString& name) {
    for (const QString& n : definicja.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (n.trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The program's money format: thousands with '.', two decimals after ','.
const QString kFormatKwoty = QStringLiteral("#,##0.00");

// The role of the corrected lines' list holding each line's price.
constexpr int kCenaKorygowanej = Qt::UserRole + 1;

// Two decimals and no currency; where the currency belongs to the text, FormatMoney is called with
// waluta() instead.
QString Kwota(Currency c) {
    return FormatNumber(c, 2);
}

// The number that marks receipts, from the system variables, or 1 when they are not loaded or hold
// nothing positive. m_rodzaj is compared with this value and with RdR() all over the window, so
// the two have to differ.
int RdP() {
    return SysVars && SysVars->RD_P > 0 ? SysVars->RD_P : 1;
}
int RdR() {
    return SysVars && SysVars->RD_R > 0 ? SysVars->RD_R : 2;
}
// The home currency. It is compared without regard to case elsewhere in this window, and it stands
// in for a header whose currency is empty.
QString Wal() {
    return SysVars && !SysVars->WAL.isEmpty() ? SysVars->WAL : QStringLiteral("ZŁ");
}

// Needs MyDB to be set, as the pointer is used directly. The constructor hands m_linia a function
// that calls this, not a reference, so the connection is looked up when it is asked for.
DbConnection& Conn() {
    return MyDB->AdoConn1();
}

// One row of an editing page: the key it is found by, its caption and the dataset fields placed on
// it from left to right. The name is read as Latin-1 and the caption as UTF-8, so Polish letters
// belong in the caption alone.
struct Wiersz {
    const char* name;
    const char* caption;
    QStringList fields;
};

// The header rows in their fixed order.
const QList<Wiersz>& WierszeNaglowka() {
    // A name containing VISIBLE keeps its row shown for every code; another row appears when the
    // code's definition lists its name, so renaming an entry here hides it. Field order matters as
    // well: DzienTabeli has to come before NrTabeli and Kurs, because buildHeaderPage creates the
    // rate panel when it meets it, and DokSprz_DataWyst has to be the first of the two dates,
    // because it moves them to the second line.
    static const QList<Wiersz> w = {
        {"Nr_Mag", "Magazyn", {"Nr_Mag"}},
        {"VISIBLE1", "Nr dokumentu", {"Prefix", "Nr_dokum", "Suffix", "Data_wystawienia"}},
        {"IDOdbWew", "Dział", {"IDOdbWew"}},
        {"VISIBLE3", "ID odbiorcy", {"IDOdbiorcy"}},
        {"Nr_Faktury", "Nr faktury", {"Nr_Faktury"}},
        {"Data_Faktury", "Z dnia", {"Data_Faktury"}},
        {"Termin_Zaplaty", "Termin zapłaty", {"Termin_Zaplaty", "SposobZaplaty"}},
        {"Zamowienie", "Zamówienie", {"Zamowienie"}},
        {"ZamowienieNaDzien", "Zamówienie z dnia", {"ZamowienieZDnia", "ZamowienieNaDzien"}},
        {"Opis", "Opis", {"Opis"}},
        {"NrZlecenia", "Nr zlecenia", {"NrZlecenia"}},
        {"Nr_MagPMM", "Przesunięcie na mag", {"Nr_MagPMM"}},
        {"UID_tblPracownicy", "Pracownik", {"UID_tblPracownicy"}},
        {"Z_UID_DokTrans", "Pobranie dokumentu", {"Z_UID_DokTrans", "Z_Nr_Mag", "Z_KodDok", "Z_Nr_dokum"}},
        {"DokSprz_NrDok",
         "Korekta dokumentu",
         {"DokSprz_Typ", "DokSprz_NrDok", "DokSprz_DataWyst", "DokSprz_DataSprz"}},
        {"DNW",
         "DNW",
         {"TransakcjaTrojstronna", "KodRodzajuTransportu", "KodTransakcjiWewn", "KodWarunkowDostaw",
          "KodWarunkowDostawMiejsce"}},
        {"DataZaladunku", "Data załadunku", {"DataZaladunku", "TempZaladunku", "Pojazd", "Naczepa", "Kierowca"}},
        {"SymbDysp", "ID Dyspozytora", {"SymbDysp"}},
        {"SymbBran", "ID Branżysty", {"SymbBran"}},
        {"VISIBLE_WALUTA", "Waluta", {"Waluta", "DzienTabeli", "NrTabeli", "Kurs"}},
    };
    return w;
}

// The line rows in their fixed order.
const QList<Wiersz>& WierszePozycji() {
    // The same scheme as for the header. VISIBLE4, VISIBLE5 and UpustProcent can still be hidden
    // by ustawPanel when prices are not to be seen. Opis and NrZlecenia also exist on the header
    // page, and buildLinePage stores their edits under a different key.
    static const QList<Wiersz> w = {
        {"VISIBLE1", "WK", {"WK"}},
        {"VISIBLE2", "Indeks", {"Indeks"}},
        {"ID_OpakDef", "Opakowanie", {"ID_OpakDef", "OpakDef_ilosc"}},
        {"Kolor", "Kolor", {"Kolor"}},
        {"TerminPrzydDoSpoz", "Termin prz. do spoż.", {"TerminPrzydDoSpoz"}},
        {"VISIBLE3", "Ilość", {"IloscBrutto", "NrPartiiWpr"}},
        {"IloscNetto", "Ilość netto", {"IloscNetto"}},
        {"IndeksKlienta", "Indeks/Ilość klienta", {"IndeksKlienta", "IloscKlienta"}},
        {"WskaznikZmiany", "Wskaźnik zmiany", {"WskaznikZmiany"}},
        {"VISIBLE4", "Cena", {"Cena"}},
        {"VISIBLE5", "Cena brutto", {"CenaBrutto", "VAT"}},
        {"CenaZbytuNetto", "Cena zbytu netto", {"CenaZbytuNetto", "CenaZbytuBrutto"}},
        {"CenaProducenta", "Cena producenta", {"CenaProducenta"}},
        {"CenaZakupu", "Cena zakupu", {"CenaZakupu"}},
        {"RabatProcent", "Rabat dostawcy %", {"RabatProcent"}},
        {"UpustProcent", "Upust %", {"UpustProcent"}},
        {"IDProducenta", "ID producenta", {"IDProducenta"}},
        {"Konto", "Konto", {"Konto"}},
        {"NrZlecenia", "Nr zlecenia", {"NrZlecenia"}},
        {"Regal", "Regał", {"Regal"}},
        {"NrZezwSanepidu", "Nr zezw. Sanepidu", {"NrZezwSanepidu"}},
        {"Opis", "Opis", {"Opis"}},
        {"IDKRajuPochTowaru", "Kraj pochodzenia", {"IDKrajuPochTowaru"}},
    };
    return w;
}

// Fields edited through a drop-down list rather than typed.
bool PoleListy(const QString& f) {
    // Names are kept here in lower case because the argument is lowered before the search. Both
    // pages decide by this list which widget to create, and later code casts the widget to
    // TZorv_DBKeyList without a check, so taking a name off this list means changing those casts
    // too.
    static const QStringList l = {
        QStringLiteral("nr_mag"),         QStringLiteral("nr_magpmm"),  QStringLiteral("z_uid_doktrans"),
        QStringLiteral("waluta"),         QStringLiteral("wk"),         QStringLiteral("vat"),
        QStringLiteral("wskaznikzmiany"), QStringLiteral("doksprz_typ")};
    return l.contains(f.toLower());
}

} // namespace

// ------------------------------------------------------------------------------------------------ creation

TF_DokList::TF_DokList(QWidget* parent)
    : TDataWindow(QStringLiteral("F_DokList"), QStringLiteral("DOKUMENTY"), parent),
      m_linia([]() -> DbConnection& { return Conn(); }), m_kontroler(m_linia) {
    // The datasets come first: the line controller, the field checks, the grids and the editing
    // pages below are all tied to them.
    m_kody = UseDataSet(QStringLiteral("q_KodyDok"), Refresh::None);
    m_dok = UseDataSet(QStringLiteral("q_DokTrans"), Refresh::None);
    m_poz = UseDataSet(QStringLiteral("q_DokTransSzcz"), Refresh::None);
    // Lines are reacted to as their edits are left: an emptied gross price keeps the net one, a wrong quantity is
    // emptied, and a typed net price first shows how it stands against the delivery's prices.
    m_kontroler.Powiaz(*m_poz);
    m_kontroler.Opcje().PustaBruttoZostawiaNetto = true;
    m_kontroler.Opcje().ZlaIloscCzysci = true;
    m_kontroler.Opcje().PrecyzjaBezIndeksu = 3;
    m_kontroler.Opcje().PoCenie = [this] { cenyCeny(); };
    // These checks judge a value as it is typed. The client check counts a number as existing when
    // the database returns a name for it; the date check is the one dataWpisana repeats for a date
    // the header already held.
    SetFieldCheck(this, m_dok, QStringLiteral("Data_wystawienia"), DateInPeriod());
    SetFieldCheck(this, m_dok, QStringLiteral("IDOdbiorcy"),
                  ExistingNumber([](int id) { return StockDb::NazwaOdbiorcy(Conn(), id).has_value(); },
                                 QStringLiteral("podany odbiorca (nr %1) nie istnieje")));
    // The stored preference can be any number, while the value serves as an index into the four
    // period captions, so it is held within 0 to 3: a stored 7 becomes 3, "wszystkie". It has to
    // be read before buildTop, which writes the caption on the button.
    m_okresListy = qBound(
        0, prefs::ReadInt(QStringLiteral("WinPrefs\\") + objectName(), QStringLiteral("btnPokazDokumenty"), 0), 3);
    // The warehouse proposed for a new header. Saving a header replaces it with that header's
    // warehouse, and moving to another code brings it back to the current one.
    m_magNowych = G().CurrentMag;

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    auto* top = new QWidget(this);
    buildTop(top);
    v->addWidget(top);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pcDokList"));
    m_tsLista = new QWidget;
    m_tsLista->setObjectName(QStringLiteral("tsLista"));
    m_tsDokument = new QWidget;
    m_tsDokument->setObjectName(QStringLiteral("tsDokument"));
    m_tsZawartosc = new QWidget;
    m_tsZawartosc->setObjectName(QStringLiteral("tsZawartosc"));
    // The header page has to be built before the line page: the latter looks into m_pola to see
    // which field names are already taken.
    buildList(m_tsLista);
    buildHeaderPage(m_tsDokument);
    buildLinePage(m_tsZawartosc);
    m_pages->addTab(m_tsLista, QStringLiteral("&1. Lista"));
    m_pages->addTab(m_tsDokument, QStringLiteral("&2. Dokument"));
    m_pages->addTab(m_tsZawartosc, QStringLiteral("&2. Zawartość"));
    // Both editing pages start hidden. ShowList shows the one that belongs to the level, so the
    // two tabs sharing the shortcut 2 are not on screen together.
    m_pages->setTabVisible(1, false);
    m_pages->setTabVisible(2, false);
    v->addWidget(m_pages, 1);

    auto* bottom = new QHBoxLayout;
    m_finder = new QWidget(this);
    m_finder->setObjectName(QStringLiteral("panFind"));
    m_finder->setFixedWidth(311);
    auto* fh = new QHBoxLayout(m_finder);
    fh->setContentsMargins(0, 0, 0, 0);
    m_labFind = new QLabel(QStringLiteral("&Kod dokumentu"), m_finder);
    m_edFind = new QLineEdit(m_finder);
    m_edFind->setObjectName(QStringLiteral("edFind"));
    // With the buddy set, the letter marked by & in the caption moves the focus to the search box.
    // ShowList changes the caption, and so the letter, with each level.
    m_labFind->setBuddy(m_edFind);
    auto* btnFind = new QPushButton(QStringLiteral("Szukaj"), m_finder);
    btnFind->setObjectName(QStringLiteral("btnFindRec"));
    fh->addWidget(m_labFind);
    fh->addWidget(m_edFind, 1);
    fh->addWidget(btnFind);
    connect(btnFind, &QPushButton::clicked, this, [this] { Guarded([this] { Szukaj(m_edFind->text()); }); });
    connect(m_edFind, &QLineEdit::returnPressed, this, [this] { Guarded([this] { Szukaj(m_edFind->text()); }); });
    bottom->addWidget(m_finder);
    // The navigator starts on the codes; setDBNavProperties hands it the dataset and buttons of
    // each level as it opens.
    TZorv_DBNav* nav = MakeNavigator(m_kody, QStringLiteral("MainDBNav"));
    bottom->addWidget(nav, 1);
    v->addLayout(bottom);
    m_status = new QLabel(QStringLiteral("OK"), this);
    m_status->setObjectName(QStringLiteral("panStatusLabel"));
    m_status->setFrameShape(QFrame::StyledPanel);
    v->addWidget(m_status);

    // beforeNavClick can stop a button by clearing cont. The other two hooks see the result:
    // afterNavClick once the action is over, navStateChanged when editing begins or ends.
    nav->OnBeforeClick = [this](QObject*, int button, bool& cont) { beforeNavClick(button, cont); };
    nav->OnAfterClick = [this](QObject*, int button) { afterNavClick(button); };
    nav->OnChangeState = [this](QObject*, bool inEdit) { navStateChanged(inEdit); };

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer_GetData_DN"));
    // Each scroll starts the 800 ms anew, so running through a long list asks the database for the
    // totals of the row the user stops on and not of every row passed.
    m_timer->setInterval(800);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] { Guarded([this] { OdswiezPodsumowanie(); }); });

    // Hooked after the pages are built, because the handlers write to labels and boxes created
    // there.
    hookEvents();
    // Esc goes one list back. It is ignored while a document or line is being edited, so that a
    // key press does not leave an unsaved row behind.
    SetEscAction([this] {
        if (m_dok->isEditing() || m_poz->isEditing())
            return;
        btnLeftClick();
    });
    zbudujDodatki();
    RememberSize(1000, 700);
}

// Field setups whose ids were collected in m_fieldSetups are taken off the line dataset one by
// one, so it keeps none of them after the window is gone.
TF_DokList::~TF_DokList() {
    dodatkiKoniec();
    if (m_poz)
        for (int id : m_fieldSetups)
            m_poz->removeFieldSetup(id);
}

void TF_DokList::buildTop(QWidget* host) {
    // Two rows, so that each caption reads whole in a window on a 1366-pixel screen: the choices of the list and the
    // document's buttons above, the client filter and the line saying where the list stands below.
    auto* rows = new QVBoxLayout(host);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    auto* h = new QHBoxLayout;
    m_wierszInfo = new QHBoxLayout;
    rows->addLayout(h);
    rows->addLayout(m_wierszInfo);
    m_btnR = new QToolButton(host);
    m_btnR->setObjectName(QStringLiteral("btnR"));
    m_btnR->setText(QStringLiteral("&A. Rozchód"));
    m_btnR->setCheckable(true);
    m_btnP = new QToolButton(host);
    m_btnP->setObjectName(QStringLiteral("btnP"));
    m_btnP->setText(QStringLiteral("&B. Przychód"));
    m_btnP->setCheckable(true);
    connect(m_btnR, &QToolButton::clicked, this, [this] { Guarded([this] { UstawRodzaj(true); }); });
    connect(m_btnP, &QToolButton::clicked, this, [this] { Guarded([this] { UstawRodzaj(false); }); });
    m_cbWycofane = new QCheckBox(QStringLiteral("Wycofane"), host);
    m_cbWycofane->setObjectName(QStringLiteral("cbWycofane"));
    // The toggled signal also comes when the program sets the box, so a call to UstawWycofane from
    // code passes through here a second time; the comparison there ends the loop.
    connect(m_cbWycofane, &QCheckBox::toggled, this, [this](bool on) { Guarded([this, on] { UstawWycofane(on); }); });
    m_btnOkres = new QToolButton(host);
    m_btnOkres->setObjectName(QStringLiteral("btnPokazDokumenty"));
    m_btnOkres->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(m_btnOkres);
    // The position in this list is the period number itself, 0 to 3, which goes into the
    // preference and the documents query. UstawOkresListy holds the same captions, and both have
    // to keep the same order.
    const QStringList okresy = {QStringLiteral("z ostatniego dnia"), QStringLiteral("z ostatnich 7 dni"),
                                QStringLiteral("z ostatnich 30 dni"), QStringLiteral("wszystkie")};
    for (int i = 0; i < okresy.size(); ++i)
        menu->addAction(okresy[i], this, [this, i] { Guarded([this, i] { UstawOkresListy(i); }); });
    m_btnOkres->setMenu(menu);
    m_btnOkres->setText(okresy.value(m_okresListy));
    m_btnDokSprz = new QPushButton(QStringLiteral("Dokument sprzedaży"), host);
    m_btnDokSprz->setObjectName(QStringLiteral("btnDokSprz"));
    connect(m_btnDokSprz, &QPushButton::clicked, this, [this] { Guarded([this] { WystawDokumentSprzedazy(); }); });
    m_btnKurs = new QPushButton(QStringLiteral("Popraw kurs"), host);
    m_btnKurs->setObjectName(QStringLiteral("btnPoprawKurs"));
    connect(m_btnKurs, &QPushButton::clicked, this, [this] { Guarded([this] { PoprawKurs(); }); });
    m_labInfo = new QLabel(host);
    m_labInfo->setObjectName(QStringLiteral("labInfo"));
    h->addWidget(m_btnR);
    h->addWidget(m_btnP);
    h->addWidget(m_cbWycofane);
    h->addWidget(new QLabel(QStringLiteral("Dokumenty:"), host));
    h->addWidget(m_btnOkres);
    h->addStretch(1);
    h->addWidget(m_btnKurs);
    h->addWidget(m_btnDokSprz);
    // Called before the information label is added, so whatever it places in m_wierszInfo stands
    // to the left of that label, which takes the remaining width.
    budujOperacje(h, host);
    m_wierszInfo->addWidget(m_labInfo, 1);
}

// Index i in these arrays is level i + 1: the dataset, the grid and the frame of one level share
// an index, and ShowList relies on it when it opens m_grids[level - 1].
void TF_DokList::buildList(QWidget* host) {
    auto* v = new QVBoxLayout(host);
    const char* tytuly[3] = {"KOD", "DOKUMENT", "ZAWARTOŚĆ"};
    TDataSet* sets[3] = {m_kody, m_dok, m_poz};
    const char* siatki[3] = {"dbG1", "dbG2", "dbG3"};
    for (int i = 0; i < 3; ++i) {
        m_roll[i] = new QFrame(host);
        m_roll[i]->setObjectName(QStringLiteral("RollPanel%1").arg(i + 1));
        m_roll[i]->setFrameShape(QFrame::StyledPanel);
        auto* rv = new QVBoxLayout(m_roll[i]);
        rv->setContentsMargins(2, 2, 2, 2);
        auto* title = new QLabel(QString::fromUtf8(tytuly[i]), m_roll[i]);
        title->setObjectName(QStringLiteral("labTytul%1").arg(i + 1));
        rv->addWidget(title);
        m_grids[i] = MakeGrid(QString::fromLatin1(siatki[i]), sets[i]);
        m_grids[i]->setParent(m_roll[i]);
        // All grids start hidden, leaving just the titles; ShowList shows the one of the open
        // level.
        m_grids[i]->setVisible(false);
        // Enter in a grid is caught in eventFilter and opens the next list, as a double click
        // does.
        m_grids[i]->installEventFilter(this);
        rv->addWidget(m_grids[i], 1);
        v->addWidget(m_roll[i]);
    }
    // The first two grids react to a double click; the lines have no further list to open.
    connect(m_grids[0], &QTableView::doubleClicked, this, [this] { Guarded([this] { btnRightClick(); }); });
    connect(m_grids[1], &QTableView::doubleClicked, this, [this] { Guarded([this] { btnRightClick(); }); });
    // The menu is opened by hand so that its two actions can be enabled according to the row and
    // refused altogether for issues.
    m_grids[1]->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pmOdtwierdz = new QMenu(this);
    m_pmOdtwierdz->setObjectName(QStringLiteral("pmOdtwierdz"));
    QAction* odtw = m_pmOdtwierdz->addAction(QStringLiteral("Odtwierdź"), this,
                                             [this] { Guarded([this] { ZmienZatwierdzenie(true); }); });
    odtw->setObjectName(QStringLiteral("pmOdtwierdz_Odtwierdz"));
    QAction* zatw = m_pmOdtwierdz->addAction(QStringLiteral("Zatwierdź"), this,
                                             [this] { Guarded([this] { ZmienZatwierdzenie(false); }); });
    zatw->setObjectName(QStringLiteral("pmOdtwierdz_Zatwierdz"));
    connect(m_grids[1], &QTableView::customContextMenuRequested, this, [this, odtw, zatw](const QPoint& p) {
        // Only receipts are approved.
        if (m_rodzaj != RdP() || !m_dok->active() || m_dok->isEmpty() || m_dok->isEditing())
            return;
        // Just the action that changes something is enabled: an approved receipt offers
        // "Odtwierdź", an unapproved one "Zatwierdź".
        const bool zatwierdzony = m_dok->fieldByName(QStringLiteral("Zatw")).asBoolean();
        odtw->setEnabled(zatwierdzony);
        zatw->setEnabled(!zatwierdzony);
        // The point of this signal is given in the viewport's coordinates, so it is mapped from
        // the viewport; mapping from the table itself would shift the menu by the size of the
        // headers.
        m_pmOdtwierdz->popup(m_grids[1]->viewport()->mapToGlobal(p));
    });

    auto* buttons = new QHBoxLayout;
    m_btnLeft = new QPushButton(QStringLiteral("<<"), host);
    m_btnLeft->setObjectName(QStringLiteral("btnLeft"));
    m_btnLeft->setToolTip(QStringLiteral("Pokaż poprzednią listę (ESC)"));
    m_btnRight = new QPushButton(QStringLiteral(">>"), host);
    m_btnRight->setObjectName(QStringLiteral("btnRight"));
    m_btnRight->setToolTip(QStringLiteral("Pokaż następną listę (ENTER)"));
    connect(m_btnLeft, &QPushButton::clicked, this, [this] { Guarded([this] { btnLeftClick(); }); });
    connect(m_btnRight, &QPushButton::clicked, this, [this] { Guarded([this] { btnRightClick(); }); });
    buttons->addWidget(m_btnLeft);
    buttons->addWidget(m_btnRight);
    buttons->addStretch();
    v->addLayout(buttons);

    budujPanelSprzedazy(host, v);

    m_podsumowanie = new QFrame(host);
    m_podsumowanie->setObjectName(QStringLiteral("panPodsumowanie"));
    m_podsumowanie->setFrameShape(QFrame::StyledPanel);
    // The totals on one row and the client's credit on another: side by side they need more than a 1366-pixel screen
    // gives the window.
    auto* pv = new QVBoxLayout(m_podsumowanie);
    pv->setContentsMargins(6, 2, 6, 2);
    pv->setSpacing(2);
    auto* ph = new QHBoxLayout;
    pv->addLayout(ph);
    const QList<QPair<QString, QString>> sumy = {{QStringLiteral("labIlosc"), QStringLiteral("Ilość:")},
                                                 {QStringLiteral("labNetto"), QStringLiteral("Netto:")},
                                                 {QStringLiteral("labVat"), QStringLiteral("VAT:")},
                                                 {QStringLiteral("labBrutto"), QStringLiteral("Brutto:")},
                                                 {QStringLiteral("labWaluta"), QString()}};
    // The caption is left out for labWaluta, which shows the currency code and needs no name
    // beside it.
    for (const auto& s : sumy) {
        if (!s.second.isEmpty())
            ph->addWidget(new QLabel(s.second, m_podsumowanie));
        auto* l = new QLabel(m_podsumowanie);
        l->setObjectName(s.first);
        l->setMinimumWidth(70);
        // OdswiezPodsumowanie fetches these labels by the same names and uses them directly, so a
        // name changed here has to be changed there too.
        m_sumy.insert(s.first, l);
        ph->addWidget(l);
    }
    ph->addStretch();
    // From here ph is the second row, so the limit, the difference and the authorisation stand
    // under the totals.
    ph = new QHBoxLayout;
    pv->addLayout(ph);
    ph->addWidget(new QLabel(QStringLiteral("Limit kredytowy:"), m_podsumowanie));
    m_labLimit = new QLabel(m_podsumowanie);
    m_labLimit->setObjectName(QStringLiteral("labLimitKredytowy"));
    ph->addWidget(m_labLimit);
    m_labLimit->setMinimumWidth(70);
    m_panLimitInfo = new QLabel(QStringLiteral("Zostało do wykorzystania"), m_podsumowanie);
    m_panLimitInfo->setObjectName(QStringLiteral("panLimitInfo"));
    ph->addWidget(m_panLimitInfo);
    m_labRoznica = new QLabel(m_podsumowanie);
    m_labRoznica->setObjectName(QStringLiteral("labRoznica"));
    m_labRoznica->setAutoFillBackground(true);
    m_labRoznica->setMinimumWidth(70);
    ph->addWidget(m_labRoznica);
    m_panAutoryzacja = new QLabel(QStringLiteral("Autoryzacja niezdefiniowana"), m_podsumowanie);
    m_panAutoryzacja->setObjectName(QStringLiteral("panAutoryzacjaKredytu"));
    ph->addWidget(m_panAutoryzacja);
    m_listAutoryzacja = new QComboBox(m_podsumowanie);
    m_listAutoryzacja->setObjectName(QStringLiteral("listAutoryzacjaKredytu"));
    // The list and its button stay hidden until pokazAutoryzacje finds authorisations of which
    // none has been chosen yet.
    m_listAutoryzacja->setVisible(false);
    ph->addWidget(m_listAutoryzacja);
    m_btnAutoryzacja = new QPushButton(QStringLiteral("Zatwierdź"), m_podsumowanie);
    m_btnAutoryzacja->setObjectName(QStringLiteral("btnWybierzKluczAutoryzacjiKredytu"));
    m_btnAutoryzacja->setVisible(false);
    connect(m_btnAutoryzacja, &QPushButton::clicked, this, [this] { Guarded([this] { WybierzAutoryzacje(); }); });
    ph->addWidget(m_btnAutoryzacja);
    ph->addStretch();
    v->addWidget(m_podsumowanie);
    // The totals belong to a document, so the frame is hidden on the list of codes and shown by
    // ShowList from level 2.
    m_podsumowanie->setVisible(false);
}

void TF_DokList::budujPanelSprzedazy(QWidget* host, QVBoxLayout* v) {
    m_panDokSprz = new QFrame(host);
    m_panDokSprz->setObjectName(QStringLiteral("panDokSprzedazy"));
    m_panDokSprz->setFrameShape(QFrame::StyledPanel);
    auto* h = new QHBoxLayout(m_panDokSprz);
    h->setContentsMargins(4, 2, 4, 2);
    // Creates a button of this panel from a pointer to a method, so each action runs through
    // Guarded in the same way. The button is placed in the outer row and returned for callers that
    // need to hide or move it.
    auto przycisk = [this, h](const char* name, const QString& text, const QString& hint, auto action) {
        auto* b = new QPushButton(text, m_panDokSprz);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        connect(b, &QPushButton::clicked, this, [this, action] { Guarded([this, action] { (this->*action)(); }); });
        h->addWidget(b);
        return b;
    };
    przycisk("btnNaleznosci", QStringLiteral("&C"), QStringLiteral("Należności"),
             &TF_DokList::PokazNaleznosciDokumentu);
    m_btnRejZakupu = przycisk("btnRejZakupu", QStringLiteral("&R"), QStringLiteral("Rejestr zakupu"),
                              &TF_DokList::PokazRejestrZakupu);
    // Shown for issue codes only: the linked sales document and the kind the document becomes.
    m_panDokSprz1a = new QFrame(m_panDokSprz);
    m_panDokSprz1a->setObjectName(QStringLiteral("panDokSprz_1a"));
    auto* h1a = new QHBoxLayout(m_panDokSprz1a);
    h1a->setContentsMargins(0, 0, 0, 0);
    m_btnPokazDokSprz = przycisk("btnPokazDokSprz", QStringLiteral("&B"),
                                 QStringLiteral("Pokaż okno dokumentu sprzedaży"), &TF_DokList::PokazDokumentSprzedazy);
    // The button was first put in the outer row by przycisk; adding it to this layout moves it
    // into the inner frame, so that hiding m_panDokSprz1a for receipts hides the button along with
    // the box.
    h1a->addWidget(m_btnPokazDokSprz);
    m_cbTypDok = new QComboBox(m_panDokSprz1a);
    m_cbTypDok->setObjectName(QStringLiteral("cbTypDok"));
    m_cbTypDok->setToolTip(QStringLiteral("Typ dokumentu sprzedaży"));
    m_cbTypDok->setMinimumWidth(160);
    m_cbTypDok->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The activated signal comes from the user's choice and not from setCurrentIndex. That lets
    // WypelnijTypyDokSprz refill the box quietly, and it is why cbTypDokEnter has to call
    // wybranoTypDokSprz itself.
    connect(m_cbTypDok, &QComboBox::activated, this, [this] { Guarded([this] { wybranoTypDokSprz(); }); });
    // The filter watches for focus entering the box, which is when cbTypDokEnter proposes a kind.
    m_cbTypDok->installEventFilter(this);
    h1a->addWidget(m_cbTypDok);
    h->addWidget(m_panDokSprz1a);
    h->addSpacing(20);
    h->addWidget(new QLabel(QStringLiteral("Dokument sprzedaży netto:"), m_panDokSprz));
    m_labDWartNetto = new QLabel(m_panDokSprz);
    m_labDWartNetto->setObjectName(QStringLiteral("labDWartNetto"));
    m_labDWartNetto->setMinimumWidth(90);
    h->addWidget(m_labDWartNetto);
    h->addWidget(new QLabel(QStringLiteral("brutto:"), m_panDokSprz));
    m_labDWartBrutto = new QLabel(m_panDokSprz);
    m_labDWartBrutto->setObjectName(QStringLiteral("labDWartBrutto"));
    m_labDWartBrutto->setMinimumWidth(90);
    h->addWidget(m_labDWartBrutto);
    h->addStretch();
    v->addWidget(m_panDokSprz);
    m_panDokSprz->setVisible(false);
}

void TF_DokList::PokazNaleznosciDokumentu() {
    PokazNaleznosciKontrahenta();
}

void TF_DokList::PokazRejestrZakupu() {
    // m_dokUid can still hold the last document after a return to the codes, so the level is
    // checked as well as the identifier.
    if (m_dokUid.isEmpty() || m_level < 2 || !m_dok->active() || m_dok->isEmpty()) {
        PlaySoundCode(QStringLiteral("8"));
        return;
    }
    // The register's window is opened through a hook; when none is set, nothing happens and no
    // sound is played.
    if (auto& hook = PokazRejestrZakupuHook())
        hook(int(m_dok->fieldByName(QStringLiteral("IDOdbiorcy")).asInteger()), m_dokUid,
             m_dok->fieldByName(QStringLiteral("Nr_Faktury")).asString());
}

void TF_DokList::PokazDokumentSprzedazy() {
    // A null and a blank identifier both end as an empty text after trimming, and so does the case
    // without a current document, so one test below covers all three.
    const QString uid = m_dok->active() && !m_dok->isEmpty() && m_level >= 2
                            ? m_dok->fieldByName(QStringLiteral("UID_DokSprzedazy")).asString().trimmed()
                            : QString();
    if (uid.isEmpty()) {
        PlaySoundCode(QStringLiteral("2"));
        UstawStatus(QStringLiteral("Dokument nie ma dokumentu sprzedaży"));
        return;
    }
    auto& hook = PokazDokumentSprzedazyHook();
    // The sound tells that the hook was called and reported failure; a hook that is not set stays
    // silent.
    if (hook && !hook(uid))
        PlaySoundCode(QStringLiteral("2"));
}

void TF_DokList::WypelnijTypyDokSprz() {
    // The choice is remembered before the box is emptied, so that a refill for another document
    // can put it back when the kind is still allowed.
    const QString wybrany = WybranyTypDokSprz();
    // Clearing and filling would otherwise send index changes to anything listening to the box.
    const QSignalBlocker blokada(m_cbTypDok);
    m_cbTypDok->clear();
    const bool jest = m_dok->active() && !m_dok->isEmpty() && !m_dokUid.isEmpty();
    // Receipts have no sales document kind, so their box is left empty, as it is without a current
    // document.
    if (!jest || m_rodzaj != RdR())
        return;
    auto f = [this](const char* n) { return m_dok->fieldByName(QString::fromLatin1(n)); };
    const QString uidSprz = f("UID_DokSprzedazy").asString().trimmed();
    QString typ;
    if (!uidSprz.isEmpty()) {
        // A document already made shows only its own kind.
        typ = StockDb::TypDokSprzedazy(Conn(), uidSprz);
        if (!typ.isEmpty())
            m_cbTypDok->addItem(SysVars ? SysVars->DokSpNazwa(typ) : typ, typ);
    } else {
        // The allowed kinds follow from the code (m_fnDok, m_detal) and from the header's
        // correction data. The direction is fixed to an issue because receipts have already
        // returned above.
        TDokMagDlaSprzedazy d;
        d.rozchod = true;
        d.fnDok = m_fnDok;
        d.detal = m_detal;
        d.korekta = m_jestKorekta;
        d.typKorekty = int(f("TypKorekty").asInteger());
        d.dokSprzTyp = f("DokSprz_Typ").asString();
        for (const QString& k : DozwoloneTypyDokSprz(d)) {
            const QString nazwa = SysVars ? SysVars->DokSpNazwa(k) : QString();
            // A kind without a name in the system variables is shown by its code. The code is the
            // item's data in both cases, and WybranyTypDokSprz returns that data and not the text.
            m_cbTypDok->addItem(nazwa.isEmpty() ? k : nazwa, k);
        }
        typ = wybrany;
    }
    // When the kept kind is not among the new items, findData gives -1 and the box shows no
    // choice, the same as for an empty kind.
    m_cbTypDok->setCurrentIndex(typ.isEmpty() ? -1 : m_cbTypDok->findData(typ));
}

void TF_DokList::wybranoTypDokSprz() {
    // The kind decides whether the net or the gross price comes first among the line columns, so
    // the lines are queried again when they are open, after the sales totals are refreshed.
    PodsumowanieDokSprz();
    if (m_level == 3)
        SetFilter(3);
}

// Entering the box before a sales document exists proposes the client's default kind, else the code's.
void TF_DokList::cbTypDokEnter() {
    // Once a sales document is bound its kind is fixed, so the box is left as WypelnijTypyDokSprz
    // filled it.
    if (!m_dok->active() || m_dok->isEmpty() || m_dokUid.isEmpty() ||
        !m_dok->fieldByName(QStringLiteral("UID_DokSprzedazy")).isNull())
        return;
    QString typ =
        MyDB ? MyDB->TypDokSprzKlienta(int(m_dok->fieldByName(QStringLiteral("IDOdbiorcy")).asInteger())) : QString();
    // The field is looked for first, since fieldByName would be asked for a column the query of
    // codes may not return.
    if (typ.isEmpty() && m_kody->findField(QStringLiteral("TypDokSprz")))
        typ = m_kody->fieldByName(QStringLiteral("TypDokSprz")).asString().trimmed();
    int at = -1;
    // The loop stops at the first match, by the code without regard to case or by the exact
    // caption. With no proposal, or one that is not allowed for this document, at stays -1 and the
    // box is cleared of its choice.
    for (int i = 0; i < m_cbTypDok->count() && at < 0; ++i)
        if (!typ.isEmpty() && (m_cbTypDok->itemData(i).toString().compare(typ, Qt::CaseInsensitive) == 0 ||
                               m_cbTypDok->itemText(i) == typ))
            at = i;
    m_cbTypDok->setCurrentIndex(at);
    // Setting the index from code does not raise activated, so the follow-up to a choice is called
    // here.
    if (at >= 0)
        wybranoTypDokSprz();
}

// Gives the code of the chosen kind, or an empty text when nothing is chosen. SetFilter passes
// that empty text on to decide the order of the price columns.
QString TF_DokList::WybranyTypDokSprz() const {
    return m_cbTypDok && m_cbTypDok->currentIndex() >= 0 ? m_cbTypDok->currentData().toString() : QString();
}

void TF_DokList::PodsumowanieDokSprz() {
    // Cleared before any test, so that each early return leaves blank fields and not the values of
    // the previous document.
    m_labDWartNetto->clear();
    m_labDWartBrutto->clear();
    if (m_level < 2 || !m_dok->active() || m_dok->isEmpty())
        return;
    // The result is a net and gross pair, or nothing when no value can be given; in the latter
    // case both labels stay blank.
    const auto w = StockDb::WartoscDokSprzedazy(
        Conn(), m_dok->fieldByName(QStringLiteral("UID_DokSprzedazy")).asString().trimmed());
    if (!w)
        return;
    m_labDWartNetto->setText(FormatMoney(w->first, waluta()));
    m_labDWartBrutto->setText(FormatMoney(w->second, waluta()));
}

namespace {
// One labelled row of an editing page.
QWidget* Row(QWidget* page, QVBoxLayout* v, const QString& objectName, const QString& caption, QHBoxLayout** h) {
    // The layout is handed back through h so the caller can add the fields and the closing
    // stretch. The fixed caption width lines up the first fields of all rows.
    auto* row = new QWidget(page);
    row->setObjectName(objectName);
    *h = new QHBoxLayout(row);
    (*h)->setContentsMargins(2, 1, 2, 1);
    auto* l = new QLabel(caption, row);
    l->setFixedWidth(150);
    (*h)->addWidget(l);
    v->addWidget(row);
    return row;
}
} // namespace

void TF_DokList::buildHeaderPage(QWidget* host) {
    auto* outer = new QVBoxLayout(host);
    auto* scroll = new QScrollArea(host);
    scroll->setWidgetResizable(true);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("panDokument"));
    auto* v = new QVBoxLayout(page);
    TDataSource* src = SourceOf(m_dok);
    for (const Wiersz& w : WierszeNaglowka()) {
        QHBoxLayout* h = nullptr;
        const QString name = QString::fromLatin1(w.name);
        QWidget* row = Row(page, v, QStringLiteral("DNRow_") + name, QString::fromUtf8(w.caption), &h);
        // The key is lowered because the codes' definitions may write the names in any case;
        // ustawPanel, pokazWiersz and WierszWidoczny lower their names before looking here.
        m_wiersze.insert(QStringLiteral("dnrow_") + name.toLower(), row);
        // Keeps the names in page order and original case: ustawPanel walks this list and looks
        // for the capital letters of VISIBLE in it.
        m_kolejnoscDN << name;
        QHBoxLayout* drugaLinia = nullptr;
        if (name == QLatin1String("DokSprz_NrDok")) {
            // The corrected document's dates go on a line of their own under its kind and number, so that the row
            // reads whole on a small screen whatever the kind's name.
            auto* linie = new QVBoxLayout;
            linie->setContentsMargins(0, 0, 0, 0);
            linie->setSpacing(2);
            h->addLayout(linie, 1);
            auto* pierwsza = new QHBoxLayout;
            drugaLinia = new QHBoxLayout;
            linie->addLayout(pierwsza);
            linie->addLayout(drugaLinia);
            h = pierwsza;
            // The position in this box is the value kept in TypKorekty: 0 takes the document found
            // by the search, 1 lets it be typed, 2 corrects a period. dokScrolled sets the box
            // back from the field, so the order of the items is part of the data.
            m_cbKorekta = new QComboBox(row);
            m_cbKorekta->setObjectName(QStringLiteral("cbTypKorekty"));
            m_cbKorekta->addItems(
                {QStringLiteral("pobierz znaleziony"), QStringLiteral("wpisz"), QStringLiteral("za okres")});
            connect(m_cbKorekta, qOverload<int>(&QComboBox::activated), this, [this](int i) {
                Guarded([this, i] {
                    if (!naglowekEdytowany())
                        return;
                    // Data of the former way of pointing at a document is dropped, so that a
                    // number typed under "wpisz" cannot remain with a correction for a period.
                    for (const char* f :
                         {"DokSprz_UID", "DokSprz_Typ", "DokSprz_NrDok", "DokSprz_DataWyst", "DokSprz_DataSprz"})
                        m_dok->fieldByName(QString::fromLatin1(f)).clear();
                    m_dok->fieldByName(QStringLiteral("TypKorekty")).setValue(i);
                    // Going back to "pobierz znaleziony" takes a result the search window may
                    // already hold, without a new search.
                    if (i == 0)
                        wynikSzukaniaKorekty();
                    ustawPanelKorekty(i);
                });
            });
            h->addWidget(m_cbKorekta);
            // The corrected sales document is found among the client's documents of this warehouse; back from the
            // search window, the find is taken while "pobierz znaleziony" is chosen.
            m_btnDokSprzSearch = new QPushButton(QStringLiteral("Szukaj"), row);
            m_btnDokSprzSearch->setObjectName(QStringLiteral("btnDokSprzSearch"));
            // Focus coming back to this button from the search window is what fetches the found
            // document, in eventFilter.
            m_btnDokSprzSearch->installEventFilter(this);
            connect(m_btnDokSprzSearch, &QPushButton::clicked, this,
                    [this] { Guarded([this] { btnDokSprzSearchClick(); }); });
            h->addWidget(m_btnDokSprzSearch);
        }
        for (const QString& f : w.fields) {
            // This field is a yes or no value and gets a check box with its own label; continue
            // passes over the edits made for the other fields.
            if (f == QLatin1String("TransakcjaTrojstronna")) {
                auto* cb = new TZorv_DBCheckBox(row);
                cb->setObjectName(QStringLiteral("cb") + f);
                cb->setDataSource(src);
                cb->setDataField(f);
                m_pola.insert(f.toLower(), cb);
                h->addWidget(new QLabel(QStringLiteral("Transakcja trójstronna"), row));
                h->addWidget(cb);
                continue;
            }
            if (f == QLatin1String("Data_wystawienia"))
                h->addWidget(new QLabel(QStringLiteral("z dnia:"), row));
            // From here h is the second line, so both dates and the stretch after the loop land
            // there.
            if (f == QLatin1String("DokSprz_DataWyst") && drugaLinia) {
                h->addStretch();
                h = drugaLinia;
            }
            // These labels get no text here; ustawPanelKorekty writes it, as the dates mean either
            // a document's dates or the limits of a period.
            if (f == QLatin1String("DokSprz_DataWyst") || f == QLatin1String("DokSprz_DataSprz")) {
                auto* l = new QLabel(row);
                l->setObjectName(QStringLiteral("lab") + f);
                (f == QLatin1String("DokSprz_DataWyst") ? m_labKorektaOd : m_labKorektaDo) = l;
                h->addWidget(l);
            }
            // The table day, number and rate go into a panel of their own, so ustawPolaKursu can
            // hide the three together for the home currency. From this point h is the panel's
            // layout, and the fields that follow go into it.
            if (f == QLatin1String("DzienTabeli")) {
                m_panKurs = new QWidget(row);
                m_panKurs->setObjectName(QStringLiteral("panKurs"));
                auto* kh = new QHBoxLayout(m_panKurs);
                kh->setContentsMargins(0, 0, 0, 0);
                h->addWidget(m_panKurs);
                // The row keeps its own stretch: with the rate's panel hidden (the home currency) the caption and
                // the currency stay side by side, as on every other row.
                h->addStretch();
                h = kh;
                h->addWidget(new QLabel(QStringLiteral("Dnia"), m_panKurs));
            }
            // m_panKurs is null until the loop reaches DzienTabeli; the check keeps earlier fields
            // on the row itself.
            QWidget* parentW = m_panKurs && (f == QLatin1String("DzienTabeli") || f == QLatin1String("NrTabeli") ||
                                             f == QLatin1String("Kurs"))
                                   ? m_panKurs
                                   : row;
            if (PoleListy(f)) {
                auto* c = new TZorv_DBKeyList(parentW);
                c->StartsEdit = true; // a pick on a browsed row starts its edit, as typing does
                c->setObjectName(QStringLiteral("cb") + f);
                c->Link()->setDataSource(src);
                c->Link()->DataField = f;
                // The transfer list needs more width: navStateChanged fills it with warehouse,
                // code, number and date in one text.
                c->setMinimumWidth(f == QLatin1String("Z_UID_DokTrans") ? 260 : 120);
                c->setMaximumWidth(f == QLatin1String("Z_UID_DokTrans") ? 360 : 220);
                m_pola.insert(f.toLower(), c);
                h->addWidget(c);
            } else {
                auto* e = new TZorv_DBEdit(parentW);
                e->setObjectName(QStringLiteral("ed") + f);
                e->setMaximumWidth(f == QLatin1String("Opis") ? 480 : 170);
                // A date (or a number) reads whole however many fields share its row.
                e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) + 12);
                e->UCase1stLetter = false;
                e->setDataSource(src);
                e->setDataField(f);
                if (f == QLatin1String("Data_wystawienia"))
                    e->setProperty("Caption", QStringLiteral("z dnia"));
                m_pola.insert(f.toLower(), e);
                h->addWidget(e);
                // The data of the source transfer are copied in by mmWybrany and are not typed.
                // Z_UID_DokTrans is a list, made in the branch above, and so stays open to a
                // choice.
                if (f.startsWith(QLatin1String("Z_")))
                    e->setReadOnly(true);
            }
            if (f == QLatin1String("IDOdbiorcy")) {
                m_nazwaOdbiorcy = new QLabel(row);
                m_nazwaOdbiorcy->setObjectName(QStringLiteral("labNazwaOdbiorcy"));
                h->addWidget(m_nazwaOdbiorcy, 1);
            }
        }
        h->addStretch();
        row->setVisible(false);
    }
    v->addStretch();
    scroll->setWidget(page);
    outer->addWidget(scroll);

    // The cast holds because PoleListy does not name this field, so the loop made a text edit for
    // it. The editingFinished signal also comes when the focus merely leaves, which is why each
    // handler first checks that a header is being edited.
    auto* idOdb = static_cast<QLineEdit*>(m_pola.value(QStringLiteral("idodbiorcy")));
    connect(idOdb, &QLineEdit::editingFinished, this, [this] { Guarded([this] { odbiorcaWpisany(); }); });
    auto* nrFa = static_cast<QLineEdit*>(m_pola.value(QStringLiteral("nr_faktury")));
    connect(nrFa, &QLineEdit::editingFinished, this, [this] { Guarded([this] { nrFakturyWpisany(); }); });
    auto* data = static_cast<QLineEdit*>(m_pola.value(QStringLiteral("data_wystawienia")));
    connect(data, &QLineEdit::editingFinished, this, [this] { Guarded([this] { dataWpisana(); }); });
    static_cast<TZorv_DBKeyList*>(m_pola.value(QStringLiteral("waluta")))->OnChosen = [this] { walutaZmieniona(); };
    // The corrected document's kind by its name; the code is what the header keeps.
    QList<QPair<QVariant, QString>> rodzaje;
    // A kind without a name in the system variables is offered by its code, so the list has the
    // same seven entries either way.
    for (const char* typ : {"FaVat", "FaVatPar", "FaKor", "Paragon", "FaKorPar", "KorPar", "FaDoPar"}) {
        const QString kod = QString::fromLatin1(typ);
        const QString nazwa = SysVars ? SysVars->GetValueT(QStringLiteral("DokSp"), kod) : QString();
        rodzaje << qMakePair(QVariant(kod), nazwa.isEmpty() ? kod : nazwa);
    }
    static_cast<TZorv_DBKeyList*>(m_pola.value(QStringLiteral("doksprz_typ")))->setItems(rodzaje);
    static_cast<TZorv_DBKeyList*>(m_pola.value(QStringLiteral("z_uid_doktrans")))->OnChosen = [this] { mmWybrany(); };
}

void TF_DokList::buildLinePage(QWidget* host) {
    auto* outer = new QVBoxLayout(host);
    auto* scroll = new QScrollArea(host);
    scroll->setWidgetResizable(true);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("panZawartosc"));
    auto* v = new QVBoxLayout(page);
    TDataSource* src = SourceOf(m_poz);
    for (const Wiersz& w : WierszePozycji()) {
        QHBoxLayout* h = nullptr;
        const QString name = QString::fromLatin1(w.name);
        QWidget* row = Row(page, v, QStringLiteral("DSRow_") + name, QString::fromUtf8(w.caption), &h);
        // The dsrow_ prefix keeps rows such as Opis and VISIBLE1, which both pages have, apart in
        // the one map.
        m_wiersze.insert(QStringLiteral("dsrow_") + name.toLower(), row);
        m_kolejnoscDS << name;
        for (const QString& f : w.fields) {
            if (PoleListy(f)) {
                auto* c = new TZorv_DBKeyList(row);
                c->StartsEdit = true;
                c->setObjectName(QStringLiteral("cb") + f);
                c->Link()->setDataSource(src);
                c->Link()->DataField = f;
                c->setMinimumWidth(120);
                c->setMaximumWidth(220);
                m_pola.insert(f.toLower(), c);
                h->addWidget(c);
            } else {
                // Fields both pages edit (Opis, NrZlecenia) are told apart on the line page.
                const bool naglowka = m_pola.contains(f.toLower());
                auto* e = new TZorv_DBEdit(row);
                e->setObjectName((naglowka ? QStringLiteral("edPoz") : QStringLiteral("ed")) + f);
                e->setMaximumWidth(f == QLatin1String("Opis") ? 480 : 170);
                // Never squeezed by what stands beside it (the delivery list, the price buttons) below a price.
                e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0 000 000,00")) + 12);
                e->UCase1stLetter = false;
                e->setDataSource(src);
                e->setDataField(f);
                // The poz_ key leaves the header's edit reachable under the plain name. This
                // depends on the header page having been built first: the other way round, the
                // line's edit would take the plain key and the header's would then replace it.
                m_pola.insert((naglowka ? QStringLiteral("poz_") : QString()) + f.toLower(), e);
                h->addWidget(e);
            }
            if (f == QLatin1String("Indeks")) {
                m_nazwaIndeksu = new QLabel(row);
                m_nazwaIndeksu->setObjectName(QStringLiteral("labNazwaIndeksu"));
                h->addWidget(m_nazwaIndeksu, 1);
            } else if (f == QLatin1String("IloscBrutto")) {
                m_jm = new QLabel(row);
                m_jm->setObjectName(QStringLiteral("labJM"));
                h->addWidget(m_jm);
            } else if (f == QLatin1String("Cena")) {
                m_cbDostawy = new QComboBox(row);
                m_cbDostawy->setObjectName(QStringLiteral("cbDostawy"));
                m_cbDostawy->setMinimumWidth(320);
                // Hidden until zaladujDostawy finds deliveries for the line being edited.
                m_cbDostawy->setVisible(false);
                connect(m_cbDostawy, qOverload<int>(&QComboBox::activated), this,
                        [this](int i) { Guarded([this, i] { WybierzDostawe(i); }); });
                h->addWidget(m_cbDostawy);
                m_marza = new QLabel(row);
                m_marza->setObjectName(QStringLiteral("edMarzaR"));
                m_marza->setAutoFillBackground(true);
                h->addWidget(m_marza);
            } else if (f == QLatin1String("WskaznikZmiany")) {
                // Each item carries the corrected line's identifier as its data and that line's
                // price under kCenaKorygowanej; zaladujKorygowane fills both.
                m_cbKorygowana = new QComboBox(row);
                m_cbKorygowana->setObjectName(QStringLiteral("cbPozycjaKorygowana"));
                m_cbKorygowana->setMinimumWidth(320);
                connect(m_cbKorygowana, qOverload<int>(&QComboBox::activated), this,
                        [this](int i) { Guarded([this, i] { korygowanaPozycja(i); }); });
                h->addWidget(new QLabel(QStringLiteral("Pozycja korygowana"), row));
                h->addWidget(m_cbKorygowana);
            }
        }
        h->addStretch();
        row->setVisible(false);
    }
    v->addStretch();
    scroll->setWidget(page);
    outer->addWidget(scroll);

    auto* wsk = static_cast<TZorv_DBKeyList*>(m_pola.value(QStringLiteral("wskaznikzmiany")));
    // The values 1 and -1 are what the line stores. A new line starts as 1, and brakPozycji may
    // ask a line with -1 for its purchase price.
    wsk->setItems({{1, QStringLiteral("winno być")}, {-1, QStringLiteral("było")}});
    // Fits typed fields only, as the cast takes the widget for a text edit; the lists are fetched
    // with their own cast below.
    auto edit = [this](const char* f) { return static_cast<QLineEdit*>(m_pola.value(QString::fromLatin1(f))); };
    connect(edit("indeks"), &QLineEdit::editingFinished, this, [this] { Guarded([this] { IndeksWpisany(); }); });
    connect(edit("iloscbrutto"), &QLineEdit::editingFinished, this, [this] { Guarded([this] { IloscWpisana(); }); });
    connect(edit("cena"), &QLineEdit::editingFinished, this, [this] { Guarded([this] { CenaWpisana(); }); });
    // A price the user typed stays the line's: a quantity typed after it does not put the default price over it.
    for (const char* f : {"cena", "cenabrutto"})
        connect(edit(f), &QLineEdit::textEdited, this, [this] { m_cenaWpisana = true; });
    connect(edit("cenabrutto"), &QLineEdit::editingFinished, this,
            [this] { Guarded([this] { CenaBruttoWpisana(); }); });
    static_cast<TZorv_DBKeyList*>(m_pola.value(QStringLiteral("vat")))->OnChosen = [this] { VatZmieniony(); };
    // The chosen value is remembered as a preference and proposed on the next new line by
    // nowaPozycja, unless the code requires one of its own.
    static_cast<TZorv_DBKeyList*>(m_pola.value(QStringLiteral("wk")))->OnChosen = [this] {
        if (pozycjaEdytowana())
            prefs::Write(QStringLiteral("WinPrefs\\") + objectName(), QStringLiteral("SavedValueOf_WK"),
                         m_poz->fieldByName(QStringLiteral("WK")).asString());
    };
    budujPozycjeDodatki();
    budujCenyPozycji();
}

void TF_DokList::hookEvents() {
    // The scroll handlers stay quiet while ShowList is reopening datasets, as they would read
    // half-prepared state and start queries of their own. ShowList calls the right handler itself
    // once it is done.
    SetEvent(m_kody, &TDataSet::AfterScroll, [this](TDataSet&) {
        if (!m_guard)
            kodyScrolled();
    });
    SetEvent(m_dok, &TDataSet::AfterScroll, [this](TDataSet&) {
        if (!m_guard)
            dokScrolled();
    });
    // Line scrolls are also held back from the start of a line's edit until it is saved or
    // dropped, since pozScrolled would hide the delivery list in the middle of typing.
    SetEvent(m_poz, &TDataSet::AfterScroll, [this](TDataSet&) {
        if (!m_guard && !m_lineScrollSuspended)
            pozScrolled();
    });
    // The insert and post handlers take no notice of m_guard: new rows need their starting values,
    // and saved rows their final corrections, however the operation was started.
    SetEvent(m_dok, &TDataSet::AfterInsert, [this](TDataSet&) { nowyNaglowek(); });
    SetEvent(m_poz, &TDataSet::AfterInsert, [this](TDataSet&) { nowaPozycja(); });
    SetEvent(m_dok, &TDataSet::BeforePost, [this](TDataSet& ds) { przedZapisemNaglowka(ds); });
    SetEvent(m_poz, &TDataSet::BeforePost, [this](TDataSet& ds) { przedZapisemPozycji(ds); });
    SetEvent(m_poz, &TDataSet::AfterPost, [this](TDataSet&) { poZapisiePozycji(); });
}

// ----------------------------------------------------------------------------------------- showing and levels

void TF_DokList::AfterShowData() {
    m_magNowych = G().CurrentMag;
    // The issue method of the current warehouse is read before the lists are opened; regula and
    // WybierzDostawe use it to decide how a delivery is chosen and priced.
    m_metoda = StockDb::MetodaRozchodu(Conn(), G().CurrentMag);
    // The drop-down lists are filled before the first row is shown, so that the fields have items
    // to show their values with.
    zaladujListy();
    // The window opens on issues.
    UstawRodzaj(true);
    m_pages->setCurrentWidget(m_tsLista);
}

void TF_DokList::Activated() {
    // Coming back to the window reads the open list again, as its data may have been changed
    // elsewhere. An edit in progress or changes still waiting to be written stop this, because a
    // new query would take their place.
    if (m_level == 2 && !m_dok->isEditing() && !m_dok->updatesPending())
        SetFilter(2);
    else if (m_level == 3 && !m_poz->isEditing() && !m_poz->updatesPending())
        SetFilter(3);
}

void TF_DokList::closeEvent(QCloseEvent* e) {
    // Stored under the key the constructor reads, so the next window opens with the same period.
    prefs::Write(QStringLiteral("WinPrefs\\") + objectName(), QStringLiteral("btnPokazDokumenty"),
                 QString::number(m_okresListy));
    // Otherwise a totals query could still fire after the window was closed.
    m_timer->stop();
    TDataWindow::closeEvent(e);
}

void TF_DokList::zaladujListy() {
    QList<QPair<QVariant, QString>> mags, wal, vat, wk;
    for (const DbRow& r : StockDb::Magazyny(Conn()))
        mags << qMakePair(r.value(QStringLiteral("Nr_Mag")),
                          r.str(QStringLiteral("Nr_Mag")) + QStringLiteral(" ") + r.str(QStringLiteral("Nazwa")));
    static_cast<TZorv_DBKeyList*>(m_pola.value(QStringLiteral("nr_mag")))->setItems(mags);
    // The targets of a transfer depend on the current warehouse, so they are a separate list from
    // the warehouses offered for the header itself.
    QList<QPair<QVariant, QString>> docelowe;
    for (const DbRow& r : StockDb::MagazynyDocelowe(Conn(), G().CurrentMag))
        docelowe << qMakePair(r.value(QStringLiteral("Nr_Mag")),
                              r.str(QStringLiteral("Nr_Mag")) + QStringLiteral(" ") + r.str(QStringLiteral("Nazwa")));
    static_cast<TZorv_DBKeyList*>(m_pola.value(QStringLiteral("nr_magpmm")))->setItems(docelowe);
    // The home currency goes first, and is then passed over in the table's rows so that it is not
    // listed twice.
    wal << qMakePair(QVariant(Wal()), Wal());
    for (const DbRow& r : StockDb::Waluty(Conn()))
        if (r.str(QStringLiteral("IDWaluty")).compare(Wal(), Qt::CaseInsensitive) != 0)
            wal << qMakePair(r.value(QStringLiteral("IDWaluty")), r.str(QStringLiteral("IDWaluty")));
    static_cast<TZorv_DBKeyList*>(m_pola.value(QStringLiteral("waluta")))->setItems(wal);
    for (const DbRow& r : StockDb::StawkiVat(Conn()))
        vat << qMakePair(r.value(QStringLiteral("VAT")), r.str(QStringLiteral("VAT")));
    static_cast<TZorv_DBKeyList*>(m_pola.value(QStringLiteral("vat")))->setItems(vat);
    // The item's data is the WK value alone; the name is there to be read.
    for (const DbRow& r : StockDb::Kartoteki(Conn()))
        wk << qMakePair(r.value(QStringLiteral("WK")),
                        r.str(QStringLiteral("WK")) + QStringLiteral(" ") + r.str(QStringLiteral("Nazwa")));
    static_cast<TZorv_DBKeyList*>(m_pola.value(QStringLiteral("wk")))->setItems(wk);
}

void TF_DokList::UstawRodzaj(bool rozchod) {
    // Changing the direction replaces all three lists, so it is refused as long as any of them is
    // being edited.
    if (m_kody->isEditing() || m_dok->isEditing() || m_poz->isEditing())
        return;
    // The buttons can be checked independently of each other, so both states are written to keep
    // one on and the other off.
    m_btnR->setChecked(rozchod);
    m_btnP->setChecked(!rozchod);
    m_rodzaj = rozchod ? RdR() : RdP();
    // The button and the inner frame concern sales documents, which are made from issues, so
    // receipts show neither.
    m_btnDokSprz->setVisible(rozchod);
    m_panDokSprz1a->setVisible(rozchod);
    // ShowList does nothing when asked for the level it is on. The impossible level -1 makes it
    // run again, even when the codes are already open.
    m_level = -1;
    ShowList(1);
    kodyScrolled();
}

void TF_DokList::UstawWycofane(bool on) {
    m_wycofane = on;
    // Setting the box raises toggled, which enters this method again with the same value; by then
    // the box agrees and the comparison stops any further round. After a user's click the box
    // agrees from the start.
    if (m_cbWycofane->isChecked() != on)
        m_cbWycofane->setChecked(on);
    // The flag changes which codes are listed, so the window goes back to the codes from whatever
    // level it was on, unless a code is being edited.
    if (m_level >= 1 && !m_kody->isEditing()) {
        const int level = m_level;
        m_level = -1;
        ShowList(1);
        kodyScrolled();
        Q_UNUSED(level);
    }
}

void TF_DokList::UstawOkresListy(int okres) {
    // Callers may pass any number; a value outside the range is moved to the nearest of the four
    // periods.
    m_okresListy = qBound(0, okres, 3);
    const QStringList okresy = {QStringLiteral("z ostatniego dnia"), QStringLiteral("z ostatnich 7 dni"),
                                QStringLiteral("z ostatnich 30 dni"), QStringLiteral("wszystkie")};
    m_btnOkres->setText(okresy.value(m_okresListy));
    // On the list of codes the period is just remembered; it takes effect when the documents are
    // opened.
    if (m_level >= 2)
        SetFilter(2);
}

void TF_DokList::UstawStatus(const QString& text) {
    m_status->setText(text);
    // Painted at once, because the database call that usually follows keeps the event loop from
    // running, and the text would otherwise appear after the work is done.
    m_status->repaint();
}

QString TF_DokList::Status() const {
    return m_status->text();
}

void TF_DokList::ShowList(int level) {
    // A level that is already open or lies outside 1 to 3 changes nothing. Callers that need the
    // same level read again set m_level to -1 first or call SetFilter.
    if (level == m_level || level < 1 || level > 3)
        return;
    // From here until the work below is done, scroll events raised by reopening the datasets are
    // ignored.
    m_guard = true;
    // The navigator is switched off while its dataset is being replaced, so a click cannot act on
    // a list that is going away.
    Navigator()->setEnabled(false);
    try {
        for (int i = 0; i < 3; ++i)
            m_grids[i]->setVisible(false);
        m_pages->setTabVisible(1, false);
        m_pages->setTabVisible(2, false);
        m_edFind->clear();
        // Going back to the codes drops the limit to one document set by ShowDocument, and opening
        // the documents drops the search text of the lines. Each filter therefore lasts as long as
        // the user stays at or below its level.
        if (level == 1)
            m_filtrDodatkowy.clear();
        if (level == 2)
            m_filtrPozycji.clear();
        // Set before the query, so that code called from SetFilter already sees the new level.
        m_level = level;
        SetFilter(level);
        setDBNavProperties(level);
        m_grids[level - 1]->setVisible(true);
        // Rolled-up lists keep only their title; the open one takes the height.
        if (auto* v = qobject_cast<QVBoxLayout*>(m_tsLista->layout()))
            for (int i = 0; i < 3; ++i) {
                m_roll[i]->setSizePolicy(QSizePolicy::Preferred,
                                         i == level - 1 ? QSizePolicy::Expanding : QSizePolicy::Fixed);
                v->setStretch(i, i == level - 1 ? 1 : 0);
            }
        for (int i = 0; i < 3; ++i) {
            QFont f = m_roll[i]->findChild<QLabel*>()->font();
            f.setBold(i == level - 1);
            m_roll[i]->findChild<QLabel*>()->setFont(f);
        }
        // The tab index follows the level: the documents get page 1, the lines page 2, and the
        // codes have no editing page.
        if (level >= 2)
            m_pages->setTabVisible(level == 2 ? 1 : 2, true);
        // A correction shows the purchase price of its lines and the line each one corrects.
        if (level == 3) {
            pokazWiersz(QStringLiteral("dsrow_"), QStringLiteral("CenaZakupu"),
                        m_jestKorekta || Nazwane(m_defFoot, QStringLiteral("CenaZakupu")));
            pokazWiersz(QStringLiteral("dsrow_"), QStringLiteral("WskaznikZmiany"),
                        m_jestKorekta || Nazwane(m_defFoot, QStringLiteral("WskaznikZmiany")));
        }
        m_podsumowanie->setVisible(level >= 2);
        m_panDokSprz->setVisible(level >= 2);
        m_grids[level - 1]->setFocus();
    } catch (...) {
        // When a query fails, the guard and the navigator are restored before the error goes on to
        // the caller. Without this the scroll handlers would stay silent and the buttons dead for
        // the rest of the window's life.
        m_guard = false;
        Navigator()->setEnabled(true);
        throw;
    }
    m_guard = false;
    Navigator()->setEnabled(true);
    // btnLeftClick and btnRightClick look at these states too, so Esc, Enter and a double click
    // obey the same limits as the buttons.
    m_btnLeft->setEnabled(level > 1);
    m_btnRight->setEnabled(level < 3);
    m_labFind->setText(level == 1   ? QStringLiteral("&Kod dokumentu")
                       : level == 2 ? QStringLiteral("&Nr dokumentu")
                                    : QStringLiteral("&Indeks/nazwa/zlec"));
    // Called by hand, since the scroll events of the reopening were suppressed; this is where the
    // members describing the current row are brought up to date.
    if (level == 1)
        kodyScrolled();
    else if (level == 2)
        dokScrolled();
    else
        pozScrolled();
    dodatkiListaPokazana();
}

void TF_DokList::SetFilter(int level) {
    UstawStatus(QStringLiteral("Pobieranie listy nr %1").arg(level));
    if (level == 1) {
        // The codes depend on the current warehouse, the direction and the flag for withdrawn
        // ones.
        const TBoundSql q = StockDb::KodyDok(G().CurrentMag, m_rodzaj, m_wycofane);
        QString uid;
        ReopenQueryBegin(m_kody, q.sql, uid, q.params);
        ReopenQueryEnd(m_kody, uid);
        SetColumns(m_kody,
                   {{QStringLiteral("KodDok"), QStringLiteral("Kod"), 5},
                    {QStringLiteral("Symbol"), QStringLiteral("Symbol"), 6},
                    {QStringLiteral("Nazwa"), QStringLiteral("Nazwa"), 30},
                    {QStringLiteral("FnDok"), QStringLiteral("Funkcja"), 6},
                    {QStringLiteral("AutoNum"), QStringLiteral("Auto-num."), 8},
                    {QStringLiteral("WypelnicCenaZak"), QStringLiteral("Cena zakupu"), 8}},
                   true);
    } else if (level == 2) {
        TFiltrDokumentow f;
        f.nrMag = G().CurrentMag;
        // A code whose header definition names Nr_Mag shows its documents from all warehouses; the
        // same flag goes to dodatkiKolumny, which chooses the columns.
        f.wszystkieMagazyny = Nazwane(m_defHead, QStringLiteral("Nr_Mag"));
        f.kodDok = m_kodDok;
        if (SysVars) {
            f.okresOd = SysVars->OkresSpraw.DataOd;
            f.okresDo = SysVars->OkresSpraw.DataDo;
        }
        f.dzis = Clock::today();
        f.okresListy = m_okresListy;
        // Empty as a rule; ShowDocument puts a single document's identifier here.
        f.uid = m_filtrDodatkowy;
        f.sortowanie = m_sortowanie;
        f.idOdbiorcy = dodatkiFiltrOdbiorcy();
        const TBoundSql q = StockDb::Dokumenty(f);
        QString uid;
        ReopenQueryBegin(m_dok, q.sql, uid, q.params);
        const QList<FieldSetup> cols = dodatkiKolumny(f.wszystkieMagazyny);
        SetColumns(m_dok, cols, true);
        ReopenQueryEnd(m_dok, uid);
    } else {
        const TBoundSql q = StockDb::Pozycje(m_dokUid, m_filtrPozycji);
        QString uid;
        ReopenQueryBegin(m_poz, q.sql, uid, q.params);
        QList<FieldSetup> cols = {{QStringLiteral("BW"), QStringLiteral("W/B"), 3},
                                  {QStringLiteral("Indeks"), QStringLiteral("Indeks"), 14},
                                  {QStringLiteral("Nazwa"), QStringLiteral("Nazwa"), 28},
                                  {QStringLiteral("IloscKlienta"), QStringLiteral("Ilość klienta"), 9}};
        // With the preference UkryjCenySprz equal to "1", documents whose FnDok is 2 show neither
        // of the two prices nor the VAT. ustawPanel applies the same condition to the editing
        // page, so the two have to change together.
        if (!(m_fnDok == 2 &&
              prefs::Read(QStringLiteral("Config"), QStringLiteral("UkryjCenySprz")) == QLatin1String("1"))) {
            const FieldSetup netto(QStringLiteral("Cena"), QStringLiteral("Cena"), 10, kFormatKwoty);
            const FieldSetup brutto(QStringLiteral("CenaBrutto"), QStringLiteral("Cena brutto"), 10, kFormatKwoty);
            // A sales document kind counted in net prices gives Cena, VAT, Cena brutto; any other
            // gives Cena brutto, VAT, Cena. This is why a new choice of kind has to run
            // SetFilter(3).
            const bool nettoNajpierw = TypNettoNaPozycjach(WybranyTypDokSprz());
            cols << (nettoNajpierw ? netto : brutto) << FieldSetup(QStringLiteral("VAT"), QStringLiteral("VAT"), 4)
                 << (nettoNajpierw ? brutto : netto);
        }
        cols << FieldSetup(QStringLiteral("IloscBrutto"), QStringLiteral("Ilość"), 9)
             << FieldSetup(QStringLiteral("NrPartii"), QStringLiteral("Nr partii"), 12)
             << FieldSetup(QStringLiteral("Zatwierdzone"), QStringLiteral("Zatw."), 5);
        SetColumns(m_poz, cols, true);
        ReopenQueryEnd(m_poz, uid);
    }
    UstawStatus(QStringLiteral("OK"));
}

void TF_DokList::btnRightClick() {
    // Enter and a double click come here without touching the button, so its state is tested as
    // well as the level.
    if (!m_btnRight->isEnabled() || m_level >= 3)
        return;
    UstawStatus(QStringLiteral("OK"));
    // The list being left must have a current row, because the next query is built from it: the
    // codes on level 1, the documents on level 2.
    TDataSet* ds = m_level == 1 ? m_kody : m_dok;
    if (!ds->active() || ds->isEmpty()) {
        UstawStatus(QStringLiteral("Brak pozycji"));
        PlaySoundCode(QStringLiteral("8"));
        return;
    }
    if (ds->isEditing())
        return;
    ShowList(m_level + 1);
    poWejsciuWPozycje();
}

void TF_DokList::btnLeftClick() {
    if (!m_btnLeft->isEnabled() || m_level <= 1)
        return;
    // An unsaved header or line holds the user on the list until it is saved or cancelled.
    if (m_dok->isEditing() || m_poz->isEditing())
        return;
    // Runs before the level changes, while the rows being left are still the current ones.
    przedWyjsciemZPozycji();
    ShowList(m_level - 1);
}

bool TF_DokList::eventFilter(QObject* watched, QEvent* event) {
    // The event is not consumed: the box still receives its focus after a kind has been proposed.
    if (watched == m_cbTypDok && event->type() == QEvent::FocusIn)
        Guarded([this] { cbTypDokEnter(); });
    // Focus returns to this button when the user comes back from the search window. The found
    // document is taken only in mode 0, so that a typed number or a chosen period is not written
    // over.
    if (watched == m_btnDokSprzSearch && event->type() == QEvent::FocusIn && m_cbKorekta &&
        m_cbKorekta->currentIndex() == 0)
        Guarded([this] { wynikSzukaniaKorekty(); });
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        for (int i = 0; i < 3; ++i)
            if (watched == m_grids[i] && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
                Guarded([this] { btnRightClick(); });
                // Returning true keeps the key from the grid, which would otherwise handle Enter
                // in its own way as well.
                return true;
            }
    }
    return TDataWindow::eventFilter(watched, event);
}

void TF_DokList::setDBNavProperties(int level) {
    TZorv_DBNav* nav = Navigator();
    TDataSet* ds = level == 1 ? m_kody : level == 2 ? m_dok : m_poz;
    nav->setDataSource(SourceOf(ds));
    // The mask sets one bit for each button. The codes get exit and the four moves, so they cannot
    // be added, edited or deleted here; the other levels get the full set.
    nav->setButtons(level == 1 ? TZorvNavButtons((1 << navbEXIT) | (1 << navbFIRST) | (1 << navbPREV) |
                                                 (1 << navbNEXT) | (1 << navbLAST))
                               : AllNavButtons);
    // Where the cursor goes when editing starts: the issue date of a header or the item of a line.
    // The codes are not edited and have no such field.
    nav->EditFocus = level == 2 ? m_pola.value(QStringLiteral("data_wystawienia"))
                                : (level == 3 ? m_pola.value(QStringLiteral("indeks")) : nullptr);
    nav->BrowseFocus = m_grids[level - 1];
    nav->RefreshState();
}

// ----------------------------------------------------------------------------------------- scroll handlers

void TF_DokList::kodyScrolled() {
    // Without a code the members are reset, with -1 as the code number, so a later query does not
    // use the previous code's settings.
    if (!m_kody->active() || m_kody->isEmpty()) {
        m_kodDok = -1;
        m_defHead.clear();
        m_defFoot.clear();
        m_labInfo->setText(QString());
        return;
    }
    auto s = [this](const char* f) { return m_kody->fieldByName(QString::fromLatin1(f)); };
    m_kodDok = int(s("KodDok").asInteger());
    m_fnDok = int(s("FnDok").asInteger());
    m_autoNum = s("AutoNum").asBoolean();
    m_wypelnicCenaZak = s("WypelnicCenaZak").asBoolean();
    m_detal = s("Detal").asBoolean();
    m_defHead = s("DefDokHead").asString();
    m_defFoot = s("DefDokFoot").asString();
    m_vatRyczalt = s("VatRyczalt").asString().trimmed();
    // WKzaliczki takes precedence over WymaganyWK. When both are null the value stays null, and
    // nowaPozycja proposes the WK used last.
    m_wymaganyWK = s("WKzaliczki").isNull() ? s("WymaganyWK").value() : s("WKzaliczki").value();
    m_idOdbiorcyKodu = s("IDOdbiorcy").value();
    m_nazwaRaportu = s("NazwaRaportu").asString();
    // Shown for receipts whose code asks for a purchase register; the column is looked for first,
    // so a query without it simply hides the button.
    m_btnRejZakupu->setVisible(m_rodzaj == RdP() && m_kody->findField(QStringLiteral("RejestrZakupu")) &&
                               s("RejestrZakupu").asBoolean());
    dodatkiInfo();
    // The DNW row is governed by a flag of its own and not by the definition's text, so its name
    // is added to the list here.
    ustawPanel(QStringLiteral("dnrow_"), m_defHead,
               s("DNW").asBoolean() ? QStringList{QStringLiteral("DNW")} : QStringList());
    ustawPanel(QStringLiteral("dsrow_"), m_defFoot, {});
    kodDodatki();
    // A target warehouse makes sense for an issue and a source transfer for a receipt, so each
    // list is enabled in one direction only.
    if (auto* pmm = static_cast<TZorv_DBKeyList*>(m_pola.value(QStringLiteral("nr_magpmm"))))
        pmm->setEnabled(m_rodzaj == RdR());
    if (auto* z = static_cast<TZorv_DBKeyList*>(m_pola.value(QStringLiteral("z_uid_doktrans"))))
        z->setEnabled(m_rodzaj == RdP());
    m_magNowych = G().CurrentMag;
    // Another code makes the open documents those of a different code, so they are read again.
    // During ShowList the guard stops this, because that method runs the query itself.
    if (m_level >= 2 && !m_guard)
        SetFilter(2);
}

void TF_DokList::dokScrolled() {
    // With no current document, the identifier, the number and the flags below fall back to empty,
    // zero and false.
    const bool jest = m_dok->active() && !m_dok->isEmpty() && m_dok->recNo() > 0;
    auto f = [this](const char* n) { return m_dok->fieldByName(QString::fromLatin1(n)); };
    m_dokUid = jest ? f("UID").asString() : QString();
    m_nrDok = jest ? int(f("Nr_dokum").asInteger()) : 0;
    // A correction is known by the number of the corrected document or by TypKorekty 2, the
    // correction for a period, which has no such number.
    m_jestKorekta = jest && (!f("DokSprz_NrDok").isNull() || f("TypKorekty").asInteger() == 2);
    // Narrower than the line above: a number typed by hand makes a correction but leaves
    // DokSprz_UID null, so the corrected document is not known in the database. beforeNavClick
    // refuses work on the lines of such a document when the purchase price row is not shown.
    m_maKorygowanyDok = jest && (!f("DokSprz_UID").isNull() || f("TypKorekty").asInteger() == 2);
    const bool maDokSprz = jest && !f("UID_DokSprzedazy").isNull();
    QFont font = m_btnDokSprz->font();
    // An underlined blue caption marks a document that already has its sales document.
    font.setUnderline(maDokSprz);
    m_btnDokSprz->setFont(font);
    m_btnDokSprz->setStyleSheet(maDokSprz ? QStringLiteral("color: blue") : QString());
    // A null counts as mode 0, and any other number is held within the three items of the box.
    if (jest && m_cbKorekta)
        m_cbKorekta->setCurrentIndex(f("TypKorekty").isNull() ? 0 : qBound(0, int(f("TypKorekty").asInteger()), 2));
    ustawPanelKorekty(m_cbKorekta ? m_cbKorekta->currentIndex() : 0);
    odswiezPola();
    ustawPolaKursu();
    // A document in the home currency has no rate to correct.
    m_btnKurs->setEnabled(jest && !IsHomeCurrency(waluta()));
    // Called after m_jestKorekta is set, because the allowed kinds depend on it.
    WypelnijTypyDokSprz();
    // With the lines open, another document means other lines.
    if (m_level == 3 && !m_guard)
        SetFilter(3);
    restartPodsumowania();
}

void TF_DokList::pozScrolled() {
    odswiezPola();
    // The delivery list was loaded for one particular line and says nothing about the row now
    // current.
    m_cbDostawy->setVisible(false);
    restartPodsumowania();
    pozycjaDodatki();
}

void TF_DokList::odswiezPola() {
    if (m_nazwaOdbiorcy) {
        // A browsed header carries its client's name; only a header being typed asks the database, so scrolling the
        // list sends no statement that would make the list read all its rows at once.
        QString nazwa;
        if (m_dok->active() && m_dok->isEditing()) {
            const TField& id = m_dok->fieldByName(QStringLiteral("IDOdbiorcy"));
            // A number that names no client gives an empty name instead of the previous one.
            if (!id.isNull())
                nazwa = StockDb::NazwaOdbiorcy(Conn(), int(id.asInteger())).value_or(QString());
        } else if (m_dok->active() && !m_dok->isEmpty()) {
            nazwa = m_dok->fieldByName(QStringLiteral("Nazwa")).asString();
        }
        m_nazwaOdbiorcy->setText(nazwa);
    }
    // While a line is being edited, the name and unit belong to IndeksWpisany, which writes them
    // from the item found; a browsed line takes its name from its own row and shows no unit.
    if (m_nazwaIndeksu && m_poz->active() && !m_poz->isEditing()) {
        const bool jest = !m_poz->isEmpty();
        m_nazwaIndeksu->setText(jest ? m_poz->fieldByName(QStringLiteral("Nazwa")).asString() : QString());
        m_jm->setText(QString());
    }
}

// ----------------------------------------------------------------------------------------- page layout

void TF_DokList::ustawPanel(const QString& prefix, const QString& definicja, const QStringList& extra) {
    QStringList lista = definicja.split(QLatin1Char(','), Qt::SkipEmptyParts);
    lista += extra;
    // Spaces and letter case in the code's definition do not matter after this.
    for (QString& s : lista)
        s = s.trimmed().toLower();
    const QStringList& order = prefix == QLatin1String("dnrow_") ? m_kolejnoscDN : m_kolejnoscDS;
    for (const QString& name : order) {
        QWidget* row = m_wiersze.value(prefix + name.toLower());
        if (!row)
            continue;
        // For the definition "Opis, NrZlecenia" the page shows the VISIBLE rows, Opis and
        // NrZlecenia, and hides the rest. Rows hidden for a former code come back here, since each
        // row is set anew.
        row->setVisible(name.contains(QLatin1String("VISIBLE")) || lista.contains(name.toLower()));
    }
    if (prefix == QLatin1String("dsrow_")) {
        // Runs after the loop, because it has to win over it: the price rows are VISIBLE ones and
        // would otherwise be shown for every code.
        if (m_fnDok == 2 &&
            prefs::Read(QStringLiteral("Config"), QStringLiteral("UkryjCenySprz")) == QLatin1String("1"))
            for (const char* n : {"visible4", "visible5", "upustprocent"})
                m_wiersze.value(prefix + QString::fromLatin1(n))->setVisible(false);
        // The typed batch number stands beside the quantity only when the code names it.
        m_pola.value(QStringLiteral("nrpartiiwpr"))->setVisible(lista.contains(QStringLiteral("nrpartiiwpr")));
    } else {
        // Prefix and suffix share the row of the document number, which is shown for every code,
        // so the two edits are switched on their own.
        auto* pfx = m_pola.value(QStringLiteral("prefix"));
        auto* sfx = m_pola.value(QStringLiteral("suffix"));
        pfx->setVisible(lista.contains(QStringLiteral("prefix")));
        sfx->setVisible(lista.contains(QStringLiteral("suffix")));
    }
}

// A name without a row is ignored, so callers may ask for rows that a page does not have.
void TF_DokList::pokazWiersz(const QString& prefix, const QString& row, bool show) {
    if (QWidget* w = m_wiersze.value(prefix + row.toLower()))
        w->setVisible(show);
}

void TF_DokList::btnDokSprzSearchClick() {
    if (!F_Search)
        return;
    // The button is passed along with the table; the focus coming back to it is the moment
    // eventFilter fetches the result.
    F_Search->ShowSearch(QStringLiteral("tblDokSprzedazy"), false, m_btnDokSprzSearch);
    // The search is limited to the current warehouse, and wynikSzukaniaKorekty checks the same on
    // the result, since the window may hold a find made earlier for another one.
    F_Search->SetKeyValue(QStringLiteral("NrMag"), QString::number(G().CurrentMag), true);
    const TField& klient = m_dok->fieldByName(QStringLiteral("IDOdbiorcy"));
    if (m_dok->active() && !klient.isNull())
        F_Search->SetKeyValue(QStringLiteral("IDOdbiorcy"), klient.asString(), true);
    F_Search->DoSearch(false);
}

void TF_DokList::wynikSzukaniaKorekty() {
    // The search window is shared by the program, so its last result may come from another table;
    // anything but a sales document is left alone.
    if (!naglowekEdytowany() || !F_Search || !F_Search->Definition() ||
        F_Search->Definition()->Table.compare(QLatin1String("tblDokSprzedazy"), Qt::CaseInsensitive) != 0)
        return;
    RunOptional(QStringLiteral("TF_DokList.DokumentKorygowany"), [this] {
        const auto wynik = [](const char* n) { return F_Search->GetResultValue(QString::fromLatin1(n)); };
        // A document of another warehouse is not taken.
        if (wynik("UID").isNull() || wynik("NrMag").isNull() || wynik("NrMag").toInt() != G().CurrentMag)
            return;
        const QVariant nr = wynik("NrDokumentu");
        // The number is joined as it is read by people: prefix "A/", number 12 and suffix "/M"
        // give "A/12/M". A missing number gives an empty text, which is written below as null, so
        // that dokScrolled does not take it for a number.
        const QString numer = !nr.isNull() && !nr.toString().isEmpty()
                                  ? wynik("Prefix").toString() + nr.toString() + wynik("Suffix").toString()
                                  : QString();
        const auto pisz = [this](const char* n, const QVariant& v) {
            m_dok->fieldByName(QString::fromLatin1(n)).setValue(v);
        };
        // The client of the found document replaces the header's client, so the correction goes to
        // whoever received the original.
        pisz("IDOdbiorcy", wynik("IDOdbiorcy"));
        pisz("DokSprz_Typ", wynik("Typ"));
        pisz("DokSprz_NrDok", numer.isEmpty() ? QVariant() : QVariant(numer));
        pisz("DokSprz_DataWyst", wynik("DataWystawienia"));
        pisz("DokSprz_DataSprz", wynik("DataSprzedazy"));
        // The identifier is what makes the corrected document known: dokScrolled sets
        // m_maKorygowanyDok from it.
        pisz("DokSprz_UID", wynik("UID"));
    });
}

void TF_DokList::ustawPanelKorekty(int wybor) {
    // "za okres" corrects the invoices of a period picked after saving: the dates bound it, no kind or number.
    const bool okres = wybor == 2;
    if (m_labKorektaOd)
        m_labKorektaOd->setText(okres ? QStringLiteral("Za okres od") : QStringLiteral("Data wystawienia"));
    if (m_labKorektaDo)
        m_labKorektaDo->setText(okres ? QStringLiteral("Za okres do") : QStringLiteral("Data sprzedaży"));
    // In mode 0 all four fields are locked, as the search fills them. Mode 1 opens them all, and
    // mode 2 opens the two dates alone.
    for (const char* f : {"doksprz_typ", "doksprz_nrdok"})
        if (QWidget* e = m_pola.value(QString::fromLatin1(f)))
            e->setEnabled(wybor == 1);
    for (const char* f : {"doksprz_datawyst", "doksprz_datasprz"})
        if (QWidget* e = m_pola.value(QString::fromLatin1(f)))
            e->setEnabled(wybor == 1 || wybor == 2);
}

bool TF_DokList::WierszWidoczny(const QString& page, const QString& row) const {
    const QWidget* w = m_wiersze.value(page.toLower() + row.toLower());
    // isHidden asks whether the row itself was hidden. isVisible would also be false for a shown
    // row on a page behind another tab, and the rules that depend on a row would then change with
    // the open tab.
    return w && !w->isHidden();
}

// ----------------------------------------------------------------------------------------- navigator

bool TF_DokList::naglowekEdytowany() const {
    return m_dok->active() && m_dok->isEditing();
}

bool TF_DokList::pozycjaEdytowana() const {
    return m_poz->active() && m_poz->isEditing();
}

void TF_DokList::beforeNavClick(int button, bool& cont) {
    // The range test covers the buttons numbered from navbADD to navbDELETE, so it depends on the
    // order of those constants.
    if (button >= navbADD && button <= navbDELETE && ReadOnly())
        return; // the dispatcher refuses with its own message
    if (m_level == 3 && m_poz->active() && !m_poz->isEmpty() && !m_poz->isEditing() &&
        (button == navbEDIT || button == navbDELETE)) {
        // Decides from the line's own state, the requested action and whether the document is a
        // correction. Each reason for a lock has its message; a line without a lock goes on to the
        // checks below.
        const TBlokadaLinii b = BlokadaLinii(m_poz->fieldByName(QStringLiteral("DrukarkaFiskalna")).asBoolean(),
                                             m_poz->fieldByName(QStringLiteral("Zatwierdzone")).asBoolean(),
                                             int(m_poz->fieldByName(QStringLiteral("WskaznikZmiany")).asInteger()),
                                             button == navbEDIT, m_jestKorekta);
        if (b != TBlokadaLinii::Brak) {
            Refuse(b == TBlokadaLinii::DrukarkaFiskalna ? QStringLiteral("MSGDLG_10")
                   : b == TBlokadaLinii::Zatwierdzona   ? QStringLiteral("MSGDLG_11")
                                                        : QStringLiteral("MSGDLG_12"));
            cont = false;
            return;
        }
    }
    // A correction whose original is not known in the database needs the purchase price typed on
    // its lines. When that row is hidden there is nowhere to type it, so each button but exit is
    // refused.
    if (m_level == 3 && button != navbEXIT && m_jestKorekta && !m_maKorygowanyDok &&
        !WierszWidoczny(QStringLiteral("dsrow_"), QStringLiteral("CenaZakupu"))) {
        Refuse(QStringLiteral("MSGDLG_15"));
        cont = false;
        return;
    }
    if (button == navbUPDATE && ((m_level == 2 && m_dok->isEditing()) || (m_level == 3 && m_poz->isEditing()))) {
        // The result is the caption of the first missing field, or an empty text when the row may
        // be saved.
        const QString brak = m_level == 2 ? brakNaglowka() : brakPozycji();
        if (!brak.isEmpty()) {
            UstawStatus(QStringLiteral("Wypełnij pole: %1").arg(brak));
            ShowError(QStringLiteral("\r\nPole '%1' musi mieć wartość.").arg(brak), QStringLiteral("8"));
            cont = false;
            return;
        }
    }
    // Noted before the save, because afterwards the dataset is no longer in the Insert state and a
    // new document could not be told from an edited one.
    if (button == navbUPDATE && m_level == 2 && m_dok->isEditing()) {
        if (m_dok->state() == DataSetState::Insert)
            m_nowyZapisany = true;
        // The next new header will propose the warehouse of the one just saved.
        m_magNowych = int(m_dok->fieldByName(QStringLiteral("Nr_Mag")).asInteger());
    }
    if (button == navbUPDATE)
        m_opakowaniaDoRozliczenia = true;
    // The identifier is taken while the row is still current; afterNavClick uses it to find the
    // same row again if the save or cancel moved the list.
    if (button == navbUPDATE || button == navbCANCEL) {
        if (m_level == 2 && m_dok->active() && !m_dok->isEmpty())
            m_rememberedDok = m_dok->fieldByName(QStringLiteral("UID")).asString();
        if (m_level == 3 && m_poz->active() && !m_poz->isEmpty())
            m_rememberedPoz = m_poz->fieldByName(QStringLiteral("UID")).asString();
    }
}

void TF_DokList::afterNavClick(int button) {
    if (button == navbADD || button == navbEDIT) {
        // From now on pozScrolled is not run by the dataset's scroll events, until the line is
        // saved or dropped.
        if (m_level == 3)
            m_lineScrollSuspended = true;
        // An edited line may again be warned about a zero price, as a new one is in nowaPozycja.
        if (button == navbEDIT && m_level == 3)
            m_ostrzezenieCenaZero = true;
        return;
    }
    if (button == navbUPDATE || button == navbCANCEL) {
        // A dataset still in edit means the save did not go through; the row is then left where it
        // is, with the typed values.
        if (m_level == 2 && !m_dok->isEditing() && !m_rememberedDok.isEmpty())
            m_dok->locate({QStringLiteral("UID")}, {m_rememberedDok}, loCaseInsensitive);
        if (m_level == 3 && !m_poz->isEditing()) {
            if (!m_rememberedPoz.isEmpty())
                m_poz->locate({QStringLiteral("UID")}, {m_rememberedPoz}, loCaseInsensitive);
            // Scroll events work again, and one call makes up for those that were skipped, the one
            // raised by locate included.
            m_lineScrollSuspended = false;
            pozScrolled();
        }
        // A saved or dropped line changes the totals now; the timer is for scrolling.
        if (m_level == 3 && !m_poz->isEditing())
            OdswiezPodsumowanie();
        else
            restartPodsumowania();
    }
}

void TF_DokList::navStateChanged(bool inEdit) {
    if (inEdit) {
        if (m_level == 2)
            m_pages->setCurrentWidget(m_tsDokument);
        else if (m_level == 3) {
            // Each edit starts with no price typed. The flag is set by textEdited, which comes
            // from the keyboard and not from values the program writes, so a price put in by a
            // rule does not count as the user's.
            m_cenaWpisana = false;
            m_pages->setCurrentWidget(m_tsZawartosc);
            // The lines that can be corrected depend on the item and the client, so the list is
            // filled at the start of each edit and again when the item changes.
            if (m_jestKorekta)
                zaladujKorygowane();
        }
        if (m_level == 2) {
            QList<QPair<QVariant, QString>> mm;
            // Read anew for each header edit, so that the list shows the transfers that can be
            // taken at that moment.
            for (const DbRow& r : StockDb::DokumentyMMDoPobrania(Conn(), G().CurrentMag))
                mm << qMakePair(r.value(QStringLiteral("UID")),
                                QStringLiteral("%1/%2/%3 z %4")
                                    .arg(r.str(QStringLiteral("Nr_Mag")), r.str(QStringLiteral("KodDok")),
                                         r.str(QStringLiteral("Nr_dokum")),
                                         DateText(r.date(QStringLiteral("Data_wystawienia")))));
            static_cast<TZorv_DBKeyList*>(m_pola.value(QStringLiteral("z_uid_doktrans")))->setItems(mm);
        }
    } else {
        m_cbDostawy->setVisible(false);
        if (m_level < 3 || !m_poz->isEditing())
            m_pages->setCurrentWidget(m_tsLista);
    }
    // The editing pages are usable during an edit alone; otherwise they just show the current row.
    m_tsDokument->setEnabled(m_level == 2 && inEdit);
    m_tsZawartosc->setEnabled(m_level == 3 && inEdit);
    // The number of a new, automatically numbered document is not the user's to type: nowyNaglowek
    // put 0 there. An existing document keeps its number open to change.
    if (auto* nr = static_cast<QLineEdit*>(m_pola.value(QStringLiteral("nr_dokum"))))
        nr->setReadOnly(inEdit && m_dok->state() == DataSetState::Insert && m_autoNum);
    // Searching moves or reloads the lists, which must not happen under an open edit.
    m_finder->setEnabled(!inEdit);
    ustawPolaKursu();
    if (m_level == 3)
        m_linia.ZapomnijOdczyty();
    stanDodatki(inEdit);
    cenyStanu(inEdit);
}

// ----------------------------------------------------------------------------------------- the header

void TF_DokList::nowyNaglowek() {
    auto f = [this](const char* n) -> TField& { return m_dok->fieldByName(QString::fromLatin1(n)); };
    f("UID").setValue(NowyUid());
    // A 0 stands for a number still to be given and passes the check in brakNaglowka, which looks
    // for null. Without automatic numbering the field is left null, so the user cannot save before
    // typing one.
    if (m_autoNum)
        f("Nr_dokum").setValue(0);
    else
        f("Nr_dokum").clear();
    // The warehouse remembered from the last saved header, or the current one when none is set.
    f("Nr_Mag").setValue(m_magNowych > 0 ? m_magNowych : G().CurrentMag);
    f("KodDok").setValue(m_kodDok);
    QDate od, dd;
    if (SysVars) {
        od = SysVars->OkresSpraw.DataOd;
        dd = SysVars->OkresSpraw.DataDo;
    }
    // The date is worked out from today and the limits of the reporting period; without system
    // variables both limits are invalid dates.
    f("Data_wystawienia").setValue(DataNowegoDokumentu(Clock::today(), od, dd).startOfDay());
    const auto ps = StockDb::OstatniPrefixSuffix(Conn(), G().CurrentMag, m_kodDok);
    // The last prefix and suffix used with this code are proposed again; a null leaves the field
    // untouched.
    if (!ps.first.isNull())
        f("Prefix").setValue(ps.first);
    if (!ps.second.isNull())
        f("Suffix").setValue(ps.second);
    f("TransakcjaTrojstronna").setValue(false);
    f("Waluta").setValue(Wal());
    // A code that makes corrections starts in mode 0, with the box, the locked fields and
    // TypKorekty set to agree.
    if (WierszWidoczny(QStringLiteral("dnrow_"), QStringLiteral("DokSprz_NrDok"))) {
        m_cbKorekta->setCurrentIndex(0);
        ustawPanelKorekty(0);
        f("TypKorekty").setValue(0);
    }
    // A null converts to 0, so a code without a client of its own leaves the field for the user.
    if (m_idOdbiorcyKodu.toInt() > 0)
        f("IDOdbiorcy").setValue(m_idOdbiorcyKodu);
    const QDate dzien = Clock::workDate();
    // Dates are proposed only in rows the code shows, so a hidden field does not store a date
    // nobody saw.
    if (WierszWidoczny(QStringLiteral("dnrow_"), QStringLiteral("Data_Faktury")))
        f("Data_Faktury").setValue(dzien.startOfDay());
    if (WierszWidoczny(QStringLiteral("dnrow_"), QStringLiteral("Termin_Zaplaty")))
        f("Termin_Zaplaty").setValue(dzien.startOfDay());
    // The values above were set by the program and not typed, so the rate panel and the client's
    // name are refreshed by hand.
    ustawPolaKursu();
    odswiezPola();
}

void TF_DokList::odbiorcaWpisany() {
    if (!naglowekEdytowany())
        return;
    TField& id = m_dok->fieldByName(QStringLiteral("IDOdbiorcy"));
    // An emptied number also takes away the name, which would otherwise describe the former
    // client.
    if (id.isNull()) {
        m_nazwaOdbiorcy->setText(QString());
        return;
    }
    // A number that names no client was refused as it was typed, and stays in the edit to be corrected.
    const auto nazwa = StockDb::NazwaOdbiorcy(Conn(), int(id.asInteger()));
    if (!nazwa) {
        PlaySoundCode(QStringLiteral("2"));
        UstawStatus(QStringLiteral("Podany odbiorca nie istnieje"));
        m_nazwaOdbiorcy->setText(QString());
        return;
    }
    UstawStatus(QStringLiteral("OK"));
    m_nazwaOdbiorcy->setText(*nazwa);
    // The client's own currency, or the home one, unless the header takes its data from a transfer.
    if (!m_dok->fieldByName(QStringLiteral("Z_UID_DokTrans")).isNull())
        return;
    const QString dom = StockDb::DomyslnaWalutaOdbiorcy(Conn(), int(id.asInteger()));
    const QString wal = dom.isEmpty() ? Wal() : dom;
    // walutaZmieniona clears the table day, number and rate, so it is called for a real change
    // alone: picking another client with the same currency keeps a rate already entered.
    if (wal.compare(waluta(), Qt::CaseInsensitive) != 0) {
        m_dok->fieldByName(QStringLiteral("Waluta")).setValue(wal);
        walutaZmieniona();
    }
}

void TF_DokList::nrFakturyWpisany() {
    if (!naglowekEdytowany())
        return;
    const QString nr = m_dok->fieldByName(QStringLiteral("Nr_Faktury")).asString();
    const TField& id = m_dok->fieldByName(QStringLiteral("IDOdbiorcy"));
    bool powt = false;
    // A failed check must not stop the user from working on the header: the error goes to the log
    // and the status line, and the typed number stays.
    try {
        powt = !id.isNull() && StockDb::PowtorzonyNrFaktury(Conn(), G().CurrentMag, m_kodDok, nr, int(id.asInteger()),
                                                            m_dok->fieldByName(QStringLiteral("UID")).asString());
    } catch (const EDatabaseError&) {
        LogCaughtError(QStringLiteral("TF_DokList.nrFakturyWpisany"), std::current_exception());
        UstawStatus(QStringLiteral("Wystąpił błąd sprawdzania nr faktury"));
        return;
    }
    // A repeated number is a warning and not a refusal; the header can still be saved with it.
    if (powt)
        ShowDialog(dkUwaga, QStringLiteral("Powtórzony numer faktury dla danego odbiorcy/dostawcy!!!"), dbZamknij,
                   nullptr, 6, QStringLiteral("NO BEEP"), true);
}

void TF_DokList::dataWpisana() {
    if (!naglowekEdytowany() || !SysVars)
        return;
    // A date outside the period is refused as it is typed (DateInPeriod), the typed text kept; one the header
    // already held is told here, and left for the user to change.
    if (!DateInPeriod()(m_dok->fieldByName(QStringLiteral("Data_wystawienia")).value()).isEmpty()) {
        PlaySoundCode(QStringLiteral("8"));
        UstawStatus(QStringLiteral("Data spoza okresu sprawozdawczego"));
    }
}

QString TF_DokList::waluta() const {
    // The first document of an empty list is already being edited while the dataset still counts
    // as empty, so both conditions are tested. Without a header, or with an empty currency in it,
    // the home currency is given.
    if (!m_dok->active() || (m_dok->isEmpty() && !m_dok->isEditing()))
        return Wal();
    const QString w = m_dok->fieldByName(QStringLiteral("Waluta")).asString();
    return w.isEmpty() ? Wal() : w;
}

// Without a header there is no rate, and a null rate also comes out as an empty value, so a caller
// has to be ready for none.
std::optional<Currency> TF_DokList::kurs() const {
    if (!m_dok->active() || (m_dok->isEmpty() && !m_dok->isEditing()))
        return std::nullopt;
    return m_dok->fieldByName(QStringLiteral("Kurs")).asCurrency();
}

void TF_DokList::walutaZmieniona() {
    if (!naglowekEdytowany())
        return;
    // The rate belonged to the former currency. Once it is cleared, brakNaglowka demands a new one
    // for a foreign currency before the header can be saved.
    for (const char* f : {"DzienTabeli", "NrTabeli", "Kurs"})
        m_dok->fieldByName(QString::fromLatin1(f)).clear();
    ustawPolaKursu();
}

void TF_DokList::ustawPolaKursu() {
    if (m_panKurs)
        m_panKurs->setVisible(waluta().compare(Wal(), Qt::CaseInsensitive) != 0);
}

void TF_DokList::mmWybrany() {
    if (!naglowekEdytowany())
        return;
    const QString uid = m_dok->fieldByName(QStringLiteral("Z_UID_DokTrans")).asString();
    // A transfer that cannot be read leaves the header as it was.
    const auto h = StockDb::Naglowek(Conn(), uid);
    if (!h)
        return;
    // Copies one value from the transfer's header; the names differ for the four fields describing
    // the source and are the same for the rest.
    auto set = [this, &h](const char* to, const char* from) {
        m_dok->fieldByName(QString::fromLatin1(to)).setValue(h->value(QString::fromLatin1(from)));
    };
    set("Z_Nr_Mag", "Nr_Mag");
    set("Z_KodDok", "KodDok");
    set("Z_Nr_dokum", "Nr_dokum");
    set("Z_DataWystawienia", "Data_wystawienia");
    // The client, invoice, dates, currency and rate are taken over under the same names and
    // replace whatever the header held so far.
    for (const char* f : {"IDOdbWew", "IDOdbiorcy", "Nr_Faktury", "Data_Faktury", "Termin_Zaplaty", "Zamowienie",
                          "ZamowienieNaDzien", "Opis", "Waluta", "NrTabeli", "DzienTabeli", "Kurs"})
        set(f, f);
    // The currency and its rate came together from the transfer, so the currency is locked; a
    // change would clear the rate through walutaZmieniona.
    m_pola.value(QStringLiteral("waluta"))->setEnabled(false);
    ustawPolaKursu();
    odswiezPola();
}

QString TF_DokList::brakNaglowka() const {
    auto f = [this](const char* n) -> TField& { return m_dok->fieldByName(QString::fromLatin1(n)); };
    // The tests run in the order the user will be told about them, and the first missing field
    // ends the search.
    if (f("Data_wystawienia").isNull())
        return QStringLiteral("z dnia");
    if (f("IDOdbiorcy").isNull())
        return QStringLiteral("ID odbiorcy");
    if (f("Nr_dokum").isNull())
        return QStringLiteral("Nr dokumentu");
    if (f("Waluta").isNull())
        return QStringLiteral("Waluta");
    // The department is required only for codes that show its row, as nobody could fill in a
    // hidden one.
    if (WierszWidoczny(QStringLiteral("dnrow_"), QStringLiteral("IDOdbWew")) && f("IDOdbWew").isNull())
        return QStringLiteral("ID działu");
    // A foreign-currency document needs its table day, number and rate.
    if (f("Waluta").asString().compare(Wal(), Qt::CaseInsensitive) != 0 &&
        (f("DzienTabeli").isNull() || f("NrTabeli").isNull() || f("Kurs").isNull()))
        return QStringLiteral("Dzień, Nr tabeli, Kurs");
    return {};
}

void TF_DokList::przedZapisemNaglowka(TDataSet& ds) {
    auto f = [&ds](const char* n) -> TField& { return ds.fieldByName(QString::fromLatin1(n)); };
    // A home-currency document is saved without a rate, even when one was left from a currency
    // chosen earlier. Fields that are already null are not written to.
    if (f("Waluta").asString().compare(Wal(), Qt::CaseInsensitive) == 0)
        for (const char* n : {"DzienTabeli", "NrTabeli", "Kurs"})
            if (!f(n).isNull())
                f(n).clear();
}

// ----------------------------------------------------------------------------------------- the lines

bool TF_DokList::kartaMaStany() const {
    // With no line to judge, the answer is yes; after that the item found decides, and before an
    // item is found its WK does.
    if (!m_poz->active() || (m_poz->isEmpty() && !m_poz->isEditing()))
        return true;
    if (m_linia.Indeks())
        return m_linia.Indeks()->kartaMaStany;
    const TField& wk = m_poz->fieldByName(QStringLiteral("WK"));
    return !wk.isNull() && m_linia.KartotekaIlosciowa(int(wk.asInteger()), false);
}

bool TF_DokList::regula(const QString& opcja) const {
    if (!m_poz->active())
        return false;
    // A unit a correction returns goes back to the line it was sold on, at that line's price: no delivery is chosen
    // for it, nor is its price taken from a delivery.
    if (zwrotKorekty())
        return false;
    // The key holds the direction, the kind of document, the warehouse's issue method and the
    // quantity typed so far, so the same question can get another answer after the quantity
    // changes.
    const auto klucz = TRegulaDostawKlucz::Zbuduj(m_rodzaj, RdP(), RdR(), m_fnDok, m_metoda,
                                                  m_poz->fieldByName(QStringLiteral("IloscBrutto")).value());
    return RegulaDostaw(klucz, opcja);
}

void TF_DokList::nowaPozycja() {
    m_ostrzezenieCenaZero = true;
    m_cenaWpisana = false;
    // Drops what was read for the previous line, so that its item does not answer for the new one.
    m_linia.Wyczysc();
    m_cbDostawy->setVisible(false);
    m_nazwaIndeksu->setText(QString());
    m_jm->setText(QString());
    auto f = [this](const char* n) -> TField& { return m_poz->fieldByName(QString::fromLatin1(n)); };
    const QString uid = TLiniaDokumentu::ZacznijPozycje(*m_poz, m_dokUid);
    // A line points to itself until a delivery or a corrected line is chosen; przedZapisemPozycji
    // restores the same value if the field is empty when saved.
    f("WybranaDostawaUID").setValue(uid);
    f("WskaznikZmiany").setValue(1);
    f("OpakDef_ilosc").setValue(QStringLiteral("0"));
    const int saved = prefs::ReadInt(QStringLiteral("WinPrefs\\") + objectName(), QStringLiteral("SavedValueOf_WK"), 1);
    // The WK demanded by the code wins; otherwise the last one picked by the user is proposed, or
    // 1 when none has been remembered.
    f("WK").setValue(m_wymaganyWK.isNull() ? saved : m_wymaganyWK.toInt());
    if (m_dok->active() && !m_dok->isEmpty())
        f("WazneOd").setValue(m_dok->fieldByName(QStringLiteral("Data_wystawienia")).asDate());
    // The code's own VAT rate is set in advance, and IndeksWpisany then leaves it alone instead of
    // taking the item's.
    if (!m_vatRyczalt.isEmpty())
        f("VAT").setValue(m_vatRyczalt);
    // The order number of the document is proposed on each line and may be changed there.
    if (m_dok->active() && !m_dok->isEmpty() && !m_dok->fieldByName(QStringLiteral("NrZlecenia")).isNull())
        f("NrZlecenia").setValue(m_dok->fieldByName(QStringLiteral("NrZlecenia")).value());
    // A correction starts with a purchase price of 0, so the check in brakPozycji for a null does
    // not stop a line for which nothing was typed.
    if (m_jestKorekta && f("CenaZakupu").isNull())
        f("CenaZakupu").setValue(QStringLiteral("0"));
    nowaPozycjaDodatki();
}

void TF_DokList::IndeksWpisany() {
    // While the list of items is open the user has not finished choosing, so the text left in the
    // field is not looked up yet.
    if (!pozycjaEdytowana() || listaIndeksowOtwarta())
        return;
    // Another item takes its own price.
    if (m_poz->fieldByName(QStringLiteral("Indeks"))
            .asString()
            .trimmed()
            .compare(m_linia.Indeks() ? m_linia.Indeks()->indeks : QString(), Qt::CaseInsensitive) != 0)
        m_cenaWpisana = false;
    // An empty field ends quietly, an unknown item clears the name and unit and plays a sound, and
    // a found one goes on to prices, VAT and deliveries.
    switch (m_kontroler.IndeksWpisany(G().CurrentMag)) {
    case TWynikIndeksu::Pusty:
        return;
    case TWynikIndeksu::Brak:
        m_nazwaIndeksu->setText(QString());
        m_jm->setText(QString());
        PlaySoundCode(QStringLiteral("2"));
        UstawStatus(QStringLiteral("Podany indeks nie istnieje"));
        return;
    case TWynikIndeksu::Znaleziony:
        break;
    }
    cenyIndeksu();
    UstawStatus(QStringLiteral("OK"));
    const bool dnw = WierszWidoczny(QStringLiteral("dnrow_"), QStringLiteral("DNW"));
    // With the DNW row shown the line gets the zero rate, whatever else is set. Otherwise a code
    // without a rate of its own takes the item's VAT, and a code with one keeps what nowaPozycja
    // entered.
    m_kontroler.PrzyjmijIndeks(dnw                      ? TVatIndeksu::Zerowa
                               : m_vatRyczalt.isEmpty() ? TVatIndeksu::Indeksu
                                                        : TVatIndeksu::Zostaw);
    m_nazwaIndeksu->setText(m_linia.Indeks()->nazwa);
    m_jm->setText(m_linia.Indeks()->jm);
    // Deliveries and correctable lines both depend on the item, so both lists are replaced as soon
    // as it is accepted.
    zaladujDostawy();
    if (m_jestKorekta)
        zaladujKorygowane();
    indeksDodatki();
}

void TF_DokList::IloscWpisana() {
    if (!pozycjaEdytowana())
        return;
    // Two results are told apart here: nothing at all means there is no work to do, while an empty
    // quantity means the text was not a number and the user has to be told.
    const auto il = m_kontroler.IloscWpisana(false);
    if (!il)
        return;
    if (il->ilosc.ilosc.isEmpty()) {
        PlaySoundCode(QStringLiteral("8"));
        UstawStatus(QStringLiteral("Podana ilość nie jest liczbą"));
        return;
    }
    // The rules for choosing a delivery look at the quantity, so the list is loaded again after it
    // changes.
    zaladujDostawy();
    iloscDodatki();
    cenyIlosci();
    // Comes after cenyIlosci, so for a returned unit the price of the corrected line is the last
    // one written.
    zwrotDoKorygowanej();
    PobierzIndeksKlienta();
}

QString TF_DokList::iloscLinii(const QString& tekst) {
    return m_kontroler.Ilosc(tekst, false).ilosc;
}

void TF_DokList::zaladujDostawy(bool zawsze) {
    m_linia.UkryjDostawy();
    m_cbDostawy->clear();
    const TField& ind = m_poz->fieldByName(QStringLiteral("Indeks"));
    // The argument zawsze passes over the rules and the test for stock, but not over a missing
    // item, as deliveries are sought by it.
    if (ind.isNull() || (!zawsze && (!regula(QStringLiteral("Dostawy")) || !kartaMaStany()))) {
        m_cbDostawy->setVisible(false);
        return;
    }
    UstawStatus(QStringLiteral("Pobieranie pozycji stanu dla różnych dostaw..."));
    // The box gets one entry for each element in the same order, so a position in the box is also
    // a position in m_linia.Dostawy(); WybierzDostawe depends on that.
    const QList<TDostawa>& dostawy = m_linia.ZaladujDostawy(
        G().CurrentMag, int(m_poz->fieldByName(QStringLiteral("WK")).asInteger()), ind.asString());
    if (dostawy.isEmpty()) {
        PlaySoundCode(QStringLiteral("2"));
        UstawStatus(QStringLiteral("Brak dostaw dla danego indeksu"));
        m_cbDostawy->setVisible(false);
        return;
    }
    for (const TDostawa& d : dostawy)
        m_cbDostawy->addItem(QStringLiteral("%1  stan %2  z dnia %3  %4")
                                 .arg(Kwota(d.cenaZakupu), d.stan, DateText(d.data), d.nrPartii));
    // Points the box at the delivery the line already holds, as happens when a saved line is
    // edited.
    m_cbDostawy->setCurrentIndex(m_linia.Dostawa(m_poz->fieldByName(QStringLiteral("WybranaDostawaUID")).asString()));
    m_cbDostawy->setVisible(true);
    UstawStatus(QStringLiteral("Znalezionych dostaw: %1 ").arg(dostawy.size()));
}

void TF_DokList::zaladujKorygowane() {
    m_cbKorygowana->clear();
    if (!pozycjaEdytowana() || !m_dok->active() || m_dok->isEmpty())
        return;
    const TField& ind = m_poz->fieldByName(QStringLiteral("Indeks"));
    if (ind.isNull())
        return;
    // Looks for lines of the same code, client, WK and item in this warehouse; the present
    // document is passed too.
    const DbRows rows = StockDb::PozycjeDoKorekty(
        Conn(), G().CurrentMag, m_kodDok, int(m_dok->fieldByName(QStringLiteral("IDOdbiorcy")).asInteger()),
        int(m_poz->fieldByName(QStringLiteral("WK")).asInteger()), ind.asString(), m_dokUid);
    for (const DbRow& r : rows) {
        m_cbKorygowana->addItem(QStringLiteral("nr %1 z %2: %3 po %4")
                                    .arg(r.str(QStringLiteral("Nr_dokum")),
                                         DateText(r.date(QStringLiteral("Data_wystawienia"))),
                                         ObetnijIlosc(r.str(QStringLiteral("IloscBrutto")), 3),
                                         Kwota(r.money(QStringLiteral("Cena")).value_or(Currency()))),
                                r.str(QStringLiteral("UID")));
        // The raw price is kept beside the formatted text, so korygowanaPozycja writes the stored
        // value and does not have to read it back from the caption.
        m_cbKorygowana->setItemData(m_cbKorygowana->count() - 1, r.str(QStringLiteral("Cena")), kCenaKorygowanej);
    }
    const QString wybrana = m_poz->fieldByName(QStringLiteral("WybranaDostawaUID")).asString();
    // A line that does not yet point to a corrected one gives -1, and the box shows no choice.
    m_cbKorygowana->setCurrentIndex(m_cbKorygowana->findData(wybrana));
}

bool TF_DokList::zwrotKorekty() const {
    // A return needs a correction, a line being edited, a negative quantity and at least one line
    // to give it back to. When the list is empty, regula applies the ordinary delivery rules
    // instead.
    return m_jestKorekta && pozycjaEdytowana() && m_cbKorygowana->count() > 0 &&
           IloscUjemna(m_poz->fieldByName(QStringLiteral("IloscBrutto")).value());
}

void TF_DokList::korygowanaPozycja(int i) {
    if (!pozycjaEdytowana() || i < 0 || i >= m_cbKorygowana->count())
        return;
    // The same field holds a chosen delivery or a corrected line, which is why regula turns the
    // delivery rules off for returns.
    m_poz->fieldByName(QStringLiteral("WybranaDostawaUID")).setValue(m_cbKorygowana->itemData(i).toString());
    m_cbKorygowana->setCurrentIndex(i);
    // A returned unit goes back at the price it was sold at, unless a price was typed for it.
    if (zwrotKorekty() && !m_cenaWpisana) {
        m_poz->fieldByName(QStringLiteral("Cena")).setValue(m_cbKorygowana->itemData(i, kCenaKorygowanej));
        // Called as if the user had typed the price, so that the values depending on it follow.
        CenaWpisana();
    }
}

void TF_DokList::zwrotDoKorygowanej() {
    if (!zwrotKorekty())
        return;
    // A corrected line chosen earlier is kept; otherwise the first in the list is taken, which
    // exists because zwrotKorekty requires a list that is not empty.
    const int i = m_cbKorygowana->findData(m_poz->fieldByName(QStringLiteral("WybranaDostawaUID")).asString());
    korygowanaPozycja(i >= 0 ? i : 0);
}

void TF_DokList::WybierzDostawe(int row) {
    if (!pozycjaEdytowana() || row < 0 || row >= m_linia.Dostawy().size())
        return;
    // A copy and not a reference, as the calls below may load the deliveries again and replace the
    // list.
    const TDostawa d = m_linia.Dostawy().at(row);
    // A price that may only come from the list is the chosen delivery's.
    const bool kopiujCene = (m_metoda == 3 && (m_rodzaj == RdP() || m_wypelnicCenaZak)) || cenaZListy();
    // The price is copied with issue method 3, for a receipt or for a code that fills in purchase
    // prices, and whenever cenaZListy() says the price has to come from the list.
    if (kopiujCene) {
        m_poz->fieldByName(QStringLiteral("Cena")).setCurrency(d.cenaZakupu);
        CenaWpisana();
    }
    // The delivery is tied to the line only where the rules call for it and the item is kept in
    // stock; otherwise the choice serves the price alone.
    if (regula(QStringLiteral("ZapiszDostawe")) && kartaMaStany()) {
        m_poz->fieldByName(QStringLiteral("WybranaDostawaUID")).setValue(d.uid);
        if (m_rodzaj == RdP() && IloscUjemna(m_poz->fieldByName(QStringLiteral("IloscBrutto")).value())) {
            // A reversing receipt line gives the units back at the delivery's price, in the document's currency.
            const Currency cena = IsHomeCurrency(waluta()) ? d.cenaZakupu : DivByRateRound(d.cenaZakupu, kurs());
            // Replaces the price copied above, if any: the delivery's price is in the home
            // currency and is divided by the document's rate when the document is in another one.
            m_poz->fieldByName(QStringLiteral("Cena")).setCurrency(cena);
            CenaWpisana();
        }
    }
    // Keeps the box in step when the row was chosen by code or when the box was filled again
    // meanwhile.
    m_cbDostawy->setCurrentIndex(row);
}

void TF_DokList::CenaWpisana() {
    if (!pozycjaEdytowana())
        return;
    // Runs for a typed price and also for prices set by WybierzDostawe and korygowanaPozycja,
    // which call this method after writing the field.
    m_kontroler.CenaZmieniona();
    // Leaving the price: a new line's quantity is cut to the chosen delivery's stock when the rules say so.
    if (m_poz->state() == DataSetState::Insert && regula(QStringLiteral("SprawdzIlosc")) &&
        !m_poz->fieldByName(QStringLiteral("Cena")).isNull() && m_kontroler.IloscDoDostawy()) {
        // Reached for new lines alone; an existing line keeps its quantity when its price is left.
        // The quantity has already been changed here, so the message reports a fact and asks
        // nothing.
        PlaySoundCode(QStringLiteral("8"));
        UstawStatus(QStringLiteral("Stan w wybranej pozycji jest mniejszy niż żądana ilość. Ilość została dopasowana"));
    }
    cenaDodatki();
}

void TF_DokList::CenaBruttoWpisana() {
    if (!pozycjaEdytowana())
        return;
    m_kontroler.CenaBruttoZmieniona();
}

void TF_DokList::VatZmieniony() {
    if (!pozycjaEdytowana())
        return;
    // With a retail code the gross price is the given one and the net follows the new rate; with
    // others the net price is the starting point.
    if (m_detal)
        CenaBruttoWpisana();
    else
        CenaWpisana();
}

QString TF_DokList::brakPozycji() {
    auto f = [this](const char* n) -> TField& { return m_poz->fieldByName(QString::fromLatin1(n)); };
    // The save button can be pressed before the typed item was looked up. The lookup is done here,
    // so this method may change the line although it is asked about missing fields.
    if (!f("Indeks").isNull() && !m_linia.Indeks())
        IndeksWpisany();
    if (f("Indeks").isNull())
        return QStringLiteral("Indeks");
    if (f("IloscBrutto").isNull())
        return QStringLiteral("Ilość");
    if (f("Cena").isNull())
        return QStringLiteral("Cena");
    if (f("VAT").isNull())
        return QStringLiteral("VAT");
    // A "było" line has to say at what purchase price the goods stood, but only if the row is
    // shown to type it in and the item is kept in stock.
    if (f("WskaznikZmiany").asInteger() == -1 &&
        WierszWidoczny(QStringLiteral("dsrow_"), QStringLiteral("CenaZakupu")) && kartaMaStany() &&
        f("CenaZakupu").isNull())
        return QStringLiteral("Cena zakupu");
    return {};
}

void TF_DokList::przedZapisemPozycji(TDataSet& ds) {
    auto f = [&ds](const char* n) -> TField& { return ds.fieldByName(QString::fromLatin1(n)); };
    // The quantity is saved in the controller's form and not as typed. A text that gives no
    // quantity is left as it is, and an unchanged value is not written again.
    const QString il = iloscLinii(f("IloscBrutto").asString());
    if (!il.isEmpty() && il != f("IloscBrutto").asString())
        f("IloscBrutto").setValue(il);
    // Fills in a gross price that is still missing; a net price of 100.00 with 23% VAT gives
    // 123.00. A gross price already there is not touched, and when none can be worked out the
    // field stays null.
    if (f("CenaBrutto").isNull())
        if (const auto b = CenaBruttoZNetto(f("Cena").asCurrency(), f("VAT").asString()))
            f("CenaBrutto").setCurrency(*b);
    // A line without a chosen delivery points to itself, as nowaPozycja set it at the start.
    if (f("WybranaDostawaUID").isNull())
        f("WybranaDostawaUID").setValue(f("UID").value());
}

void TF_DokList::poZapisiePozycji() {
    // A sale should not go out at a zero price; the line stays as typed.
    if (m_ostrzezenieCenaZero && m_rodzaj == RdR() && m_fnDok == 2) {
        const auto c = m_poz->fieldByName(QStringLiteral("Cena")).asCurrency();
        // An empty price is not zero and gives no warning. The flag is cleared so that the message
        // comes once for each edit or new line.
        if (c && *c == Currency()) {
            m_ostrzezenieCenaZero = false;
            ShowDialog(dkUwaga, QStringLiteral("Cena ZERO na dokumentach sprzedaży nie powinna występować!"), dbZamknij,
                       nullptr, 6, QStringLiteral("NO BEEP"), true);
        }
    }
}

// ----------------------------------------------------------------------------------------- totals and credit

void TF_DokList::restartPodsumowania() {
    // The old figures go away at once, so that during the delay no totals of another document
    // stand beside the current row.
    wyczyscPodsumowanie();
    m_timer->stop();
    if (m_level >= 2)
        m_timer->start();
}

void TF_DokList::wyczyscPodsumowanie() {
    for (QLabel* l : m_sumy)
        l->clear();
    m_labDWartNetto->clear();
    m_labDWartBrutto->clear();
    m_labLimit->clear();
    m_labRoznica->clear();
    // Green is the resting colour; OdswiezPodsumowanie turns it to red when the limit is exceeded.
    m_labRoznica->setStyleSheet(QStringLiteral("background-color: #80FFC0"));
    m_panLimitInfo->setText(QStringLiteral("Zostało do wykorzystania"));
}

void TF_DokList::OdswiezPodsumowanie() {
    m_timer->stop();
    // A second call arriving while the queries below are running is dropped and does not mix its
    // figures with the first.
    if (m_timerBusy)
        return;
    m_timerBusy = true;
    // The destructor lowers the flag on every way out, an exception from a query included;
    // otherwise one failure would stop the totals for good.
    struct Reset {
        bool& b;
        ~Reset() { b = false; }
    } reset{m_timerBusy};
    wyczyscPodsumowanie();
    // Back to zero before the query, so a document without a summary is not measured against the
    // credit limit with the former document's value.
    m_wartoscBruttoDok = Currency();
    if (m_level < 2 || m_dokUid.isEmpty())
        return;
    PodsumowanieDokSprz();
    if (const auto p = StockDb::Podsumowanie(Conn(), m_dokUid)) {
        m_sumy.value(QStringLiteral("labIlosc"))->setText(p->ilosc);
        m_sumy.value(QStringLiteral("labNetto"))->setText(Kwota(p->netto));
        m_sumy.value(QStringLiteral("labVat"))->setText(Kwota(p->vat));
        m_sumy.value(QStringLiteral("labBrutto"))->setText(Kwota(p->brutto));
        m_sumy.value(QStringLiteral("labWaluta"))->setText(waluta());
        m_wartoscBruttoDok = p->brutto;
    }
    // The credit data take several more queries, so they are read when the lines are open and not
    // while the documents are browsed.
    if (m_level < 3 || !m_dok->active() || m_dok->isEmpty())
        return;
    const QVariant limitDok =
        StockDb::LimitDokumentu(Conn(), m_dokUid, SysVars ? SysVars->BiezacyOkres : QString(), G().JednFK);
    const QVariant limitKl =
        StockDb::LimitKlienta(Conn(), int(m_dok->fieldByName(QStringLiteral("IDOdbiorcy")).asInteger()), waluta(),
                              m_dok->fieldByName(QStringLiteral("Data_wystawienia")).asDateTime());
    // The client's limit is shown for information; the comparison below uses the document's limit.
    // A null limit leaves its label blank.
    if (const auto lk = Currency::fromVariant(limitKl))
        m_labLimit->setText(Kwota(*lk));
    if (const auto ld = Currency::fromVariant(limitDok)) {
        // With a limit of 1000.00 and a gross value of 1200.00 the field turns red and shows
        // -200.00. A value equal to the limit does not exceed it and shows 0.00.
        if (*ld < m_wartoscBruttoDok) {
            m_labRoznica->setStyleSheet(QStringLiteral("background-color: #FFC0C0"));
            m_panLimitInfo->setText(QStringLiteral("Limit przekroczony !"));
        }
        m_labRoznica->setText(Kwota(*ld - m_wartoscBruttoDok));
    }
    pokazAutoryzacje();
}

void TF_DokList::pokazAutoryzacje() {
    // Everything goes back to the undefined state first, so each early return leaves a correct
    // display.
    m_panAutoryzacja->setText(QStringLiteral("Autoryzacja niezdefiniowana"));
    m_listAutoryzacja->setVisible(false);
    m_btnAutoryzacja->setVisible(false);
    m_listAutoryzacja->clear();
    if (m_dokUid.isEmpty())
        return;
    const DbRows rows = StockDb::ListaAutoryzacji(Conn(), m_dokUid);
    if (rows.isEmpty())
        return;
    // The first row alone is examined for a choice already made; if it is marked, its amount and
    // days are shown and nothing is offered.
    if (rows.first().integer(QStringLiteral("Selected")) == 1) {
        m_panAutoryzacja->setText(QStringLiteral("Autoryzacja - kwota: %1 / dni: %2")
                                      .arg(Kwota(rows.first().money(QStringLiteral("KwotaMax")).value_or(Currency())),
                                           rows.first().str(QStringLiteral("DniMax"))));
        return;
    }
    m_panAutoryzacja->setText(QStringLiteral("Autoryzacja"));
    for (const DbRow& r : rows)
        m_listAutoryzacja->addItem(QStringLiteral("%1 / %2 dni / do %3")
                                       .arg(Kwota(r.money(QStringLiteral("KwotaMax")).value_or(Currency())),
                                            r.str(QStringLiteral("DniMax")),
                                            DateText(r.date(QStringLiteral("TerminWaznosci")))),
                                   r.value(QStringLiteral("ID")));
    // Nothing is chosen in advance, so the button cannot confirm an authorisation the user did not
    // pick.
    m_listAutoryzacja->setCurrentIndex(-1);
    m_listAutoryzacja->setVisible(true);
    m_btnAutoryzacja->setVisible(true);
}

void TF_DokList::WybierzAutoryzacje() {
    bool ok = false;
    // No choice gives -1, and data that is not a number leaves ok false; either ends with a sound
    // and no write, as does a window open for reading only.
    const int id = m_listAutoryzacja->currentIndex() < 0 ? -1 : m_listAutoryzacja->currentData().toInt(&ok);
    if (id < 0 || !ok || ReadOnly())
        PlaySoundCode(QStringLiteral("8"));
    else
        StockDb::WybierzAutoryzacje(Conn(), m_dokUid, id);
    // The authorisation and the limits are read again in both cases, so the panel shows what the
    // database holds.
    OdswiezPodsumowanie();
}

// ----------------------------------------------------------------------------------------- other operations

void TF_DokList::Szukaj(const QString& text) {
    // Searching can reload a list, so it waits until no row is being edited.
    if (m_kody->isEditing() || m_dok->isEditing() || m_poz->isEditing() || text.trimmed().isEmpty())
        return;
    const QString t = text.trimmed();
    bool found = false;
    if (m_level == 1) {
        bool ok = false;
        const int kod = t.toInt(&ok);
        // Codes are found by their number alone; a text that is not a number cannot match.
        found = ok && m_kody->locate({QStringLiteral("KodDok")}, {kod});
        if (found)
            m_grids[0]->setFocus();
        UstawStatus(found ? QStringLiteral("OK") : QStringLiteral("Nie znaleziono pozycji kodu dokumentu"));
    } else if (m_level == 2) {
        found = dodatkiSzukaj(t);
        if (found)
            m_grids[1]->setFocus();
        UstawStatus(found ? QStringLiteral("OK") : QStringLiteral("Nie znaleziono pozycji dokumentu"));
    } else if (m_level == 3) {
        // On the lines the text narrows the list instead of moving to a row, so a miss leaves it
        // empty. The filter stays until the documents are opened again.
        m_filtrPozycji = t;
        SetFilter(3);
        found = !m_poz->isEmpty();
        if (found)
            m_grids[2]->setFocus();
        UstawStatus(found ? QStringLiteral("OK") : QStringLiteral("Nie znaleziono pozycji dokumentu"));
    }
    if (!found)
        PlaySoundCode(QStringLiteral("2"));
}

void TF_DokList::FillReportParams(TReportRequest& r) const {
    // A document is current only from the documents level on.
    const bool maDokument = m_level >= 2 && !m_dokUid.isEmpty();
    r.Template.Dokument = QStringLiteral("D");
    if (maDokument && m_level <= 3) {
        r.Template.UID = m_dokUid;
        r.Template.Typ = m_rodzaj == 2 ? QStringLiteral("R") : QStringLiteral("P");
        r.Template.KodDokCenZak = m_kodDok;
    } else {
        // Without a current document the template gets a refusal in place of an identifier, so
        // that no print is made from a document left over from an earlier visit.
        r.Template.Refusal = TemplateRefusalPick;
    }
    r.AddWindowParam();
    // From the list of codes no report can be run; the parameters are left unset and the user sees
    // the reason.
    if (m_level != 2 && m_level != 3) {
        r.Refusal = QStringLiteral("Parametry do wydruku z okna dokumentów muszą być pobrane z bieżącego dokumentu !");
        return;
    }
    r.Params.SetValue(QStringLiteral("NrMag"), TReportRequest::Mag4(r.CurrentMag));
    r.Params.SetValue(QStringLiteral("Rodzaj"), m_rodzaj);
    // The code goes out under both the receipt and the issue key, whichever direction the document
    // has.
    r.Params.SetValue(QStringLiteral("KodDokP"), m_kodDok);
    r.Params.SetValue(QStringLiteral("KodDokR"), m_kodDok);
    r.Params.SetValue(QStringLiteral("NrDok"), maDokument ? m_nrDok : 0);
    // The window keeps no sales document of its own: the sales-document keys go out blank.
    r.Params.SetValue(QStringLiteral("Faktura1_TypDok"), QString());
    r.Params.SetValue(QStringLiteral("KodDok.NazwaRaportu"), m_nazwaRaportu);
    r.Params.SetValue(QStringLiteral("DokSprz_UID"), QString());
    r.Params.SetValue(QStringLiteral("DokTrans_UID"), maDokument ? m_dokUid : QString());
    r.Kierunek = m_rodzaj;
    // Asked for the sales reports, the window prints the sales document bound to its stock document, which it does
    // not hold: those reports are handed blank keys.
    if (r.OwnerClass.compare(QLatin1String("TF_tbl_DokSprzedazy"), Qt::CaseInsensitive) == 0) {
        // The window name is changed before AddWindowParam is called again, and the keys set above
        // are then overwritten with blank ones, so nothing of the stock document is passed on as a
        // sales document.
        r.Window = QStringLiteral("TF_tbl_DokSprzedazy");
        r.AddWindowParam();
        r.Params.SetValue(QStringLiteral("NrMag"), TReportRequest::Mag4(-1));
        r.Params.SetValue(QStringLiteral("Faktura1_TypDok"), QString());
        r.Params.SetValue(QStringLiteral("NrDok"), 0);
        r.Params.SetValue(QStringLiteral("DokSprz_UID"), QString());
        r.Kierunek = 2;
    }
}

// Opens the lines of one given document, walking the same path as a user: codes, direction, code,
// documents, lines. It returns false when the code is not listed or the lines could not be
// reached, for example because a row is being edited.
bool TF_DokList::ShowDocument(const QString& uid, bool isIssue, int kodDok) {
    if (uid.isEmpty())
        return false;
    // Enough steps to reach the codes from any level; a step that has nowhere to go does nothing.
    for (int i = 0; i < 3; ++i)
        btnLeftClick();
    UstawRodzaj(isIssue);
    if (!m_kody->locate({QStringLiteral("KodDok")}, {kodDok}))
        return false;
    // Brings the code's members up to date before the documents query, which is built from
    // m_kodDok.
    kodyScrolled();
    // Set after UstawRodzaj, because opening the codes clears this filter.
    m_filtrDodatkowy = uid;
    btnRightClick();
    m_filtrDodatkowy = uid; // the level keeps showing that one document
    SetFilter(2);
    // Sets m_dokUid from the single document found, which the query of the lines needs in the next
    // step.
    dokScrolled();
    btnRightClick();
    return m_level == 3;
}

void TF_DokList::ZmienZatwierdzenie(bool odtwierdz) {
    // Approval exists for receipts alone, as in the context menu, and is not changed during an
    // edit.
    if (!m_dok->active() || m_dok->isEmpty() || m_dok->isEditing() || m_rodzaj != RdP())
        return;
    if (ReadOnly()) {
        ShowInformation(Msg(QStringLiteral("MSGBOX_2")));
        return;
    }
    // Withdrawing approval writes 0 and giving it writes 1. The description for the change log
    // names both states, the old one as 1 - nowy: withdrawing reads "z: 1 dla 0".
    const int nowy = odtwierdz ? 0 : 1;
    const QString opis =
        QStringLiteral("Zmiana statusu ZATWIERDZONY z: %1 dla %2 dla nr %3 (UID=%4) z dnia %5 dla odbiorcy ID=%6")
            .arg(1 - nowy)
            .arg(nowy)
            .arg(m_dok->fieldByName(QStringLiteral("Nr_dokum")).asInteger())
            .arg(m_dokUid, DateText(m_dok->fieldByName(QStringLiteral("Data_wystawienia")).asDate()))
            .arg(m_dok->fieldByName(QStringLiteral("IDOdbiorcy")).asInteger());
    // The change goes through the traced route, so the description is passed along with the
    // statement and its parameters: the document's identifier and the new state.
    MakeTracedChanges(QStringLiteral("tblDokTrans"), opis, StockDb::ZatwierdzenieSql(), {m_dokUid, nowy == 1});
    RequeryKeepRow(m_dok);
}

void TF_DokList::WystawDokumentSprzedazy() {
    if (m_dokUid.isEmpty() || m_level < 2) {
        PlaySoundCode(QStringLiteral("8"));
        return;
    }
    // The sales document is made by whoever set the hook. The row is read again only after a
    // reported success, so that its new link is shown.
    auto& hook = WystawDokSprzedazyHook();
    if (hook && hook(m_dokUid))
        RequeryKeepRow(m_dok);
}

void TF_DokList::PoprawKurs() {
    // The button is already disabled for the home currency, but the condition is repeated here
    // because the method can be called without it.
    if (m_dokUid.isEmpty() || IsHomeCurrency(waluta()) || m_dok->isEditing())
        return;
    // The window returns once the user has chosen; the rate chosen goes to the document at once.
    PoprawKursDokumentu(waluta(), m_dokUid, true, m_dok->fieldByName(QStringLiteral("Data_wystawienia")).asDate());
    // The header is read again only if the new rate was really applied.
    if (StockDb::ZastosujKursDokMag(Conn(), m_dokUid))
        RequeryKeepRow(m_dok);
}

} // namespace kalvero
