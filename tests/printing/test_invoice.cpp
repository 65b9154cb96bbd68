/*
 * Enters sales documents in a test database, prints them through the invoice layouts and searches
 * the resulting text for what a reader of the paper should see. A test first creates a sale, binds
 * a warehouse issue to it and puts the goods lines on that issue, then adjusts columns by SQL, and
 * prints last, since the layout reads what is stored at that moment. The text returned by print is
 * searched for most captions and rows, while m_prepared gives the text page by page. Expected sums
 * are written out or taken from the database's own VAT routine.
 */
#include "DocPrintFixture.h"

#include "U_Globals.h"
#include "U_PrintingDb.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kalvero;
using kalvero::test::DocPrintTest;
using kalvero::test::Squeeze;

namespace {

class InvoiceTest : public DocPrintTest {
protected:
    // The parameters are strings, and the document is found by its UID: a correction numbered 3 is
    // printed with NrDok still at 12 and yet shows FV/3/2024. NrDok must be present all the same,
    // because leaving it out gives the parameter error.
    QVariantMap params(const QString& uid, const QString& duplicate = QStringLiteral("0")) {
        return {{QStringLiteral("NrMag"), QStringLiteral("1")},
                {QStringLiteral("Faktura1_TypDok"), QStringLiteral("FaVat")},
                {QStringLiteral("NrDok"), QStringLiteral("12")},
                {QStringLiteral("DokSprz_UID"), uid},
                {QStringLiteral("Duplikat"), duplicate}};
    }

    // An invoice of three rates: A 2 x 100.00 less 10 % at 23 %, K 1.255 kg x 40.00 at 8 %, a service at "zw".
    QString threeRates(const QString& typ = QStringLiteral("FaVat")) {
        // The totals that the tests rely on: A is 2 x 90.00 = 180.00 net and 41.40 VAT, K is 1.255
        // x 40.00 = 50.20 net and 4.016, rounded to 4.02, VAT, and the service is 50.00 without
        // VAT. Together that makes 280.20 net, 45.42 VAT and 325.62 gross. Changing a line here
        // shifts the figures expected in several tests.
        const QString fa = sale(typ, 12);
        // The goods lines hang on the warehouse issue and not on the sale, so the caller gets the
        // sale's UID and reaches the issue through UID_DokSprzedazy.
        const QString wz = boundIssue(fa);
        saleLine(wz, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("100"), QStringLiteral("23"),
                 QStringLiteral("10"));
        saleLine(wz, QStringLiteral("K"), QStringLiteral("1.255"), QStringLiteral("40"), QStringLiteral("8"));
        saleLine(wz, QStringLiteral("USL"), QStringLiteral("1"), QStringLiteral("50"), QStringLiteral("zw"));
        return fa;
    }

    // Keeps the PDF for a look when KALVERO_KEEP_PDF names a folder.
    void keep(const QString& formClass, const QString& name) {
        // An unset variable reads as an empty string, so nothing is copied. QFile::copy does not
        // overwrite, so a PDF kept by an earlier run stays until it is removed. Call this right
        // after the print it belongs to, since the PDF is named after the form and several tests
        // print the same one.
        const QString dir = QProcessEnvironment::systemEnvironment().value(QStringLiteral("KALVERO_KEEP_PDF"));
        if (!dir.isEmpty())
            QFile::copy(m_dir.filePath(formClass + QStringLiteral(".pdf")), dir + QLatin1Char('/') + name);
    }
};

} // namespace

TEST_F(InvoiceTest, SeveralRatesADiscountAndACurrencyLine) {
    const QString fa = threeRates();
    // Gives the sale a row for every discount in the dictionary: 20 for "Rabat stały", which is
    // the 10 % off 2 x 100.00, and 0 for the rest. The zero rows are needed to show that the
    // printout skips them.
    db().exec(QStringLiteral("INSERT INTO tslUdzieloneUpusty (UIDDokSprzedazy, IDUpustu, KwotaUpustu, ProcentUpustu) "
                             "SELECT ?, ID, CASE Nazwa WHEN 'Rabat stały' THEN 20 ELSE 0 END, Procent FROM tslUpusty"),
              {fa});
    // Currency, rate and rate table are stored on the issue, not on the sale, so the row is picked
    // by the sale it is bound to.
    db().exec(QStringLiteral("UPDATE tblDokTrans SET Waluta = 'EUR', Kurs = 4.1234, DzienTabeli = '2024-03-04', "
                             "NrTabeli = '045/A/NBP/2024' WHERE UID_DokSprzedazy = ?"),
              {fa});
    db().exec(QStringLiteral("UPDATE tblDokSprzedazy SET Opis = 'Dziękujemy za zakupy' WHERE UID = ?"), {fa});
    const QString text = print(QStringLiteral("TR_Faktura_1"), params(fa));
    keep(QStringLiteral("TR_Faktura_1"), QStringLiteral("faktura.pdf"));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    // Stops the test here if the page count is wrong, because the checks below read page 0 and
    // expect no continuation marks.
    ASSERT_EQ(m_pages, 1);
    const QString t = Squeeze(text);
    // The rows are written with single blanks between the columns, so they are compared with the
    // squeezed text. A line reads quantity, unit, price, discount, discounted price, net, rate,
    // VAT, gross. The payment date is the issue date plus 14 days, 5 March to 19 March.
    for (const char* s : {"SPRZEDAWCA:",
                          "Hurtownia Łąka",
                          "90-001 Łódź, ul. Polna 5",
                          "NIP: 725-10-20-304",
                          "Faktura nr FV/12/2024",
                          "(na podst. WZ nr: 1 (201))",
                          "ODBIORCA:",
                          "(7) Sklep Pod Świerkiem",
                          "30-002 Kraków, ul. Leśna 3",
                          "NABYWCA:",
                          "(8) Zakłady Żółć GmbH",
                          "Nasz ID: SW-7",
                          "Transport: własny",
                          "Płatność: przelew w terminie do 19-03-2024 (tj. 14 dni)",
                          "Bank: Bank Spółdzielczy w Łodzi, Konto: 12 1020 3040 0000 1111 2222 3333",
                          "Data wyst.: 05-03-2024",
                          "Data dostawy/wykonania usługi: 05-03-2024",
                          "1 Towar A A 2 szt 100,00 10,00 90,00 180,00 23 41,40 221,40",
                          "2 Kawa ziarnista palona K 1,255 kg 40,00 0,00 40,00 50,20 8 4,02 54,22",
                          "3 Usługa USL 1 szt 50,00 0,00 50,00 50,00 zw 0,00 50,00",
                          "RAZEM: 4,255",
                          "280,20",
                          "180,00 23 41,40 221,40",
                          "50,20 8 4,02 54,22",
                          "50,00 zw 0,00 50,00",
                          "RAZEM: EUR 280,20 45,42 325,62",
                          "Udzielone upusty: Rabat stały 20,00 (10,0%)",
                          "Dziękujemy za zakupy",
                          "Jan Odbiorca",
                          "Towar wydał:",
                          "Towar odebrał:"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    // The issuer is the login that saved the document.
    EXPECT_TRUE(t.contains(db().scalar(QStringLiteral("SELECT session_user::text")).toString()));
    // The zero discount is left out; the currency line converts the gross total at the document's rate.
    EXPECT_FALSE(t.contains(QStringLiteral("Promocja")));
    // The blank before the closing bracket belongs to the amount in words, which ends with one
    // after the fraction.
    EXPECT_TRUE(m_prepared[0].contains(QStringLiteral("Do zapłaty: 325,62 EUR (trzysta dwadzieścia pięć 62/100 )")));
    // 325.62 x 4.1234 = 1342.6615, printed as 1342,66.
    EXPECT_TRUE(m_prepared[0].contains(
        QStringLiteral("(razem zł: 1342,66 wg kursu 4,1234 z dnia 04-03-2024 tab. nr. 045/A/NBP/2024)")));
    EXPECT_FALSE(t.contains(QStringLiteral("Kontynuacja")));
    EXPECT_FALSE(t.contains(QStringLiteral("Dokończenie")));

    // The printed VAT summary is the database's own, to the grosz.
    const DbRows vat = db().exec(QStringLiteral("SELECT sum(WB)::text AS b, sum(WB - WN)::text AS v "
                                                "FROM rp_DokSprzedazy_VAT(?, 0, 1)"),
                                 {fa});
    // WB is the gross value and WB - WN the VAT in this net-priced call, so the two sums must meet
    // the 325,62 and 45,42 found on paper.
    EXPECT_EQ(vat.first().str(QStringLiteral("b")), QStringLiteral("325.62"));
    EXPECT_EQ(vat.first().str(QStringLiteral("v")), QStringLiteral("45.42"));
}

// The correction turns 2 pieces into 1 at 100.00 and 23 %. It is stored as two lines on its own
// issue, one for the state before and one for the state after, and the printout has to group them
// and work out the change.
TEST_F(InvoiceTest, ACorrectionPrintsWasAndShouldBeGroups) {
    const QString fa = sale(QStringLiteral("FaVat"), 12, QStringLiteral("2024-03-05"));
    const QString wz = boundIssue(fa);
    // The UID of the sold line is kept because both lines of the correction refer to it.
    const QString sold =
        saleLine(wz, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("100"), QStringLiteral("23"));
    const QString kor = sale(QStringLiteral("FaKor"), 3, QStringLiteral("2024-04-02"));
    db().exec(QStringLiteral("UPDATE tblDokSprzedazy SET PrzyczynaKorekty = 'Zwrot towaru' WHERE UID = ?"), {kor});
    const QString wzk = boundIssue(kor, QStringLiteral("2024-04-02"));
    // Ties the correction's issue to the corrected invoice; the number and dates in "Do faktury
    // nr" come through this link.
    db().exec(QStringLiteral("UPDATE tblDokTrans SET DokSprz_UID = ?, TypKorekty = 1 WHERE UID = ?"), {fa, wzk});
    // The argument -1 marks the line as the state before, "Było", and 1 in the next call as the
    // state after, "Winno być". Both quantities are given as positive numbers.
    saleLine(wzk, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("100"), QStringLiteral("23"),
             QStringLiteral("0"), -1, sold);
    saleLine(wzk, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("23"),
             QStringLiteral("0"), 1, sold);

    const QString t = Squeeze(print(QStringLiteral("TR_Faktura_1"), params(kor)));
    keep(QStringLiteral("TR_Faktura_1"), QStringLiteral("korekta.pdf"));
    EXPECT_TRUE(t.contains(QStringLiteral("Faktura korekta nr FV/3/2024"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Do faktury nr FV/12/2024 z dnia 05-03-2024 data dostawy 05-03-2024")));
    const int was = t.indexOf(QStringLiteral("Było")), shouldBe = t.indexOf(QStringLiteral("Winno być"));
    // A caption that is missing has index -1, so this has to hold before the order of the two
    // groups means anything.
    ASSERT_GE(was, 0);
    ASSERT_GT(shouldBe, was);
    // Each group prints its lines as the invoice says them, quantities and values alike, and closes with its sums.
    EXPECT_TRUE(t.contains(QStringLiteral("1 Towar A A 2 szt 100,00 0,00 100,00 200,00 23 46,00 246,00")))
        << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("2 Towar A A 1 szt 100,00 0,00 100,00 100,00 23 23,00 123,00")));
    EXPECT_TRUE(t.contains(QStringLiteral("R-M: 2 200,00")));
    EXPECT_TRUE(t.contains(QStringLiteral("R-M: 1 100,00")));
    // "RAZEM:" is the change, "Winno być" less "Było": the correction lowers the invoice.
    EXPECT_TRUE(t.contains(QStringLiteral("RAZEM: -1 -100,00")));
    // The change is 123.00 - 246.00 = -123.00 gross. The sign picks the wording, "Uznajemy Was"
    // for a decrease, and the amount itself is printed without a minus, in figures and in words.
    EXPECT_TRUE(m_prepared[0].contains(QStringLiteral("Uznajemy Was: 123,00 ZŁ (sto dwadzieścia trzy 00/100 )")));
    EXPECT_TRUE(t.contains(QStringLiteral("Przyczyna korekty: Zwrot towaru")));

    // A correction of a correction, and one of a period, name their reference so.
    db().exec(QStringLiteral("UPDATE tblDokSprzedazy SET Typ = 'FaKor' WHERE UID = ?"), {fa});
    // Nothing but the type of the corrected document was changed, so the caption has to follow
    // that document's type and not the correction's.
    EXPECT_TRUE(Squeeze(print(QStringLiteral("TR_Faktura_1"), params(kor)))
                    .contains(QStringLiteral("Do faktury korekty nr FV/12/2024")));
    // A period correction has no single invoice behind it: the link is cleared, and the two date
    // columns now hold the first and last day of the period.
    db().exec(QStringLiteral("UPDATE tblDokTrans SET TypKorekty = 2, DokSprz_UID = NULL, "
                             "DokSprz_DataWyst = '2024-01-01', DokSprz_DataSprz = '2024-03-31' WHERE UID = ?"),
              {wzk});
    const QString period = Squeeze(print(QStringLiteral("TR_Faktura_1"), params(kor)));
    EXPECT_TRUE(period.contains(QStringLiteral("Korygowany okres od 01-01-2024 do 31-03-2024")));
    // The EU layout does not tell a period apart.
    EXPECT_TRUE(Squeeze(print(QStringLiteral("TR_Faktura_2"), params(kor))).contains(QStringLiteral("Do faktury nr ")));
}

// The wording depends on the issue date of the correction, not of the invoice, which is from
// November 2012 in each case. 31 December 2012 is the last day with the old words and 1 January
// 2013 the first with the new. The layout for documents up to 2013 keeps the old words even for
// the later date.
TEST_F(InvoiceTest, CorrectionsUpToTheEndOf2012SayDataSprzed) {
    const struct {
        const char* issued;
        const char* form;
        const char* word;
    } cases[] = {{"2012-12-31", "TR_Faktura_1", " data sprzed. "},
                 {"2013-01-01", "TR_Faktura_1", " data dostawy "},
                 {"2013-01-01", "TR_Faktura_1_do_2013", " data sprzed. "}};
    const QString fa = sale(QStringLiteral("FaVat"), 12, QStringLiteral("2012-11-05"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.issued);
        const QString kor = sale(QStringLiteral("FaKor"), 3, QString::fromLatin1(c.issued));
        const QString wzk = boundIssue(kor, QString::fromLatin1(c.issued));
        db().exec(QStringLiteral("UPDATE tblDokTrans SET DokSprz_UID = ? WHERE UID = ?"), {fa, wzk});
        // A price of 0 brings the correction to 0.00, the border between crediting and charging
        // that is checked at the end of the loop.
        saleLine(wzk, QStringLiteral("USL"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("23"));
        const QString t = print(QString::fromLatin1(c.form), params(kor));
        // The text is not squeezed here, so the blanks around each word in the table have to match
        // those between the two dates.
        EXPECT_TRUE(t.contains(QStringLiteral("z dnia 05-11-2012") + QString::fromLatin1(c.word) +
                               QStringLiteral("05-11-2012")))
            << t.toStdString();
        // A correction of 0.00 charges.
        EXPECT_TRUE(m_prepared[0].contains(QStringLiteral("Obciązamy Was: 0,00 ZŁ")));
    }
}

// One invoice goes through five layouts, so a difference in the text comes from the layout and not
// from the data. Every optional field is filled in beforehand, which gives the hasNot lists their
// point: a caption is missing because the layout omits it, not because its value is empty.
TEST_F(InvoiceTest, EachLayoutPrintsItsOwnDifferences) {
    const QString fa = threeRates();
    // Turns on the split payment note, which TR_Faktura_1 and TR_Faktura_3 print and the other
    // three leave out.
    db().exec(QStringLiteral("UPDATE tblDokSprzedazy SET pp = true WHERE UID = ?"), {fa});
    // Transport, transaction and delivery terms are printed in full on TR_Faktura_2, while
    // TR_Faktura_1 has to stay silent about the transport code although it is set.
    db().exec(QStringLiteral("UPDATE tblDokTrans SET KodRodzajuTransportu = '3', KodTransakcjiWewn = '11', "
                             "KodWarunkowDostaw = 'DAP', KodWarunkowDostawMiejsce = 'Berlin', "
                             "TransakcjaTrojstronna = true WHERE UID_DokSprzedazy = ?"),
              {fa});
    const struct {
        const char* form;
        std::vector<const char*> has, hasNot;
    } cases[] = {
        {"TR_Faktura_1",
         {"Faktura nr FV/12/2024", "MECHANIZM PODZIELONEJ PŁATNOŚCI", "NIP: 725-10-20-304",
          "Imię i nazwisko, podpis osoby upoważnionej do wystawienia faktury"},
         {"SWIFT", "Kod CN", "NIP: PL", "Art.41", "Kod rodzaju transportu"}},
        {"TR_Faktura_3",
         {"Faktura nr FV/12/2024", "Kod CN", "09011100", "MECHANIZM PODZIELONEJ PŁATNOŚCI", "SWIFT: BSLOPLPW"},
         {"NIP: PL", "Art.41"}},
        {"TR_Faktura_2",
         {"NIP: PL 7251020304", "30-002 Kraków, ul. Leśna 3 Polska", "10115 Berlin, ul. Hauptstraße 1 Niemcy",
          "SWIFT: BSLOPLPW", "Kod rodzaju transportu: 3", "Kod transakcji wewnętrznej: 11",
          "Transakcja trójstronna: Tak", "Warunki dostawy: DAP Berlin", "Kod CN Nazwa", "Art.41 ust3", "Wystawił",
          "Odebrał", "Ewa Księgowa"},
         {"MECHANIZM", "upoważnionej"}},
        {"TR_Faktura_1_do_2013",
         {"Faktura VAT nr FV/12/2024", "Indeks PKWiU", "10.83.11", "Data sprz.: 05-03-2024",
          "upoważnionej do wystawienia faktury VAT", "uprawnionej do otrzymania faktury VAT", "Ewa Księgowa"},
         {"MECHANIZM", "SWIFT", "NIP: PL", "Data dostawy/wykonania"}},
        {"TR_Faktura_2_do_2013",
         {"Faktura VAT nr FV/12/2024", "NIP: PL 7251020304", "Art.41 ust3", "Kod rodzaju transportu: 3"},
         {"SWIFT", "MECHANIZM"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const QString t = Squeeze(print(QString::fromLatin1(c.form), params(fa)));
        keep(QString::fromLatin1(c.form), QString::fromLatin1(c.form) + QStringLiteral(".pdf"));
        for (const char* s : c.has)
            EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
        for (const char* s : c.hasNot)
            EXPECT_FALSE(t.contains(QString::fromUtf8(s))) << s;
        // The payer comes first on EU invoices.
        const bool eu = QByteArray(c.form).startsWith("TR_Faktura_2");
        // One comparison serves both kinds: the payer must stand before the recipient on EU
        // layouts and after it on the others.
        EXPECT_EQ(t.indexOf(QStringLiteral("NABYWCA:")) < t.indexOf(QStringLiteral("ODBIORCA:")), eu);
    }
}

// A sale of type FaVatPar prints the same lines from the gross side. For A the price is 100.00 x
// 1.23 = 123.00, less 10 % 110.70, times two 221.40 gross; taking off 41.40 VAT leaves 180.00 net
// in the last column.
TEST_F(InvoiceTest, AReceiptBasedInvoicePrintsGrossPrices) {
    const QString fa = threeRates(QStringLiteral("FaVatPar"));
    const QString t = Squeeze(print(QStringLiteral("TR_Faktura_1"), params(fa)));
    EXPECT_TRUE(t.contains(QStringLiteral("brutto brutto brutto % netto"))) << t.toStdString();
    // Gross mode: the first value column is gross, the last net; the amount due is still the gross total.
    EXPECT_TRUE(t.contains(QStringLiteral("1 Towar A A 2 szt 123,00 10,00 110,70 221,40 23 41,40 180,00")));
    // With 1 as the second argument the WN column adds up to the gross total, where the net-priced
    // call with 0 has it in WB. The amount is read from the database so that the rounding is its
    // own.
    const DbRows vat = db().exec(QStringLiteral("SELECT sum(WN)::text AS b FROM rp_DokSprzedazy_VAT(?, 1, 1)"), {fa});
    const QString gross = vat.first().str(QStringLiteral("b")).replace(QLatin1Char('.'), QLatin1Char(','));
    EXPECT_TRUE(m_prepared[0].contains(QStringLiteral("Do zapłaty: ") + gross + QStringLiteral(" ZŁ")))
        << m_prepared[0].toStdString();
}

// Ninety lines of 10.00 make 900.00 net and, with 23 % VAT, the 1107.00 due on the last page. The
// count is there to force a page break; how many lines fit on a page is not fixed by the test.
TEST_F(InvoiceTest, AMultiPageInvoiceCarriesItsNetSum) {
    const QString fa = sale(QStringLiteral("FaVat"), 12);
    const QString wz = boundIssue(fa);
    for (int i = 0; i < 90; ++i)
        saleLine(wz, i % 2 ? QStringLiteral("A") : QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("10"),
                 QStringLiteral("23"));
    print(QStringLiteral("TR_Faktura_1"), params(fa));
    // With a single page the loop below would not run once and the carried sums would go
    // unchecked.
    ASSERT_GE(m_pages, 2);
    const QRegularExpression out(QStringLiteral("do przeniesienia kwota netto: (\\d+,\\d\\d)"));
    const QRegularExpression in(QStringLiteral("przeniesiona z poprzedniej strony: (\\d+,\\d\\d)"));
    // Compares each page with the next one, so the last page is reached only as the receiving
    // side.
    for (int p = 0; p + 1 < m_pages; ++p) {
        const auto o = out.match(m_prepared[p]), i = in.match(m_prepared[p + 1]);
        ASSERT_TRUE(o.hasMatch() && i.hasMatch()) << p;
        EXPECT_EQ(o.captured(1), i.captured(1));
        // Two zeros would be equal as well, so the carried sum must also be a real one.
        EXPECT_NE(o.captured(1), QStringLiteral("0,00"));
        // Continuation pages repeat the document number and the column heads.
        EXPECT_TRUE(m_prepared[p + 1].contains(QStringLiteral("nr FV/12/2024")));
        EXPECT_TRUE(m_prepared[p + 1].contains(QStringLiteral("Cena zbyt")));
    }
    EXPECT_FALSE(m_prepared[0].contains(QStringLiteral("Kontynuacja dokumentu")));
    EXPECT_FALSE(m_prepared.last().contains(QStringLiteral("Dokończenie na następnej stronie")));
    EXPECT_TRUE(m_prepared.last().contains(QStringLiteral("Do zapłaty: 1107,00 ZŁ")));
}

TEST_F(InvoiceTest, DuplicatesAndUnreadableParameters) {
    const QString fa = threeRates();
    // Enters a duplicate dated 6 March in the register. The printout shows the mark only when the
    // working date in the global settings is that same day, so DataPracy has to be set before each
    // print.
    InsertDuplicate(db(), fa, QStringLiteral("kasjer"), QDate(2024, 3, 6));
    G().DataPracy = QDate(2024, 3, 6);
    EXPECT_TRUE(print(QStringLiteral("TR_Faktura_1"), params(fa, QStringLiteral("1")))
                    .contains(QStringLiteral("DUPLIKAT nr 1 z dnia 06-03-2024")));
    G().DataPracy = QDate(2024, 3, 7); // no register row on that day: no mark
    EXPECT_FALSE(
        print(QStringLiteral("TR_Faktura_1"), params(fa, QStringLiteral("1"))).contains(QStringLiteral("DUPLIKAT")));
    EXPECT_FALSE(
        print(QStringLiteral("TR_Faktura_1"), params(fa, QStringLiteral("x"))).contains(QStringLiteral("DUPLIKAT")));

    QVariantMap bad = params(fa);
    // The UID alone would be enough to find the invoice, but a missing parameter stops the data
    // altogether: exactly one message, and neither the document number nor the firm on the page.
    bad.remove(QStringLiteral("NrDok"));
    const QString empty = print(QStringLiteral("TR_Faktura_1"), bad);
    EXPECT_EQ(m_messages, QStringList{ParamsErrorText});
    EXPECT_FALSE(empty.contains(QStringLiteral("FV/12/2024")));
    EXPECT_FALSE(empty.contains(QStringLiteral("Hurtownia")));
    // A warehouse without its row keeps the seller's design captions.
    QVariantMap noWarehouse = params(fa);
    // No warehouse 99 exists, so the seller's data cannot be found. That is no parameter error,
    // and the document itself is still printed.
    noWarehouse[QStringLiteral("NrMag")] = QStringLiteral("99");
    const QString t = print(QStringLiteral("TR_Faktura_1"), noWarehouse);
    EXPECT_TRUE(m_prepared[0].contains(QStringLiteral("Nazwa firmy")) &&
                m_prepared[0].contains(QStringLiteral("Adres firmy")));
    EXPECT_TRUE(t.contains(QStringLiteral("FV/12/2024")));
}

TEST_F(InvoiceTest, AFirmWithoutItsOwnBankAccountPrintsNoBankLine) {
    // The rows must go before printing. The whole line has to vanish, labels included, while the
    // name and address above it stay.
    db().exec(QStringLiteral("DELETE FROM tslBankiWlasne"));
    const QString fa = threeRates();
    const QString t = Squeeze(print(QStringLiteral("TR_Faktura_1"), params(fa)));
    keep(QStringLiteral("TR_Faktura_1"), QStringLiteral("faktura_bez_banku.pdf"));
    EXPECT_TRUE(t.contains(QStringLiteral("Hurtownia Łąka"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("90-001 Łódź, ul. Polna 5")));
    EXPECT_FALSE(t.contains(QStringLiteral("Bank:"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Konto:")));
}
