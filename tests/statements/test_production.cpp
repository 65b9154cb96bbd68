/*
 * Prints five production statements from one small set of orders, recipe rows and stock documents
 * and compares the text with figures worked out by hand. SetUp builds that set through the
 * fixture's document helpers, march() and capacity() build the parameters a user would enter, and
 * run() turns a statement into one squeezed line of text. The tests then look for whole rows in
 * that text, so the figures below depend on the quantities, prices and dates of SetUp; a change
 * there moves the expectations of several tests. An empty text means that nothing was printed, and
 * the messages gathered in m_messages then go into the failure output.
 */
#include "../printing/DocPrintFixture.h"
#include "U_Globals.h"
#include "U_ListStatements.h"
#include "U_RegPrefs.h"

#include <gtest/gtest.h>

using namespace kalvero;
using namespace kalvero::test;

namespace {

// Warehouse 1 makes the rack P by a recipe of 30000 A and 500 B a rack (60000 and 1000 for two). In March the
// order Z/1 of client 7 (five racks and two of A) issues 10000 A to production, receives four racks and sells two;
// the order Z/2 of client 8 wants one rack.
class ProductionStatementsTest : public DocPrintTest {
protected:
    void SetUp() override {
        DocPrintTest::SetUp();
        InstallListStatements();
        G().CurrentMag = 1;
        // Recipe amounts are for NaIlosc pieces, here two, so one rack takes 60000 / 2 = 30000 A
        // and 1000 / 2 = 500 B. The USL row has Typ 1 and must not count as a material: the totals
        // of production in progress hold A and B alone. The texts in braces are keys that tie the
        // detail rows to their headers. Z/2 has no Obiekt, which tries the statements with a null
        // there.
        db().execScript(QStringLiteral(R"(
            INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok)
                VALUES (1, 108, 'PW', 'Przyjęcie z produkcji', 1, 8), (1, 207, 'RW', 'Na produkcję', 2, 7);
            INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT)
                VALUES (1, 'P', 'Regał', 1, 'Towary', 'szt', '23');
            INSERT INTO tblReceptury (UID, WK, Indeks, Nr, Nazwa, NaIlosc) VALUES ('{RP}', 1, 'P', 1, 'Regał', 2);
            INSERT INTO tblRecepturySzcz (UID_MainTab, Typ, WK, Indeks, Ilosc)
                VALUES ('{RP}', 0, 1, 'A', 60000), ('{RP}', 0, 1, 'B', 1000), ('{RP}', 1, 2, 'USL', 3);
            INSERT INTO tslNryZlecen (UID, NrMag, NrZlecenia, Nazwa, DataRozpoczecia, IDOdbiorcy, Waluta, Obiekt)
                VALUES ('{Z1}', 1, 'Z/1', 'Regały', '2024-03-01', 7, 'PLN', 'Hala'),
                       ('{Z2}', 1, 'Z/2', 'Regał', '2024-03-01', 8, 'PLN', NULL);
            INSERT INTO tslNryZlecenSzcz (UID_MainTab, WK, Indeks, Cena, Ilosc)
                VALUES ('{Z1}', 1, 'P', 100, 5), ('{Z1}', 1, 'A', 3, 2), ('{Z2}', 1, 'P', 100, 1);
        )"));
        // Prices differ on purpose between the stock side and the sale: A goes out at 1, racks
        // come in at 50 and are sold at 120. A figure of 100.00 for the two sold racks is thus
        // their stock value, and 240.00 their sale value.
        const QString rw = doc(1, 207, QStringLiteral("2024-03-10"));
        line(rw, QStringLiteral("A"), QStringLiteral("10000"), QStringLiteral("1"));
        const QString pw = doc(1, 108, QStringLiteral("2024-03-12"));
        line(pw, QStringLiteral("P"), QStringLiteral("4"), QStringLiteral("50"));
        const QString fv = sale(QStringLiteral("FaVat"), 1, QStringLiteral("2024-03-15"));
        const QString wz = boundIssue(fv, QStringLiteral("2024-03-15"));
        saleLine(wz, QStringLiteral("P"), QStringLiteral("2"), QStringLiteral("120"), QStringLiteral("23"));
        // The settlement and the realisation find an order's moves by the order number on the
        // stock documents, and the helpers above take no such number, so it is written afterwards.
        // The sale itself is not updated; its issue wz carries the number for it.
        db().exec(QStringLiteral("UPDATE tblDokTrans SET NrZlecenia = 'Z/1' WHERE UID IN (?, ?, ?)"), {rw, pw, wz});
    }

    // Expected rows are written with one space between cells, and a blank cell leaves no trace in
    // them: a row of Z/2, which has no Obiekt, runs straight from the number to the name.
    QString run(const QString& caption, const QString& formClass, const QVariantMap& params) {
        return Squeeze(statement(caption, formClass, params));
    }

    // Dates here are day first, as a user types them, while the database rows of SetUp are year
    // first. A key in more replaces the default of the same name, since insert() overwrites:
    // passing NrMag 99 runs the statement for warehouse 99 instead of 1.
    static QVariantMap march(const QVariantMap& more = {}) {
        QVariantMap m{{QStringLiteral("DataOd"), QStringLiteral("01-03-2024")},
                      {QStringLiteral("DataDo"), QStringLiteral("31-03-2024")},
                      {QStringLiteral("NrMag"), QStringLiteral("1")}};
        for (auto it = more.begin(); it != more.end(); ++it)
            m.insert(it.key(), it.value());
        return m;
    }

    // An empty value leaves that filter off, so by default every item, order and client is taken.
    // The uklad is 1 for groups by order with their subtotals and 0 for a plain list.
    static QVariantMap capacity(const QString& day, const QString& uklad, const QString& odb = QString()) {
        return {{QStringLiteral("StanWart_Data"), day},
                {QStringLiteral("SprzInd_WK"), QString()},
                {QStringLiteral("SprzInd_Indeks"), QString()},
                {QStringLiteral("AnUpusty_Odbiorca"), odb},
                {QStringLiteral("ProdMozl_NrZlecenia"), QString()},
                {QStringLiteral("ProdMozl_Uklad"), uklad}};
    }
};

TEST_F(ProductionStatementsTest, CapacityAgreesWithTheRecipeAndTheStockOfTheDay) {
    // Before the issue A's 100000 allow 3.333 racks (B's allow 200); after it 90000 allow 3.
    const QString before = run(QStringLiteral("Możliwości produkcyjne"), QStringLiteral("TR_Prod_Mozl"),
                               capacity(QStringLiteral("05-03-2024"), QStringLiteral("1")));
    ASSERT_FALSE(before.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(before.contains(QStringLiteral("w dniu: 05-03-2024")));
    // The figures after the unit are what can be made, what was ordered, what was sold and what is
    // left. The scarcest material decides: 100000 / 30000 = 3.333 from A against 100000 / 500 =
    // 200 from B. Nothing is sold yet, as the issue of the racks is dated 15-03.
    EXPECT_TRUE(before.contains(QStringLiteral("2 1 P szt 3,333 5,000 0,000 5,000"))) << before.toStdString();
    const QString t = run(QStringLiteral("Możliwości produkcyjne"), QStringLiteral("TR_Prod_Mozl"),
                          capacity(QStringLiteral("31-03-2024"), QStringLiteral("1")));
    EXPECT_TRUE(t.contains(QStringLiteral("Z/1 - Regały")));
    EXPECT_TRUE(t.contains(QStringLiteral("Sklep Pod Świerkiem ( 7)")));
    // An item without a recipe can make nothing; the sold racks are those issued under the order.
    EXPECT_TRUE(t.contains(QStringLiteral("1 1 A szt 0,000 2,000 0,000 2,000"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("2 1 P szt 3,000 5,000 2,000 3,000")));
    // The subtotal adds ordered, sold and left (2 + 5, 0 + 2, 2 + 3) but not what can be made,
    // which has no meaning as a sum over different items.
    EXPECT_TRUE(t.contains(QStringLiteral("Razem zlecenie 7,000 2,000 5,000")));
    // Z/2 has one line: no subtotal; the total takes every line.
    EXPECT_EQ(t.count(QStringLiteral("Razem zlecenie")), 1);
    // Row numbers run on from one order to the next. The 3,000 is the same as under Z/1: each
    // order is measured against the whole stock, nothing is set aside for the order before it.
    EXPECT_TRUE(t.contains(QStringLiteral("3 1 P szt 3,000 1,000 0,000 1,000")));
    EXPECT_TRUE(t.contains(QStringLiteral("Razem zestawienie 8,000 2,000 6,000")));

    // Without order groups, for client 7 named in the memo.
    const QString flat = run(QStringLiteral("Możliwości produkcyjne"), QStringLiteral("TR_Prod_Mozl"),
                             capacity(QStringLiteral("31-03-2024"), QStringLiteral("0"), QStringLiteral("7")));
    EXPECT_TRUE(flat.contains(QStringLiteral("- kontrahent: Sklep Pod Świerkiem(7)")));
    EXPECT_FALSE(flat.contains(QStringLiteral("Z/1")));
    EXPECT_FALSE(flat.contains(QStringLiteral("Razem zlecenie")));
    // The order of client 8 is gone from the total: 7 ordered instead of the 8 of the grouped run.
    EXPECT_TRUE(flat.contains(QStringLiteral("Razem zestawienie 7,000 2,000 5,000"))) << flat.toStdString();
}

TEST_F(ProductionStatementsTest, TheSettlementSplitsEachOrdersMovesByCode) {
    // A pattern that matches no order lists nothing.
    const QString none = run(QStringLiteral("Rozliczenie zleceń produkcyjnych"), QStringLiteral("TR_ZleceniaKody"),
                             march({{QStringLiteral("ProdMozl_NrZlecenia"), QStringLiteral("Z?2")}}));
    EXPECT_FALSE(none.contains(QStringLiteral("Regały")));
    // The star stands for the slash, so Z*1 takes Z/1 and leaves Z/2 out.
    const QString t = run(QStringLiteral("Rozliczenie zleceń produkcyjnych"), QStringLiteral("TR_ZleceniaKody"),
                          march({{QStringLiteral("ProdMozl_NrZlecenia"), QStringLiteral("Z*1")}}));
    ASSERT_FALSE(t.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Tylko zlecenia: Z*1")));
    EXPECT_TRUE(t.contains(QStringLiteral("Wszystkie kartoteki")));
    // After the two totals comes one column for each document code used under the order, by rising
    // number. The 201 is the issue made for the sale; the other two codes are those added in
    // SetUp.
    EXPECT_TRUE(t.contains(QStringLiteral("Przychód Rozchód 108 PW 201 WZ 207 RW"))) << t.toStdString();
    // A went to production only; of the racks four came in and two were sold, at their stock value.
    EXPECT_TRUE(t.contains(QStringLiteral("1 Z/1 Regały 1 A szt 0 10000.000 0 0 10000.000")));
    EXPECT_TRUE(t.contains(QStringLiteral("- 10 000,00 - - 10 000,00")));
    // Read with the header: 4 in and 2 out in total, then 4 by PW, 2 by WZ and 0 by RW. The values
    // in the next check follow the same columns at 50 a rack, 4 x 50 = 200 and 2 x 50 = 100.
    EXPECT_TRUE(t.contains(QStringLiteral("2 Z/1 Regały 1 P szt 4.000 2.000 4.000 2.000 0")));
    EXPECT_TRUE(t.contains(QStringLiteral("200,00 100,00 200,00 100,00 -")));
    // Both lines summed, the quantities and the values.
    EXPECT_TRUE(t.contains(QStringLiteral("Razem zlecenie: Z/1 4,000 10 002,000 4,000 2,000 10 000,000")))
        << t.toStdString();
    // The value row is 200, then 10000 + 100 = 10100, then the three codes; the dashes are columns
    // with nothing in them. It stands twice because Z/1 is the only order chosen, so its subtotal
    // and the grand total are equal.
    EXPECT_EQ(t.count(QStringLiteral("200,00 10 100,00 200,00 100,00 10 000,00 - - - -")), 2);
    EXPECT_TRUE(t.contains(QStringLiteral("OGÓŁEM 4,000 10 002,000")));
}

TEST_F(ProductionStatementsTest, TheRealisationSetsOrdersAgainstInvoicesAndReceivables) {
    // A unit setting that is no number reads as none: this program's own receivables.
    WriteRegValue(QStringLiteral("Config"), QStringLiteral("JednFK"), QStringLiteral("x1"));
    // The supplier key carries the client here: 0 takes all clients, and the second run passes 8
    // to take that one only.
    const QVariantMap p{{QStringLiteral("StanWart_Data"), QStringLiteral("31-03-2024")},
                        {QStringLiteral("NrMag"), QStringLiteral("1")},
                        {QStringLiteral("SprzAsort_IDDostawcy"), QStringLiteral("0")}};
    const QString t = run(QStringLiteral("Realizacja zleceń"), QStringLiteral("TR_RealizacjaZlecen"), p);
    ASSERT_FALSE(t.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("na dnień: 31-03-2024")));
    EXPECT_TRUE(t.contains(QStringLiteral("Magazyn nr: 0001. Magazyn 1")));
    EXPECT_TRUE(t.contains(QStringLiteral("7 - Sklep Pod Świerkiem, 30-002 Kraków, Leśna 3")));
    // 506.00 ordered, 240.00 invoiced: 266.00 left, 52.57 %.
    EXPECT_TRUE(t.contains(QStringLiteral("Z/1 Hala Regały 295,20"))) << t.toStdString();
    // Ordered is 5 x 100 + 2 x 3 = 506.00 and invoiced 2 x 120 = 240.00, both net; 266 / 506 gives
    // 52.57 %. The 295,20 of the check before is the unpaid invoice with tax, 240.00 x 1.23.
    EXPECT_TRUE(t.contains(QStringLiteral("506,00 240,00 266,00 52,57")));
    EXPECT_TRUE(t.contains(QStringLiteral("Z/2 Regał 100,00 - 100,00 100,00")));
    // A unit set: the accounting program's receivables, of which none were imported.
    WriteRegValue(QStringLiteral("Config"), QStringLiteral("JednFK"), QStringLiteral("1"));
    const QString fk = run(QStringLiteral("Realizacja zleceń"), QStringLiteral("TR_RealizacjaZlecen"),
                           {{QStringLiteral("StanWart_Data"), QStringLiteral("31-03-2024")},
                            {QStringLiteral("NrMag"), QStringLiteral("1")},
                            {QStringLiteral("SprzAsort_IDDostawcy"), QStringLiteral("8")}});
    // The setting has done its work once the text is there. Left in place, it would make a later
    // run of this statement read the accounting program's receivables.
    DeleteRegValue(QStringLiteral("Config"), QStringLiteral("JednFK"));
    EXPECT_FALSE(fk.contains(QStringLiteral("295,20")));
    EXPECT_FALSE(fk.contains(QStringLiteral("Z/1")));
    // Client 8 has no invoice, so its row reads the same whichever source the receivables come
    // from.
    EXPECT_TRUE(fk.contains(QStringLiteral("Z/2 Regał 100,00 - 100,00 100,00"))) << fk.toStdString();
}

TEST_F(ProductionStatementsTest, ProductionInProgressSetsThePlanAgainstTheIssues) {
    const QString t = run(QStringLiteral("Produkcja w toku"), QStringLiteral("TR_ProdukcjaWT"),
                          march({{QStringLiteral("KodyDok"), QString()},
                                 {QStringLiteral("KodyDokWyr"), QString()},
                                 {QStringLiteral("ProdMozl_Uklad"), QStringLiteral("0")}}));
    ASSERT_FALSE(t.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Produkcja w toku w okresie: 01-03-2024 - 31-03-2024")));
    EXPECT_TRUE(t.contains(QStringLiteral("Magazyn wyrobów gotowych: 0001. Magazyn 1")));
    EXPECT_TRUE(t.contains(QStringLiteral("1 P Regał szt Ilość wyrobu: 4,00 Wartość wyrobu (ceny ewid.): 200,00")));
    // Four racks plan 120000 A (valued at the issues' 1.00) and 2000 B (at its book price); only A was issued.
    EXPECT_TRUE(t.contains(QStringLiteral("1 A Towar A szt 120 000,000 120 000,00 10 000,000 10 000,00 110 000,000 "
                                          "110 000,00")))
        << t.toStdString();
    // B has no issue, so the issued columns show dashes and the whole plan of 4 x 500 = 2000 is
    // still open.
    EXPECT_TRUE(t.contains(QStringLiteral("1 B Towar B szt 2 000,000 2 000,00 - - 2 000,000 2 000,00")));
    EXPECT_TRUE(t.contains(QStringLiteral("122 000,000 122 000,00 10 000,000 10 000,00 112 000,000 112 000,00")));
    // The product counts once, not once per material.
    EXPECT_TRUE(t.contains(QStringLiteral("Razem wyroby gotowe ilość: 4,000 wartość: 200,00")));
    // Its two totals are fields of their own, numbers an export keeps.
    QStringList numbers;
    // The items belong to the statement run last, so this has to come before the next run(). Only
    // the last page is searched, since the closing totals stand there; liczba keeps a decimal
    // point where the printed text has a comma, and is empty for items that are not numbers.
    for (const report::TPageItem& it : m_statement.pages.last().items)
        if (!it.liczba.isEmpty())
            numbers << it.liczba;
    EXPECT_TRUE(numbers.contains(QStringLiteral("4.000"))) << numbers.join(u' ').toStdString();
    EXPECT_TRUE(numbers.contains(QStringLiteral("200.00"))) << numbers.join(u' ').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Razem surowce 122 000,000")));

    // One day, and a finished-goods warehouse without a row: its number 0000 and no name, not a failure.
    const QString one = run(QStringLiteral("Produkcja w toku"), QStringLiteral("TR_ProdukcjaWT"),
                            {{QStringLiteral("DataOd"), QStringLiteral("12-03-2024")},
                             {QStringLiteral("DataDo"), QStringLiteral("12-03-2024")},
                             {QStringLiteral("NrMag"), QStringLiteral("99")},
                             {QStringLiteral("KodyDok"), QString()},
                             {QStringLiteral("KodyDokWyr"), QString()},
                             {QStringLiteral("ProdMozl_Uklad"), QStringLiteral("0")}});
    ASSERT_FALSE(one.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(m_messages.isEmpty());
    EXPECT_TRUE(one.contains(QStringLiteral("Produkcja w toku w dniu: 12-03-2024")));
    EXPECT_TRUE(one.contains(QStringLiteral("Magazyn wyrobów gotowych: 0000.")));
    // The chosen day is the one on which the racks were received, so it is the warehouse, not the
    // date, that leaves them out.
    EXPECT_FALSE(one.contains(QStringLiteral("Regał")));
}

TEST_F(ProductionStatementsTest, TheProductionReportListsMadeSoldAndStock) {
    const QString t = run(QStringLiteral("Meldunek o produkcji wyrobów i zapasach"), QStringLiteral("TR_Prod_Meld"),
                          march({{QStringLiteral("RozlProd_Kod1"), QStringLiteral("0")},
                                 {QStringLiteral("RozlProd_Kod2"), QStringLiteral("0")}}));
    ASSERT_FALSE(t.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Magazyn nr: 0001. Magazyn 1")));
    // The two leading figures are production, the next two sales and the last the stock, 4 - 2 =
    // 2. Code 0 sets no limit on the receipt code; the run with code 114 below turns the
    // production figures into dashes, as the racks came in under 108.
    EXPECT_TRUE(t.contains(QStringLiteral("Regał szt 4,000 4,000 2,000 2,000 2,000"))) << t.toStdString();
    // A receipt code that made nothing: the rack still sold, so it stays with its stock.
    const QString k = run(QStringLiteral("Meldunek o produkcji wyrobów i zapasach"), QStringLiteral("TR_Prod_Meld"),
                          march({{QStringLiteral("RozlProd_Kod1"), QStringLiteral("114")},
                                 {QStringLiteral("RozlProd_Kod2"), QStringLiteral("0")}}));
    EXPECT_TRUE(k.contains(QStringLiteral("Regał szt - - 2,000 2,000 2,000"))) << k.toStdString();
    // A warehouse without a row: empty header lines and no products.
    const QString none = run(QStringLiteral("Meldunek o produkcji wyrobów i zapasach"), QStringLiteral("TR_Prod_Meld"),
                             march({{QStringLiteral("NrMag"), QStringLiteral("99")},
                                    {QStringLiteral("RozlProd_Kod1"), QStringLiteral("0")},
                                    {QStringLiteral("RozlProd_Kod2"), QStringLiteral("0")}}));
    // The sheet is still printed for an unknown warehouse; only its rows and the warehouse line
    // are missing.
    ASSERT_FALSE(none.isEmpty());
    EXPECT_FALSE(none.contains(QStringLiteral("Magazyn nr")));
    EXPECT_FALSE(none.contains(QStringLiteral("Regał")));
}

} // namespace
