#include "FU_MDI.h"

#include "FU_About.h"
#include "FU_Config.h"
#include "FU_DebugWin.h"
#include "FU_Dialog.h"
#include "FU_Placeholder.h"
#include "FU_SPLASH.h"
#include "U_CommandIcons.h"
#include "U_ConnectionWatch.h"
#include "U_FocusChg.h"
#include "U_Globals.h"
#include "U_Languages.h"
#include "U_MyConfig.h"
#include "U_MyDB.h"
#include "U_Schema.h"
#include "U_SessionDb.h"
#include "U_Sounds.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"
#include "U_ToolNotes.h"
#include "U_UserPrefs.h"
#include "U_WinManager.h"
#include "U_WorkWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QShortcut>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <functional>
#include <vector>

namespace kalvero {

TF_MDI* F_MDI = nullptr;

namespace {

// One item of the main menu. An item with a window class opens that window; the class takes its access
// level from this item (the explicit table of rights: window class -> menu item).
struct MenuDef {
    const char* name;
    const char* caption;
    const char* formClass = nullptr;
    std::vector<MenuDef> items = {};
    bool hidden = false;
    bool restoreState = false;
};

const std::vector<MenuDef>& mainMenu() {
    static const std::vector<MenuDef> menu = {
        {"menuProgram",
         "&Program",
         nullptr,
         {{"miChangePswrd", "Zmień hasło", "TF_ChangePswrd"},
          {"miTB_Wzorce", "Wzorce dokumentów", "TF_tbl_Wzorce"},
          {"N_sep1", "-"},
          {"miPRINT", "&Drukuj"},
          {"miPreview", "Podgląd wydruku"},
          {"miPREFS", "&Ustawienia"},
          {"N_sep2", "-"},
          {"miEXIT", "&Zakończ"}}},
        {"menuDokumenty",
         "&Dokumenty",
         nullptr,
         {{"miTB_SzybkaFaktura", "&1. Wystaw fakturę/paragon", "TF_SzybkaFaktura"},
          {"miTB_DokList", "&2. Dokumenty magazynowe", "TF_DokList"},
          {"miTB_DokSprzedazy", "&3. Faktury", "TF_tbl_DokSprzedazy"},
          {"miTB_ZmianaCenyEW", "&4. Zmiana ceny ewidencyjnej", "TF_ZmianaCenyEW"},
          {"miTB_RejZakupu", "&5. Rejestr zakupu", "TF_tbl_RejZakupu"},
          {"miTB_Inw", "&6. Inwentaryzacja", "TF_Inw"},
          {"mi_TBKopiowanieDok", "7. Kopiowanie dokumentów Wz", "TF_KopiowanieDok"},
          {"miTB_KopiowanieFaktur", "&7. Kopiowanie faktur", "TF_KopiowanieFaktur"},
          {"miTB_FakturyCykliczne", "&8. Faktury Cykliczne", "TF_FakturyCykliczne"},
          {"miTB_TworzWzZWirt", "&9. Tworz Wz do faktur wirtualnych", "TF_TworzWzZWirt"}}},
        {"menuKartoteki",
         "&Kartoteki",
         nullptr,
         {{"miTB_Klienci", "&1. Kontrahenci", "TF_tbl_Klienci"},
          {"miTB_KartOp", "&2. Indeksy własne", "TF_tbl_KartOp"},
          {"miSL_ObceIndeksy", "&3. Indeksy klienta", "TF_tsl_ObceIndeksy"},
          {"miTB_UpustyKlienta", "&4. Upusty klienta", "TF_tbl_UpustyKlienta"},
          {"miTB_UpustyKlientaSzcz", "&5. Upusty deklarowane", "TF_tbl_UpustyKlientaSzcz"},
          {"miTB_Cennik", "&6. Cennik", "TF_tbl_Cennik"},
          {"miSL_NryZlecen", "&7. Zlecenia", "TF_tsl_NryZlecen"},
          {"mnuStanyMag",
           "&8. Stany magazynowe",
           nullptr,
           {{"miTB_StanyMag", "&Przeglądanie", "TF_StanyMag", {}, false, true},
            {"mnuStanyMag_Przegl", "Przeglądanie / drukowanie", "TF_SelectStanyMag", {}, false, true}}},
          {"miTB_PrzegladSprz", "&9. Przegląd sprzedaży", "TF_PrzegladSprz"},
          {"miTB_Zamowienia", "&10. Zamówienia", "TF_tbl_Zamowienia"},
          {"miSL_Promocje", "&11. Promocje", "TF_tsl_Promocje"},
          {"miTB_KartSeria", "&12. Kartoteka serii", "TF_tbl_KartSeria"},
          {"miTB_FormatIndeksu", "&13. Format indeksu", "TF_tbl_FormatIndeksu"},
          {"N14Autoryzacjakredytu1", "14. Autoryzacja kredytu", "TF_tbl_AutoryzacjaKredytu"},
          {"miTB_Cennik_test", "15. Kartoteka cen", "TF_Cennik"},
          {"miTB_ZamowieniaWlasne", "16. Zamówienia własne", "Tf_ZamowieniaWlasne"},
          {"miTB_Wplaty", "17. Wpłaty", "TF_tbl_Wplaty"},
          {"miTB_PrzegladDupl", "18. Przegląd duplikatów", "TF_PrzegladDupl"},
          {"miTB_PrzegladNot", "19. Przegląd not", "TF_PrzegladNot"}}},
        {"menuSlowniki",
         "&Słowniki",
         nullptr,
         {{"mnuSL_Magazyn",
           "&1. MAGAZYN",
           nullptr,
           {{"miSL_Magazyn", "&1. Magazyny", "TF_tsl_Magazyn"},
            {"miSL_KartMag", "&2. Kartoteki magazynowe", "TF_tsl_KartMag"},
            {"miSL_KodyDok", "&3. Kody dokumentów", "TF_tsl_KodyDok"},
            {"miSL_FnDok", "&4. Funkcje dokumentów", "TF_tsl_FnDok"},
            {"miTB_OkresySpraw", "&5. Rok obrotowy", "TF_tbl_OkresySpraw"}}},
          {"mnuSL_Glowne",
           "&2. GŁÓWNE",
           nullptr,
           {{"miSL_Kraje", "&1. Kraje", "TF_tsl_Kraje"},
            {"miSL_Waluta", "&2. Waluty", "TF_tsl_Waluta"},
            {"miSL_KursyWalut", "&3. Kursy walut", "TF_tsl_KursyWalut"},
            {"miSL_BankiWlasne", "&4. Banki własne", "TF_tsl_BankiWlasne"},
            {"miSL_VAT", "&5. Stawki VAT", "TF_tsl_VAT"},
            {"miSL_JM", "&6. Jednostki miary", "TF_tsl_JM"},
            {"miSL_KontaKsieg", "&7. Konta księgowe", "TF_tsl_KontaKsieg"},
            {"miSL_Grupy", "&8. Grupy", "TF_tsl_Grupy"}}},
          {"mnuSL_Indeks",
           "&3. INDEKS",
           nullptr,
           {{"miSL_Asortyment", "&1. Asortyment", "TF_tsl_Asortyment"},
            {"miSL_RodzajeTowarow", "&2. Rodzaje towarów", "TF_tsl_RodzajeTowarow"},
            {"miSL_StatusTowaru", "&3. Status towaru", "TF_tsl_StatusTowaru"},
            {"miSL_KWiU", "&4. KWiU", "TF_tsl_KWiU"},
            {"miSL_Kolory", "&5. Kolory", "TF_tsl_Kolory"},
            {"miSL_SkladoweIndeksu", "&6. Składowe indeksu", "TF_tsl_SkladoweIndeksu"},
            {"miSL_FnCech", "&7. Funkcje cech", "TF_tsl_FnCech"},
            {"miSL_Normy", "&8. Symbole norm", "TF_tsl_Normy"},
            {"miSL_FormatIndeksuZSLP", "&9. Format indeksu ZSLP", "TF_tbl_FormatIndeksuZSLP"}}},
          {"mnuSL_Klient",
           "&4. KLIENT",
           nullptr,
           {{"miSL_TypyKL", "&1. Typy klientów", "TF_tsl_TypyKL"},
            {"miSL_BlokadaKlienta", "&2. Blokady klienta", "TF_tsl_BlokadaKlienta"},
            {"miSL_StatusKlienta", "&3. Status klienta", "TF_tsl_StatusKlienta"},
            {"miSL_Segmenty", "&4. Segmenty rynku", "TF_tsl_Segmenty"},
            {"miSL_Regiony", "&5. Regiony", "TF_tsl_Regiony"},
            {"miSL_Trasy", "&6. Trasy", "TF_tsl_Trasy"},
            {"miSL_Akwizytorzy", "&7. Akwizytorzy", "TF_tsl_Akwizytorzy"},
            {"miSL_ZezwoleniaKlienta", "&8. Zezwolenia klienta", "TF_tsl_ZezwoleniaKlienta"},
            {"miTB_UpOdbioru", "&9. Uprawnienia odbioru", "TF_tbl_UpOdbioru"}}},
          {"mnuSL_DokMag",
           "&5. DOKUMENTY MAGAZYNOWE",
           nullptr,
           {{"miSL_OdbWew", "&1. Odbiorcy wewnętrzni", "TF_tsl_OdbWew"},
            {"miSL_KierunkiRozchodu", "&2. Kierunki rozchodu", "TF_tsl_KierunkiRozchodu"},
            {"miSL_RodzajeTransportu", "&3. Rodzaje transportu", "TF_tsl_RodzajeTransportu"}}},
          {"mnuSL_DokSprz",
           "&6. DOKUMENTY SPRZEDAŻY",
           nullptr,
           {{"miSL_SposobyZap", "&1. Sposoby zapłaty", "TF_tsl_SposobyZap"},
            {"miSL_Upusty", "&2. Upusty", "TF_tsl_Upusty"},
            {"miSL_CentraSprzedazy", "&3. Centra sprzedaży", "TF_tsl_CentraSprzedazy"}}},
          {"mnuSL_Intrastat",
           "&7. TRANSAKCJE WEWNĄTRZWSPÓLNOTOWE",
           nullptr,
           {{"miFKS_KodRodzajuTransportu", "&1. Kody rodzajów transportu", "TF_fks_KodRodzajuTransportu"},
            {"miFKS_KodTransakcjiWew", "&2. Kody rodzajów transakcji", "TF_fks_KodTransakcjiWew"},
            {"miFKS_KodWarunkowDostaw", "&3. Kody warunków dostaw", "TF_fks_KodWarunkowDostaw"},
            {"miFKS_KodTowaru", "&4. Kody towarów (CN)", "TF_fks_KodPCN"}}},
          {"mnuSL_Inne",
           "&8. INNE",
           nullptr,
           {{"miSL_TypPrzestoju", "&1. Typy przestojów", "TF_tsl_TypPostoju"},
            {"miSL_FunduszeRozwoju", "&2. Fundusze rozwoju", "TF_tsl_FunduszeRozwoju"},
            {"miSL_Pracownicy", "&3. Pracownicy", "TF_tbl_Pracownicy"},
            {"miTB_Gminy", "&9. Gminy", "TfGminy"},
            {"miTB_Terytoria", "&10. Terytoria", "TfGmTerytoria"}}}}},
        {"menuProdukcja",
         "P&rodukcja",
         nullptr,
         {{"mnuProdukcja_PM",
           "&1. Planowanie potrzeb materiałowych",
           nullptr,
           {{"miTB_PM_Prognoza", "&1. Prognoza", "TF_tbl_PM_Prognoza", {}, true}}},
          {"mnuProdukcja_Wyroby",
           "&2. Wyroby",
           nullptr,
           {{"mnuProdukcja_Wyroby_SzablonRec", "Szablon receptury", "TF_tsl_SzablonReceptury"}}},
          {"KalkCenWG", "&4. Kalkulacje cenowe wyrobów gotowych", "TF_KalkC"},
          {"mnuProdukcja_Zlecenia", "&5. Tworzenie zleceń z zamówień"}}},
        {"menuZestawienia", "&Zestawienia", nullptr, {{"miZest_Brak", "Brak zarejestrowanych zestawień"}}},
        {"menuInne",
         "&Inne",
         nullptr,
         {{"miNotes", "&1. Notes", "TF_tool_Notes"},
          {"miABOUT", "&2. O programie"},
          {"miMenuInfo", "&3. Informacja o menu", "TF_MenuPr"},
          {"mnuTransmisja",
           "&4. Transmisja",
           nullptr,
           {{"mnuTrans_DoFK",
             "&1. Do systemu FK",
             nullptr,
             {{"miTrans_Dokumenty", "&1. Dokumenty", "TF_TranFK"},
              {"miTrans_Zaplaty", "&2. Zapłaty", "TF_TranFK_Wyc"}}},
            {"mnuTrans_Alg",
             "&2. Algorytmy",
             nullptr,
             {{"miTransAlg_Dokumenty", "&1. Dokumenty", "TF_AlgTranFK"},
              {"miTransAlg_Zaplaty", "&2. Zapłaty", "TF_AlgTranFK_Wyc"}}},
            {"mnuTrans_ZFK",
             "&3. Z systemu FK",
             nullptr,
             {{"miTransFK_nal", "&1. Należności", "TF_NalezZFK"},
              {"miTransFK_zapl", "&2. Zapłaty za faktury", "TF_WplZFK"}}}}},
          {"mnuImpEksp",
           "&5. Import / Eksport danych",
           nullptr,
           {{"miImpEksp_IndeksyTXT", "&1. Import indeksów (plik tekstowy)", "TF_ImportIndeks"},
            {"miImpEksp_StanyCipherLab", "&2. Eksport stanów CipherLab", "TF_EksportKolektor"},
            {"miImpEksp_Stany", "&3. Eksport stanów", "TF_EksportStany"}}}}},
    };
    return menu;
}

// Items that are never subject to rights: leaving the program and reading about it.
bool alwaysAllowed(const QString& name) {
    return name == QLatin1String("miEXIT") || name == QLatin1String("miABOUT") ||
           name == QLatin1String("miZest_Brak") || name.startsWith(QLatin1String("N_sep"));
}

// Windows that refuse to open while another named window is open.
QStringList conflictsOf(const QString& cls) {
    if (cls == QLatin1String("TF_DokList"))
        return {QStringLiteral("TF_tsl_KodyDok")};
    if (cls == QLatin1String("TF_tsl_KodyDok"))
        return {QStringLiteral("TF_DokList")};
    if (cls == QLatin1String("TF_tbl_KartOp"))
        return {QStringLiteral("TF_tsl_Asortyment"), QStringLiteral("TF_tbl_UpustyKlienta")};
    if (cls == QLatin1String("TF_tbl_UpustyKlienta"))
        return {QStringLiteral("TF_tsl_Asortyment"), QStringLiteral("TF_tbl_KartOp")};
    if (cls == QLatin1String("TF_tsl_Asortyment"))
        return {QStringLiteral("TF_tbl_KartOp"), QStringLiteral("TF_tbl_UpustyKlienta")};
    return {};
}

QString globalNameOf(const QString& cls) {
    return cls.startsWith(QLatin1Char('T')) ? cls.mid(1) : cls;
}

QString windowCaptionOf(const char* caption) {
    QString c = QString::fromUtf8(caption).remove(QLatin1Char('&'));
    static const QRegularExpression numbering(QStringLiteral("^\\d+\\.\\s*"));
    c.remove(numbering);
    return c.toUpper();
}

void registerWindow(const QString& cls, const QString& item, const QString& caption) {
    const FormClassInfo* existing = FindFormClass(cls);
    FormClassInfo info = existing ? *existing : FormClassInfo();
    info.className = cls;
    if (info.globalName.isEmpty())
        info.globalName = globalNameOf(cls);
    if (info.caption.isEmpty())
        info.caption = caption;
    info.menuItem = item;
    static const QStringList noWarehouse = {QStringLiteral("TF_tsl_Magazyn"), QStringLiteral("TF_tsl_KartMag"),
                                            QStringLiteral("TF_tsl_Kraje"), QStringLiteral("TF_tool_Notes")};
    info.needsWarehouse = !noWarehouse.contains(cls);
    if (info.factory && !info.placeholder) {
        RegisterFormClass(info);
        return;
    }
    info.factory = [cls, caption] { return new TF_WorkPlaceholder(cls, caption); };
    RegisterPlaceholderClass(info);
}

QIcon stateIcon(const QColor& c) {
    QPixmap p(14, 14);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(c);
    painter.setPen(c.darker(160));
    painter.drawEllipse(1, 1, 12, 12);
    return QIcon(p);
}

QIcon rightIcon(int right) {
    switch (right) {
    case 1:
        return stateIcon(QColor(0x2e, 0x9d, 0x4a));
    case 2:
        return stateIcon(QColor(0xe0, 0xa1, 0x1b));
    default:
        return stateIcon(QColor(0xb8, 0x3a, 0x3a));
    }
}

// The desktop behind the work windows: the main window paints it (colour, calendars, cash, notices).
class TMdiDesktop : public QMdiArea {
public:
    explicit TMdiDesktop(QWidget* parent) : QMdiArea(parent) {}

protected:
    void paintEvent(QPaintEvent* e) override {
        if (!F_MDI) {
            QMdiArea::paintEvent(e);
            return;
        }
        QPainter p(viewport());
        F_MDI->BackPaintPaint(p, viewport()->size());
    }
};

// The warehouse selector: while its list is down the menu and the command bar are disabled.
class TWarehouseCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void(bool)> onPopup;
    void showPopup() override {
        m_down = true;
        if (onPopup)
            onPopup(true);
        QComboBox::showPopup();
    }
    void hidePopup() override {
        QComboBox::hidePopup();
        if (m_down && onPopup)
            onPopup(false);
        m_down = false;
    }

private:
    bool m_down = false;
};

QString msg(const char* key) {
    return GetMsg(QString::fromLatin1(key));
}

} // namespace

TF_MDI::TF_MDI(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("F_MDI"));
    setWindowTitle(QStringLiteral("Kalvero Magazynowy"));
    G().DataPracy = Clock::today();
    m_mdi = new TMdiDesktop(this);
    m_mdi->setObjectName(QStringLiteral("MDIArea"));
    setCentralWidget(m_mdi);
    SplashIncProgress();
    SetMainFrame(this);
    FocusChg = new TFocusChg;
    if (!SysVars)
        SysVars = new TZorv_SysVars;
    SysVars->onStatus = [](const QString& key) {
        SetStatusText(key.startsWith(QLatin1String("MSG")) ? GetMsg(key) : key);
    };
    SysVars->onPeriodLoaded = [this] { ShowOkresSpraw(); };
    SysVars->onCashDesks = [this](const DbRows& rows) { FillListaKas(rows); };
    buildMenu();
    buildToolBars();
    buildStatusBar();

    ConnectionWatch(); // notices a connection the server dropped
    m_closeTimer = new QTimer(this);
    m_closeTimer->setObjectName(QStringLiteral("CloseTimer"));
    m_closeTimer->setInterval(200);
    connect(m_closeTimer, &QTimer::timeout, this, &TF_MDI::CloseTimerTick);
    m_closeTimer->start();
    m_noteCheckTimer = new QTimer(this);
    m_noteCheckTimer->setObjectName(QStringLiteral("NoteCheckTimer"));
    m_noteAlarmTimer = new QTimer(this);
    m_noteAlarmTimer->setObjectName(QStringLiteral("NoteAlarmTimer"));
    connect(m_noteCheckTimer, &QTimer::timeout, this, [] { ToolNotes().Check(); });
    connect(m_noteAlarmTimer, &QTimer::timeout, this, [] { ToolNotes().Remind(); });
    m_calendarTimer = new QTimer(this);
    m_calendarTimer->setObjectName(QStringLiteral("CalendarRefreshTimer"));
    m_calendarTimer->setInterval(2000);
    connect(m_calendarTimer, &QTimer::timeout, this, &TF_MDI::CalendarRefreshTick);
    for (auto& c : Calendars) {
        c.CellWidth = 42;
        c.CellHeight = 24;
        c.FontSize = 11;
    }
    SetCalendarsDate(Clock::today());

    static const char* names[] = {"MyHotKey_0", "MyHotKey_1", "MyHotKey_2", "MyHotKey_3", "MyHotKey_4", "MyHotKey_5"};
    for (int i = 0; i < 6; ++i) {
        m_hotKeys[i] = new QShortcut(this);
        m_hotKeys[i]->setObjectName(QString::fromLatin1(names[i]));
        m_hotKeys[i]->setContext(Qt::ApplicationShortcut);
        connect(m_hotKeys[i], &QShortcut::activated, this, [this, i] { onHotKey(i); });
    }
    ApplyHotKeySettings();
    GlobalHotKeysActive(false);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive)
            GlobalHotKeysActive(true);
        else if (s == Qt::ApplicationInactive)
            GlobalHotKeysActive(false);
    });
    Translate(this);
    resize(1180, 760);
    setEnabled(false);
}

TF_MDI::~TF_MDI() {
    SysExceptions().WriteInfo2Log(QStringLiteral("Program STOP."));
    if (MainFrame() == this)
        SetMainFrame(nullptr);
    delete FocusChg;
    FocusChg = nullptr;
    if (F_MDI == this)
        F_MDI = nullptr;
}

void TDatabaseCombo::showPopup() {
    if (beforePopup)
        beforePopup();
    QComboBox::showPopup();
}

DbConnection& TF_MDI::conn() {
    return MyDB->AdoConn1();
}

void TF_MDI::buildMenu() {
    menuBar()->setObjectName(QStringLiteral("MainMENU"));
    std::function<void(QMenu*, const std::vector<MenuDef>&)> fill = [&](QMenu* parent,
                                                                        const std::vector<MenuDef>& items) {
        for (const MenuDef& d : items) {
            const QString name = QString::fromLatin1(d.name);
            if (QString::fromUtf8(d.caption) == QLatin1String("-")) {
                parent->addSeparator()->setObjectName(name);
                continue;
            }
            QAction* a = nullptr;
            if (!d.items.empty()) {
                QMenu* sub = parent->addMenu(QString::fromUtf8(d.caption));
                sub->setObjectName(name + QStringLiteral("_menu"));
                a = sub->menuAction();
                fill(sub, d.items);
            } else {
                a = parent->addAction(QString::fromUtf8(d.caption));
                connect(a, &QAction::triggered, this, [this, name] { onMenuItem(name); });
            }
            a->setObjectName(name);
            a->setProperty("Tag", 0);
            a->setProperty("formClass", d.formClass ? QString::fromLatin1(d.formClass) : QString());
            a->setProperty("restoreState", d.restoreState);
            a->setProperty("designHidden", d.hidden);
            a->setVisible(!d.hidden);
            if (d.formClass)
                registerWindow(QString::fromLatin1(d.formClass), name, windowCaptionOf(d.caption));
        }
    };
    for (const MenuDef& top : mainMenu()) {
        QMenu* m = menuBar()->addMenu(QString::fromUtf8(top.caption));
        m->setObjectName(QString::fromLatin1(top.name));
        m->menuAction()->setObjectName(QString::fromLatin1(top.name));
        fill(m, top.items);
        if (QString::fromLatin1(top.name) == QLatin1String("menuInne"))
            menuBar()->addAction(QStringLiteral("&Fakturowanie"));
    }
    // "Fakturowanie" is a top-level item with its own command.
    for (QAction* a : menuBar()->actions()) {
        if (a->text() == QLatin1String("&Fakturowanie")) {
            a->setObjectName(QStringLiteral("miFakturowanie"));
            a->setProperty("Tag", 0);
            a->setProperty("formClass", QStringLiteral("TF_Sprzedaz"));
            connect(a, &QAction::triggered, this, [this] { onMenuItem(QStringLiteral("miFakturowanie")); });
            registerWindow(QStringLiteral("TF_Sprzedaz"), QStringLiteral("miFakturowanie"),
                           QStringLiteral("FAKTUROWANIE"));
        }
    }
    m_menuOkna = menuBar()->addMenu(QStringLiteral("&Okna"));
    m_menuOkna->setObjectName(QStringLiteral("menuOkna"));
    m_menuOkna->menuAction()->setObjectName(QStringLiteral("menuOkna"));
    connect(m_menuOkna, &QMenu::aboutToShow, this, &TF_MDI::fillWindowMenu);
    QMenu* help = menuBar()->addMenu(QStringLiteral("Pomoc"));
    help->setObjectName(QStringLiteral("menuPomoc"));
    help->menuAction()->setObjectName(QStringLiteral("menuPomoc"));
    help->addAction(QStringLiteral("INDEKS"))->setObjectName(QStringLiteral("miIndeks"));
    help->menuAction()->setVisible(false);
    // Windows opened from the tool bar take their rights from the menu item of their subject.
    registerWindow(QStringLiteral("TF_AnalizaKlienta"), QStringLiteral("miTB_Klienci"),
                   QStringLiteral("ANALIZA KLIENTA"));
    registerWindow(QStringLiteral("TF_Export"), QStringLiteral("miTB_DokSprzedazy"),
                   QStringLiteral("EKSPORT DOKUMENTU"));
    registerWindow(QStringLiteral("TF_Import"), QStringLiteral("miTB_Zamowienia"), QStringLiteral("IMPORT ZAMÓWIEŃ"));
    registerWindow(QStringLiteral("TF_DrukEtykiet"), QStringLiteral("miPRINT"), QStringLiteral("Drukuj etykietę"));
}

void TF_MDI::buildToolBars() {
    m_commands = addToolBar(QStringLiteral("Polecenia"));
    m_commands->setObjectName(QStringLiteral("ToolBar1"));
    m_commands->setMovable(false);
    m_commands->setIconSize(QSize(24, 24));
    m_commands->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    struct Btn {
        const char* name;
        const char* text;
        const char* hint;
    };
    static const Btn buttons[] = {
        {"btnPRINT", "Drukuj", "Drukuj"},
        {"btnPreview", "Podgląd", "Podgląd wydruku"},
        {"btnPREFS", "Ustawienia", "Ustawienia programu"},
        {"btnNOTE", "Notes", "Notes"},
        {"btnGetAllRecords", "Wszystkie", "Pobierz wszystkie pozycje"},
        {"btnNaleznosci", "Należności", "Należności kontrahenta"},
        {"btnExport", "Import/Eksport", "Import/Eksport dokumentu"},
        {"btnWord", "Word", "Tworzenie faktury w formacie MS-Word"},
        {"btnKodKreskowy", "Etykieta", "Drukowanie kodu kreskowego"},
        {"btnHELP", "Pomoc", "Pomoc"},
        {"btnEXIT", "Zakończ", "Zakończ"},
    };
    for (const Btn& b : buttons) {
        auto* tb = new QToolButton(m_commands);
        tb->setObjectName(QString::fromLatin1(b.name));
        tb->setText(QString::fromUtf8(b.text));
        tb->setToolTip(QString::fromUtf8(b.hint));
        tb->setIcon(CommandIcon(QString::fromLatin1(b.name)));
        tb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        tb->setAutoRaise(true);
        QAction* holder = m_commands->addWidget(tb);
        const QString name = QString::fromLatin1(b.name);
        if (name == QLatin1String("btnEXIT"))
            m_commands->insertSeparator(holder);
        if (name == QLatin1String("btnHELP"))
            holder->setVisible(false);
        if (name == QLatin1String("btnNOTE"))
            m_btnNote = tb;
        connect(tb, &QToolButton::clicked, this, [this, name] { onMenuItem(name); });
    }

    addToolBarBreak();
    m_selectors = addToolBar(QStringLiteral("Sesja"));
    m_selectors->setObjectName(QStringLiteral("ToolBar2"));
    m_selectors->setMovable(false);
    auto* lDb = new QLabel(QStringLiteral("  Baza "), m_selectors);
    m_selectors->addWidget(lDb);
    auto* selDB = new TDatabaseCombo(m_selectors);
    // A database made since the list was read (from the command line, say) shows when the list is opened.
    selDB->beforePopup = [this] { RefreshDataBaseList(); };
    m_selDB = selDB;
    m_selDB->setObjectName(QStringLiteral("SelCurrDB"));
    m_selDB->setToolTip(QStringLiteral("Wybierz bieżącą bazę"));
    m_selDB->setMinimumWidth(200);
    m_selDB->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_selectors->addWidget(m_selDB);
    connect(m_selDB, qOverload<int>(&QComboBox::activated), this, [this] { SelCurrDBChange(); });
    m_selectors->addWidget(new QLabel(QStringLiteral("   Jednostka "), m_selectors));
    auto* mag = new TWarehouseCombo(m_selectors);
    mag->setObjectName(QStringLiteral("SelCurrMAG"));
    mag->setMinimumWidth(240);
    mag->setMaxVisibleItems(32);
    auto* model = new QStandardItemModel(0, 2, mag);
    model->setHorizontalHeaderLabels({QStringLiteral("Nr_mag"), QStringLiteral("Nazwa")});
    mag->setModel(model);
    mag->setModelColumn(1);
    auto* view = new QTreeView(mag);
    view->setRootIsDecorated(false);
    view->setHeaderHidden(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setAllColumnsShowFocus(true);
    mag->setView(view);
    mag->onPopup = [this](bool down) {
        for (QAction* a : menuBar()->actions())
            a->setEnabled(!down);
        m_commands->setEnabled(!down);
    };
    m_selMag = mag;
    m_selectors->addWidget(m_selMag);
    connect(m_selMag, qOverload<int>(&QComboBox::activated), this, [this] { SetCurrentMag(); });
    m_selMag->installEventFilter(this);
    m_selectors->addWidget(new QLabel(QStringLiteral("   Data pracy "), m_selectors));
    m_dataPracy = new QDateEdit(Clock::today(), m_selectors);
    m_dataPracy->setObjectName(QStringLiteral("dtDataPracy"));
    m_dataPracy->setCalendarPopup(true);
    m_dataPracy->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    m_selectors->addWidget(m_dataPracy);
    connect(m_dataPracy, &QDateEdit::dateChanged, this, &TF_MDI::onWorkDateChanged);
}

void TF_MDI::buildStatusBar() {
    QStatusBar* sb = statusBar();
    sb->setObjectName(QStringLiteral("StatusPan"));
    auto panel = [&](const char* name, const QString& hint, int minWidth = 0) {
        auto* l = new QLabel(sb);
        l->setObjectName(QString::fromLatin1(name));
        l->setToolTip(hint);
        if (minWidth)
            l->setMinimumWidth(minWidth);
        sb->addWidget(l);
        return l;
    };
    QLabel* userIcon = panel("StatusPan1", QStringLiteral("Użytkownik"));
    userIcon->setPixmap(style()->standardIcon(QStyle::SP_DirHomeIcon).pixmap(16, 16));
    m_user = panel("StatusPan2", QStringLiteral("Użytkownik"), 80);
    m_dbStateImage = panel("StatusPan3", DBStateText(0));
    m_info = panel("StatusPan4", QStringLiteral("Kliknij tu, aby uzyskać różne informacje"));
    m_info->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    m_info->setCursor(Qt::PointingHandCursor);
    m_info->installEventFilter(this);
    QLabel* okresIcon = panel("imgOkresSpraw", QStringLiteral("Bieżący rok obrotowy"));
    okresIcon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogListView).pixmap(16, 16));
    m_okres = panel("statOkresSpraw", QString(), 50);
    QLabel* kasaIcon = panel("imgKasa", QStringLiteral("Bieżąca kasa"));
    kasaIcon->setPixmap(style()->standardIcon(QStyle::SP_DriveFDIcon).pixmap(16, 16));
    m_kasa = panel("statKasa", QString(), 60);
    m_kasa->setCursor(Qt::PointingHandCursor);
    m_kasa->installEventFilter(this);
    m_stanKasy = panel("panStanKasy", QStringLiteral("Stan kasy (kliknij, aby odświeżyć)"), 120);
    m_stanKasy->setCursor(Qt::PointingHandCursor);
    m_statusText = new QLabel(sb);
    m_statusText->setObjectName(QStringLiteral("StatusPan5"));
    sb->addWidget(m_statusText, 1);
    m_listaKas = new QMenu(this);
    m_listaKas->setObjectName(QStringLiteral("pmenuListaKas"));
    setDBState(0);
}

void TF_MDI::showEvent(QShowEvent* event) {
    WersjaProgramu = ProgramVersion();
    setWindowTitle(MainWindowCaption(WersjaProgramu));
    UpdateToolButtons();
    if (FocusChg->GetCount() == 0) {
        FocusChg->Add(m_selDB);
        FocusChg->Add(m_selMag);
    }
    setDBState(0);
    if (statusText().isEmpty())
        setStatusText(QStringLiteral("OK"));
    QMainWindow::showEvent(event);
}

void TF_MDI::setStatusText(const QString& text) {
    m_statusText->setText(text);
    m_statusText->setToolTip(text);
    m_statusText->repaint();
}

QString TF_MDI::statusText() const {
    return m_statusText->text();
}

void TF_MDI::setDBState(int state) {
    // While the connection is lost no step may show it as good.
    if (ConnectionLost())
        state = DBStateLost;
    m_dbState = state;
    const QColor c = state == 0             ? QColor(0x2e, 0x9d, 0x4a)
                     : state == 10          ? QColor(0xe0, 0xa1, 0x1b)
                     : state == DBStateLost ? QColor(0xc0, 0x2f, 0x2f)
                                            : QColor(0x2f, 0x6f, 0xc0);
    m_dbStateImage->setPixmap(stateIcon(c).pixmap(14, 14));
    m_dbStateImage->setToolTip(DBStateText(state));
    m_dbStateImage->repaint();
}

void TF_MDI::setUserPanel(const QString& login) {
    m_user->setText(QStringLiteral(" %1 ").arg(login));
}

bool TF_MDI::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_info && event->type() == QEvent::MouseButtonPress) {
        ShowGreeting(false);
        return true;
    }
    if (watched == m_kasa && event->type() == QEvent::MouseButtonPress) {
        if (G().UzywajKase && UprawnionyDoKasy())
            m_listaKas->popup(m_kasa->mapToGlobal(QPoint(0, 0)));
        return true;
    }
    if (watched == m_selMag && event->type() == QEvent::FocusIn) {
        static bool running = false;
        if (!running && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            running = true;
            ShowMags();
            running = false;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TF_MDI::setSelectorsEnabled(bool enabled) {
    m_selDB->setEnabled(enabled);
    m_selMag->setEnabled(enabled);
}

void TF_MDI::focusDatabaseSelector() {
    m_selDB->setFocus();
}

int TF_MDI::menuItemRight(const QString& name) const {
    return itemRight(menuItem(name));
}

void TF_MDI::joinWindowCycle(QWidget* form) {
    if (FocusChg)
        FocusChg->Add(form);
}

void TF_MDI::leaveWindowCycle(QWidget* form) {
    if (FocusChg)
        FocusChg->Remove(form);
}

void TF_MDI::settingsWindowShown(bool shown) {
    GlobalHotKeysActive(!shown);
    ConfigOpen = shown;
    if (shown)
        m_noteCheckTimer->stop();
    else if (!G().CurrentDB.isEmpty())
        m_noteCheckTimer->start();
}

QAction* TF_MDI::menuItem(const QString& name) const {
    if (name.isEmpty())
        return nullptr;
    for (QAction* a : menuItemsDepthFirst())
        if (a->objectName() == name)
            return a;
    for (QAction* a : menuBar()->actions())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

QList<QAction*> TF_MDI::menuItemsDepthFirst() const {
    QList<QAction*> out;
    std::function<void(QMenu*)> walk = [&](QMenu* m) {
        for (QAction* a : m->actions()) {
            if (a->isSeparator())
                continue;
            out << a;
            if (a->menu())
                walk(a->menu());
        }
    };
    for (QAction* top : menuBar()->actions())
        if (top->menu() && top->menu() != m_menuOkna)
            walk(top->menu());
    return out;
}

int TF_MDI::itemRight(const QAction* item) {
    return item ? item->property("Tag").toInt() : 0;
}

void TF_MDI::onMenuItem(const QString& name) {
    try {
        if (name == QLatin1String("miEXIT") || name == QLatin1String("btnEXIT")) {
            if (ConfirmClose()) {
                m_exitConfirmed = true;
                QCoreApplication::exit(0);
            }
            return;
        }
        if (name == QLatin1String("miABOUT")) {
            if (F_About)
                F_About->exec();
            return;
        }
        if (name == QLatin1String("miPREFS") || name == QLatin1String("btnPREFS")) {
            if (!CheckDatabaseSelected())
                return;
            if (QWidget* cfg = findChild<QWidget*>(QStringLiteral("F_Config")))
                cfg->show();
            else
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->objectName() == QLatin1String("F_Config")) {
                        w->setWindowModality(Qt::ApplicationModal);
                        w->show();
                    }
            return;
        }
        if (name == QLatin1String("miPRINT") || name == QLatin1String("btnPRINT") ||
            name == QLatin1String("miPreview") || name == QLatin1String("btnPreview")) {
            // The print entry points check the session and then offer the active window's printouts.
            const bool preview = name.contains(QLatin1String("rev"));
            if (preview && onPreview)
                onPreview();
            else if (!preview && onPrint)
                onPrint();
            else if (CheckDatabaseSelected() && CheckWarehouseSelected() && CheckPrinterInstalled())
                if (QMdiSubWindow* sub = m_mdi->activeSubWindow())
                    if (IWorkWindow* w = WorkWindow(sub->widget()))
                        preview ? w->DoPreview() : w->DoPrint();
            return;
        }
        if (name == QLatin1String("btnNOTE")) {
            toggleNotes();
            return;
        }
        // Commands on the active window: a window that offers the command overrides it.
        static const QMap<QString, bool (IWorkWindow::*)()> onActive = {
            {QStringLiteral("btnGetAllRecords"), &IWorkWindow::GetAllRecords},
            {QStringLiteral("btnNaleznosci"), &IWorkWindow::PokazNaleznosciKontrahenta},
            {QStringLiteral("btnExport"), &IWorkWindow::ImportEksportDokumentu},
            {QStringLiteral("btnWord"), &IWorkWindow::EksportDoWorda},
            {QStringLiteral("btnKodKreskowy"), &IWorkWindow::DrukujEtykiete}};
        if (onActive.contains(name)) {
            QMdiSubWindow* sub = m_mdi->activeSubWindow();
            if (IWorkWindow* w = WorkWindow(sub ? sub->widget() : nullptr))
                (w->*onActive.value(name))();
            return;
        }
        QAction* item = menuItem(name);
        const QString cls = item ? item->property("formClass").toString() : QString();
        if (cls.isEmpty())
            return;
        if (cls == QLatin1String("TF_tsl_SkladoweIndeksu") && IsFormOpen(cls))
            return;
        for (const QString& other : conflictsOf(cls))
            if (ShowWindowConflict(other))
                return;
        QWidget* w = ShowMyForm(cls, item->property("restoreState").toBool());
        if (IWorkWindow* ww = WorkWindow(w))
            ww->OpenedFromMenu(name);
    } catch (...) {
        HandleException(this, std::current_exception());
    }
}

namespace {
// The windows each command button serves; the button is of use once one of them exists.
const QList<QPair<const char*, QStringList>>& buttonWindows() {
    static const QList<QPair<const char*, QStringList>> map = {
        {"btnGetAllRecords",
         {QStringLiteral("TF_tbl_Klienci"), QStringLiteral("TF_tbl_KartOp"), QStringLiteral("TF_tbl_DokSprzedazy"),
          QStringLiteral("TF_Cennik")}},
        {"btnNaleznosci", {QStringLiteral("TF_AnalizaKlienta")}},
        {"btnExport", {QStringLiteral("TF_Export"), QStringLiteral("TF_Import")}},
        {"btnWord", {QStringLiteral("TF_tbl_DokSprzedazy"), QStringLiteral("TF_SzybkaFaktura")}},
        {"btnKodKreskowy", {QStringLiteral("TF_DrukEtykiet")}},
    };
    return map;
}
} // namespace

void TF_MDI::UpdateToolButtons() {
    for (const auto& [button, classes] : buttonWindows()) {
        auto* b = findChild<QToolButton*>(QString::fromLatin1(button));
        if (!b)
            continue;
        bool built = false;
        for (const QString& cls : classes)
            built = built || IsFormClassBuilt(cls);
        b->setEnabled(built);
    }
}

void TF_MDI::toggleNotes() {
    if (m_noteToggleRunning)
        return;
    m_noteToggleRunning = true;
    if (QWidget* notes = FindOpenForm(QStringLiteral("TF_tool_Notes")))
        CloseMyForm(notes, false);
    else
        ShowMyForm(QStringLiteral("TF_tool_Notes"), false);
    m_noteToggleRunning = false;
}

void TF_MDI::onHotKey(int n) {
    switch (n) {
    case 1:
        FocusChg->SwitchNext(m_hotKeys[1]);
        break;
    case 2:
        if (onSearchKey)
            onSearchKey();
        break;
    case 3:
        onMenuItem(QStringLiteral("btnNOTE"));
        break;
    case 4:
        if (QAction* a = menuItem(QStringLiteral("miPRINT")); a && a->isEnabled())
            onMenuItem(QStringLiteral("miPRINT"));
        break;
    case 5:
        if (QAction* a = menuItem(QStringLiteral("miPreview")); a && a->isEnabled())
            onMenuItem(QStringLiteral("miPreview"));
        break;
    default:
        break;
    }
}

void TF_MDI::ApplyHotKeySettings() {
    struct Key {
        const char* setting;
        const char* def;
    };
    static const Key keys[] = {{nullptr, "F1"},        {"HotKey_CTRL", "F11"}, {"HotKey_SEARCH", "F10"},
                               {"HotKey_NOTES", "F9"}, {"HotKey_PRINT", "F5"}, {"HotKey_PRINTPREVIEW", "F8"}};
    for (int i = 0; i < 6; ++i) {
        QString k =
            keys[i].setting ? prefs::Read(QStringLiteral("Config"), QString::fromLatin1(keys[i].setting)) : QString();
        if (k.isEmpty() || QKeySequence::fromString(k).isEmpty())
            k = QString::fromLatin1(keys[i].def);
        m_hotKeys[i]->setKey(QKeySequence::fromString(k));
    }
}

void TF_MDI::GlobalHotKeysActive(bool active) {
    if (HotKeysLocked)
        return;
    for (QShortcut* s : m_hotKeys)
        if (s)
            s->setEnabled(active);
}

void TF_MDI::fillWindowMenu() {
    RefreshWindowMenu();
    QMdiSubWindow* active = m_mdi->activeSubWindow();
    const QString caption = active && active->widget() ? active->widget()->windowTitle().toUpper() : QString();
    for (QAction* a : m_menuOkna->actions())
        a->setChecked(!caption.isEmpty() && a->text().mid(4) == caption);
}

// --- Session set-up -------------------------------------------------------------------------------------

void TF_MDI::UserLoggedIN() {
    Trace(QStringLiteral("TF_MDI.UserLoggedIN"));
    setStatusText(msg("MSGTXT_1"));
    repaint();
    SetLanguage();
    StatusLines[QStringLiteral("SetClockFromServer")] = QString();
    if (!SetClockFromServer())
        StatusLines[QStringLiteral("SetClockFromServer")] =
            QStringLiteral("Data/czas tego komputera nie jest zsynchronizowana z serwerem !");
    m_mdi->viewport()->update();
    SysExceptions().WriteInfo2Log(
        QStringLiteral("Program START. Version:%1. User:%2").arg(WersjaProgramu, G().CurrentUser));
}

void TF_MDI::SetLanguage() {
    // The server's messages reach the user through the program's own error texts, so the session needs no
    // language of its own; the step keeps its place in the sequence.
    setStatusText(msg("MSGTXT_34"));
    setStatusText(QStringLiteral("OK"));
}

bool TF_MDI::SetClockFromServer() {
    // The workstation's clock is never set by the program: it is compared with the server's.
    setStatusText(msg("MSGTXT_32"));
    bool agree = false;
    try {
        SetDBState(10);
        const QDateTime server = ServerNow(conn());
        SetDBState(0);
        agree = ClocksAgree(Clock::now(), server);
    } catch (const std::exception&) {
        SetDBState(0);
        ShowError(QStringLiteral("\r\n") + msg("MSGDLG_29"));
        agree = false;
    }
    setStatusText(QStringLiteral("OK"));
    return agree;
}

void TF_MDI::RefreshDataBaseList() {
    if (!MyDB || !conn().isOpen())
        return;
    QStringList names;
    if (!RunOptional(QStringLiteral("TF_MDI.RefreshDataBaseList"), [&] { names = ListDatabases(conn()); }))
        return;
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.toUpper() < b.toUpper(); });
    const QVariant current = m_selDB->currentData();
    const QSignalBlocker block(m_selDB);
    m_selDB->clear();
    for (const QString& n : names)
        m_selDB->addItem(n.toUpper(), n);
    m_selDB->setCurrentIndex(current.isValid() ? m_selDB->findData(current) : -1);
}

void TF_MDI::ShowDataBases() {
    Trace(QStringLiteral("TF_MDI.ShowDataBases"));
    setStatusText(msg("MSGTXT_26"));
    m_selDB->clear();
    try {
        SetDBState(10);
        QStringList names = ListDatabases(conn());
        SetDBState(0);
        std::sort(names.begin(), names.end(),
                  [](const QString& a, const QString& b) { return a.toUpper() < b.toUpper(); });
        for (const QString& n : names)
            m_selDB->addItem(n.toUpper(), n);
    } catch (...) {
        SetDBState(0);
        HandleException(this, std::current_exception());
    }
    m_selDB->setCurrentIndex(-1);
    const QString last = prefs::Read(QStringLiteral("DataBase"), QStringLiteral("Current"));
    if (!last.isEmpty()) {
        int found = -1;
        for (int i = 0; i < m_selDB->count(); ++i)
            if (m_selDB->itemData(i).toString().compare(last, Qt::CaseInsensitive) == 0)
                found = i;
        m_selDB->setCurrentIndex(found);
        SelCurrDBChange();
        m_selDB->setFocus();
    }
    setStatusText(QStringLiteral("OK"));
}

bool TF_MDI::SetCurrentDB(const QString& name) {
    if (name.isEmpty())
        return false;
    setStatusText(msg("MSGTXT_25"));
    bool ok = true;
    try {
        Schema::refuseForeignDatabaseName(name);
        conn().useDatabase(name);
        // A database older than the program is brought up to date; a newer one, or one that is not the
        // program's, is refused with its reason and left untouched.
        Schema::upgradeProgramDatabase(conn());
    } catch (...) {
        ok = false;
        HandleException(this, std::current_exception());
        // The login stays connected to the server, without a database chosen.
        RunOptional(QStringLiteral("TF_MDI.SetCurrentDB.Leave"),
                    [this] { conn().useDatabase(QStringLiteral("postgres")); });
    }
    setStatusText(QStringLiteral("OK"));
    return ok;
}

bool TF_MDI::SelCurrDBChange() {
    const QString step = QStringLiteral("TF_MDI.SelCurrDBChange: ");
    Trace(step + QStringLiteral("start"));
    repaint();
    if (onCloseTabs)
        onCloseTabs();
    GlobalHotKeysActive(false);
    HotKeysLocked = true;
    SessionGlobals& g = G();
    g.CurrentDB.clear();
    ResetWarehouseGlobals(g);
    m_selMag->setCurrentIndex(-1);
    const QString name = m_selDB->currentIndex() >= 0 ? m_selDB->currentData().toString() : QString();
    if (!SetCurrentDB(name)) {
        Trace(step + QStringLiteral("SetCurrentDB failed"));
        return false;
    }
    if (onActivateTabs && !onActivateTabs()) {
        ShowError(QStringLiteral("\r\n") + msg("MSGDLG_2"), QStringLiteral("0"));
        return false;
    }
    prefs::Write(QStringLiteral("DataBase"), QStringLiteral("Current"), name);
    g.CurrentDB = name;
    try {
        Trace(step + QStringLiteral("SysVars"));
        SysVars->setConnection(&conn());
        SysVars->CreateTableForSessionVars();
        SysVars->PobierzBiezacyOkresSpraw();
        SysVars->PobierzKasy();
        SysVars->Init();
        Trace(step + QStringLiteral("LoadMyCONFIG"));
        if (F_Config) {
            F_Config->LoadMyCONFIG();
        } else {
            ApplyUserConfig(ReadUserConfig());
            ApplyConfig();
        }
        HotKeysLocked = false;
        GlobalHotKeysActive(true);
        m_noteCheckTimer->start();
        SetCalendarsDate(Clock::today());
        m_calendarTimer->start();
        setStatusText(msg("MSGTXT_28"));
        g.IsSysAdmin = CheckSysAdminLogin(conn());
        setStatusText(QStringLiteral("OK"));
        g.IDMod = prefs::ReadInt(QStringLiteral("Config"), QStringLiteral("IDMod"), -1);
        g.IDModKasa = prefs::ReadInt(QStringLiteral("Config"), QStringLiteral("IDModKasa"), -1);
        ShowKasaStatus();
        resetMenuRights();
        if (!g.IsSysAdmin) {
            SetMenuForLogin(g.IDMod, g.CurrentUser);
        }
        Trace(step + QStringLiteral("ShowMags"));
        ShowMags();
        WersjaBazy = GetDBVersion(conn());
        g.WersjaBazy = WersjaBazy;
        PobierzDaneFormatuIndeksu(conn(), FormatIndeksu);
        // A failed download is reported and leaves the chosen database as it is.
        if (G().PobierzKursyWalutPrzyStarcie && onDownloadRates)
            RunGuarded(this, onDownloadRates);
        ShowGreeting(true);
        Trace(step + QStringLiteral("done"));
        emit databaseChosen();
        return true;
    } catch (...) {
        SetDBState(0);
        HandleException(this, std::current_exception());
        g.CurrentDB.clear();
        setStatusText(QStringLiteral("OK"));
        return false;
    }
}

void TF_MDI::resetMenuRights() {
    for (QAction* a : menuItemsDepthFirst()) {
        a->setProperty("Tag", 0);
        a->setIcon(QIcon());
        a->setEnabled(true);
        a->setVisible(!a->property("designHidden").toBool());
    }
    if (QAction* f = menuItem(QStringLiteral("miFakturowanie"))) {
        f->setProperty("Tag", 0);
        f->setEnabled(true);
    }
    for (const char* b : {"btnPREFS", "btnPRINT", "btnPreview"})
        if (auto* w = findChild<QToolButton*>(QString::fromLatin1(b)))
            w->setEnabled(true);
}

void TF_MDI::SetMenuForLogin(int moduleNo, const QString& login) {
    setStatusText(msg("MSGTXT_31"));
    SetDBState(10);
    const DbRows rows = MenuRights(conn(), moduleNo, login);
    SetDBState(0);
    const bool alwaysVisible = G().MenuZawszeWidoczne;
    auto apply = [&](QAction* item, int right) {
        item->setEnabled(right != 0);
        item->setVisible(!item->property("designHidden").toBool() && (right != 0 || alwaysVisible));
        QAction* zest = nullptr;
        for (QAction* top : menuBar()->actions())
            if (top->objectName() == QLatin1String("menuZestawienia"))
                zest = top;
        bool underZest = false;
        for (QObject* o : item->associatedObjects())
            for (QObject* p = o; p; p = p->parent())
                if (zest && p == zest->menu())
                    underZest = true;
        if (!underZest) {
            item->setProperty("Tag", right);
            item->setIcon(rightIcon(right));
        }
    };
    // A login is granted only what its rows give: an item no row names is not granted.
    QSet<QAction*> named;
    const QList<QAction*> items = menuItemsDepthFirst();
    for (const DbRow& r : rows) {
        const QString itemName = r.str(QStringLiteral("Name")).trimmed().toUpper();
        const int right = int(r.integer(QStringLiteral("Typ")));
        for (QAction* a : items) {
            if (a->objectName().toUpper() == itemName) {
                apply(a, right);
                named.insert(a);
                break;
            }
        }
        if (itemName == QLatin1String("MIFAKTUROWANIE"))
            if (QAction* f = menuItem(QStringLiteral("miFakturowanie"))) {
                f->setProperty("Tag", right);
                f->setEnabled(right != 0);
                named.insert(f);
            }
    }
    for (QAction* a : items)
        if (!named.contains(a) && !a->menu() && !alwaysAllowed(a->objectName()))
            apply(a, 0);
    if (QAction* f = menuItem(QStringLiteral("miFakturowanie")); f && !named.contains(f)) {
        f->setProperty("Tag", 0);
        f->setEnabled(false);
    }
    setStatusText(QStringLiteral("OK"));
    for (const auto& [btn, item] :
         {std::pair{"btnPREFS", "miPREFS"}, std::pair{"btnPRINT", "miPRINT"}, std::pair{"btnPreview", "miPreview"}})
        if (auto* w = findChild<QToolButton*>(QString::fromLatin1(btn)))
            w->setEnabled(itemRight(menuItem(QString::fromLatin1(item))) == 1);
}

void TF_MDI::ShowMags() {
    if (G().CurrentDB.isEmpty() || G().CurrentDB.toUpper() == QLatin1String("MASTER"))
        return;
    if (!conn().isOpen()) {
        ShowWarning(QStringLiteral("\r\n") + msg("MSGDLG_25"));
        m_selDB->setFocus();
        return;
    }
    setStatusText(msg("MSGTXT_27"));
    const int r = ListMags();
    if (r == 1) {
        const QString last = prefs::Read(QStringLiteral("Magazyn"), QStringLiteral("Current"));
        bool ok = false;
        const int key = last.toInt(&ok);
        // Only a warehouse of the login's own list can be chosen again.
        int row = -1;
        auto* model = static_cast<QStandardItemModel*>(m_selMag->model());
        for (int i = 0; ok && i < model->rowCount(); ++i)
            if (model->item(i, 0)->text().toInt() == key)
                row = i;
        m_selMag->setCurrentIndex(row);
        SetCurrentMag();
        if (m_selMag->isEnabled() && m_selMag->isVisible() && !m_selMag->hasFocus())
            m_selMag->setFocus();
    } else if (r == 0 && G().IsSysAdmin) {
        // A new database has no warehouse yet: its administrator works on and is told where to make one.
        ResetWarehouseGlobals(G());
        ShowDialog(dkInformacja,
                   QStringLiteral("\r\nW tej bazie nie ma jeszcze żadnego magazynu.\r\nZałóż pierwszy magazyn: "
                                  "Słowniki, 1. MAGAZYN, 1. Magazyny."),
                   dbZamknij, nullptr, 0, QStringLiteral("NO BEEP"), true);
    } else {
        ResetWarehouseGlobals(G());
        if (r == -1)
            ShowError(QStringLiteral("\r\n") + msg("MSGDLG_26"));
        else
            ShowWarning(QStringLiteral("\r\n") + msg("MSGDLG_27"));
        m_selDB->setFocus();
    }
    setStatusText(QStringLiteral("OK"));
}

int TF_MDI::ListMags() {
    auto* model = static_cast<QStandardItemModel*>(m_selMag->model());
    model->removeRows(0, model->rowCount());
    try {
        SetDBState(10);
        const DbRows rows = ListMagsRows(conn(), G().CurrentUser, G().IsSysAdmin, G().IDMod);
        SetDBState(0);
        for (const DbRow& r : rows) {
            auto* nr = new QStandardItem(
                QStringLiteral("%1").arg(r.integer(QStringLiteral("Nr_mag")), 4, 10, QLatin1Char('0')));
            auto* name = new QStandardItem(r.str(QStringLiteral("Nazwa")));
            model->appendRow({nr, name});
        }
        if (auto* view = qobject_cast<QTreeView*>(m_selMag->view()))
            view->resizeColumnToContents(0);
        return rows.isEmpty() ? 0 : 1;
    } catch (...) {
        // The caller tells the user that the list could not be read.
        LogCaughtError(QStringLiteral("TF_MDI.ListMags"), std::current_exception());
        SetDBState(0);
        return -1;
    }
}

void TF_MDI::SetCurrentMag() {
    SessionGlobals& g = G();
    auto* model = static_cast<QStandardItemModel*>(m_selMag->model());
    const int row = m_selMag->currentIndex();
    try {
        if (row < 0 || row >= model->rowCount())
            throw std::runtime_error("no warehouse chosen");
        const int mag = model->item(row, 0)->text().toInt();
        g.CurrentMag = mag;
        setStatusText(msg("MSGTXT_33"));
        if (!LoadWarehouseParams(conn(), mag, g))
            throw std::runtime_error("the warehouse has no row");
        SysVars->SetSessionVar(QStringLiteral("Magazyn"), QString::number(mag));
        setStatusText(FormatText(msg("MSGTXT_3"), {g.CurrentUser, mag}));
        prefs::Write(QStringLiteral("Magazyn"), QStringLiteral("Current"), QString::number(mag));
        setStatusText(QStringLiteral("OK"));
        emit warehouseChosen();
    } catch (const std::exception&) {
        setStatusText(msg("MSGTXT_4"));
        ResetWarehouseGlobals(g);
        m_selMag->setCurrentIndex(-1);
    }
    applyInvoicingItems();
    ShowKasaStatus();
}

void TF_MDI::applyInvoicingItems() {
    if (QAction* zm = menuItem(QStringLiteral("miTB_ZmianaCenyEW")); zm && itemRight(zm) == 1)
        zm->setEnabled(G().MetodaRozchodu == 4);
    for (const char* n : {"miTB_DokSprzedazy", "miTB_SzybkaFaktura", "miFakturowanie", "miTB_KopiowanieFaktur",
                          "miTB_FakturyCykliczne"})
        if (QAction* a = menuItem(QString::fromLatin1(n)))
            a->setEnabled(G().PozwolNaFa);
}

void TF_MDI::onWorkDateChanged() {
    if (m_settingDate)
        return;
    const QDate d = m_dataPracy->date();
    const TZorv_OkresSpraw& o = SysVars->OkresSpraw;
    if (!o.DataOd.isValid() || !o.DataDo.isValid() || (o.DataOd <= d && d <= o.DataDo)) {
        G().DataPracy = d;
        return;
    }
    m_settingDate = true;
    m_dataPracy->setDate(o.DataDo);
    m_settingDate = false;
    ShowInformation(QStringLiteral("Data pracy musi zawierać się w roku obrotowym, zmień rok obrotowy bądź ustaw "
                                   "prawidłowo datę"));
    m_dataPracy->setFocus();
    G().DataPracy = o.DataDo;
}

void TF_MDI::ShowOkresSpraw() {
    const TZorv_OkresSpraw& o = SysVars->OkresSpraw;
    m_okres->setText(QStringLiteral(" %1 ").arg(o.Symbol));
    m_okres->setToolTip(
        QStringLiteral("Od: %1\r\nDo: %2\r\nBlokada: %3")
            .arg(FormatShortDate(o.DataOd), FormatShortDate(o.DataDo),
                 o.DataBlokady.isNull() ? QStringLiteral("NIE") : FormatShortDate(o.DataBlokady.toDate())));
}

void TF_MDI::FillListaKas(const DbRows& rows) {
    m_listaKas->clear();
    for (const DbRow& r : rows) {
        const int nr = int(r.integer(QStringLiteral("NrKasy")));
        QAction* a = m_listaKas->addAction(QStringLiteral("%1. %2").arg(nr).arg(r.str(QStringLiteral("Nazwa"))));
        a->setProperty("Tag", nr);
        connect(a, &QAction::triggered, this, [this, nr] { ListaKasClick(nr); });
    }
}

void TF_MDI::ShowKasaStatus() {
    if (SysVars && SysVars->NrKasy >= 0) {
        m_kasa->setText(QStringLiteral(" %1 ").arg(SysVars->NrKasy));
        QString name;
        // The tooltip goes without the name when it cannot be read.
        RunOptional(QStringLiteral("TF_MDI.ShowKasaStatus"),
                    [this, &name] { name = NazwaKasy(conn(), SysVars->NrKasy); });
        m_kasa->setToolTip(QStringLiteral("Wybrana kasa: ") + name);
    } else if (!G().UzywajKase) {
        m_kasa->setText(QStringLiteral(" K:Obrót "));
        m_kasa->setToolTip(QStringLiteral("Wpłaty - Obrót bez prowadzenia kasy"));
    } else if (!m_listaKas->actions().isEmpty()) {
        m_kasa->setText(QStringLiteral(" Wybierz "));
        m_kasa->setToolTip(QStringLiteral("Kasa nie wybrana"));
    } else {
        m_kasa->setText(QStringLiteral(" BRAK "));
        m_kasa->setToolTip(QStringLiteral("Brak zdefiniowanych kas dla bieżącego użytkownika"));
    }
    m_kasa->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (G().CurrentDB.isEmpty())
        return;
    RefreshStanKasy();
}

void TF_MDI::ListaKasClick(int nrKasy) {
    try {
        SysVars->NrKasy = nrKasy;
        SysVars->SetSessionVar(QStringLiteral("Kasa"), QString::number(nrKasy));
        ShowKasaStatus();
    } catch (...) {
        HandleException(this, std::current_exception());
    }
}

QString TF_MDI::GetNazwaKasy() {
    if (!SysVars || SysVars->NrKasy < 0)
        return QString();
    return NazwaKasy(conn(), SysVars->NrKasy);
}

Currency TF_MDI::GetStanKasy(int nrKasy) {
    // The cash state comes from the sales part's function; until it is installed the state reads 0.
    return kalvero::StanKasy(conn(), nrKasy);
}

Currency TF_MDI::GetUtargDzienny() {
    const SessionGlobals& g = G();
    return kalvero::UtargDzienny(conn(), g.CurrentMag, g.DataPracy, g.CurrentUser, g.CentrumSprzedazy);
}

void TF_MDI::RefreshStanKasy() {
    bool allowed = false;
    // Without the answer the cash figures stay hidden.
    RunOptional(QStringLiteral("TF_MDI.UprawnionyDoKasy"), [&allowed] { allowed = UprawnionyDoKasy(); });
    if (!allowed) {
        m_stanKasy->setText(QStringLiteral(" Brak uprawnień do kasy "));
        m_stanKasy->repaint();
        return;
    }
    try {
        StanKasy = GetStanKasy(SysVars ? SysVars->NrKasy : -1);
        UtargDzienny = GetUtargDzienny();
    } catch (...) {
        HandleException(this, std::current_exception());
    }
    if (G().StanKasyNaPulpicie) {
        RepaintBackground();
        m_stanKasy->setText(QStringLiteral(" Klinkij aby odświezyć stan kasy"));
    } else {
        m_stanKasy->setText(QStringLiteral("Stan z godziny %1 - %2 zł")
                                .arg(FormatShortTime(Clock::now().time()),
                                     StanKasy.toFixed(2).replace(QLatin1Char('.'), QLatin1Char(','))));
    }
    m_stanKasy->repaint();
}

bool TF_MDI::KasaNieWybrana(QWidget* owner) {
    if ((SysVars && SysVars->NrKasy >= 0) || !G().UzywajKase)
        return false;
    ShowWarningBox(owner, msg("MSGBOX_1a"), msg("MSGBOX_1"));
    return true;
}

void TF_MDI::ApplyConfig() {
    ApplyHotKeySettings();
    const SessionGlobals& g = G();
    m_noteCheckTimer->setInterval(qMax(1, g.NoteTime) * 60000);
    m_noteAlarmTimer->setInterval(qMax(1, g.NoteAlarm) * 60000);
    RepaintBackground();
}

void TF_MDI::SetNotePicture(int picture) {
    if (!m_btnNote)
        return;
    m_btnNote->setIcon(picture == 1 ? style()->standardIcon(QStyle::SP_MessageBoxWarning)
                                    : CommandIcon(QStringLiteral("btnNOTE")));
    m_btnNote->setProperty("picture", picture);
    m_btnNote->repaint();
}

// --- Desktop ----------------------------------------------------------------------------------------------

void TF_MDI::RepaintBackground() {
    m_mdi->viewport()->update();
}

void TF_MDI::SetCalendarsDate(const QDate& date) {
    kalvero::SetCalendarsDate(Calendars, date, Clock::today());
    CalendarDay = Clock::today().toJulianDay();
}

void TF_MDI::CalendarRefreshTick() {
    if (Clock::today().toJulianDay() == CalendarDay)
        return;
    SetCalendarsDate(Clock::today());
    RepaintBackground();
}

void TF_MDI::layoutCalendars(const QSize& area, int& w) {
    w = area.width();
    const int h = area.height();
    for (auto& c : Calendars) {
        c.CellWidth = qMax(8, int(w / 27.428572));
        c.CellHeight = qMax(8, int(h / 30.791666));
        c.FontSize = qMax(4, int(h / 67.181816));
    }
}

QRect TF_MDI::CalendarRect(int k, const QSize& area) {
    int w = 0;
    layoutCalendars(area, w);
    const int W = Calendars[0].Width();
    const int H = Calendars[0].Height();
    const int x = w - 3 * W - 32 + (k % 3) * (W + 8);
    const int y = k < 3 ? 8 : 8 + H + 16;
    return QRect(x, y, W, H);
}

void TF_MDI::PaintCalendars(QPainter& p, const QSize& area) {
    for (int k = 0; k < 6; ++k) {
        const QRect r = CalendarRect(k, area);
        Calendars[k].Paint(r.x(), r.y(), p);
    }
}

void TF_MDI::PaintStanKasy(QPainter& p, const QSize& area) {
    if (m_selDB->currentIndex() < 0 || m_selMag->currentIndex() < 0 || !G().StanKasyNaPulpicie)
        return;
    bool allowed = false;
    // Without the answer the cash figures stay hidden.
    RunOptional(QStringLiteral("TF_MDI.UprawnionyDoKasy"), [&allowed] { allowed = UprawnionyDoKasy(); });
    if (!allowed)
        return;
    QFont small(QStringLiteral("MS Sans Serif"));
    small.setBold(true);
    small.setPointSize(8);
    const int smallLine = QFontMetrics(small).height();
    int lines = 0;
    for (const QString& v : StatusLines)
        if (!v.isEmpty())
            ++lines;
    const int b = area.height() - smallLine - 16 - lines * smallLine;
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setBold(true);
    f.setPointSize(12);
    p.setFont(f);
    p.setPen(QColor(230, 230, 255));
    const QFontMetrics fm(f);
    const int h = fm.height();
    const QString title = QStringLiteral("Stan kasy z godziny %1: %2 %3")
                              .arg(FormatShortTime(Clock::now().time()),
                                   (StanKasy + UtargDzienny).toFixed(2).replace(QLatin1Char('.'), QLatin1Char(',')),
                                   QStringLiteral("zł"));
    const int right = 8 + fm.horizontalAdvance(title);
    p.drawText(8, b - 3 * h - 5 + fm.ascent(), title);
    auto rightText = [&](int y, const QString& t) { p.drawText(right - fm.horizontalAdvance(t), y + fm.ascent(), t); };
    p.drawText(13, b - 2 * h - 5 + fm.ascent(), QStringLiteral("Kasa"));
    rightText(b - 2 * h - 5,
              QStringLiteral("%1 zł").arg(StanKasy.toFixed(2).replace(QLatin1Char('.'), QLatin1Char(','))));
    const QString who = G().CentrumSprzedazy > 0 ? G().NazwaCentrumSprzedazy : G().CurrentUser;
    p.drawText(13, b - h - 5 + fm.ascent(), QStringLiteral("Utarg dzienny ") + who);
    rightText(b - h - 5,
              QStringLiteral("%1 zł").arg(UtargDzienny.toFixed(2).replace(QLatin1Char('.'), QLatin1Char(','))));
}

void TF_MDI::PaintStatusLines(QPainter& p, const QSize& area) {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setBold(true);
    f.setPointSize(8);
    p.setFont(f);
    p.setPen(QColor(182, 209, 244));
    const QFontMetrics fm(f);
    const int h = fm.boundingRect(QStringLiteral("Ąy")).height();
    int y = area.height() - h - 16;
    for (const QString& v : StatusLines) {
        if (v.isEmpty())
            continue;
        p.drawText(8, y + fm.ascent(), v);
        y -= h;
    }
}

void TF_MDI::BackPaintPaint(QPainter& p, const QSize& area) {
    const int c = G().BkgColor;
    p.fillRect(QRect(QPoint(0, 0), area), QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff));
    p.setRenderHint(QPainter::TextAntialiasing);
    if (G().ShowCalendarOnDesktop)
        PaintCalendars(p, area);
    if (onPaintRates)
        onPaintRates(p, area);
    PaintStanKasy(p, area);
    PaintStatusLines(p, area);
}

// --- Close queue and program close ------------------------------------------------------------------------

void TF_MDI::QueueClose(QWidget* form) {
    while (CloseTimerBusy)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    OknaDoZamkniecia.append(form);
}

void TF_MDI::CloseTimerTick() {
    if (CloseTimerBusy)
        return;
    CloseTimerBusy = true;
    try {
        OknaDoZamkniecia.removeAll(nullptr);
        if (!OknaDoZamkniecia.isEmpty()) {
            // The connection works synchronously: it is idle whenever the timer runs.
            QPointer<QWidget> w = OknaDoZamkniecia.takeLast();
            if (w && w->isVisible()) {
                Zamykanie = true;
                // The queue goes on with the next window on the next tick.
                RunOptional(QStringLiteral("TF_MDI.CloseTimer ") + w->objectName(), [&w] { CloseMyForm(w, false); });
                Zamykanie = false;
            }
        }
    } catch (...) {
        LogCaughtError(QStringLiteral("TF_MDI.CloseTimer"), std::current_exception());
    }
    CloseTimerBusy = false;
}

bool TF_MDI::ConfirmClose() {
    GlobalHotKeysActive(false);
    HotKeysLocked = true;
    bool result = false;
    if (AskYesNo(QStringLiteral("\r\n") + msg("MSGDLG_1"), mrNo) == mrYes) {
        setStatusText(msg("MSGTXT_2"));
        m_noteCheckTimer->stop();
        m_noteAlarmTimer->stop();
        m_calendarTimer->stop();
        if (onCloseTabs)
            onCloseTabs();
        conn().close();
        result = true;
    }
    HotKeysLocked = false;
    GlobalHotKeysActive(true);
    return result;
}

void TF_MDI::closeEvent(QCloseEvent* event) {
    if (m_exitConfirmed || ConfirmClose()) {
        m_exitConfirmed = true;
        event->accept();
        QCoreApplication::exit(0);
    } else {
        event->ignore();
    }
}

} // namespace kalvero
