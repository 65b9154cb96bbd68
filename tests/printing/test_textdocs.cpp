/*
 * Prints text-mode documents from a test database and checks what would reach the printer. A test
 * first builds documents and their lines with the fixture's helpers, then passes a form class and
 * its parameters to printText, which loads the form and renders its layout to pages and bytes. One
 * test compares the bytes with a stored reference; the others search the joined pages for texts,
 * order and columns. Messages raised on the way collect in m_messages, which several tests expect
 * to stay empty.
 */
#include "DocPrintFixture.h"
#include "RU_PR_Dokument.h"
#include "TestPaths.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kalvero;
using kalvero::test::DocPrintTest;

namespace {

class TextDocTest : public DocPrintTest {
protected:
    // Parameters and the message hook are set before Load, so the form can use them while it
    // loads. A form that fails to load is recorded as a test failure and gives an empty output,
    // since Form is read only when IsLoaded() holds. The caller's remaining checks then run on
    // that empty output.
    report::TTextOutput printText(const QString& formClass, const QVariantMap& params) {
        RegisterTextDocumentPrintouts();
        TMyReport rep;
        rep.Conn = &db();
        rep.Hooks.message = [this](int, const QString& t, const QString&) { m_messages << t; };
        for (auto it = params.begin(); it != params.end(); ++it)
            rep.Params.SetValue(it.key(), it.value());
        rep.PR->Load(formClass, formClass, 1);
        EXPECT_TRUE(rep.PR->IsLoaded());
        return rep.PR->IsLoaded() ? report::RenderText(rep.PR->Form->Layout()) : report::TTextOutput();
    }
    // The uid decides which document is printed: the correction below passes through here with
    // NrDok 12 and type FaVat as well, yet its page must say FV/3/2024.
    QVariantMap invoice(const QString& uid) {
        return {{QStringLiteral("NrMag"), QStringLiteral("1")},
                {QStringLiteral("Faktura1_TypDok"), QStringLiteral("FaVat")},
                {QStringLiteral("NrDok"), QStringLiteral("12")},
                {QStringLiteral("DokSprz_UID"), uid}};
    }
};

} // namespace

// The printer's bytes of a three-rate invoice against a reference checked by eye once (Epson codes, code page 852).
TEST_F(TextDocTest, TheTextInvoiceMatchesItsReference) {
    const QString fa = sale(QStringLiteral("FaVat"), 12);
    const QString wz = boundIssue(fa);
    saleLine(wz, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("100"), QStringLiteral("23"),
             QStringLiteral("10"));
    // 1.255 x 40 gives 50.20, so this line covers a quantity with three decimals next to the whole
    // ones.
    saleLine(wz, QStringLiteral("K"), QStringLiteral("1.255"), QStringLiteral("40"), QStringLiteral("8"));
    saleLine(wz, QStringLiteral("USL"), QStringLiteral("1"), QStringLiteral("50"), QStringLiteral("zw"));
    const report::TTextOutput out = printText(QStringLiteral("TR_PR_Faktura_1"), invoice(fa));
    EXPECT_TRUE(m_messages.isEmpty());
    const QString reference = kalvero::test::BuildPath(KALVERO_TEST_DATA "/faktura_tekst.prn");
    // When the variable names a folder, the fresh output is kept there. This happens before the
    // reference is opened and compared, so the file is there to look at even if the test then
    // fails. A folder that cannot be written to is passed over silently.
    const QString keep = QProcessEnvironment::systemEnvironment().value(QStringLiteral("KALVERO_KEEP_PDF"));
    if (!keep.isEmpty()) {
        QFile f(keep + QStringLiteral("/faktura_tekst.prn"));
        if (f.open(QIODevice::WriteOnly))
            f.write(out.bytes);
    }
    QFile f(reference);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The issuer is the login that saved the document, whatever name the fixture wrote.
    QByteArray expected = f.readAll();
    // toLatin1 yields the same bytes as code page 852 for ASCII characters only, so the comparison
    // needs a login without Polish letters.
    expected.replace("Anna Nowak", db().scalar(QStringLiteral("SELECT session_user::text")).toString().toLatin1());
    // Comparing inside EXPECT_TRUE keeps the raw printer bytes out of the failure message, which
    // shows the readable pages instead.
    EXPECT_TRUE(expected == out.bytes) << out.pages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TextDocTest, ACorrectionAndAMultiPageInvoice) {
    const QString fa = sale(QStringLiteral("FaVat"), 12);
    const QString wz = boundIssue(fa);
    const QString sold =
        saleLine(wz, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("100"), QStringLiteral("23"));
    const QString kor = sale(QStringLiteral("FaKor"), 3, QStringLiteral("2024-04-02"));
    const QString wzk = boundIssue(kor, QStringLiteral("2024-04-02"));
    // The correction's stock document is bound to kor by boundIssue; this column gives it the
    // invoice being corrected, whose number and dates the page must quote after "do faktury VAT
    // nr".
    db().exec(QStringLiteral("UPDATE tblDokTrans SET DokSprz_UID = ? WHERE UID = ?"), {fa, wzk});
    // A correction holds two lines for one sold line, both pointing to it through sold: -1 for
    // what was, 1 for what should be. Here 2 x 100 becomes 1 x 100, so the net falls by 100, the
    // 23% tax by 23, and the credit is 123,00.
    saleLine(wzk, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("100"), QStringLiteral("23"),
             QStringLiteral("0"), -1, sold);
    saleLine(wzk, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("23"),
             QStringLiteral("0"), 1, sold);
    const QString k = printText(QStringLiteral("TR_PR_Faktura_1"), invoice(kor)).pages.join(QLatin1Char('\n'));
    EXPECT_TRUE(k.contains(QStringLiteral("Faktura korekta nr FV/3/2024"))) << k.toStdString();
    EXPECT_TRUE(
        k.contains(QStringLiteral("do faktury VAT nr FV/12/2024 z dnia 05-03-2024 data sprzedaży: 05-03-2024")));
    EXPECT_LT(k.indexOf(QStringLiteral("Było:")), k.indexOf(QStringLiteral("Winno być:")));
    EXPECT_TRUE(k.contains(QStringLiteral("-200,00"))) << "the group's net sum";
    EXPECT_TRUE(k.contains(QStringLiteral("Uznajemy Was: 123,00 ZŁ")));

    // These lines join the 2 x 100 already on the first invoice: 200 + 80 x 10 = 1000 net, and
    // with 23% tax 1230, the amount due checked on the last page. Their number is also what pushes
    // the invoice past one page.
    for (int i = 0; i < 80; ++i)
        saleLine(wz, QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("23"));
    const report::TTextOutput many = printText(QStringLiteral("TR_PR_Faktura_1"), invoice(fa));
    ASSERT_GE(many.pageCount(), 2);
    // The running total is carried out at the foot of each page but the last and carried in from
    // the second page on. So the first page has no carry-in and the last no carry-out.
    EXPECT_TRUE(many.pages[0].contains(QStringLiteral("Do przeniesienia:")));
    EXPECT_FALSE(many.pages[0].contains(QStringLiteral("z przeniesienia:")));
    EXPECT_TRUE(many.pages[1].contains(QStringLiteral("...z przeniesienia:")));
    EXPECT_FALSE(many.pages.last().contains(QStringLiteral("Do przeniesienia:")));
    EXPECT_TRUE(many.pages.last().contains(QStringLiteral("Do zapłaty: 1.230,00 ZŁ")));
}

TEST_F(TextDocTest, TheTextIssueAndTheTemplateForms) {
    const QString wz = doc(1, 201, QStringLiteral("2024-03-05"));
    db().exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = 7 WHERE UID = ?"), {wz});
    saleLine(wz, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("23"));
    // The document's number is read back from the database because the print finds the document by
    // number, and the expected heading quotes it too.
    const int nr = db().scalar(QStringLiteral("SELECT Nr_dokum FROM tblDokTrans WHERE UID = ?"), {wz}).toInt();
    // One map serves all four forms of this test, so the code 201 is given under both KodDokR and
    // KodDokP.
    const QVariantMap p{{QStringLiteral("NrMag"), QStringLiteral("1")},
                        {QStringLiteral("KodDokR"), QStringLiteral("201")},
                        {QStringLiteral("KodDokP"), QStringLiteral("201")},
                        {QStringLiteral("NrDok"), QString::number(nr)}};
    const QString t = printText(QStringLiteral("TR_PR_DokSprzedazy_1"), p).pages.join(QLatin1Char('\n'));
    EXPECT_TRUE(t.contains(QStringLiteral("WZ (201) nr: %1 z dnia 05-03-2024").arg(nr))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("(7) Sklep Pod Świerkiem")));
    // The blanks are part of the expected text: they pin the width of the amount's column, with 2
    // x 10 = 20,00 at its right edge.
    EXPECT_TRUE(t.contains(QStringLiteral("RAZEM:        20,00")));
    // Without a template the template forms print an empty page.
    for (const char* form : {"TR_PR_DokZakupu_1", "TR_PR_RozchObce_1", "TR_PR_DokumentPW_1"}) {
        const report::TTextOutput out = printText(QString::fromLatin1(form), p);
        EXPECT_EQ(out.pageCount(), 1) << form;
        EXPECT_TRUE(out.pages[0].trimmed().isEmpty()) << form;
    }
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(TextDocTest, ALongNameWrapsInItsColumnAndAFirmWithoutABankPrintsNoBankLine) {
    // The new name has 42 characters, two more than the 40 columns the checks below allow it, so
    // it has to wrap.
    db().execScript(QStringLiteral(R"(
        UPDATE tblKartOp SET Nazwa = 'Kawa palona Arabica z Brazylii, worek 5 kg'
         WHERE Indeks = 'K';
        DELETE FROM tslBankiWlasne;
    )"));
    const QString fa = sale(QStringLiteral("FaVat"), 12);
    const QString wz = boundIssue(fa);
    saleLine(wz, QStringLiteral("K"), QStringLiteral("2"), QStringLiteral("40"), QStringLiteral("8"));
    // This second item also ends the search below: its line starts with 2, which marks where the
    // wrapped name is over.
    saleLine(wz, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("23"));
    const report::TTextOutput out = printText(QStringLiteral("TR_PR_Faktura_1"), invoice(fa));
    EXPECT_TRUE(m_messages.isEmpty());
    const QStringList lines = out.pages.join(QLatin1Char('\n')).split(QLatin1Char('\n'));
    EXPECT_FALSE(out.pages.join(QLatin1Char('\n')).contains(QStringLiteral("Bank:")));
    EXPECT_FALSE(out.pages.join(QLatin1Char('\n')).contains(QStringLiteral("Konto:")));
    // The name goes on under itself; the quantity and prices keep their columns on the first line.
    const qsizetype first = lines.indexOf(QRegularExpression(QStringLiteral("^ *1 Kawa palona.*")));
    ASSERT_GE(first, 0) << out.pages.join(QLatin1Char('\n')).toStdString();
    const qsizetype nameColumn = lines[first].indexOf(QStringLiteral("Kawa"));
    EXPECT_TRUE(lines[first].contains(QStringLiteral("10.83.11"))) << lines[first].toStdString();
    // The first non-blank character of the continuation must stand right under the K of "Kawa".
    EXPECT_EQ(lines[first + 1].indexOf(QRegularExpression(QStringLiteral("\\S"))), nameColumn)
        << lines[first + 1].toStdString();
    EXPECT_LE(lines[first + 1].size(), nameColumn + 40) << "nothing runs into the next column";
    QString name;
    // Cuts the 40 name columns out of each line until the one that starts with 2, the next item. A
    // line shorter than the name column adds only a blank, and simplified() below folds the
    // blanks, so the pieces must give back the full name with no word lost or split.
    for (qsizetype i = first; i < lines.size() && !lines[i].trimmed().startsWith(QLatin1Char('2')); ++i)
        name += QLatin1Char(' ') + lines[i].mid(nameColumn, 40).trimmed();
    EXPECT_EQ(name.simplified(), QStringLiteral("Kawa palona Arabica z Brazylii, worek 5 kg"));
    const QString keep = QProcessEnvironment::systemEnvironment().value(QStringLiteral("KALVERO_KEEP_PDF"));
    if (!keep.isEmpty()) {
        QFile f(keep + QStringLiteral("/faktura_tekst_zawijanie.txt"));
        if (f.open(QIODevice::WriteOnly))
            f.write(out.pages.join(QStringLiteral("\n\f\n")).toUtf8());
    }
}
