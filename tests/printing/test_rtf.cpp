// The RTF templates of headers and footers: our reader (formats, fonts, alignment, tables, Polish letters) and the
// filling of fields and free replacements.

#include "U_ZorvRichEdit.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>
#include <gtest/gtest.h>

using namespace kalvero;
using namespace kalvero::report;

namespace {

const QByteArray kHeader = QByteArrayLiteral(
    "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}\r\n"
    "{\\*\\generator Test;}\\pard\\qc\\b\\fs28 Faktura nr <NrDokumentu>\\b0\\par\r\n"
    "\\pard\\ql\\fs20 Nabywca: <nazwa_firmy>\\par\r\n"
    "\\f1 Miejscowo\\'9c\\'e6: \\u321?\\'f3d\\'9f [param_ok]\\par\r\n"
    "\\trowd\\cellx3000\\cellx6000 \\intbl Sprzedawca\\cell \\intbl\\b Nabywca\\b0\\cell\\row\r\n"
    "\\trowd\\cellx3000\\cellx6000 \\intbl <Miasto>\\cell \\intbl \\'af\\'f3\\'b3w\\cell\\row\r\n"
    "\\pard Koniec\\par}");

TReportTable header() {
    TReportTable t({QStringLiteral("NrDokumentu"), QStringLiteral("Nazwa_Firmy"), QStringLiteral("Miasto")});
    t.addRow({QStringLiteral("FV/7/2026"), QStringLiteral("Piekarnia <Kłos>"), QStringLiteral("Łódź")});
    return t;
}

QString writeFile(QTemporaryDir& dir, const QByteArray& data) {
    const QString path = dir.filePath(QStringLiteral("FaVat_H_Firma.rtf"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    return path;
}

TEST(RichEdit, HeaderWithBoldTableAndPolishLettersFilled) {
    QTemporaryDir dir;
    TZorv_RichEdit r;
    r.LoadTemplate(writeFile(dir, kHeader));
    r.Params = {QStringLiteral("[PARAM_OK]=K O P I A")};
    r.FillParams();
    const TReportTable t = header();
    r.DataSet = &t;
    r.FillFields();
    const QString text = r.PlainText();
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("Faktura nr FV/7/2026\nNabywca: Piekarnia <Kłos>\nMiejscowość: Łódź K O P I A")))
        << text.toStdString();
    QTextDocument& d = r.Document();
    const QTextBlock first = d.firstBlock();
    EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QTextCursor c(first);
    c.movePosition(QTextCursor::Right);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(c.charFormat().fontPointSize(), 14);
    QTextCursor third(first.next().next());
    third.movePosition(QTextCursor::Right);
    EXPECT_EQ(third.charFormat().fontFamilies().toStringList(), QStringList{QStringLiteral("Times New Roman")});

    QTextTable* table = nullptr;
    for (QTextBlock b = d.begin(); b.isValid() && !table; b = b.next())
        table = QTextCursor(b).currentTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 2);
    auto cellText = [table](int row, int col) {
        QTextCursor cc = table->cellAt(row, col).firstCursorPosition();
        cc.setPosition(table->cellAt(row, col).lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return cc.selectedText();
    };
    EXPECT_EQ(cellText(0, 1), QStringLiteral("Nabywca"));
    QTextCursor bold = table->cellAt(0, 1).firstCursorPosition();
    bold.movePosition(QTextCursor::Right);
    EXPECT_EQ(bold.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(cellText(1, 0), QStringLiteral("Łódź"));
    EXPECT_EQ(cellText(1, 1), QStringLiteral("Żółw"));
    EXPECT_TRUE(text.contains(QStringLiteral("Koniec")));
    // It renders: the HTML the report's rich-text band prints keeps the table and the bold text.
    const QString html = r.Html();
    EXPECT_TRUE(html.contains(QStringLiteral("<table"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("font-weight:700")));
}

TEST(RichEdit, PlaceholderEdgeCases) {
    QTemporaryDir dir;
    TZorv_RichEdit r;
    r.LoadTemplate(writeFile(dir, QByteArrayLiteral("{\\rtf1\\ansi a < b <Miasto> c <Brak> d <NAZWA_FIRMY>\\par "
                                                    "[Param_OK] i [param_ok]\\par}")));
    r.Params = {QStringLiteral("[PARAM_OK]= x[PARAM_OK]x "), QStringLiteral("=bez klucza")};
    r.FillParams();
    const TReportTable t = header();
    r.DataSet = &t;
    r.FillFields();
    EXPECT_EQ(r.PlainText(), QStringLiteral("a  c  d Piekarnia <Kłos>\nx[PARAM_OK]x i x[PARAM_OK]x\n"));

    TZorv_RichEdit missing;
    missing.LoadTemplate(dir.filePath(QStringLiteral("brak.rtf")));
    EXPECT_EQ(missing.PlainText(), QStringLiteral("Błąd!  Plik ") + dir.filePath(QStringLiteral("brak.rtf")) +
                                       QStringLiteral(" nie istnieje\n"));
}

// A template that a text editor saved with a byte-order mark before its "{\rtf" reads as the same template (before,
// the mark hid the "{\rtf" and the header printed as a missing file).
TEST(RichEdit, ATemplateWithAByteOrderMarkReadsAsWithout) {
    QTemporaryDir dir;
    TZorv_RichEdit bez, zeZnacznikiem;
    bez.LoadTemplate(writeFile(dir, kHeader));
    zeZnacznikiem.LoadTemplate(writeFile(dir, QByteArray("\xEF\xBB\xBF") + kHeader));
    EXPECT_TRUE(bez.PlainText().startsWith(QStringLiteral("Faktura nr <NrDokumentu>")))
        << bez.PlainText().toStdString();
    EXPECT_EQ(zeZnacznikiem.PlainText(), bez.PlainText());
}

// Rows that declare their cells without starting a new row definition do not add up their columns, and a damaged
// row of thousands of cells stays a table of the widest row a word processor makes.
TEST(RichEdit, TableColumnsAreCountedPerRow) {
    QByteArray rtf("{\\rtf1\\ansi ");
    for (int r = 0; r < 200; ++r)
        rtf += "\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row ";
    rtf += "\\trowd";
    for (int c = 0; c < 5000; ++c)
        rtf += "\\cellx1";
    rtf += "\\intbl x\\cell\\row}";
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(rtf, doc));
    QList<int> widths;
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f))
            widths << t->columns();
    ASSERT_EQ(widths.size(), 2);
    EXPECT_EQ(widths[0], 2);
    EXPECT_EQ(widths[1], 63);
}

} // namespace
