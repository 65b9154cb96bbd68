// The stocktaking window driven as a clerk drives it: a stocktaking added, a sheet generated, counted through the
// lines' navigator, trial-settled and finally settled into its documents; and a final settlement that fails.
#include "FU_DBNav.h"
#include "FU_Inw.h"
#include "FU_Search.h"
#include "FakePrintService.h"
#include "ProgramHarness.h"
#include "StockFixture.h"
#include "TypedDates.h"
#include "U_Globals.h"
#include "U_MyDB.h"
#include "U_StockWindowHooks.h"
#include "U_StockWindows.h"
#include "U_SysVars.h"
#include "U_WinManager.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <optional>

using namespace kalvero;
using kalvero::test::FakePrintService;
using kalvero::test::ProgramHarness;
using kalvero::test::SaveScreenshot;
using kalvero::test::StockTest;

namespace {

// The helpers find widgets by object name, so a renamed widget fails at the helper's ASSERT with
// that name. Such an ASSERT leaves the helper only: the calling test runs on with the failure
// recorded. The window comes up in SetUp with no stocktaking in the database, and each test adds
// its own.
class InwUiTest : public StockTest {
protected:
    // The order matters: the base fixture opens the way to db(), the rows and the clock are set
    // next, then comes the login, and the window is built last so that it finds warehouse, user
    // and date in place.
    void SetUp() override {
        StockTest::SetUp();
        addPeriod();
        m_rok = QDate::currentDate().year();
        // The two codes are what the settlement's combo boxes are later searched for; without
        // these rows wybierz would find no 109 or 209.
        db().execScript(QStringLiteral(R"(
            INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy) VALUES (1, 'Firma własna');
            INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok) VALUES
                (1, 109, 'PI', 'Nadwyżki inwentaryzacyjne', 1, 9), (1, 209, 'RI', 'Niedobory inwentaryzacyjne', 2, 9);
        )"));
        // These receipts make the book stock the tests count against: 10 of A and 4 of B.
        receipt(1, QDate(m_rok, 1, 10).toString(Qt::ISODate), QStringLiteral("10"), QStringLiteral("5"));
        receipt(1, QDate(m_rok, 1, 12).toString(Qt::ISODate), QStringLiteral("4"), QStringLiteral("2.5"),
                QStringLiteral("B"));
        // A new stocktaking takes its date from this clock, so 10 March is what the tests expect.
        // The year is the real one, read once into m_rok, which keeps the receipts, the clock and
        // the typed dates in one year.
        Clock::setFixedNow(QDateTime(QDate(m_rok, 3, 10), QTime(12, 0)));
        harness = std::make_unique<ProgramHarness>();
        harness->Login(params(), 1);
        harness->ProgramHooks();
        InstallStanyMagIInw();
        G().CurrentMag = 1;
        // Made without a parent, so the fixture owns it and TearDown deletes it.
        w = new TF_Inw;
        w->resize(820, 600);
        w->show();
        // Typed keys and focus changes need an active window: the edits commit on losing focus,
        // which Qt reports reliably only there.
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
    }
    // The window goes before the harness it was opened under. The null date-time replaces the
    // fixed moment, so 10 March does not leak into other tests.
    void TearDown() override {
        delete w;
        harness.reset();
        Clock::setFixedNow({});
        StockTest::TearDown();
    }

    // The enabled check comes first because a click on a disabled button does nothing, and the
    // test would then fail later for a less obvious reason.
    void nav(TZorv_DBNav* n, int button) {
        QPushButton* b = n->Frame()->button(button);
        ASSERT_TRUE(b->isEnabled()) << "navigator button " << button;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    TZorv_DBNav* navInw() { return w->findChild<TZorv_DBNav*>(QStringLiteral("DBNavInw")); }
    TZorv_DBNav* navSpis() { return w->findChild<TZorv_DBNav*>(QStringLiteral("DBNavSpis")); }
    // The old text is selected so that the first key replaces it, and Tab leaves the field, which
    // ends the edit. An empty text sends no key, so the old content would stay; tests that need an
    // empty field clear it another way.
    void wpisz(const char* name, const QString& text) {
        auto* e = w->findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_TRUE(e) << name;
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Tab);
    }
    // Looks for QAbstractButton, so the same helper serves push buttons and radio buttons.
    void kliknij(const char* name) {
        auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(b) << name;
        ASSERT_TRUE(b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Picks the entry by the code stored as its data, not by its text. Setting the index from code
    // does not emit activated, which Qt keeps for a user's choice, so it is emitted by hand.
    void wybierz(const char* name, int kod) {
        auto* c = w->findChild<QComboBox*>(QString::fromLatin1(name));
        ASSERT_TRUE(c) << name;
        const int i = c->findData(kod);
        ASSERT_GE(i, 0) << name;
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    // Counts the line of an item on the lines' page.
    void policz(const QString& indeks, const QString& ilosc) {
        // The navigator edits the dataset's current record, so the line has to be located first.
        // No pending updates after the save means that the count was accepted; otherwise the
        // dialogs shown explain the failure.
        ASSERT_TRUE(w->SpisDataSet()->locate({QStringLiteral("Indeks")}, {indeks}));
        nav(navSpis(), navbEDIT);
        wpisz("edIlosc_fakt", ilosc);
        nav(navSpis(), navbUPDATE);
        ASSERT_FALSE(w->SpisDataSet()->updatesPending()) << harness->dialogs.join(QLatin1Char('|')).toStdString();
    }
    // Number and date are checked before the save, as values the window proposes by itself. The id
    // is checked after it: later steps use InwID() and need it above zero.
    void nowaInwentaryzacja() {
        nav(navInw(), navbADD);
        EXPECT_EQ(w->InwDataSet()->fieldByName(QStringLiteral("NrInw")).asInteger(), 1);
        EXPECT_EQ(w->InwDataSet()->fieldByName(QStringLiteral("DataInw")).asDateTime().date(), QDate(m_rok, 3, 10));
        wpisz("edRodzaj", QStringLiteral("roczna"));
        nav(navInw(), navbUPDATE);
        ASSERT_FALSE(w->InwDataSet()->updatesPending()) << harness->dialogs.join(QLatin1Char('|')).toStdString();
        ASSERT_GT(w->InwID(), 0);
    }
    // The number is typed before the click because the generate button stays off while the sheet
    // number is blank, and kliknij insists on an enabled button.
    void arkusz(const QString& nr) {
        w->Strony()->setCurrentIndex(2);
        wpisz("edNrArkuszaGen", nr);
        kliknij("rbIndeksami");
        kliknij("btnGeneruj");
    }
    QString stan(const QString& indeks) { return stanIndeksu(1, indeks); }
    std::unique_ptr<ProgramHarness> harness;
    // A test may replace this window, but must leave the new one here for TearDown to delete.
    TF_Inw* w = nullptr;
    int m_rok = 0;
    // As a member it exists before SetUp builds the window and outlives it, so it can record the
    // previews of the whole test.
    FakePrintService printer;
};

} // namespace

// A is counted 12 against 10 and B 3 against 4, so one settlement has both a surplus of 2 and a
// shortage of 1 to book, and the stocks must end at 12 and 3.
TEST_F(InwUiTest, AStocktakingIsCountedAndSettledFromTheWindow) {
    for (int page = 1; page < 4; ++page)
        EXPECT_FALSE(w->Strony()->isTabEnabled(page)) << "nothing to count yet: page " << page;
    nowaInwentaryzacja();
    EXPECT_TRUE(w->Strony()->isTabEnabled(3));
    // With id 7 in 2025, for example, the label would read 7/1/10-03-2025.
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblBiezaca"))->text(),
              QStringLiteral("%1/1/10-03-%2").arg(w->InwID()).arg(m_rok));
    // The default of 0 cannot pass for the id, which is already known to be positive.
    EXPECT_EQ(kalvero::test::FilledRequest(*w).Params.GetInteger(QStringLiteral("Inw_ID"), 0), w->InwID());
    SaveScreenshot(w, QStringLiteral("inw_dane"));

    // A sheet number of blanks keeps generation and import off.
    w->Strony()->setCurrentIndex(2);
    wpisz("edNrArkuszaGen", QStringLiteral("   "));
    // With the way of generating chosen, the blank number is what is left to hold the buttons off;
    // arkusz then changes the number and its click needs the button on.
    kliknij("rbIndeksami");
    EXPECT_FALSE(w->findChild<QPushButton*>(QStringLiteral("btnGeneruj"))->isEnabled());
    EXPECT_FALSE(w->findChild<QPushButton*>(QStringLiteral("btnImport"))->isEnabled());
    arkusz(QStringLiteral("1"));
    EXPECT_EQ(w->Strony()->currentIndex(), 1) << "the lines are shown after generating";
    ASSERT_EQ(w->SpisDataSet()->recordCount(), 2);

    policz(QStringLiteral("A"), QStringLiteral("12"));
    policz(QStringLiteral("B"), QStringLiteral("3"));
    // A line added by hand: the sheet number entered last, the next position.
    nav(navSpis(), navbADD);
    EXPECT_EQ(w->SpisDataSet()->fieldByName(QStringLiteral("NrArkusza")).asString(), QStringLiteral("1"));
    EXPECT_EQ(w->SpisDataSet()->fieldByName(QStringLiteral("Lp")).asInteger(), 3);
    // An unknown item is not taken: it stays typed to be corrected, and the user is told why.
    harness->dialogs.clear();
    wpisz("edIndeks", QStringLiteral("NIEMA"));
    EXPECT_TRUE(w->SpisDataSet()->fieldByName(QStringLiteral("Indeks")).isNull()) << "an unknown item is not taken";
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("edIndeks"))->text(), QStringLiteral("NIEMA"));
    EXPECT_EQ(harness->dialogs, QStringList{QStringLiteral("Pole \"Indeks\": podany indeks (NIEMA) nie istnieje")});
    harness->dialogs.clear();
    // Drops the half-made third line, so the settlement sees the two counted ones.
    nav(navSpis(), navbCANCEL);
    SaveScreenshot(w, QStringLiteral("inw_wprowadzanie"));

    w->Strony()->setCurrentIndex(3);
    kliknij("btnRozliczenieProbne");
    // The whole list is compared, so exactly one preview with this parameter has been made so far.
    EXPECT_EQ(printer.previewed(QStringLiteral("Inw_ID")), QStringList{QStringLiteral("TR_Rozl:%1").arg(w->InwID())});
    EXPECT_EQ(stan(QStringLiteral("A")), "10") << "a trial moves nothing";
    // Still off after the trial: the codes and the date are entered below, and the later click
    // requires the button to be on.
    EXPECT_FALSE(w->findChild<QPushButton*>(QStringLiteral("btnRozliczenieOstateczne"))->isEnabled());
    wybierz("cbKodDokPrz", 109);
    wybierz("cbKodDokRoz", 209);
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("edNrDokPrz"))->text(), "1") << "the number proposed";
    wpisz("edDataDok", QDate(m_rok, 3, 11).toString(QStringLiteral("dd-MM-yyyy")));
    SaveScreenshot(w, QStringLiteral("inw_rozliczenie"));
    kliknij("btnRozliczenieOstateczne");
    EXPECT_TRUE(harness->dialogs.isEmpty()) << harness->dialogs.join(QLatin1Char('|')).toStdString();
    // The trial's preview is still first in the list, hence last().
    EXPECT_EQ(printer.previewed(QStringLiteral("Inw_ID")).last(), QStringLiteral("TR_RozlBledy:%1").arg(w->InwID()));
    EXPECT_EQ(stan(QStringLiteral("A")), "12");
    EXPECT_EQ(stan(QStringLiteral("B")), "3");
    EXPECT_TRUE(w->Rozliczona());
    // Passes when the add button is either hidden or disabled.
    EXPECT_FALSE(navSpis()->Frame()->button(navbADD)->isVisible() && navSpis()->Frame()->button(navbADD)->isEnabled())
        << "a settled stocktaking's lines are read-only";
    EXPECT_FALSE(w->findChild<QPushButton*>(QStringLiteral("btnRozliczenieProbne"))->isEnabled());
}

// The settlement's date is typed as every date of the program; text that is no date is refused naming the field
// and stays typed.
TEST_F(InwUiTest, TheSettlementDateTakesTypedDatesAndRefusesOtherText) {
    nowaInwentaryzacja();
    w->Strony()->setCurrentIndex(3);
    auto* data = w->findChild<QLineEdit*>(QStringLiteral("edDataDok"));
    ASSERT_NE(data, nullptr);
    // Delete empties the field even when the text to type is empty, and Return ends the edit
    // without leaving the field.
    const auto type = [data](const QString& text) {
        data->setFocus();
        data->selectAll();
        QTest::keyClick(data, Qt::Key_Delete);
        QTest::keyClicks(data, text);
        QTest::keyClick(data, Qt::Key_Return);
    };
    const QString y = QString::number(m_rok);
    // Day first or year first, with or without leading zeros: 5-1 of the year is shown as 05-01.
    const std::pair<QString, QDate> read[] = {{QStringLiteral("15-12-") + y, QDate(m_rok, 12, 15)},
                                              {QStringLiteral("5-1-") + y, QDate(m_rok, 1, 5)},
                                              {y + QStringLiteral("-12-20"), QDate(m_rok, 12, 20)}};
    for (const auto& [typed, date] : read) {
        harness->dialogs.clear();
        type(typed);
        EXPECT_TRUE(harness->dialogs.isEmpty()) << typed.toStdString();
        EXPECT_EQ(data->text(), date.toString(QStringLiteral("dd-MM-yyyy"))) << typed.toStdString();
    }
    for (const char* bad : kalvero::test::kRefusedDates) {
        harness->dialogs.clear();
        type(QString::fromLatin1(bad));
        // An ASSERT, because first() below needs a non-empty list.
        ASSERT_EQ(harness->dialogs.size(), 1) << bad;
        EXPECT_EQ(harness->dialogs.first(),
                  kalvero::test::RefusedDateText(QStringLiteral("Data"), QString::fromLatin1(bad)));
        EXPECT_EQ(data->text(), QString::fromLatin1(bad)) << "the typed text stays";
    }
}

// A line being added takes the item picked through "Szukaj": the search window stands outside the window area, and
// closing it brings the stocktaking window back, whose activation hands the pick to the line.
TEST_F(InwUiTest, ANewLineTakesTheItemPickedThroughTheSearch) {
    // The window from SetUp stands alone; here it must be opened by its class name within the main
    // window, so that closing the search can activate it again.
    delete w;
    harness->MainWindow(true);
    TF_Search& search = harness->Search();
    w = qobject_cast<TF_Inw*>(ShowMyForm(QStringLiteral("TF_Inw")));
    ASSERT_TRUE(w);
    harness->active = w;
    nowaInwentaryzacja();
    arkusz(QStringLiteral("1"));
    nav(navSpis(), navbADD);
    ASSERT_EQ(w->SpisDataSet()->state(), DataSetState::Insert);
    auto* szukaj = w->findChild<QPushButton*>(QStringLiteral("btnSzukajIndeks"));
    // Focus is moved with the mouse as its reason, so the field left behind sees what a real click
    // would cause.
    szukaj->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(szukaj, Qt::LeftButton);
    ASSERT_TRUE(search.isVisible());
    search.SetKeyValue(QStringLiteral("Indeks"), QStringLiteral("B"), false);
    QTest::mouseClick(search.findChild<QPushButton*>(QStringLiteral("btn_GO")), Qt::LeftButton);
    auto* grid = search.findChild<QAbstractItemView*>(QStringLiteral("dbGRID"));
    ASSERT_TRUE(grid && grid->model() && grid->model()->rowCount() == 1) << search.StatusText().toStdString();
    // Item views take mouse events on their viewport, and visualRect gives viewport coordinates.
    // The single row checked above is the item B.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
    ASSERT_FALSE(search.isVisible());
    // The pick arrives with the window's activation, through the event loop, so the value is
    // waited for and not read at once.
    QTRY_COMPARE(w->SpisDataSet()->fieldByName(QStringLiteral("Indeks")).asString(), QStringLiteral("B"));
    EXPECT_EQ(w->SpisDataSet()->state(), DataSetState::Insert);
}

TEST_F(InwUiTest, AFailedFinalSettlementSaysWhyAndLeavesTheStocktakingOpen) {
    nowaInwentaryzacja();
    arkusz(QStringLiteral("1"));
    policz(QStringLiteral("A"), QStringLiteral("7"));
    // Another clerk takes issue number 1 of the code after the window proposed it.
    w->Strony()->setCurrentIndex(3);
    wybierz("cbKodDokPrz", 109);
    wybierz("cbKodDokRoz", 209);
    wpisz("edDataDok", QDate(m_rok, 3, 11).toString(QStringLiteral("dd-MM-yyyy")));
    // Made after the codes are chosen, so the window already holds its proposed number; an earlier
    // document could have changed the proposal.
    const QString taken = doc(1, 209, QDate(m_rok, 2, 1).toString(Qt::ISODate));
    db().exec(QStringLiteral("UPDATE tblDokTrans SET Nr_dokum = 1 WHERE UID = ?"), {taken});
    // Counted with the other clerk's document included, so a document left by the failed
    // settlement would show as a difference.
    const int docs = db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTrans")).toInt();
    kliknij("btnRozliczenieOstateczne");
    ASSERT_EQ(harness->dialogs.size(), 1);
    EXPECT_TRUE(harness->dialogs.first().contains(QStringLiteral("już istnieje")))
        << harness->dialogs.first().toStdString();
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblStatus4"))->text(), "Rozliczenie nie zostało wykonane");
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTrans")).toInt(), docs);
    // The one stocktaking still has no document date, and the stock of A stays at 10 although 7
    // was counted: nothing of the settlement remains.
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT DataDok FROM tblInwWykaz")).isNull());
    EXPECT_EQ(stan(QStringLiteral("A")), "10");
    EXPECT_FALSE(w->Rozliczona());
    EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("btnRozliczenieProbne"))->isEnabled());
}

TEST_F(InwUiTest, TheCollectorCommandOpensTheCollectorImportOnTheSheet) {
    nowaInwentaryzacja();
    // A stand-in for the exchange library, which this library does not link: the command reaches it through the
    // typed hook with the sheet to import into.
    std::optional<TImportKolektoraArkusza> zadanie;
    QObject* odbiorca = nullptr;
    std::function<void()> poImporcie;
    ImportKolektoraArkuszaHook() = [&](const TImportKolektoraArkusza& a, QObject* o, std::function<void()> f) {
        zadanie = a;
        odbiorca = o;
        poImporcie = std::move(f);
    };
    // Declared after the variables the hook captures by reference, so it is destroyed before them
    // and clears the hook in time, also when an ASSERT leaves the test early.
    struct Reset {
        ~Reset() { ImportKolektoraArkuszaHook() = nullptr; }
    } reset;
    w->Strony()->setCurrentIndex(2);
    wpisz("edNrArkuszaGen", QStringLiteral("K1"));
    // A starting position that is no number is refused with a message before the hook is called.
    wpisz("edPoczLp", QStringLiteral("x"));
    kliknij("btnImport");
    ASSERT_EQ(harness->dialogs.size(), 1);
    EXPECT_TRUE(harness->dialogs.first().contains(QStringLiteral("'x' nie jest poprawną liczbą całkowitą")));
    EXPECT_FALSE(zadanie);
    struct Case {
        const char* lp;
        int startLp;
    };
    for (const Case& c : {Case{"", 0}, Case{"7", 7}}) {
        // Emptied so that the request of the previous round cannot pass for this one.
        zadanie.reset();
        // Set directly because typing an empty text through wpisz would leave the old content. An
        // empty position reaches the hook as 0.
        w->findChild<QLineEdit*>(QStringLiteral("edPoczLp"))->setText(QString::fromLatin1(c.lp));
        kliknij("btnImport");
        ASSERT_TRUE(zadanie) << c.lp << harness->dialogs.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(zadanie->inwId, w->InwID());
        EXPECT_EQ(zadanie->nrArkusza, "K1");
        EXPECT_EQ(zadanie->startLp, c.startLp);
        EXPECT_EQ(zadanie->nazwaPliku, "InwNr1Mag1.txt");
        EXPECT_EQ(odbiorca, static_cast<QObject*>(w));
        ASSERT_TRUE(poImporcie);
        poImporcie();
    }
}
