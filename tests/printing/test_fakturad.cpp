// The definable sales-document printouts over a real database: the RTF header with the copy caption of each copy,
// the lines, the VAT summary and the amount due between the header and the footer.

#include "RU_FakturaD.h"
#include "RU_Gwarancja.h"
#include "StockFixture.h"
#include "U_Common.h"
#include "U_Globals.h"
#include "U_MyReport.h"
#include "U_ReportHelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>

using namespace kalvero;
using namespace kalvero::test;

namespace {

// Gives each test one sales document, {FA-9}, with a single goods line and a header and footer
// template in a temporary program folder. render() builds a report form from parameters and lays
// it out. The tests then read the result in two ways: pageText() for a page's text and richOf()
// for the text that came in through the RTF templates. Messages raised while printing are
// collected in m_messages.
class FakturaDTest : public StockTest {
protected:
    // The base SetUp() runs first because the statements below need its database. The program
    // folder is set before the templates are written, since writeRtf() puts them wherever
    // GetTemplatesDir() points at that moment.
    void SetUp() override {
        StockTest::SetUp();
        SetProgramDir(m_program.path());
        G().CurrentMag = 1;
        db().execScript(QStringLiteral(R"(
            INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy, Miasto) VALUES (5, 'Piekarnia Kłos', 'Łódź');
            INSERT INTO tblDokSprzedazy (UID, NrMag, Typ, NrDokumentu, DataWystawienia, DataSprzedazy, IDOdbiorcy,
                                         SposobZaplaty, TerminZaplaty)
                VALUES ('{FA-9}', 1, 'FaVat', 9, '2026-03-05', '2026-03-05', 5, 'przelew', '2026-03-19');
        )"));
        // Both helpers return a UID that is bound below: d is the warehouse document that will own
        // the line, and r becomes the line's WybranaDostawaUID. The receipt is dated four days
        // before the document.
        const QString d = doc(1, 201, QStringLiteral("2026-03-05"));
        const QString r = receipt(1, QStringLiteral("2026-03-01"), QStringLiteral("50"), QStringLiteral("1"));
        // UID_DokSprzedazy ties the warehouse document to the invoice. Goods lines hang on the
        // warehouse document, so without this link nothing leads from {FA-9} to its line.
        db().exec(QStringLiteral("UPDATE tblDokTrans SET UID_DokSprzedazy = '{FA-9}', IDOdbiorcy = 5 WHERE UID = ?"),
                  {d});
        // The expected amounts come from this line: 12 x 2.50 = 30.00 net and 12 x 3.075 = 36.90
        // gross, which leaves 6.90 of VAT, or 23% of 30.00. Changing the quantity or a price means
        // changing the figures in several tests.
        db().exec(
            QStringLiteral("INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, "
                           "VAT, WybranaDostawaUID, Opis) VALUES ('{L-9}', ?, 1, 'A', 12, 2.50, 3.075, '23', ?, "
                           "'Dostawa na paletach')"),
            {d, r});
        // The file name is the document type, "_H_" for the header and the pattern name, matching
        // the defaults of render(). Names in angle brackets are filled from the document and its
        // customer; <miasto> is deliberately matched in lower case although the column is Miasto.
        // The template holds no caption of its own, so the caption the tests look for has to be
        // put in during printing.
        writeRtf(
            QStringLiteral("FaVat_H_Firma.rtf"),
            "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}}\\pard\\qc\\b\\fs28 Faktura VAT nr "
            "<NrDokumentu>\\b0\\par"
            "\\pard [PARAM_OK]\\par\\trowd\\cellx4000\\cellx8000\\intbl\\b Nabywca\\b0\\cell\\intbl <Nazwa_Firmy>, "
            "<miasto>\\cell\\row\\pard\\par}");
        // The footer carries its Polish letters as code page 1250 escapes: \'b3 is ł and \'9c is
        // ś. The tests look for the decoded "Termin płatności", so this also covers the decoding,
        // and the date 2026-03-19 has to come out as 19-03-2026.
        writeRtf(QStringLiteral("FaVat_F_Firma.rtf"),
                 "{\\rtf1\\ansi\\ansicpg1250\\pard Termin p\\'b3atno\\'9cci: <TerminZaplaty>, <SposobZaplaty>\\par}");
    }
    void TearDown() override {
        // The program folder is a setting outside the fixture, while m_program deletes its
        // directory when the fixture is destroyed. Resetting it here keeps the next test from
        // inheriting a path that no longer exists.
        SetProgramDir(QString());
        StockTest::TearDown();
    }
    // The name is joined to the folder without a separator, so GetTemplatesDir() has to end with
    // one. The bytes are written as given, which is why non-ASCII letters must already be RTF
    // escapes. A failed ASSERT leaves only this helper; the calling test goes on.
    void writeRtf(const QString& name, const char* text) {
        QFile f(GetTemplatesDir() + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Runs one complete printout: registration, parameters, form, layout. Registration is repeated
    // on every call, so it has to tolerate that. If the form is not a graphic one, the check fails
    // and an empty report is returned, which is why a caller should check the page count before
    // relying on a page.
    report::TPreparedReport render(const QString& cls, const QString& caption,
                                   const QString& wzorzec = QStringLiteral("Firma"),
                                   const QString& typ = QStringLiteral("FaVat")) {
        RegisterDefinableInvoices();
        TMyReport rep;
        rep.Conn = &db();
        rep.CopyCaption = caption;
        // Only the message text is kept; the other two arguments are ignored. The hook captures
        // the fixture, so messages from several render() calls pile up in m_messages until a test
        // clears it.
        rep.Hooks.message = [this](int, const QString& t, const QString&) { m_messages << t; };
        rep.Params.SetValue(QStringLiteral("WzorzecRaportu"), wzorzec);
        rep.Params.SetValue(QStringLiteral("NrMag"), QStringLiteral("0001"));
        rep.Params.SetValue(QStringLiteral("Faktura1_TypDok"), typ);
        rep.Params.SetValue(QStringLiteral("NrDok"), QStringLiteral("9"));
        rep.Params.SetValue(QStringLiteral("DokSprz_UID"), QStringLiteral("{FA-9}"));
        auto form = CreateReportForm(cls, rep);
        auto* g = dynamic_cast<TGraphicReportForm*>(form.get());
        EXPECT_TRUE(g);
        return g ? report::TReportRenderer().Render(g->Layouts()) : report::TPreparedReport();
    }
    // Rich text items hold HTML, so each is reduced to plain text before comparison. The line
    // break after each item keeps the end of one from joining the start of the next and forming a
    // false match.
    static QString richOf(const report::TPreparedReport& p) {
        QString all;
        for (const auto& page : p.pages)
            for (const auto& item : page.items)
                if (item.kind == report::TPageItem::RichText)
                    all += QTextDocumentFragment::fromHtml(item.text).toPlainText() + QLatin1Char('\n');
        return all;
    }
    QTemporaryDir m_program;
    QStringList m_messages;
};

TEST_F(FakturaDTest, HeaderLinesVatAndAmountDue) {
    for (const QString& caption : {QStringLiteral("O R Y G I N A Ł"), QStringLiteral("K O P I A")}) {
        const report::TPreparedReport p = render(QStringLiteral("TR_FakturaD_1"), caption);
        ASSERT_GE(p.pageCount(), 1);
        const QString rich = richOf(p);
        EXPECT_TRUE(rich.contains(QStringLiteral("Faktura VAT nr 9"))) << rich.toStdString();
        EXPECT_TRUE(rich.contains(caption));
        EXPECT_TRUE(rich.contains(QStringLiteral("Piekarnia Kłos, Łódź")));
        EXPECT_TRUE(rich.contains(QStringLiteral("Termin płatności: 19-03-2026, przelew")));
        const QString t = p.pageText(0);
        // Each text may appear either on the first page or in the rich text, as the layout decides
        // which of the two carries it. The amount in words is produced by Digits2Words() itself,
        // so this checks that it is printed for 36.90, not how it is worded.
        for (const QString& expected :
             {QStringLiteral("Towar A"), QStringLiteral("30,00"), QStringLiteral("36,90"), QStringLiteral("6,90"),
              QStringLiteral("Wartość wg stawek VAT:"), QStringLiteral("Dostawa na paletach"),
              QStringLiteral("Do zapłaty: 36,90 ZŁ (") + Digits2Words(true, Currency::parse(QStringLiteral("36.90")))})
            EXPECT_TRUE(t.contains(expected) || rich.contains(expected)) << expected.toStdString() << "\n"
                                                                         << t.toStdString();
    }
    // Writes a PDF for viewing by eye only when the variable names a folder; an ordinary run
    // leaves no file behind.
    const QString dir = qEnvironmentVariable("KALVERO_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        report::WritePdf(render(QStringLiteral("TR_FakturaD_1"), QStringLiteral("O R Y G I N A Ł")),
                         QDir(dir).filePath(QStringLiteral("fakturad1.pdf")));
}

// The same document through another form class: the gross 36,90 stays, but the VAT summary heading
// must be absent.
TEST_F(FakturaDTest, BillWithoutVatSummary) {
    const report::TPreparedReport p = render(QStringLiteral("TR_FakturaD_4"), QStringLiteral("O R Y G I N A Ł"));
    const QString t = p.pageText(0);
    EXPECT_TRUE(t.contains(QStringLiteral("NALEŻNOŚĆ:"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Wartość wg stawek VAT:")));
    EXPECT_TRUE(t.contains(QStringLiteral("36,90")));
}

// The original and its copies are laid out one after another from one form: each copy sums its own lines.
TEST_F(FakturaDTest, EveryCopyOfADefinableInvoiceSumsItsOwnLines) {
    RegisterDefinableInvoices();
    for (const char* cls : {"TR_FakturaD_1", "TR_FakturaD_5", "TR_FakturaD_2", "TR_FakturaD_4", "TR_FakturaD_3"}) {
        SCOPED_TRACE(cls);
        TMyReport rep;
        rep.Conn = &db();
        rep.Params.SetValue(QStringLiteral("WzorzecRaportu"), QStringLiteral("Firma"));
        rep.Params.SetValue(QStringLiteral("NrMag"), QStringLiteral("0001"));
        rep.Params.SetValue(QStringLiteral("Faktura1_TypDok"), QStringLiteral("FaVat"));
        rep.Params.SetValue(QStringLiteral("DokSprz_UID"), QStringLiteral("{FA-9}"));
        auto form = CreateReportForm(QString::fromLatin1(cls), rep);
        auto* g = dynamic_cast<TGraphicReportForm*>(form.get());
        ASSERT_TRUE(g);
        for (const QString& caption : {QStringLiteral("O R Y G I N A Ł"), QStringLiteral("K O P I A")}) {
            // The form is kept and only the caption in rep changes, so the second pass starts with
            // whatever state the first one left in the form. Creating a new form for each caption
            // would make this test pointless.
            rep.CopyCaption = caption;
            const QString t = report::TReportRenderer().Render(g->Layouts()).pageText(0);
            EXPECT_TRUE(t.contains(QStringLiteral("Do zapłaty: 36,90 ZŁ"))) << caption.toStdString() << "\n"
                                                                            << t.toStdString();
            // 73,80 is 2 x 36,90, the figure a total would reach if it carried over from the
            // original into the copy.
            EXPECT_FALSE(t.contains(QStringLiteral("73,80"))) << caption.toStdString();
        }
    }
}

TEST_F(FakturaDTest, WarrantyCardAndPeriodCorrections) {
    RegisterWarrantyPrintouts();
    db().exec(QStringLiteral("UPDATE tblDokTrans SET Zamowienie = 'ZAM/12' WHERE UID_DokSprzedazy = '{FA-9}'"));
    // The warranty card is looked up by warehouse, document code and number rather than by UID.
    // The number was assigned when the document was created, so it is read back here; 201 below is
    // the code that was passed to doc().
    const int nr =
        db().scalar(QStringLiteral("SELECT Nr_dokum FROM tblDokTrans WHERE UID_DokSprzedazy = '{FA-9}'")).toInt();
    for (const QString& zgodnie : {QStringLiteral("Tak"), QStringLiteral("Nie")}) {
        TMyReport rep;
        rep.Conn = &db();
        rep.Params.SetValue(QStringLiteral("NrMag"), QStringLiteral("1"));
        rep.Params.SetValue(QStringLiteral("KodDokR"), QStringLiteral("201"));
        rep.Params.SetValue(QStringLiteral("NrDok"), QString::number(nr));
        rep.Params.SetValue(QStringLiteral("DokSprz2_ZgodnieZam"), zgodnie);
        auto form = CreateReportForm(QStringLiteral("TR_Gwarancja"), rep);
        auto* g = dynamic_cast<TGraphicReportForm*>(form.get());
        ASSERT_TRUE(g);
        const QString t = report::TReportRenderer().Render(g->Layouts()).pageText(0);
        EXPECT_TRUE(t.contains(QStringLiteral("Dokument gwarancyjny"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("(5) Piekarnia Kłos")));
        EXPECT_TRUE(t.contains(QStringLiteral("Towar A")));
        // Compares two truth values: the order reference must be printed for "Tak" and must be
        // missing for "Nie", although ZAM/12 is stored in both passes.
        EXPECT_EQ(t.contains(QStringLiteral("Zgodnie z zamówieniem: ZAM/12")), zgodnie == QLatin1String("Tak"));
        EXPECT_FALSE(t.contains(QStringLiteral("Oryginał / Kopia")));
    }
    TMyReport rep;
    rep.Conn = &db();
    rep.Params.SetValue(QStringLiteral("NrMag"), QStringLiteral("1"));
    rep.Params.SetValue(QStringLiteral("DokSprz_UID"), QStringLiteral("{FA-9}"));
    auto form = CreateReportForm(QStringLiteral("TR_Faktura_KorOkr"), rep);
    auto* g = dynamic_cast<TGraphicReportForm*>(form.get());
    ASSERT_TRUE(g);
    const QString t = report::TReportRenderer().Render(g->Layouts()).pageText(0);
    // No covered invoices: the page header, the column heading and the footer only.
    EXPECT_TRUE(t.contains(QStringLiteral("Wykaz faktur objętych faktur okresową"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("do faktury numer 9 z dnia 05-03-2026")));
    EXPECT_TRUE(t.contains(QStringLiteral("Numer dokumentu")));
    EXPECT_TRUE(t.contains(QStringLiteral("drukowano dn:")));
}

} // namespace

TEST_F(FakturaDTest, ATemplateNameThatLeavesTheTemplateFolderIsRefused) {
    // Lies one level above the template folder, exactly where type "../x" with pattern "Firma"
    // would lead. Its text is unlike that of the regular templates, so loading it would show up in
    // the rendering.
    writeRtf(QStringLiteral("../x_H_Firma.rtf"), "{\\rtf1 OBCY SZABLON}");
    writeRtf(QStringLiteral("../FaVat_H_x.rtf"), "{\\rtf1 OBCY SZABLON}");
    // The first pair puts the path into the type and the others into the pattern: with a slash,
    // with a backslash, and with the parent steps hidden behind a leading folder name.
    for (const auto& [wzorzec, typ] : {std::pair{"Firma", "../x"}, std::pair{"../x", "FaVat"},
                                       std::pair{"..\\x", "FaVat"}, std::pair{"a/../../x", "FaVat"}}) {
        SCOPED_TRACE(std::string(wzorzec) + " " + typ);
        // The fixture lives through the whole loop. Without clearing, first() would return the
        // message of an earlier pair and a pair that raised none would still pass.
        m_messages.clear();
        const report::TPreparedReport p = render(QStringLiteral("TR_FakturaD_1"), QStringLiteral("O R Y G I N A Ł"),
                                                 QString::fromLatin1(wzorzec), QString::fromLatin1(typ));
        EXPECT_FALSE(richOf(p).contains(QStringLiteral("OBCY"))) << richOf(p).toStdString();
        ASSERT_FALSE(m_messages.isEmpty());
        EXPECT_TRUE(m_messages.first().startsWith(QStringLiteral("Nieprawidłowa nazwa szablonu")))
            << m_messages.first().toStdString();
    }
}
