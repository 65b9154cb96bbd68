/*
 * Checks the sales and purchase registers, the sales analyses and the discount statements against
 * one small set of documents with known totals. SetUp writes the documents to the database; a test
 * may add its own, then runs a statement with a map of parameters and searches the printed text
 * for rows whose amounts can be worked out by hand. Some tests compare the SQL routines with each
 * other or with the documents' own sums instead. The expected amounts rest on the whole shared
 * set, so a changed line in SetUp moves totals in many tests.
 */
#include "../printing/DocPrintFixture.h"
#include "U_Globals.h"
#include "U_RegPrefs.h"
#include "U_SalesStatements.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kalvero;
using namespace kalvero::test;

namespace {

// Invoices, a receipt and a correction in warehouse 1 at 23 % and 8 %, an invoice of warehouse 2, and two purchase
// invoices; every statement is laid out through the dispatcher's graphic engine and read back from its PDF.
class RegisterTest : public DocPrintTest {
protected:
    // The correction refers to fv1 and sold, so the first invoice has to be written before it. The
    // documents of warehouse 1 add up to 315.34 gross (300.22 + 122.99 + 15.13 - 123.00) and
    // 262.49 net, two figures that come back throughout the tests.
    void SetUp() override {
        DocPrintTest::SetUp();
        InstallSalesStatements();
        // Both warehouses get the same heading data. An assortment group 1 that is already there
        // is kept, since the insert does nothing on a conflict.
        db().execScript(QStringLiteral(R"(
            UPDATE tslMagazyn SET NazwaFirmy = 'Hurtownia Łąka', Ulica = 'Polna 5', Kod_Pocztowy = '90-001',
                Miasto = 'Łódź', NIP = '725-10-20-304' WHERE Nr_Mag IN (1, 2);
            INSERT INTO tslAsortyment (Asortyment, Typ, Nazwa) VALUES (1, 'GŁÓWNY', 'Towary')
                ON CONFLICT (Asortyment) DO NOTHING;
        )"));
        // FV 1: item A gives 2 x 100 = 200.00 net at 23 %, item K gives 1.255 x 40 = 50.20 at 8 %,
        // whose tax of 4.016 rounds to 4.02. Together 250.20 net, 50.02 tax and 300.22 gross.
        fv1 = sale(QStringLiteral("FaVat"), 1, QStringLiteral("2024-03-05"));
        const QString wz1 = boundIssue(fv1);
        sold = saleLine(wz1, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("100"), QStringLiteral("23"));
        saleLine(wz1, QStringLiteral("K"), QStringLiteral("1.255"), QStringLiteral("40"), QStringLiteral("8"));
        // FV 2: 3 x 33.33 = 99.99 net. The tax of 22.9977 rounds to 23.00, which makes 122.99
        // gross.
        const QString fv2 = sale(QStringLiteral("FaVat"), 2, QStringLiteral("2024-03-06"));
        saleLine(boundIssue(fv2, QStringLiteral("2024-03-06")), QStringLiteral("A"), QStringLiteral("3"),
                 QStringLiteral("33.33"), QStringLiteral("23"));
        // The receipt counts as 12.30 net, 2.83 tax and 15.13 gross.
        const QString par = sale(QStringLiteral("Paragon"), 1, QStringLiteral("2024-03-06"));
        saleLine(boundIssue(par, QStringLiteral("2024-03-06")), QStringLiteral("B"), QStringLiteral("1"),
                 QStringLiteral("12.30"), QStringLiteral("23"));
        const QString kor = sale(QStringLiteral("FaKor"), 3, QStringLiteral("2024-03-10"));
        const QString wzk = boundIssue(kor, QStringLiteral("2024-03-10"));
        // The correction is tied to fv1 in two places, on its stock document and in
        // tblDokSprzedazy_Korekty. A later test adds corrections that have the first tie alone.
        db().exec(QStringLiteral("UPDATE tblDokTrans SET DokSprz_UID = ?, TypKorekty = 1 WHERE UID = ?"), {fv1, wzk});
        db().exec(
            QStringLiteral("INSERT INTO tblDokSprzedazy_Korekty (UID_DokTrans, UID_DokSprzedazy_K) VALUES (?, ?)"),
            {wzk, fv1});
        // Two units of the sold line are taken back with -1 and one is put in again with 1, so the
        // correction comes to -100.00 net, -23.00 tax and -123.00 gross.
        saleLine(wzk, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("100"), QStringLiteral("23"),
                 QStringLiteral("0"), -1, sold);
        saleLine(wzk, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("23"),
                 QStringLiteral("0"), 1, sold);
        // Warehouse 2 sells too; its invoice stays out of warehouse 1's registers.
        const QString fvm2 = sale(QStringLiteral("FaVat"), 4, QStringLiteral("2024-03-07"));
        saleLine(boundIssue(fvm2, QStringLiteral("2024-03-07")), QStringLiteral("A"), QStringLiteral("1"),
                 QStringLiteral("10"), QStringLiteral("23"));
        // The invoice is raised like the others and then moved to warehouse 2. Its 10.00 net and
        // 12.30 gross are the difference between a total of all warehouses and one of warehouse 1.
        db().exec(QStringLiteral("UPDATE tblDokSprzedazy SET NrMag = 2 WHERE UID = ?"), {fvm2});
        // Z1 is 350.00 net and 73.00 tax in three lines: two rates in group T and one in group M.
        // Z2 is issued in March but received in April and booked to tax month 4, so a filter by
        // month and a filter by issue date choose different sets.
        db().execScript(QStringLiteral(R"(
            INSERT INTO tblRejZakupu (UID, NrMag, Typ, NrFaktury, DataWystawienia, DataWplywu, Podatek, SposobZaplaty,
                                      Kwota, IDOdbiorcy)
                VALUES ('{Z1}', 1, 'FaVat', 'Z/1/2024', '2024-03-02', '2024-03-04', 3, 'przelew', 431, 8),
                       ('{Z2}', 1, 'FaKor', 'ZK/1/2024', '2024-03-20', '2024-04-02', 4, 'przelew', 12.30, 7);
            INSERT INTO tblRejZakupuSzcz (MainUID, GrupaPod, VAT, Netto, PodatekVAT)
                VALUES ('{Z1}', 'T', '23', 100, 23), ('{Z1}', 'T', '8', 50, 4), ('{Z1}', 'M', '23', 200, 46),
                       ('{Z2}', 'T', '23', 10, 2.30);
        )"));
    }

    // The whole of March in warehouse 1, counted by issue date. Entries of the argument replace
    // the ones of the same name, because insert() overwrites.
    static QVariantMap march(const QVariantMap& more = {}) {
        QVariantMap m{{QStringLiteral("DataOd"), QStringLiteral("01-03-2024")},
                      {QStringLiteral("DataDo"), QStringLiteral("31-03-2024")},
                      {QStringLiteral("NrMag"), QStringLiteral("1")},
                      {QStringLiteral("DrukujWGDaty"), QStringLiteral("0")}};
        for (auto it = more.begin(); it != more.end(); ++it)
            m.insert(it.key(), it.value());
        return m;
    }

    // The documents' own totals by rate (the sales module's routine), over warehouse 1 in March.
    QMap<QString, QString> documentTotals(const QString& kind = QString()) {
        QMap<QString, QString> out;
        // An empty kind means documents of every kind. The kind is bound twice because each
        // question mark takes its own value, and coalesce makes a null count as empty; a bare
        // comparison with null would drop every document.
        for (const DbRow& r : db().exec(
                 QStringLiteral("SELECT s.VAT, sum(s.WartoscNetto)::text || '/' || sum(s.WartoscBrutto)::text AS t "
                                "FROM tblDokSprzedazy d CROSS JOIN LATERAL sp_DokSprzedazySuma(d.UID::text) s "
                                "WHERE d.NrMag = 1 AND d.DataWystawienia BETWEEN '2024-03-01' AND '2024-03-31' "
                                "AND (coalesce(?, '') = '' OR d.Typ = ?) GROUP BY s.VAT"),
                 {kind, kind}))
            out.insert(r.str(QStringLiteral("VAT")).trimmed(), r.str(QStringLiteral("t")));
        return out;
    }

    // fv1 is the UID of FV/1/2024, on which the tests hang a discount, an advance and a duplicate.
    // sold is what saleLine returned for its item A, and the correction's lines refer to it.
    QString fv1, sold;
};

// Compares the register routine with the totals the documents work out for themselves, as maps
// from tax rate to net/gross text. A missing or extra rate fails just as a different amount does,
// and as text 50.2 would not pass for 50.20.
TEST_F(RegisterTest, RegisterTotalsByRateEqualTheDocuments) {
    QMap<QString, QString> reg;
    for (const DbRow& r :
         db().exec(QStringLiteral("SELECT VAT, Netto::text || '/' || Brutto::text AS t FROM "
                                  "rp_RejestrVAT_zal('2024-03-01', '2024-03-31', 1, 'WSZYSTKIE', 0, 0)")))
        reg.insert(r.str(QStringLiteral("VAT")).trimmed(), r.str(QStringLiteral("t")));
    // At 23 % the gross comes to 246.00 + 122.99 - 123.00 + 15.13 = 261.12.
    EXPECT_EQ(reg, documentTotals());
    // 23 %: 200 + 99.99 - 100 (the correction) + 12.30 (the receipt's net out of 15.13 gross).
    EXPECT_EQ(reg.value(QStringLiteral("23")), QStringLiteral("212.29/261.12"));
    EXPECT_EQ(reg.value(QStringLiteral("8")), QStringLiteral("50.20/54.22"));
    // Invoices only: the receipt and the correction stay out.
    QMap<QString, QString> fa;
    for (const DbRow& r : db().exec(QStringLiteral("SELECT VAT, Netto::text || '/' || Brutto::text AS t FROM "
                                                   "rp_RejestrVAT_zal('2024-03-01', '2024-03-31', 1, 'FaVat', 0, 0)")))
        fa.insert(r.str(QStringLiteral("VAT")).trimmed(), r.str(QStringLiteral("t")));
    // With the two invoices alone this is 299.99/368.99 at 23 % and 50.20/54.22 at 8 %.
    EXPECT_EQ(fa, documentTotals(QStringLiteral("FaVat")));
    // All warehouses take warehouse 2's invoice as well.
    const QString all = db().scalar(QStringLiteral("SELECT sum(Netto)::text FROM rp_RejestrVAT_zal('2024-03-01', "
                                                   "'2024-03-31', NULL, '', 0, 0)"))
                            .toString();
    // That is 262.49 of warehouse 1 and 10.00 of warehouse 2.
    EXPECT_EQ(all, QStringLiteral("272.49"));
}

// Follows the printed register of invoices row by row. Amounts run net, tax, gross, and the total
// of 350.19 net must come out twice: over the documents as 250.20 + 99.99, and over the rates as
// 299.99 + 50.20.
TEST_F(RegisterTest, TheDetailedRegisterPrintsDocumentsRatesAndTotals) {
    const QString t = Squeeze(statement(QStringLiteral("Rejestr sprzedaży szczegółowy"), QStringLiteral("TR_RejSprz"),
                                        march({{QStringLiteral("Faktura1_TypDok"), QStringLiteral("FaVat")},
                                               {QStringLiteral("RejestryDruk"), QStringLiteral("0")}})));
    // A statement that was refused gives no text, so the test stops here and shows the messages
    // instead of failing on every row below.
    ASSERT_FALSE(t.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Hurtownia Łąka, 90-001 Łódź, Polna 5"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("NIP: 725-10-20-304")));
    EXPECT_TRUE(t.contains(QStringLiteral("Magazyn nr: 0001.")));
    EXPECT_TRUE(t.contains(QStringLiteral("Rejestr sprzedaży - faktury VAT")));
    EXPECT_TRUE(t.contains(QStringLiteral("analizowany okres: 01-03-2024 - 31-03-2024 (data wystawienia)")));
    // FV 1: its number, its first rate beside it, the second rate below, "RAZEM" for the two.
    EXPECT_TRUE(t.contains(QStringLiteral("1 FV/1/2024 05-03-2024 05-03-2024 przelew Sklep Pod Świerkiem 23 200,00 "
                                          "46,00 246,00")))
        << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("8 50,20 4,02 54,22")));
    EXPECT_TRUE(t.contains(QStringLiteral("RAZEM 250,20 50,02 300,22")));
    // FV 2 has one rate: no "RAZEM" of its own.
    EXPECT_EQ(t.count(QStringLiteral("RAZEM")), 1);
    EXPECT_TRUE(
        t.contains(QStringLiteral("2 FV/2/2024 06-03-2024 06-03-2024 przelew Sklep Pod Świerkiem 23 99,99 23,00 "
                                  "122,99")));
    EXPECT_TRUE(t.contains(QStringLiteral("OGÓŁEM 350,19 73,02 423,21")));
    // The rate section with its closing line.
    EXPECT_TRUE(t.contains(QStringLiteral("OGÓŁEM 23 299,99 69,00 368,99")));
    // The closing line of the rate section is spelled "Razem", so the case-sensitive count of
    // "RAZEM" above does not include it.
    EXPECT_TRUE(t.contains(QStringLiteral("Razem 350,19 73,02 423,21")));
    EXPECT_TRUE(t.contains(QStringLiteral("- koniec wydruku -")));
    // A report of one page carries nothing.
    EXPECT_FALSE(t.contains(QStringLiteral("przeniesienia")));
}

// The fixture holds one document of kind FaKor, so its negative amounts are the whole total of
// this register. The corrected invoice is expected with its number and both its dates.
TEST_F(RegisterTest, ACorrectionLowersTheRegisterAndNamesWhatItCorrects) {
    const QString t = Squeeze(statement(QStringLiteral("Rejestr sprzedaży szczegółowy"), QStringLiteral("TR_RejSprz"),
                                        march({{QStringLiteral("Faktura1_TypDok"), QStringLiteral("FaKor")}})));
    EXPECT_TRUE(t.contains(QStringLiteral("Rejestr sprzedaży - faktury korekty VAT")));
    EXPECT_TRUE(t.contains(QStringLiteral("FV/3/2024"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("FV/1/2024 05-03-2024 05-03-2024")));
    EXPECT_TRUE(t.contains(QStringLiteral("OGÓŁEM -100,00 -23,00 -123,00")));
}

// A correction names the invoice it corrects on its stock document, picked from the register or typed by hand, and
// nowhere else (no period correction lists it): the register prints that number and its dates under "Nr faktury
// koryg.", as the correction's printout and the accounting file give them.
TEST_F(RegisterTest, ACorrectionNamedOnItsStockDocumentPrintsTheCorrectedInvoice) {
    // The second invoice is a local variable of SetUp, so its UID is looked up again by kind,
    // number and warehouse.
    const QString fv2 = db().scalar(QStringLiteral("SELECT UID FROM tblDokSprzedazy WHERE Typ = 'FaVat' AND "
                                                   "NrDokumentu = 2 AND NrMag = 1"))
                            .toString();
    // Correction 5 points to a registered invoice by UID. Correction 6 binds a typed null there,
    // and FV/77/2023 matches no sales document of the fixture, so its number can come only from
    // the text on the stock document.
    const struct {
        int nr;
        QVariant picked;
        const char *number, *date;
    } cases[] = {{5, fv2, "FV/2/2024", "2024-03-06"},
                 {6, QVariant(QMetaType(QMetaType::QString)), "FV/77/2023", "2023-12-01"}};
    for (const auto& c : cases) {
        const QString wzk =
            boundIssue(sale(QStringLiteral("FaKor"), c.nr, QStringLiteral("2024-03-12")), QStringLiteral("2024-03-12"));
        // No row is added to tblDokSprzedazy_Korekty, which is what sets these two apart from the
        // fixture's correction.
        db().exec(
            QStringLiteral("UPDATE tblDokTrans SET DokSprz_UID = ?, DokSprz_Typ = 'FaVat', DokSprz_NrDok = ?, "
                           "DokSprz_DataWyst = ?::timestamp, DokSprz_DataSprz = ?::timestamp, TypKorekty = 1 "
                           "WHERE UID = ?"),
            {c.picked, QString::fromLatin1(c.number), QString::fromLatin1(c.date), QString::fromLatin1(c.date), wzk});
        saleLine(wzk, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("23"));
    }
    const QString t = Squeeze(statement(QStringLiteral("Rejestr sprzedaży szczegółowy"), QStringLiteral("TR_RejSprz"),
                                        march({{QStringLiteral("Faktura1_TypDok"), QStringLiteral("FaKor")}})));
    EXPECT_TRUE(t.contains(QStringLiteral("FV/5/2024"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("FV/2/2024 06-03-2024 06-03-2024"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("FV/77/2023 01-12-2023 01-12-2023"))) << t.toStdString();
    // The period correction keeps its invoice.
    EXPECT_TRUE(t.contains(QStringLiteral("FV/1/2024 05-03-2024 05-03-2024")));
}

// Follows the sums that a long register carries over: the footer of one page must equal the header
// of the next, and the final total must still hold every invoice once. The raw text is split into
// pages at the form feeds.
TEST_F(RegisterTest, SumsAreCarriedFromPageToPage) {
    // Forty more invoices push the register over several pages.
    for (int n = 10; n < 50; ++n) {
        // With two rates each invoice takes three rows, one for each rate and one for its "RAZEM",
        // so the forty invoices make about 120 rows.
        const QString fa = sale(QStringLiteral("FaVat"), n, QStringLiteral("2024-03-15"));
        const QString wz = boundIssue(fa, QStringLiteral("2024-03-15"));
        saleLine(wz, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("23"));
        saleLine(wz, QStringLiteral("K"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("8"));
    }
    const QString raw = statement(QStringLiteral("Rejestr sprzedaży szczegółowy"), QStringLiteral("TR_RejSprz"),
                                  march({{QStringLiteral("Faktura1_TypDok"), QStringLiteral("FaVat")}}));
    const QStringList pages = raw.split(QLatin1Char('\f'));
    // With at least three pages the second one lies in the middle, so it has both a sum carried in
    // and a sum carried out.
    ASSERT_GE(m_pages, 3);
    // The three groups capture net, tax and gross. A blank is allowed inside an amount because
    // thousands are set apart by one, as in "1 150,19"; a capture can therefore bring padding
    // along and is trimmed before it is compared.
    const QRegularExpression carriedTo(
        QStringLiteral("do przeniesienia\\s+([-0-9 ]+,\\d\\d)\\s+([-0-9 ]+,\\d\\d)\\s+([-0-9 ]+,\\d\\d)"));
    const QRegularExpression carriedFrom(
        QStringLiteral("z przeniesienia\\s+([-0-9 ]+,\\d\\d)\\s+([-0-9 ]+,\\d\\d)\\s+([-0-9 ]+,\\d\\d)"));
    // Nothing comes before the first page, so it has no sum to take over.
    EXPECT_FALSE(pages[0].contains(QStringLiteral("z przeniesienia")));
    const auto to1 = carriedTo.match(pages[0]);
    const auto from2 = carriedFrom.match(pages[1]);
    ASSERT_TRUE(to1.hasMatch()) << pages[0].toStdString();
    ASSERT_TRUE(from2.hasMatch()) << pages[1].toStdString();
    EXPECT_EQ(to1.captured(1).trimmed(), from2.captured(1).trimmed());
    EXPECT_EQ(to1.captured(3).trimmed(), from2.captured(3).trimmed());
    // The running sums grow: page 2 carries more than page 1.
    const auto to2 = carriedTo.match(pages[1]);
    ASSERT_TRUE(to2.hasMatch());
    // Every invoice in this register has a positive net, so the same text on both pages would mean
    // that the sum does not run on.
    EXPECT_NE(to1.captured(1), to2.captured(1));
    // The page with "OGÓŁEM" has no footer.
    int last = -1;
    // The word also stands in the rate section, which may fall on a later page than the total of
    // the documents, so the search keeps the last page it finds.
    for (int i = 0; i < pages.size(); ++i)
        if (pages[i].contains(QStringLiteral("OGÓŁEM")))
            last = i;
    // Stops before pages[-1] is read when no page has the word.
    ASSERT_GE(last, 0);
    EXPECT_FALSE(pages[last].contains(QStringLiteral("do przeniesienia")));
    // Forty invoices of 10 + 10 add 800.00 net and 40 x (2.30 + 0.80) = 124.00 tax: 350.19 +
    // 800.00 gives 1 150,19, 73.02 + 124.00 gives 197,02, and 423.21 + 924.00 gives 1 347,21.
    EXPECT_TRUE(Squeeze(raw).contains(QStringLiteral("OGÓŁEM 1 150,19 197,02 1 347,21"))) << Squeeze(raw).toStdString();
}

TEST_F(RegisterTest, TheSummaryRegisterListsKindsAndRates) {
    // The rows of a kind are headed by its text in toolSysVars, so that text is written first. A
    // conflict overwrites it, which makes the heading the same whatever was stored before.
    db().exec(
        QStringLiteral("INSERT INTO toolSysVars (VAR_Group, VAR_Name, VAR_ValueT) VALUES ('DokSp', 'FaVat', "
                       "'Faktura VAT') ON CONFLICT (VAR_Group, VAR_Name) DO UPDATE SET VAR_ValueT = 'Faktura VAT'"));
    const QString t =
        Squeeze(statement(QStringLiteral("Rejestr sprzedaży zbiorczy"), QStringLiteral("TR_RejSprzOG"), march()));
    EXPECT_TRUE(t.contains(QStringLiteral("Zbiorczy rejestr sprzedaży")));
    EXPECT_TRUE(t.contains(QStringLiteral("Faktura VAT 23 299,99 69,00 368,99"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("8 50,20 4,02 54,22")));
    EXPECT_TRUE(t.contains(QStringLiteral("Razem 350,19 73,02 423,21")));
    EXPECT_TRUE(t.contains(QStringLiteral("OGÓŁEM 23 212,29 48,83 261,12")));
    EXPECT_TRUE(t.contains(QStringLiteral("Razem 262,49 52,85 315,34")));
    // By warehouse: warehouse 2's invoice under its own heading.
    const QString m = Squeeze(statement(QStringLiteral("Rejestr sprzedaży zbiorczy - magazynami"),
                                        QStringLiteral("TR_RejSprzOG_mag"), march()));
    // march() passes warehouse 1, yet this layout has to list warehouse 2 as well.
    EXPECT_TRUE(m.contains(QStringLiteral("Magazyn nr: 0002."))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("Faktura VAT 23 10,00 2,30 12,30")));
}

// The same purchase lines are summed by group and rate in the summary register and by invoice in
// the detailed one. The first run selects by tax month and leaves Z2 out; the second selects by
// issue date and takes it in.
TEST_F(RegisterTest, PurchaseRegistersSumTheirLinesByGroupAndRate) {
    // Every field is present and empty where it does not filter, so besides the warehouse the tax
    // month alone decides.
    const QVariantMap p{
        {QStringLiteral("NrMag"), QStringLiteral("1")},   {QStringLiteral("DataOd1"), QString()},
        {QStringLiteral("DataDo1"), QString()},           {QStringLiteral("MiesPod"), QStringLiteral("03")},
        {QStringLiteral("DataOd2"), QString()},           {QStringLiteral("DataDo2"), QString()},
        {QStringLiteral("AnUpusty_Odbiorca"), QString()}, {QStringLiteral("Faktura1_TypDok"), QString()}};
    const QString og = Squeeze(statement(QStringLiteral("Rejestr zakupu zbiorczy"), QStringLiteral("TR_RejZakOG"), p));
    EXPECT_TRUE(og.contains(QStringLiteral("| miesiąc podatkowy: 03 |"))) << og.toStdString();
    EXPECT_TRUE(og.contains(QStringLiteral("Zbiorczy rejestr zakupu")));
    // "Suma kolumn 3-5" is twice the gross.
    EXPECT_TRUE(og.contains(QStringLiteral("M-Materiały 23 200,00 46,00 246,00 492,00")));
    EXPECT_TRUE(og.contains(QStringLiteral("T-Towary handlowe 23 100,00 23,00 123,00 246,00")));
    // Group T has two rates, 100.00 + 50.00 net, and gets a subtotal. Group M has a single row,
    // which is already its total.
    EXPECT_TRUE(og.contains(QStringLiteral("Razem grupa T 150,00 27,00 177,00 354,00")));
    EXPECT_FALSE(og.contains(QStringLiteral("Razem grupa M")));
    // The last column is the sum of the three before it: 350 + 73 + 423 = 846.
    EXPECT_TRUE(og.contains(QStringLiteral("Ogółem 350,00 73,00 423,00 846,00")));
    EXPECT_TRUE(og.contains(QStringLiteral("- koniec wydruku -")));
    // The April correction is of another tax month.
    EXPECT_FALSE(og.contains(QStringLiteral("2,30")));

    QVariantMap d = p;
    // The tax month is cleared so that the issue dates decide alone. Z2 is dated 20 March and now
    // counts, although it arrived on 2 April.
    d.insert(QStringLiteral("MiesPod"), QString());
    d.insert(QStringLiteral("DataOd1"), QStringLiteral("01-03-2024"));
    d.insert(QStringLiteral("DataDo1"), QStringLiteral("31-03-2024"));
    const QString sz =
        Squeeze(statement(QStringLiteral("Rejestr zakupu szczegółowy"), QStringLiteral("TR_RejZakSzcz"), d));
    EXPECT_TRUE(sz.contains(QStringLiteral("Rejestr zakupu - wszystkie faktury"))) << sz.toStdString();
    EXPECT_TRUE(sz.contains(QStringLiteral("| wystawione w okresie od 01-03-2024 do 31-03-2024 |")));
    // The date of receipt is printed before the date of issue.
    EXPECT_TRUE(sz.contains(QStringLiteral("1 Z/1/2024 04-03-2024 02-03-2024 DE123456789 Zakłady Żółć GmbH")));
    EXPECT_TRUE(sz.contains(QStringLiteral("2 ZK/1/2024 02-04-2024 20-03-2024")));
    EXPECT_TRUE(sz.contains(QStringLiteral("Razem 350,00 73,00 423,00 846,00")));
    // Z1 and Z2 together: 350.00 + 10.00 net and 73.00 + 2.30 tax, and in the last column 360.00 +
    // 75.30 + 435.30 = 870.60.
    EXPECT_TRUE(sz.contains(QStringLiteral("Ogółem 360,00 75,30 435,30 870,60")));
}

// A warehouse or payer that is no number stops the statement before it prints: there is no text,
// just one message, and the documents are still in place.
TEST_F(RegisterTest, AFilterValueThatIsNoNumberIsRefusedOnce) {
    const QString t = statement(QStringLiteral("Rejestr sprzedaży szczegółowy"), QStringLiteral("TR_RejSprz"),
                                march({{QStringLiteral("NrMag"), QStringLiteral("1; DROP TABLE tblDokSprzedazy")}}));
    EXPECT_TRUE(t.isEmpty());
    ASSERT_EQ(m_messages.size(), 1) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(m_messages.first().contains(QStringLiteral("nie jest liczbą")));
    // The five sales documents of SetUp: three invoices, the receipt and the correction.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokSprzedazy")).toInt(), 5);
    // A payer typed with a quote in the purchase register is refused the same way.
    const QString z = statement(QStringLiteral("Rejestr zakupu szczegółowy"), QStringLiteral("TR_RejZakSzcz"),
                                {{QStringLiteral("NrMag"), QStringLiteral("1")},
                                 {QStringLiteral("DataOd1"), QString()},
                                 {QStringLiteral("DataDo1"), QString()},
                                 {QStringLiteral("MiesPod"), QString()},
                                 {QStringLiteral("DataOd2"), QString()},
                                 {QStringLiteral("DataDo2"), QString()},
                                 {QStringLiteral("Faktura1_TypDok"), QString()},
                                 {QStringLiteral("AnUpusty_Odbiorca"), QStringLiteral("8' OR '1'='1")}});
    EXPECT_TRUE(z.isEmpty());
    // The count is one again and not two, so m_messages holds what the last statement said and
    // nothing from the run before.
    ASSERT_EQ(m_messages.size(), 1);
}

// Makes the query fail by dropping the routine the summary register needs, then asks for both a
// preview and a printout. Neither hook may be reached, and the user must be told once for the
// whole run, not once for each step.
TEST_F(RegisterTest, AFailingRoutineIsShownOnceAndNeitherPreviewedNorPrinted) {
    db().exec(QStringLiteral("DROP FUNCTION rp_RejestrVAT_zal"));
    // The hooks write to these counters by reference, so they are declared before rep and outlive
    // it.
    int previews = 0, prints = 0;
    TMyReport rep;
    rep.Conn = &db();
    // The report is put together by hand here instead of through statement(), because the test
    // needs hooks of its own that count what reaches them.
    rep.Hooks.message = [this](int, const QString& t, const QString&) { m_messages << t; };
    rep.Hooks.previewGraphic = [&](const report::TPreparedReport&) { ++previews; };
    rep.Hooks.printGraphic = [&](const report::TPreparedReport&, int) {
        ++prints;
        return true;
    };
    const QVariantMap p = march();
    for (auto it = p.begin(); it != p.end(); ++it)
        rep.Params.SetValue(it.key(), it.value());
    // After PrintReport the chosen statement is expected in Current, and Preview and Print are
    // then called on it directly.
    rep.PrintReport(QStringLiteral("Rejestr sprzedaży zbiorczy"), 1);
    ASSERT_NE(rep.Current, nullptr);
    rep.Current->Preview();
    rep.Current->Print(1);
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(prints, 0);
    ASSERT_EQ(m_messages.size(), 1) << m_messages.join(QLatin1Char('|')).toStdString();
    // Told in the program's words, not the server's English.
    EXPECT_FALSE(m_messages.first().contains(QStringLiteral("does not exist"))) << m_messages.first().toStdString();
    EXPECT_FALSE(m_messages.first().trimmed().isEmpty());
}

// Parameters that cannot be read do not stop the statement, unlike a filter value that is no
// number. The dialog text is shown once and the layout still runs. "xx" is no date, so the
// statement falls back to 01-01-3000, a day on which the data has no document, and no rate row may
// appear.
TEST_F(RegisterTest, UnreadableParametersShowTheDialogAndSelectNothing) {
    const QString t = Squeeze(statement(QStringLiteral("Rejestr sprzedaży zbiorczy"), QStringLiteral("TR_RejSprzOG"),
                                        {{QStringLiteral("DataOd"), QStringLiteral("xx")}}));
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_EQ(m_messages.first(), ParamsErrorText);
    EXPECT_TRUE(t.contains(QStringLiteral("analizowany dzień: 01-01-3000"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("OGÓŁEM 23")));
}

// The parameters of the sales analyses as the parameter window leaves them: every field present, most empty.
QVariantMap salesParams(const QVariantMap& more = {}) {
    // The common base of the sales statements is March in warehouse 1, so a test names just the
    // fields it changes.
    QVariantMap m{{QStringLiteral("DataOd"), QStringLiteral("01-03-2024")},
                  {QStringLiteral("DataDo"), QStringLiteral("31-03-2024")},
                  {QStringLiteral("NrMag"), QStringLiteral("1")},
                  {QStringLiteral("DrukujWGDaty"), QStringLiteral("0")},
                  {QStringLiteral("SprzAsort_Uklad"), QStringLiteral("0")},
                  {QStringLiteral("SprzAsort_Typ"), QStringLiteral("0")},
                  {QStringLiteral("WidokWartosci"), QStringLiteral("1")},
                  {QStringLiteral("SprzFakt_Jak"), QStringLiteral("0")}};
    // These filters arrive as empty strings when their boxes are left blank, and a blank one
    // narrows nothing.
    for (const char* n : {"SprzAsort_Odbiorcy", "Platnicy", "SprzAsort_NIP", "SprzAsort_SymbolRynku",
                          "SprzAsort_StatusKlienta", "SprzAsort_IDDostawcy", "SprzAsort_Akwizytorzy", "Region",
                          "KodyDok", "SprzInd_WK", "Trasa", "Grupy_tblKartOp", "FiltrIndeksu", "BezMagazynow"})
        m.insert(QString::fromLatin1(n), QString());
    // Applied last, so that a test can fill a field that was just blanked. In the opposite order
    // the loop above would wipe the test's value.
    for (auto it = more.begin(); it != more.end(); ++it)
        m.insert(it.key(), it.value());
    return m;
}

// The filters as the routines take them: none.
const char* const kNoFilters = "NULL::int, NULL::int, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL::int, "
                               "NULL, NULL::int, NULL, NULL::bigint, NULL, NULL";

// Three routines cut the same sales by assortment, by document and by tax rate, and each cut must
// add up to the total the documents give for themselves. Net and gross are compared as one text,
// so a difference of a single grosz shows.
TEST_F(RegisterTest, SalesByAssortmentEqualsTheDocumentListAndTheDocuments) {
    // Two NULL::int in a row stand only at the head of the list, so the replacement sets the first
    // filter, the warehouse, and touches nothing else.
    const QString filters =
        QString::fromLatin1(kNoFilters).replace(QStringLiteral("NULL::int, NULL::int"), QStringLiteral("1, NULL::int"));
    // arg() puts the filter list in place of %1, which ends the argument list of each routine
    // below.
    auto totals = [&](const QString& sql) { return db().scalar(sql.arg(filters)).toString(); };
    const QString asort = totals(QStringLiteral("SELECT sum(WartNetto)::text || '/' || sum(WartBrutto)::text FROM "
                                                "rp_SprzAsort(0, '2024-03-01', '2024-03-31', 0, 0, %1)"));
    const QString list = totals(QStringLiteral("SELECT sum(WartNetto)::text || '/' || sum(WartBrutto)::text FROM "
                                               "rp_SprzFakt(0, '2024-03-01', '2024-03-31', 0, 0, %1)"));
    const QString byRate = totals(QStringLiteral("SELECT sum(WartNetto)::text || '/' || sum(WartBrutto)::text FROM "
                                                 "rp_SprzVAT(0, '2024-03-01', '2024-03-31', 0, %1)"));
    // No date is needed here, because every document of the fixture falls in March.
    const QString docs =
        db().scalar(QStringLiteral(
                        "SELECT sum(s.WartoscNetto)::text || '/' || sum(s.WartoscBrutto)::text FROM tblDokSprzedazy d "
                        "CROSS JOIN LATERAL sp_DokSprzedazySuma(d.UID::text) s WHERE d.NrMag = 1"))
            .toString();
    // Every document of warehouse 1, the correction's -100 net and the receipt's net out of its gross included.
    EXPECT_EQ(docs, QStringLiteral("262.49/315.34"));
    EXPECT_EQ(asort, docs);
    EXPECT_EQ(list, docs);
    EXPECT_EQ(byRate, docs);
    // The correction lowers both statements: without it they are 100 net higher.
    const QString invoices = totals(
        QStringLiteral("SELECT sum(WartNetto)::text FROM rp_SprzAsort(0, '2024-03-01', '2024-03-09', 0, 0, %1)"));
    // Ending on 9 March leaves out the correction of 10 March, and 262.49 + 100.00 = 362.49.
    EXPECT_EQ(invoices, QStringLiteral("362.49"));
}

// Statements that print sums take them from the routine that shares the totals out, asked for sums: under every
// filter they equal its lines summed by client, payer and assortment branch.
TEST_F(RegisterTest, SalesSumsEqualTheLinesSummedUnderEveryFilter) {
    const struct {
        const char* what;
        const char* args;
    } cases[] = {
        {"no filter", "0, %1"},     {"warehouse 1", "0, %2"},
        {"receipts only", "3, %1"}, {"invoices without receipts", "2, %1"},
        {"an item mask", "0, %3"},  {"a client range", "0, %4"},
    };
    const QString none = QString::fromLatin1(kNoFilters);
    const QString mag1 = QString(none).replace(QStringLiteral("NULL::int, NULL::int"), QStringLiteral("1, NULL::int"));
    QString mask = none;
    mask.replace(mask.lastIndexOf(QStringLiteral("NULL, NULL")), 10, QStringLiteral("'A%', NULL"));
    const QString clients =
        QString(none).replace(QStringLiteral("NULL::int, NULL, NULL"), QStringLiteral("NULL::int, '{2}', '{3}'"));
    for (const auto& c : cases) {
        const QString args = QStringLiteral("0, '2024-03-01', '2024-03-31', ") +
                             QString::fromLatin1(c.args).arg(none, mag1, mask, clients);
        // Each group becomes one text, and the texts are sorted before they are joined, so the
        // order in which rows come back plays no part. concat_ws leaves nulls out, on both sides
        // alike.
        const QString lines =
            db().scalar(QStringLiteral("SELECT string_agg(t, ';' ORDER BY t) FROM (SELECT concat_ws('/', IDOdbiorcy, "
                                       "IDPlatnika, Asortyment, sum(WartNetto), sum(WartBrutto), sum(WartZakupu), "
                                       "sum(WartUpustu), sum(WartPrzed)) AS t FROM Fn_Zest_PozycjeSprzedazy(%1) "
                                       "GROUP BY IDOdbiorcy, IDPlatnika, Asortyment) x")
                            .arg(args))
                .toString();
        // No GROUP BY is needed on this side: asked for sums, the routine already gives one row
        // for each client, payer and assortment.
        const QString sums =
            db().scalar(QStringLiteral("SELECT string_agg(t, ';' ORDER BY t) FROM (SELECT concat_ws('/', IDOdbiorcy, "
                                       "IDPlatnika, Asortyment, WartNetto, WartBrutto, WartZakupu, WartUpustu, "
                                       "WartPrzed) AS t FROM Fn_Zest_PozycjeSprzedazySumy(%1, true)) x")
                            .arg(args))
                .toString();
        EXPECT_EQ(sums, lines) << c.what;
        // Two empty results would compare equal as well, so the case without filters must also
        // show that there are lines to compare.
        if (QLatin1String(c.what) == QLatin1String("no filter")) {
            EXPECT_FALSE(lines.isEmpty());
        }
    }
}

// The sums are added up in whole grosze: a rate whose lines add up to nothing (client 8's free goods) shares out a
// bare 0 on every line, and its sums must say so as the lines summed do, next to client 7's sums to the grosz.
TEST_F(RegisterTest, SalesSumsOfFreeGoodsEqualTheLinesSummed) {
    // Two items at price 0 under one rate: that rate of the document has lines to share a total
    // out to, but the total itself is nothing.
    const QString fv = sale(QStringLiteral("FaVat"), 5, QStringLiteral("2024-03-12"));
    db().exec(QStringLiteral("UPDATE tblDokSprzedazy SET IDOdbiorcy = 8 WHERE UID = ?"), {fv});
    const QString wz = boundIssue(fv, QStringLiteral("2024-03-12"));
    saleLine(wz, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("23"));
    saleLine(wz, QStringLiteral("K"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("23"));
    const QString args = QStringLiteral("0, '2024-03-01', '2024-03-31', 0, ") + QString::fromLatin1(kNoFilters);
    // Builds the same comparison text for both sides. The source in from already has its own
    // filters filled in, and for the lines it brings its GROUP BY along. The two-argument arg()
    // replaces both marks in one pass, so text that was just inserted is not scanned again.
    auto rows = [&](const QString& from, const QString& values) {
        return db()
            .scalar(QStringLiteral("SELECT string_agg(t, ';' ORDER BY t) FROM (SELECT concat_ws('/', IDOdbiorcy, "
                                   "IDPlatnika, Asortyment, %1) AS t FROM %2) x")
                        .arg(values, from.arg(args)))
            .toString();
    };
    const QString lines = rows(QStringLiteral("Fn_Zest_PozycjeSprzedazy(%1) GROUP BY IDOdbiorcy, IDPlatnika, "
                                              "Asortyment"),
                               QStringLiteral("sum(WartNetto), sum(WartBrutto), sum(WartZakupu), sum(WartUpustu), "
                                              "sum(WartPrzed)"));
    const QString sums = rows(QStringLiteral("Fn_Zest_PozycjeSprzedazySumy(%1, true)"),
                              QStringLiteral("WartNetto, WartBrutto, WartZakupu, WartUpustu, WartPrzed"));
    EXPECT_EQ(sums.toStdString(), lines.toStdString());
    // Client 8, payer 8 and assortment 1, then net and gross as a bare 0. As text 0 and 0.00
    // differ, so sums written with two decimals would not match the lines.
    EXPECT_TRUE(lines.contains(QStringLiteral("8/8/1/0/0/"))) << lines.toStdString();
}

// The mask * lets every item through, so the totals are those of all documents of warehouse 1. The
// options chosen are printed as a memo above the rows.
TEST_F(RegisterTest, SalesByAssortmentPrintsGroupsMemoAndRates) {
    const QString t = Squeeze(statement(QStringLiteral("Sprzedaż asortymentowa"), QStringLiteral("TR_SprzAsort"),
                                        salesParams({{QStringLiteral("SprzAsort_Uklad"), QStringLiteral("1")},
                                                     {QStringLiteral("FiltrIndeksu"), QStringLiteral("*")}})));
    ASSERT_FALSE(t.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Informacja o sprzedaży asortymentowej"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("w okresie: 01-03-2024 - 31-03-2024 (data wystawienia)")));
    EXPECT_TRUE(t.contains(QStringLiteral("Wybrane opcje:")));
    // Layout 1 is the grouping by client, and the memo puts it into words.
    EXPECT_TRUE(t.contains(QStringLiteral("- grupowanie odbiorcami")));
    EXPECT_TRUE(t.contains(QStringLiteral("- maska: *")));
    EXPECT_TRUE(t.contains(QStringLiteral("7 - Sklep Pod Świerkiem")));
    // Unlike the registers, this statement prints the gross first, then net and tax.
    EXPECT_TRUE(t.contains(QStringLiteral("Razem zestawienie 315,34 262,49 52,85")));
    EXPECT_TRUE(t.contains(QStringLiteral("w tym wg stawek VAT:")));
    EXPECT_TRUE(t.contains(QStringLiteral("23 261,12 212,29 48,83")));
    EXPECT_TRUE(t.contains(QStringLiteral("8 54,22 50,20 4,02")));
    // The percentage is headed "Narzut" here, where WidokWartosci is 1 as in salesParams. The
    // document list in the next test passes 0 and has "Marża".
    EXPECT_TRUE(t.contains(QStringLiteral("Narzut")));
}

// Looks for a row or a heading of the documents, the sums by way of payment, the invoiced sales
// and the receipts. Document rows start with the client's number and show gross, net and tax.
TEST_F(RegisterTest, TheDocumentListPrintsItsFourSections) {
    const QString t = Squeeze(statement(QStringLiteral("Lista dokumentów w sprzedaży"), QStringLiteral("TR_SprzFakt"),
                                        salesParams({{QStringLiteral("WidokWartosci"), QStringLiteral("0")}})));
    ASSERT_FALSE(t.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Lista dokumentów w sprzedaży"))) << t.toStdString();
    // The second date lies the printed 14 days after the issue date, so 5 March gives 19 March.
    EXPECT_TRUE(t.contains(QStringLiteral("7 FV/1/2024 05-03-2024 19-03-2024 14 300,22 250,20 50,02")));
    EXPECT_TRUE(t.contains(QStringLiteral("7 FV/3/2024 10-03-2024 24-03-2024 14 -123,00 -100,00 -23,00")));
    EXPECT_TRUE(t.contains(QStringLiteral("Marża")));
    EXPECT_TRUE(t.contains(QStringLiteral("Razem wg sposobu zapłaty:")));
    // Both invoices less the correction: 423.21 - 123.00 = 300.21 gross and 350.19 - 100.00 =
    // 250.19 net. That is one grosz away from FV 1's own 300.22 and 250.20, so the two rows are
    // easily confused.
    EXPECT_TRUE(t.contains(QStringLiteral("przelew 300,21 250,19 50,02")));
    EXPECT_TRUE(t.contains(QStringLiteral("Informacja o sprzedaży fakturowanej")));
    EXPECT_TRUE(t.contains(QStringLiteral("(wszystkie paragony bez faktur ) 15,13 12,30 2,83")));
}

// Client numbers and tax numbers follow different rules. A client list must hold numbers, so other
// text is refused with a message. A tax number is free text, so it is compared as it stands and
// may simply match nobody.
TEST_F(RegisterTest, FilterValuesAreRefusedOrMatchedLiterally) {
    // A client list item that is SQL is refused before anything runs.
    EXPECT_TRUE(statement(QStringLiteral("Sprzedaż asortymentowa"), QStringLiteral("TR_SprzAsort"),
                          salesParams({{QStringLiteral("SprzAsort_Odbiorcy"), QStringLiteral("7) OR (1=1")}}))
                    .isEmpty());
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages.first().contains(QStringLiteral("nie jest liczbą")));
    // A tax number with quotes is a value: it matches no client and the statement prints with zero sums.
    const QString t =
        Squeeze(statement(QStringLiteral("Sprzedaż asortymentowa"), QStringLiteral("TR_SprzAsort"),
                          salesParams({{QStringLiteral("SprzAsort_NIP"), QStringLiteral("x' OR '1'='1")}})));
    // The message of the refused run is gone after this second one, and a tax number that matches
    // nobody brings none of its own.
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("- NIP: x' OR '1'='1")));
    EXPECT_TRUE(t.contains(QStringLiteral("Razem zestawienie 0,00 0,00 0,00"))) << t.toStdString();
    // The client's own tax number selects its documents.
    const QString n =
        Squeeze(statement(QStringLiteral("Sprzedaż asortymentowa"), QStringLiteral("TR_SprzAsort"),
                          salesParams({{QStringLiteral("SprzAsort_NIP"), QStringLiteral("677-00-11-222")}})));
    // Client 7 is the buyer on every document of warehouse 1, hence the full totals.
    EXPECT_TRUE(n.contains(QStringLiteral("Razem zestawienie 315,34 262,49 52,85"))) << n.toStdString();
}

// The first statement sets a client's discount limits against what has been used; the second lists
// the discounts granted within given dates.
TEST_F(RegisterTest, DiscountStatementsListLimitsUseAndGrantedValues) {
    // All twelve pairs of limit and use hold the same values, so the printed figures are the same
    // whichever pair is read. The join goes by name and needs both discounts to be in tslUpusty
    // already; a name that is not found gives no row and no error.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslStatusKlienta (Symbol, Opis) VALUES ('VIP', 'Stały klient');
        UPDATE tblKlienci SET StatusKlienta = 'VIP' WHERE IDOdbiorcy = 7;
        INSERT INTO tblUpustyKlientaSzcz (IDOdbiorcy, IDUpustu, L_1, W_1, L_2, W_2, L_3, W_3, L_4, W_4, L_5, W_5, L_6,
            W_6, L_7, W_7, L_8, W_8, L_9, W_9, L_10, W_10, L_11, W_11, L_12, W_12)
        SELECT 7, u.ID, l, w, l, w, l, w, l, w, l, w, l, w, l, w, l, w, l, w, l, w, l, w, l, w
          FROM tslUpusty u JOIN (VALUES ('Rabat stały', 100, 130), ('Promocja', 50, 20)) v (n, l, w) ON v.n = u.Nazwa;
    )"));
    // The granted discount belongs to a document through fv1, while its own ID is found by name.
    db().exec(QStringLiteral("INSERT INTO tslUdzieloneUpusty (UIDDokSprzedazy, IDOdbiorcy, IDUpustu, ProcentUpustu, "
                             "KwotaUpustu) SELECT ?, 7, ID, 10, 12.5 FROM tslUpusty WHERE Nazwa = 'Rabat stały'"),
              {fv1});
    const QString a = Squeeze(statement(QStringLiteral("Analiza upustów"), QStringLiteral("TR_AnUpusty"),
                                        {{QStringLiteral("AnUpusty_Odbiorca"), QString()},
                                         {QStringLiteral("SprzAsort_SymbolRynku"), QString()},
                                         {QStringLiteral("SprzAsort_StatusKlienta"), QStringLiteral("VIP")}}));
    EXPECT_TRUE(a.contains(QStringLiteral("- status klienta: VIP Stały klient")))
        << a.toStdString() << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(a.contains(QStringLiteral("Sklep Pod Świerkiem")));
    // Use beyond the limit leaves a negative remainder; the summary's last column is the difference of the sums.
    EXPECT_TRUE(a.contains(QStringLiteral("Rabat stały 100,00 130,00 -30,00")));
    // Limits of 100 + 50 stand against a use of 130 + 20, so the overrun of one discount and the
    // unused part of the other cancel out.
    EXPECT_TRUE(a.contains(QStringLiteral("RAZEM 150,00 150,00 0,00")));

    // With both dates equal the heading names one day instead of a period. The granted 12.50 must
    // stay out of the total because segment XX does not match.
    const QString g = Squeeze(statement(QStringLiteral("Upusty z okresu"), QStringLiteral("TR_AnUpusty1"),
                                        {{QStringLiteral("DataOd"), QStringLiteral("05-03-2024")},
                                         {QStringLiteral("DataDo"), QStringLiteral("05-03-2024")},
                                         {QStringLiteral("NrMag"), QString()},
                                         {QStringLiteral("AnUpusty_Odbiorca"), QStringLiteral("7")},
                                         {QStringLiteral("SprzAsort_SymbolRynku"), QStringLiteral("XX")},
                                         {QStringLiteral("SprzAsort_StatusKlienta"), QString()}}));
    EXPECT_TRUE(g.contains(QStringLiteral("Udzielone upusty z dnia: 05-03-2024"))) << g.toStdString();
    EXPECT_TRUE(g.contains(QStringLiteral("- odbiorca: 7")));
    EXPECT_TRUE(g.contains(QStringLiteral("- segment rynku: XX")));
    EXPECT_TRUE(g.contains(QStringLiteral("RAZEM 0,00")));
}

// The warehouse box left empty chooses no warehouse: the invoiced items of every warehouse the login may see, under
// "Wszystkie magazyny" (warehouse 2's invoice FV/4 among them); a chosen warehouse keeps to its own.
TEST_F(RegisterTest, InvoicedItemsOfEveryWarehouseWhenNoneIsChosen) {
    // The current warehouse is set to 1 so that an empty box taken for the current warehouse would
    // lose FV/4 and fail the test. The old value is kept to be put back at the end.
    const int current = G().CurrentMag;
    G().CurrentMag = 1;
    for (const QString& mag : {QString(), QStringLiteral("1")}) {
        SCOPED_TRACE(mag.toStdString());
        const QString w =
            Squeeze(statement(QStringLiteral("Wykaz sprzedanych indeksów fakturami"), QStringLiteral("TR_WykazIndFakt"),
                              {{QStringLiteral("NrMag"), mag},
                               {QStringLiteral("DataOd"), QStringLiteral("01-03-2024")},
                               {QStringLiteral("DataDo"), QStringLiteral("31-03-2024")},
                               {QStringLiteral("SprzInd_Indeks"), QString()},
                               {QStringLiteral("StanWart_Asort"), QString()},
                               {QStringLiteral("SQL_NrPartii"), QString()},
                               {QStringLiteral("PodgrupyAsortymentow"), QStringLiteral("0")}}));
        EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(u'|').toStdString();
        EXPECT_TRUE(w.contains(QStringLiteral("Faktura Vat FV/1/2024 05-03-2024 201"))) << w.toStdString();
        // Checks both directions at once: the invoice of warehouse 2 must appear for the empty box
        // and must be missing when warehouse 1 is chosen.
        EXPECT_EQ(w.contains(QStringLiteral("Faktura Vat FV/4/2024 07-03-2024 201")), mag.isEmpty()) << w.toStdString();
        EXPECT_EQ(w.contains(QStringLiteral("Wszystkie magazyny")), mag.isEmpty());
        EXPECT_EQ(w.contains(QStringLiteral("Magazyn nr: 0001")), !mag.isEmpty());
    }
    // The checks in the loop are EXPECTs, which do not leave the function, so this line is reached
    // even after one of them fails.
    G().CurrentMag = current;
}

// Three statements run one after another, the last two on data added just before them. The first
// asks for item K up to 6 March, which leaves FV 1 as its single document.
TEST_F(RegisterTest, InvoicedItemsHdiInvoicesAndCreditAuthorisations) {
    const QString w =
        Squeeze(statement(QStringLiteral("Wykaz sprzedanych indeksów fakturami"), QStringLiteral("TR_WykazIndFakt"),
                          {{QStringLiteral("NrMag"), QStringLiteral("1")},
                           {QStringLiteral("DataOd"), QStringLiteral("01-03-2024")},
                           {QStringLiteral("DataDo"), QStringLiteral("06-03-2024")},
                           {QStringLiteral("SprzInd_Indeks"), QStringLiteral("K")},
                           {QStringLiteral("StanWart_Asort"), QString()},
                           {QStringLiteral("SQL_NrPartii"), QString()},
                           {QStringLiteral("PodgrupyAsortymentow"), QStringLiteral("0")}}));
    EXPECT_TRUE(w.contains(QStringLiteral("w okresie: 01-03-2024 - 06-03-2024 (wg daty dostawy)"))) << w.toStdString();
    EXPECT_TRUE(w.contains(QStringLiteral("- indeks: K")));
    // The chosen item is listed without the heading that the assortment statement puts above its
    // options.
    EXPECT_FALSE(w.contains(QStringLiteral("Wybrane opcje:")));
    EXPECT_TRUE(w.contains(QStringLiteral("7 - Sklep Pod Świerkiem, Leśna 3, Kraków, NIP: 677-00-11-222")));
    EXPECT_TRUE(w.contains(QStringLiteral("Faktura Vat FV/1/2024 05-03-2024 201")));
    // Quantities keep three decimals here, so 1.255 kg shows in full.
    EXPECT_TRUE(w.contains(QStringLiteral("Kawa ziarnista palona 1,255 kg")));

    // Marking item A brings in the invoices that hold it. Item B stays unmarked, which keeps the
    // receipt out.
    db().exec(QStringLiteral("UPDATE tblKartOp SET WymaganeHDI = 1 WHERE Indeks = 'A'"));
    // The text set in DokHandNr is expected at the end of the invoice's row.
    db().exec(QStringLiteral("UPDATE tblDokSprzedazy SET DokHandNr = 'HDI/7' WHERE UID = ?"), {fv1});
    const QString h =
        Squeeze(statement(QStringLiteral("Wykaz faktur dla dokumentu HDI"), QStringLiteral("TR_ZestHDI"), march()));
    EXPECT_TRUE(h.contains(QStringLiteral("Zestawienie faktur, do których powinno być wystawione HDI")))
        << h.toStdString();
    // This statement prints the slashes of a document number doubled, so the text searched for has
    // them doubled too.
    EXPECT_TRUE(h.contains(QStringLiteral("Faktura Vat FV//1//2024 05-03-2024 HDI/7")));
    // The correction holds item A on two lines and is listed once; the receipt of item B not at all.
    EXPECT_EQ(h.count(QStringLiteral("FV//3//2024")), 1);
    EXPECT_FALSE(h.contains(QStringLiteral("Paragon")));

    db().exec(QStringLiteral("INSERT INTO tblAutoryzacjaKredytu (IDOdbiorcy, KwotaMax, DniMax, TerminWaznosci, "
                             "Aktualizacja, Uzytkownik) VALUES (7, 500, 30, '2024-03-31', '2024-03-01', 'kierownik')"));
    // The day is all that differs between the two calls. The authorisation runs to 31 March, so it
    // is listed on 15 March and no longer on 1 May.
    auto credit = [&](const QString& day) {
        return Squeeze(
            statement(QStringLiteral("Autoryzacja kredytów"), QStringLiteral("TR_AutoryzacjaKredytu"),
                      {{QStringLiteral("StanWart_Data"), day}, {QStringLiteral("AnUpusty_Odbiorca"), QString()}}));
    };
    const QString c = credit(QStringLiteral("15-03-2024"));
    EXPECT_TRUE(c.contains(QStringLiteral("Autoryzacja kredytów wg stanu na dzień: 15-03-2024"))) << c.toStdString();
    EXPECT_TRUE(c.contains(QStringLiteral("(7) Sklep Pod Świerkiem kierownik 500,00 30 31-03-2024 N")));
    EXPECT_FALSE(credit(QStringLiteral("01-05-2024")).contains(QStringLiteral("kierownik")));
}

// The parameters of the item analyses: the sales filters and the item selection, all present.
QVariantMap itemParams(const QVariantMap& more = {}) {
    // Builds on salesParams, so March and warehouse 1 hold here as well. The order is the same
    // too: blanks first, then the values of the test.
    QVariantMap m = salesParams({{QStringLiteral("SprzAsort_Uklad_1"), QStringLiteral("0")},
                                 {QStringLiteral("ProdMozl_Uklad"), QStringLiteral("1")},
                                 {QStringLiteral("Zamienniki"), QStringLiteral("0")}});
    for (const char* n : {"StanWart_Asort", "UIDPracownika", "Indeksy", "SprzInd_Nazwa", "SprzInd_Ilosc",
                          "SprzInd_Kryt", "SprzInd_Indeks", "WK", "SprzIndKal_WK", "SprzInd_KrytKal", "SprzIndKal_Bez"})
        m.insert(QString::fromLatin1(n), QString());
    for (auto it = more.begin(); it != more.end(); ++it)
        m.insert(it.key(), it.value());
    return m;
}

// Checks group totals, the sums of one item over several documents and the list of best sellers.
// The added invoice gives client 8 a group of one row, where a total would just repeat the row.
TEST_F(RegisterTest, TheInvoicedSalesAnalysisSumsItemsAndSkipsOneRowGroupTotals) {
    // Client 8 buys one item only: its group prints no "Razem".
    const QString fa = sale(QStringLiteral("FaVat"), 20, QStringLiteral("2024-03-20"));
    saleLine(boundIssue(fa, QStringLiteral("2024-03-20")), QStringLiteral("B"), QStringLiteral("2"),
             QStringLiteral("5"), QStringLiteral("23"));
    db().exec(QStringLiteral("UPDATE tblDokSprzedazy SET IDOdbiorcy = 8 WHERE UID = ?"), {fa});
    const QString t = Squeeze(statement(QStringLiteral("Analiza sprzedaży fakturowanej"), QStringLiteral("TR_SprzInd"),
                                        itemParams({{QStringLiteral("SprzAsort_Uklad_1"), QStringLiteral("1")}})));
    ASSERT_FALSE(t.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Analiza sprzedaży fakturowanej"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("7 - Sklep Pod Świerkiem")));
    EXPECT_TRUE(t.contains(QStringLiteral("8 - Zakłady Żółć GmbH")));
    // Item A: two invoices and the correction, which takes one unit back.
    EXPECT_TRUE(t.contains(QStringLiteral("1 A szt 4,000 245,99 199,99 46,00")));
    // Group totals and the closing line both begin with "Razem ", so the closing one is subtracted
    // and client 7's total is left.
    EXPECT_EQ(t.count(QStringLiteral("Razem ")) - t.count(QStringLiteral("Razem zestawienie")), 1);
    // Client 7 has 4 of A, 1.255 of K and 1 of B, which makes 6.255.
    EXPECT_TRUE(t.contains(QStringLiteral("Razem 4,000")) || t.contains(QStringLiteral("Razem 6,255")));
    // The two pieces of client 8 come on top: 6.255 + 2 = 8.255, 315.34 + 12.30 = 327.64 gross and
    // 262.49 + 10.00 = 272.49 net.
    EXPECT_TRUE(t.contains(QStringLiteral("Razem zestawienie 8,255 327,64 272,49 55,15")));

    // The best-selling item by value, without groups.
    const QString r = Squeeze(statement(QStringLiteral("Analiza sprzedaży fakturowanej"), QStringLiteral("TR_SprzInd"),
                                        itemParams({{QStringLiteral("SprzInd_Ilosc"), QStringLiteral("1")},
                                                    {QStringLiteral("SprzInd_Kryt"), QStringLiteral("2")},
                                                    {QStringLiteral("SprzInd_Nazwa"), QStringLiteral("ow")}})));
    // SprzInd_Ilosc gives the length of the list, and SprzInd_Kryt at 2 ranks the items by value.
    EXPECT_TRUE(r.contains(QStringLiteral("- 1 najlepiej sprzedajacych się indeksów wg wartości"))) << r.toStdString();
    EXPECT_TRUE(r.contains(QStringLiteral("na nazwę: %ow%")));
    // Item A comes first, so the closing line shows A alone: 2 + 3 - 1 = 4 pieces and 200.00 +
    // 99.99 - 100.00 = 199.99 net.
    EXPECT_TRUE(r.contains(QStringLiteral("Razem zestawienie 4,000 245,99 199,99")));
}

// The deviation statement runs for item A alone. The composite analysis runs after a component has
// been given to A, and shows that component under its main item.
TEST_F(RegisterTest, DeviationsAndTheCompositeAnalysis) {
    const QString d =
        Squeeze(statement(QStringLiteral("Rozliczenie odchyleń w sprzedaży"), QStringLiteral("TR_OdchSprz"),
                          itemParams({{QStringLiteral("SprzInd_Indeks"), QStringLiteral("A")}})));
    ASSERT_FALSE(d.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(d.contains(QStringLiteral("- wybrany indeks: A"))) << d.toStdString();
    // No central price list: its deviation has no percentage rather than a division by zero.
    EXPECT_TRUE(d.contains(QStringLiteral("1 A 4,000 199,99 199,99")));
    EXPECT_TRUE(d.contains(QStringLiteral("Razem zestawienie 4,000 199,99 199,99")));

    // A single component: each unit of A stands for 2 of B, at 60 % of A's value.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslSkladoweIndeksu (ID, WK, Indeks, RodzajWydruku, Wydajnosc) VALUES (1, 1, 'A', 0, 1);
        INSERT INTO tslSkladoweIndeksuSzcz (ID, WK, Indeks, Ilosc, ProcentUdzialu) VALUES (1, 1, 'B', 2, 60);
    )"));
    const QString k = Squeeze(statement(QStringLiteral("Analiza sprzedaży złożonej"), QStringLiteral("TR_SprzIndKal"),
                                        itemParams({{QStringLiteral("WK"), QStringLiteral("1")},
                                                    {QStringLiteral("SprzInd_KrytKal"), QStringLiteral("1")}})));
    ASSERT_FALSE(k.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(k.contains(QStringLiteral("Analiza sprzedaży złożonej"))) << k.toStdString();
    // A's share of the statement's net 262.49, and its component B at 60 % of its price, twice its quantity.
    EXPECT_TRUE(k.contains(QStringLiteral("A szt 4,000")));
    // The last figure is the share of the net: 199.99 of 262.49 is 76.19 %.
    EXPECT_TRUE(k.contains(QStringLiteral("245,99 199,99 50,00 76,19")));
    // 4 of A times 2 gives 8 of B. 60 % of 245.99 is 147.59 gross, and 60 % of 199.99 is 119.99
    // net.
    EXPECT_TRUE(k.contains(QStringLiteral("-B szt 8,000")));
    EXPECT_TRUE(k.contains(QStringLiteral("147,59 119,99")));
    // Components are parts of their main items and stay out of the totals.
    EXPECT_TRUE(k.contains(QStringLiteral("Razem zestawienie 6,255 0,000 315,34 262,49"))) << k.toStdString();
}

// Runs four statements on data that grows as the test goes on, so the order counts: the advance
// added first is also part of the totals by user at the end.
TEST_F(RegisterTest, AdvancesDuplicatesAndSalesByUser) {
    // An advance invoice of 100 net at 23 %, settled by FV 1.
    const QString zal = sale(QStringLiteral("FaVat"), 30, QStringLiteral("2024-03-01"));
    saleLine(boundIssue(zal, QStringLiteral("2024-03-01")), QStringLiteral("USL"), QStringLiteral("1"),
             QStringLiteral("100"), QStringLiteral("23"));
    // The advance is the gross of the line above, 100.00 net and 23.00 tax.
    db().exec(QStringLiteral("UPDATE tblDokSprzedazy SET KwotaZaliczki = 123 WHERE UID = ?"), {zal});
    // The first column takes the settling invoice and the second the advance it uses up.
    db().exec(QStringLiteral("INSERT INTO tblRozliczenieZaliczek (UID_DokSprz, UID_DokSprzItem) VALUES (?, ?)"),
              {fv1, zal});
    const QString r = Squeeze(statement(QStringLiteral("Rejestr sprzedaży szczegółowy- rozliczenie zaliczek"),
                                        QStringLiteral("TR_RejSprz_RozlZal"),
                                        march({{QStringLiteral("Faktura1_TypDok"), QStringLiteral("FaVat")}})));
    ASSERT_FALSE(r.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(r.contains(QStringLiteral("Rejestr sprzedaży - faktury VAT - rozliczenie zaliczek")))
        << r.toStdString();
    EXPECT_TRUE(r.contains(QStringLiteral("(daty wystawienia)")));
    // The invoice, its advance, and what is left to settle, at 23 %.
    EXPECT_TRUE(r.contains(QStringLiteral("23 200,00 46,00 246,00 100,00 23,00 123,00 100,00 23,00 123,00")));
    // Left to settle are 200.00 - 100.00 net, 46.00 - 23.00 tax and 246.00 - 123.00 gross. The
    // advance must also be named by its number.
    EXPECT_TRUE(r.contains(QStringLiteral("FV/30/2024")));
    // The advance register holds the advance alone.
    const QString z = Squeeze(statement(QStringLiteral("Rejestr sprzedaży szczegółowy"), QStringLiteral("TR_RejSprz"),
                                        march({{QStringLiteral("Faktura1_TypDok"), QStringLiteral("FaVat")},
                                               {QStringLiteral("RejestryDruk"), QStringLiteral("3")}})));
    EXPECT_TRUE(z.contains(QStringLiteral("Rejestr sprzedaży - faktury VAT - zaliczki")));
    // With RejestryDruk at 3 neither FV 1 nor FV 2 counts, so the total is that of the advance.
    EXPECT_TRUE(z.contains(QStringLiteral("OGÓŁEM 100,00 23,00 123,00"))) << z.toStdString();

    // A duplicate is no new sale. Its register prints FV 1 with the invoice's own dates and full
    // amounts, together with the day of the duplicate.
    db().exec(QStringLiteral("INSERT INTO tslDuplikaty (FaUID, NrDuplikatu, Data) VALUES (?, 1, '2024-03-12')"), {fv1});
    const QString d =
        Squeeze(statement(QStringLiteral("Rejestr duplikatów szczegółowy"), QStringLiteral("TR_RejSprzDup"),
                          march({{QStringLiteral("RejestryDruk"), QStringLiteral("-1")}})));
    EXPECT_TRUE(d.contains(QStringLiteral("Rejestr wystawionych duplikatów"))) << d.toStdString();
    EXPECT_TRUE(d.contains(QStringLiteral("1 FV/1/2024 05-03-2024 05-03-2024 przelew")));
    EXPECT_TRUE(d.contains(QStringLiteral("12-03-2024")));
    EXPECT_TRUE(d.contains(QStringLiteral("OGÓŁEM 250,20 50,02 300,22")));

    // No warehouse is passed, so all of them count: 262.49 + 10.00 and the advance's 100.00 make
    // 372.49 net, and 315.34 + 12.30 + 123.00 make 450.64 gross.
    const QString u = Squeeze(statement(QStringLiteral("Sprzedaż użytkownikami"), QStringLiteral("TR_SprzLogin"),
                                        {{QStringLiteral("DataOd"), QStringLiteral("01-03-2024")},
                                         {QStringLiteral("DataDo"), QStringLiteral("31-03-2024")},
                                         {QStringLiteral("LoginUz"), QString()}}));
    EXPECT_TRUE(u.contains(QStringLiteral("Sprzedaż użytkownikami"))) << u.toStdString();
    EXPECT_TRUE(u.contains(QStringLiteral("Wszystkie magazyny")));
    // The total passes with the login after the word or without it.
    EXPECT_TRUE(u.contains(QStringLiteral("Razem: kalvero_admin 372,49 78,15 450,64")) ||
                u.contains(QStringLiteral("Razem 372,49 78,15 450,64")));
    // The closing group of every user is "Razem" alone.
    EXPECT_FALSE(u.contains(QStringLiteral("Razem: Ogółem")));
}

// Half a piece makes the fraction visible: 4 of A and 1 of B are there already, so the column
// comes to 5.5 and has to be printed as 5,5.
TEST_F(RegisterTest, PiecesPrintWithTheDecimalComma) {
    const QString par = sale(QStringLiteral("Paragon"), 1, QStringLiteral("2024-03-08"));
    saleLine(boundIssue(par, QStringLiteral("2024-03-08")), QStringLiteral("B"), QStringLiteral("0.5"),
             QStringLiteral("12.30"), QStringLiteral("23"));
    const QString q = Squeeze(
        statement(QStringLiteral("Sprzedaż asortymentowa (ilości)"), QStringLiteral("TR_SprzAsort1"), salesParams()));
    // The pieces are the last column, so 5,5 must stand right before the line break. This relies
    // on Squeeze keeping line breaks.
    EXPECT_TRUE(q.contains(QRegularExpression(QStringLiteral("Towary \\(1\\) [^\\n]* 5,5\\n")))) << q.toStdString();
    EXPECT_FALSE(q.contains(QStringLiteral("5.5"))) << q.toStdString();
}

// Two forms of the assortment statement: one with quantities, and one where a setting blanks the
// cost figures.
TEST_F(RegisterTest, QuantitiesAndHiddenCostColumns) {
    const QString q = Squeeze(
        statement(QStringLiteral("Sprzedaż asortymentowa (ilości)"), QStringLiteral("TR_SprzAsort1"), salesParams()));
    EXPECT_TRUE(q.contains(QStringLiteral("Informacja o sprzedaży asortymentowej (z ilościami)"))) << q.toStdString();
    // Items A and B in pieces, K in kilograms.
    EXPECT_TRUE(q.contains(QStringLiteral("Towary (1) 315,34 262,49 52,85")));
    // All quantities together, 6.255, print rounded as 6,26, the 1.255 kg of K as 1,26, and the
    // pieces as 5, from 4 of A and 1 of B.
    EXPECT_TRUE(q.contains(QStringLiteral("6,26 6,26 1,26 5")));
    // The setting stays in force until it is written again, so it is put back as soon as the text
    // has been read, before the checks.
    WriteRegValue(QStringLiteral("Config"), QStringLiteral("UkryjCenyEwid"), QStringLiteral("1"));
    const QString h =
        Squeeze(statement(QStringLiteral("Sprzedaż asortymentowa"), QStringLiteral("TR_SprzAsort"), salesParams()));
    WriteRegValue(QStringLiteral("Config"), QStringLiteral("UkryjCenyEwid"), QStringLiteral("0"));
    // The captions stay, the cost, difference and percentage print nothing.
    EXPECT_TRUE(h.contains(QStringLiteral("cen ewid."))) << h.toStdString();
    // The line break right after the tax is what counts, since it shows that no cost figure
    // follows. Either the group's row or the closing row may prove it.
    EXPECT_TRUE(h.contains(QStringLiteral("Towary (1) 315,34 262,49 52,85\n")) ||
                h.contains(QStringLiteral("Razem zestawienie 315,34 262,49 52,85\n")));
    EXPECT_FALSE(h.contains(QStringLiteral("256,23")));
}

} // namespace
