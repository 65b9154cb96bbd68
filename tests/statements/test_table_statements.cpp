/*
 * Runs statements of sales, margins, receivables, timber documents and Intrastat against a seeded
 * database and compares the text of the printed result with expected rows. SetUp writes three
 * invoices before each test. A test may add rows of its own, then passes form parameters through
 * run, which returns the text and leaves messages and the page count in the fixture. Expected
 * figures are literals worked out from those invoices, totals queried back from the documents, or
 * attributes of the Intrastat file built from the same parameters. Row checks depend on exact
 * spacing, decimal commas and grouped thousands, so a changed seed price or column order shows up
 * in several tests at once. The last test needs no database and checks the helpers that split text
 * into form boxes.
 */
#include "../printing/DocPrintFixture.h"
#include "RU_Intrastat.h"
#include "StatementRun.h"
#include "U_Globals.h"
#include "U_IntrastatXml.h"
#include "U_SalesStatements.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace kalvero;
using namespace kalvero::test;

namespace {

// March 2024, warehouse 1 (the fixture's stock of A, B and K at 1.00 each): client 7 (segment 01) buys 2 A at 100.00
// and 3 B at 33.33 on FV/1 under order ZL-1, and 1 A at 50.00 on FV/2 under no order; client 8 (segment 02,
// Germany) buys 4 kg of K at 20.00 on FV/3.
class TableStatementsTest : public DocPrintTest {
protected:
    // The base fixture goes first because the updates of clients 7 and 8 change rows that must
    // already exist. Segments and order ZL-1 are stored before the invoices that lead to them. The
    // sums most tests rely on follow from the three calls: FV/1 is 2 × 100.00 + 3 × 33.33 =
    // 299.99, FV/2 is 50.00 and FV/3 is 4 × 20.00 = 80.00, so client 7 has 6 units for 349.99 and
    // the whole is 10 units for 429.99.
    void SetUp() override {
        DocPrintTest::SetUp();
        InstallSalesStatements();
        db().execScript(QStringLiteral(R"(
            INSERT INTO tslAsortyment (Asortyment, Typ, Nazwa) VALUES (1, 'GŁÓWNY', 'Towary')
                ON CONFLICT (Asortyment) DO NOTHING;
            INSERT INTO tslSegmenty (SymbolRynku, Nazwa) VALUES ('01', 'Detal'), ('02', 'Eksport');
            UPDATE tblKlienci SET SymbolRynku = '01', Region = 'Małopolska' WHERE IDOdbiorcy = 7;
            UPDATE tblKlienci SET SymbolRynku = '02' WHERE IDOdbiorcy = 8;
            INSERT INTO tslNryZlecen (NrMag, NrZlecenia, Nazwa, DataRozpoczecia, IDOdbiorcy, Waluta)
                VALUES (1, 'ZL-1', 'Regały sklepowe', '2024-03-01', 7, 'ZŁ');
        )"));
        // This UID is kept because the orders test later asks for the net value of the one invoice
        // sold under ZL-1.
        m_fv1 = invoice(1, 7, {{"A", "2", "100"}, {"B", "3", "33.33"}}, QStringLiteral("ZL-1"));
        invoice(2, 7, {{"A", "1", "50"}});
        invoice(3, 8, {{"K", "4", "20"}});
    }

    // One invoice line as text. Quantity and price stay decimal strings on their way to saleLine,
    // so 33.33 does not pass through a binary floating-point value here. The pointers are not
    // copied, so give string literals or other text that outlives the call.
    struct TLine {
        const char *item, *qty, *price;
    };
    // Builds a sale document, the stock issue bound to it and the issue's lines, then returns the
    // UID of the sale document, not of the issue. An empty order leaves the lines without one,
    // which the orders statement shows as a separate group.
    QString invoice(int nr, int client, std::initializer_list<TLine> lines, const QString& order = {}) {
        // The day follows from the number, padded to two digits: 1 gives 2024-03-05 and 3 gives
        // 2024-03-07. Numbers above 27 would pass the end of March and yield no valid date.
        const QString day = QStringLiteral("2024-03-%1").arg(nr + 4, 2, 10, QLatin1Char('0'));
        const QString uid = sale(QStringLiteral("FaVat"), nr, day);
        const QString issue = boundIssue(uid, day);
        for (const TLine& l : lines) {
            // Item K is sold at 8 % and other items at 23 %, which gives the invoices two rates.
            const QString vat =
                QLatin1String(l.item) == QLatin1String("K") ? QStringLiteral("8") : QStringLiteral("23");
            const QString line = saleLine(issue, QString::fromLatin1(l.item), QString::fromLatin1(l.qty),
                                          QString::fromLatin1(l.price), vat);
            // The order belongs to the line, not to the document header, so it is set through the
            // line UID that saleLine returned.
            if (!order.isEmpty())
                db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET NrZlecenia = ? WHERE UID = ?"), {order, line});
        }
        // The client is set on both headers. The net totals are selected by the client of the sale
        // document, while several tests find an issue by the client in tblDokTrans. With one of
        // the two left as it was, those queries would pick other documents or none.
        db().exec(QStringLiteral("UPDATE tblDokSprzedazy SET IDOdbiorcy = ? WHERE UID = ?"), {client, uid});
        db().exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = ? WHERE UID_DokSprzedazy = ?"), {client, uid});
        return uid;
    }

    // Runs one statement by its caption and form class and returns its text. A refused or failed
    // run gives an empty string with the reason in m_messages, which is why tests assert on the
    // text first and print the messages when it is empty. The page count goes to m_pages, and the
    // multi-page Intrastat test builds its expected counts from it.
    QString run(const QString& caption, const QString& formClass, const QVariantMap& params) {
        return RunStatement(db(), QDir(m_dir.path()), caption, formClass, params, m_messages, &m_pages);
    }
    // Values are compared as text, so the number of decimals counts as well: 10.0 and 10.00 would
    // differ. The queries therefore round or cast to the scale they expect.
    QString scalar(const QString& sql, const QVariantList& args = {}) { return db().scalar(sql, args).toString(); }
    // The net value the invoices state, in the statements' mask.
    QString netOfInvoices(const QString& where) {
        // The condition is pasted into the SQL as it stands and must use the alias d; passing true
        // takes in all invoices. The lateral join calls the totals function once for each
        // document, and the outer sum adds up whatever rows it returns. The cast to two decimals
        // guarantees the decimal point that masked looks for.
        return scalar(QStringLiteral("SELECT sum(s.WartoscNetto)::numeric(19,2)::text FROM tblDokSprzedazy d "
                                     "CROSS JOIN LATERAL sp_DokSprzedazySuma(d.UID::text) s WHERE ") +
                      where);
    }
    // Turns a decimal string into the printed form: a comma for the point and a space between
    // groups of three digits. 1234567.50 becomes 1234567,50 with the comma at position 7, then
    // spaces go in at 4 and 1, giving 1 234 567,50. Working leftwards keeps the positions still to
    // come valid. Without a point the search gives -1, the loop does not run and the digits stay
    // ungrouped.
    static QString masked(const QString& decimal) {
        QString t = decimal;
        t.replace(QLatin1Char('.'), QLatin1Char(','));
        const int comma = int(t.indexOf(QLatin1Char(',')));
        for (int i = comma - 3; i > 0; i -= 3)
            t.insert(i, QLatin1Char(' '));
        return t;
    }

    // UID of FV/1, the invoice whose lines carry order ZL-1.
    QString m_fv1;
};

// Covers how a price is chosen by date, client and currency, how the discount and rounding apply,
// and how the list narrows to the items of one document. Later runs change a few parameters of the
// first, so what they leave alone still applies.
TEST_F(TableStatementsTest, PriceListOfTheDayForAClientWithDiscount) {
    // The rows are laid out so that a wrong choice shows. A has a price that ended, one in force
    // on 15 March and one that starts in April; of the three, 10.00 is the newest not after the
    // day. K has a general 40.00 and a later 35.00 for client 7, and the client's own must win.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tblCennik (Typ, WK, Indeks, WazneOd, CenaZbytuNetto) VALUES
            ('Centralny', 1, 'A', '2024-01-01', 12.00), ('Centralny', 1, 'A', '2024-03-01', 10.00),
            ('Centralny', 1, 'A', '2024-04-01', 11.00), ('Centralny', 1, 'K', '2024-01-01', 40.00);
        INSERT INTO tblCennik (Typ, WK, Indeks, IDOdbiorcy, WazneOd, CenaZbytuNetto) VALUES
            ('Centralny', 1, 'K', 7, '2024-02-01', 35.00);
    )"));
    // Form values are text as a user would type it, with dates as day-month-year, unlike the ISO
    // dates in the SQL. Cennik_Typ is left empty, yet the heading is expected to name Centralny,
    // so an empty type falls back to that one.
    QVariantMap p{{QStringLiteral("StanWart_Data"), QStringLiteral("15-03-2024")},
                  {QStringLiteral("Cennik_Typ"), QString()},
                  {QStringLiteral("NrMag"), QString()},
                  {QStringLiteral("SprzInd_WK"), QStringLiteral("1")},
                  {QStringLiteral("AnUpusty_Odbiorca"), QStringLiteral("7")},
                  {QStringLiteral("SprzAsort_SymbolRynku"), QString()},
                  {QStringLiteral("StanWart_Asort"), QString()},
                  {QStringLiteral("Upust"), QStringLiteral("7.5")},
                  {QStringLiteral("KursWaluty_Waluta"), QString()},
                  {QStringLiteral("Cennik_Pokaz"), QStringLiteral("0")},
                  {QStringLiteral("Cennik_Kolejnosc"), QStringLiteral("0")},
                  {QStringLiteral("CenyZerowe"), QStringLiteral("0")},
                  {QStringLiteral("KodDokP"), QString()},
                  {QStringLiteral("NrDok"), QString()}};
    const QString text = run(QStringLiteral("Cennik"), QStringLiteral("TR_Cennik"), p);
    ASSERT_FALSE(text.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Cennik obowiązujący w dniu: 15-03-2024")));
    EXPECT_TRUE(text.contains(QStringLiteral("90-001 Łódź, Polna 5")));
    EXPECT_TRUE(text.contains(QStringLiteral(" - typ cennika: Centralny")));
    EXPECT_TRUE(text.contains(QStringLiteral(" - kontrahent: (7) Sklep Pod Świerkiem")));
    EXPECT_TRUE(text.contains(QStringLiteral(" - uwzględniony upust: 7,5 %")));
    // A: the March price 10.00 less 7.5 % = 9.25, gross at 23 % 11.38; K: the client's own 35.00 → 32.38, at 8 %
    // 34.97. B has no price of this type and zero prices are left out.
    EXPECT_TRUE(text.contains(QStringLiteral("1 1 A Towar A szt 9,25 23 11,38"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2 1 K Kawa ziarnista palona 10.83.11 kg 32,38 8 34,97")));
    // Item B is in stock but has no price row, and CenyZerowe is 0, so it must not appear as a row
    // with a zero price.
    EXPECT_FALSE(text.contains(QStringLiteral("Towar B")));

    // In euro at the newest rate by the day (4.30, not the later 4.50): A's 10.00 zł is 2.33 EUR.
    db().exec(QStringLiteral("INSERT INTO tslKursyWalut (IDWaluty, Kurs, Przelicznik, Dzien, Rok) VALUES "
                             "('EUR', 4.3, 1, '2024-03-10', 2024), ('EUR', 4.5, 1, '2024-03-20', 2024)"));
    // Client and discount are cleared so that the conversion stands alone. 10.00 / 4.30 = 2.3256,
    // printed as 2,33. The gross is taken from the rounded net: 2.33 × 1.23 = 2.8659 gives 2,87,
    // whereas the unrounded net would give 2,86.
    QVariantMap eur = p;
    eur.insert(QStringLiteral("KursWaluty_Waluta"), QStringLiteral("EUR"));
    eur.insert(QStringLiteral("AnUpusty_Odbiorca"), QString());
    eur.insert(QStringLiteral("Upust"), QStringLiteral("0"));
    const QString euro = run(QStringLiteral("Cennik"), QStringLiteral("TR_Cennik"), eur);
    EXPECT_TRUE(euro.contains(QStringLiteral(" - waluta: EUR")));
    EXPECT_TRUE(euro.contains(QStringLiteral("1 1 A Towar A szt 2,33 23 2,87"))) << euro.toStdString();

    // A document's items only: warehouse 1, code 201 and the number of FV/3's issue; a number that is none
    // selects no document.
    const QString nr = scalar(QStringLiteral("SELECT Nr_dokum FROM tblDokTrans WHERE IDOdbiorcy = 8"));
    // Warehouse, code and number together name the document. Client 7 is still set from the first
    // run, so K keeps that client's 35.00 even though the issue went to client 8; at 8 % the gross
    // is 37,80. Zero prices are switched on, so the price option is not what removes items here.
    p.insert(QStringLiteral("NrMag"), QStringLiteral("1"));
    p.insert(QStringLiteral("KodDokP"), QStringLiteral("201"));
    p.insert(QStringLiteral("NrDok"), nr);
    p.insert(QStringLiteral("CenyZerowe"), QStringLiteral("1"));
    p.insert(QStringLiteral("Upust"), QStringLiteral("0"));
    const QString one = run(QStringLiteral("Cennik"), QStringLiteral("TR_Cennik"), p);
    EXPECT_TRUE(one.contains(QStringLiteral("1 1 K Kawa ziarnista palona 10.83.11 kg 35,00 8 37,80")))
        << one.toStdString();
    EXPECT_FALSE(one.contains(QStringLiteral("Towar A")));
    // A discount of 0 also drops its line from the heading.
    EXPECT_FALSE(one.contains(QStringLiteral("upust")));
    // Were the unreadable number treated as no filter, K would come back with the full price list,
    // so the missing coffee shows that nothing was selected.
    p.insert(QStringLiteral("NrDok"), QStringLiteral("x"));
    EXPECT_FALSE(run(QStringLiteral("Cennik"), QStringLiteral("TR_Cennik"), p).contains(QStringLiteral("Kawa")));
}

// Each issue line split by the delivery it drew from: the fixture's deliveries cost 1.00 a unit.
TEST_F(TableStatementsTest, MarginOfTheIssuesAgreesWithTheStockEngine) {
    // The code list mixes a single code with an open range, 205-, and the heading is expected to
    // repeat it as typed. Empty item fields set no limit.
    const QVariantMap p{{QStringLiteral("DataOd"), QStringLiteral("01-03-2024")},
                        {QStringLiteral("DataDo"), QStringLiteral("31-03-2024")},
                        {QStringLiteral("NrMag"), QStringLiteral("1")},
                        {QStringLiteral("SprzInd_WK"), QString()},
                        {QStringLiteral("SprzInd_Indeks"), QString()},
                        {QStringLiteral("KodyDok"), QStringLiteral("201, 205-")},
                        {QStringLiteral("SprzFakt_Jak"), QStringLiteral("0")}};
    // The routine's cost is what the stock engine booked; its sale value the lines' own.
    EXPECT_EQ(scalar(QStringLiteral("SELECT sum(WartoscPz)::text || '/' || sum(WartoscRz)::text FROM rp_DokRozMarza("
                                    "'2024-03-01', '2024-03-31', '{201}', '{201}', 1, NULL, NULL, 0)")),
              scalar(QStringLiteral(
                  "SELECT round(-sum(a.Ilosc * a.CenaZakupu), 2)::text || '/' || (SELECT sum(round(s.IloscBrutto * "
                  "s.Cena, 2)) FROM tblDokTransSzcz s JOIN tblDokTrans h ON h.UID = s.UID_MainTab WHERE h.KodDok = "
                  "201)::text FROM tblDokTransSzczDostawy a JOIN tblDokTransSzcz s ON s.UID = a.UID_Linii JOIN "
                  "tblDokTrans h ON h.UID = s.UID_MainTab WHERE h.KodDok = 201")));
    const QString text = run(QStringLiteral("Analiza marży"), QStringLiteral("TR_DokRozMarza"), p);
    ASSERT_FALSE(text.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(" - kody dokumentów: 201, 205-")));
    EXPECT_TRUE(text.contains(QStringLiteral("Magazyn nr: 0001. Magazyn 1")));
    // A: two lines (2 at 100.00 and 1 at 50.00), so an item footer; B and K one line each, none.
    EXPECT_TRUE(text.contains(QStringLiteral("1 A szt 2,000 ZŁ 2,00 2,00 200,00 200,00 198,00 198,00")))
        << text.toStdString();
    // The footer of item A adds its two lines: 2 + 1 units costing 3.00, sold for 200.00 + 50.00,
    // which leaves 247.00.
    EXPECT_TRUE(text.contains(QStringLiteral("Razem 3,000 3,00 3,00 250,00 250,00 247,00 247,00")));
    // The two matches are the footer of A and the grand total. A footer for B or K, with one line
    // each, would raise the count.
    EXPECT_EQ(text.count(QStringLiteral("Razem ")), 2) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Razem zestawienie 10,000 10,00 10,00 429,99 429,99 419,99 419,99")));

    // Summaries: one row an item; a code list item that is no number is refused before anything runs.
    QVariantMap sum = p;
    // In this layout the two sales of A merge into a row with the figures its footer had before, 3
    // units, 250.00 and a margin of 247.00.
    sum.insert(QStringLiteral("SprzFakt_Jak"), QStringLiteral("1"));
    EXPECT_TRUE(run(QStringLiteral("Analiza marży"), QStringLiteral("TR_DokRozMarza"), sum)
                    .contains(QStringLiteral("1 A szt 3,000 ZŁ 3,00 3,00 250,00 250,00 247,00 247,00")));
    sum.insert(QStringLiteral("KodyDok"), QStringLiteral("201,x"));
    EXPECT_TRUE(run(QStringLiteral("Analiza marży"), QStringLiteral("TR_DokRozMarza"), sum).isEmpty());
    // A refusal must leave one message, not one for each code in the list or each step that
    // noticed it.
    ASSERT_EQ(m_messages.size(), 1);
}

// Checks the grouping by order and that the group and client totals agree with the invoices
// themselves, not just with typed figures.
TEST_F(TableStatementsTest, SalesOfOneClientByOrders) {
    QVariantMap p{{QStringLiteral("NrMag"), QStringLiteral("1")},
                  {QStringLiteral("DataOd"), QStringLiteral("01-03-2024")},
                  {QStringLiteral("DataDo"), QStringLiteral("31-03-2024")},
                  {QStringLiteral("SprzAsort_Odbiorcy"), QStringLiteral("7")}};
    const QString text = run(QStringLiteral("Zestawienie sprzedaży zleceniami"), QStringLiteral("TR_SprzZlecenia"), p);
    ASSERT_FALSE(text.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Sprzeadż wg zleceń w okresie: 01-03-2024 - 31-03-2024")));
    EXPECT_TRUE(text.contains(QStringLiteral("7 - Sklep Pod Świerkiem, Kraków")));
    EXPECT_TRUE(text.contains(QStringLiteral("ZL-1 - Regały sklepowe")));
    // The quantity 5,000 is 2 A and 3 B, and the value comes from FV/1, 299,99. The two sources
    // agree because everything on that invoice belongs to ZL-1; adding a line without the order to
    // FV/1 would break this check.
    EXPECT_TRUE(text.contains(QStringLiteral("Razem zlecenie: ZL-1 5,000 ") +
                              masked(netOfInvoices(QStringLiteral("d.UID = '") + m_fv1 + QLatin1Char('\'')))))
        << text.toStdString();
    // The order-less sale is a group of its own, closed even with one line; the whole equals client 7's invoices.
    EXPECT_TRUE(text.contains(QStringLiteral("Razem zlecenie: 1,000 50,00")));
    // Adds the order-less unit of FV/2 to the five of ZL-1: 6 units for 349,99.
    EXPECT_TRUE(
        text.contains(QStringLiteral("Razem 6,000 ") + masked(netOfInvoices(QStringLiteral("d.IDOdbiorcy = 7")))));
}

// The clients value is one whole number, the own firm (client 1) when the box is left empty: anything else is
// refused, never read as the own firm.
TEST_F(TableStatementsTest, SalesByOrdersTakeOneWholeClient) {
    // One typed client value and its expected outcome. For a refused value the client text is
    // unused and left empty.
    struct TCase {
        const char* value;
        bool runs;
        const char* client; // the client line of a run
    };
    // Accepted values may have spaces around the number, and blank text counts as empty. Client 1
    // has none of the invoices from SetUp, so its two cases also show that a statement without
    // sales still prints its client line. Lists, ranges, fractions and SQL text must be refused.
    for (const TCase& c :
         {TCase{"7", true, "7 - Sklep Pod Świerkiem"}, TCase{" 8 ", true, "8 - Zakłady Żółć GmbH"},
          TCase{"", true, "1 - Hurtownia Łąka"}, TCase{"  ", true, "1 - Hurtownia Łąka"}, TCase{"7,8", false, ""},
          TCase{"5-9", false, ""}, TCase{"1 OR 1=1", false, ""}, TCase{"7.5", false, ""}}) {
        const QString text = run(QStringLiteral("Zestawienie sprzedaży zleceniami"), QStringLiteral("TR_SprzZlecenia"),
                                 {{QStringLiteral("NrMag"), QStringLiteral("1")},
                                  {QStringLiteral("DataOd"), QStringLiteral("01-03-2024")},
                                  {QStringLiteral("DataDo"), QStringLiteral("31-03-2024")},
                                  {QStringLiteral("SprzAsort_Odbiorcy"), QString::fromLatin1(c.value)}});
        // Text and messages are checked separately: a run gives text and no message, a refusal
        // gives a message and no text. EXPECT lets the loop go on, so one failing value does not
        // hide the others, and the value is printed to tell them apart.
        EXPECT_EQ(!text.isEmpty(), c.runs) << c.value;
        EXPECT_EQ(m_messages.isEmpty(), c.runs) << c.value << ": " << m_messages.join(u'|').toStdString();
        if (c.runs) {
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.client))) << c.value << ": " << text.toStdString();
        }
        // The list is tested first because first() must not be called on an empty one. The message
        // has to name the field at issue, Odbiorca.
        if (!c.runs && !m_messages.isEmpty()) {
            EXPECT_TRUE(m_messages.first().contains(QStringLiteral("Odbiorca"))) << c.value;
        }
    }
}

// Checks shares and average prices by segment and warehouse, then the same statement limited to
// one segment.
TEST_F(TableStatementsTest, BranchSalesBySegmentAndWarehouse) {
    // DrukujWGDaty set to 2 selects by delivery date, which the heading confirms in brackets.
    const QVariantMap p{{QStringLiteral("DrukujWGDaty"), QStringLiteral("2")},
                        {QStringLiteral("DataOd"), QStringLiteral("01-03-2024")},
                        {QStringLiteral("DataDo"), QStringLiteral("31-03-2024")},
                        {QStringLiteral("SprzAsort_SymbolRynku"), QString()},
                        {QStringLiteral("Region"), QString()}};
    const QString text = run(QStringLiteral("Analiza sprzedaży oddziałowej"), QStringLiteral("TR_StatSprzSM"), p);
    ASSERT_FALSE(text.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("w okresie: 01-03-2024 - 31-03-2024 (data dostawy)")));
    EXPECT_TRUE(text.contains(QStringLiteral("01 - Detal")));
    // Segment 01: 6 units for 349.99 of 10 units for 429.99; one warehouse line, so no segment footer.
    EXPECT_TRUE(text.contains(QStringLiteral("1 - Magazyn 1 6,000 60,00 ") +
                              masked(netOfInvoices(QStringLiteral("d.IDOdbiorcy = 7"))) +
                              QStringLiteral(" 81,39 58,33")))
        << text.toStdString();
    // The average price is value over quantity: 429.99 / 10 = 42.999, printed as 43,00. In the row
    // above, 349.99 of 429.99 is 81,39 % and 349.99 / 6 gives 58,33.
    EXPECT_TRUE(text.contains(QStringLiteral("Razem 10,000 ") + masked(netOfInvoices(QStringLiteral("true"))) +
                              QStringLiteral(" 43,00")));
    // Two segments are printed but the word occurs once, for the grand total, because a segment
    // with one warehouse line gets no footer.
    EXPECT_EQ(text.count(QStringLiteral("Razem")), 1);

    QVariantMap one = p;
    one.insert(QStringLiteral("SprzAsort_SymbolRynku"), QStringLiteral("02"));
    const QString seg = run(QStringLiteral("Analiza sprzedaży oddziałowej"), QStringLiteral("TR_StatSprzSM"), one);
    EXPECT_TRUE(seg.contains(QStringLiteral(" - segment rynku: 02")));
    EXPECT_FALSE(seg.contains(QStringLiteral("Detal")));
    // With segment 02 alone the total shrinks to the 4 kg of coffee, 80,00 at an average of 20,00.
    EXPECT_TRUE(seg.contains(QStringLiteral("Razem 4,000 80,00 20,00")));
}

// Runs one form in three ways: sales by client, sales by assortment with items, and purchases. The
// parameter map is changed in place, so each run inherits what the previous one set.
TEST_F(TableStatementsTest, MarketAnalysisOfSalesAndPurchases) {
    QVariantMap p{{QStringLiteral("DataOd"), QStringLiteral("01-03-2024")},
                  {QStringLiteral("DataDo"), QStringLiteral("31-03-2024")},
                  {QStringLiteral("SprzAsort_Odbiorcy"), QString()},
                  {QStringLiteral("SprzAsort_IDDostawcy"), QString()},
                  {QStringLiteral("StatSprz_Uklad"), QStringLiteral("0")},
                  {QStringLiteral("Region"), QString()},
                  {QStringLiteral("StatSprz_Jak"), QStringLiteral("1")},
                  {QStringLiteral("CoAnalizowac"), QStringLiteral("1")}};
    const QString clients = run(QStringLiteral("Analiza rynku"), QStringLiteral("TR_StatZakupuSprz"), p);
    ASSERT_FALSE(clients.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(clients.contains(QStringLiteral("Statystyka sprzedaży")));
    EXPECT_TRUE(clients.contains(QStringLiteral("w okresie: 01-03-2024 - 31-03-2024 (daty wystawienia)")));
    EXPECT_TRUE(clients.contains(QStringLiteral("Wybrane opcje: - grupowanie odbiorcami")));
    // The first pair of figures counts clients and their share, here one of two, 50,00 %. Then
    // come quantity, value, share of value and average price.
    EXPECT_TRUE(clients.contains(QStringLiteral("7 - Sklep Pod Świerkiem 1 50,00 6,000 349,99 81,39 58,33")))
        << clients.toStdString();
    EXPECT_TRUE(clients.contains(QStringLiteral("Razem 10,000 429,99 43,00")));

    // Grouped by assortment with items: the top group and the items under it.
    p.insert(QStringLiteral("StatSprz_Uklad"), QStringLiteral("2"));
    // With StatSprz_Jak at 0 the items are listed under their group. Both clients bought from
    // Towary, so the group shows 2 and 100,00, while K was bought by one of them. Its share of
    // value is 80.00 / 429.99 = 18,61 %.
    p.insert(QStringLiteral("StatSprz_Jak"), QStringLiteral("0"));
    const QString groups = run(QStringLiteral("Analiza rynku"), QStringLiteral("TR_StatZakupuSprz"), p);
    EXPECT_TRUE(groups.contains(QStringLiteral("Towary 2 100,00 10,000 429,99 100,00 43,00"))) << groups.toStdString();
    EXPECT_TRUE(groups.contains(QStringLiteral("-- K Kawa ziarnista palona 1 50,00 4,000 80,00 18,61 20,00")));

    // Purchases: the fixture's receipts of 100 000 units each at 1.00.
    p.insert(QStringLiteral("CoAnalizowac"), QStringLiteral("0"));
    p.insert(QStringLiteral("StatSprz_Uklad"), QStringLiteral("3"));
    // The period is moved back to January to take in the fixture's receipts. Items A, B and K at
    // 100 000 units each make the 300 000,000 expected below, which also exercises the spaces
    // between thousands.
    p.insert(QStringLiteral("DataOd"), QStringLiteral("01-01-2024"));
    const QString bought = run(QStringLiteral("Analiza rynku"), QStringLiteral("TR_StatZakupuSprz"), p);
    EXPECT_TRUE(bought.contains(QStringLiteral("Statystyka zakupu")));
    EXPECT_TRUE(bought.contains(QStringLiteral("Razem 300 000,000 300 000,00 1,00"))) << bought.toStdString();
}

// Receivables take each document's amount as the document states it: discounts, gross-priced receipts, several
// rates and reversed lines, checked against the document's own totals.
TEST_F(TableStatementsTest, ReceivablesTakeEachDocumentAsItStatesIt) {
    // The prices and discounts leave fractions of a grosz, so a different order of rounding would
    // show: 3 × 19.99 less 7.5 % is 55.47225. Two rates stand on one document, and the trailing -1
    // on the line of B makes it a reversed one.
    const QString fv = sale(QStringLiteral("FaVat"), 9, QStringLiteral("2024-03-20"));
    const QString wz = boundIssue(fv, QStringLiteral("2024-03-20"));
    saleLine(wz, QStringLiteral("A"), QStringLiteral("3"), QStringLiteral("19.99"), QStringLiteral("23"),
             QStringLiteral("7.5"));
    saleLine(wz, QStringLiteral("K"), QStringLiteral("1.5"), QStringLiteral("33.33"), QStringLiteral("8"),
             QStringLiteral("12"));
    saleLine(wz, QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("10.01"), QStringLiteral("23"),
             QStringLiteral("0"), -1);
    // The receipt is the gross-priced case, again with two rates and with a discount on one line.
    const QString par = sale(QStringLiteral("Paragon"), 10, QStringLiteral("2024-03-21"));
    const QString pz = boundIssue(par, QStringLiteral("2024-03-21"));
    saleLine(pz, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("8.13"), QStringLiteral("23"),
             QStringLiteral("5"));
    saleLine(pz, QStringLiteral("K"), QStringLiteral("3"), QStringLiteral("4.63"), QStringLiteral("8"));
    // Each side becomes one sorted string of number:amount pairs covering the three invoices from
    // SetUp and the two documents added here. A document missing from the routine, listed twice or
    // off by a grosz makes the strings differ. The cut-off at the end of 2024 lies after the dates
    // of all five.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT string_agg(n.NrFaktury || ':' || n.BruttoW, ' ' ORDER BY n.NrFaktury) "
                              "FROM Fn_Zest_Naleznosci('2024-12-31', 1, NULL, NULL) n")),
        scalar(QStringLiteral("SELECT string_agg(x, ' ' ORDER BY x) FROM (SELECT 'FV/' || d.NrDokumentu || '/2024:' || "
                              "(SELECT sum(s.WartoscBrutto) FROM sp_DokSprzedazySuma(d.UID::text) s) AS x "
                              "FROM tblDokSprzedazy d) y")));
}

// A statement whose routine fails is neither previewed nor printed, and says why once.
TEST_F(TableStatementsTest, AFailingRoutineIsNeitherPreviewedNorPrinted) {
    // Renaming the function makes the statement's call fail inside the database while the
    // parameters remain valid. PostgreSQL accepts the name without an argument list as long as the
    // function is not overloaded; adding an overload would make this line fail.
    db().exec(QStringLiteral("ALTER FUNCTION rp_StatSprzSM RENAME TO rp_StatSprzSM_x"));
    const QString text = run(QStringLiteral("Analiza sprzedaży oddziałowej"), QStringLiteral("TR_StatSprzSM"),
                             {{QStringLiteral("DrukujWGDaty"), QStringLiteral("0")},
                              {QStringLiteral("DataOd"), QStringLiteral("01-03-2024")},
                              {QStringLiteral("DataDo"), QStringLiteral("31-03-2024")},
                              {QStringLiteral("SprzAsort_SymbolRynku"), QString()},
                              {QStringLiteral("Region"), QString()}});
    // The name is restored before the checks, so the function is back whatever they find.
    db().exec(QStringLiteral("ALTER FUNCTION rp_StatSprzSM_x RENAME TO rp_StatSprzSM"));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(m_messages.size(), 1);
}

// Timber in April under code 101 whose issue direction is " 3": 12.5 m3 of oak and 20 stacked m3 of pine on one
// document, 2 m3 of oak on another; the second document has passed to the accounting program.
TEST_F(TableStatementsTest, TimberDocumentsWithTheirBreakdowns) {
    // The direction is stored with its leading space, ' 3', and must be written that way here and
    // on the code. The units M3 and MP decide which of the two quantity columns an item falls
    // into: oak is counted in the first and stacked pine in the second.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslJednostkaMiary (JM, Nazwa, Precyzja) VALUES ('M3', 'm sześc.', 3), ('MP', 'm przestrz.', 3);
        INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT)
            VALUES (1, 'DB1', 'Dąb kłoda', 1, 'Towary', 'M3', '23'), (1, 'SO1', 'Sosna stos', 1, 'Towary', 'MP', '23');
        INSERT INTO tslKierunkiRozchodu (Kod, Nazwa) VALUES (' 3', 'Wywóz drewna'), ('2', 'Inny');
        UPDATE tslKodyDok SET KierunekRozchodu = ' 3' WHERE KodDok = 101;
    )"));
    // Values to expect: 12.5 × 300 = 3 750 and 20 × 80 = 1 600 make 5 350 on the first document,
    // and 2 × 300 = 600 on the second brings the code to 5 950. Oak alone comes to 14.5 m3 for 4
    // 350.
    const QString d1 = doc(1, 101, QStringLiteral("2024-04-02"));
    line(d1, QStringLiteral("DB1"), QStringLiteral("12.5"), QStringLiteral("300"));
    line(d1, QStringLiteral("SO1"), QStringLiteral("20"), QStringLiteral("80"));
    const QString d2 = doc(1, 101, QStringLiteral("2024-04-03"));
    line(d2, QStringLiteral("DB1"), QStringLiteral("2"), QStringLiteral("300"));
    // Zatwierdzone is set on the lines of the second document, which makes it the one passed on,
    // so the marks counted further down come from the first.
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET Zatwierdzone = true, DontFireTrigger = 'U' "
                             "WHERE UID_MainTab = ?"),
              {d2});
    // Keeps the period, warehouse and code fixed and varies two options: layout goes to UkladZSLP,
    // and lines decides between listing the document lines, 1, and printing totals only, 0.
    auto statement = [&](const char* layout, const char* lines) {
        return run(QStringLiteral("Zestawienie dokumentów transakcyjnych"), QStringLiteral("TR_ZestD_LK"),
                   {{QStringLiteral("DataOd"), QStringLiteral("01-04-2024")},
                    {QStringLiteral("DataDo"), QStringLiteral("30-04-2024")},
                    {QStringLiteral("NrMag"), QStringLiteral("1")},
                    {QStringLiteral("SprzInd_Indeks"), QString()},
                    {QStringLiteral("SprzInd_WK"), QString()},
                    {QStringLiteral("KodyDok"), QStringLiteral("101")},
                    {QStringLiteral("UkladZSLP"), QString::fromLatin1(layout)},
                    {QStringLiteral("ProdMozl_Uklad"), QString::fromLatin1(lines)}});
    };
    const QString byDoc = statement("2", "1");
    ASSERT_FALSE(byDoc.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(byDoc.contains(QStringLiteral("wystawionych w okresie: 01-04-2024 - 30-04-2024")));
    EXPECT_TRUE(byDoc.contains(QStringLiteral("101 - Zakup")));
    EXPECT_TRUE(byDoc.contains(QStringLiteral("DB1 Dąb kłoda M3 300,00 12,500 0,000 3 750,00 3 750,00")))
        << byDoc.toStdString();
    // The first document (two lines) has its total and its "w tym": oak in m3, the rest; the second (one line)
    // only its "w tym". The code's total and breakdown close the code.
    EXPECT_TRUE(byDoc.contains(QStringLiteral("12,500 20,000 5 350,00 5 350,00 w tym 12,500 0,000 3 750,00 "
                                              "3 750,00 0,000 20,000 1 600,00 1 600,00")));
    EXPECT_TRUE(byDoc.contains(QStringLiteral("Razem kod: 101 14,500 20,000 5 950,00 5 950,00 w tym 14,500 0,000 "
                                              "4 350,00 4 350,00 0,000 20,000 1 600,00 1 600,00")));
    // One breakdown for each of the two documents and one for the code; the grand total has none.
    EXPECT_EQ(byDoc.count(QStringLiteral("w tym")), 3);
    EXPECT_TRUE(byDoc.contains(QStringLiteral("OGÓŁEM 14,500 20,000 5 950,00 5 950,00")));
    // Documents not yet passed on are marked.
    EXPECT_EQ(byDoc.count(QStringLiteral(" * ")), 2 + 1) << byDoc.toStdString();

    // Totals only: no lines, and then every document has its total.
    const QString totals = statement("2", "0");
    EXPECT_FALSE(totals.contains(QStringLiteral("Dąb kłoda")));
    // With its line hidden, the second document now prints a total of its own, 600,00, directly
    // before its breakdown. In the run with lines it had just the breakdown.
    EXPECT_TRUE(totals.contains(QStringLiteral("2,000 0,000 600,00 600,00 w tym")));

    // Another direction: no breakdowns.
    db().exec(QStringLiteral("UPDATE tslKodyDok SET KierunekRozchodu = '2' WHERE KodDok = 101"));
    EXPECT_FALSE(statement("0", "1").contains(QStringLiteral("w tym")));
}

// March 2024: FV/3's issue to Germany of 4 kg of coffee under transaction 11; an item without a goods code on it.
TEST_F(TableStatementsTest, IntrastatPrintoutAgreesWithTheDeclarationFile) {
    // The warehouse row supplies the sender's country and contact data, and the issue to client 8
    // gets the transaction, delivery and transport codes that the declared position should carry.
    db().execScript(QStringLiteral(R"(
        UPDATE tslMagazyn SET IDKraju = 'PL', Regon = '470000000', Telefon = '42 600 00 00', EMAIL = 'biuro@laka.pl'
         WHERE Nr_Mag = 1;
        UPDATE tblDokTrans SET KodTransakcjiWewn = '11', KodWarunkowDostaw = 'EXW', KodRodzajuTransportu = '3'
         WHERE IDOdbiorcy = 8;
    )"));
    const QString issue = scalar(QStringLiteral("SELECT UID FROM tblDokTrans WHERE IDOdbiorcy = 8"));
    // Item B joins the same issue without a goods code, so it must stay out of the declared
    // positions and yet appear on the printout.
    saleLine(issue, QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("23"));
    QVariantMap p{{QStringLiteral("DataOd"), QStringLiteral("01-03-2024")},
                  {QStringLiteral("DataDo"), QStringLiteral("31-03-2024")},
                  {QStringLiteral("NrMag"), QStringLiteral("1")},
                  {QStringLiteral("TypDekl"), QStringLiteral("0")},
                  {QStringLiteral("NrWerDekl"), QStringLiteral("12")},
                  {QStringLiteral("KodOrganuCel"), QStringLiteral("301000")},
                  {QStringLiteral("RodzajDekl"), QStringLiteral("0")},
                  {QStringLiteral("NrDeklCz"), QStringLiteral("7")},
                  {QStringLiteral("NazwiskoImie"), QStringLiteral("Jan Kowalski")},
                  {QStringLiteral("Miejsce"), QStringLiteral("Łódź")},
                  {QStringLiteral("Data"), QStringLiteral("10-04-2024")},
                  {QStringLiteral("ProgSpecyficzny"), QStringLiteral("1")}};
    // Without the special threshold first: no delivery terms and no transport kind.
    p.insert(QStringLiteral("ProgSpecyficzny"), QStringLiteral("0"));
    const QString plain = run(QStringLiteral("Deklaracja INTRASTAT"), QStringLiteral("TR_Intrastat"), p);
    ASSERT_FALSE(plain.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(plain.contains(QStringLiteral("EXW")));
    // The threshold is set back to 1 before both the printout and the file are made. They share
    // the map p from here on, so delivery terms and transport kind are present on both sides of
    // the comparison.
    p.insert(QStringLiteral("ProgSpecyficzny"), QStringLiteral("1"));
    const QString text = run(QStringLiteral("Deklaracja INTRASTAT"), QStringLiteral("TR_Intrastat"), p);
    ASSERT_FALSE(text.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();

    // The file from the same parameters.
    TMyVarItems vars;
    for (auto it = p.begin(); it != p.end(); ++it)
        vars.SetValue(it.key(), it.value());
    TIntrastatParams ip;
    ASSERT_TRUE(ReadIntrastatParams(vars, ip));
    QStringList lines;
    ASSERT_TRUE(TworzIntrastatXML(db(), ip, 1, IntrastatNamespaceDefault, lines));
    // Reads an attribute from one line of the file, returning none when it is absent. The space
    // before the name stops a match inside a longer name with the same ending. The value runs to
    // the next quote and is taken as written, without decoding XML entities, and the element must
    // stand on a single line.
    auto attr = [](const QString& line, const char* name, const QString& none = QString()) {
        const QString key = QLatin1Char(' ') + QLatin1String(name) + QStringLiteral("=\"");
        const int at = int(line.indexOf(key));
        return at < 0 ? none : line.mid(at + key.size()).section(QLatin1Char('"'), 0, 0);
    };
    const QString head = lines.filter(QStringLiteral("<Deklaracja")).value(0);
    const QStringList goods = lines.filter(QStringLiteral("<Towar"));
    // The comparison below reads the first goods line, so the test stops here unless there is
    // exactly one. A second would mean that item B had been declared.
    ASSERT_EQ(goods.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
    // Totals 6 to 8 as the file states them (captions on one line, the figures under them).
    EXPECT_EQ(attr(head, "LacznaWartoscFaktur"), QStringLiteral("80"));
    EXPECT_TRUE(text.contains(QStringLiteral("8. Łączna ilość pozycji ") + attr(head, "LacznaWartoscFaktur") +
                              QLatin1Char(' ') + attr(head, "LacznaWartoscStatystyczna") + QLatin1Char(' ') +
                              attr(head, "LacznaLiczbaPozycji")))
        << text.toStdString();
    // The one declared position: its description, codes, mass and values.
    const QString& g = goods[0];
    EXPECT_TRUE(text.contains(QStringLiteral("10. Opis towaru 1 ") + attr(g, "OpisTowaru")));
    // The form prints the goods code one character to a box, and the extracted text has a space
    // between boxes: 1234 reads as 1 2 3 4. The space after the last character also separates the
    // code from the transport kind that follows.
    QString code;
    for (const QChar ch : attr(g, "KodTowarowy"))
        code += QString(ch) + QLatin1Char(' ');
    EXPECT_TRUE(text.contains(attr(g, "KrajPrzeznaczeniaWysylki") + QLatin1Char(' ') + attr(g, "WarunkiDostawy") +
                              QLatin1Char(' ') + attr(g, "RodzajTransakcji") + QLatin1Char(' ') + code +
                              attr(g, "RodzajTransportu")));
    // The file leaves out the supplementary quantity when there is none, while the form prints 0,
    // hence the default given for that attribute.
    EXPECT_TRUE(text.contains(QStringLiteral("20.Wartość statystyczna w PLN ") + attr(g, "MasaNetto") +
                              QLatin1Char(' ') + attr(g, "IloscUzupelnijacaJm", QStringLiteral("0")) +
                              QLatin1Char(' ') + attr(g, "WartoscFaktury") + QLatin1Char(' ') +
                              attr(g, "WartoscStatystyczna")));
    // The header boxes: dispatch, month 03 of 24, partial number "  7", version " 12", the sender's NIP digits.
    EXPECT_TRUE(text.contains(QStringLiteral("WYWÓZ")));
    EXPECT_TRUE(text.contains(QStringLiteral("11. Kod kraju przeznaczenia")));
    // Blank padding boxes leave nothing in the text, so month 03, year 24, a 7 in three boxes and
    // a 12 in three boxes read as one run of digits.
    EXPECT_TRUE(text.contains(QStringLiteral("0 3 2 4 7 1 2")));
    EXPECT_TRUE(text.contains(QStringLiteral("P L - 7 2 5 1 0 2 0 3 0 4")));
    EXPECT_TRUE(text.contains(QStringLiteral("Miejscowość, data i podpis Łódź, 10-04-2024")));
    // The item without a goods code is shown after the declared positions, without a position number.
    EXPECT_TRUE(text.contains(QStringLiteral("10. Opis towaru Towar B")));
    EXPECT_EQ(text.count(QStringLiteral("10. Opis towaru 1 ")), 1);

    // The form to look at.
    const QString keep = QProcessEnvironment::systemEnvironment().value(QStringLiteral("KALVERO_KEEP_PDF"));
    if (!keep.isEmpty())
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                           keep + QStringLiteral("/TR_Intrastat.pdf"), keep + QStringLiteral("/TR_Intrastat")});
}

// Twelve goods codes do not fit on one page: the header boxes repeat on every page, the totals 6 to 8 print on the
// first only.
TEST_F(TableStatementsTest, IntrastatTotalsOnTheFirstPageOnly) {
    // Items P1 to P12 each get a goods code of their own, 20000001 to 20000012, padded to keep
    // eight digits. Distinct codes keep them as separate positions, and it is their number that
    // pushes the form past one page.
    db().execScript(QStringLiteral(R"(
        UPDATE tslMagazyn SET IDKraju = 'PL' WHERE Nr_Mag = 1;
        UPDATE tblDokTrans SET KodTransakcjiWewn = '11' WHERE IDOdbiorcy = 8;
        INSERT INTO fksKodPCN (Kod, Nazwa) SELECT '200000' || lpad(n::text, 2, '0'), 'Towar celny ' || n
          FROM generate_series(1, 12) n;
        INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT, KodPCN)
            SELECT 1, 'P' || n, 'Towar ' || n, 1, 'Towary', 'kg', '23', '200000' || lpad(n::text, 2, '0')
              FROM generate_series(1, 12) n;
    )"));
    const QString issue = scalar(QStringLiteral("SELECT UID FROM tblDokTrans WHERE IDOdbiorcy = 8"));
    for (int n = 1; n <= 12; ++n) {
        // Stock is received in January before the sale, since an issue line draws on deliveries.
        // Ten units cover the one that is sold.
        receipt(1, QStringLiteral("2024-01-02"), QStringLiteral("10"), QStringLiteral("1"),
                QStringLiteral("P%1").arg(n));
        saleLine(issue, QStringLiteral("P%1").arg(n), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("23"));
    }
    QVariantMap p{{QStringLiteral("DataOd"), QStringLiteral("01-03-2024")},
                  {QStringLiteral("DataDo"), QStringLiteral("31-03-2024")},
                  {QStringLiteral("NrMag"), QStringLiteral("1")}};
    // The remaining boxes are passed as present but empty. TypDekl is in this list as well, so its
    // value 0 has to be set after the loop or it would be blanked again.
    for (const char* f : {"TypDekl", "NrWerDekl", "KodOrganuCel", "RodzajDekl", "NrDeklCz", "NazwiskoImie", "Miejsce",
                          "Data", "ProgSpecyficzny"})
        p.insert(QString::fromLatin1(f), QString());
    p.insert(QStringLiteral("TypDekl"), QStringLiteral("0"));
    const QString text = run(QStringLiteral("Deklaracja INTRASTAT"), QStringLiteral("TR_Intrastat"), p);
    ASSERT_FALSE(text.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    // With a single page the counts below would hold without showing anything about repetition, so
    // the test stops here.
    ASSERT_GT(m_pages, 1);
    EXPECT_EQ(text.count(QStringLiteral("DEKLARACJA INTRASTAT")), m_pages);
    EXPECT_EQ(text.count(QStringLiteral("WYWÓZ")), m_pages);
    // 13 positions worth 200 zł together: the figures under the totals' captions once, empty boxes after.
    EXPECT_EQ(text.count(QStringLiteral("8. Łączna ilość pozycji 200 200 13 ")), 1) << text.toStdString();
    // On later pages the caption of box 8 is followed directly by that of box 9, which shows the
    // boxes drawn without figures. The 13 positions on the first page are the twelve new items at
    // 10 zł and the coffee at 80 zł.
    EXPECT_EQ(text.count(QStringLiteral("8. Łączna ilość pozycji 9. Nr pozycji")), m_pages - 1);
}

// Checks the padding and cutting of box rows without a database. Right-aligned text is trimmed and
// filled with blanks in front, so 12 in three boxes is blank, 1, 2. Left-aligned text is filled at
// the end, and text too long loses its tail: 30100099 in six boxes keeps 301000.
TEST(IntrastatBoxes, CharactersOfTheBoxRows) {
    // A row of the table: the text, the number of boxes, which of the two helpers to call and the
    // expected content, where an empty box is a single space and not an empty string.
    struct TCase {
        const char* text;
        int width;
        bool right;
        QStringList boxes;
    };
    const QString b = QStringLiteral(" ");
    for (const TCase& c :
         {TCase{"7", 3, true, {b, b, QStringLiteral("7")}},
          TCase{"12", 3, true, {b, QStringLiteral("1"), QStringLiteral("2")}},
          TCase{" 12 ", 3, true, {b, QStringLiteral("1"), QStringLiteral("2")}}, TCase{"", 2, true, {b, b}},
          TCase{"30100099",
                6,
                false,
                {QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"),
                 QStringLiteral("0"), QStringLiteral("0")}},
          TCase{"44", 3, false, {QStringLiteral("4"), QStringLiteral("4"), b}}}) {
        const QStringList got = c.right ? statements::RightAlignedBoxes(QString::fromLatin1(c.text), c.width)
                                        : statements::LeftBoxes(QString::fromLatin1(c.text), c.width);
        EXPECT_EQ(got, c.boxes) << c.text;
    }
    // The tax number is reduced to its digits: surrounding spaces, the country prefix and the
    // hyphens go.
    EXPECT_EQ(IntrastatNip(QStringLiteral(" PL725-10-20-304 ")), QStringLiteral("7251020304"));
}

} // namespace
