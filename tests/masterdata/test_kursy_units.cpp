// The exchange-rate units without the database: the bank's page and table, exact conversions, the communes'
// hierarchy, and the download against a loopback server.
#include "FuzzInput.h"
#include "LoopbackHttp.h"
#include "U_Gminy.h"
#include "U_KursyPobieranie.h"
#include "U_KursyWalut.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace kalvero;
using namespace kalvero::test;

TEST(KursyStrona, LinksOfTheIndexPage) {
    // The first page shows that tag, attribute and extension match in either case while the link
    // keeps its own spelling (b2.XML), that a leading slash is dropped, and that .html is passed
    // over. In the second, spaces around the equals sign are accepted, and the two malformed tags
    // do not stop e5.xml from being found.
    struct Case {
        const char* page;
        QStringList links;
    } cases[] = {
        {R"(<a href="/kursy/xml/a1.xml">A</a> <A HREF='b2.XML'>B</A> <a href="/kursy/x.html">h</a>)",
         {QStringLiteral("kursy/xml/a1.xml"), QStringLiteral("b2.XML")}},
        // No quotes, or no closing quote: no link.
        {R"(<a href=c3.xml>C</a><a href="d4.xml>D</a><a href = "e5.xml" >E</a>)", {QStringLiteral("e5.xml")}},
        // A truncated page: the "<a href" without its ">" ends the search.
        {R"(<a href="f6.xml">F</a><a href="g7.xml")", {QStringLiteral("f6.xml")}},
        {R"(<p>bez odnośników</p>)", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinkiDoTabel(QByteArray(c.page)), c.links) << c.page;
    // The number of links kept is bounded.
    QByteArray many;
    // The names differ, t0.xml to t499.xml, so only the limit of 50 and not the dropping of
    // duplicates can explain the result.
    for (int i = 0; i < 500; ++i)
        many += "<a href=\"t" + QByteArray::number(i) + ".xml\">x</a>";
    EXPECT_EQ(LinkiDoTabel(many, 50).size(), 50);
}

TEST(KursyTabela, ReadsThePublishedFormat) {
    // Each row is code, name, multiplier and rate. They vary on purpose: a lower-case code, a code
    // with spaces around it, a missing multiplier, and both the comma and the point as decimal
    // sign.
    const QByteArray xml = TabelaKursow(
        QStringLiteral("240/A/NBP/2026"), QStringLiteral("2026-12-11"),
        {{QStringLiteral("eur"), QStringLiteral("euro"), QStringLiteral("1"), QStringLiteral("4,2718")},
         {QStringLiteral(" HUF "), QStringLiteral("forint (Węgry)"), QStringLiteral("100"), QStringLiteral("1,1021")},
         {QStringLiteral("USD"), QStringLiteral("dolar amerykański"), QString(), QStringLiteral("4.0637")}});
    TZorv_TabelaKursow t;
    // The day passed in, 14 December, differs from the table's own, 11 December, so the check of
    // Data shows which one was used.
    ASSERT_EQ(CzytajTabeleKursow(xml, QDate(2026, 12, 14), t), BladTabeli::Brak);
    EXPECT_EQ(t.NrTabeli, QStringLiteral("240/A/NBP/2026"));
    EXPECT_EQ(t.Data, QDate(2026, 12, 11));
    ASSERT_EQ(t.Waluty.size(), 3);
    // Codes are trimmed and put in upper case: 'eur' becomes EUR, ' HUF ' becomes HUF.
    EXPECT_EQ(t.Waluty[0].Symbol, QStringLiteral("EUR"));
    EXPECT_EQ(t.Waluty[0].Kurs, Currency::parse(QStringLiteral("4.2718")));
    EXPECT_EQ(t.Waluty[1].Symbol, QStringLiteral("HUF"));
    EXPECT_EQ(t.Waluty[1].Nazwa, QStringLiteral("forint (Węgry)"));
    EXPECT_EQ(t.Waluty[1].Przelicznik, 100);
    EXPECT_EQ(t.Waluty[1].Kurs, Currency::parse(QStringLiteral("1.1021")));
    EXPECT_EQ(t.Waluty[2].Przelicznik, 1); // absent
    EXPECT_EQ(t.Waluty[2].Kurs, Currency::parse(QStringLiteral("4.0637")));
}

TEST(KursyTabela, DatesOtherThanTenCharactersGiveToday) {
    const QDate today(2026, 12, 14);
    // Ten characters alone are not enough: '11.12.2026' has ten but in another order, and
    // '2026-13-45' has ten but names no real day. The others have 9, 0 and 13. A bad date is no
    // error: the table is still read and gets the day passed in.
    for (const char* d : {"2026-12-1", "11.12.2026", "2026-13-45", "", "2026-12-11T08"}) {
        TZorv_TabelaKursow t;
        const QByteArray xml =
            TabelaKursow(QStringLiteral("1/A"), QString::fromLatin1(d),
                         {{QStringLiteral("EUR"), QStringLiteral("euro"), QStringLiteral("1"), QStringLiteral("4,1")}});
        ASSERT_EQ(CzytajTabeleKursow(xml, today, t), BladTabeli::Brak) << d;
        EXPECT_EQ(t.Data, today) << d;
    }
}

TEST(KursyTabela, RefusesWhatWouldBeStoredWrong) {
    // Only the multiplier and the rate vary and the rest is valid, so a refusal must come from one
    // of them.
    auto one = [](const QString& przel, const QString& kurs) {
        return TabelaKursow(QStringLiteral("1/A"), QStringLiteral("2026-12-11"),
                            {{QStringLiteral("HUF"), QStringLiteral("forint"), przel, kurs}});
    };
    // One bad position refuses the whole table. The multiplier is a divisor in the conversions, so
    // 0 cannot be let through, and a rate must be above zero. The second DOCTYPE case has internal
    // entities only and is refused as well, so the ban is not limited to entities that point to a
    // file.
    struct Case {
        QByteArray xml;
        BladTabeli expected;
    } cases[] = {
        {one(QStringLiteral("sto"), QStringLiteral("1,1021")), BladTabeli::Skladnia}, // read as 1: 100 times too large
        {one(QStringLiteral("0"), QStringLiteral("1,1021")), BladTabeli::Skladnia},
        {one(QStringLiteral("100"), QStringLiteral("1,10,21")), BladTabeli::Skladnia},
        {one(QStringLiteral("100"), QStringLiteral("0,0000")), BladTabeli::Skladnia},
        {one(QStringLiteral("100"), QStringLiteral("-1,1")), BladTabeli::Skladnia},
        {"<tabela_kursow><numer_tabeli>1</numer_tabeli><pozycja>", BladTabeli::Skladnia},
        // A rate is stored under its currency's code: a position without one refuses the table.
        {TabelaKursow(QStringLiteral("1/A"), QStringLiteral("2026-12-11"),
                      {{QStringLiteral("  "), QStringLiteral("bez kodu"), QStringLiteral("1"), QStringLiteral("4,1")}}),
         BladTabeli::Skladnia},
        {"   ", BladTabeli::Pusta},
        // Nothing outside the text is read, and no entity is expanded.
        {"<?xml version=\"1.0\"?><!DOCTYPE t [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
         "<tabela_kursow><numer_tabeli>&x;</numer_tabeli></tabela_kursow>",
         BladTabeli::Niedozwolona},
        {"<?xml version=\"1.0\"?><!DOCTYPE t [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
         "<tabela_kursow><numer_tabeli>&b;</numer_tabeli></tabela_kursow>",
         BladTabeli::Niedozwolona},
    };
    for (const Case& c : cases) {
        TZorv_TabelaKursow t;
        EXPECT_EQ(CzytajTabeleKursow(c.xml, QDate(2026, 12, 14), t), c.expected) << c.xml.constData();
        EXPECT_TRUE(t.Waluty.isEmpty());
        // The truncated case has a table number ahead of the break, yet the number stays empty: a
        // refused table leaves no half-read data behind.
        EXPECT_TRUE(t.NrTabeli.isEmpty());
    }
    // A document without a table reads as an empty table.
    TZorv_TabelaKursow t;
    // Brak therefore does not prove that there was a table; a caller has to ask pusta() as well.
    EXPECT_EQ(CzytajTabeleKursow("<html><body>nic</body></html>", QDate(2026, 12, 14), t), BladTabeli::Brak);
    EXPECT_TRUE(t.pusta());
}

TEST(KursyPrzeliczenia, ExactWithTheMultiplier) {
    const Currency huf = Currency::parse(QStringLiteral("1.1021")); // for 100 forints
    // 25000 * 1.1021 / 100 = 275.525.
    EXPECT_EQ(NaWaluteKrajowa(Currency::fromUnits(25000), huf, 100), Currency::parse(QStringLiteral("275.525")));
    // The exact result is 0.0055105, which is rounded to four decimals. The negative amount below
    // must round to the same size.
    EXPECT_EQ(NaWaluteKrajowa(Currency::parse(QStringLiteral("0.5")), huf, 100),
              Currency::parse(QStringLiteral("0.0055")));
    EXPECT_EQ(NaWaluteKrajowa(Currency::parse(QStringLiteral("-0.5")), huf, 100),
              Currency::parse(QStringLiteral("-0.0055")));
    EXPECT_EQ(NaWaluteKrajowa(Currency::fromUnits(100), Currency::parse(QStringLiteral("4.2718")), 1),
              Currency::parse(QStringLiteral("427.18")));
    // The way back: 275.525 * 100 / 1.1021 = 25000. On the next line a zero rate gives zero
    // instead of a division by zero.
    EXPECT_EQ(NaWaluteObca(Currency::parse(QStringLiteral("275.525")), huf, 100), Currency::fromUnits(25000));
    EXPECT_EQ(NaWaluteObca(Currency::fromUnits(1), Currency(), 1), Currency());
    // 900000000000000 * 1000 does not fit in Currency. It must throw, not wrap round to a wrong
    // amount.
    EXPECT_THROW(NaWaluteKrajowa(Currency::fromUnits(900000000000000LL), Currency::fromUnits(1000), 1), ERangeError);
    // The rate for one unit is text because it needs more than four decimals: 1.1021 / 100 =
    // 0.011021. Trailing zeros are left out, and a rate that does not end, such as 1 / 3, stops
    // after ten decimals.
    EXPECT_EQ(KursJednostkowy(huf, 100), QStringLiteral("0.011021"));
    EXPECT_EQ(KursJednostkowy(Currency::parse(QStringLiteral("4.27")), 1), QStringLiteral("4.27"));
    EXPECT_EQ(KursJednostkowy(Currency::parse(QStringLiteral("1")), 3), QStringLiteral("0.3333333333"));
    // The multiplier is named only when it is not 1, and the description uses the decimal comma.
    EXPECT_EQ(KursOpis(huf, 100), QStringLiteral("1,1021 za 100"));
    EXPECT_EQ(KursOpis(Currency::parse(QStringLiteral("4.2718")), 1), QStringLiteral("4,2718"));
    // Reading the setting trims, puts in upper case, and drops empty entries and repeats, keeping
    // the order of first appearance. The trailing comma written by UstawienieZWybranych is thus
    // harmless when read back.
    EXPECT_EQ(WybraneZUstawienia(QStringLiteral("eur, HUF,,usd,EUR,")),
              (QStringList{QStringLiteral("EUR"), QStringLiteral("HUF"), QStringLiteral("USD")}));
    EXPECT_EQ(UstawienieZWybranych({QStringLiteral("EUR"), QStringLiteral("USD")}), QStringLiteral("EUR,USD,"));
}

TEST(GminyDrzewo, ParentsByPrefix) {
    const QStringList s = {QStringLiteral("02"),   QStringLiteral("0201"), QStringLiteral("020101"),
                           QStringLiteral("0202"), QStringLiteral("03"),   QStringLiteral("0301")};
    // Each number is the index of the nearest symbol that is a prefix, or -1 for a root. '020101'
    // gets 1 ('0201') and not 0 ('02'); '0202' goes back to 0, although a deeper row stands just
    // before it.
    EXPECT_EQ(Rodzice(s), (QVector<int>{-1, 0, 1, 0, -1, 4}));
    // The symbol ends at the first ' - ', so a name that holds the same separator does no harm.
    // TekstWezla below builds texts of this form.
    EXPECT_EQ(SymbolWezla(QStringLiteral("0201 - Gmina - Wieś (T1)")), QStringLiteral("0201"));
    TGmina g{QStringLiteral("0201"), QStringLiteral("Wieś"), true, QStringLiteral("T1")};
    EXPECT_EQ(TekstWezla(g, true), QStringLiteral("0201 - Wieś (T1)"));
    EXPECT_EQ(TekstWezla(g, false), QStringLiteral("0201 - Wieś"));
}

// The download against a loopback server.
class KursyPobieranie : public ::testing::Test {
protected:
    void SetUp() override {
        // The address leads to the loopback server, whose base() is known by now because the
        // member was constructed before SetUp ran.
        kw.Adres = http.base() + QStringLiteral("/home.aspx?f=/kursy/kursya.html");
        table = TabelaKursow(
            QStringLiteral("240/A/NBP/2026"), QStringLiteral("2026-12-11"),
            {{QStringLiteral("EUR"), QStringLiteral("euro"), QStringLiteral("1"), QStringLiteral("4,2718")}});
    }
    // Declared before kw, so it is destroyed after it and the server outlives the object that
    // downloads from it.
    LoopbackHttp http;
    TZorv_KursyWalut kw;
    QByteArray table;
    // Must equal the path and query given to Adres in SetUp, since the server finds and records
    // its pages by this text.
    const QString index = QStringLiteral("/home.aspx?f=/kursy/kursya.html");
};

TEST_F(KursyPobieranie, TheFirstLinkHoldingATableIsTaken) {
    // Four links, tried in order: another site, an XML file without a table, the table, and one
    // more that must not be requested once the table is found.
    http.set(index, IndexPage({QStringLiteral("http://inny.example/kursy/a.xml"), QStringLiteral("/kursy/dir.xml"),
                               QStringLiteral("/kursy/a240.xml"), QStringLiteral("/kursy/a241.xml")}));
    http.set(QStringLiteral("/kursy/dir.xml"), "<?xml version=\"1.0\"?><lista><plik>a240</plik></lista>");
    http.set(QStringLiteral("/kursy/a240.xml"), table);
    ASSERT_TRUE(kw.Pobierz()) << kw.OpisBledu().toStdString();
    // The link to another site was never followed, and the search stopped at the table.
    EXPECT_EQ(http.requests, (QStringList{index, QStringLiteral("/kursy/dir.xml"), QStringLiteral("/kursy/a240.xml")}));
    EXPECT_EQ(kw.Dane.NrTabeli, QStringLiteral("240/A/NBP/2026"));
    ASSERT_EQ(kw.Dane.Waluty.size(), 1);
}

TEST_F(KursyPobieranie, FailuresSayWhyAndKeepTheLastTable) {
    http.set(index, IndexPage({QStringLiteral("/kursy/a240.xml")}));
    http.set(QStringLiteral("/kursy/a240.xml"), table);
    // A good download comes first, so that Dane holds a table which the failures below could
    // spoil.
    ASSERT_TRUE(kw.Pobierz());
    struct Case {
        // Status 500 comes with a valid table in its body, so the status must decide before the
        // text is read. The size limit covers both downloads: the index page is one byte over
        // MaxRozmiar, and the table is over it by the 15 bytes of its opening tag.
        QByteArray page;
        QByteArray tableText;
        int status;
        TZorv_KursyWalut::Wynik expected;
    } cases[] = {
        {"<html>nic</html>", {}, 200, TZorv_KursyWalut::Wynik::BrakOdnosnika},
        {"<a href=\"/kursy/a240.xml\"", {}, 200, TZorv_KursyWalut::Wynik::BrakOdnosnika}, // truncated
        {IndexPage({QStringLiteral("/kursy/a240.xml")}), "<lista/>", 200, TZorv_KursyWalut::Wynik::BrakTabeli},
        {IndexPage({QStringLiteral("/kursy/a240.xml")}), "<tabela_kursow><pozycja><kurs_sredni>x", 200,
         TZorv_KursyWalut::Wynik::BladTabeli},
        {IndexPage({QStringLiteral("/kursy/a240.xml")}), table, 500, TZorv_KursyWalut::Wynik::BladSieci},
        {QByteArray(kw.MaxRozmiar + 1, 'x'), {}, 200, TZorv_KursyWalut::Wynik::ZaDuzo},
        {IndexPage({QStringLiteral("/kursy/a240.xml")}), QByteArray("<tabela_kursow>") + QByteArray(kw.MaxRozmiar, ' '),
         200, TZorv_KursyWalut::Wynik::ZaDuzo},
    };
    // One object goes through all the cases, so its result must be set afresh by each run.
    for (const Case& c : cases) {
        http.set(index, c.page);
        http.set(QStringLiteral("/kursy/a240.xml"), c.tableText, c.status);
        EXPECT_FALSE(kw.Pobierz());
        EXPECT_EQ(kw.OstatniWynik(), c.expected) << c.page.left(60).constData();
        // Dane is replaced only by a successful download; the number is still that of the first
        // one.
        EXPECT_EQ(kw.Dane.NrTabeli, QStringLiteral("240/A/NBP/2026"));
    }
}

TEST_F(KursyPobieranie, SlowAnswersAndCancelEndTheRun) {
    http.set(index, IndexPage({QStringLiteral("/kursy/a240.xml")}));
    // The index page answers at once and only the table hangs, so it is the wait for the table
    // that is cut at 300 ms.
    http.hang(QStringLiteral("/kursy/a240.xml"));
    kw.LimitOdpowiedziMs = 300;
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(kw.Pobierz());
    EXPECT_EQ(kw.OstatniWynik(), TZorv_KursyWalut::Wynik::ZaDlugo);
    EXPECT_LT(t.elapsed(), 10000);
    // Raised far above what the test needs, so that the next run is ended by the cancel and not by
    // this limit.
    kw.LimitOdpowiedziMs = 30000;
    // Called when a request reaches the server, while Pobierz() is still waiting: the cancel comes
    // from inside the run. The index path ends in .html and does not set it off.
    http.onRequest = [this](const QString& path) {
        if (path.endsWith(QLatin1String(".xml")))
            kw.Przerwij();
    };
    EXPECT_FALSE(kw.Pobierz());
    EXPECT_EQ(kw.OstatniWynik(), TZorv_KursyWalut::Wynik::Przerwano);
    // No run in this test has succeeded, and a run that was cut short must not leave part of a
    // table.
    EXPECT_TRUE(kw.Dane.pusta());
    // Only http(s) addresses are used.
    kw.Adres = QStringLiteral("file:///etc/passwd");
    EXPECT_FALSE(kw.Pobierz());
    // The cancel of the previous run does not carry over: the result names the address.
    EXPECT_EQ(kw.OstatniWynik(), TZorv_KursyWalut::Wynik::ZlyAdres);
}

// A sender that drips a byte every 20 ms never leaves the connection idle: the answer's and the run's limits hold
// whatever it does. Each row: the limits, the links of the index page (each dripping a non-table), and how long the
// run may take at most (the drip alone would last several seconds).
TEST_F(KursyPobieranie, ADrippingSenderIsCutAtTheLimits) {
    const QByteArray slow(400, 'x'); // 8 s at one byte per 20 ms
    // Each row sets one limit low and the other high. In 'run' the answer limit is 5000 ms and the
    // allowed time 3000 ms, so the test fails if only the answer limit works. Both limits give
    // ZaDlugo, so the elapsed time is what tells them apart.
    struct Case {
        const char* name;
        int answerMs, runMs;
        bool dripIndex;
        int links;
        qint64 atMostMs;
    } cases[] = {
        {"answer", 500, 90000, true, 0, 3000},
        {"run", 5000, 1000, false, 3, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList links;
        for (int i = 0; i < c.links; ++i) {
            links << QStringLiteral("/kursy/w%1.xml").arg(i);
            http.drip(links.last(), slow, 20);
        }
        // For 'answer' the index page itself drips. For 'run' it arrives at once, and the time is
        // spent on the links.
        if (c.dripIndex)
            http.drip(index, slow, 20);
        else
            http.set(index, IndexPage(links));
        kw.LimitOdpowiedziMs = c.answerMs;
        kw.LimitCalosciMs = c.runMs;
        QElapsedTimer t;
        t.start();
        EXPECT_FALSE(kw.Pobierz());
        EXPECT_EQ(kw.OstatniWynik(), TZorv_KursyWalut::Wynik::ZaDlugo);
        EXPECT_LT(t.elapsed(), c.atMostMs);
    }
}

// The bank's index page and rate table are outside input: fed a small corpus and a short run of mutations, the
// readers never crash, keep their bounds, and a table read without error holds only what can be stored.
TEST(KursyFuzz, IndexPageAndRateTable) {
    const QByteArray table = TabelaKursow(
        QStringLiteral("240/A/NBP/2026"), QStringLiteral("2026-12-11"),
        {{QStringLiteral("EUR"), QStringLiteral("euro"), QStringLiteral("1"), QStringLiteral("4,2718")},
         {QStringLiteral("HUF"), QStringLiteral("forint (Węgry)"), QStringLiteral("100"), QStringLiteral("1,1052")}});
    // The mutations start from a valid table, a valid index page and an empty input, so both
    // readers get text close to what they accept.
    const QList<QByteArray> corpus{table, IndexPage({QStringLiteral("/kursy/a240.xml"), QStringLiteral("b.XML")}),
                                   QByteArray()};
    // Pieces for the mutations: tags that can end up unpaired, a character XML forbids, a DOCTYPE,
    // a number too large for a signed 64-bit integer, a negative one, and a two-byte UTF-8 letter.
    const QList<QByteArray> tokens{"<pozycja>",
                                   "</pozycja>",
                                   "<kurs_sredni>",
                                   "</kurs_sredni>",
                                   "<przelicznik>",
                                   "</przelicznik>",
                                   "<kod_waluty>",
                                   "<a href=\"",
                                   ".xml\">",
                                   "&#0;",
                                   "<!DOCTYPE x [<!ENTITY e \"e\">]>",
                                   "9999999999999999999,9",
                                   "-1",
                                   "\xC4\x85"};
    FuzzRun(corpus, tokens, [](const QByteArray& d) {
        EXPECT_LE(LinkiDoTabel(d, 50).size(), 50);
        // The answer is not used; the call only has to return on whatever bytes it gets.
        ZawieraTabeleKursow(d);
        TZorv_TabelaKursow t;
        // A refused input has nothing more to prove, and a table without positions passes. Where
        // positions were read, the multiplier must be usable as a divisor and the code as the key
        // the rate is stored under.
        if (CzytajTabeleKursow(d, QDate(2026, 12, 14), t) == BladTabeli::Brak)
            for (const TZorv_Waluta& w : t.Waluty) {
                EXPECT_GT(w.Przelicznik, 0) << d.left(200).constData();
                EXPECT_FALSE(w.Symbol.isEmpty());
            }
    });
}
