/*
 * Checks the printed sales receipt end to end: database rows go in, the report is laid out and
 * written to PDF, and the text read back is compared with expected Polish strings. Each test
 * starts from one sale row. Most then link stock issue documents to it, add lines to those and
 * print, reading both the extracted PDF text and the laid-out page text that print() leaves in the
 * fixture. The others drive the report object directly to reach its parameter errors, or call the
 * duplicate, printed-flag and client helpers without printing.
 */
#include "../stock/StockFixture.h"
#include "PdfText.h"
#include "RU_Paragon.h"
#include "U_MyReport.h"
#include "U_PrintingDb.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kalvero;
using namespace kalvero::report;
using kalvero::test::PdfText;
using kalvero::test::Squeeze;

namespace {

// Receipts bound to stock issue documents of warehouse 1, printed by the receipt forms.
class ReceiptTest : public test::StockTest {
protected:
    void SetUp() override {
        // The base fixture has to be set up first, because everything below goes through db() and
        // the inherited document helpers.
        StockTest::SetUp();
        db().execScript(QStringLiteral(R"(
            INSERT INTO tslJednostkaMiary (JM, Nazwa, Precyzja) VALUES ('kg', 'kilogram', 3);
            INSERT INTO tslKWIU (KWiU, Nazwa) VALUES ('10.83.11', 'Kawa');
            INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT, KWiU) VALUES
                (1, 'K', 'Kawa ziarnista palona, bardzo długa nazwa towaru', 1, 'Towary', 'kg', '23', '10.83.11');
            UPDATE tslMagazyn SET NazwaFirmy = 'Hurtownia Łąka', Ulica = 'Polna 5', Kod_Pocztowy = '90-001' WHERE Nr_Mag = 1;
            INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy, Ulica, Kod_Pocztowy, Miasto)
                VALUES (1, 'Firma własna', 'Długa 1', '00-001', 'Warszawa'), (7, 'Jan Kowalski', 'Krótka 2', '30-002', 'Kraków');
        )"));
        // Item K exists only after the script above, so this loop must follow it. Each item gets
        // 100 units dated 2024-01-02, before the March issues; the largest test takes 35 of A and
        // 35 of B, well within that.
        for (const char* item : {"A", "B", "K"})
            receipt(1, QStringLiteral("2024-01-02"), QStringLiteral("100"), QStringLiteral("1"),
                    QString::fromLatin1(item));
        // RETURNING UID gives the key that every later query and report parameter uses. The
        // Uzytkownik value 'kasjer1' is not the name expected on the printout: the issuer check
        // compares with the database session user.
        m_sale =
            db().scalar(QStringLiteral(
                            "INSERT INTO tblDokSprzedazy (NrMag, Typ, Prefix, NrDokumentu, Suffix, DataWystawienia, "
                            "DataSprzedazy, IDOdbiorcy, SposobZaplaty, TerminZaplaty, Uzytkownik) VALUES "
                            "(1, 'Paragon', 'PA', 7, ?, '2024-03-05', '2024-03-05', 7, 'gotówka', '2024-03-05', "
                            "'kasjer1') RETURNING UID"),
                        {m_suffix})
                .toString();
    }

    // Creates a document of type 201 in warehouse 1 and ties it to the sale through
    // UID_DokSprzedazy, which is how a receipt comes to cover several stock documents. The
    // returned UID is what line() needs to add items.
    QString issue(const QString& date) {
        const QString uid = doc(1, 201, date);
        db().exec(QStringLiteral("UPDATE tblDokTrans SET UID_DokSprzedazy = ? WHERE UID = ?"), {m_sale, uid});
        return uid;
    }

    // Returns the text extracted from the PDF, with pages separated by form feeds. It builds a new
    // report on every call, so one test can print the same sale with both forms.
    QString print(bool withBuyer) {
        RegisterReceiptPrintouts();
        TMyReport rep;
        rep.Conn = &db();
        // Hooked up before Load, since parameter errors are already reported during loading.
        // Messages pile up over several calls, whereas m_pages and m_prepared are replaced each
        // time.
        rep.Hooks.message = [this](int, const QString& t, const QString&) { m_messages << t; };
        rep.Params.SetValue(QStringLiteral("DokSprz_NrMag"), QStringLiteral("1"));
        rep.Params.SetValue(QStringLiteral("DokSprz_UID"), m_sale);
        // TR_Paragon_2 is the form that names the buyer, TR_Paragon_1 the one that leaves the
        // buyer out.
        rep.QR->Load(withBuyer ? QStringLiteral("TR_Paragon_2") : QStringLiteral("TR_Paragon_1"),
                     QStringLiteral("Paragon"), 1);
        EXPECT_TRUE(rep.QR->IsLoaded());
        const TPreparedReport p = rep.QR->Prepare();
        m_pages = p.pageCount();
        m_prepared.clear();
        for (int i = 0; i < p.pageCount(); ++i)
            m_prepared << p.pageText(i);
        const QString file = m_dir.filePath(QStringLiteral("paragon.pdf"));
        EXPECT_TRUE(WritePdf(p, file));
        return PdfText(file);
    }

    QString m_sale;
    // Stays a null QVariant, so the sale is inserted with a NULL suffix and its caption reads PA/7
    // with no third part.
    QVariant m_suffix;
    QStringList m_messages;
    QStringList m_prepared; // the pages' texts as laid out, item by item
    // Counted on the prepared report, not on the extracted PDF text.
    int m_pages = 0;
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ReceiptTest, TwoStockDocumentsPrintTwoBlocks) {
    const QString d1 = issue(QStringLiteral("2024-03-05"));
    line(d1, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("12.30"));
    line(d1, QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("0.99"));
    line(d1, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("12.30")); // A twice: a subtotal
    const QString d2 = issue(QStringLiteral("2024-03-05"));
    line(d2, QStringLiteral("K"), QStringLiteral("1.255"), QStringLiteral("40"));

    const QString text = print(false);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    // Each linked stock document takes its own page, so two short ones make exactly two. Stopping
    // here also protects the indexing by page below.
    ASSERT_EQ(m_pages, 2) << text.toStdString();
    const QString p1 = Squeeze(pages[0]), p2 = Squeeze(pages[1]);
    for (const QString& p : {p1, p2}) {
        EXPECT_TRUE(p.contains(QStringLiteral("Hurtownia Łąka")));
        EXPECT_TRUE(p.contains(QStringLiteral("90-001 Łódź, ul. Polna 5")));
        EXPECT_TRUE(p.contains(QStringLiteral("Magazyn nr: 0001. Magazyn 1")));
        EXPECT_TRUE(p.contains(QStringLiteral("Paragon nr PA/7 z dnia 05-03-2024")));
        EXPECT_TRUE(p.contains(QStringLiteral("Lp WK Indeks/KWiU Nazwa Ilość JM Cena br. VAT Wartość br. Podatek")));
        EXPECT_TRUE(p.contains(QStringLiteral("RAZEM w stawkach VAT:")));
        // The issuer is the login that saved the receipt.
        EXPECT_TRUE(p.contains(QStringLiteral("Wystawił")) &&
                    p.contains(db().scalar(QStringLiteral("SELECT session_user::text")).toString()));
        // Both blocks fit on one page each, so starting a second block must not be mistaken for
        // continuing the first.
        EXPECT_FALSE(p.contains(QStringLiteral("Kontynuacja dokumentu")));
        EXPECT_FALSE(p.contains(QStringLiteral("Dokończenie dokumentu")));
    }
    // The numbers 1 and 2 follow the order of the issue() calls.
    EXPECT_TRUE(p1.contains(QStringLiteral("WZ (201) nr: 1 z dnia: 05-03-2024")));
    // Lines sorted by index, numbered from 1; A on two lines gets its subtotal, B on one gets none.
    EXPECT_TRUE(p1.contains(QStringLiteral("A Towar A 2 szt 12,30 23 24,60 4,60")));
    // Prices include VAT, so the tax is taken out of the gross value: 12.30 * 23 / 123 = 2.30, and
    // for two units 24.60 * 23 / 123 = 4.60.
    EXPECT_TRUE(p1.contains(QStringLiteral("A Towar A 1 szt 12,30 23 12,30 2,30")));
    EXPECT_TRUE(p1.contains(QStringLiteral("1 1 A Towar A")) && p1.contains(QStringLiteral("2 1 A Towar A")));
    // Sums the two A lines: quantity 2 + 1 = 3, value 24.60 + 12.30 = 36.90, tax 4.60 + 2.30 =
    // 6.90.
    EXPECT_TRUE(p1.contains(QStringLiteral("R-M: 3 36,90 6,90")));
    EXPECT_TRUE(p1.contains(QStringLiteral("3 1 B Towar B 1 szt 0,99 23 0,99 0,19")));
    EXPECT_EQ(p1.count(QStringLiteral("R-M:")), 1);
    // The total covers this block alone: quantity 2 + 1 + 1 = 4 and value 36.90 + 0.99 = 37.89.
    // The other document's 50.20 is not in it.
    EXPECT_TRUE(p1.contains(QStringLiteral("RAZEM: 4 37,89 ZŁ")));
    // Tax at 23%: 4.60 + 2.30 + 0.19 = 7.09.
    EXPECT_TRUE(p1.contains(QStringLiteral("23 37,89 7,09")));
    // Compared with the laid-out text instead of the PDF text, so the spaces inside the
    // parentheses must match exactly.
    EXPECT_TRUE(m_prepared[0].contains(QStringLiteral("Do zapłaty: 37,89 ZŁ (trzydzieści siedem 89/100 )")));
    // The second block restarts the numbering; kilograms print with three decimals, the KWiU under the index.
    EXPECT_TRUE(p2.contains(QStringLiteral("WZ (201) nr: 2 z dnia: 05-03-2024")));
    EXPECT_TRUE(p2.contains(QStringLiteral("1 1 10.83.11 Kawa ziarnista"))) << "the fields move down beside the KWiU";
    // 1.255 * 40 = 50.20, of which tax is 50.20 * 23 / 123 = 9.39 after rounding.
    EXPECT_TRUE(p2.contains(QStringLiteral("1,255 kg 40,00 23 50,20 9,39")));
    EXPECT_TRUE(p2.contains(QStringLiteral("10.83.11")));
    EXPECT_TRUE(p2.contains(QStringLiteral("RAZEM: 1,255 50,20 ZŁ")));
    EXPECT_TRUE(m_prepared[1].contains(QStringLiteral("Do zapłaty: 50,20 ZŁ ( pięćdziesiąt 20/100 )")));
}

TEST_F(ReceiptTest, TheNamedReceiptShowsTheBuyerAndASuffixJoinsTheCaption) {
    // SetUp has already inserted the sale, so the suffix is changed in the row; setting m_suffix
    // here would come too late.
    db().exec(QStringLiteral("UPDATE tblDokSprzedazy SET Suffix = '2024' WHERE UID = ?"), {m_sale});
    line(issue(QStringLiteral("2024-03-05")), QStringLiteral("B"), QStringLiteral("3"), QStringLiteral("2"));
    const QString named = Squeeze(print(true));
    EXPECT_TRUE(named.contains(QStringLiteral("Paragon nr PA/7/2024 z dnia 05-03-2024")));
    EXPECT_TRUE(named.contains(QStringLiteral("Dla: Jan Kowalski")));
    EXPECT_TRUE(named.contains(QStringLiteral("30-002 Kraków")));
    // The same sale printed with the other form shows that the form decides whether the buyer
    // appears, not the data.
    const QString plain = Squeeze(print(false));
    EXPECT_FALSE(plain.contains(QStringLiteral("Jan Kowalski")));
}

TEST_F(ReceiptTest, ALongReceiptContinuesOnNextPages) {
    const QString d = issue(QStringLiteral("2024-03-05"));
    // Alternates B and A, 35 lines of each, one unit at price 1, so both quantity and value must
    // total 70 at the end.
    for (int i = 0; i < 70; ++i)
        line(d, i % 2 ? QStringLiteral("A") : QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("1"));
    const QStringList pages = print(false).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    // Only a lower bound, because the exact count depends on how many lines fit on a page; two are
    // enough for the checks on pages[1].
    ASSERT_GE(m_pages, 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Dokończenie dokumentu na następnej stronie...")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Kontynuacja dokumentu...")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Kontynuacja dokumentu...")));
    EXPECT_TRUE(Squeeze(pages[1]).contains(QStringLiteral("Paragon nr PA/7 z dnia 05-03-2024")));
    // The notice about a following page belongs on pages that have one, so the last page must lack
    // it.
    EXPECT_FALSE(pages.last().contains(QStringLiteral("Dokończenie dokumentu")));
    EXPECT_TRUE(Squeeze(pages.last()).contains(QStringLiteral("RAZEM: 70 70,00")));
}

TEST_F(ReceiptTest, UnreadableParametersAndAMissingWarehouse) {
    RegisterReceiptPrintouts();
    TMyReport rep;
    rep.Conn = &db();
    QStringList messages;
    rep.Hooks.message = [&](int kind, const QString& t, const QString&) { messages << QString::number(kind) + t; };
    // "x" cannot be read as a number, and DokSprz_UID is not set at all at this point.
    rep.Params.SetValue(QStringLiteral("DokSprz_NrMag"), QStringLiteral("x"));
    rep.QR->Load(QStringLiteral("TR_Paragon_1"), QStringLiteral("Paragon"), 1);
    ASSERT_TRUE(rep.QR->IsLoaded());
    // Exactly one message, of kind 1, has arrived by the end of Load. The form still counts as
    // loaded and prepares a single page instead of failing.
    EXPECT_EQ(messages, QStringList{QStringLiteral("1") + ParamsErrorText});
    const TPreparedReport empty = rep.QR->Prepare();
    EXPECT_EQ(empty.pageCount(), 1);

    // The same report object is reused with readable parameters. The issue below still belongs to
    // warehouse 1; only the parameter says 99, so the heading falls back to the placeholder texts
    // instead of that warehouse's 'Hurtownia Łąka'.
    rep.Params.SetValue(QStringLiteral("DokSprz_NrMag"), 99);
    rep.Params.SetValue(QStringLiteral("DokSprz_UID"), m_sale);
    line(issue(QStringLiteral("2024-03-05")), QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("2"));
    rep.QR->Load(QStringLiteral("TR_Paragon_1"), QStringLiteral("Paragon"), 1);
    const QString text = rep.QR->Prepare().pageText(0);
    EXPECT_TRUE(text.contains(QStringLiteral("Nazwa firmy")));
    EXPECT_TRUE(text.contains(QStringLiteral("Nazwa magazynu")));
}

TEST_F(ReceiptTest, DuplicatesAreNumberedPerInvoice) {
    // The caller passes no number. Two calls for one sale must leave two rows, the later one
    // numbered 2.
    InsertDuplicate(db(), m_sale, QStringLiteral("kasjer1"), QDate(2024, 3, 6));
    InsertDuplicate(db(), m_sale, QStringLiteral("kasjer2"), QDate(2024, 3, 7));
    const DbRows rows = db().exec(
        QStringLiteral("SELECT NrDuplikatu, Uzytkownik FROM tslDuplikaty WHERE FaUID = ? ORDER BY NrDuplikatu"),
        {m_sale});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].integer(QStringLiteral("NrDuplikatu")), 2);
    MarkSalesDocumentPrinted(db(), m_sale);
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT Drukowano FROM tblDokSprzedazy WHERE UID = ?"), {m_sale}).toBool());
    // SetUp inserts client 7 as the buyer and adds no client 8.
    EXPECT_TRUE(ClientExists(db(), 7));
    EXPECT_FALSE(ClientExists(db(), 8));
}
