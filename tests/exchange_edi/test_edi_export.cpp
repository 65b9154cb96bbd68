// The EDI invoice export: an invoice and a correcting invoice as "Document-Invoice" files compared element by element
// with references, the file name, the number filter, and the window's run: an existing file stops it and counts
// nothing, a read-only window refuses.
#include "FU_Dialog.h"
#include "FU_Export.h"
#include "FU_Import.h"
#include "FU_Search.h"
#include "FU_tbl_DokSprzedazy.h"
#include "ProgramHarness.h"
#include "SalesFixture.h"
#include "TestPaths.h"
#include "U_DataSet.h"
#include "U_EdiExport.h"
#include "U_ExportToXML.h"
#include "U_Globals.h"
#include "U_Languages.h"
#include "U_SalesDb.h"
#include "U_SysVars.h"
#include "U_WinManager.h"
#include "Waits.h"

#include <QApplication>
#include <QDomDocument>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace kalvero::test {
namespace {

// Every element with text as "path=text", in document order.
void flatten(const QDomElement& e, const QString& path, QStringList& out) {
    // The root's path is its bare tag name, so flattened lines start with the document element.
    // That is why the tests prepend "Document-Invoice/" to their references before comparing.
    const QString p = path.isEmpty() ? e.tagName() : path + QLatin1Char('/') + e.tagName();
    bool children = false;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        // A flag rather than a text check decides what is a leaf: an element without children is
        // written even when its text is empty, as "path=", so a missing element and an empty one
        // compare differently.
        children = true;
        flatten(c, p, out);
    }
    if (!children)
        out << p + QLatin1Char('=') + e.text();
}

// Parses the XML and starts the walk at its root. A parse failure is recorded as a test failure
// but does not stop the function, so the comparison that follows fails as well.
QStringList flatten(const QByteArray& xml) {
    QDomDocument d;
    EXPECT_TRUE(d.setContent(xml));
    QStringList out;
    flatten(d.documentElement(), QString(), out);
    return out;
}

// The references are namespace constants, built before a test has a database, so what is known
// only at run time stands as {Y} and {NR} until expand() fills it in. The due date is the invoice
// date plus the term: 10 March + 14 days = 24 March.
const QStringList InvoiceHead{
    "Invoice-Header/InvoiceNumber=FV{NR}",
    "Invoice-Header/InvoiceDate={Y}-03-10",
    "Invoice-Header/SalesDate={Y}-03-10",
    "Invoice-Header/InvoiceCurrency=PLN",
    "Invoice-Header/InvoicePaymentDueDate={Y}-03-24",
    "Invoice-Header/InvoicePaymentTerms=14",
};
// The order date is the ZamowienieZDnia that SetUp writes, 1 March. It differs from the issue date
// and from the requested date of 12 March, so a mix-up of the three shows.
const QStringList OrderAndDelivery{
    "Invoice-Header/Order/BuyerOrderNumber=ZAM/7",
    "Invoice-Header/Order/BuyerOrderDate={Y}-03-01",
    "Invoice-Header/Delivery/DeliveryLocationNumber=5900000000005",
};
const QStringList DeliveryRest{
    "Invoice-Header/Delivery/Name=Piekarnia Kłos", "Invoice-Header/Delivery/StreetAndNumber=Polna 5",
    "Invoice-Header/Delivery/CityName=Poznań",     "Invoice-Header/Delivery/PostalCode=61-100",
    "Invoice-Header/Delivery/Country=PL",
};
// Buyer and payer are both client 5 in these tests, so one builder serves both and only the
// element name of the role differs.
QStringList Party(const char* role) {
    const QString r = QString::fromLatin1(role);
    return {"Invoice-Parties/" + r + "/ILN=5900000000005",   "Invoice-Parties/" + r + "/TaxID=222-222-22-22",
            "Invoice-Parties/" + r + "/Name=Piekarnia Kłos", "Invoice-Parties/" + r + "/StreetAndNumber=Polna 5",
            "Invoice-Parties/" + r + "/CityName=Poznań",     "Invoice-Parties/" + r + "/PostalCode=61-100",
            "Invoice-Parties/" + r + "/Country=PL"};
}
// The account number is the '12 3456-7890' of SetUp with its blank and dash taken out. CodeByBuyer
// is the A1 that SetUp stores on the buyer, client 5, while the ILN is that of client 1.
const QStringList Seller{
    "Invoice-Parties/Seller/ILN=5900000000001",
    "Invoice-Parties/Seller/TaxID=111-111-11-11",
    "Invoice-Parties/Seller/AccountNumber=1234567890",
    "Invoice-Parties/Seller/CodeByBuyer=A1",
    "Invoice-Parties/Seller/Name=Firma własna",
    "Invoice-Parties/Seller/StreetAndNumber=Długa 1",
    "Invoice-Parties/Seller/CityName=Poznań",
    "Invoice-Parties/Seller/PostalCode=60-001",
    "Invoice-Parties/Seller/Country=PL",
};
// One line item: number, item, quantity, price, rate, tax and net.
QStringList Item(int nr, const QString& indeks, const QString& q, const QString& c, const QString& rate,
                 const QString& vat, const QString& net) {
    // The entries stand in file order because the comparison goes by position. The description is
    // derived from the index without its first letter: "V23" gives "Towar 23".
    const QString p = QStringLiteral("Invoice-Lines/Line/Line-Item/");
    // SetUp gives a bar code, a buyer's item code and a PKWiU number to V23 alone. Other items
    // must still have those three elements, but with empty text.
    const bool v23 = indeks == QLatin1String("V23");
    return {p + "LineNumber=" + QString::number(nr),
            p + "EAN=" + (v23 ? "5901234123457" : ""),
            p + "BuyerItemCode=" + (v23 ? "CHL-9" : ""),
            p + "SupplierItemCode=" + indeks,
            p + "ItemDescription=Towar " + indeks.mid(1),
            p + "ItemType=CU",
            p + "InvoiceQuantity=" + q,
            p + "UnitOfMeasure=PCE",
            p + "InvoiceUnitNetPrice=" + c,
            p + "TaxRate=" + rate,
            p + "TaxCategoryCode=S",
            p + "TaxReference/ReferenceType=PKWIU",
            p + "TaxReference/ReferenceNumber=" + (v23 ? "10.71.11" : ""),
            p + "TaxAmount=" + vat,
            p + "NetAmount=" + net};
}

// An invoice's tax line of a rate: its VAT, its net value (the taxable basis and amount) and its gross value.
QStringList TaxLine(const QString& rate, const QString& vat, const QString& net, const QString& gross) {
    // The net value goes in twice, as the basis and as the amount. At 8 %, 31.50 with VAT 2.52
    // gives both as 31.50 and a gross of 34.02.
    const QString t = QStringLiteral("Invoice-Summary/Tax-Summary/Tax-Summary-Line/");
    return {t + "TaxRate=" + rate,     t + "TaxCategoryCode=S",    t + "TaxAmount=" + vat,
            t + "TaxableBasis=" + net, t + "TaxableAmount=" + net, t + "GrossAmount=" + gross};
}

// The elements a correction's line adds after the fifteen of an invoice's line.
QStringList Previous(const QStringList& v) {
    // Names and values are paired by position, so the caller must pass ten values in this order:
    // six of the previous state, then four differences. Rate and category have no difference
    // element.
    const QStringList names{"PreviousInvoiceQuantity",   "PreviousInvoiceUnitNetPrice",
                            "PreviousTaxRate",           "PreviousTaxCategoryCode",
                            "PreviousTaxAmount",         "PreviousNetAmount",
                            "CorrectionInvoiceQuantity", "CorrectionInvoiceUnitNetPrice",
                            "CorrectionTaxAmount",       "CorrectionNetAmount"};
    QStringList out;
    for (int i = 0; i < names.size(); ++i)
        out << QStringLiteral("Invoice-Lines/Line/Line-Item/") + names[i] + "=" + v[i];
    return out;
}

// One element a line, so that a difference shows as a line diff.
std::string lines(const QStringList& l) {
    // As a std::string with line breaks, a failed EXPECT_EQ prints a readable diff, where two
    // string lists would be hard to compare by eye.
    return l.join(QLatin1Char('\n')).toStdString();
}

// Fixture with one invoice of two lines, whose master data is filled in far enough for the export
// to have a value for the elements compared here. The window tests derive from it and add the
// running program.
class EdiTest : public SalesTest {
protected:
    void SetUp() override {
        SalesTest::SetUp();
        // Client 1 is the seller and client 5 the buyer. The unit 'szt' gets PCE as its exported
        // code, and the foreign index ties the buyer's CHL-9 to our V23. ON CONFLICT lets the
        // PKWiU number be there already.
        db().execScript(QStringLiteral(R"(
            UPDATE tblKlienci SET ILN = '5900000000001' WHERE IDOdbiorcy = 1;
            UPDATE tblKlienci SET ILN = '5900000000005', ILN_ActivityCode = 'A1', ID_UKlienta = 'K5'
             WHERE IDOdbiorcy = 5;
            INSERT INTO tslKWIU (KWiU) VALUES ('10.71.11') ON CONFLICT DO NOTHING;
            UPDATE tblKartOp SET KodKreskowy = '5901234123457', KWiU = '10.71.11' WHERE Indeks = 'V23';
            INSERT INTO tslObceIndeksy (IDOdbiorcy, WK, NaszIndeks, ObcyIndeks, ObcyIndeksNazwa, ObcyIndeksJM)
                VALUES (5, 1, 'V23', 'CHL-9', 'Chleb', 'szt');
            UPDATE tslJednostkaMiary SET JednMN = 'PCE' WHERE JM = 'szt';
            INSERT INTO tslBankiWlasne (NrMag, Konto, Nazwa) VALUES (1, '12 3456-7890', 'Bank');
        )"));
        wz = issue(5, day(3, 10));
        // The key of the V23 line is kept because a correction's lines must point at the line they
        // correct. The values are 2 × 100.00 = 200.00 with VAT 46.00; the V8 line below is 3 ×
        // 10.50 = 31.50 with VAT 2.52.
        l1 = saleLine(wz, QStringLiteral("V23"), QStringLiteral("2"), QStringLiteral("100.00"),
                      QStringLiteral("123.00"), QStringLiteral("23"));
        saleLine(wz, QStringLiteral("V8"), QStringLiteral("3"), QStringLiteral("10.50"), QStringLiteral("11.34"),
                 QStringLiteral("8"));
        // The requested delivery date, 12 March, differs on purpose from the issue date, 10 March:
        // the invoice is expected to state the issue date and its correction the requested one.
        db().exec(QStringLiteral("UPDATE tblDokTrans SET Zamowienie = 'ZAM/7', ZamowienieZDnia = ?, "
                                 "ZamowienieNaDzien = ? WHERE UID = ?"),
                  {day(3, 1), day(3, 12), wz});
        fv = invoiceOf(wz, dmy(3, 10));
        // The highest ID picks the bank account that the script above inserted. With the prefix FV
        // and no suffix the exported number is "FV" followed directly by the document number.
        db().exec(QStringLiteral("UPDATE tblDokSprzedazy SET IDBanku = (SELECT max(ID) FROM tslBankiWlasne), "
                                 "Prefix = 'FV', Suffix = NULL WHERE UID = ?"),
                  {fv});
        // A fatal failure in SetUp keeps gtest from running the test body, so no test goes on
        // without a folder to write to.
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override {
        // The hook is global and its lambdas capture the fixture, so it must be cleared before the
        // fixture goes. The program is then taken down while the base fixture still stands.
        DesktopAnswerHooks().chooseFile = nullptr;
        harness.reset();
        SalesTest::TearDown();
    }
    static QString dmy(int month, int d) {
        return QDate(QDate::currentDate().year(), month, d).toString(QStringLiteral("dd-MM-yyyy"));
    }
    // Runs the export without its window: loads the document by key, builds the XML and parses the
    // resulting text again. What is compared is therefore the text a reader would get, not the
    // builder's inner state.
    QStringList exported(const QString& uid) {
        TF_DocToExport doc;
        doc.Root = QStringLiteral("Document-Invoice");
        EXPECT_TRUE(EdiLoadDocument(db(), uid, doc));
        TZorv_ExportToXML xml;
        BuildEdiDocument(db(), doc, xml);
        return flatten(xml.GetXmlText());
    }
    // {NR} and {WZ} stand for the fixture's own invoice and issue, also when the reference is for
    // a correction. A correction's own number must be put in by the test, while its {WZ} rightly
    // names the issue of the corrected invoice. The argument is a copy, so the shared constants
    // keep their placeholders.
    QString expand(QString s) {
        const QString nr =
            db().scalar(QStringLiteral("SELECT NrDokumentu FROM tblDokSprzedazy WHERE UID = ?"), {fv}).toString();
        const QString wzNr =
            db().scalar(QStringLiteral("SELECT Nr_dokum FROM tblDokTrans WHERE UID = ?"), {wz}).toString();
        return s.replace(QStringLiteral("{Y}"), year())
            .replace(QStringLiteral("{NR}"), nr)
            .replace(QStringLiteral("{WZ}"), wzNr);
    }
    QStringList expand(const QStringList& l) {
        QStringList out;
        for (const QString& s : l)
            out << expand(s);
        return out;
    }

    // A correction of the invoice: V23 2 becomes 1; or of another invoice's V23 line, from one quantity to another
    // at its prices and discount.
    QString correction() {
        // The short form corrects the V23 line of the fixture's invoice from 2 pieces to 1 at an
        // unchanged price and without a discount.
        return correction(fv, l1, QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("100.00"),
                          QStringLiteral("123.00"), QStringLiteral("0"));
    }
    // Makes a correction the way the program stores one: an issue dated 20 March that refers to
    // the invoice, a pair of lines for the old and the new state, and a FaKor document created
    // from that issue. Returns the key of the new document.
    QString correction(const QString& invoice, const QString& line, const QString& before, const QString& after,
                       const QString& netto, const QString& brutto, const QString& upust) {
        const QString kor = issue(5, day(3, 20));
        // The issue must refer to the invoice before the correction is created from it. The number
        // 'FV1' is plain text here, and the file is expected to repeat it as the reference number,
        // whatever number the invoice really has.
        db().exec(
            QStringLiteral("UPDATE tblDokTrans SET DokSprz_Typ = 'FaVat', DokSprz_NrDok = 'FV1', DokSprz_UID = ?, "
                           "DokSprz_DataWyst = ?, Zamowienie = 'ZAM/7', ZamowienieZDnia = ?, "
                           "ZamowienieNaDzien = ? WHERE UID = ?"),
            {invoice, day(3, 10), day(3, 1), day(3, 12), kor});
        // The sign argument books the old state out and the new one in: for 2 becoming 1 that is a
        // minus line of 2 and a plus line of 1. Both carry the key of the corrected line.
        saleLine(kor, QStringLiteral("V23"), before, netto, brutto, QStringLiteral("23"), -1, upust, line);
        saleLine(kor, QStringLiteral("V23"), after, netto, brutto, QStringLiteral("23"), 1, upust, line);
        // The term of 14 days counted from 20 March gives the due date of 3 April that the
        // reference expects.
        TAutoDokSprz a;
        a.nrMag = 1;
        a.uidDokTrans = kor;
        a.sposobZaplaty = QStringLiteral("przelew");
        a.terminDni = 14;
        a.dataWystawienia = QDate(QDate::currentDate().year(), 3, 20);
        a.przyczynaKorekty = QStringLiteral("Zwrot");
        a.typ = QStringLiteral("FaKor");
        const QString uid = AutoCreateDokSprz(db(), a);
        // Prefix and bank are set on the finished document, as SetUp does for the invoice, so that
        // the number reads "KOR" plus the number and the seller's account can be exported.
        db().exec(QStringLiteral("UPDATE tblDokSprzedazy SET Prefix = 'KOR', Suffix = NULL, IDBanku = (SELECT max(ID) "
                                 "FROM tslBankiWlasne) WHERE UID = ?"),
                  {uid});
        return uid;
    }

    // Keys of the goods issue, of the invoice made from it and of its V23 line.
    QString wz, fv, l1;
    // Receives the exported files and is deleted together with the fixture, so tests do not see
    // each other's files.
    QTemporaryDir dir;
    std::unique_ptr<ProgramHarness> harness;
};

TEST_F(EdiTest, InvoiceFileMatchesTheReferenceElementByElement) {
    QStringList ref = InvoiceHead;
    ref << "Invoice-Header/DocumentFunctionCode=O";
    ref << OrderAndDelivery << "Invoice-Header/Delivery/DeliveryDate={Y}-03-10"
        << "Invoice-Header/Delivery/DespatchNumber=WZ {WZ}" << DeliveryRest;
    ref << Party("Buyer") << Party("Payer") << Seller;
    // Tax is the net value times the rate: 200.00 × 23 % = 46.00 and 31.50 × 8 % = 2.52.
    // Quantities carry three decimals, the other figures two.
    ref << Item(1, "V23", "2.000", "100.00", "23.00", "46.00", "200.00")
        << Item(2, "V8", "3.000", "10.50", "8.00", "2.52", "31.50");
    // The totals are sums over the two lines: 200.00 + 31.50 = 231.50 net, 46.00 + 2.52 = 48.52
    // tax, together 280.02. The words spell out the whole part and give the grosze as 02/100.
    ref << "Invoice-Summary/TotalLines=2"
        << "Invoice-Summary/TotalNetAmount=231.50"
        << "Invoice-Summary/TotalTaxableBasis=231.50"
        << "Invoice-Summary/TotalTaxAmount=48.52"
        << "Invoice-Summary/TotalGrossAmount=280.02"
        << "Invoice-Summary/GrossAmountInWords=DWIEŚCIE OSIEMDZIESIĄT 02/100";
    ref << TaxLine("23.00", "46.00", "200.00", "246.00") << TaxLine("8.00", "2.52", "31.50", "34.02");
    for (QString& r : ref)
        r.prepend(QStringLiteral("Document-Invoice/"));
    // The whole file is compared in order, so an additional, missing or moved element fails the
    // test as much as a wrong value.
    EXPECT_EQ(lines(exported(fv)), lines(expand(ref)));
}

TEST_F(EdiTest, CorrectionFileMatchesTheReferenceAndTheSettingMovesOnlyItsDeliveryDate) {
    const QString kor = correction();
    // The {NR} placeholder would give the invoice's number, so the correction's own is read here
    // and joined to its prefix.
    const QString nr =
        db().scalar(QStringLiteral("SELECT NrDokumentu FROM tblDokSprzedazy WHERE UID = ?"), {kor}).toString();
    QStringList ref;
    // Function code C marks the correction, where the invoice has O, and it is followed by the
    // reason, an element the invoice does not have.
    ref << "Invoice-Header/InvoiceNumber=KOR" + nr << "Invoice-Header/InvoiceDate={Y}-03-20"
        << "Invoice-Header/SalesDate={Y}-03-20"
        << "Invoice-Header/InvoiceCurrency=PLN"
        << "Invoice-Header/InvoicePaymentDueDate={Y}-04-03"
        << "Invoice-Header/InvoicePaymentTerms=14"
        << "Invoice-Header/DocumentFunctionCode=C"
        << "Invoice-Header/CorrectionReason=Zwrot";
    // While the setting is off, the delivery date is the requested date of the order, 12 March,
    // not the correction's issue date. The despatch number is still that of the invoice's goods
    // issue.
    ref << OrderAndDelivery << "Invoice-Header/Delivery/DeliveryDate={Y}-03-12"
        << "Invoice-Header/Delivery/DespatchNumber=WZ {WZ}" << DeliveryRest;
    ref << "Invoice-Header/Reference/InvoiceReferenceNumber=FV1"
        << "Invoice-Header/Reference/InvoiceReferenceDate={Y}-03-10";
    ref << Party("Buyer") << Party("Payer") << Seller;
    // The corrected state comes as a line of its own, whose previous figures are zero. The
    // difference is the current figure less the previous one, so here it repeats the current one:
    // 1.000 − 0.000 = 1.000.
    ref << Item(1, "V23", "1.000", "100.00", "23.00", "23.00", "100.00")
        << Previous({"0.000", "0.00", "23.00", "S", "0.00", "0.00", "1.000", "100.00", "23.00", "100.00"});
    // The old state follows as a second line with zero current figures, so its differences are the
    // old figures negated. This holds for the unit price too: 0.00 − 100.00 = −100.00.
    ref << Item(2, "V23", "0.000", "0.00", "23.00", "0.00", "0.00")
        << Previous({"2.000", "100.00", "23.00", "S", "46.00", "200.00", "-2.000", "-100.00", "-46.00", "-200.00"});
    const QString s = QStringLiteral("Invoice-Summary/");
    // Three groups of totals: the state after, 123.00 gross, the state before, 246.00, and the
    // difference, −123.00. The words carry no sign. Here the state after and the size of the
    // difference are both 123.00; the test of each rate's difference tells them apart.
    ref << s + "TotalLines=2" << s + "TotalNetAmount=100.00" << s + "TotalTaxableBasis=100.00"
        << s + "TotalTaxAmount=23.00" << s + "TotalGrossAmount=123.00" << s + "PreviousTotalNetAmount=200.00"
        << s + "PreviousTotalTaxableBasis=200.00" << s + "PreviousTotalTaxAmount=46.00"
        << s + "PreviousTotalGrossAmount=246.00" << s + "CorrectionTotalNetAmount=-100.00"
        << s + "CorrectionTotalTaxableBasis=-100.00" << s + "CorrectionTotalTaxAmount=-23.00"
        << s + "CorrectionTotalGrossAmount=-123.00" << s + "GrossAmountInWords=STO DWADZIEŚCIA TRZY 00/100";
    // A correction's tax line has no TaxableBasis and no GrossAmount but has previous and
    // difference figures, so TaxLine() cannot build it.
    const QString t = s + QStringLiteral("Tax-Summary/Tax-Summary-Line/");
    ref << t + "TaxRate=23.00" << t + "TaxCategoryCode=S" << t + "TaxAmount=23.00" << t + "TaxableAmount=100.00"
        << t + "PreviousTaxRate=23.00" << t + "PreviousTaxCategoryCode=S" << t + "PreviousTaxAmount=46.00"
        << t + "PreviousTaxableAmount=200.00" << t + "CorrectionTaxAmount=-23.00"
        << t + "CorrectionTaxableAmount=-100.00";
    for (QString& r : ref)
        r.prepend(QStringLiteral("Document-Invoice/"));
    EXPECT_EQ(lines(exported(kor)), lines(expand(ref)));

    // With the setting on, the correction's delivery date is its issue date; the invoice's stays its own.
    db().exec(
        QStringLiteral("UPDATE toolSysVars SET VAR_ValueI = 1 WHERE VAR_Group = 'EDI' AND VAR_Name = 'DeliveryDate'"));
    // The same correction gave 12 March before the setting was changed. Exporting it anew is
    // enough for the change to take effect.
    EXPECT_TRUE(exported(kor).contains(expand("Document-Invoice/Invoice-Header/Delivery/DeliveryDate={Y}-03-20")));
    EXPECT_TRUE(exported(fv).contains(expand("Document-Invoice/Invoice-Header/Delivery/DeliveryDate={Y}-03-10")));
}

// Lines with discounts and prices of four decimals: each line carries its price after the discount and its value at
// that price, the totals and the tax lines the invoice's own, each rate's VAT reckoned once from its sum.
TEST_F(EdiTest, DiscountedLinesAndTotalsAreTheInvoicesOwn) {
    // A goods issue of its own leaves the fixture's invoice as it is and lets this one have prices
    // that need rounding.
    const QString wz1 = issue(5, day(3, 11));
    // V23: 7 at 1.9990 less 7.5 % = 7 × 1.85 = 12.95, VAT 2.98; V8: 3 at 4.3210 less 10 % = 3 × 3.89 = 11.67, VAT 0.93.
    saleLine(wz1, QStringLiteral("V23"), QStringLiteral("7"), QStringLiteral("1.9990"), QStringLiteral("2.4588"),
             QStringLiteral("23"), 1, QStringLiteral("7.5"));
    // The price is rounded before it is multiplied, and that shows in the V23 line: 1.9990 × 0.925
    // = 1.849075 becomes 1.85, and 7 × 1.85 = 12.95, whereas 7 × 1.849075 would round to 12.94.
    saleLine(wz1, QStringLiteral("V8"), QStringLiteral("3"), QStringLiteral("4.3210"), QStringLiteral("4.6667"),
             QStringLiteral("8"), 1, QStringLiteral("10"));
    const QString fv1 = invoiceOf(wz1, dmy(3, 11));
    // The document's own summary is checked first, so that a difference in the file further down
    // points at the export and not at the sums it starts from: 12.95 + 11.67 = 24.62, and with VAT
    // of 3.91 it is 28.53.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT WartoscNetto::numeric(19, 2) || ' ' || WartoscBrutto::numeric(19, 2) "
                                         "FROM sp_DokSprz_Podsumowanie(?)"),
                          {fv1})
                  .toString(),
              QStringLiteral("24.62 28.53"));

    // The lines' and the totals' elements, but the count of lines and the words.
    const auto figures = [this](const QString& uid) {
        // With the header and the parties left out, the remaining lines contain no year or
        // document number, so the references need no expand().
        QStringList out;
        for (const QString& e : exported(uid))
            if ((e.contains(QStringLiteral("/Invoice-Lines/")) || e.contains(QStringLiteral("/Invoice-Summary/"))) &&
                !e.contains(QStringLiteral("/TotalLines=")) && !e.contains(QStringLiteral("/GrossAmountInWords=")))
                out << e;
        return out;
    };
    // The fourth element of a line item is its SupplierItemCode, so index 3 tells which item came
    // first. value() gives an empty string on a list that is too short, where an index would be
    // out of range.
    const QStringList got = figures(fv1);
    // The two lines come in the order of their keys, which are drawn at random.
    const bool v8First = got.value(3).endsWith(QStringLiteral("SupplierItemCode=V8"));
    QStringList ref;
    // The line number follows the position in the file, not the item, so it is chosen together
    // with the order.
    ref << Item(v8First ? 2 : 1, "V23", "7.000", "1.85", "23.00", "2.98", "12.95");
    const QStringList v8 = Item(v8First ? 1 : 2, "V8", "3.000", "3.89", "8.00", "0.93", "11.67");
    if (v8First)
        ref = v8 + ref;
    else
        ref += v8;
    const QString s = QStringLiteral("Invoice-Summary/");
    ref << s + "TotalNetAmount=24.62" << s + "TotalTaxableBasis=24.62" << s + "TotalTaxAmount=3.91"
        << s + "TotalGrossAmount=28.53";
    // The tax lines keep the order 23 % then 8 %, whichever item line comes first. Each gross is
    // net plus VAT: 12.95 + 2.98 = 15.93 and 11.67 + 0.93 = 12.60.
    ref << TaxLine("23.00", "2.98", "12.95", "15.93") << TaxLine("8.00", "0.93", "11.67", "12.60");
    for (QString& r : ref)
        r.prepend(QStringLiteral("Document-Invoice/"));
    EXPECT_EQ(lines(got), lines(ref));

    // Its correction: V23 7 becomes 4 at the same price and discount, 4 × 1.85 = 7.40 with VAT 1.70, before 12.95
    // with 2.98; each state's rate reckoned as an invoice states it.
    const QString kor =
        correction(fv1,
                   db().scalar(QStringLiteral("SELECT UID FROM tblDokTransSzcz WHERE UID_MainTab = ? AND "
                                              "Indeks = 'V23'"),
                               {wz1})
                       .toString(),
                   QStringLiteral("7"), QStringLiteral("4"), QStringLiteral("1.9990"), QStringLiteral("2.4588"),
                   QStringLiteral("7.5"));
    ref.clear();
    ref << Item(1, "V23", "4.000", "1.85", "23.00", "1.70", "7.40")
        << Previous({"0.000", "0.00", "23.00", "S", "0.00", "0.00", "4.000", "1.85", "1.70", "7.40"});
    // The discounted price, not the list price of 1.9990, is what the old state shows and what the
    // difference negates.
    ref << Item(2, "V23", "0.000", "0.00", "23.00", "0.00", "0.00")
        << Previous({"7.000", "1.85", "23.00", "S", "2.98", "12.95", "-7.000", "-1.85", "-2.98", "-12.95"});
    // The differences are 7.40 − 12.95 = −5.55 net and −1.28 VAT. Here the VAT of −5.55, −1.2765
    // rounded, equals the difference of the two states' VAT, 1.70 − 2.98, so this case does not
    // tell the two ways of reckoning apart.
    ref << s + "TotalNetAmount=7.40" << s + "TotalTaxableBasis=7.40" << s + "TotalTaxAmount=1.70"
        << s + "TotalGrossAmount=9.10" << s + "PreviousTotalNetAmount=12.95" << s + "PreviousTotalTaxableBasis=12.95"
        << s + "PreviousTotalTaxAmount=2.98" << s + "PreviousTotalGrossAmount=15.93"
        << s + "CorrectionTotalNetAmount=-5.55" << s + "CorrectionTotalTaxableBasis=-5.55"
        << s + "CorrectionTotalTaxAmount=-1.28" << s + "CorrectionTotalGrossAmount=-6.83";
    const QString t = s + QStringLiteral("Tax-Summary/Tax-Summary-Line/");
    ref << t + "TaxRate=23.00" << t + "TaxCategoryCode=S" << t + "TaxAmount=1.70" << t + "TaxableAmount=7.40"
        << t + "PreviousTaxRate=23.00" << t + "PreviousTaxCategoryCode=S" << t + "PreviousTaxAmount=2.98"
        << t + "PreviousTaxableAmount=12.95" << t + "CorrectionTaxAmount=-1.28" << t + "CorrectionTaxableAmount=-5.55";
    for (QString& r : ref)
        r.prepend(QStringLiteral("Document-Invoice/"));
    EXPECT_EQ(lines(figures(kor)), lines(ref));
}

// A correction's totals and tax lines are the correction's own: each rate's VAT is the VAT of the rate's difference,
// as the document and its register state it, never the difference of the two states' VAT, which may part from it by a
// grosz; the amount in words is that gross. A net invoice at 8 % and exempt, and a gross-priced one.
TEST_F(EdiTest, CorrectionStatesTheVatOfEachRatesDifferenceAsTheDocumentDoes) {
    // One invoice line and its correction: before and after are its quantities, the prices and the
    // discount stay the same in both states. The rate is the stored text, which for an exempt line
    // is "zw".
    struct Line {
        QString indeks, vat, netto, brutto, upust, before, after;
    };
    const struct {
        // Printed by SCOPED_TRACE, so a failure inside the loop names its case.
        const char* name;
        // The pair must match: FaVat is corrected by FaKor, and FaVatPar, the kind with gross
        // prices, by FaKorPar.
        QString invoiceKind, correctionKind;
        QList<Line> lines;
        // Per rate "rate:correction net/VAT", then the correction's totals and its gross in words.
        QStringList rates;
        // The three amounts are signed, while the words give the size of the gross without a sign.
        QString net, vat, gross, words;
    } cases[] = {
        // 7 × 1.9990 less 7.5 % = 7 × 1.85 corrected to 4: −5.55, its VAT −0.44 (the states' VAT 1.04 and 0.59 part by
        // 0.45); 9 × 2.2222 less 33.33 % = 9 × 1.48 exempt corrected to 0: −13.32.
        {"net",
         "FaVat",
         "FaKor",
         {{"V8", "8", "1.9990", "2.1589", "7.5", "7", "4"}, {"VZW", "zw", "2.2222", "2.2222", "33.33", "9", "0"}},
         {"8.00:-5.55/-0.44", "0.00:-13.32/0.00"},
         "-18.87",
         "-0.44",
         "-19.31",
         "DZIEWIĘTNAŚCIE 31/100"},
        // Gross prices: 12.4567 less 5 % = 11.83, 2 corrected to 1: −11.83 gross, its VAT −0.88 (the states' 1.75 and
        // 0.88 part by 0.87), net −10.95.
        {"gross",
         "FaVatPar",
         "FaKorPar",
         {{"V8", "8", "11.5340", "12.4567", "5", "2", "1"}},
         {"8.00:-10.95/-0.88"},
         "-10.95",
         "-0.88",
         "-11.83",
         "JEDENAŚCIE 83/100"},
    };
    // Each case creates its own invoice and correction in the same database. A failed ASSERT
    // leaves the whole test, so the case after it would not run.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString wz1 = issue(5, day(3, 11));
        // Holds the keys in the order of the case's lines. The correction loop relies on that
        // order to tie line i to the invoice line it corrects.
        QStringList ids;
        for (const Line& l : c.lines)
            ids << saleLine(wz1, l.indeks, l.before, l.netto, l.brutto, l.vat, 1, l.upust);
        // The kind has to be changed in the request before the document is created from it.
        TAutoDokSprz f = invoiceRequest(wz1, dmy(3, 11));
        f.typ = c.invoiceKind;
        const QString fv1 = AutoCreateDokSprz(db(), f);
        const QString kor = issue(5, day(3, 20));
        db().exec(QStringLiteral("UPDATE tblDokTrans SET DokSprz_Typ = ?, DokSprz_NrDok = 'W/901', DokSprz_UID = ?, "
                                 "DokSprz_DataWyst = ? WHERE UID = ?"),
                  {c.invoiceKind, fv1, day(3, 11), kor});
        // An after quantity of 0 still gets its plus line, so a line corrected down to nothing is
        // a pair like the others.
        for (int i = 0; i < c.lines.size(); ++i) {
            const Line& l = c.lines[i];
            saleLine(kor, l.indeks, l.before, l.netto, l.brutto, l.vat, -1, l.upust, ids[i]);
            saleLine(kor, l.indeks, l.after, l.netto, l.brutto, l.vat, 1, l.upust, ids[i]);
        }
        TAutoDokSprz k = invoiceRequest(kor, dmy(3, 20));
        k.typ = c.correctionKind;
        k.przyczynaKorekty = QStringLiteral("Zwrot");
        const QString uid = AutoCreateDokSprz(db(), k);
        // The checks below read the document by this key and would mean nothing without it.
        ASSERT_FALSE(uid.isEmpty());

        // The document's own totals, which its printout, register and receivables show.
        const QStringList doc = totals(uid);
        // The document's sums come as several rows, so they are added up to one total. In the net
        // case that is −5.55 − 13.32 = −18.87 net and −0.44 − 0.00 = −0.44 VAT.
        Currency net, vat, gross;
        for (const DbRow& r : DokSprzedazySuma(db(), uid)) {
            net += *r.money(QStringLiteral("WartoscNetto"));
            vat += *r.money(QStringLiteral("WartoscVAT"));
            gross += *r.money(QStringLiteral("WartoscBrutto"));
        }
        EXPECT_EQ((net.toFixed(2) + ' ' + vat.toFixed(2) + ' ' + gross.toFixed(2)).toStdString(),
                  (c.net + ' ' + c.vat + ' ' + c.gross).toStdString())
            << doc.join(QLatin1Char(' ')).toStdString();

        const QStringList got = exported(uid);
        const QString s = QStringLiteral("Document-Invoice/Invoice-Summary/");
        // In the net case the state after is 7.40 net, 7.99 gross, but the words are expected to
        // spell 19.31. This shows that they follow the correction's gross and not the new state's.
        for (const QString& e : {s + "CorrectionTotalNetAmount=" + c.net, s + "CorrectionTotalTaxableBasis=" + c.net,
                                 s + "CorrectionTotalTaxAmount=" + c.vat, s + "CorrectionTotalGrossAmount=" + c.gross,
                                 s + "GrossAmountInWords=" + c.words})
            EXPECT_TRUE(got.contains(e)) << e.toStdString() << "\n" << lines(got.filter(s));
        QStringList rates;
        const QStringList rate = got.filter(s + "Tax-Summary/Tax-Summary-Line/TaxRate=");
        const QStringList taxable = got.filter(QStringLiteral("/CorrectionTaxableAmount="));
        // Line items have a CorrectionTaxAmount too, so the filter includes the parent element.
        // CorrectionTaxableAmount above occurs in tax lines alone and needs no parent.
        const QStringList tax = got.filter(QStringLiteral("Tax-Summary-Line/CorrectionTaxAmount="));
        // The three lists are read side by side below. Equal sizes are needed for index i to mean
        // the same tax line and to stay in range.
        ASSERT_EQ(rate.size(), taxable.size());
        ASSERT_EQ(rate.size(), tax.size());
        // Takes the text after the first '=' of each element and joins it as in the case table,
        // for example "8.00:-5.55/-0.44". The exempt rate "zw" is exported as 0.00.
        for (int i = 0; i < rate.size(); ++i)
            rates << rate[i].section(QLatin1Char('='), 1) + QLatin1Char(':') + taxable[i].section(QLatin1Char('='), 1) +
                         QLatin1Char('/') + tax[i].section(QLatin1Char('='), 1);
        EXPECT_EQ(rates.join(QLatin1Char(' ')).toStdString(), c.rates.join(QLatin1Char(' ')).toStdString());
    }
}

TEST_F(EdiTest, OneLineInvoiceHasTheSameStructure) {
    // SetUp writes the order number on its own issue only, so this one has none.
    const QString wz1 = issue(5, day(3, 11));
    saleLine(wz1, QStringLiteral("V8"), QStringLiteral("1"), QStringLiteral("10.00"), QStringLiteral("10.80"),
             QStringLiteral("8"));
    const QStringList got = exported(invoiceOf(wz1, dmy(3, 11)));
    EXPECT_TRUE(got.contains(QStringLiteral("Document-Invoice/Invoice-Lines/Line/Line-Item/LineNumber=1")));
    EXPECT_TRUE(
        got.contains(QStringLiteral("Document-Invoice/Invoice-Summary/Tax-Summary/Tax-Summary-Line/TaxRate=8.00")));
    EXPECT_TRUE(got.filter(QStringLiteral("/Order/")).isEmpty()) << "no order number, no Order element";
}

} // namespace
} // namespace kalvero::test

namespace kalvero::test {
namespace {

TEST(EdiFileName, TypeNumberAndDateWithSlashesTurnedIntoDashes) {
    struct Case {
        QString prefix, suffix, expected;
    };
    // Prefix, number and suffix are joined by underscores, and an empty part takes its underscore
    // with it: "" and "" leave "7". Blanks around a part are trimmed, and both kinds of slash
    // become dashes, so " FV " and a suffix with a backslash give "FV_7_x-y".
    const QList<Case> cases{
        {"A/B", "2014", "FaVat A-B_7_2014 05-05-2014.xml"},
        {"", "", "FaVat 7 05-05-2014.xml"},
        {" FV ", "x\\y", "FaVat FV_7_x-y 05-05-2014.xml"},
    };
    for (const Case& c : cases) {
        // The name is built from the document's values alone, so this test needs no database and
        // no fixture.
        TF_DocToExport d;
        d.SetValue(QStringLiteral("Typ"), QStringLiteral("FaVat"));
        d.SetValue(QStringLiteral("Prefix"), c.prefix);
        d.SetValue(QStringLiteral("Suffix"), c.suffix);
        d.SetValue(QStringLiteral("NrDokumentu"), QStringLiteral("7"));
        d.SetValue(QStringLiteral("DataWystawienia"), QStringLiteral("05-05-2014"));
        EXPECT_EQ(EdiFileName(d), c.expected);
    }
}

TEST(EdiPlaceholders, ValuesAreBoundNeverWrittenIntoTheText) {
    TF_DocToExport d;
    // Text that would end a quoted literal and begin a new statement if it were pasted into the
    // SQL. It has to arrive unchanged as a parameter.
    d.SetValue(QStringLiteral("UID"), QStringLiteral("x'); DROP TABLE t; --"));
    d.SetValue(QStringLiteral("NrMag"), QStringLiteral("1 OR 1=1"));
    d.SetValue(QStringLiteral("DeliveryDateFrom"), QStringLiteral("1"));
    // The placeholder of the document key appears twice and takes its value from "UID", a name
    // without the table part.
    const TBoundSql q = ApplyPlaceholders(
        QStringLiteral("a <NrMag> b <UID_DokSprzedazy> c <DeliveryDateFrom> d <UID_DokSprzedazy>"), d);
    // Every occurrence gets its own question mark, so the repeated key is bound twice and there
    // are four parameters in text order. The cast goes with the placeholder: integer for warehouse
    // and flag, text for the key.
    EXPECT_EQ(q.sql, QStringLiteral("a ?::integer b ?::text c ?::integer d ?::text"));
    ASSERT_EQ(q.params.size(), 4);
    // "1 OR 1=1" does not convert to a number and is bound as null, not cut down to its leading 1.
    EXPECT_TRUE(q.params[0].isNull()) << "a warehouse that is no number";
    EXPECT_EQ(q.params[1].toString(), QStringLiteral("x'); DROP TABLE t; --"));
    EXPECT_EQ(q.params[2].toLongLong(), 1);
}

// Adds the running program and the export window to the fixture's invoice, together with a second
// invoice whose client has no GLN.
class EdiWindowTest : public EdiTest {
protected:
    void SetUp() override {
        EdiTest::SetUp();
        harness = std::make_unique<ProgramHarness>();
        harness->Login(params(), 1);
        harness->MainWindow(true);
        InstallExportWindow();
        // Answers the folder question with the temporary folder, so no dialog has to be operated.
        // The hook is cleared by the TearDown of EdiTest.
        DesktopAnswerHooks().chooseFile = [this](const FileQuestion&, QString*) { return dir.path(); };
        // A second invoice of the month, for a client without a GLN.
        const QString wz2 = issue(6, day(3, 12));
        // Dated two days after the first invoice but in the same month, so both fall into the
        // window's list and their order can be checked.
        saleLine(wz2, QStringLiteral("V8"), QStringLiteral("1"), QStringLiteral("10.00"), QStringLiteral("10.80"),
                 QStringLiteral("8"));
        fv2 = invoiceOf(wz2, dmy(3, 12));
    }
    void TearDown() override {
        // This opener is static and would outlast the test, so it is removed before the fixture is
        // taken down.
        TF_tbl_DokSprzedazy::OtworzEksport = nullptr;
        EdiTest::TearDown();
    }
    TF_Export* open(const QString& nr) {
        // The window takes its document from a shared object, which must be filled before the
        // window is shown. Clearing it first keeps values of an earlier call out. An empty number
        // lists the month's invoices, a given one narrows the list to it.
        TF_DocToExport& d = DocToExport();
        d.Clear();
        d.LoadFromWindow(QStringLiteral("TF_tbl_DokSprzedazy"), nullptr);
        d.SetValue(QStringLiteral("Typ"), QStringLiteral("FaVat"));
        d.SetValue(QStringLiteral("NrDokumentu"), nr);
        ShowMyForm(QStringLiteral("TF_Export"));
        auto* w = qobject_cast<TF_Export*>(FindOpenForm(QStringLiteral("TF_Export")));
        // Not fatal, because ASSERT cannot be used in a function that returns a value. The callers
        // therefore check the pointer again before they use it.
        EXPECT_NE(w, nullptr);
        return w;
    }
    // The invoice's export counter, which goes from 0 to 1 on a successful export and stays put on
    // a failed one.
    int expXml(const QString& uid) {
        return db().scalar(QStringLiteral("SELECT ExpXML FROM tblDokSprzedazy WHERE UID = ?"), {uid}).toInt();
    }
    // Gives the list as the user sees it, from top to bottom, with the check mark written out, so
    // order, text and state are compared at once.
    QStringList items(TF_Export* w) {
        QStringList out;
        for (int i = 0; i < w->List()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* it = w->List()->topLevelItem(i);
            out << (it->checkState(0) == Qt::Checked ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) + it->text(1);
        }
        return out;
    }
    QString fv2;
};

TEST_F(EdiWindowTest, ListsTheMonthsInvoicesNewestFirstAndFiltersByNumber) {
    TF_Export* w = open(QString());
    ASSERT_NE(w, nullptr);
    const QString n1 = QString::number(number(fv)), n2 = QString::number(number(fv2));
    const QString y = year();
    // The client without a GLN is listed with a remark but starts unchecked, while the other
    // invoice starts checked. A missing prefix or suffix leaves its slash: "/n/" against "FV/n/".
    EXPECT_EQ(items(w),
              (QStringList{"[ ] /" + n2 + "/, 12-03-" + y + " (brak GLN !)", "[x] FV/" + n1 + "/, 10-03-" + y}));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Eksport dokumentu - Dokument sprzedaży"));
    SaveScreenshot(w, QStringLiteral("TF_Export"));
    // Inverting moves the single check mark to the first row. That row can be checked by hand
    // although its client has no GLN.
    w->btnInvertClick();
    EXPECT_EQ(items(w).join(QString()).count(QStringLiteral("[x]")), 1);
    EXPECT_TRUE(items(w).first().startsWith(QStringLiteral("[x]")));
    w->btnSelectAllClick();
    EXPECT_EQ(items(w).join(QString()).count(QStringLiteral("[x]")), 2);
    // The search is fixed to the window's type and warehouse; its found numbers join the field on coming back.
    harness->Search();
    // The click passes the window's type and warehouse on to the search, which must exist by then.
    w->findChild<QPushButton*>(QStringLiteral("btnSzukaj"))->click();
    EXPECT_EQ(F_Search->GetKeyValue(QStringLiteral("Typ")), QStringLiteral("FaVat"));
    EXPECT_EQ(F_Search->GetKeyValue(QStringLiteral("NrMag")), QStringLiteral("1"));
    auto* ed = w->findChild<QLineEdit*>(QStringLiteral("edDokumenty"));
    ed->setText(n1);
    // Setting the result by hand stands for a finished search. The window picks it up when the
    // field gets the focus, and sendEvent delivers that event at once, so the text can be checked
    // on the next line.
    F_Search->ResultKeyList = n2;
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(ed, &in);
    EXPECT_EQ(ed->text(), n1 + QLatin1Char(',') + n2);
    // Without this a later focus event could add the same numbers to the field again.
    F_Search->ResultKeyList.clear();
    // Blanks around the comma and a range are accepted. No invoice of the test lies in 900-999, so
    // one row remains.
    w->LoadDocumentList(n1 + QStringLiteral(" , 900-999"));
    EXPECT_EQ(items(w).size(), 1);
    harness->dialogs.clear();
    // The refused filter also empties the list, so rows of the previous filter cannot be exported
    // by mistake.
    w->LoadDocumentList(QStringLiteral("1; DELETE FROM tblDokSprzedazy"));
    EXPECT_TRUE(items(w).isEmpty());
    EXPECT_EQ(harness->dialogs.size(), 1) << "a list that is no numbers is refused with a message";
    CloseMyForm(w);
}

TEST_F(EdiWindowTest, ExportWritesOneFilePerDocumentAndAnExistingFileStopsTheRun) {
    TF_Export* w = open(QString::number(number(fv)));
    ASSERT_NE(w, nullptr);
    // Becomes null when the window is deleted, which is how the test learns that the window has
    // closed itself.
    QPointer<TF_Export> guard(w);
    w->btnSaveClick();
    // This invoice has a prefix and no suffix, so the name holds "FV_" and the number with nothing
    // after it but the date.
    const QString name = QStringLiteral("FaVat FV_") + QString::number(number(fv)) + QStringLiteral(" 10-03-") +
                         year() + QStringLiteral(".xml");
    ASSERT_TRUE(QFile::exists(dir.filePath(name)));
    EXPECT_EQ(expXml(fv), 1);
    // The window is still there right after the run, so its list can be read. It goes once events
    // are processed, as the wait below does.
    EXPECT_EQ(items(w).first().left(3), QStringLiteral("[ ]"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, kalvero::test::kTestWaitMs))
        << "a finished run closes the window";

    // The same document again into the same folder: the file stays, nothing is counted, the item stays checked.
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The bytes are kept in order to prove that the second run leaves the file untouched, not
    // merely in place.
    const QByteArray before = f.readAll();
    f.close();
    TF_Export* w2 = open(QString::number(number(fv)));
    ASSERT_NE(w2, nullptr);
    harness->dialogs.clear();
    // The counter was 1 after the first run and must still be 1, not 2. The item stays checked,
    // and the window stays open for the test to close.
    w2->btnSaveClick();
    ASSERT_EQ(harness->dialogs.size(), 1);
    EXPECT_TRUE(harness->dialogs.first().startsWith(QStringLiteral("Błąd zapisu dokumentu 'FV/")));
    EXPECT_TRUE(harness->dialogs.first().endsWith(QStringLiteral("Plik ") + name + QStringLiteral(" istnieje")));
    EXPECT_EQ(expXml(fv), 1);
    EXPECT_EQ(items(w2).first().left(3), QStringLiteral("[x]"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    CloseMyForm(w2);
}

TEST_F(EdiWindowTest, FileThatCannotBeWrittenStopsTheRunAndCountsNothing) {
    // Points to a folder that does not exist inside the temporary one, so opening a file there
    // fails.
    DesktopAnswerHooks().chooseFile = [this](const FileQuestion&, QString*) {
        return dir.filePath(QStringLiteral("brak/folderu"));
    };
    TF_Export* w = open(QString());
    ASSERT_NE(w, nullptr);
    w->btnSelectAllClick();
    harness->dialogs.clear();
    w->btnSaveClick();
    // Two documents are checked and one message appears: the run ends at the first failure and
    // does not go on to the next document.
    ASSERT_EQ(harness->dialogs.size(), 1);
    EXPECT_TRUE(harness->dialogs.first().startsWith(QStringLiteral("Błąd zapisu dokumentu '")))
        << harness->dialogs.first().toStdString();
    // Both counters start at 0 and can only be raised, so a sum of 0 means that neither was
    // touched.
    EXPECT_EQ(expXml(fv) + expXml(fv2), 0);
    EXPECT_EQ(items(w).join(QString()).count(QStringLiteral("[x]")), 2) << "the failed document stays checked";
    CloseMyForm(w);
}

TEST_F(EdiWindowTest, NothingCheckedIsRefusedAndTheSalesCommandOpensTheWindow) {
    // No invoice of the test has the number 999, so the list has nothing to check.
    TF_Export* w = open(QStringLiteral("999"));
    ASSERT_NE(w, nullptr);
    harness->dialogs.clear();
    w->btnSaveClick();
    EXPECT_EQ(harness->dialogs, QStringList{QStringLiteral("Nie wybrano żadnych dokumentów")});
    CloseMyForm(w);

    // Opened read-only, the window refuses the run and writes nothing.
    TF_Export* ro = open(QString::number(number(fv)));
    ASSERT_NE(ro, nullptr);
    // The invoice with a GLN starts checked, so the refusal below comes from the access level and
    // not from an empty selection.
    ro->setProperty("AccessLevel", AccessReadOnly);
    harness->dialogs.clear();
    ro->btnSaveClick();
    // The message is compared with the program's own text, trimmed because the recorded dialogs
    // are.
    EXPECT_EQ(harness->dialogs, QStringList{GetMsg(QStringLiteral("MSGBOX_2")).trimmed()});
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(expXml(fv), 0);
    CloseMyForm(ro);

    // Describes the window that asks for the export by its class and its document's key. The
    // opener decides by the class whether it can serve it.
    TF_tbl_DokSprzedazy::TEksportDokumentu h;
    h.klasa = QStringLiteral("TF_SzybkaFaktura");
    h.uid = fv;
    ASSERT_TRUE(TF_tbl_DokSprzedazy::OtworzEksport);
    EXPECT_TRUE(TF_tbl_DokSprzedazy::OtworzEksport(h));
    auto* w2 = qobject_cast<TF_Export*>(FindOpenForm(QStringLiteral("TF_Export")));
    ASSERT_NE(w2, nullptr);
    // The caller passes a key and no number, so a single row shows that the opener found the
    // document's number itself.
    EXPECT_EQ(items(w2).size(), 1) << "the quick invoice's own document, by its number";
    CloseMyForm(w2);
    // A class the opener does not know is answered with false instead of an empty window.
    h.klasa = QStringLiteral("TF_Inna");
    EXPECT_FALSE(TF_tbl_DokSprzedazy::OtworzEksport(h));
}

} // namespace
} // namespace kalvero::test

namespace kalvero::test {
namespace {

// Uses the same master data for the opposite direction: an order file in a folder is imported as
// an order in the database.
class EdiImportWindowTest : public EdiTest {
protected:
    void SetUp() override {
        EdiTest::SetUp();
        // With 6 pieces in a package, an ordered 10 does not fill whole packages, which is what
        // brings up the rounding question.
        db().exec(QStringLiteral("UPDATE tblKartOp SET IloscWOpakZb = 6 WHERE Indeks = 'V23'"));
        db().exec(QStringLiteral("UPDATE tblKartOp SET KodKreskowy = '5907777000012' WHERE Indeks = 'V8'"));
        harness = std::make_unique<ProgramHarness>();
        harness->Login(params(), 1);
        // The import works on a copy, because a file that has been imported ends up in a subfolder
        // and the one in the corpus must stay for other tests.
        QFile::copy(kalvero::test::BuildPath(EDI_CORPUS_DIR "/order.xml"), dir.filePath(QStringLiteral("order.xml")));
        DesktopAnswerHooks().chooseFile = [this](const FileQuestion&, QString*) { return dir.path(); };
        // Replaces the question that would wait for a user. It records the texts, shows the real
        // dialog just long enough for a screenshot, and answers 1, which stands for rounding up.
        TF_Import::AskRounding = [this](const QString& info, const QString& up, const QString& down) {
            asked << info << up << down;
            TF_ImportRoundDialog d(info, up, down);
            d.show();
            SaveScreenshot(&d, QStringLiteral("TF_ImportRoundDialog"));
            return 1;
        };
    }
    void TearDown() override {
        // Both hooks hold lambdas that capture this fixture and would point to a destroyed object
        // in the next test.
        DesktopAnswerHooks().chooseFile = nullptr;
        TF_Import::AskRounding = nullptr;
        EdiTest::TearDown();
    }
    // Three entries for each question asked, in the order question, label for up, label for down.
    QStringList asked;
};

TEST_F(EdiImportWindowTest, ImportsTheCheckedFilesOfTheFolderIntoTheChosenCode) {
    auto w = std::make_unique<TF_Import>();
    w->show();
    ASSERT_GT(w->KodDok()->count(), 0) << "the sale issue codes of the warehouse";
    // The button reads the folder given by the hook and lists its files. The file must show up
    // before an import can be tried.
    w->findChild<QPushButton*>(QStringLiteral("btnOpen"))->click();
    ASSERT_EQ(w->List()->topLevelItemCount(), 1);
    EXPECT_EQ(w->List()->topLevelItem(0)->text(1), QStringLiteral("order.xml"));
    harness->dialogs.clear();
    // No document code is chosen yet, so the import must stop with a message before it writes an
    // order.
    w->btnImportClick();
    EXPECT_EQ(harness->dialogs, QStringList{GetMsg(QStringLiteral("MSGDLG_61")).trimmed()}) << "no target code";
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblZamowienia")).toInt(), 0);

    // Chosen by the code stored with the entry, not by position. If the code were missing,
    // findData would give −1, which the next line catches.
    w->KodDok()->setCurrentIndex(w->KodDok()->findData(201));
    ASSERT_GE(w->KodDok()->currentIndex(), 0);
    SaveScreenshot(w.get(), QStringLiteral("TF_Import"));
    harness->dialogs.clear();
    w->btnImportClick();
    EXPECT_TRUE(harness->dialogs.isEmpty()) << harness->dialogs.join('|').toStdString();
    // One question for one item: the multiples of 6 on either side of 10 are 12 and 6. The V8 line
    // raises none and keeps its 12.500 below.
    EXPECT_EQ(asked,
              (QStringList{"Zamawiana ilość (10) jest niezgodna z wielkością opakowania.\r\nCzy wyrównać ilość ?",
                           "W górę: 12", "W dół: 6"}));
    // Joins the order's lines by their position into one text, so number, order and quantities are
    // checked together. V23 shows 12.000, the upward answer of the hook.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT string_agg(Indeks || ':' || IloscZamawiana, ',' ORDER BY PozZam) "
                                         "FROM tblZamowieniaSzcz"))
                  .toString(),
              QStringLiteral("V23:12.000,V8:12.500"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Dok_KodDok FROM tblZamowienia")).toInt(), 201);
    // A finished file loses its check mark and is found in "zrobione", so running the import again
    // does not take it twice.
    EXPECT_EQ(w->List()->topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("zrobione/order.xml"))));
    SaveScreenshot(w.get(), QStringLiteral("TF_Import_done"));
}

TEST_F(EdiImportWindowTest, ReadOnlyWindowRefusesTheImport) {
    auto w = std::make_unique<TF_Import>();
    w->setProperty("AccessLevel", AccessReadOnly);
    w->show();
    w->findChild<QPushButton*>(QStringLiteral("btnOpen"))->click();
    // A folder is opened and a code is chosen, so that nothing but the access level is left to
    // stop the import.
    w->KodDok()->setCurrentIndex(w->KodDok()->findData(201));
    harness->dialogs.clear();
    w->btnImportClick();
    EXPECT_EQ(harness->dialogs, QStringList{GetMsg(QStringLiteral("MSGBOX_2")).trimmed()});
    // The file must still be in its place: a refused import may not put it away as done.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("order.xml"))));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblZamowienia")).toInt(), 0);
}

} // namespace
} // namespace kalvero::test
