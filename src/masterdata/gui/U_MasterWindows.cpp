/*
 * Registers the master data windows with the window manager, together with the data sets and hooks
 * that go with them. InstallMasterDataWindows ties a class name to a title and a factory; a window
 * is made when its factory is called, not at registration. Families of similar windows come from
 * definition tables, where one window class is configured by a row. The same run hands over the
 * main window's exchange rate services and the function that corrects a document's rate.
 */
#include "U_MasterWindows.h"

#include "FU_Cennik.h"
#include "FU_DokPoprawKursyWalut.h"
#include "FU_Gminy.h"
#include "FU_KlientLista.h"
#include "FU_MDWindow.h"
#include "FU_RozwiniecieReceptury.h"
#include "FU_SelectIndeksyCennika.h"
#include "FU_WybierzWaluty.h"
#include "FU_ZmianaCenyEW.h"
#include "FU_tbl_Cennik.h"
#include "FU_tbl_FormatIndeksu.h"
#include "FU_tbl_KartOp.h"
#include "FU_tbl_KartSeria.h"
#include "FU_tbl_Klienci.h"
#include "FU_tbl_PM_Prognoza.h"
#include "FU_tbl_RecepturySzcz.h"
#include "FU_tbl_UpOdbioru.h"
#include "FU_tsl_Akwizytorzy.h"
#include "FU_tsl_Asortyment.h"
#include "FU_tsl_FnDok.h"
#include "FU_tsl_Grupy.h"
#include "FU_tsl_KodyDok.h"
#include "FU_tsl_Kolory.h"
#include "FU_tsl_KursyWalut.h"
#include "FU_tsl_Magazyn.h"
#include "FU_tsl_Promocje.h"
#include "FU_tsl_SkladoweIndeksu.h"
#include "FU_tsl_Slownik.h"
#include "U_FrameServices.h"
#include "U_KartOpDataSets.h"
#include "U_KlienciDb.h"
#include "U_KursDokumentu.h"
#include "U_KursyWalutUi.h"
#include "U_MyDB.h"
#include "U_Slowniki.h"
#include "U_WinManager.h"
#include "U_WinRegistrations.h"

namespace kalvero {

namespace {
// The exchange rates on the main window: the desktop's figures and the download after a database is chosen.
class TMasterDataServices : public TFrameServices {
public:
    void paintDesktop(QPainter& p, const QSize& area) override { RysujKursyWalut(p, area); }
    // The result is dropped, so the main window does not learn whether rates were stored; a call
    // during a run under way returns at once.
    void downloadRates() override { AktualizujKursyWalut_pobierz(); }
};
} // namespace

// One object, made on the first call and kept until the program ends, so the registered pointer
// stays valid; callers must not delete it.
TFrameServices* MasterDataFrameServices() {
    static TMasterDataServices services;
    return &services;
}

// An existing window is handed back instead of a second one, so the caller may receive one that is
// already in use.
QWidget* MakeDokPoprawKursyWalut() {
    // Its own top-level window: whoever made it frees it.
    return F_DokPoprawKursyWalut ? F_DokPoprawKursyWalut : new TF_DokPoprawKursyWalut;
}

// The class names are the keys by which other code opens or finds windows, for example
// "TF_tbl_KartOp" on F2 in the item code editor. Renaming one here means changing it there as
// well.
void InstallMasterDataWindows() {
    // The factory keeps a reference to the definition and runs long after this loop, so the table
    // has to stay in place, unmoved, while windows can be opened. The same holds for the other
    // tables walked below.
    for (const TSlownikDef& d : Slowniki()) {
        MasterDataSet(QString::fromLatin1(d.dataSet), QString::fromLatin1(d.tabela));
        // A client's bank accounts are kept by whoever may keep the client register.
        InstallFormClass(
            QString::fromLatin1(d.klasa), QString::fromUtf8(d.tytul), [&d] { return new TF_tsl_Slownik(d); },
            QStringLiteral("miTB_Klienci"));
    }
    // These two have window classes of their own and are not installed by the loop above, so their
    // data sets are declared by hand. The first name is the data set's, the second, without the
    // underscore, the table's.
    MasterDataSet(QStringLiteral("tsl_Grupy"), QStringLiteral("tslGrupy"));
    MasterDataSet(QStringLiteral("tsl_Asortyment"), QStringLiteral("tslAsortyment"));
    InstallFormClass(QStringLiteral("TF_tsl_Magazyn"), QStringLiteral("MAGAZYN"), [] { return new TF_tsl_Magazyn; });
    // The first warehouse is made here, with its card files and countries, before any warehouse can be chosen.
    for (const char* cls : {"TF_tsl_Magazyn", "TF_tsl_KartMag", "TF_tsl_Kraje"})
        SetFormOpensWithoutWarehouse(QString::fromLatin1(cls));
    InstallFormClass(QStringLiteral("TF_tsl_KodyDok"), QStringLiteral("KODY DOKUMENTÓW"),
                     [] { return new TF_tsl_KodyDok; });
    InstallFormClass(QStringLiteral("TF_tsl_FnDok"), QStringLiteral("FUNKCJE DOKUMENTÓW"),
                     [] { return new TF_tsl_FnDok; });
    InstallFormClass(QStringLiteral("TF_tbl_KartOp"), QStringLiteral("INDEKSY WŁASNE"),
                     [] { return new TF_tbl_KartOp; });
    // One window class serves the whole table: a new row there gives a new window without a change
    // here, provided its class name is not yet taken.
    for (const TFormatIndeksuDef& d : FormatyIndeksu())
        InstallFormClass(QString::fromLatin1(d.klasa), QString::fromUtf8(d.tytul),
                         [&d] { return new TF_tbl_FormatIndeksu(d); });
    InstallFormClass(QStringLiteral("TF_tsl_Grupy"), QStringLiteral("GRUPY"), [] { return new TF_tsl_Grupy; });
    // The picker writes only into a row its caller is editing.
    InstallFormClass(
        QStringLiteral("TF_SelectGrupy"), QStringLiteral("Wybierz grupy"), [] { return new TF_SelectGrupy; }, QString(),
        true);
    InstallFormClass(QStringLiteral("TF_tsl_Asortyment"), QStringLiteral("ASORTYMENT"),
                     [] { return new TF_tsl_Asortyment; });
    // Exchange rates: the dictionary, the currency choice, the document's rate, and on the main window the
    // desktop's figures and the download after a database is chosen.
    MasterDataSet(QStringLiteral("tsl_KursyWalut"), QStringLiteral("tslKursyWalut"));
    // The download looks this window up by the same class name to show its progress and have it
    // re-read; under another name it would run without updating the window.
    InstallFormClass(QStringLiteral("TF_tsl_KursyWalut"), QStringLiteral("KURSY WALUT"),
                     [] { return new TF_tsl_KursyWalut; });
    // The fourth argument names the exchange rates entry, in the way the dictionary windows above
    // name the client register, so the choice of currencies goes with the rates.
    InstallFormClass(
        QStringLiteral("TF_WybierzWaluty"), QStringLiteral("Wybierz waluty do dodania"),
        [] { return new TF_WybierzWaluty; }, QStringLiteral("miSL_KursyWalut"));
    // Passes the function itself and opens nothing now; code that needs a document's rate
    // corrected can call it without knowing the window.
    SetPoprawKursDokumentu(PokazPoprawKursuDokumentu);
    RegisterFrameServices(MasterDataFrameServices());
    // The two territorial trees: one window class, configured by its row.
    for (const TGminyDef& d : GminyDefs())
        InstallFormClass(QString::fromLatin1(d.klasa), QString::fromUtf8(d.tytul), [&d] { return new TfGminy(d); });
    // One call declares the data sets of the client windows registered next, in place of single
    // MasterDataSet lines.
    DeclareKlienciDataSets();
    InstallFormClass(QStringLiteral("TF_tbl_Klienci"), QStringLiteral("KONTRAHENCI"),
                     [] { return new TF_tbl_Klienci; });
    InstallFormClass(QStringLiteral("TF_tbl_UpOdbioru"), QStringLiteral("UPRAWNIENIA ODBIORU"),
                     [] { return new TF_tbl_UpOdbioru; });
    InstallFormClass(QStringLiteral("TF_tsl_Akwizytorzy"), QStringLiteral("PRZEDSTAWICIELE HANDLOWI"),
                     [] { return new TF_tsl_Akwizytorzy; });
    // Here too the factory refers to a row of the table, and that row decides which client list
    // the shared window class shows.
    for (const TKlientListaDef& d : KlientListaDefs())
        InstallFormClass(QString::fromLatin1(d.klasa), QString::fromUtf8(d.tytul),
                         [&d] { return new TF_KlientLista(d); });
    DeclareKartOpCenyDataSets();
    // Two separate windows with similar names: this one and "TF_Cennik" below differ in class and
    // title, so the strings must not be swapped.
    InstallFormClass(QStringLiteral("TF_tbl_Cennik"), QStringLiteral("CENNIK"), [] { return new TF_tbl_Cennik; });
    InstallFormClass(QStringLiteral("TF_Cennik"), QStringLiteral("Kartoteka cen"), [] { return new TF_Cennik; });
    InstallFormClass(QStringLiteral("TF_SelectIndeksyCennika"), QStringLiteral("Wybierz pozycje cennika"),
                     [] { return new TF_SelectIndeksyCennika; });
    InstallFormClass(QStringLiteral("TF_tbl_RecepturySzcz"), QStringLiteral("Receptury - szczegóły"),
                     [] { return new TF_tbl_RecepturySzcz; });
    InstallFormClass(QStringLiteral("TF_RozwiniecieReceptury"), QStringLiteral("Przeglądanie rozwinięcia receptury"),
                     [] { return new TF_RozwiniecieReceptury; });
    // The mode is read once, at registration, and picks the title; a later change of mode does not
    // alter the registered title. The factory is the same in both modes.
    InstallFormClass(QStringLiteral("TF_tsl_SkladoweIndeksu"),
                     TF_tsl_SkladoweIndeksu::TrybSkladowych() ? QStringLiteral("SKŁADOWE INDEKSU")
                                                              : QStringLiteral("RECEPTURA"),
                     [] { return new TF_tsl_SkladoweIndeksu; });
    InstallFormClass(QStringLiteral("TF_ZmianaCenyEW"), QStringLiteral("Zmiana ceny ewidencyjnej"),
                     [] { return new TF_ZmianaCenyEW; });
    InstallFormClass(QStringLiteral("TF_tbl_KartSeria"), QStringLiteral("KARTOTEKA SERII"),
                     [] { return new TF_tbl_KartSeria; });
    InstallFormClass(QStringLiteral("TF_tbl_PM_Prognoza"), QStringLiteral("Prognoza"),
                     [] { return new TF_tbl_PM_Prognoza; });
    InstallFormClass(QStringLiteral("TF_tsl_Kolory"), QStringLiteral("KOLORY"), [] { return new TF_tsl_Kolory; });
    // Takes the same last two arguments as the group picker above: an empty name and true.
    InstallFormClass(
        QStringLiteral("TF_SelectKolory"), QStringLiteral("Wybierz pozycje do dodania"),
        [] { return new TF_SelectKolory; }, QString(), true);
    InstallFormClass(QStringLiteral("TF_tsl_Promocje"), QStringLiteral("PROMOCJE"), [] { return new TF_tsl_Promocje; });
}

} // namespace kalvero
