/*
 * Builds the menu bar and the command bar from static tables and routes their clicks, along with
 * the notes and print hot keys, through onMenuItem, which decides by object name. A menu action
 * carries its right in the Tag property, its window class in formClass and its designed visibility
 * in designHidden, and the later methods work from these properties instead of the table. The
 * build methods have to run first, as the others look up what they create. SetMenuForLogin then
 * writes the rights read from the database, applyInvoicingItems adjusts some items after it, and
 * resetMenuRights returns the menu to its state without a login's rights.
 */
#include "FU_MDI.h"

#include "FU_About.h"
#include "FU_MDI_p.h"
#include "U_CommandIcons.h"
#include "U_FocusChg.h"
#include "U_FrameServices.h"
#include "U_Globals.h"
#include "U_MyDB.h"
#include "U_SessionDb.h"
#include "U_SysExceptions.h"
#include "U_UserPrefs.h"
#include "U_WinManager.h"
#include "U_WorkWindow.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <vector>

// The main window's menu with its rights, the command bar and the global hot keys.

namespace kalvero {

using mdi::msg;
using mdi::stateIcon;

namespace {

// One item of the main menu. An item with a window class opens that window; the class takes its access
// level from this item (the explicit table of rights: window class -> menu item).
struct MenuDef {
    // Becomes the action's objectName, which the rights rows are matched against without regard to
    // case. Renaming an item cuts it off from its rights, and a name used twice would hide the
    // second item, since lookups stop at the first match.
    const char* name;
    // The ampersand marks the access key. A caption of just "-" turns the entry into a separator,
    // and the other fields except the name are then ignored.
    const char* caption;
    // Stays null for submenus and for commands that onMenuItem handles by name. A leaf with
    // neither a class nor a branch there does nothing when clicked.
    const char* formClass = nullptr;
    // A non-empty list makes the entry a submenu, which gets no click handler of its own. A vector
    // of the type still being defined is allowed as a member since C++17.
    std::vector<MenuDef> items = {};
    // Such an item is still created and its class declared, but no right can make it visible,
    // because the flag is kept on the action as designHidden.
    bool hidden = false;
    // Handed to ShowMyForm when the item opens its window.
    bool restoreState = false;
};

// Built once, on the first call. Entries that end in "{}, false, true" spell out an empty items
// list and hidden only to reach restoreState, as the fields are filled by position.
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
    // SetMenuForLogin asks this only about items that no row names. A row that does name one of
    // them is applied like any other.
    return name == QLatin1String("miEXIT") || name == QLatin1String("miABOUT") ||
           name == QLatin1String("miZest_Brak") || name.startsWith(QLatin1String("N_sep"));
}

// Windows that refuse to open while another named window is open.
QStringList conflictsOf(const QString& cls) {
    // The relation is written out in both directions: TF_DokList and TF_tsl_KodyDok exclude each
    // other, and so do the three windows TF_tbl_KartOp, TF_tbl_UpustyKlienta and
    // TF_tsl_Asortyment. A new pair needs an entry on each side, or the order of opening would
    // decide whether the check works.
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

QString windowCaptionOf(const char* caption) {
    // The ampersand has to go first, because the numbering is matched only at the very start.
    // "&10. Zamówienia" becomes "10. Zamówienia", then "Zamówienia", and is returned as
    // "ZAMÓWIENIA".
    QString c = QString::fromUtf8(caption).remove(QLatin1Char('&'));
    static const QRegularExpression numbering(QStringLiteral("^\\d+\\.\\s*"));
    c.remove(numbering);
    return c.toUpper();
}

QIcon rightIcon(int right) {
    // Right 1 gives a green icon and right 2 an amber one; 0 and every other value give red.
    switch (right) {
    case 1:
        return stateIcon(QColor(0x2e, 0x9d, 0x4a));
    case 2:
        return stateIcon(QColor(0xe0, 0xa1, 0x1b));
    default:
        return stateIcon(QColor(0xb8, 0x3a, 0x3a));
    }
}

} // namespace

void TF_MDI::buildMenu() {
    menuBar()->setObjectName(QStringLiteral("MainMENU"));
    // A std::function is used because the lambda calls itself for submenus. It captures by
    // reference, which holds only because it is not kept beyond buildMenu.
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
                // The menu object gets a suffix so that the plain name belongs to its action
                // alone, which is the object the rights and menuItem look for.
                sub->setObjectName(name + QStringLiteral("_menu"));
                a = sub->menuAction();
                // The submenu is filled before its own action gets its properties below, which
                // both kinds of item share.
                fill(sub, d.items);
            } else {
                a = parent->addAction(QString::fromUtf8(d.caption));
                // The name is captured by value, since the click comes long after this loop's
                // variables are gone.
                connect(a, &QAction::triggered, this, [this, name] { onMenuItem(name); });
            }
            a->setObjectName(name);
            // Starts with no right; SetMenuForLogin fills it in later.
            a->setProperty("Tag", 0);
            a->setProperty("formClass", d.formClass ? QString::fromLatin1(d.formClass) : QString());
            a->setProperty("restoreState", d.restoreState);
            // Rights change the action's visibility later, so the designed state is stored apart.
            // Without it resetMenuRights could not tell a hidden item from a refused one.
            a->setProperty("designHidden", d.hidden);
            a->setVisible(!d.hidden);
            // Ties the window class to this item's name and supplies the window's caption, without
            // access key and number.
            if (d.formClass)
                DeclareMenuFormClass(QString::fromLatin1(d.formClass), name, windowCaptionOf(d.caption));
        }
    };
    for (const MenuDef& top : mainMenu()) {
        QMenu* m = menuBar()->addMenu(QString::fromUtf8(top.caption));
        m->setObjectName(QString::fromLatin1(top.name));
        m->menuAction()->setObjectName(QString::fromLatin1(top.name));
        fill(m, top.items);
        // Added right after this menu so that the item stands between it and the window menu
        // appended below.
        if (QString::fromLatin1(top.name) == QLatin1String("menuInne"))
            menuBar()->addAction(QStringLiteral("&Fakturowanie"));
    }
    // "Fakturowanie" is a top-level item with its own command.
    for (QAction* a : menuBar()->actions()) {
        // The item is found again by its caption, so this text and the one passed to addAction
        // above must stay the same. It has no submenu, so menuItemsDepthFirst does not return it,
        // and the rights methods treat it separately by name.
        if (a->text() == QLatin1String("&Fakturowanie")) {
            a->setObjectName(QStringLiteral("miFakturowanie"));
            a->setProperty("Tag", 0);
            a->setProperty("formClass", QStringLiteral("TF_Sprzedaz"));
            connect(a, &QAction::triggered, this, [this] { onMenuItem(QStringLiteral("miFakturowanie")); });
            DeclareMenuFormClass(QStringLiteral("TF_Sprzedaz"), QStringLiteral("miFakturowanie"),
                                 QStringLiteral("FAKTUROWANIE"));
        }
    }
    m_menuOkna = menuBar()->addMenu(QStringLiteral("&Okna"));
    m_menuOkna->setObjectName(QStringLiteral("menuOkna"));
    m_menuOkna->menuAction()->setObjectName(QStringLiteral("menuOkna"));
    // The list is filled each time the menu opens. menuItemsDepthFirst passes this menu over, so
    // its entries are never given rights.
    connect(m_menuOkna, &QMenu::aboutToShow, this, &TF_MDI::fillWindowMenu);
    QMenu* help = menuBar()->addMenu(QStringLiteral("Pomoc"));
    help->setObjectName(QStringLiteral("menuPomoc"));
    help->menuAction()->setObjectName(QStringLiteral("menuPomoc"));
    help->addAction(QStringLiteral("INDEKS"))->setObjectName(QStringLiteral("miIndeks"));
    // The action hidden here is a top-level one, which menuItemsDepthFirst does not return.
    // Neither resetMenuRights nor SetMenuForLogin therefore makes the menu visible again.
    help->menuAction()->setVisible(false);
    // Windows opened from the tool bar take their rights from the menu item of their subject.
    DeclareMenuFormClass(QStringLiteral("TF_AnalizaKlienta"), QStringLiteral("miTB_Klienci"),
                         QStringLiteral("ANALIZA KLIENTA"));
    // These classes stand on no menu item, so onMenuItem does not open them by formClass. The
    // declaration only ties each to an existing item: TF_Export follows miTB_DokSprzedazy.
    DeclareMenuFormClass(QStringLiteral("TF_Export"), QStringLiteral("miTB_DokSprzedazy"),
                         QStringLiteral("EKSPORT DOKUMENTU"));
    DeclareMenuFormClass(QStringLiteral("TF_Import"), QStringLiteral("miTB_Zamowienia"),
                         QStringLiteral("IMPORT ZAMÓWIEŃ"));
    DeclareMenuFormClass(QStringLiteral("TF_DrukEtykiet"), QStringLiteral("miPRINT"),
                         QStringLiteral("Drukuj etykietę"));
}

void TF_MDI::buildCommandBar() {
    m_commands = addToolBar(QStringLiteral("Polecenia"));
    m_commands->setObjectName(QStringLiteral("ToolBar1"));
    m_commands->setMovable(false);
    m_commands->setIconSize(QSize(24, 24));
    m_commands->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    struct Btn {
        // Used both as the button's object name and as the command passed to onMenuItem, and also
        // to pick the icon. UpdateToolButtons and the rights methods find the buttons by it.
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
        // A tool bar controls an added widget through the action returned here. Hiding the button
        // must go through that action, as hiding the widget itself does not work in a QToolBar.
        QAction* holder = m_commands->addWidget(tb);
        const QString name = QString::fromLatin1(b.name);
        // insertSeparator puts the line before the given action, so the exit button stands apart
        // from the commands to its left.
        if (name == QLatin1String("btnEXIT"))
            m_commands->insertSeparator(holder);
        if (name == QLatin1String("btnHELP"))
            holder->setVisible(false);
        if (name == QLatin1String("btnNOTE"))
            m_btnNote = tb;
        connect(tb, &QToolButton::clicked, this, [this, name] { onMenuItem(name); });
    }
}

// Returns 0 for an unknown name as well as for a refused item, so the result alone does not tell
// the two apart.
int TF_MDI::menuItemRight(const QString& name) const {
    return itemRight(menuItem(name));
}

QAction* TF_MDI::menuItem(const QString& name) const {
    // An empty name would otherwise match the first action that has no object name.
    if (name.isEmpty())
        return nullptr;
    for (QAction* a : menuItemsDepthFirst())
        if (a->objectName() == name)
            return a;
    // The walk above covers only what lies inside the menus. This second pass finds the top-level
    // actions, among them miFakturowanie.
    for (QAction* a : menuBar()->actions())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

// Lists a submenu's action before its contents and leaves out separators. Top-level actions are
// not in the result either, so rights set over this list do not touch the menu titles.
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
    // An action without the Tag property gives an invalid QVariant, which toInt turns into 0, so
    // it reads as not granted.
    return item ? item->property("Tag").toInt() : 0;
}

// The branches run from fixed commands to window items, and each ends in a return, so a name is
// served once. Exceptions from all of them end in the handler at the bottom and do not escape into
// Qt's signal delivery.
void TF_MDI::onMenuItem(const QString& name) {
    try {
        if (name == QLatin1String("miEXIT") || name == QLatin1String("btnEXIT")) {
            if (ConfirmClose()) {
                // Set before exit, which only asks the event loop to end, so the flag is already
                // in place when the loop returns.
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
            // The settings window is looked for among this window's children first. If it is not
            // one of them, the top-level widgets are searched, and there it is made application
            // modal before it is shown.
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
            bool served = false;
            // The first service that returns true ends the asking, since the short circuit keeps
            // the remaining ones from being called and a second printout from starting.
            for (TFrameServices* s : FrameServices())
                served = served || (preview ? s->preview() : s->print());
            // Reached only when no service took the request. The checks run from left to right and
            // stop at the first that fails, so the later ones are not made without a database or a
            // warehouse.
            if (!served && CheckDatabaseSelected() && CheckWarehouseSelected() && CheckPrinterInstalled())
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
            // Returns even when there is no work window to act on, so these names never reach the
            // menu lookup below.
            return;
        }
        QAction* item = menuItem(name);
        const QString cls = item ? item->property("formClass").toString() : QString();
        // Covers unknown names and items without a window class, such as miZest_Brak. Past this
        // point item cannot be null, which the use of its properties below relies on.
        if (cls.isEmpty())
            return;
        // For this class a second click does nothing while the window is open; other classes go on
        // to ShowMyForm each time.
        if (cls == QLatin1String("TF_tsl_SkladoweIndeksu") && IsFormOpen(cls))
            return;
        // Asked before the window is created, and the first conflict found stops the opening.
        for (const QString& other : conflictsOf(cls))
            if (ShowWindowConflict(other))
                return;
        QWidget* w = ShowMyForm(cls, item->property("restoreState").toBool());
        // Tells the window which item opened it. This comes after ShowMyForm, so the window is
        // already created when it gets the name.
        if (IWorkWindow* ww = WorkWindow(w))
            ww->OpenedFromMenu(name);
    } catch (...) {
        HandleException(this, std::current_exception());
    }
}

namespace {
// The windows each command button serves; the button is of use once one of them exists.
const QList<QPair<const char*, QStringList>>& buttonWindows() {
    // The keys must equal the object names given in buildCommandBar. Buttons not listed here keep
    // the enabled state that other methods give them.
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

// A button is enabled when at least one of its classes is built and disabled when none is.
// btnWord, for instance, works with either TF_tbl_DokSprzedazy or TF_SzybkaFaktura.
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

// The cases follow the order of the key table in ApplyHotKeySettings: 1 is HotKey_CTRL, 5 is
// HotKey_PRINTPREVIEW. Entry 0 has no case and falls to the default, so a new key needs the same
// number in both places.
void TF_MDI::onHotKey(int n) {
    switch (n) {
    case 1:
        FocusChg->SwitchNext(m_hotKeys[1]);
        break;
    case 2:
        // Every service is told about the search key; unlike printing, the loop does not stop at
        // the first one.
        for (TFrameServices* s : FrameServices())
            s->searchKey();
        break;
    case 3:
        onMenuItem(QStringLiteral("btnNOTE"));
        break;
    case 4:
        // onMenuItem does not look at whether an item is enabled, and a shortcut does not pass
        // through the QAction, so the right is respected by testing the action here.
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

// Expects the six shortcuts to exist already, as it only changes their keys. It can be run again
// after the settings change.
void TF_MDI::ApplyHotKeySettings() {
    struct Key {
        const char* setting;
        const char* def;
    };
    // The position in this table is the index into m_hotKeys. The first entry has no setting name,
    // so its key is fixed at F1.
    static const Key keys[] = {{nullptr, "F1"},        {"HotKey_CTRL", "F11"}, {"HotKey_SEARCH", "F10"},
                               {"HotKey_NOTES", "F9"}, {"HotKey_PRINT", "F5"}, {"HotKey_PRINTPREVIEW", "F8"}};
    for (int i = 0; i < 6; ++i) {
        QString k =
            keys[i].setting ? prefs::Read(QStringLiteral("Config"), QString::fromLatin1(keys[i].setting)) : QString();
        // A blank setting, or one that yields an empty sequence, falls back to the default, so
        // with no HotKey_PRINT stored printing stays on F5 and does not lose its key.
        if (k.isEmpty() || QKeySequence::fromString(k).isEmpty())
            k = QString::fromLatin1(keys[i].def);
        m_hotKeys[i]->setKey(QKeySequence::fromString(k));
    }
}

void TF_MDI::GlobalHotKeysActive(bool active) {
    // While the lock is set, requests to switch on and to switch off are both ignored, and the
    // shortcuts keep the state they had.
    if (HotKeysLocked)
        return;
    for (QShortcut* s : m_hotKeys)
        if (s)
            s->setEnabled(active);
}

// Enables every item but sets the rights to 0, so after this call an item can be clickable while
// menuItemRight still returns 0. Items hidden by design stay hidden.
void TF_MDI::resetMenuRights() {
    for (QAction* a : menuItemsDepthFirst()) {
        a->setProperty("Tag", 0);
        a->setIcon(QIcon());
        a->setEnabled(true);
        a->setVisible(!a->property("designHidden").toBool());
    }
    // Handled apart because it lies directly on the menu bar and is not in the list walked above.
    if (QAction* f = menuItem(QStringLiteral("miFakturowanie"))) {
        f->setProperty("Tag", 0);
        f->setEnabled(true);
    }
    for (const char* b : {"btnPREFS", "btnPRINT", "btnPreview"})
        if (auto* w = findChild<QToolButton*>(QString::fromLatin1(b)))
            w->setEnabled(true);
}

// Works on top of the menu's present state: submenus and exempt items that no row names are left
// as they are. A change of login that must not inherit them needs resetMenuRights first.
void TF_MDI::SetMenuForLogin(int moduleNo, const QString& login) {
    setStatusText(msg("MSGTXT_31"));
    SetDBState(10);
    const DbRows rows = MenuRights(conn(), moduleNo, login);
    SetDBState(0);
    const bool alwaysVisible = G().MenuZawszeWidoczne;
    // Sets one item from one right. Right 0 disables it and also hides it, unless
    // MenuZawszeWidoczne keeps refused items in view; the designed hiding takes precedence over
    // both.
    auto apply = [&](QAction* item, int right) {
        item->setEnabled(right != 0);
        item->setVisible(!item->property("designHidden").toBool() && (right != 0 || alwaysVisible));
        QAction* zest = nullptr;
        for (QAction* top : menuBar()->actions())
            if (top->objectName() == QLatin1String("menuZestawienia"))
                zest = top;
        bool underZest = false;
        // An action can sit in several widgets, so each one's chain of parents is followed up to
        // the Zestawienia menu. A submenu has its parent menu as QObject parent, which lets this
        // find items at any depth.
        for (QObject* o : item->associatedObjects())
            for (QObject* p = o; p; p = p->parent())
                if (zest && p == zest->menu())
                    underZest = true;
        // Items below Zestawienia are enabled and shown by their right, but get neither a Tag nor
        // an icon, so menuItemRight does not report the right just applied to them.
        if (!underZest) {
            item->setProperty("Tag", right);
            item->setIcon(rightIcon(right));
        }
    };
    // A login is granted only what its rows give: an item no row names is not granted.
    QSet<QAction*> named;
    const QList<QAction*> items = menuItemsDepthFirst();
    for (const DbRow& r : rows) {
        // Trimmed and upper-cased to be compared with the upper-cased object name, so " mitb_inw "
        // from the database matches miTB_Inw.
        const QString itemName = r.str(QStringLiteral("Name")).trimmed().toUpper();
        const int right = int(r.integer(QStringLiteral("Typ")));
        for (QAction* a : items) {
            if (a->objectName().toUpper() == itemName) {
                apply(a, right);
                named.insert(a);
                // Each row sets at most one item from the list. If two rows name the same item,
                // the later row decides.
                break;
            }
        }
        // This item is not in the list, so it is looked up by name. It is only enabled or
        // disabled: unlike the others it gets no icon and stays visible at right 0.
        if (itemName == QLatin1String("MIFAKTUROWANIE"))
            if (QAction* f = menuItem(QStringLiteral("miFakturowanie"))) {
                f->setProperty("Tag", right);
                f->setEnabled(right != 0);
                named.insert(f);
            }
    }
    // Submenus are left out because refusing one would block its granted items too; only leaves
    // without a row are refused.
    for (QAction* a : items)
        if (!named.contains(a) && !a->menu() && !alwaysAllowed(a->objectName()))
            apply(a, 0);
    if (QAction* f = menuItem(QStringLiteral("miFakturowanie")); f && !named.contains(f)) {
        f->setProperty("Tag", 0);
        f->setEnabled(false);
    }
    setStatusText(QStringLiteral("OK"));
    // The buttons demand right 1 exactly, while the menu items are enabled by any right but 0.
    // With right 2 miPRINT can be clicked and btnPRINT cannot.
    for (const auto& [btn, item] :
         {std::pair{"btnPREFS", "miPREFS"}, std::pair{"btnPRINT", "miPRINT"}, std::pair{"btnPreview", "miPreview"}})
        if (auto* w = findChild<QToolButton*>(QString::fromLatin1(btn)))
            w->setEnabled(itemRight(menuItem(QString::fromLatin1(item))) == 1);
}

// Has to follow SetMenuForLogin or resetMenuRights, because both set the enabled state of the same
// items and would undo this. Only that state changes here; Tag and icon stay, so menuItemRight
// answers the same before and after.
void TF_MDI::applyInvoicingItems() {
    // Applies only to an item held with right 1. With any other right the state set by
    // SetMenuForLogin is kept, whatever MetodaRozchodu says.
    if (QAction* zm = menuItem(QStringLiteral("miTB_ZmianaCenyEW")); zm && itemRight(zm) == 1)
        zm->setEnabled(G().MetodaRozchodu == 4);
    for (const char* n : {"miTB_DokSprzedazy", "miTB_SzybkaFaktura", "miFakturowanie", "miTB_KopiowanieFaktur",
                          "miTB_FakturyCykliczne"})
        if (QAction* a = menuItem(QString::fromLatin1(n)))
            a->setEnabled(G().PozwolNaFa);
}

} // namespace kalvero
