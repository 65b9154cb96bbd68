/*
 * Shows and edits clients in one window: a grid over q_Klienci and nine tab pages that follow its
 * current row. Constant tables describe the rows of the form pages, the build methods turn them
 * into edits bound to that data set, and the constructor hooks its events. After a load, a scroll
 * or the end of an edit, afterScroll takes the row's UID and number into m_uid and m_idOdbiorcy,
 * and the bank accounts, detail lists, note and permits are read by these. The scroll hook is
 * silent during editing and loading, so the methods that end such a phase call afterScroll
 * themselves.
 */
#include "FU_tbl_Klienci.h"
#include "U_NewRow.h"

#include "FU_DBNav.h"
#include "FU_DBObject.h"
#include "FU_Dialog.h"
#include "FU_KlientLista.h"
#include "FU_Search.h"
#include "FU_tsl_Grupy.h"
#include "FU_tsl_Slownik.h"
#include "U_AsortTreeUi.h"
#include "U_Common.h"
#include "U_DataSet.h"
#include "U_DataSetModel.h"
#include "U_DataSetRows.h"
#include "U_FormPage.h"
#include "U_Globals.h"
#include "U_GrupyMask.h"
#include "U_KlienciDb.h"
#include "U_KlientDetail.h"
#include "U_KlientEditors.h"
#include "U_Languages.h"
#include "U_MasterDataDb.h"
#include "U_MyDB.h"
#include "U_NavDispatch.h"
#include "U_Sounds.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"
#include "U_WinManager.h"
#include "U_WinPrefs.h"
#include "ZorvEditors.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTableView>
#include <QUuid>
#include <QVBoxLayout>

namespace kalvero {

namespace {

// Takes a dictionary's data source from MyDB under the name DataSourceNameFor makes of the table
// name. Without a database module the result is null, so the form can still be built, with lookups
// that have no list.
TDataSource* moduleSource(const char* name) {
    return MyDB ? MyDB->DataSource(TMyDB::DataSourceNameFor(QString::fromLatin1(name))) : nullptr;
}

// Reads a field that the row may lack: a data set without it gives an empty text, so a caller
// cannot tell a missing field from an empty one by the result.
QString str(const TDataSet& d, const char* field) {
    const TField* f = d.findField(QString::fromLatin1(field));
    return f ? f->asString() : QString();
}

using namespace mdrow;

// The client's page.
const TMDRowDef kKontrahent[] = {
    Digits(0, 0, "ID", "IDOdbiorcy", 9),
    Own(0, 1, "ID płatnika", "IDPlatnika"),
    Edit(1, 0, "ID u klienta", "ID_UKlienta", 10),
    Check(1, 1, "Aktualny", "Aktualny"),
    Lookup(2, 0, "Typ", "Typ_Klienta", "tsl_TypyKL", "Typ_Klienta", "Nazwa", "TF_tsl_TypyKL"),
    Lookup(2, 1, "Status", "StatusKlienta", "tsl_StatusKlienta", "Symbol", "Opis", "TF_tsl_StatusKlienta"),
    Edit(3, 0, "Akronim", "Akronim", 15),
    Upper(4, 0, "Firma", "Nazwa_Firmy", 255, 2),
    Edit(5, 0, "Ulica", "Ulica", 50, 2),
    Edit(6, 0, "Kod pocztowy", "Kod_Pocztowy", 10),
    Upper(6, 1, "Miasto", "Miasto", 40),
    Lookup(7, 0, "Kraj", "IDKraju", "tsl_Kraje", "IDKraju", "Nazwa", "TF_tsl_Kraje"),
    Lookup(7, 1, "Język", "IDJezyka", "tsl_Kraje", "IDKraju", "Nazwa", "TF_tsl_Kraje"),
    Edit(8, 0, "NIP", "NIP", 19),
    Edit(8, 1, "REGON", "REGON", 14),
    Edit(9, 0, "PESEL", "PESEL", 11),
    Check(9, 1, "Podmiot powiązany", "PodmPow"),
    Edit(10, 0, "Telefon", "Telefon", 16),
    Edit(10, 1, "Fax", "Fax", 16),
    Edit(11, 0, "Komórka", "TelKom", 14),
    Edit(11, 1, "E-MAIL", "EMAIL", 50),
    Edit(12, 0, "WWW", "WWW", 50),
    Edit(12, 1, "ILN/GLN", "ILN", 13),
    Edit(13, 0, "ILN - kod aktywności", "ILN_ActivityCode", 3),
    Edit(13, 1, "Data oświadczenia", "Data_Oswiadczenia", 10),
    Edit(14, 0, "Data wydania KSK", "DataWydaniaKSK", 10),
};

// The trade terms' page; "gminy" and "dokSp" are the window's own lists.
const TMDRowDef kHandlowe[] = {
    Lookup(0, 0, "Blokada klienta", "BlokadaKlienta", "tsl_BlokadaKlienta", "Symbol", "Opis", "TF_tsl_BlokadaKlienta"),
    Lookup(0, 1, "Segment rynku", "SymbolRynku", "tsl_Segmenty", "SymbolRynku", "Nazwa", "TF_tsl_Segmenty"),
    Lookup(1, 0, "Region", "Region", "tsl_Regiony", "Nazwa", "Nazwa", "TF_tsl_Regiony"),
    Lookup(1, 1, "Sposób zapłaty", "SposobZaplaty", "tsl_SposobyZap", "Nazwa", "Nazwa", "TF_tsl_SposobyZap"),
    Digits(2, 0, "Limit dni zwłoki w zapłatach", "LimitDniSprzedTowaru", 3),
    Check(2, 1, "Pobierz limit z płatnika", "PobierzLimitZPlatnika"),
    Digits(3, 0, "Dni do zapłaty", "IloscDniDoZaplaty", 4),
    Own(3, 1, "Ubezpieczenie kontraktu", "UbezpKontr"),
    Upper(4, 0, "Przedstawiciel", "Przedstawiciel", 30),
    Own(4, 1, "Obsł. pracownik", "Pracownik"),
    Edit(5, 0, "Grupa kap.", "Grupa", 10),
    Edit(5, 1, "Kanał", "Kanal", 10),
    Edit(6, 0, "Obszar", "Obszar", 15),
    Edit(6, 1, "Zrzeszenie", "Zrzeszenie", 15),
    Edit(7, 0, "Hasło dostępu", "HasloDostepu", 50),
    Own(7, 1, "Grupy", "Grupy"),
    Lookup(8, 0, "Trasa", "Trasa", "tsl_Trasy", "Nr", "Nazwa", "TF_tsl_Trasy"),
    Digits(8, 1, "Nr na trasie", "NrNaTrasie", 4),
    Lookup(9, 0, "Symbol gminy", "IDGminy", "gminy", "Symbol", "NazwaP", "TfGminy"),
    Lookup(9, 1, "Typ dok. sprz.", "DomyslnyTypDokSprz", "dokSp", "VAR_Name", "VAR_ValueT"),
};

// Own bank, currency and identity document, above the client's bank accounts.
const TMDRowDef kBankWlasny[] = {
    Lookup(0, 0, "Domyślny bank własny", "DomyslnyBankWlasny", "tsl_BankiWlasne", "ID", "Nazwa", "TF_tsl_BankiWlasne"),
    Lookup(0, 1, "Domyślna waluta", "DomyslnaWaluta", "tsl_Waluta", "IDWaluty", "IDWaluty", "TF_tsl_Waluta"),
    Own(1, 0, "Dokument tożsamości", "DokToz_rodzaj"),
    Edit(1, 1, "nr", "DokToz_nr", 13),
    Edit(2, 0, "wydany dnia", "DokToz_datawydania", 10),
    Upper(2, 1, "przez", "DokToz_wydanyprzez", 50),
    Own(3, 0, "Zezwolenia klienta", "Zezwolenia"),
};

} // namespace

// The four detail tabs as data: caption, data set, SQL, key field, grid columns, edit rows, the
// column to start from and the defaults of a new row. The list is built once, on the first call,
// and lives as long as the program, so references to its entries stay valid. The order is part of
// the contract: buildPages makes tabs 5 to 8 from it, and EditStateChanged locks the first two
// entries by their position.
const std::vector<TKlientDetailDef>& KlientDetailDefs() {
    static const std::vector<TKlientDetailDef> defs{
        {"&5. Stałe indeksy",
         "q_KlienciStaleIndeksy",
         &KlienciSql::StaleIndeksy,
         "IDOdbiorcy",
         {"WK=WK", "Indeks=Indeks", "Nazwa=Nazwa", "JM=JM", "Ilosc=Ilość", "Cena=Cena", "Opis=Opis"},
         {"$WK=WK", "#Indeks=Indeks", "Ilosc=Ilość", "Cena=Cena",
          "NumerPom=Numer pomocniczy (np. numer licznika klienta)", "%Cykliczny=Cykliczność", "DataOd=Cykliczność od",
          "DataDo=do", "!ProwadziStan=prowadzić stan", "Stan=Stan", "DataStanu=Data stanu", "*Opis=Opis"},
         "WK",
         [](TDataSet& d, const QVariant& klient, const QString& wk) {
             d.fieldByName(QStringLiteral("IDOdbiorcy")).setValue(klient);
             // An empty warehouse code is stored as null, not as zero; "12" becomes the number 12.
             // Text that is not a number would come out of toInt as 0.
             d.fieldByName(QStringLiteral("WK")).setValue(wk.isEmpty() ? QVariant() : QVariant(wk.toInt()));
             d.fieldByName(QStringLiteral("Cena")).setValue(QStringLiteral("0"));
         }},
        {"&6. Limity ważności",
         "q_LimityWaznosciTowaru",
         &KlienciSql::LimityWaznosci,
         "IDOdbiorcy",
         {"Asort=Asortyment", "WK=WK", "Indeks=Indeks", "Nazwa=Nazwa", "LimitProcent=Limit %"},
         {"@Asortyment=Asortyment", "$WK=WK", "#Indeks=Indeks", "LimitProcent=Limit %"},
         "Asortyment",
         [](TDataSet& d, const QVariant& klient, const QString&) {
             d.fieldByName(QStringLiteral("IDOdbiorcy")).setValue(klient);
         }},
        {"&7. Limity kredytowe",
         "q_KlienciLimityKredytowe",
         &KlienciSql::LimityKredytowe,
         "IDOdbiorcy",
         {"LimitKredytowy=Limit kredytowy", "DataOd=Data od", "DataDo=data do", "Nieaktualny=Nieaktualny"},
         {"LimitKredytowy=Limit kredytowy", "&Waluta=Waluta", "DataOd=Data od", "DataDo=data do",
          "!Nieaktualny=Nieaktualny"},
         "LimitKredytowy",
         [](TDataSet& d, const QVariant& klient, const QString&) {
             d.fieldByName(QStringLiteral("IDOdbiorcy")).setValue(klient);
             d.fieldByName(QStringLiteral("Nieaktualny")).setValue(false);
             // The limit's currency starts as the system's own one from SysVars; PLN stands in
             // when the system variables are not loaded or name no currency.
             const QString wal = SysVars && !SysVars->WAL.isEmpty() ? SysVars->WAL : QStringLiteral("PLN");
             d.fieldByName(QStringLiteral("Waluta")).setValue(wal);
             // The limit starts today at midnight, so the value holds a bare date without the hour
             // of entry.
             d.fieldByName(QStringLiteral("DataOd")).setValue(QDateTime(Clock::today(), QTime(0, 0)));
         }},
        {"&8. Indeksy wydane",
         "q_KlienciIndeksyWydane",
         &KlienciSql::IndeksyWydane,
         "IDODbiorcy",
         {"DataWydania=Data wydania", "WK=WK", "Indeks=Indeks", "Nazwa=Nazwa", "Ilosc=Ilość", "Cena=Cena netto",
          "Wz=Wz", "Opis=Opis"},
         {"$WK=WK", "#Indeks=Indeks", "Ilosc=Ilość", "Cena=Cena netto", "DataWydania=Data wydania", "Opis=Opis",
          "!Wz=wystawiono na Wz"},
         "WK",
         [](TDataSet& d, const QVariant& klient, const QString& wk) {
             d.fieldByName(QStringLiteral("IDODbiorcy")).setValue(klient);
             // As with the fixed indexes, an empty warehouse code stays null, so that it is not
             // taken for warehouse 0.
             d.fieldByName(QStringLiteral("WK")).setValue(wk.isEmpty() ? QVariant() : QVariant(wk.toInt()));
             d.fieldByName(QStringLiteral("Cena")).setValue(QStringLiteral("0"));
             d.fieldByName(QStringLiteral("DataWydania")).setValue(QDateTime(Clock::today(), QTime(0, 0)));
         }},
    };
    return defs;
}

// --- the client window ---

TF_tbl_Klienci::TF_tbl_Klienci(QWidget* parent)
    : TMDWindow(QStringLiteral("F_tbl_Klienci"), QStringLiteral("KONTRAHENCI"), parent),
      m_loader(TMainTabLoader::ForTable(QStringLiteral("tblKlienci"))) {
    // The order of the next steps matters: the data sets are declared first, Build then takes
    // q_Klienci by its name, and only after that does DataSet() have something to hand to the
    // loader and to the hooks below.
    DeclareKlienciDataSets();
    Build(QStringLiteral("q_Klienci"));
    m_loader.setDataSet(DataSet());
    SetGridColumns({QStringLiteral("IDOdbiorcy"), QStringLiteral("Akronim"), QStringLiteral("Nazwa_Firmy"),
                    QStringLiteral("Miasto"), QStringLiteral("NIP")},
                   {QStringLiteral("ID"), QStringLiteral("Akronim"), QStringLiteral("Firma"), QStringLiteral("Miasto"),
                    QStringLiteral("NIP")});
    DbConnection* c = MyDB ? &MyDB->AdoConn1() : nullptr;
    // The list of sales document types belongs to this window and gets only its SQL here;
    // FormCreateData opens it. It has to exist before buildPages, because listSource wraps it in a
    // data source while the trade page is being built.
    m_dokSp = new TDataSet(c, this);
    m_dokSp->setSQL(TypyDokSprzedazySql());
    // This is the module's shared data set, not a copy: the bank dictionary window works on the
    // same rows, which is why afterScroll has to cancel an edit left open there. Without a
    // database it is null, and each use tests for that.
    m_banki = MyDB ? MyDB->DataSet(QStringLiteral("tsl_Banki")) : nullptr;
    // The pages come before the hooks below, since afterScroll and newClientDefaults write to the
    // title, the links, the group label and the other widgets made here.
    buildPages();
    if (TDataSet* ds = DataSet()) {
        // A new client left without a number gets the next one from the database.
        LeaveEmptyToDatabase(ds, QStringLiteral("IDOdbiorcy"));
        ds->OnNewRecord = [this](TDataSet& d) { newClientDefaults(d); };
        // Quiet in two cases. During an edit the row's place does not mean a new client, and
        // during a load the data set passes over many rows, each of which would re-read all the
        // detail lists. Whoever ends such a phase calls afterScroll once.
        ds->AfterScroll = [this](TDataSet& d) {
            if (!d.isEditing() && !m_loading)
                afterScroll();
        };
        // An existing client without a warehouse gets the current one as soon as it is edited; a
        // number already there is kept. New rows get theirs in newClientDefaults.
        ds->AfterEdit = [](TDataSet& d) {
            if (d.fieldByName(QStringLiteral("Nr_Mag")).isNull())
                d.fieldByName(QStringLiteral("Nr_Mag")).setValue(G().CurrentMag);
        };
        ShowWithCurrency(ds, QStringLiteral("UbezpKontr"), QStringLiteral("UbezpKontrWal"));
    }
    ShowGroupsOfRow(m_grupy, [this] { afterScroll(); });
    CheckBeforeUpdate([this] { return CheckBeforeSave(); });
    Navigator()->OnAfterClick = [this](QObject*, int button) {
        // The tax number as it was when editing began, to tell a real change from moved hyphens.
        if (button == navbEDIT && DataSet() && DataSet()->isEditing())
            m_nipPrzedEdycja = NipBezKresek(str(*DataSet(), "NIP"));
        if (button == navbUPDATE || button == navbCANCEL || button == navbDELETE)
            attachmentsCleanUp();
    };
    // Replaces the navigator's idle message with the number of clients. The number is asked of the
    // database each time, hence the tests first: a hidden window, a row being edited or a message
    // that is not the idle one costs no query.
    Navigator()->OnSetMsgText = [this](QObject*, QString& text, bool idle) {
        if (!idle || !isVisible() || !DataSet() || DataSet()->isEditing() || !MyDB)
            return;
        try {
            text = QStringLiteral("OK, pozycji ogółem: (%1)").arg(LiczbaKlientow(MyDB->AdoConn1()));
        } catch (...) {
            // The count is only a courtesy; the message stays as it was.
            LogCaughtError(QStringLiteral("TF_tbl_Klienci.LiczbaKlientow"), std::current_exception());
        }
    };
    // Browsing: the client's own tabs wait for Edit, the detail lists and the note are usable.
    Panel()->setEnabled(true);
    m_tab1->setEnabled(false);
    m_tab2->setEnabled(false);
    m_ownBank->setEnabled(false);
    if (Grid())
        Grid()->setMinimumHeight(150);
    resize(900, 720);
}

// Cuts the ties by which others could still call this window while it goes away: the signals of
// its edits and the callbacks stored in the data sets.
TF_tbl_Klienci::~TF_tbl_Klienci() {
    // Closing moves the focus out of the edits; their leave-checks must not run on a window being destroyed.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->blockSignals(true);
    // These callbacks captured the window's pointer. A data set that scrolls or starts a row after
    // the window is gone would otherwise call into a destroyed object; the same goes for the
    // detail lists' new-row callbacks below.
    if (TDataSet* ds = DataSet()) {
        ds->OnNewRecord = nullptr;
        ds->AfterScroll = nullptr;
        ds->AfterEdit = nullptr;
    }
    for (TKlientDetail* d : m_details)
        if (d->DataSet())
            d->DataSet()->OnNewRecord = nullptr;
}

// Adds the pages in a fixed order, and other code knows them by index: 0 client, 1 trade terms, 2
// other, 3 files, 4 to 7 the detail lists, 8 the note. A page put in between shifts the numbers
// tested below and in afterScroll. The trade page must be built before the third one, because it
// returns the permits button placed there.
void TF_tbl_Klienci::buildPages() {
    buildTitle();
    m_pages = new QTabWidget(Panel());
    // Every page's tab is in sight, none behind the scroll arrows: the window is as wide as its tabs.
    m_pages->setUsesScrollButtons(false);
    m_pages->setObjectName(QStringLiteral("pcKlienci"));
    PanelLayout()->addWidget(m_pages, 0, 0);
    buildClientPage();
    QPushButton* btnZezw = buildTradePage();
    buildOtherPage(btnZezw);

    // Tab 4: attached files.
    m_files = TF_DBObject::AddPage(m_pages, this, DataSet(), QStringLiteral("tbl_KlienciObj"),
                                   QStringLiteral("&4. Dokumenty opisowe"));

    // Tabs 5 to 8: the detail lists.
    for (const TKlientDetailDef& def : KlientDetailDefs()) {
        auto* d = new TKlientDetail(def, this);
        // Kept in the order of the definitions, so that position 0 is tab 5 and position 1 is tab
        // 6 when EditStateChanged locks them.
        m_details << d;
        m_pages->addTab(d, QString::fromUtf8(def.zakladka));
    }
    buildNotePage();

    // The file list, the note and the employee's name are read when their page comes into view.
    // While the page stays open, afterScroll reads them again for each new client; for a hidden
    // page that work is left out.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        Try([this, page] {
            if (page == 3 && m_files)
                m_files->RefreshFileList();
            else if (page == 8)
                readNote();
            else if (page == 1)
                readEmployee();
        });
    });
}

// Turns a list name from the row tables into a data source. "gminy" and "dokSp" are this window's
// own data sets, each wrapped in a new source owned by the window; any other name is looked up in
// MyDB and may give null. The data set behind an own name must exist before the rows are made.
TDataSource* TF_tbl_Klienci::listSource(const char* list) {
    if (qstrcmp(list, "gminy") == 0)
        return new TDataSource(m_gminy, this);
    if (qstrcmp(list, "dokSp") == 0)
        return new TDataSource(m_dokSp, this);
    return moduleSource(list);
}

void TF_tbl_Klienci::buildTitle() {
    m_titlePanel = new QWidget(this);
    m_titlePanel->setObjectName(QStringLiteral("panTytul"));
    auto* th = new QHBoxLayout(m_titlePanel);
    th->setContentsMargins(2, 2, 2, 2);
    m_title = new QLabel(m_titlePanel);
    m_title->setObjectName(QStringLiteral("lblTytul"));
    QFont hf = m_title->font();
    hf.setBold(true);
    m_title->setFont(hf);
    th->addWidget(m_title, 1);
    m_lblWWW = new QLabel(QStringLiteral("www"), m_titlePanel);
    m_lblWWW->setObjectName(QStringLiteral("lblWWW"));
    m_lblWWW->setToolTip(QStringLiteral("odwiedź stronę"));
    m_lblEMail = new QLabel(QStringLiteral("e-mail"), m_titlePanel);
    m_lblEMail->setObjectName(QStringLiteral("lblEMail"));
    m_lblEMail->setToolTip(QStringLiteral("wyślij pocztę"));
    for (QLabel* l : {m_lblWWW, m_lblEMail}) {
        // Set to rich text for good, because afterScroll switches the text between a plain word
        // and an anchor; the anchor is what makes linkActivated fire.
        l->setTextFormat(Qt::RichText);
        l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        th->addWidget(l);
    }
    // The labels never hand a link to the desktop themselves: only the checked address is opened.
    connect(m_lblWWW, &QLabel::linkActivated, this, [this] { OpenWWW(); });
    connect(m_lblEMail, &QLabel::linkActivated, this, [this] { OpenEMail(); });
    MainLayout()->insertWidget(0, m_titlePanel);
}

// Tab 1: the client.
void TF_tbl_Klienci::buildClientPage() {
    m_tab1 = new QWidget(m_pages);
    auto* g = new QGridLayout(m_tab1);
    // The rows come from the table, and the edits needed later are then found by object name: "ed"
    // and the field, so NIP is edNIP. A field renamed in the table must be renamed in these
    // look-ups as well. The payer is the only row of this table built by the window itself, so the
    // callback need not look at the name.
    MDRows(
        m_tab1, g, kKontrahent, Source(), [this](const char* l) { return listSource(l); },
        [this](const char*) { return payerRow(); });
    m_id = FormWidget<TZorv_DBEdit>(m_tab1, "edIDOdbiorcy");
    m_nip = FormWidget<TZorv_DBEdit>(m_tab1, "edNIP");
    connect(FormWidget<TZorv_DBEdit>(m_tab1, "edKod_Pocztowy"), &QLineEdit::editingFinished, this,
            [this] { Try([this] { PostalCodeLeft(); }); });
    // The last row of the table is 14; the empty row 15 takes the spare height, so the fields stay
    // together at the top.
    g->setRowStretch(15, 1);
    m_pages->addTab(m_tab1, QStringLiteral("&1. Kontrahent"));
}

// The payer's number and the button that looks a client up for it.
QWidget* TF_tbl_Klienci::payerRow() {
    m_platnik = MDEdit(m_tab1, QStringLiteral("IDPlatnika"), Source(), 10);
    MDDigits(m_platnik, 10);
    auto* btnPlatnik = new QPushButton(QStringLiteral("Szukaj"), m_tab1);
    btnPlatnik->setObjectName(QStringLiteral("btnSzukajPlatnika"));
    connect(btnPlatnik, &QPushButton::clicked, this, [this, btnPlatnik] {
        if (F_Search)
            Try([btnPlatnik] { F_Search->ShowSearch(QStringLiteral("tblKlienci"), false, btnPlatnik); });
    });
    // Entering the payer of a new client takes the client found in the search window.
    m_platnik->installEventFilter(this);
    // Two events work together on this edit: on entry, eventFilter may fill it from the search
    // window, and on leaving, PayerLeft copies the payer's data to a new client.
    connect(m_platnik, &QLineEdit::editingFinished, this, [this] { Try([this] { PayerLeft(); }); });
    auto* pr = new QWidget(m_tab1);
    auto* ph = new QHBoxLayout(pr);
    ph->setContentsMargins(0, 0, 0, 0);
    ph->addWidget(m_platnik);
    ph->addWidget(btnPlatnik);
    return pr;
}

// Tab 2: trade terms; the button of the client's permits is made here, for the next tab.
QPushButton* TF_tbl_Klienci::buildTradePage() {
    m_tab2 = new QWidget(m_pages);
    auto* g2 = new QGridLayout(m_tab2);
    // The visible communes, each name indented by its level; F2 opens the communes window.
    m_gminy = new TDataSet(MyDB ? &MyDB->AdoConn1() : nullptr, this);
    // Created and given its SQL before MDRows, because the commune row asks listSource for a
    // source on this very data set. The rows come later, when FormCreateData opens it.
    m_gminy->setSQL(GminyWidoczneSql());
    MDRows(
        m_tab2, g2, kHandlowe, Source(), [this](const char* l) { return listSource(l); },
        [this](const char* f) -> QWidget* {
            // Three rows of the table are built by the window: insurance, employee and groups. The
            // last is the fallback, so a further own row without a branch here would show the
            // groups a second time.
            if (qstrcmp(f, "UbezpKontr") == 0)
                return insuranceRow();
            return qstrcmp(f, "Pracownik") == 0 ? employeeRow() : groupsRow();
        });
    m_limit = FormWidget<TZorv_DBEdit>(m_tab2, "edLimitDniSprzedTowaru");
    // The box decides who sets the limit: ticked, the number of days comes from the payer and the
    // client's own field is greyed; cleared, the field opens again. Reacting to the click shows
    // this at once, before the row is saved.
    FormWidget<TZorv_DBCheckBox>(m_tab2, "cbPobierzLimitZPlatnika")->OnCBClick = [this](QObject*) {
        refreshLimitEnabled();
    };
    // The access word agreed with the client is never shown in the clear.
    TZorv_DBEdit* haslo = FormWidget<TZorv_DBEdit>(m_tab2, "edHasloDostepu");
    // Access words are kept in small letters, so the edit's habit of raising the first letter has
    // to be off; it would work against the handler below.
    haslo->UCase1stLetter = false;
    haslo->setEchoMode(QLineEdit::Password);
    haslo->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
    // Forces small letters while typing. textEdited comes from the user's edits and not from
    // setText, so the correction does not call itself, and a value shown from the row is left as
    // it is.
    connect(haslo, &QLineEdit::textEdited, haslo, [haslo](const QString& t) {
        if (t != t.toLower()) {
            // setText sends the cursor to the end, so its place is kept and put back. With "aBc"
            // and the cursor after the B, the text becomes "abc" and the cursor stays at 2 instead
            // of jumping to 3.
            const int pos = haslo->cursorPosition();
            haslo->setText(t.toLower());
            haslo->setCursorPosition(pos);
        }
    });
    // The window is its parent for now, as the page it belongs to is not built yet; buildOtherPage
    // hands it to the row of permits.
    auto* btnZezw = new QPushButton(QStringLiteral("Pokaż"), this);
    btnZezw->setObjectName(QStringLiteral("btnZezwolenia"));
    connect(btnZezw, &QPushButton::clicked, this, [this] { Try([this] { PokazZezwolenia(); }); });
    g2->setRowStretch(10, 1);
    m_pages->addTab(m_tab2, QStringLiteral("&2. Handlowe"));
    return btnZezw;
}

// The contract's insurance: the amount and its currency.
QWidget* TF_tbl_Klienci::insuranceRow() {
    // A table row takes one widget, so the amount and its currency share a container. They are two
    // fields of the client's row, UbezpKontr and UbezpKontrWal.
    auto* ub = new QWidget(m_tab2);
    auto* uh = new QHBoxLayout(ub);
    uh->setContentsMargins(0, 0, 0, 0);
    uh->addWidget(MDEdit(ub, QStringLiteral("UbezpKontr"), Source(), 16));
    uh->addWidget(MDLookup(ub, QStringLiteral("UbezpKontrWal"), Source(), moduleSource("tsl_Waluta"),
                           QStringLiteral("IDWaluty"), QStringLiteral("IDWaluty"), QStringLiteral("TF_tsl_Waluta")));
    return ub;
}

// The employee who looks after the client, chosen in the search window.
QWidget* TF_tbl_Klienci::employeeRow() {
    // The edit here is not bound to a field. The client's row holds only the employee's UID, and
    // readEmployee turns it into a name to show, so any code that changes the UID has to call
    // readEmployee afterwards.
    auto* pracRow = new QWidget(m_tab2);
    auto* prh = new QHBoxLayout(pracRow);
    prh->setContentsMargins(0, 0, 0, 0);
    // Read-only, but it takes the focus: entering it takes the employee the search window found.
    m_pracownik = new QLineEdit(pracRow);
    m_pracownik->setObjectName(QStringLiteral("edPracownik"));
    m_pracownik->setMinimumWidth(160);
    m_pracownik->setReadOnly(true);
    m_pracownik->installEventFilter(this);
    auto* btnPrac = new QPushButton(QStringLiteral("Szukaj"), pracRow);
    btnPrac->setObjectName(QStringLiteral("btnSzukajPracownika"));
    connect(btnPrac, &QPushButton::clicked, this, [this, btnPrac] {
        if (F_Search)
            Try([btnPrac] { F_Search->ShowSearch(QStringLiteral("tblPracownicy"), false, btnPrac); });
    });
    auto* btnPracDel = new QPushButton(QStringLiteral("Usuń"), pracRow);
    btnPracDel->setObjectName(QStringLiteral("btnUsunPracownika"));
    connect(btnPracDel, &QPushButton::clicked, this, [this] { clearEmployee(); });
    prh->addWidget(m_pracownik, 1);
    prh->addWidget(btnPrac);
    prh->addWidget(btnPracDel);
    return pracRow;
}

// The client's groups and the button that chooses them.
QWidget* TF_tbl_Klienci::groupsRow() {
    // Starts with the description of an empty mask; afterScroll replaces it with that of the row's
    // Grupy field.
    m_grupy = new QLabel(GrupyMask::Opis(0), m_tab2);
    m_grupy->setObjectName(QStringLiteral("lblGrupy"));
    auto* btnGrupy = new QPushButton(QStringLiteral("&Wybierz"), m_tab2);
    btnGrupy->setObjectName(QStringLiteral("btnGrupy"));
    connect(btnGrupy, &QPushButton::clicked, this,
            [this] { Try([this] { PokazWybierzGrupy(QStringLiteral("tblKlienci"), DataSet(), true, 0); }); });
    auto* grRow = new QWidget(m_tab2);
    auto* gh = new QHBoxLayout(grRow);
    gh->setContentsMargins(0, 0, 0, 0);
    gh->addWidget(m_grupy);
    gh->addWidget(btnGrupy);
    return grRow;
}

// Tab 3: own bank, currency, identity document and the client's bank accounts.
void TF_tbl_Klienci::buildOtherPage(QPushButton* btnZezw) {
    TDataSource* src = Source();
    auto* p3 = new QWidget(m_pages);
    auto* v3 = new QVBoxLayout(p3);
    // Only this upper part is switched with the edit state. The account grid and its button lie
    // outside it, so the accounts can be opened while the client is merely browsed.
    m_ownBank = new QWidget(p3);
    m_ownBank->setObjectName(QStringLiteral("panBankWlasny"));
    auto* g3 = new QGridLayout(m_ownBank);
    MDRows(
        m_ownBank, g3, kBankWlasny, src, [this](const char* l) { return listSource(l); },
        [this, src, btnZezw](const char* f) -> QWidget* {
            if (qstrcmp(f, "Zezwolenia") == 0)
                return btnZezw;
            // Every own row of this table other than the permits ends here. The field stores the
            // number, and the list shows its text: 2 in the row reads as "paszport".
            return MDIntList(m_ownBank, QStringLiteral("DokToz_rodzaj"), src,
                             {{1, QStringLiteral("dowód osobisty")},
                              {2, QStringLiteral("paszport")},
                              {3, QStringLiteral("prawo jazdy")}});
        });
    v3->addWidget(m_ownBank);
    auto* bankGrid = MakeBrowseGrid(p3, QStringLiteral("dbgBanki"));
    if (m_banki) {
        auto* bm = new TDataSetModel(new TDataSource(m_banki, this), this);
        bankGrid->setModel(bm);
        FollowCurrentRow(bankGrid, bm);
        // Shows two columns, Nazwa and Konto, whatever else the table has; the names are compared
        // without regard to case, and a column without a field is hidden. It runs again after each
        // reset or layout change, because the columns may then be different ones.
        auto cols = [bm, bankGrid] {
            for (int c = 0; c < bm->columnCount(); ++c) {
                TField* f = bm->fieldOfColumn(c);
                const bool shown = f && (f->FieldName.compare(QLatin1String("Nazwa"), Qt::CaseInsensitive) == 0 ||
                                         f->FieldName.compare(QLatin1String("Konto"), Qt::CaseInsensitive) == 0);
                bankGrid->setColumnHidden(c, !shown);
            }
        };
        connect(bm, &QAbstractItemModel::modelReset, this, cols);
        connect(bm, &QAbstractItemModel::layoutChanged, this, cols);
    }
    bankGrid->horizontalHeader()->setStretchLastSection(true);
    v3->addWidget(bankGrid, 1);
    auto* btnBanki = new QPushButton(QStringLiteral("Edycja"), p3);
    btnBanki->setObjectName(QStringLiteral("btnBanki"));
    // Needs a client to stand on, so an unopened or empty list does nothing. The dictionary is
    // then given the client's UID, by which the accounts are tied to the client; if the window did
    // not open or is of another type, the cast gives null and nothing is set.
    connect(btnBanki, &QPushButton::clicked, this, [this] {
        if (!DataSet() || !DataSet()->active() || DataSet()->isEmpty())
            return;
        Try([this] {
            if (auto* w = dynamic_cast<TF_tsl_Slownik*>(ShowMyForm(QStringLiteral("TF_tsl_Banki"))))
                w->UstawKlienta(m_uid);
        });
    });
    v3->addWidget(btnBanki, 0, Qt::AlignLeft);
    m_pages->addTab(p3, QStringLiteral("&3. Inne"));
}

// Tab 9: the note.
void TF_tbl_Klienci::buildNotePage() {
    auto* p9 = new QWidget(m_pages);
    auto* v9 = new QVBoxLayout(p9);
    m_memo = new QPlainTextEdit(p9);
    m_memo->setObjectName(QStringLiteral("memUwagi"));
    m_memo->setEnabled(false);
    v9->addWidget(m_memo, 1);
    auto* bh = new QHBoxLayout();
    m_popraw = new QPushButton(QStringLiteral("Popraw"), p9);
    m_popraw->setObjectName(QStringLiteral("btnPopraw"));
    m_zapisz = new QPushButton(QStringLiteral("Zapisz"), p9);
    m_zapisz->setObjectName(QStringLiteral("btnZapisz"));
    m_anuluj = new QPushButton(QStringLiteral("Anuluj"), p9);
    m_anuluj->setObjectName(QStringLiteral("btnAnuluj"));
    // The state of the Save button doubles as the mark that a note is being edited: the closing
    // question below and NotatkaZapisz both test it. Code that starts or ends the editing of a
    // note must keep it right.
    m_zapisz->setEnabled(false);
    m_anuluj->setEnabled(false);
    connect(m_popraw, &QPushButton::clicked, this, [this] { Try([this] { NotatkaPopraw(); }); });
    connect(m_zapisz, &QPushButton::clicked, this, [this] { Try([this] { NotatkaZapisz(); }); });
    connect(m_anuluj, &QPushButton::clicked, this, [this] { Try([this] { NotatkaAnuluj(); }); });
    // The note is typed into the page's own field: closing asks before dropping what was typed.
    AddOwnEdit([this] { return m_zapisz->isEnabled(); },
               [this] {
                   m_memo->setEnabled(false);
                   m_zapisz->setEnabled(false);
                   m_anuluj->setEnabled(false);
               });
    bh->addWidget(m_popraw);
    bh->addWidget(m_zapisz);
    bh->addWidget(m_anuluj);
    bh->addStretch(1);
    v9->addLayout(bh);
    m_pages->addTab(p9, QStringLiteral("&9. Notatki"));
}

// The one way in for the client list, used at the start, for all records and for search results.
// If the loader fails, the flag is restored on the way out and afterScroll is not reached.
void TF_tbl_Klienci::LoadMainTab(const QString& sql, bool allRows, const QVariantList& params) {
    {
        // Opening the list and finding the previous client again each scroll; the details are read once, after.
        const QScopedValueRollback<bool> loading(m_loading, true);
        m_loader.LoadMainTab(sql, allRows, params);
    }
    afterScroll();
}

// A search result for the client list goes through LoadMainTab, so that the details are read once
// at the end. Results meant for another data set keep the base window's handling.
void TF_tbl_Klienci::LoadSearchResult(TDataSet* target, const QString& sql, const QVariantList& params) {
    if (target == DataSet())
        LoadMainTab(sql, false, params);
    else
        TMDWindow::LoadSearchResult(target, sql, params);
}

bool TF_tbl_Klienci::GetAllRecords() {
    return Try([this] { LoadMainTab(QString(), true); });
}

// Opens the data in an order that counts: the dictionaries and the accounts first, the clients
// last. Loading the clients ends in afterScroll, which filters the accounts by client only if they
// are already open.
void TF_tbl_Klienci::FormCreateData() {
    if (MyDB) {
        for (const char* name :
             {"tsl_TypyKL", "tsl_StatusKlienta", "tsl_BlokadaKlienta", "tsl_Kraje", "tsl_Segmenty", "tsl_Regiony",
              "tsl_SposobyZap", "tsl_Trasy", "tsl_BankiWlasne", "tsl_Waluta", "tsl_KartMag", "tbl_KlienciObj"})
            if (TDataSet* d = MyDB->DataSet(QString::fromLatin1(name)))
                OpenTable(d, false);
        if (TDataSet* own = MyDB->DataSet(QStringLiteral("tsl_BankiWlasne"))) {
            // Only the current warehouse's own banks can be chosen: in warehouse 3 the filter
            // reads NrMag = 3. The number is taken when the window is created, so a later change
            // of warehouse does not alter this filter.
            own->setFilter(QStringLiteral("NrMag = %1").arg(G().CurrentMag));
            own->setFiltered(true);
        }
        if (m_banki) {
            OpenTable(m_banki, false);
            m_banki->setFiltered(true);
        }
    }
    m_dokSp->open();
    m_gminy->open();
    LoadMainTab(QString(), false);
    m_pages->setCurrentIndex(0);
}

void TF_tbl_Klienci::FormActivate() {
    // Re-reading passes over other rows on its way back: that is no change of client.
    m_requerying = true;
    // Another window may have changed the clients, so the list is read again on return. A row
    // being edited is left alone, as reading again would disturb it.
    if (DataSet() && DataSet()->active() && !IsEditing(DataSet())) {
        const QScopedValueRollback<bool> loading(m_loading, true);
        RunOptional(QStringLiteral("TF_tbl_Klienci.RequeryKeepRow"), [this] { RequeryKeepRow(DataSet()); });
    }
    // Cleared before the closing afterScroll: if the window now stands on another client after
    // all, that call must be able to see the change and close the bank dictionary.
    m_requerying = false;
    // The communes may have been changed in their own window meanwhile.
    if (m_gminy->active())
        RequeryKeepRow(m_gminy);
    afterScroll();
}

QString TF_tbl_Klienci::Tytul() const {
    return m_title->text();
}

QString TF_tbl_Klienci::GroupLabel() const {
    return m_grupy->text();
}

QString TF_tbl_Klienci::EmployeeName() const {
    return m_pracownik->text();
}

// Gives the report the current client's number and all rows of the list. An empty list sends a
// null number rather than 0, and while a row is being edited the print is refused and no
// parameters are set.
void TF_tbl_Klienci::FillReportParams(TReportRequest& r) const {
    TDataSet* ds = DataSet();
    if (!ds || !ds->active() || RefusePrintWhileEditing(r, ds))
        return;
    r.Params.SetValue(QStringLiteral("IDODbiorcy"),
                      ds->isEmpty() ? QVariant()
                                    : QVariant(int(ds->fieldByName(QStringLiteral("IDOdbiorcy")).asInteger())));
    r.Params.SetValue(QStringLiteral("Klienci_Lista"), DataSetRowMaps(ds));
}

// Brings everything outside the bound edits in line with the current row: the keys, the accounts'
// filter, the links, the title, the groups and the detail lists. It can be called at any time, and
// an unopened data set is simply passed over.
void TF_tbl_Klienci::afterScroll() {
    TDataSet* ds = DataSet();
    if (!ds || !ds->active())
        return;
    // A new row in an empty list counts as a client too, hence the test for editing. Without a row
    // the UID is empty and the number 0, which the note and the permits use as their key.
    const bool has = !ds->isEmpty() || ds->isEditing();
    m_uid = has ? str(*ds, "UID") : QString();
    m_idOdbiorcy = has ? int(ds->fieldByName(QStringLiteral("IDOdbiorcy")).asInteger()) : 0;
    if (m_banki && m_banki->active()) {
        // The client's bank accounts; the UID is the server's text, quotes cannot reach the filter.
        QString uid = m_uid;
        m_banki->setFilter(QStringLiteral("UID_MainTab = '%1'").arg(uid.remove(QLatin1Char('\''))));
        m_banki->setFiltered(true);
        // An open bank dictionary was editing the previous client's accounts: its pending changes go and it
        // closes, so nothing is saved under the wrong client.
        if (m_bankiUid != m_uid && !m_requerying) {
            // Remembered even when no dictionary is open, so that the next comparison is made
            // against the client last shown and not an older one.
            m_bankiUid = m_uid;
            if (QWidget* w = FindOpenForm(QStringLiteral("TF_tsl_Banki"))) {
                // The edit is cancelled before the window closes, so that closing finds no pending
                // change to save or to ask about.
                if (m_banki->isEditing())
                    m_banki->cancel();
                CloseMyForm(w);
            }
        }
    }
    m_www = has ? AdresWWW(str(*ds, "WWW")) : QUrl();
    m_email = has ? AdresEMail(str(*ds, "EMAIL")) : QUrl();
    // The "#" only makes the word clickable. What opens is the address kept in m_www or m_email,
    // so a row without a valid one shows a plain word.
    m_lblWWW->setText(m_www.isValid() ? QStringLiteral("<a href=\"#\">www</a>") : QStringLiteral("www"));
    m_lblEMail->setText(m_email.isValid() ? QStringLiteral("<a href=\"#\">e-mail</a>") : QStringLiteral("e-mail"));
    m_title->setText(has ? AddQuotes(str(*ds, "Nazwa_Firmy")) : QString());
    if (m_pages->currentIndex() == 3 && m_files)
        m_files->RefreshFileList();
    m_grupy->setText(GrupyMask::Opis(has ? ds->fieldByName(QStringLiteral("Grupy")).asInteger() : 0));
    // The lists get -1 when there is no client, because 0 is already in use as the number of a new
    // client that has none yet.
    for (TKlientDetail* d : m_details)
        d->Load(has ? m_idOdbiorcy : -1);
    refreshLimitEnabled();
    if (m_pages->currentIndex() == 8)
        readNote();
    if (m_pages->currentIndex() == 1)
        readEmployee();
}

// Fills a new row and resets by hand what afterScroll would otherwise set, since the scroll hook
// is silent while a row is edited. Without this the title, links and keys would still be those of
// the previous client.
void TF_tbl_Klienci::newClientDefaults(TDataSet& d) {
    if (F_Search)
        RunOptional(QStringLiteral("TF_tbl_Klienci.CloseResult"), [] { F_Search->CloseResult(); });
    // The UID is made here and not by the database, so the new client has a key before it is
    // saved; the file list is refreshed at the end for this new UID.
    m_uid = QUuid::createUuid().toString().toUpper();
    d.fieldByName(QStringLiteral("UID")).setValue(m_uid);
    // Zero stands for a client without a number. The same holds for m_idOdbiorcy, and the note
    // cannot be edited until the number is above zero.
    d.fieldByName(QStringLiteral("IDOdbiorcy")).setValue(0);
    d.fieldByName(QStringLiteral("Nr_Mag")).setValue(G().CurrentMag);
    d.fieldByName(QStringLiteral("Aktualny")).setValue(1);
    d.fieldByName(QStringLiteral("PobierzLimitZPlatnika")).setValue(0);
    d.fieldByName(QStringLiteral("Grupy")).setValue(0);
    m_idOdbiorcy = 0;
    m_www = QUrl();
    m_email = QUrl();
    m_lblWWW->setText(QStringLiteral("www"));
    m_lblEMail->setText(QStringLiteral("e-mail"));
    m_title->clear();
    if (m_files)
        Guarded([this] { m_files->RefreshFileList(); });
}

// Asks before the tax number of a client with ledger turnover is changed; false stops the save.
// New rows pass without a question, since only the Edit state is checked, and so does a client
// without turnover in the current period.
bool TF_tbl_Klienci::CheckBeforeSave() {
    TDataSet* ds = DataSet();
    if (!ds || ds->state() != DataSetState::Edit || !MyDB)
        return true;
    // Both sides are compared without hyphens, so a change from "12-3" to "123" is no change and
    // neither queries the ledger nor asks. The earlier value was kept when Edit was clicked.
    const QString nip = NipBezKresek(m_nip->text());
    if (nip == m_nipPrzedEdycja)
        return true;
    const QString okres = SysVars ? SysVars->BiezacyOkres : QString();
    if (KlientObrotyFK(MyDB->AdoConn1(), m_idOdbiorcy, okres) < 1)
        return true;
    const int answer =
        ShowDialog(dkUwaga, QStringLiteral("\nDany kontrahent ma obroty w FK. Czy napewno zmieniać NIP ?"),
                   dbTak | dbNie, nullptr, 2, QString(), true);
    // Only a clear yes lets the save go on; closing the question in another way counts as no.
    return answer == mrYes;
}

// Copies the tax number and the firm's name from the payer into a client being added. For an
// existing client nothing is overwritten, and an unknown payer changes nothing either.
void TF_tbl_Klienci::PayerLeft() {
    TDataSet* ds = DataSet();
    if (!ds || !MyDB || m_platnik->text().trimmed().isEmpty())
        return;
    const auto info = PobierzInfoDlaOdbiorcy(MyDB->AdoConn1(), m_platnik->text());
    if (!info || !IsNewRow(ds))
        return;
    // A payer without a tax number leaves null in the field, not an empty text.
    ds->fieldByName(QStringLiteral("NIP")).setValue(info->NIP.isEmpty() ? QVariant() : QVariant(info->NIP));
    ds->fieldByName(QStringLiteral("Nazwa_Firmy")).setValue(info->Nazwa_Firmy);
}

// Fills in the town from the postal code, for new clients only, so that leaving the field in an
// existing row does not replace its town. A code that gives no town leaves what was typed.
void TF_tbl_Klienci::PostalCodeLeft() {
    TDataSet* ds = DataSet();
    TField* kod = ds ? ds->findField(QStringLiteral("Kod_Pocztowy")) : nullptr;
    if (!kod || !MyDB || !IsNewRow(ds))
        return;
    // The edit has only just been left, and its text may not be in the record yet. The bound edits
    // are asked to write it first, as the code is read from the field below and not from the edit.
    emit ds->updateRecordRequested();
    if (kod->asString().trimmed().isEmpty())
        return;
    const QString miasto = PobierzMiasto(MyDB->AdoConn1(), kod->asString());
    if (!miasto.isEmpty())
        ds->fieldByName(QStringLiteral("Miasto")).setValue(miasto);
}

void TF_tbl_Klienci::OpenWWW() {
    if (!m_www.isValid())
        return;
    OpenWithDesktop(m_www);
}

void TF_tbl_Klienci::OpenEMail() {
    if (!m_email.isValid())
        return;
    OpenWithDesktop(m_email);
}

// Reads the note and puts the page back into its browsing state: text locked, Save and Cancel off.
// m_noteExists tells a stored empty note from none at all, which both look the same on the page.
// Correcting is offered only for a saved client with a number.
void TF_tbl_Klienci::readNote() {
    m_noteExists = false;
    QString text;
    if (MyDB && m_idOdbiorcy > 0) {
        const auto n = Notatka(MyDB->AdoConn1(), m_idOdbiorcy);
        m_noteExists = n.has_value();
        text = n.value_or(QString());
    }
    m_memo->setPlainText(text);
    m_memo->setEnabled(false);
    m_zapisz->setEnabled(false);
    m_anuluj->setEnabled(false);
    m_popraw->setEnabled(DataSet() && !IsNewRow(DataSet()) && m_idOdbiorcy > 0);
}

// The note has its own editing, apart from the client's row, so write access is checked here
// rather than by the navigator.
void TF_tbl_Klienci::NotatkaPopraw() {
    if (!CheckWriteAccess() || m_idOdbiorcy <= 0)
        return;
    m_memo->setEnabled(true);
    m_zapisz->setEnabled(true);
    m_anuluj->setEnabled(true);
    m_popraw->setEnabled(false);
    m_memo->setFocus();
}

void TF_tbl_Klienci::NotatkaZapisz() {
    if (!m_zapisz->isEnabled())
        return;
    if (!CheckWriteAccess())
        return;
    try {
        ZapiszNotatke(MyDB->AdoConn1(), m_idOdbiorcy, m_memo->toPlainText());
    } catch (...) {
        ShowNotSaved(true); // the note stays open with what was typed
        // Passed on so that Try, around the button's handler, learns of the failure. The lines
        // that lock the note are skipped, so Save can be pressed again.
        throw;
    }
    ShowNotSaved(false);
    m_noteExists = true;
    m_memo->setEnabled(false);
    m_zapisz->setEnabled(false);
    m_anuluj->setEnabled(false);
    m_popraw->setEnabled(true);
    // Save had the focus and is now disabled, so the focus is given a definite place.
    m_popraw->setFocus();
}

void TF_tbl_Klienci::NotatkaAnuluj() {
    ShowNotSaved(false);
    // Reading the stored note again both drops the typed text and restores the buttons, so nothing
    // has to be remembered from before the edit.
    readNote();
    m_popraw->setFocus();
}

// Looks up the name for the UID in the row, which costs a query; that is why it runs for the
// visible trade page or after a change of employee. Without a row the field is emptied.
void TF_tbl_Klienci::readEmployee() {
    QString name;
    if (MyDB && DataSet() && DataSet()->active() && (!DataSet()->isEmpty() || DataSet()->isEditing()))
        name = NazwaPracownika(MyDB->AdoConn1(), str(*DataSet(), "UID_tblPracownicy"));
    m_pracownik->setText(name);
}

// The client's own limit can be edited unless the row says to take it from the payer. With no row
// to ask, the field is left enabled.
void TF_tbl_Klienci::refreshLimitEnabled() {
    TDataSet* ds = DataSet();
    const bool fromPayer = ds && ds->active() && (!ds->isEmpty() || ds->isEditing()) &&
                           ds->fieldByName(QStringLiteral("PobierzLimitZPlatnika")).asBoolean();
    m_limit->setEnabled(!fromPayer);
}

// Opens the permits window for the current client. A user without the right to its menu item gets
// no window and no message.
void TF_tbl_Klienci::PokazZezwolenia() {
    if (!MyDB || PrawoDoMenu(MyDB->AdoConn1(), QStringLiteral("miSL_ZezwoleniaKlienta")) == 0)
        return;
    auto* w = dynamic_cast<TF_KlientLista*>(ShowMyForm(QStringLiteral("TF_tsl_ZezwoleniaKlienta")));
    // The client is set only in a window that really came up; the cast also gives null for one of
    // another type.
    if (w && w->isVisible())
        w->UstawKlienta(m_idOdbiorcy);
}

// Runs after a save, a cancel or a delete, and works by UID because a new client may not have a
// number yet. With no client there is nothing to tidy.
void TF_tbl_Klienci::attachmentsCleanUp() {
    if (!MyDB || m_uid.isEmpty())
        return;
    KlienciObjClear(MyDB->AdoConn1(), m_uid);
}

// Switches the window between browsing and editing. Only the client's own fields are locked while
// browsing; the panel itself stays enabled, because disabling it would also shut the detail lists,
// the files and the note.
void TF_tbl_Klienci::EditStateChanged(bool inEdit) {
    Panel()->setEnabled(true);
    m_tab1->setEnabled(inEdit);
    m_tab2->setEnabled(inEdit);
    m_ownBank->setEnabled(inEdit);
    // The web and mail links rest during an edit: their addresses were taken from the row before
    // it and may no longer match what is typed.
    m_titlePanel->setEnabled(!inEdit);
    // Positions 0 and 1 are the fixed indexes and the validity limits, in the order of
    // KlientDetailDefs. They cannot be changed while the client's row is open; the two other lists
    // are not locked here.
    m_details.value(0)->SetLocked(inEdit);
    m_details.value(1)->SetLocked(inEdit);
    TDataSet* ds = DataSet();
    const bool inserting = ds && IsNewRow(ds);
    // The number can be typed only while the client is being added, since the detail lists, the
    // note and the permits are found by it. The coloured background shows that it is open.
    m_id->setEnabled(inserting);
    m_id->setStyleSheet(inserting ? QStringLiteral("QLineEdit { background: #80FFC0; }") : QString());
    m_popraw->setEnabled(!inserting && m_idOdbiorcy > 0);
    if (inEdit) {
        // The first page must be in front before the focus is set, as both edits that may receive
        // it lie there.
        m_pages->setCurrentIndex(0);
        if (inserting)
            m_id->setFocus();
        else
            m_platnik->setFocus();
        refreshLimitEnabled();
    } else {
        if (F_Search)
            RunOptional(QStringLiteral("TF_tbl_Klienci.CloseResult"), [] { F_Search->CloseResult(); });
        // The scroll hook was silent during the edit, so the keys may still be those of a new
        // client that was cancelled. This call brings them back to the row now current.
        afterScroll();
    }
}

// Works only within an edit, so the button and the Delete key cannot touch a row that is merely
// browsed.
void TF_tbl_Klienci::clearEmployee() {
    if (DataSet() && DataSet()->isEditing()) {
        DataSet()->fieldByName(QStringLiteral("UID_tblPracownicy")).clear();
        readEmployee();
    }
}

void TF_tbl_Klienci::takeEmployee() {
    if (!F_Search || !DataSet() || !DataSet()->isEditing())
        return;
    // Only a result of the employees' register names an employee.
    const TZorv_SearchInfoItem* def = F_Search->Definition();
    if (!def || def->Table.compare(QLatin1String("tblPracownicy"), Qt::CaseInsensitive) != 0)
        return;
    const QVariant uid = F_Search->GetResultValue(QStringLiteral("UID"));
    // A search closed without a choice leaves the employee already set; removing one is the task
    // of clearEmployee.
    if (uid.isNull() || uid.toString().isEmpty())
        return;
    DataSet()->fieldByName(QStringLiteral("UID_tblPracownicy")).setValue(uid);
    readEmployee();
}

// Links the search window with the two fields it serves. Entering a field takes the result found,
// and the focus event still goes on to the base class, so the edit gets the focus as usual.
bool TF_tbl_Klienci::eventFilter(QObject* o, QEvent* e) {
    if (o == m_pracownik && e->type() == QEvent::FocusIn)
        RunOptional(QStringLiteral("TF_tbl_Klienci.takeEmployee"), [this] { takeEmployee(); });
    if (o == m_pracownik && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        clearEmployee();
        // The key is used up even when nothing was cleared, so Delete in the employee's field does
        // not reach other handlers.
        return true;
    }
    // Taken only for a new client: in an existing row, merely passing through the field must not
    // replace its payer with an old search result.
    if (o == m_platnik && e->type() == QEvent::FocusIn && F_Search && DataSet() && IsNewRow(DataSet()))
        RunOptional(QStringLiteral("TF_tbl_Klienci.AssignResultToField"), [this] {
            F_Search->AssignResultToField(DataSet()->findField(QStringLiteral("IDPlatnika")),
                                          QStringLiteral("IDOdbiorcy"));
        });
    return TMDWindow::eventFilter(o, e);
}

void TF_tbl_Klienci::keyPressEvent(QKeyEvent* e) {
    // F3 copies the keys of the search result into the row being edited. Outside an edit it goes
    // to the base window like any other key.
    if (e->key() == Qt::Key_F3 && F_Search && DataSet() && DataSet()->isEditing()) {
        Try([this] { F_Search->CopyKeysToRecord(DataSet()); });
        return;
    }
    TMDWindow::keyPressEvent(e);
}

} // namespace kalvero
