// The exchange-rate windows and the download as the program runs them, against the test database and a
// loopback server serving tables written for the test.
#include "FU_Dialog.h"
#include "FU_DokPoprawKursyWalut.h"
#include "FU_MDI.h"
#include "FU_WybierzWaluty.h"
#include "FU_tsl_KursyWalut.h"
#include "LoopbackHttp.h"
#include "ProgramHarness.h"
#include "TestDb.h"
#include "TypedDates.h"
#include "U_DataSet.h"
#include "U_FrameServices.h"
#include "U_KursDokumentu.h"
#include "U_KursyWalutUi.h"
#include "U_Languages.h"
#include "U_MasterWindows.h"
#include "U_MyDB.h"
#include "U_RegPrefs.h"
#include "U_SysVars.h"
#include "U_WinManager.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace kalvero;
using namespace kalvero::test;

namespace {

// The server matches the whole path with its query. SetUp joins this to the server's base for the
// program's setting, and the first test looks for the same text in the request list.
const QString kIndex = QStringLiteral("/home.aspx?f=/kursy/kursya.html");

// The order of the rows matters: the currency choice test addresses them by index, from 0 for THB
// to 4 for JPY. HUF and JPY are quoted per 100 units, the others per one, and the rates carry a
// decimal comma.
QByteArray tabela240() {
    return TabelaKursow(
        QStringLiteral("240/A/NBP/2026"), QStringLiteral("2026-12-11"),
        {{QStringLiteral("THB"), QStringLiteral("bat (Tajlandia)"), QStringLiteral("1"), QStringLiteral("0,1148")},
         {QStringLiteral("USD"), QStringLiteral("dolar amerykański"), QStringLiteral("1"), QStringLiteral("4,0637")},
         {QStringLiteral("EUR"), QStringLiteral("euro"), QStringLiteral("1"), QStringLiteral("4,2718")},
         {QStringLiteral("HUF"), QStringLiteral("forint (Węgry)"), QStringLiteral("100"), QStringLiteral("1,1021")},
         {QStringLiteral("JPY"), QStringLiteral("jen (Japonia)"), QStringLiteral("100"), QStringLiteral("2,6651")}});
}

} // namespace

// Each test runs the logged-in program with its rate address pointed at the loopback server, whose
// index page names two XML files. Warnings are collected instead of shown, so a test can count
// them and read their text.
class KursyOkna : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        harness = std::make_unique<ProgramHarness>();
        harness->Login(params(), 1);
        SysVars->CreateTableForSessionVars();
        InstallMasterDataWindows();
        // The hook captures this fixture, so TearDown has to empty it before the fixture is gone.
        SetWarningBoxHook([this](const QString&, const QString& text) { boxes << text; });
        WriteRegString(QStringLiteral("Config"), QStringLiteral("AdresKursowWalut"), http.base() + kIndex);
        // The chosen codes are one text in which each code is followed by a comma, the last one
        // too. Zapisz in the choice window writes the same form.
        SysVars->SetValueT(QStringLiteral("WalDoPob"), QStringLiteral("wybrane"), QStringLiteral("EUR,HUF,USD,"));
        // The last table read outlives a test, so it is cleared here and again in TearDown.
        // Otherwise a check of NrTabeli could pass on what an earlier test had left.
        KW().Dane = {};
        // The index names a file that is not a rate table before the one that is, so the download
        // has to get past the first without a warning.
        http.set(kIndex, IndexPage({QStringLiteral("/kursy/xml/dir.xml"), QStringLiteral("/kursy/xml/a240.xml")}));
        http.set(QStringLiteral("/kursy/xml/dir.xml"), "<?xml version=\"1.0\"?><katalog/>");
        http.set(QStringLiteral("/kursy/xml/a240.xml"), tabela240());
    }
    // This takes SetUp apart backwards: the window goes while the program's harness still stands,
    // and the harness goes before the test database is taken down.
    void TearDown() override {
        // Deleting a null pointer does nothing, so tests that did not open this window pass
        // through here as well.
        delete F_DokPoprawKursyWalut;
        SetWarningBoxHook({});
        KW().Dane = {};
        harness.reset();
        DbTest::TearDown();
    }
    // Counts the rates of all currencies and years together, so the tests empty the table before
    // they expect an exact number from a later download.
    int kursy() { return db().scalar(QStringLiteral("SELECT count(*) FROM tslKursyWalut")).toInt(); }
    // The rate travels as text and is cast to numeric by the database, so 4.2718 is not rounded
    // through a binary double. Rok is taken from the day. The returned ID is what WybranyKurs is
    // compared with.
    int dodaj(const char* waluta, const QDate& dzien, const char* kurs, const QString& tabela) {
        return db()
            .scalar(QStringLiteral("INSERT INTO tslKursyWalut (IDWaluty, Kurs, Dzien, Rok, NrTabeli) "
                                   "VALUES (?, CAST(? AS numeric), ?, ?, ?) RETURNING ID"),
                    {QString::fromLatin1(waluta), QString::fromLatin1(kurs), dzien, dzien.year(), tabela})
            .toInt();
    }

    // Held by pointer so that it can be made after DbTest::SetUp and destroyed before
    // DbTest::TearDown, which a plain member could not do.
    std::unique_ptr<ProgramHarness> harness;
    LoopbackHttp http;
    // Texts passed to the warning hook. Dialogs that the harness answers are kept apart, in
    // harness->dialogs, so a test must look in the right list.
    QStringList boxes;
};

// The steps build on one another: the rates stored first are the ones painted later, and each
// further download first empties the table, because a table already stored would add nothing.
TEST_F(KursyOkna, DownloadStoresTheChosenRatesExactlyAndOnce) {
    ASSERT_TRUE(AktualizujKursyWalut_pobierz()) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(boxes.isEmpty());
    // Kurs and the unit rate are read as text so that the digits themselves are compared, not a
    // floating-point value close to them.
    const DbRows rows =
        db().exec(QStringLiteral("SELECT IDWaluty, Kurs::text AS K, Przelicznik, Dzien, Rok, NrTabeli, "
                                 "Fn_KursJednostkowy(ID)::text AS J FROM tslKursyWalut ORDER BY IDWaluty"));
    // The table has five currencies and three are chosen, so THB and JPY must be left out.
    ASSERT_EQ(rows.size(), 3);
    // The rate is stored as published and the multiplier beside it. The unit rate divides the two:
    // for HUF 1.1021 / 100 = 0.011021.
    const struct {
        const char *kod, *kurs;
        int przelicznik;
        const char* jednostkowy;
    } expected[] = {{"EUR", "4.2718", 1, "4.2718"}, {"HUF", "1.1021", 100, "0.011021"}, {"USD", "4.0637", 1, "4.0637"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i].str(QStringLiteral("IDWaluty")), QString::fromLatin1(expected[i].kod));
        EXPECT_EQ(rows[i].str(QStringLiteral("K")), QString::fromLatin1(expected[i].kurs));
        EXPECT_EQ(rows[i].integer(QStringLiteral("Przelicznik")), expected[i].przelicznik);
        EXPECT_EQ(rows[i].date(QStringLiteral("Dzien")), QDate(2026, 12, 11));
        EXPECT_EQ(rows[i].integer(QStringLiteral("Rok")), 2026);
        EXPECT_EQ(rows[i].str(QStringLiteral("NrTabeli")), QStringLiteral("240/A/NBP/2026"));
        // Only the beginning is compared, since the text of the quotient may go on with more
        // decimal digits.
        EXPECT_TRUE(rows[i].str(QStringLiteral("J")).startsWith(QString::fromLatin1(expected[i].jednostkowy)));
    }
    // A currency the dictionary lacked is added with the table's name.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Nazwa FROM tslWaluta WHERE IDWaluty = 'HUF'")).toString(),
              QStringLiteral("forint (Węgry)"));
    // A currency already in the dictionary keeps its name: the table's "dolar amerykański" does
    // not replace the capitalised one.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Nazwa FROM tslWaluta WHERE IDWaluty = 'USD'")).toString(),
              QStringLiteral("Dolar amerykański"));
    // Both files named by the index are fetched, each once and in the index's order.
    EXPECT_EQ(http.requests,
              (QStringList{kIndex, QStringLiteral("/kursy/xml/dir.xml"), QStringLiteral("/kursy/xml/a240.xml")}));
    // The same table again is not stored twice.
    ASSERT_TRUE(AktualizujKursyWalut_pobierz());
    EXPECT_EQ(kursy(), 3);

    // The desktop paints the chosen rates of the last table.
    TF_MDI& mdi = harness->MainWindow(true);
    EXPECT_TRUE(IsFrameServicesRegistered(MasterDataFrameServices()));
    QImage img(400, 200, QImage::Format_RGB32);
    // The image starts black, so a pixel with a blue value above 150 can only come from
    // RysujKursyWalut.
    img.fill(Qt::black);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter p(&img);
        RysujKursyWalut(p, img.size());
    }
    int lit = 0;
    // Only the top left quarter of the image is counted, 200 by 100 pixels. Each comparison adds 0
    // or 1, and more than 50 lit pixels are wanted out of 20,000.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            lit += img.pixelColor(x, y).blue() > 150;
    EXPECT_GT(lit, 50);
    mdi.RepaintBackground();
    SaveScreenshot(&mdi, QStringLiteral("pulpit_kursy"));

    // "wykonaj" in the rates window: the list is read again and the panel's caption returns.
    SysVars->SetValueT(QStringLiteral("WalDoPob"), QStringLiteral("wybrane"), QStringLiteral("EUR,"));
    db().exec(QStringLiteral("DELETE FROM tslKursyWalut"));
    auto* rates = qobject_cast<TF_tsl_KursyWalut*>(ShowMyForm(QStringLiteral("TF_tsl_KursyWalut")));
    ASSERT_NE(rates, nullptr);
    // The window lists one year, so it must stand at the table's year for the downloaded rate to
    // appear in it.
    rates->UstawRok(2026);
    EXPECT_EQ(rates->Table()->recordCount(), 0);
    // click() runs the whole download before it returns, so the results are checked at once,
    // without waiting.
    rates->btnWykonaj()->click();
    EXPECT_EQ(kursy(), 1);
    EXPECT_EQ(rates->Table()->recordCount(), 1);
    EXPECT_EQ(rates->findChild<QGroupBox*>(QStringLiteral("panPobieranie"))->title(),
              QStringLiteral("Pobieranie z internetu"));

    // With no currency chosen the table is still read and painted and the choice opens; nothing is stored.
    db().exec(QStringLiteral("DELETE FROM tslKursyWalut"));
    SysVars->SetValueT(QStringLiteral("WalDoPob"), QStringLiteral("wybrane"), QStringLiteral(""));
    // Cleared so that the table number found below can only come from this download. It counts as
    // successful although it stores no rate.
    KW().Dane = {};
    ASSERT_TRUE(AktualizujKursyWalut_pobierz());
    EXPECT_EQ(kursy(), 0);
    EXPECT_EQ(KW().Dane.NrTabeli, QStringLiteral("240/A/NBP/2026"));
    EXPECT_NE(FindOpenForm(QStringLiteral("TF_WybierzWaluty")), nullptr);
}

TEST_F(KursyOkna, AFailedDownloadSaysWhyAndStoresNothing) {
    // A good download comes first, so that there is a last good table for the failed ones to leave
    // alone. Its rates are then deleted, and any row found later was stored by a failed download.
    ASSERT_TRUE(AktualizujKursyWalut_pobierz());
    db().exec(QStringLiteral("DELETE FROM tslKursyWalut"));
    // The first table breaks off inside a row. The second is well formed and holds 4,194,304
    // spaces, so its size alone can be the reason. The third declares an external entity and must
    // end in the same message as the broken one, with nothing read from it.
    struct Case {
        const char* name;
        QByteArray table;
        QString expected;
    } cases[] = {
        {"broken", QByteArray("<tabela_kursow><numer_tabeli>241</numer_tabeli><pozycja>"),
         GetMsg(QStringLiteral("MSGBOX_9"))},
        {"oversized", QByteArray("<tabela_kursow>") + QByteArray(4 * 1024 * 1024, ' ') + "</tabela_kursow>",
         QStringLiteral("przekracza")},
        {"entities",
         QByteArray("<?xml version=\"1.0\"?><!DOCTYPE t [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                    "<tabela_kursow><numer_tabeli>&x;</numer_tabeli></tabela_kursow>"),
         GetMsg(QStringLiteral("MSGBOX_9"))},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that a size of 1 means exactly one warning per failed
        // download.
        boxes.clear();
        http.set(QStringLiteral("/kursy/xml/a240.xml"), c.table);
        EXPECT_FALSE(AktualizujKursyWalut_pobierz()) << c.name;
        EXPECT_EQ(kursy(), 0) << c.name;
        ASSERT_EQ(boxes.size(), 1) << c.name;
        EXPECT_TRUE(boxes.first().contains(c.expected)) << c.name << " " << boxes.first().toStdString();
        // The desktop keeps the last good table.
        EXPECT_EQ(KW().Dane.NrTabeli, QStringLiteral("240/A/NBP/2026"));
    }

    // "Przerwij" part-way: nothing is stored.
    boxes.clear();
    // The good table is served again, so the interruption is the only thing that can make this
    // download fail.
    http.set(QStringLiteral("/kursy/xml/a240.xml"), tabela240());
    // The download makes its progress dialog itself, so the test has no pointer to it and looks it
    // up by object name among the top-level windows. The click falls while the rate table is being
    // requested, after the index and the first file have been served.
    http.onRequest = [](const QString& path) {
        if (path.endsWith(QLatin1String("a240.xml")))
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* pd = qobject_cast<QProgressDialog*>(w); pd && pd->objectName() == "dlgPobieranieKursow")
                    pd->findChild<QPushButton*>()->click(); // "Przerwij"
    };
    EXPECT_FALSE(AktualizujKursyWalut_pobierz());
    EXPECT_EQ(kursy(), 0);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().contains(QStringLiteral("przerwano"))) << boxes.first().toStdString();
    // Left in place, the hook would interrupt the next download too, and the refusal by the
    // database would not be reached.
    http.onRequest = nullptr;

    // One rate refused by the database: none of the table is stored.
    QStringList dialogs;
    // The refusal is reported through a dialog of the harness, not through the warning hook. Each
    // dialog is answered with mrCancel, so none can hold up the test.
    harness->answer = [&dialogs](int, const QString& text, int) {
        dialogs << text;
        return int(mrCancel);
    };
    // HU1 has to be among the chosen codes, or its row would be skipped and nothing refused. EUR
    // stands before it in the table and is valid, so a count of 0 shows that the rates are stored
    // together or not at all.
    SysVars->SetValueT(QStringLiteral("WalDoPob"), QStringLiteral("wybrane"), QStringLiteral("EUR,HU1,"));
    http.set(QStringLiteral("/kursy/xml/a240.xml"),
             TabelaKursow(
                 QStringLiteral("241/A/NBP/2026"), QStringLiteral("2026-12-14"),
                 {{QStringLiteral("EUR"), QStringLiteral("euro"), QStringLiteral("1"), QStringLiteral("4,27")},
                  {QStringLiteral("HU1"), QStringLiteral("forint"), QStringLiteral("100"), QStringLiteral("1,1")}}));
    EXPECT_FALSE(AktualizujKursyWalut_pobierz());
    EXPECT_EQ(kursy(), 0);
    EXPECT_FALSE(harness->dialogs.isEmpty());
}

// The rate taken is the newest one dated strictly before the document's day. Stored are a
// Thursday, a Friday and the next Monday, so a Monday document gets Friday's rate although Monday
// has its own.
TEST_F(KursyOkna, TheDocumentTakesTheNewestRateBeforeItsDay) {
    const int czw = dodaj("EUR", QDate(2026, 12, 10), "4.2600", QStringLiteral("239/A/NBP/2026"));
    const int pt = dodaj("EUR", QDate(2026, 12, 11), "4.2718", QStringLiteral("240/A/NBP/2026"));
    const int pn = dodaj("EUR", QDate(2026, 12, 14), "4.3000", QStringLiteral("241/A/NBP/2026"));
    Q_UNUSED(czw);
    const struct {
        QDate dzien;
        std::optional<int> kurs;
    } cases[] = {
        {QDate(2026, 12, 12), pt},                                       // Saturday: Friday's
        {QDate(2026, 12, 14), pt},                                       // Monday: Friday's, not its own day's
        {QDate(2026, 12, 13), pt},                                       // Sunday
        {QDate(2026, 12, 11), czw}, {QDate(2026, 12, 10), std::nullopt}, // nothing earlier: nothing chosen
    };
    // One window serves all the calls in this test, so each step has to leave it hidden before the
    // next one starts.
    TF_DokPoprawKursyWalut* w = DokPoprawKursyWalut();
    for (const auto& c : cases) {
        http.requests.clear();
        // The currency is given in small letters with spaces around it and must still find the
        // rates of EUR.
        PoprawKursDokumentu(QStringLiteral(" eur "), QStringLiteral("{DOK-1}"), false, c.dzien);
        ASSERT_TRUE(w->isVisible());
        // The call returns with the window already visible but its rates perhaps not yet read, so
        // the test runs the event loop until Gotowy says so.
        QTRY_VERIFY(w->Gotowy());
        EXPECT_EQ(w->WybranyKurs(), c.kurs) << c.dzien.toString().toStdString();
        EXPECT_EQ(w->btnZmien()->isEnabled(), c.kurs.has_value());
        // Rates stored up to the document's day: nothing is downloaded.
        EXPECT_TRUE(http.requests.isEmpty());
        w->btnPozostaw()->click();
        EXPECT_FALSE(w->isVisible());
        // Leaving the rate as it is writes nothing to the session variable through which a choice
        // is handed on.
        EXPECT_EQ(MyDB->AdoConn1().sessionVar(QStringLiteral("KursDlaDokSprz")), QString());
    }

    // A Tuesday document: newer rates may exist, so the table is fetched first; Monday's rate is chosen.
    boxes.clear();
    PoprawKursDokumentu(QStringLiteral("EUR"), QStringLiteral("{DOK-2}"), false, QDate(2026, 12, 15));
    QTRY_VERIFY(w->Gotowy());
    // The newest stored day is the 14th, before the document's 15th, so a download runs. The
    // server's table is of the 11th and brings no newer EUR rate, which leaves Monday's.
    EXPECT_FALSE(http.requests.isEmpty());
    EXPECT_EQ(w->WybranyKurs(), pn);
    SaveScreenshot(w, QStringLiteral("dok_popraw_kurs"));
    // It closes only through its buttons.
    w->close();
    EXPECT_TRUE(w->isVisible());
    w->btnZmien()->click();
    EXPECT_FALSE(w->isVisible());
    // The choice is passed on as the rate's ID, a semicolon and the document's identifier.
    EXPECT_EQ(MyDB->AdoConn1().sessionVar(QStringLiteral("KursDlaDokSprz")), QStringLiteral("%1;{DOK-2}").arg(pn));

    // Modal: returns once the user has chosen.
    QTimer::singleShot(0, w, [w] {
        QTRY_VERIFY(w->Gotowy());
        w->btnZmien()->click();
    });
    PoprawKursDokumentu(QStringLiteral("EUR"), QStringLiteral("{DOK-3}"), true, QDate(2026, 12, 12));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(MyDB->AdoConn1().sessionVar(QStringLiteral("KursDlaDokSprz")), QStringLiteral("%1;{DOK-3}").arg(pt));

    // The home currency, in any case, and an empty document open nothing.
    for (const char* home : {"pln", "zł", "ZŁ"}) {
        PoprawKursDokumentu(QString::fromUtf8(home), QStringLiteral("{DOK-4}"), false, QDate(2026, 12, 12));
        EXPECT_FALSE(w->isVisible()) << home;
    }
    // An identifier made of spaces counts as empty.
    PoprawKursDokumentu(QStringLiteral("EUR"), QStringLiteral("  "), false, QDate(2026, 12, 12));
    EXPECT_FALSE(w->isVisible());
}

TEST_F(KursyOkna, TheRatesWindowShowsOneYearAndDefaultsNewRates) {
    dodaj("EUR", QDate(2026, 1, 2), "4.2", QStringLiteral("1/A/NBP/2026"));
    dodaj("USD", QDate(2026, 1, 2), "4.0", QStringLiteral("1/A/NBP/2026"));
    // Rok decides, also for a rate whose day falls in another year.
    db().exec(QStringLiteral("INSERT INTO tslWaluta (IDWaluty, Nazwa) VALUES ('HUF', 'Forint')"));
    // The first rate is dated in 2026 but has Rok 2025. Chosen by Rok the years hold two rates
    // each; chosen by day 2025 would show one and 2026 three.
    db().exec(QStringLiteral("INSERT INTO tslKursyWalut (IDWaluty, Kurs, Przelicznik, Dzien, Rok, NrTabeli) VALUES "
                             "('EUR', 4.1, 1, '2026-01-01', 2025, '252/A/NBP/2025'), "
                             "('HUF', 1.1021, 100, '2025-12-30', 2025, '251/A/NBP/2025')"));
    TF_tsl_KursyWalut w;
    w.show();
    QApplication::processEvents();
    w.UstawRok(2025);
    EXPECT_EQ(w.Table()->recordCount(), 2);
    w.UstawRok(2026);
    EXPECT_EQ(w.Table()->recordCount(), 2);
    // The window goes back to 2025 so that the new row's Rok can be seen to come from the year
    // shown.
    w.UstawRok(2025);
    SaveScreenshot(&w, QStringLiteral("kursy_walut"));
    w.Table()->append();
    EXPECT_EQ(w.Table()->fieldByName(QStringLiteral("Rok")).asInteger(), 2025);
    EXPECT_EQ(w.Table()->fieldByName(QStringLiteral("Przelicznik")).asInteger(), 1);
    EXPECT_TRUE(w.Table()->fieldByName(QStringLiteral("Dzien")).asDate().isValid());
    // The appended row was there only for its defaults and is dropped without being saved.
    w.Table()->cancel();
    // A zero rate or multiplier is refused by the database.
    EXPECT_THROW(db().exec(QStringLiteral("INSERT INTO tslKursyWalut (IDWaluty, Kurs, Dzien, Rok) "
                                          "VALUES ('EUR', 0, '2026-01-05', 2026)")),
                 EDatabaseError);
    // The rate of 4.2 is valid here, so the zero multiplier at the end is the only reason for a
    // refusal.
    EXPECT_THROW(db().exec(QStringLiteral("SELECT sp_DodajKursWaluty('EUR', 'euro', '2/A', '2026-01-05', 4.2, "
                                          "'admin', 0)")),
                 EDatabaseError);
}

// A rate's day is typed as every date of the program, in any of its forms; other text is refused naming the field
// and stays typed, the row keeping its day.
TEST_F(KursyOkna, TheRatesDayTakesTypedDatesAndRefusesOtherText) {
    TF_tsl_KursyWalut w;
    w.show();
    QApplication::processEvents();
    w.UstawRok(2026);
    auto* dzien = w.findChild<QLineEdit*>(QStringLiteral("edDzien"));
    ASSERT_NE(dzien, nullptr);
    // Typed over the whole text (Delete would clear the day, as it clears every date field).
    const auto type = [dzien](const QString& text) {
        dzien->setFocus();
        dzien->selectAll();
        QTest::keyClicks(dzien, text);
        // Return hands the typed text to the field, so the row can be checked right after it.
        QTest::keyClick(dzien, Qt::Key_Return);
    };
    // All dates are typed into this one unsaved row, so each value read replaces the one before.
    w.Table()->append();
    for (const auto& [typed, read] : kReadDates) {
        harness->dialogs.clear();
        type(QString::fromLatin1(typed));
        EXPECT_TRUE(harness->dialogs.isEmpty()) << typed << ": " << harness->dialogs.join(u'|').toStdString();
        EXPECT_EQ(w.Table()->fieldByName(QStringLiteral("Dzien")).asDate(), read) << typed;
    }
    for (const char* bad : kRefusedDates) {
        harness->dialogs.clear();
        type(QString::fromLatin1(bad));
        // Exactly one dialog is allowed: reporting the same text twice, on Return and again later,
        // would fail here.
        ASSERT_EQ(harness->dialogs.size(), 1) << bad;
        EXPECT_TRUE(harness->dialogs.first().contains(QStringLiteral("nie jest prawidłową datą"))) << bad;
        EXPECT_EQ(dzien->text(), QString::fromLatin1(bad)) << "the typed text stays";
        // The day kept is the last one accepted in the loop above, so kReadDates has to end with a
        // text read as 20 December 2026.
        EXPECT_EQ(w.Table()->fieldByName(QStringLiteral("Dzien")).asDate(), QDate(2026, 12, 20)) << bad;
    }
    w.Table()->cancel();
}

// A choice with nothing to choose from does not stand open empty: the user reads why and the window goes.
TEST_F(KursyOkna, TheCurrencyChoiceClosesWhenTheTableCannotBeRead) {
    http.set(QStringLiteral("/kursy/xml/a240.xml"), "<tabela_kursow><numer_tabeli>241</numer_tabeli><pozycja>");
    // The window deletes itself on closing, so it is made on the heap and watched through a
    // QPointer, which turns null when it goes. The wait below tests for null before it asks about
    // visibility.
    QPointer<TF_WybierzWaluty> w = new TF_WybierzWaluty;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    QTRY_VERIFY(w.isNull() || !w->isVisible());
    ASSERT_EQ(boxes.size(), 1);
    // One box carries both the reason from the download and the notice that there is nothing to
    // choose from.
    EXPECT_TRUE(boxes.first().contains(GetMsg(QStringLiteral("MSGBOX_9")))) << boxes.first().toStdString();
    EXPECT_TRUE(boxes.first().contains(QStringLiteral("nie ma walut do wybrania"))) << boxes.first().toStdString();
}

TEST_F(KursyOkna, TheCurrencyChoiceSavesTheCheckedCodes) {
    SysVars->SetValueT(QStringLiteral("WalDoPob"), QStringLiteral("wybrane"), QStringLiteral("EUR,"));
    // A remembered table number is set beforehand so that its clearing by Zapisz can be seen.
    SysVars->SetValueT(QStringLiteral("WalDoPob"), QStringLiteral("ostatnia_tabela"), QStringLiteral("239/A"));
    TF_WybierzWaluty w;
    w.show();
    // The list fills after the window is shown, and it offers all five currencies of the table,
    // not just the chosen one.
    QTRY_COMPARE(w.lstWaluty()->topLevelItemCount(), 5);
    EXPECT_EQ(w.Zaznaczone(), QStringList{QStringLiteral("EUR")});
    EXPECT_EQ(w.lstWaluty()->topLevelItem(3)->text(0), QStringLiteral("HUF - forint (Węgry)"));
    SaveScreenshot(&w, QStringLiteral("wybierz_waluty"));
    // Starting from EUR alone, the first click checks the four others, the second returns to EUR
    // and the third checks the four again. Unchecking THB and JPY then leaves USD and HUF.
    w.btnOdwroc()->click();
    w.btnOdwroc()->click();
    w.btnOdwroc()->click(); // all but EUR
    w.lstWaluty()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    w.lstWaluty()->topLevelItem(4)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(w.Zaznaczone(), (QStringList{QStringLiteral("USD"), QStringLiteral("HUF")}));
    // EUR is checked last but is saved in the middle, because the codes are written in the order
    // of the list.
    w.lstWaluty()->topLevelItem(2)->setCheckState(0, Qt::Checked);
    ASSERT_TRUE(w.Zapisz());
    // Read straight from the table, to show that the choice reached the database and not just the
    // program's memory.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT VAR_ValueT FROM toolSysVars WHERE VAR_Group = 'WalDoPob' AND "
                                         "VAR_Name = 'wybrane'"))
                  .toString(),
              QStringLiteral("USD,EUR,HUF,"));
    EXPECT_EQ(SysVars->GetValueT(QStringLiteral("WalDoPob"), QStringLiteral("ostatnia_tabela")), QString());
    EXPECT_EQ(SysVars->GetValueT(QStringLiteral("WalDoPob"), QStringLiteral("ostatnia_data")), QString());
    // Nothing checked: refused with the message.
    for (int i = 0; i < w.lstWaluty()->topLevelItemCount(); ++i)
        w.lstWaluty()->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(w.Zapisz());
    ASSERT_FALSE(harness->dialogs.isEmpty());
    EXPECT_EQ(harness->dialogs.last(), QStringLiteral("Nie wybrano żadnych pozycji"));
}
