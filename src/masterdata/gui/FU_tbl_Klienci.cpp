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

TDataSource* moduleSource(const char* name) {
    return MyDB ? MyDB->DataSource(TMyDB::DataSourceNameFor(QString::fromLatin1(name))) : nullptr;
}

QString str(const TDataSet& d, const char* field) {
    const TField* f = d.findField(QString::fromLatin1(field));
    return f ? f->asString() : QString();
}

void digitsOnly(QLineEdit* e, int digits) {
    e->setMaxLength(digits);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digits)), e));
}

} // namespace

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
             const QString wal = SysVars && !SysVars->WAL.isEmpty() ? SysVars->WAL : QStringLiteral("PLN");
             d.fieldByName(QStringLiteral("Waluta")).setValue(wal);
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
    DeclareKlienciDataSets();
    Build(QStringLiteral("q_Klienci"));
    m_loader.setDataSet(DataSet());
    SetGridColumns({QStringLiteral("IDOdbiorcy"), QStringLiteral("Akronim"), QStringLiteral("Nazwa_Firmy"),
                    QStringLiteral("Miasto"), QStringLiteral("NIP")},
                   {QStringLiteral("ID"), QStringLiteral("Akronim"), QStringLiteral("Firma"), QStringLiteral("Miasto"),
                    QStringLiteral("NIP")});
    DbConnection* c = MyDB ? &MyDB->AdoConn1() : nullptr;
    m_dokSp = new TDataSet(c, this);
    m_dokSp->setSQL(TypyDokSprzedazySql());
    m_banki = MyDB ? MyDB->DataSet(QStringLiteral("tsl_Banki")) : nullptr;
    buildPages();
    if (TDataSet* ds = DataSet()) {
        ds->OnNewRecord = [this](TDataSet& d) { newClientDefaults(d); };
        ds->AfterScroll = [this](TDataSet& d) {
            if (!d.isEditing() && !m_loading)
                afterScroll();
        };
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

TF_tbl_Klienci::~TF_tbl_Klienci() {
    // Closing moves the focus out of the edits; their leave-checks must not run on a window being destroyed.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->blockSignals(true);
    if (TDataSet* ds = DataSet()) {
        ds->OnNewRecord = nullptr;
        ds->AfterScroll = nullptr;
        ds->AfterEdit = nullptr;
    }
    for (TKlientDetail* d : m_details)
        if (d->DataSet())
            d->DataSet()->OnNewRecord = nullptr;
}

void TF_tbl_Klienci::buildPages() {
    TDataSource* src = Source();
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
        l->setTextFormat(Qt::RichText);
        l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        th->addWidget(l);
    }
    // The labels never hand a link to the desktop themselves: only the checked address is opened.
    connect(m_lblWWW, &QLabel::linkActivated, this, [this] { OpenWWW(); });
    connect(m_lblEMail, &QLabel::linkActivated, this, [this] { OpenEMail(); });
    MainLayout()->insertWidget(0, m_titlePanel);

    m_pages = new QTabWidget(Panel());
    m_pages->setObjectName(QStringLiteral("pcKlienci"));
    PanelLayout()->addWidget(m_pages, 0, 0);

    // Tab 1: the client.
    m_tab1 = new QWidget(m_pages);
    auto* g = new QGridLayout(m_tab1);
    m_id = MDEdit(m_tab1, QStringLiteral("IDOdbiorcy"), src, 9);
    digitsOnly(m_id, 9);
    MDRow(g, 0, 0, QStringLiteral("ID"), m_id);
    m_platnik = MDEdit(m_tab1, QStringLiteral("IDPlatnika"), src, 10);
    digitsOnly(m_platnik, 10);
    auto* btnPlatnik = new QPushButton(QStringLiteral("Szukaj"), m_tab1);
    btnPlatnik->setObjectName(QStringLiteral("btnSzukajPlatnika"));
    connect(btnPlatnik, &QPushButton::clicked, this, [this, btnPlatnik] {
        if (F_Search)
            Try([btnPlatnik] { F_Search->ShowSearch(QStringLiteral("tblKlienci"), false, btnPlatnik); });
    });
    // Entering the payer of a new client takes the client found in the search window.
    m_platnik->installEventFilter(this);
    connect(m_platnik, &QLineEdit::editingFinished, this, [this] { Try([this] { PayerLeft(); }); });
    auto* pr = new QWidget(m_tab1);
    auto* ph = new QHBoxLayout(pr);
    ph->setContentsMargins(0, 0, 0, 0);
    ph->addWidget(m_platnik);
    ph->addWidget(btnPlatnik);
    MDRow(g, 0, 1, QStringLiteral("ID płatnika"), pr);
    MDRow(g, 1, 0, QStringLiteral("ID u klienta"), MDEdit(m_tab1, QStringLiteral("ID_UKlienta"), src, 10));
    MDRow(g, 1, 1, QStringLiteral("Aktualny"), MDCheck(m_tab1, QStringLiteral("Aktualny"), src));
    MDRow(g, 2, 0, QStringLiteral("Typ"),
          MDLookup(m_tab1, QStringLiteral("Typ_Klienta"), src, moduleSource("tsl_TypyKL"),
                   QStringLiteral("Typ_Klienta"), QStringLiteral("Nazwa"), QStringLiteral("TF_tsl_TypyKL")));
    MDRow(g, 2, 1, QStringLiteral("Status"),
          MDLookup(m_tab1, QStringLiteral("StatusKlienta"), src, moduleSource("tsl_StatusKlienta"),
                   QStringLiteral("Symbol"), QStringLiteral("Opis"), QStringLiteral("TF_tsl_StatusKlienta")));
    MDRow(g, 3, 0, QStringLiteral("Akronim"), MDEdit(m_tab1, QStringLiteral("Akronim"), src, 15));
    MDRow(g, 4, 0, QStringLiteral("Firma"), MDEdit(m_tab1, QStringLiteral("Nazwa_Firmy"), src, 255, true), 2);
    MDRow(g, 5, 0, QStringLiteral("Ulica"), MDEdit(m_tab1, QStringLiteral("Ulica"), src, 50), 2);
    TZorv_DBEdit* kod = MDEdit(m_tab1, QStringLiteral("Kod_Pocztowy"), src, 10);
    connect(kod, &QLineEdit::editingFinished, this, [this] { Try([this] { PostalCodeLeft(); }); });
    MDRow(g, 6, 0, QStringLiteral("Kod pocztowy"), kod);
    MDRow(g, 6, 1, QStringLiteral("Miasto"), MDEdit(m_tab1, QStringLiteral("Miasto"), src, 40, true));
    MDRow(g, 7, 0, QStringLiteral("Kraj"),
          MDLookup(m_tab1, QStringLiteral("IDKraju"), src, moduleSource("tsl_Kraje"), QStringLiteral("IDKraju"),
                   QStringLiteral("Nazwa"), QStringLiteral("TF_tsl_Kraje")));
    MDRow(g, 7, 1, QStringLiteral("Język"),
          MDLookup(m_tab1, QStringLiteral("IDJezyka"), src, moduleSource("tsl_Kraje"), QStringLiteral("IDKraju"),
                   QStringLiteral("Nazwa"), QStringLiteral("TF_tsl_Kraje")));
    m_nip = MDEdit(m_tab1, QStringLiteral("NIP"), src, 19);
    MDRow(g, 8, 0, QStringLiteral("NIP"), m_nip);
    MDRow(g, 8, 1, QStringLiteral("REGON"), MDEdit(m_tab1, QStringLiteral("REGON"), src, 14));
    MDRow(g, 9, 0, QStringLiteral("PESEL"), MDEdit(m_tab1, QStringLiteral("PESEL"), src, 11));
    MDRow(g, 9, 1, QStringLiteral("Podmiot powiązany"), MDCheck(m_tab1, QStringLiteral("PodmPow"), src));
    MDRow(g, 10, 0, QStringLiteral("Telefon"), MDEdit(m_tab1, QStringLiteral("Telefon"), src, 16));
    MDRow(g, 10, 1, QStringLiteral("Fax"), MDEdit(m_tab1, QStringLiteral("Fax"), src, 16));
    MDRow(g, 11, 0, QStringLiteral("Komórka"), MDEdit(m_tab1, QStringLiteral("TelKom"), src, 14));
    MDRow(g, 11, 1, QStringLiteral("E-MAIL"), MDEdit(m_tab1, QStringLiteral("EMAIL"), src, 50));
    MDRow(g, 12, 0, QStringLiteral("WWW"), MDEdit(m_tab1, QStringLiteral("WWW"), src, 50));
    MDRow(g, 12, 1, QStringLiteral("ILN/GLN"), MDEdit(m_tab1, QStringLiteral("ILN"), src, 13));
    MDRow(g, 13, 0, QStringLiteral("ILN - kod aktywności"), MDEdit(m_tab1, QStringLiteral("ILN_ActivityCode"), src, 3));
    MDRow(g, 13, 1, QStringLiteral("Data oświadczenia"), MDEdit(m_tab1, QStringLiteral("Data_Oswiadczenia"), src, 10));
    MDRow(g, 14, 0, QStringLiteral("Data wydania KSK"), MDEdit(m_tab1, QStringLiteral("DataWydaniaKSK"), src, 10));
    g->setRowStretch(15, 1);
    m_pages->addTab(m_tab1, QStringLiteral("&1. Kontrahent"));

    // Tab 2: trade terms.
    m_tab2 = new QWidget(m_pages);
    auto* g2 = new QGridLayout(m_tab2);
    MDRow(g2, 0, 0, QStringLiteral("Blokada klienta"),
          MDLookup(m_tab2, QStringLiteral("BlokadaKlienta"), src, moduleSource("tsl_BlokadaKlienta"),
                   QStringLiteral("Symbol"), QStringLiteral("Opis"), QStringLiteral("TF_tsl_BlokadaKlienta")));
    MDRow(g2, 0, 1, QStringLiteral("Segment rynku"),
          MDLookup(m_tab2, QStringLiteral("SymbolRynku"), src, moduleSource("tsl_Segmenty"),
                   QStringLiteral("SymbolRynku"), QStringLiteral("Nazwa"), QStringLiteral("TF_tsl_Segmenty")));
    MDRow(g2, 1, 0, QStringLiteral("Region"),
          MDLookup(m_tab2, QStringLiteral("Region"), src, moduleSource("tsl_Regiony"), QStringLiteral("Nazwa"),
                   QStringLiteral("Nazwa"), QStringLiteral("TF_tsl_Regiony")));
    MDRow(g2, 1, 1, QStringLiteral("Sposób zapłaty"),
          MDLookup(m_tab2, QStringLiteral("SposobZaplaty"), src, moduleSource("tsl_SposobyZap"),
                   QStringLiteral("Nazwa"), QStringLiteral("Nazwa"), QStringLiteral("TF_tsl_SposobyZap")));
    m_limit = MDEdit(m_tab2, QStringLiteral("LimitDniSprzedTowaru"), src, 3);
    digitsOnly(m_limit, 3);
    MDRow(g2, 2, 0, QStringLiteral("Limit dni zwłoki w zapłatach"), m_limit);
    TZorv_DBCheckBox* zPlatnika = MDCheck(m_tab2, QStringLiteral("PobierzLimitZPlatnika"), src);
    zPlatnika->OnCBClick = [this](QObject*) { refreshLimitEnabled(); };
    MDRow(g2, 2, 1, QStringLiteral("Pobierz limit z płatnika"), zPlatnika);
    TZorv_DBEdit* dni = MDEdit(m_tab2, QStringLiteral("IloscDniDoZaplaty"), src, 4);
    digitsOnly(dni, 4);
    MDRow(g2, 3, 0, QStringLiteral("Dni do zapłaty"), dni);
    auto* ub = new QWidget(m_tab2);
    auto* uh = new QHBoxLayout(ub);
    uh->setContentsMargins(0, 0, 0, 0);
    uh->addWidget(MDEdit(ub, QStringLiteral("UbezpKontr"), src, 16));
    uh->addWidget(MDLookup(ub, QStringLiteral("UbezpKontrWal"), src, moduleSource("tsl_Waluta"),
                           QStringLiteral("IDWaluty"), QStringLiteral("IDWaluty"), QStringLiteral("TF_tsl_Waluta")));
    MDRow(g2, 3, 1, QStringLiteral("Ubezpieczenie kontraktu"), ub);
    MDRow(g2, 4, 0, QStringLiteral("Przedstawiciel"), MDEdit(m_tab2, QStringLiteral("Przedstawiciel"), src, 30, true));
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
    MDRow(g2, 4, 1, QStringLiteral("Obsł. pracownik"), pracRow);
    MDRow(g2, 5, 0, QStringLiteral("Grupa kap."), MDEdit(m_tab2, QStringLiteral("Grupa"), src, 10));
    MDRow(g2, 5, 1, QStringLiteral("Kanał"), MDEdit(m_tab2, QStringLiteral("Kanal"), src, 10));
    MDRow(g2, 6, 0, QStringLiteral("Obszar"), MDEdit(m_tab2, QStringLiteral("Obszar"), src, 15));
    MDRow(g2, 6, 1, QStringLiteral("Zrzeszenie"), MDEdit(m_tab2, QStringLiteral("Zrzeszenie"), src, 15));
    // The access word agreed with the client is never shown in the clear.
    TZorv_DBEdit* haslo = MDEdit(m_tab2, QStringLiteral("HasloDostepu"), src, 50);
    haslo->UCase1stLetter = false;
    haslo->setEchoMode(QLineEdit::Password);
    haslo->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
    connect(haslo, &QLineEdit::textEdited, haslo, [haslo](const QString& t) {
        if (t != t.toLower()) {
            const int pos = haslo->cursorPosition();
            haslo->setText(t.toLower());
            haslo->setCursorPosition(pos);
        }
    });
    MDRow(g2, 7, 0, QStringLiteral("Hasło dostępu"), haslo);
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
    MDRow(g2, 7, 1, QStringLiteral("Grupy"), grRow);
    MDRow(g2, 8, 0, QStringLiteral("Trasa"),
          MDLookup(m_tab2, QStringLiteral("Trasa"), src, moduleSource("tsl_Trasy"), QStringLiteral("Nr"),
                   QStringLiteral("Nazwa"), QStringLiteral("TF_tsl_Trasy")));
    TZorv_DBEdit* nrTr = MDEdit(m_tab2, QStringLiteral("NrNaTrasie"), src, 4);
    digitsOnly(nrTr, 4);
    MDRow(g2, 8, 1, QStringLiteral("Nr na trasie"), nrTr);
    // The visible communes, each name indented by its level; F2 opens the communes window.
    m_gminy = new TDataSet(MyDB ? &MyDB->AdoConn1() : nullptr, this);
    m_gminy->setSQL(GminyWidoczneSql());
    MDRow(g2, 9, 0, QStringLiteral("Symbol gminy"),
          MDLookup(m_tab2, QStringLiteral("IDGminy"), src, new TDataSource(m_gminy, this), QStringLiteral("Symbol"),
                   QStringLiteral("NazwaP"), QStringLiteral("TfGminy")));
    MDRow(g2, 9, 1, QStringLiteral("Typ dok. sprz."),
          MDLookup(m_tab2, QStringLiteral("DomyslnyTypDokSprz"), src, new TDataSource(m_dokSp, this),
                   QStringLiteral("VAR_Name"), QStringLiteral("VAR_ValueT")));
    auto* btnZezw = new QPushButton(QStringLiteral("Pokaż"), this);
    btnZezw->setObjectName(QStringLiteral("btnZezwolenia"));
    connect(btnZezw, &QPushButton::clicked, this, [this] { Try([this] { PokazZezwolenia(); }); });
    g2->setRowStretch(10, 1);
    m_pages->addTab(m_tab2, QStringLiteral("&2. Handlowe"));

    // Tab 3: own bank, currency, identity document and the client's bank accounts.
    auto* p3 = new QWidget(m_pages);
    auto* v3 = new QVBoxLayout(p3);
    m_ownBank = new QWidget(p3);
    m_ownBank->setObjectName(QStringLiteral("panBankWlasny"));
    auto* g3 = new QGridLayout(m_ownBank);
    MDRow(g3, 0, 0, QStringLiteral("Domyślny bank własny"),
          MDLookup(m_ownBank, QStringLiteral("DomyslnyBankWlasny"), src, moduleSource("tsl_BankiWlasne"),
                   QStringLiteral("ID"), QStringLiteral("Nazwa"), QStringLiteral("TF_tsl_BankiWlasne")));
    MDRow(g3, 0, 1, QStringLiteral("Domyślna waluta"),
          MDLookup(m_ownBank, QStringLiteral("DomyslnaWaluta"), src, moduleSource("tsl_Waluta"),
                   QStringLiteral("IDWaluty"), QStringLiteral("IDWaluty"), QStringLiteral("TF_tsl_Waluta")));
    MDRow(g3, 1, 0, QStringLiteral("Dokument tożsamości"),
          MDIntList(m_ownBank, QStringLiteral("DokToz_rodzaj"), src,
                    {{1, QStringLiteral("dowód osobisty")},
                     {2, QStringLiteral("paszport")},
                     {3, QStringLiteral("prawo jazdy")}}));
    MDRow(g3, 1, 1, QStringLiteral("nr"), MDEdit(m_ownBank, QStringLiteral("DokToz_nr"), src, 13));
    MDRow(g3, 2, 0, QStringLiteral("wydany dnia"), MDEdit(m_ownBank, QStringLiteral("DokToz_datawydania"), src, 10));
    MDRow(g3, 2, 1, QStringLiteral("przez"), MDEdit(m_ownBank, QStringLiteral("DokToz_wydanyprzez"), src, 50, true));
    MDRow(g3, 3, 0, QStringLiteral("Zezwolenia klienta"), btnZezw);
    v3->addWidget(m_ownBank);
    auto* bankGrid = MakeBrowseGrid(p3, QStringLiteral("dbgBanki"));
    if (m_banki) {
        auto* bm = new TDataSetModel(new TDataSource(m_banki, this), this);
        bankGrid->setModel(bm);
        FollowCurrentRow(bankGrid, bm);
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

    // Tab 4: attached files.
    m_files = TF_DBObject::AddPage(m_pages, this, DataSet(), QStringLiteral("tbl_KlienciObj"),
                                   QStringLiteral("&4. Dokumenty opisowe"));

    // Tabs 5 to 8: the detail lists.
    for (const TKlientDetailDef& def : KlientDetailDefs()) {
        auto* d = new TKlientDetail(def, this);
        m_details << d;
        m_pages->addTab(d, QString::fromUtf8(def.zakladka));
    }

    // Tab 9: the note.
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

void TF_tbl_Klienci::LoadMainTab(const QString& sql, bool allRows, const QVariantList& params) {
    {
        // Opening the list and finding the previous client again each scroll; the details are read once, after.
        const QScopedValueRollback<bool> loading(m_loading, true);
        m_loader.LoadMainTab(sql, allRows, params);
    }
    afterScroll();
}

void TF_tbl_Klienci::LoadSearchResult(TDataSet* target, const QString& sql, const QVariantList& params) {
    if (target == DataSet())
        LoadMainTab(sql, false, params);
    else
        TMDWindow::LoadSearchResult(target, sql, params);
}

bool TF_tbl_Klienci::GetAllRecords() {
    return Try([this] { LoadMainTab(QString(), true); });
}

void TF_tbl_Klienci::FormCreateData() {
    if (MyDB) {
        for (const char* name :
             {"tsl_TypyKL", "tsl_StatusKlienta", "tsl_BlokadaKlienta", "tsl_Kraje", "tsl_Segmenty", "tsl_Regiony",
              "tsl_SposobyZap", "tsl_Trasy", "tsl_BankiWlasne", "tsl_Waluta", "tsl_KartMag", "tbl_KlienciObj"})
            if (TDataSet* d = MyDB->DataSet(QString::fromLatin1(name)))
                OpenTable(d, false);
        if (TDataSet* own = MyDB->DataSet(QStringLiteral("tsl_BankiWlasne"))) {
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
    if (DataSet() && DataSet()->active() && !IsEditing(DataSet())) {
        const QScopedValueRollback<bool> loading(m_loading, true);
        RunOptional(QStringLiteral("TF_tbl_Klienci.RequeryKeepRow"), [this] { RequeryKeepRow(DataSet()); });
    }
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

void TF_tbl_Klienci::afterScroll() {
    TDataSet* ds = DataSet();
    if (!ds || !ds->active())
        return;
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
            m_bankiUid = m_uid;
            if (QWidget* w = FindOpenForm(QStringLiteral("TF_tsl_Banki"))) {
                if (m_banki->isEditing())
                    m_banki->cancel();
                CloseMyForm(w);
            }
        }
    }
    m_www = has ? AdresWWW(str(*ds, "WWW")) : QUrl();
    m_email = has ? AdresEMail(str(*ds, "EMAIL")) : QUrl();
    m_lblWWW->setText(m_www.isValid() ? QStringLiteral("<a href=\"#\">www</a>") : QStringLiteral("www"));
    m_lblEMail->setText(m_email.isValid() ? QStringLiteral("<a href=\"#\">e-mail</a>") : QStringLiteral("e-mail"));
    m_title->setText(has ? AddQuotes(str(*ds, "Nazwa_Firmy")) : QString());
    if (m_pages->currentIndex() == 3 && m_files)
        m_files->RefreshFileList();
    m_grupy->setText(GrupyMask::Opis(has ? ds->fieldByName(QStringLiteral("Grupy")).asInteger() : 0));
    for (TKlientDetail* d : m_details)
        d->Load(has ? m_idOdbiorcy : -1);
    refreshLimitEnabled();
    if (m_pages->currentIndex() == 8)
        readNote();
    if (m_pages->currentIndex() == 1)
        readEmployee();
}

void TF_tbl_Klienci::newClientDefaults(TDataSet& d) {
    if (F_Search)
        RunOptional(QStringLiteral("TF_tbl_Klienci.CloseResult"), [] { F_Search->CloseResult(); });
    m_uid = QUuid::createUuid().toString().toUpper();
    d.fieldByName(QStringLiteral("UID")).setValue(m_uid);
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

bool TF_tbl_Klienci::CheckBeforeSave() {
    TDataSet* ds = DataSet();
    if (!ds || ds->state() != DataSetState::Edit || !MyDB)
        return true;
    const QString nip = NipBezKresek(m_nip->text());
    if (nip == m_nipPrzedEdycja)
        return true;
    const QString okres = SysVars ? SysVars->BiezacyOkres : QString();
    if (KlientObrotyFK(MyDB->AdoConn1(), m_idOdbiorcy, okres) < 1)
        return true;
    const int answer =
        ShowDialog(dkUwaga, QStringLiteral("\nDany kontrahent ma obroty w FK. Czy napewno zmieniać NIP ?"),
                   dbTak | dbNie, nullptr, 2, QString(), true);
    return answer == mrYes;
}

void TF_tbl_Klienci::PayerLeft() {
    TDataSet* ds = DataSet();
    if (!ds || !MyDB || m_platnik->text().trimmed().isEmpty())
        return;
    const auto info = PobierzInfoDlaOdbiorcy(MyDB->AdoConn1(), m_platnik->text());
    if (!info || !IsNewRow(ds))
        return;
    ds->fieldByName(QStringLiteral("NIP")).setValue(info->NIP.isEmpty() ? QVariant() : QVariant(info->NIP));
    ds->fieldByName(QStringLiteral("Nazwa_Firmy")).setValue(info->Nazwa_Firmy);
}

void TF_tbl_Klienci::PostalCodeLeft() {
    TDataSet* ds = DataSet();
    TField* kod = ds ? ds->findField(QStringLiteral("Kod_Pocztowy")) : nullptr;
    if (!kod || !MyDB || !IsNewRow(ds))
        return;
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
        throw;
    }
    ShowNotSaved(false);
    m_noteExists = true;
    m_memo->setEnabled(false);
    m_zapisz->setEnabled(false);
    m_anuluj->setEnabled(false);
    m_popraw->setEnabled(true);
    m_popraw->setFocus();
}

void TF_tbl_Klienci::NotatkaAnuluj() {
    ShowNotSaved(false);
    readNote();
    m_popraw->setFocus();
}

void TF_tbl_Klienci::readEmployee() {
    QString name;
    if (MyDB && DataSet() && DataSet()->active() && (!DataSet()->isEmpty() || DataSet()->isEditing()))
        name = NazwaPracownika(MyDB->AdoConn1(), str(*DataSet(), "UID_tblPracownicy"));
    m_pracownik->setText(name);
}

void TF_tbl_Klienci::refreshLimitEnabled() {
    TDataSet* ds = DataSet();
    const bool fromPayer = ds && ds->active() && (!ds->isEmpty() || ds->isEditing()) &&
                           ds->fieldByName(QStringLiteral("PobierzLimitZPlatnika")).asBoolean();
    m_limit->setEnabled(!fromPayer);
}

void TF_tbl_Klienci::PokazZezwolenia() {
    if (!MyDB || PrawoDoMenu(MyDB->AdoConn1(), QStringLiteral("miSL_ZezwoleniaKlienta")) == 0)
        return;
    auto* w = dynamic_cast<TF_KlientLista*>(ShowMyForm(QStringLiteral("TF_tsl_ZezwoleniaKlienta")));
    if (w && w->isVisible())
        w->UstawKlienta(m_idOdbiorcy);
}

void TF_tbl_Klienci::attachmentsCleanUp() {
    if (!MyDB || m_uid.isEmpty())
        return;
    KlienciObjClear(MyDB->AdoConn1(), m_uid);
}

void TF_tbl_Klienci::EditStateChanged(bool inEdit) {
    Panel()->setEnabled(true);
    m_tab1->setEnabled(inEdit);
    m_tab2->setEnabled(inEdit);
    m_ownBank->setEnabled(inEdit);
    m_titlePanel->setEnabled(!inEdit);
    m_details.value(0)->SetLocked(inEdit);
    m_details.value(1)->SetLocked(inEdit);
    TDataSet* ds = DataSet();
    const bool inserting = ds && IsNewRow(ds);
    m_id->setEnabled(inserting);
    m_id->setStyleSheet(inserting ? QStringLiteral("QLineEdit { background: #80FFC0; }") : QString());
    m_popraw->setEnabled(!inserting && m_idOdbiorcy > 0);
    if (inEdit) {
        m_pages->setCurrentIndex(0);
        if (inserting)
            m_id->setFocus();
        else
            m_platnik->setFocus();
        refreshLimitEnabled();
    } else {
        if (F_Search)
            RunOptional(QStringLiteral("TF_tbl_Klienci.CloseResult"), [] { F_Search->CloseResult(); });
        afterScroll();
    }
}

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
    if (uid.isNull() || uid.toString().isEmpty())
        return;
    DataSet()->fieldByName(QStringLiteral("UID_tblPracownicy")).setValue(uid);
    readEmployee();
}

bool TF_tbl_Klienci::eventFilter(QObject* o, QEvent* e) {
    if (o == m_pracownik && e->type() == QEvent::FocusIn)
        RunOptional(QStringLiteral("TF_tbl_Klienci.takeEmployee"), [this] { takeEmployee(); });
    if (o == m_pracownik && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        clearEmployee();
        return true;
    }
    if (o == m_platnik && e->type() == QEvent::FocusIn && F_Search && DataSet() && IsNewRow(DataSet()))
        RunOptional(QStringLiteral("TF_tbl_Klienci.AssignResultToField"), [this] {
            F_Search->AssignResultToField(DataSet()->findField(QStringLiteral("IDPlatnika")),
                                          QStringLiteral("IDOdbiorcy"));
        });
    return TMDWindow::eventFilter(o, e);
}

void TF_tbl_Klienci::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F3 && F_Search && DataSet() && DataSet()->isEditing()) {
        Try([this] { F_Search->CopyKeysToRecord(DataSet()); });
        return;
    }
    TMDWindow::keyPressEvent(e);
}

} // namespace kalvero
