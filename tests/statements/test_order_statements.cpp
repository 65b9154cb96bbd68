/*
 * Checks six printed order statements end to end against a small seeded database. The fixture's
 * SetUp writes orders, a composite item, one issue and one invoiced sale. Each test then starts
 * from a default parameter map, overrides a few keys, runs a statement through run() and looks for
 * whole rows in the returned text. The figures depend on each other through shared stock, due
 * dates and component shares, so changing one seeded quantity, price or date moves expected values
 * in several tests.
 */
#include "../printing/DocPrintFixture.h"
#include "U_Globals.h"
#include "U_ListStatements.h"

#include <gtest/gtest.h>

using namespace kalvero;
using namespace kalvero::test;

namespace {

// Customer orders of warehouse 1. Order 101 of client 7 (placed 1 March, due in 10 days, in progress) wants 10 A
// (4 realised) and 2 B; order 102 of client 8 (5 March, 20 days, waiting) 3 A; order 103 of client 7 (1 February,
// due the same day) was realised by an issue of 5 February; order 104 of client 7 (20 March, 30 days) wants 2 K.
// A is composite: half a K to each, K taking 40 % of its price. In March 2 A were sold to client 7.
class OrderStatementsTest : public DocPrintTest {
protected:
    // The base SetUp has to come first, because every later step here works on the fixture's
    // database and its document helpers.
    void SetUp() override {
        DocPrintTest::SetUp();
        InstallListStatements();
        // The order list run with a blank NrMag expects the heading of warehouse 1, and it gets
        // that number from here.
        G().CurrentMag = 1;
        // TerminRealizacji is a number of days added to Data: 1 March plus 10 gives 11 March, 20
        // March plus 30 gives 19 April. Status 1 prints as waiting and 2 as in progress. The
        // quantity still wanted is IloscZamawiana less IloscZrealizowana, so 10 - 4 = 6 of A on
        // order 101. ID 902 ties the composite's header to its component row, and both must carry
        // the same value.
        WriteRealisedFigures(db(), QStringLiteral(R"(
            INSERT INTO tblZamowienia (Nr, UID, IDOdbiorcy, Data, TerminRealizacji, Dok_NrMag, Status)
                VALUES (101, '{O1}', 7, '2024-03-01', 10, 1, 2), (102, '{O2}', 8, '2024-03-05', 20, 1, 1),
                       (103, '{O3}', 7, '2024-02-01', 0, 1, 3), (104, '{O4}', 7, '2024-03-20', 30, 1, 1);
            INSERT INTO tblZamowieniaSzcz (MainUID, NrMag, WK, Indeks, IloscZamawiana, IloscZrealizowana,
                                           CenaZbytuNetto, CenaZbytuBrutto)
                VALUES ('{O1}', 1, 1, 'A', 10, 4, 5, 6.15), ('{O1}', 1, 1, 'B', 2, 0, 1, 1.23),
                       ('{O2}', 1, 1, 'A', 3, 0, 5, 6.15), ('{O3}', 1, 1, 'A', 1, 1, 5, 6.15),
                       ('{O4}', 1, 1, 'K', 2, 0, 8, 8.64);
            INSERT INTO tslSkladoweIndeksu (ID, WK, Indeks, RodzajWydruku) VALUES (902, 1, 'A', 0);
            INSERT INTO tslSkladoweIndeksuSzcz (ID, WK, Indeks, Ilosc, ProcentUdzialu) VALUES (902, 1, 'K', 0.5, 40);
        )"));
        const QString wz = doc(1, 201, QStringLiteral("2024-02-05"));
        // This single piece lowers the stock of A from 100000 to 99999. It lies outside March, so
        // it does not appear among the March sales.
        line(wz, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("5"));
        // ZamNr is what joins the issue to order 103. The realisation report expects the issue's
        // date, 5 February, as the day that order was realised.
        db().exec(QStringLiteral("UPDATE tblDokTrans SET ZamNr = 103, IDOdbiorcy = 7 WHERE UID = ?"), {wz});
        const QString fv = sale(QStringLiteral("FaVat"), 1, QStringLiteral("2024-03-05"));
        // 2 x 100 gives 200.00 net and, with 23 % tax, 246.00 gross. These amounts return in the
        // composite symbol statement, and the 2 pieces bring the stock of A down to 99997.
        saleLine(boundIssue(fv), QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("100"), QStringLiteral("23"));
    }

    // The expectations match whole rows with one space between cells, so they need the squeezed
    // text and do not depend on column widths. An empty result means that nothing was printed,
    // which is why the tests then show m_messages.
    QString run(const QString& caption, const QString& formClass, const QVariantMap& params) {
        return Squeeze(statement(caption, formClass, params));
    }

    // Defaults for the two order lists: warehouse 1, March 2024, order by order, any state (-1),
    // with blank strings for filters that are not chosen. ProdMozl_Uklad set to 0 switches
    // TR_ZestZamowienia to sums by item.
    static QVariantMap lists(const QVariantMap& more = {}) {
        QVariantMap m{{QStringLiteral("NrMag"), QStringLiteral("1")},
                      {QStringLiteral("DataOd"), QStringLiteral("01-03-2024")},
                      {QStringLiteral("DataDo"), QStringLiteral("31-03-2024")},
                      {QStringLiteral("SprzInd_WK"), QString()},
                      {QStringLiteral("AnUpusty_Odbiorca"), QString()},
                      {QStringLiteral("StanWart_Asort"), QString()},
                      {QStringLiteral("ProdMozl_Uklad"), QStringLiteral("1")},
                      {QStringLiteral("ZestZam_Status"), QStringLiteral("-1")},
                      {QStringLiteral("ZestZam_NrZam"), QString()},
                      {QStringLiteral("Grupy_tblKartOp"), QString()}};
        // QVariantMap::insert replaces the value of an existing key, so a test's own values win
        // over the defaults. This loop must therefore stay after them.
        for (auto it = more.begin(); it != more.end(); ++it)
            m.insert(it.key(), it.value());
        return m;
    }

    // Defaults for the statements by composite symbols and for the realisation report.
    // ProdMozl_Uklad has another meaning here than in lists(): for TR_ZestZamDo, 1 prints
    // components and totals and 0 leaves both out.
    static QVariantMap composite(const QVariantMap& more = {}) {
        QVariantMap m{{QStringLiteral("DataOd"), QStringLiteral("01-03-2024")},
                      {QStringLiteral("DataDo"), QStringLiteral("31-03-2024")},
                      {QStringLiteral("NrMag"), QStringLiteral("1")},
                      {QStringLiteral("SprzAsort_Uklad"), QStringLiteral("0")},
                      {QStringLiteral("SprzInd_KrytKal"), QStringLiteral("1")},
                      {QStringLiteral("SprzIndKal_Bez"), QStringLiteral("0")},
                      {QStringLiteral("ProdMozl_Uklad"), QStringLiteral("1")}};
        // Filters left blank are still passed as keys. They must be filled in before the overrides
        // below, or they would wipe out a test's own choice such as WK = 1.
        for (const char* n : {"SprzAsort_Odbiorcy", "SprzAsort_SymbolRynku", "SprzAsort_StatusKlienta",
                              "SprzAsort_Akwizytorzy", "Region", "Platnicy", "SprzAsort_NIP", "WK", "Indeksy",
                              "SprzIndKal_WK", "SprzInd_Ilosc", "KodyDok", "Trasa", "Grupy_tblKartOp"})
            m.insert(QString::fromLatin1(n), QString());
        for (auto it = more.begin(); it != more.end(); ++it)
            m.insert(it.key(), it.value());
        return m;
    }
};

TEST_F(OrderStatementsTest, TheOrderListShowsOrdersDueInThePeriod) {
    const QString t = run(QStringLiteral("Zestawienie zamówień"), QStringLiteral("TR_ZestZamowienia"), lists());
    ASSERT_FALSE(t.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Zestawienie zamówień dla okresu realizacji: 01-03-2024 - 31-03-2024")));
    EXPECT_TRUE(t.contains(QStringLiteral("Wszystkie kartoteki")));
    EXPECT_TRUE(t.contains(QStringLiteral("zamówienie nr 101 z dnia 01-03-2024 (w trakcie realizacji) - Sklep Pod "
                                          "Świerkiem (7)")))
        << t.toStdString();
    // The stock column is 100000 - 1 - 2 = 99997. Quantities still on order are not taken off it
    // in this list.
    EXPECT_TRUE(t.contains(QStringLiteral("1 1 1 A Towar A szt 10,000 4,000 99 997,000")));
    EXPECT_TRUE(t.contains(QStringLiteral("2 1 1 B Towar B szt 2,000 0,000 100 000,000")));
    EXPECT_TRUE(t.contains(QStringLiteral("zamówienie nr 102 z dnia 05-03-2024 (oczekujące)")));
    // Due in April and in February: out.
    EXPECT_FALSE(t.contains(QStringLiteral("nr 104")));
    EXPECT_FALSE(t.contains(QStringLiteral("nr 103")));
    // With only a period and a warehouse given there is no section of chosen options.
    EXPECT_FALSE(t.contains(QStringLiteral("Wybrane opcje")));

    // Summed by item; a state, a card index without a row and a blank warehouse (the current one).
    const QString s =
        run(QStringLiteral("Zestawienie zamówień"), QStringLiteral("TR_ZestZamowienia"),
            lists({{QStringLiteral("ProdMozl_Uklad"), QStringLiteral("0")}, {QStringLiteral("NrMag"), QString()}}));
    EXPECT_TRUE(s.contains(QStringLiteral("- sumarycznie")));
    EXPECT_TRUE(s.contains(QStringLiteral("Magazyn nr: 0001. Magazyn 1")));
    EXPECT_FALSE(s.contains(QStringLiteral("zamówienie nr")));
    // Orders 101 and 102 fall into one row: 10 + 3 wanted and 4 + 0 realised. The stock belongs to
    // the item and is not added up per order.
    EXPECT_TRUE(s.contains(QStringLiteral("1 1 1 A Towar A szt 13,000 4,000 99 997,000"))) << s.toStdString();
    const QString w = run(QStringLiteral("Zestawienie zamówień"), QStringLiteral("TR_ZestZamowienia"),
                          lists({{QStringLiteral("ZestZam_Status"), QStringLiteral("1")},
                                 {QStringLiteral("SprzInd_WK"), QStringLiteral("9")},
                                 {QStringLiteral("AnUpusty_Odbiorca"), QStringLiteral("8")}}));
    // No name is known for 9, so the heading shows the bare number.
    EXPECT_TRUE(w.contains(QStringLiteral("Kartoteka: 9")));
    EXPECT_TRUE(w.contains(QStringLiteral("- tylko zamówienia oczekujące")));
    EXPECT_TRUE(w.contains(QStringLiteral("- kontrahent: 8 - Zakłady Żółć GmbH")));
    // Order 101 differs from all three filters: it is in state 2, belongs to client 7 and has
    // lines of WK 1.
    EXPECT_FALSE(w.contains(QStringLiteral("nr 101")));
    // A state that is no number refuses the statement.
    EXPECT_TRUE(run(QStringLiteral("Zestawienie zamówień"), QStringLiteral("TR_ZestZamowienia"),
                    lists({{QStringLiteral("ZestZam_Status"), QStringLiteral("1 OR 1=1")}}))
                    .isEmpty());
    // The refused run must leave exactly one message as well as an empty text.
    EXPECT_EQ(m_messages.size(), 1);
}

TEST_F(OrderStatementsTest, TheListByItemsRunsTheStockDownItemByItem) {
    const QString t =
        run(QStringLiteral("Zestawienie zamówień (indeksami)"), QStringLiteral("TR_ZestZamowienia1"), lists());
    ASSERT_FALSE(t.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    // A: 99997 in stock (100000 less the February issue and the March sale), 6 and then 3 still wanted.
    EXPECT_TRUE(t.contains(QStringLiteral("1 1 1 A Towar A szt 11-03-2024 10,000 4,000 99 997,000 99 991,000")))
        << t.toStdString();
    // The last column carries over from the row above: 99991 - 3 = 99988. Rows follow the due
    // date, 11 March before 25 March, and a different order would change the running figures.
    EXPECT_TRUE(t.contains(QStringLiteral("2 1 1 A Towar A szt 25-03-2024 3,000 0,000 99 997,000 99 988,000")));
    // In the footer the wanted and realised quantities are sums, while the stock is the item's own
    // and the last figure is what remains after the final row.
    EXPECT_TRUE(t.contains(QStringLiteral("13,000 4,000 99 997,000 99 988,000")));
    // B starts again from its own stock and its single line has no footer.
    EXPECT_TRUE(t.contains(QStringLiteral("1 1 1 B Towar B szt 11-03-2024 2,000 0,000 100 000,000 99 998,000")));
    // A footer for B would start with its quantity straight after the row's last cell, so this
    // joined text would appear if one were printed.
    EXPECT_FALSE(t.contains(QStringLiteral("2,000 0,000 100 000,000 99 998,000 2,000")));
}

TEST_F(OrderStatementsTest, SalesAndOrdersByCompositeSymbols) {
    const QString t = run(QStringLiteral("Sprzedaż i zamówienia wg symboli złożonych"),
                          QStringLiteral("TR_ZamSprzKalk"), composite());
    ASSERT_FALSE(t.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("w okresie: 01-03-2024 - 31-03-2024")));
    // A: 2 sold for 200.00 net, 9 on orders due in March for 45.00; its component K takes half a piece and 40 %.
    EXPECT_TRUE(t.contains(QStringLiteral("1 1 A szt 2,000 200,00 246,00 9,000 45,00 11,000 245,00 0,000")))
        << t.toStdString();
    // Each figure of K derives from the row of A. Quantities are halved (2 to 1, 9 to 4.5) and
    // values take 40 % (200.00 to 80.00, 45.00 to 18.00). The minus sign marks a component and
    // keeps this row apart from K ordered on its own.
    EXPECT_TRUE(t.contains(QStringLiteral("2 1 -K kg 1,000 80,00 98,40 4,500 18,00 5,500 98,00 0,000")))
        << t.toStdString();
    // B was not sold. Its zero quantity is printed but the zero money cells stay blank, so 0,000
    // is followed directly by the ordered 2,000.
    EXPECT_TRUE(t.contains(QStringLiteral("3 1 B szt 0,000 2,000 2,00 2,000 2,00 0,000")));
    // K waits on an order due in April.
    EXPECT_TRUE(t.contains(QStringLiteral("4 1 K kg 0,000 0,000 0,000 2,000 16,00")));
    // Components are parts of their main item: not summed again.
    EXPECT_TRUE(t.contains(QStringLiteral("Razem zestawienie 2,000 200,00 246,00 11,000 47,00 13,000 247,00 2,000 "
                                          "16,00")));

    // Grouped by clients: client 8 has a single line and no "Razem"; the ranking is named but not applied.
    const QString g =
        run(QStringLiteral("Sprzedaż i zamówienia wg symboli złożonych"), QStringLiteral("TR_ZamSprzKalk"),
            composite({{QStringLiteral("SprzAsort_Uklad"), QStringLiteral("1")},
                       {QStringLiteral("SprzInd_Ilosc"), QStringLiteral("1")},
                       {QStringLiteral("ProdMozl_Uklad"), QStringLiteral("0")},
                       {QStringLiteral("WK"), QStringLiteral("1")}}));
    ASSERT_FALSE(g.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(g.contains(QStringLiteral("- 1 najlepiej sprzedajacych się indeksów wg wartości")));
    EXPECT_TRUE(g.contains(QStringLiteral("- grupowanie odbiorcami")));
    EXPECT_TRUE(g.contains(QStringLiteral("- wyróżnik kartoteki indeksów głównych: (1)Towary")));
    EXPECT_TRUE(g.contains(QStringLiteral("8 - Zakłady Żółć GmbH")));
    // Client 7 alone: 2 A sold, 6 A and 2 B due in March for 30.00 + 2.00, and the 2 K due in
    // April at the end.
    EXPECT_TRUE(g.contains(QStringLiteral("Razem 2,000 200,00 246,00 8,000 32,00 10,000 232,00 2,000 16,00")))
        << g.toStdString();
    // Client 8 bought nothing, so a total of its own would begin with a zero quantity.
    EXPECT_FALSE(g.contains(QStringLiteral("Razem 0,000")));
    // Client 8's 3 A for 15.00 bring 8 and 32.00 up to 11 and 47.00. The same total as without
    // grouping shows that the ranking of 1 dropped no item.
    EXPECT_TRUE(g.contains(QStringLiteral("Razem zestawienie 2,000 200,00 246,00 11,000 47,00 13,000 247,00 2,000")));
    // A ranking criterion that is no number refuses the statement.
    EXPECT_TRUE(run(QStringLiteral("Sprzedaż i zamówienia wg symboli złożonych"), QStringLiteral("TR_ZamSprzKalk"),
                    composite({{QStringLiteral("SprzInd_Ilosc"), QStringLiteral("3")},
                               {QStringLiteral("SprzInd_KrytKal"), QStringLiteral("x")}}))
                    .isEmpty());
}

TEST_F(OrderStatementsTest, OrdersToRealiseByCompositeSymbols) {
    const QString t =
        run(QStringLiteral("Zestawienie zamówienia wg symboli złożonych"), QStringLiteral("TR_ZestZamDo"), composite());
    ASSERT_FALSE(t.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Zestawienie zamówień do realizacji (wg symboli złożonych) z okresu: "
                                          "01-03-2024 - 31-03-2024")));
    EXPECT_TRUE(t.contains(QStringLiteral("zamówienie nr 101 z dnia 01-03-2024 (w trakcie realizacji) - Sklep Pod "
                                          "Świerkiem (7) Data deklarowanej realizacji: 11-03-2024")))
        << t.toStdString();
    // Only the open part is valued: 6 x 5 = 30.00 net and 6 x 6.15 = 36.90 gross.
    EXPECT_TRUE(t.contains(QStringLiteral("1 1 1 A Towar A szt 6,000 30,00 36,90"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("2 1 1 -K Kawa ziarnista palona kg 3,000 12,00 14,76")));
    // The order's total is A plus B, 30.00 + 2.00 net and 36.90 + 2.46 gross. The component row is
    // left out of it.
    EXPECT_TRUE(t.contains(QStringLiteral("Razem 8,000 32,00 39,36")));
    // Order 104 was placed within March but is due on 19 April, so the period here goes by the due
    // date.
    EXPECT_FALSE(t.contains(QStringLiteral("nr 104")));
    // Without components and totals, for client 8 only.
    const QString o = run(QStringLiteral("Zestawienie zamówienia wg symboli złożonych"), QStringLiteral("TR_ZestZamDo"),
                          composite({{QStringLiteral("ProdMozl_Uklad"), QStringLiteral("0")},
                                     {QStringLiteral("SprzAsort_Odbiorcy"), QStringLiteral("8")}}));
    EXPECT_TRUE(o.contains(QStringLiteral("- zakres odbiorców: 8")));
    EXPECT_TRUE(o.contains(QStringLiteral("1 1 1 A Towar A szt 3,000 15,00 18,45"))) << o.toStdString();
    EXPECT_FALSE(o.contains(QStringLiteral("Kawa")));
    EXPECT_FALSE(o.contains(QStringLiteral("Razem")));
    EXPECT_FALSE(o.contains(QStringLiteral("nr 101")));
}

TEST_F(OrderStatementsTest, TheRealisationReportDatesEachOrder) {
    const QString t = run(
        QStringLiteral("Raport o realizacji zamówień"), QStringLiteral("TR_ZestZamZr"),
        composite({{QStringLiteral("DataOd"), QStringLiteral("01-02-2024")}, {QStringLiteral("NrMag"), QString()}}));
    ASSERT_FALSE(t.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    // A blank NrMag means all warehouses in this report, whereas the order list takes it as the
    // current one.
    EXPECT_TRUE(t.contains(QStringLiteral("Raport o terminie realizacji zamówień z okresu: 01-02-2024 - 31-03-2024")));
    EXPECT_TRUE(t.contains(QStringLiteral("Wszystkie magazyny")));
    // Realised four days after the declared date.
    EXPECT_TRUE(t.contains(QStringLiteral("1 103 01-02-2024 Sklep Pod Świerkiem (7) 01-02-2024 05-02-2024 4")))
        << t.toStdString();
    // Rows run by the date of the order. Number 3, not checked here, falls to order 102 of 5
    // March.
    EXPECT_TRUE(t.contains(QStringLiteral("2 101 01-03-2024 Sklep Pod Świerkiem (7) 11-03-2024")));
    // Due on 19 April, after the period ends, yet listed: this report selects by the date the
    // order was placed, unlike the statements above.
    EXPECT_TRUE(t.contains(QStringLiteral("4 104 20-03-2024 Sklep Pod Świerkiem (7) 19-04-2024")));
}

TEST_F(OrderStatementsTest, StandingItemsByCycleAndAlongRoutes) {
    // Cykliczny 2 prints as monthly and 1 as weekly, while 0 marks an item without a cycle.
    // ProwadziStan decides whether an item reaches the reading sheet, and NrNaTrasie is the number
    // printed in front of the client there.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslTrasy (Nr, Nazwa) VALUES (5, 'Północ'), (6, 'Południe');
        UPDATE tblKlienci SET Trasa = 5, NrNaTrasie = 3 WHERE IDOdbiorcy = 7;
        UPDATE tblKlienci SET Trasa = 6, NrNaTrasie = 1 WHERE IDOdbiorcy = 8;
        INSERT INTO tblKlienciStaleIndeksy (IDOdbiorcy, WK, Indeks, Ilosc, NumerPom, Cena, Cykliczny, DataOd, DataDo,
                                            ProwadziStan, Stan, DataStanu)
            VALUES (7, 1, 'A', 1, 'W-1', 5, 2, '2024-01-01', '2024-12-31', true, 12.5, '2024-03-01'),
                   (7, 1, 'B', 2, 'W-2', 1, 1, NULL, NULL, true, 3, '2024-03-02'),
                   (7, 1, 'K', 1, 'W-3', 8, 2, NULL, NULL, true, NULL, NULL),
                   (7, 2, 'USL', 1, NULL, 50, 2, NULL, NULL, false, NULL, NULL),
                   (8, 1, 'A', 4, 'G-9', 5, 0, NULL, NULL, true, 7, '2024-02-10');
    )"));
    // Monthly items only.
    const QString c = run(QStringLiteral("Wykaz indeksów cyklicznych i stałych"), QStringLiteral("TR_WykazIndCykl"),
                          {{QStringLiteral("TypCykl"), QStringLiteral("2")}});
    ASSERT_FALSE(c.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(c.contains(QStringLiteral("Wykaz indeksów cyklicznych")));
    EXPECT_TRUE(c.contains(QStringLiteral("Magazyn nr: 0001. Magazyn 1")));
    EXPECT_TRUE(c.contains(QStringLiteral("7 - Sklep Pod Świerkiem")));
    EXPECT_TRUE(c.contains(QStringLiteral("1 A Towar A szt 1,000 5,00 W-1"))) << c.toStdString();
    EXPECT_TRUE(c.contains(QStringLiteral("Co miesiąc 01-01-2024 31-12-2024")));
    // The service has no stored state, which does not matter for this list. The reading sheet
    // below leaves it out.
    EXPECT_TRUE(c.contains(QStringLiteral("2 USL Usługa szt 1,000 50,00")));
    EXPECT_FALSE(c.contains(QStringLiteral("Towar B")));
    // Client 8's only item has cycle 0, so with no row left its heading must be missing too.
    EXPECT_FALSE(c.contains(QStringLiteral("Zakłady Żółć GmbH")));
    // Without a type every standing item.
    const QString all = run(QStringLiteral("Wykaz indeksów cyklicznych i stałych"), QStringLiteral("TR_WykazIndCykl"),
                            {{QStringLiteral("TypCykl"), QString()}});
    EXPECT_TRUE(all.contains(QStringLiteral("8 - Zakłady Żółć GmbH")));
    EXPECT_TRUE(all.contains(QStringLiteral("Co tydzień")));

    // The reading sheet: a route a page, a client's name and address on its first line only.
    const QString r = run(QStringLiteral("Wykaz pozycji na trasie"), QStringLiteral("TR_TrasaPozycje"),
                          {{QStringLiteral("Trasa"), QString()}});
    ASSERT_FALSE(r.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    // Routes 5 and 6 take a page each. m_pages describes the latest run, so it has to be read
    // before the next statement is printed.
    EXPECT_EQ(m_pages, 2);
    EXPECT_TRUE(r.contains(QStringLiteral("Trasa: 5 - Północ"))) << r.toStdString();
    EXPECT_TRUE(r.contains(QStringLiteral("data odczytu stanu")));
    EXPECT_TRUE(r.contains(QStringLiteral("3 Sklep Pod Świerkiem W-1 12,500 01-03-2024"))) << r.toStdString();
    // Client 7 has several readings on the sheet, so a count of one proves that the name is not
    // repeated.
    EXPECT_EQ(r.count(QStringLiteral("Sklep Pod Świerkiem")), 1);
    EXPECT_EQ(r.count(QStringLiteral("Leśna 3, Kraków")), 1);
    // The second reading still carries the place on the route, 3, but goes straight on to the
    // meter column without the name.
    EXPECT_TRUE(r.contains(QStringLiteral("3 W-2 3,000 02-03-2024")));
    // Items whose state is not kept are no readings.
    EXPECT_FALSE(r.contains(QStringLiteral("Usługa")));
    const QString one = run(QStringLiteral("Wykaz pozycji na trasie"), QStringLiteral("TR_TrasaPozycje"),
                            {{QStringLiteral("Trasa"), QStringLiteral("6")}});
    EXPECT_EQ(m_pages, 1);
    EXPECT_TRUE(one.contains(QStringLiteral("1 Zakłady Żółć GmbH G-9 7,000 10-02-2024"))) << one.toStdString();
    EXPECT_FALSE(one.contains(QStringLiteral("Sklep Pod Świerkiem")));
}

} // namespace
