/*
 * Checks printed sales, delivery, stamp duty and timber statements against figures worked out by
 * hand from a few documents. GoogleTest runs the fixture's SetUp() before each test, so the four
 * March sales are present everywhere and a test adds its own documents on top of them. A test then
 * passes a parameter map to statement() and looks for fragments of a row in the returned text,
 * while scalar() queries the database routines directly. An empty text means the statement was
 * refused, and the reason is then found in m_messages. Changing a March sale therefore shifts
 * expected figures in several tests at once.
 */
#include "../printing/DocPrintFixture.h"
#include "StatementRun.h"
#include "U_Globals.h"
#include "U_SalesStatements.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace kalvero;
using namespace kalvero::test;

namespace {

// March 2024, warehouse 1: centre 1 sells 2 × 100.00 to client 7 (transfer) and 3 × 33.33 to client 8 (cash);
// centre 2 sells 7 × 100.00 to client 7 (transfer); a receipt of 12.30 gross (cash) names no centre.
class GroupedSalesTest : public DocPrintTest {
protected:
    void SetUp() override {
        DocPrintTest::SetUp();
        InstallSalesStatements();
        // Assortment 1 may already exist, hence ON CONFLICT DO NOTHING. The centres are inserted
        // without that clause, so IDs 1 and 2 must still be free.
        db().execScript(QStringLiteral(R"(
            INSERT INTO tslAsortyment (Asortyment, Typ, Nazwa) VALUES (1, 'GŁÓWNY', 'Towary')
                ON CONFLICT (Asortyment) DO NOTHING;
            INSERT INTO tslCentraSprzedazy (ID, Nazwa) VALUES (1, 'Centrum Północ'), (2, 'Centrum Południe');
        )"));
        // The three invoices are worth 200.00, 99.99 and 700.00 net, 999.99 together. They fall on
        // 5, 6 and 7 March, because invoice() derives the day from the number.
        invoice(QStringLiteral("FaVat"), 1, 7, 1, QStringLiteral("przelew"), QStringLiteral("2"),
                QStringLiteral("100"));
        invoice(QStringLiteral("FaVat"), 2, 8, 1, QStringLiteral("gotówka"), QStringLiteral("3"),
                QStringLiteral("33.33"));
        invoice(QStringLiteral("FaVat"), 3, 7, 2, QStringLiteral("przelew"), QStringLiteral("7"),
                QStringLiteral("100"));
        // Centre 0 is stored as NULL. This receipt lands on 8 March, one day after the last
        // invoice, which puts it in the second week of the period statements.
        invoice(QStringLiteral("Paragon"), 4, 7, 0, QStringLiteral("gotówka"), QStringLiteral("1"),
                QStringLiteral("12.30"), QStringLiteral("B"));
    }

    // Builds a one-line sale at 23 % VAT: sale() gives the document's UID, boundIssue() gives the
    // issue the line hangs on, and an UPDATE then fills in client, centre and payment method,
    // which sale() is not given here.
    void invoice(const QString& typ, int nr, int client, int centre, const QString& how, const QString& qty,
                 const QString& price, const QString& item = QStringLiteral("A")) {
        // The day is the number plus 4 behind a fixed zero, so number 1 gives 2024-03-05. Numbers
        // above 5 would give three digits, such as 2024-03-010, so tests with higher numbers call
        // sale() themselves.
        const QString uid = sale(typ, nr, QStringLiteral("2024-03-0%1").arg(nr + 4));
        saleLine(boundIssue(uid, QStringLiteral("2024-03-0%1").arg(nr + 4)), item, qty, price, QStringLiteral("23"));
        // The values bind by position and must keep the order of the placeholders. A centre of 0
        // becomes a null QVariant typed as int, so the column receives NULL and not a centre
        // numbered 0.
        db().exec(QStringLiteral("UPDATE tblDokSprzedazy SET IDOdbiorcy = ?, ID_CentraSprz = ?, SposobZaplaty = ? "
                                 "WHERE UID = ?"),
                  {client, centre ? QVariant(centre) : QVariant(QMetaType(QMetaType::Int)), how, uid});
    }

    // Returns the statement's text. Messages go to the fixture's m_messages, which the tests print
    // when a text is unexpectedly empty.
    QString statement(const QString& caption, const QString& formClass, const QVariantMap& params) {
        return RunStatement(db(), QDir(m_dir.path()), caption, formClass, params, m_messages, &m_pages);
    }

    // Parameters for the whole of March in warehouse 1 with the other filters left open. Centre
    // "0" stands for every centre, and an empty string leaves a filter unused.
    static QVariantMap march(const QVariantMap& more = {}) {
        QVariantMap m{{QStringLiteral("DataOd"), QStringLiteral("01-03-2024")},
                      {QStringLiteral("DataDo"), QStringLiteral("31-03-2024")},
                      {QStringLiteral("NrMag"), QStringLiteral("1")},
                      {QStringLiteral("SprzInd_WK"), QString()},
                      {QStringLiteral("CentrumSprzedazy"), QStringLiteral("0")}};
        for (const char* f :
             {"SprzAsort_Odbiorcy", "Platnicy", "SprzAsort_NIP", "SprzAsort_SymbolRynku", "SprzAsort_StatusKlienta",
              "SprzAsort_IDDostawcy", "SprzAsort_Akwizytorzy", "KodyDok", "Region", "Trasa"})
            m.insert(QString::fromLatin1(f), QString());
        // Runs last because insert() replaces the value of an existing key, so a caller's entry
        // wins over the default, as with CentrumSprzedazy "2".
        for (auto it = more.begin(); it != more.end(); ++it)
            m.insert(it.key(), it.value());
        return m;
    }

    // Results are compared as text, so the queries cast amounts to numeric(19,2). Without the cast
    // the number of decimals could differ and 700 would not match 700.00.
    QString scalar(const QString& sql) { return db().scalar(sql).toString(); }
};

// The centres' net values are those the documents state, and their shares are of all centres.
TEST_F(GroupedSalesTest, SalesCentresAgreeWithTheDocuments) {
    // 299.99 / 999.99 gives 30.00 and 700.00 / 999.99 gives 70.00. The receipt without a centre
    // stays out of the base: with its 10.00 net included, centre 1 would show 29.70.
    EXPECT_EQ(scalar(QStringLiteral(
                  "SELECT string_agg(ID_CentraSprz || ':' || WartNetto::numeric(19,2) || ':' || Udzial, ' ' "
                  "ORDER BY ID_CentraSprz) FROM rp_Sprz_CentraSprz('2024-03-01', '2024-03-31', 1, NULL, NULL)")),
              QStringLiteral("1:299.99:30.00 2:700.00:70.00"));
    // Adds up the documents' own totals for those that have a centre, 200.00 + 99.99 + 700.00, so
    // the routine's figures are tied to a second source.
    EXPECT_EQ(scalar(QStringLiteral("SELECT sum(s.WartoscNetto)::numeric(19,2)::text FROM tblDokSprzedazy d "
                                    "CROSS JOIN LATERAL sp_DokSprzedazySuma(d.UID::text) s "
                                    "WHERE d.ID_CentraSprz IS NOT NULL")),
              QStringLiteral("999.99"));

    const QString text =
        statement(QStringLiteral("Sprzedaż wg ośrodków sprzedaży"), QStringLiteral("TR_CentraSprz"), march());
    // ASSERT ends the test here, since the checks below mean nothing on an empty text. The
    // collected messages are printed as the reason.
    ASSERT_FALSE(text.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Sprzedaż wg ośrodków sprzedaży asortymentami")));
    EXPECT_TRUE(text.contains(QStringLiteral("Centrum Północ (1)")));
    // One assortment line per centre: no centre footer; the summary shows the whole and 100,00.
    EXPECT_FALSE(text.contains(QStringLiteral("Razem 1")));
    // Quantity 2 + 3 + 7 = 12, average price 999.99 / 12 = 83.33, then the value and the full
    // share.
    EXPECT_TRUE(text.contains(QStringLiteral("OGÓŁEM 12,000 83,33 999,99 100,00"))) << text.toStdString();

    // In the layout by client, centre 1 adds up 2 + 3 = 5 pieces for 299.99, an average of 59.998
    // that prints as 60,00.
    const QString byClient = statement(QStringLiteral("Sprzedaż wg ośrodków sprzedaży kontrahentami"),
                                       QStringLiteral("TR_CentraSprzF"), march());
    ASSERT_FALSE(byClient.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    // Centre 1 has two clients of one invoice each: a centre footer with its share, no client footers.
    EXPECT_TRUE(byClient.contains(QStringLiteral("Razem 1 5,000 60,00 299,99 30,00"))) << byClient.toStdString();
    EXPECT_FALSE(byClient.contains(QStringLiteral("Razem kontrahent")));
    // Centre 2 has a single client, so a footer would only repeat that client's line.
    EXPECT_FALSE(byClient.contains(QStringLiteral("Razem 2")));

    // One centre chosen: no summary; its share still of all centres.
    const QString one = statement(QStringLiteral("Sprzedaż wg ośrodków sprzedaży kontrahentami"),
                                  QStringLiteral("TR_CentraSprzF"), march({{QStringLiteral("CentrumSprzedazy"), "2"}}));
    // A share taken of the chosen centre alone would print 100,00 here.
    EXPECT_TRUE(one.contains(QStringLiteral("700,00 70,00")));
    EXPECT_FALSE(one.contains(QStringLiteral("OGÓŁEM")));
    EXPECT_FALSE(one.contains(QStringLiteral("Centrum Północ")));
}

// A share on the half grosz rounds to the even one, as the printed frame rounds: in April centre 1 sells 1,00 of
// 800,00 (0,125 %), centre 2 the other 799,00 (99,875 %).
TEST_F(GroupedSalesTest, ASharesTieRoundsToTheEvenGrosz) {
    // Document numbers 21 and 22 stay clear of the fixture's 1 to 4, and the April dates keep the
    // March sales out of the base, which must be exactly 800.00 for the tie to arise.
    const struct {
        int nr, centre;
        const char* price;
    } sales[] = {{21, 1, "1"}, {22, 2, "799"}};
    for (const auto& s : sales) {
        const QString uid = sale(QStringLiteral("FaVat"), s.nr, QStringLiteral("2024-04-10"));
        saleLine(boundIssue(uid, QStringLiteral("2024-04-10")), QStringLiteral("A"), QStringLiteral("1"),
                 QString::fromLatin1(s.price), QStringLiteral("23"));
        // Only the centre is set, because the query below groups by nothing else.
        db().exec(QStringLiteral("UPDATE tblDokSprzedazy SET ID_CentraSprz = ? WHERE UID = ?"), {s.centre, uid});
    }
    // Both routines must round alike. PostgreSQL's round() on numeric takes ties away from zero
    // and would give 0.13, making the shares add up to 100.01. Rounding to even gives 0.12 and
    // 99.88, which add up to 100.00.
    for (const char* routine : {"rp_Sprz_CentraSprz", "rp_Sprz_CentraSprzF"})
        EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(ID_CentraSprz || ':' || Udzial, ' ' ORDER BY "
                                        "ID_CentraSprz) FROM %1('2024-04-01', '2024-04-30', 1, NULL, NULL)")
                             .arg(QString::fromLatin1(routine))),
                  QStringLiteral("1:0.12 2:99.88"))
            << routine;
}

// Compares the routine with the documents in the database, then checks the printed rows with and
// without a filter by representative. The document query has no date limit, so a sale outside
// March added to this test would make the two sides differ.
TEST_F(GroupedSalesTest, SalesByPaymentMethodAndDocumentType) {
    // The routine's sums by method equal the documents' own totals.
    EXPECT_EQ(scalar(QStringLiteral(
                  "SELECT string_agg(SposobZaplaty || '/' || Typ || ':' || WartNetto::numeric(19,2) || '/' || "
                  "WartBrutto::numeric(19,2), ' ' ORDER BY SposobZaplaty, Typ) FROM rp_SprzSposobZaplaty("
                  "'2024-03-01', '2024-03-31', 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                  "NULL, NULL, NULL, NULL, NULL, NULL)")),
              scalar(QStringLiteral(
                  "SELECT string_agg(x, ' ' ORDER BY x) FROM (SELECT d.SposobZaplaty || '/' || d.Typ || ':' || "
                  "sum(s.WartoscNetto)::numeric(19,2) || '/' || sum(s.WartoscBrutto)::numeric(19,2) AS x "
                  "FROM tblDokSprzedazy d CROSS JOIN LATERAL sp_DokSprzedazySuma(d.UID::text) s "
                  "GROUP BY d.SposobZaplaty, d.Typ) y")));

    // Representatives serve routes; clients on no route of theirs leave nothing, and the memo names them.
    const QString none = statement(QStringLiteral("Sprzedaż wg sposobów zapłaty"), QStringLiteral("TR_SprzSpZapl"),
                                   march({{QStringLiteral("SprzAsort_Akwizytorzy"), QStringLiteral("AB,CD")}}));
    // The memo repeats the filter as it was typed.
    EXPECT_TRUE(none.contains(QStringLiteral(" - przedstawiciele handlowi: AB,CD")));
    // With nothing selected the statement still prints, closing with a total of zeros, so an empty
    // selection differs from a refusal, which gives no text.
    EXPECT_TRUE(none.contains(QStringLiteral("Razem 0,00 0,00 0,00")));

    const QString text =
        statement(QStringLiteral("Sprzedaż wg sposobów zapłaty"), QStringLiteral("TR_SprzSpZapl"), march());
    ASSERT_FALSE(text.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    // Cash: an invoice and a receipt, the method's name once, then its footer; transfer: one type, no footer.
    EXPECT_EQ(text.count(QStringLiteral("gotówka")), 1) << text.toStdString();
    // The columns are gross, net and VAT: 23 % of 99.99 is 22.9977, rounded to 23,00, and 99.99 +
    // 23.00 = 122.99.
    EXPECT_TRUE(text.contains(QStringLiteral("gotówka FaVat 122,99 99,99 23,00")));
    // Invoices 1 and 3 are merged in one row: 200.00 + 700.00 = 900.00 net, 207.00 VAT. A space
    // separates the thousands.
    EXPECT_TRUE(text.contains(QStringLiteral("przelew FaVat 1 107,00 900,00 207,00")));
}

// Delivery D1 of 10 × A at 50.00 from supplier 8, sold 2 at 100.00 and 3 at 80.00; delivery D2 of 5 × B at 10.00
// never sold.
TEST_F(GroupedSalesTest, DeliveriesFollowedToTheirSales) {
    const QString d1 =
        receipt(1, QStringLiteral("2024-03-01"), QStringLiteral("10"), QStringLiteral("50"), QStringLiteral("A"));
    const QString d2 =
        receipt(1, QStringLiteral("2024-03-02"), QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("B"));
    // receipt() returns the UID of a line, not of its document, so the supplier is set on the
    // header reached through UID_MainTab.
    db().exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = 8 WHERE UID IN (SELECT UID_MainTab FROM "
                             "tblDokTransSzcz WHERE UID IN (?, ?))"),
              {d1, d2});
    for (const auto& [nr, qty, price] : {std::tuple{11, "2", "100"}, std::tuple{12, "3", "80"}}) {
        const QString uid = sale(QStringLiteral("FaVat"), nr, QStringLiteral("2024-03-20"));
        // The last argument ties the sale to delivery D1. The two before it are spelled out only
        // because C++ cannot skip defaulted arguments.
        saleLine(boundIssue(uid, QStringLiteral("2024-03-20")), QStringLiteral("A"), QString::fromLatin1(qty),
                 QString::fromLatin1(price), QStringLiteral("23"), QStringLiteral("0"), 1, d1);
    }
    // Only the layout differs between runs: "1" lists the invoices under each delivery, "0" leaves
    // them out. The empty DataDo1 leaves the period open at its end.
    auto run = [&](const char* layout) {
        return statement(QStringLiteral("Analiza dostaw"), QStringLiteral("TR_AnalizaDostaw"),
                         {{QStringLiteral("NrMag"), QStringLiteral("1")},
                          {QStringLiteral("SprzInd_WK"), QString()},
                          {QStringLiteral("SprzAsort_IDDostawcy"), QString()},
                          {QStringLiteral("DataOd1"), QStringLiteral("01-03-2024")},
                          {QStringLiteral("DataDo1"), QString()},
                          {QStringLiteral("StanWart_Asort"), QString()},
                          {QStringLiteral("SprzInd_Indeks"), QString()},
                          {QStringLiteral("ProdMozl_Uklad"), QString::fromLatin1(layout)}});
    };
    // How D1's row is reached: sales are 2 × 100.00 + 3 × 80.00 = 440.00, on average 88.00 each.
    // The cost of the 5 sold is 250.00, so the profit is 190.00, or 76 % of the cost.
    const QString text = run("1");
    ASSERT_FALSE(text.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Analiza dostaw od dnia: 01-03-2024")));
    EXPECT_TRUE(text.contains(QStringLiteral("8 - Zakłady Żółć GmbH, 10115 Berlin, Hauptstraße 1 (NIP: DE123456789)")));
    // The delivery: 10 at 50.00 = 500.00, 5 sold for 440.00 against a cost of 250.00, 5 left.
    EXPECT_TRUE(text.contains(QStringLiteral("50,00 10,000 500,00 5,000 440,00 88,00 190,00 76,00 5,000")))
        << text.toStdString();
    // For client 7 the value is 2 × 100.00 = 200.00. The three equal figures are the price, the
    // profit over a cost of 2 × 50.00, and that profit as a percentage of the cost.
    EXPECT_TRUE(
        text.contains(QStringLiteral("FV/11/2024 FaVat 20-03-2024 20-03-2024 7 2,000 200,00 100,00 100,00 100,00")));
    // Counted once though sold on two invoices; the averages from the totals.
    const QString totals = QStringLiteral("36,67 15,000 550,00 5,000 440,00 88,00 190,00 76,00");
    // 500.00 + 50.00 = 550.00 for 15 pieces, on average 36.67. Had D1 been counted once per
    // invoice, it would be 25 pieces for 1 050.00. Both deliveries come from supplier 8, so the
    // supplier's total and the grand total are equal.
    EXPECT_TRUE(text.contains(QStringLiteral("Razem dostawca: 8 ") + totals));
    EXPECT_TRUE(text.contains(QStringLiteral("OGÓŁEM ") + totals));

    const QString general = run("0");
    // The general layout drops the invoice rows but must reach the same totals.
    EXPECT_FALSE(general.contains(QStringLiteral("FV/11/2024")));
    EXPECT_TRUE(general.contains(QStringLiteral("OGÓŁEM ") + totals));
}

// Runs two statements from one parameter map that is changed between runs. In the first, TypOkresu
// "1" means weeks from the start date. In the second, "2" means months and "0" means four-week
// ranges of the year.
TEST_F(GroupedSalesTest, SalesSpreadOverPeriods) {
    // Weeks count from DataOd and not from Monday: 1 to 7 March is the first and 8 March opens the
    // second, though 5 to 8 March 2024 lie in one calendar week.
    QVariantMap p{{QStringLiteral("TypOkresu"), QStringLiteral("1")}, {QStringLiteral("DataOd"), "01-03-2024"}};
    for (const char* f : {"NrMag", "SprzInd_WK", "StanWart_Asort", "SprzInd_Indeks", "AnUpusty_Odbiorca", "Region"})
        p.insert(QString::fromLatin1(f), QString());
    const QString weeks = statement(QStringLiteral("Analiza sprzedaży okresami"), QStringLiteral("TR_AnSprzOkr"), p);
    ASSERT_FALSE(weeks.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(weeks.contains(QStringLiteral("kolejne tygodnie od daty wystawienia: 01-03-2024")));
    // An empty NrMag selects every warehouse and is printed in words.
    EXPECT_TRUE(weeks.contains(QStringLiteral("Wszystkie magazyny")));
    // Client 7: two invoices in the first week, the receipt in the second; the total of all clients underneath.
    EXPECT_TRUE(weeks.contains(QStringLiteral("2024 900,00 12,30 - ")));
    // Client 8 has only the invoice of 6 March, so the later periods show dashes.
    EXPECT_TRUE(weeks.contains(QStringLiteral("2024 99,99 - ")));
    EXPECT_TRUE(weeks.contains(QStringLiteral("RAZEM 999,99 12,30 - ")));

    // This statement takes its periods from the year in Data_R, not from a start date.
    p.insert(QStringLiteral("Data_R"), QStringLiteral("2024"));
    p.insert(QStringLiteral("TypOkresu"), QStringLiteral("2"));
    const QString months =
        statement(QStringLiteral("Analiza sprzedaży tygodniami/miesiącami"), QStringLiteral("TR_AnSprzT_M"), p);
    ASSERT_FALSE(months.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(months.contains(QStringLiteral("kolejne miesiące roku 2024")));
    EXPECT_TRUE(months.contains(QStringLiteral("sty lut mar kwi maj cze lip sie wrz paź lis gru RAZEM")));
    // Item A for client 7: 2 + 7 = 9 pieces in the March column, repeated in the row's total. A
    // dash marks a period without sales.
    EXPECT_TRUE(months.contains(QStringLiteral("- - 9,000 - - - - - - - - - - 9,000")));
    // Each client closes with its values, also client 8 with its one item.
    EXPECT_TRUE(months.contains(QStringLiteral("Sprzedaż zł - - 912,30 -")));
    EXPECT_TRUE(months.contains(QStringLiteral("Sprzedaż zł - - 99,99 -")));
    // 912,30 for client 7 and 99,99 for client 8 make 1 012,29.
    EXPECT_TRUE(months.contains(QStringLiteral("RAZEM netto zł - - 1 012,29 -")));

    p.insert(QStringLiteral("TypOkresu"), QStringLiteral("0"));
    const QString fourWeeks =
        statement(QStringLiteral("Analiza sprzedaży tygodniami/miesiącami"), QStringLiteral("TR_AnSprzT_M"), p);
    EXPECT_TRUE(fourWeeks.contains(QStringLiteral("przedziały tygodni w roku 2024")));
    EXPECT_TRUE(fourWeeks.contains(QStringLiteral("1-4 5-8 9-12 13-16")));
    // 5-8 March 2024 are days 65-68 of the year: the third four-week range (days 57-84).
    EXPECT_TRUE(fourWeeks.contains(QStringLiteral("RAZEM netto zł - - 1 012,29 -")));
}

// Stamp duty of 2 % on receipts above 1 000.00 in the period's settings: a receipt of 500.00 pays none, one of
// 1 500.00 pays 30.00.
TEST_F(GroupedSalesTest, StampDutyOnReceiptsAboveTheThreshold) {
    // The settings apply through their dates, so the period has to cover both receipts. The duty
    // is charged on the full value once the threshold is passed: 2 % of 1 500.00 is 30.00, while 2
    // % of the excess of 500.00 would be 10.00.
    db().exec(QStringLiteral("INSERT INTO tblOkresySpraw (Symbol, DataOd, DataDo, PoziomOplatySk, ProcentOplatySk) "
                             "VALUES ('OS2024', '2024-03-01', '2024-12-31', 1000, 2)"));
    const QString r1 =
        receipt(1, QStringLiteral("2024-03-10"), QStringLiteral("10"), QStringLiteral("50"), QStringLiteral("A"));
    const QString r2 =
        receipt(1, QStringLiteral("2024-03-12"), QStringLiteral("30"), QStringLiteral("50"), QStringLiteral("A"));
    // The UIDs are those of the receipts' lines, so the update joins lines to headers. Client 8
    // supplies the name that the expected rows begin with.
    db().exec(QStringLiteral("UPDATE tblDokTrans h SET IDOdbiorcy = 8, Nr_Faktury = 'R/' || h.Nr_dokum FROM "
                             "tblDokTransSzcz s WHERE s.UID_MainTab = h.UID AND s.UID IN (?, ?)"),
              {r1, r2});
    const QString text = statement(QStringLiteral("Rozliczenie opłat skarbowych"), QStringLiteral("TR_OplatySkarbowe"),
                                   {{QStringLiteral("NrMag"), QStringLiteral("1")},
                                    {QStringLiteral("KodDokP"), QStringLiteral("101")},
                                    {QStringLiteral("DataOd"), QStringLiteral("01-03-2024")},
                                    {QStringLiteral("DataDo"), QStringLiteral("31-03-2024")}});
    ASSERT_FALSE(text.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("za okres od: 01-03-2024 do: 31-03-2024")));
    EXPECT_TRUE(text.contains(QStringLiteral("Zakłady Żółć GmbH 500,00 0,00 500,00")));
    // The last column is the value less the duty: 1 500.00 - 30.00 = 1 470.00.
    EXPECT_TRUE(text.contains(QStringLiteral("Zakłady Żółć GmbH 1 500,00 30,00 1 470,00")));
    EXPECT_TRUE(text.contains(QStringLiteral("Razem 2 000,00 30,00 1 970,00")));
}

// Timber in April: 12.5 m3 of oak at 300.00 and 20 stacked m3 of pine at 80.00 received in warehouse 1.
TEST_F(GroupedSalesTest, TimberTurnoverInBothUnits) {
    // The order matters: the units come before the items that name them, and the items before the
    // receipts that book them below.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslJednostkaMiary (JM, Nazwa, Precyzja) VALUES ('M3', 'm sześc.', 3),
                                                                  ('MP', 'm przestrz.', 3);
        INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT)
            VALUES (1, 'DB1', 'Dąb kłoda', 1, 'Towary', 'M3', '23'), (1, 'SO1', 'Sosna stos', 1, 'Towary', 'MP', '23');
    )"));
    receipt(1, QStringLiteral("2024-04-02"), QStringLiteral("12.5"), QStringLiteral("300"), QStringLiteral("DB1"));
    receipt(1, QStringLiteral("2024-04-03"), QStringLiteral("20"), QStringLiteral("80"), QStringLiteral("SO1"));
    // Layout "0" groups by warehouse and "3" lists item by item. An empty mask lets every index
    // through.
    auto run = [&](const char* layout, const char* mask) {
        return statement(QStringLiteral("Zestawienie obrotów indeksami"), QStringLiteral("TR_ZestO_Lasy"),
                         {{QStringLiteral("DataOd"), QStringLiteral("01-04-2024")},
                          {QStringLiteral("DataDo"), QStringLiteral("30-04-2024")},
                          {QStringLiteral("NrMag"), QStringLiteral("1")},
                          {QStringLiteral("SprzInd_Indeks"), QString::fromLatin1(mask)},
                          {QStringLiteral("SprzInd_WK"), QString()},
                          {QStringLiteral("KodyDok"), QStringLiteral("100-199")},
                          {QStringLiteral("UkladZSLP"), QString::fromLatin1(layout)}});
    };
    const QString byWarehouse = run("0", "");
    ASSERT_FALSE(byWarehouse.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(byWarehouse.contains(QStringLiteral(" - kody dokumentów: 100-199")));
    EXPECT_TRUE(byWarehouse.contains(QStringLiteral("1 - Magazyn 1")));
    // The item's unit decides the quantity column: M3 fills the first and MP the second, with
    // 0,000 in the other. The value is 12.5 × 300.00 = 3 750.00.
    EXPECT_TRUE(byWarehouse.contains(QStringLiteral("DB1 Dąb kłoda M3 300,00 12,500 0,000 3 750,00 3 750,00")));
    EXPECT_TRUE(byWarehouse.contains(QStringLiteral("SO1 Sosna stos MP 80,00 0,000 20,000 1 600,00 1 600,00")));
    // Cubic and stacked metres are totalled apart because they are different measures. Only the
    // values are added: 3 750.00 + 1 600.00 = 5 350.00.
    EXPECT_TRUE(byWarehouse.contains(QStringLiteral("Razem magazyn: 1 12,500 20,000 5 350,00 5 350,00")));
    EXPECT_TRUE(byWarehouse.contains(QStringLiteral("OGÓŁEM 12,500 20,000 5 350,00 5 350,00")));

    // Item by item: no group lines; the mask "S*" keeps the pine only and is named as typed.
    const QString byItem = run("3", "S*");
    EXPECT_TRUE(byItem.contains(QStringLiteral(" - maska indeksu: S*")));
    EXPECT_FALSE(byItem.contains(QStringLiteral("DB1")));
    // A group heading would take the form seen in "1 - Magazyn 1", so the index followed by a dash
    // must not appear.
    EXPECT_FALSE(byItem.contains(QStringLiteral("SO1 - ")));
    EXPECT_FALSE(byItem.contains(QStringLiteral("Razem")));
    // The grand total covers only what the mask let through, so the oak's column is zero.
    EXPECT_TRUE(byItem.contains(QStringLiteral("OGÓŁEM 0,000 20,000 1 600,00 1 600,00")));
}

// March 2024 in its weeks: three invoices on the 5th to the 7th (week I), the receipt on the 8th (week II).
TEST_F(GroupedSalesTest, SalesInTheWeeksOfAMonth) {
    // Weeks are counted from the first of the month: days 1 to 7 are week I, so the receipt on the
    // 8th opens week II although it shares a calendar week with the invoices.
    QVariantMap p{
        {QStringLiteral("Data_R"), QStringLiteral("2024")},   {QStringLiteral("Data_M"), QStringLiteral("3")},
        {QStringLiteral("NrMag"), QStringLiteral("1")},       {QStringLiteral("SprzInd_WK"), QString()},
        {QStringLiteral("StanWart_Asort"), QString()},        {QStringLiteral("AnUpusty_Odbiorca"), QString()},
        {QStringLiteral("StatSprz_Jak"), QStringLiteral("1")}};
    const QString groups =
        statement(QStringLiteral("Analiza sprzedaży tygodniami"), QStringLiteral("TR_ZestAnSprzTyg"), p);
    ASSERT_FALSE(groups.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(groups.contains(QStringLiteral("Analiza sprzedaży tygodniami - miesiąc: 3 / 2024")));
    // Quantities by week and their sum come first, then the values in the same order, and last the
    // average price 1 012.29 / 13 = 77.87.
    EXPECT_TRUE(
        groups.contains(QStringLiteral("12,000 1,000 0,000 0,000 13,000 999,99 12,30 0,00 0,00 1 012,29 77,87")))
        << groups.toStdString();

    // Reuses the map with a month that does not exist. The statement must be refused with a
    // message that names the month as given.
    p.insert(QStringLiteral("StatSprz_Jak"), QStringLiteral("0"));
    p.insert(QStringLiteral("Data_M"), QStringLiteral("13"));
    const QString refused =
        statement(QStringLiteral("Analiza sprzedaży tygodniami"), QStringLiteral("TR_ZestAnSprzTyg"), p);
    EXPECT_TRUE(refused.isEmpty());
    // The count spans both runs, so the successful one may leave no message behind. ASSERT is
    // needed because first() must not be called on an empty list.
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages.first().contains(QStringLiteral("Nieprawidłowy miesiąc: 13 / 2024")));
}

// The value begins with a valid number, so reading just the leading digits would accept it as
// warehouse 1. The whole text has to be one integer; otherwise nothing is printed and a single
// message gives the reason.
TEST_F(GroupedSalesTest, AWarehouseThatIsNoNumberIsRefused) {
    const QString text = statement(QStringLiteral("Sprzedaż wg ośrodków sprzedaży"), QStringLiteral("TR_CentraSprz"),
                                   march({{QStringLiteral("NrMag"), QStringLiteral("1 OR 1=1")}}));
    EXPECT_TRUE(text.isEmpty());
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages.first().contains(QStringLiteral("Numer magazynu nie jest jedną liczbą całkowitą")));
}

} // namespace
