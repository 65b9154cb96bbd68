/*
 * Checks the text level of the accounting export without a database: amounts, fixed-width lines,
 * ';' lines, scope codes and file paths. Rows are built in memory and passed with a layout to the
 * line writers, which return the line and add to a TFkRemarks whatever they had to change or found
 * doubtful. The tests therefore look at both results, the text and the remarks.
 */
#include "U_TranFKFormat.h"
#include "U_TranFKRun.h"

#include <QSqlField>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace kalvero {
namespace {

// Amounts are rounded from their exact text, half away from zero, with '.' and no sign on zero.
TEST(FkFormat, DecimalsRoundFromTheExactText) {
    // Values such as 1.005 and 2.675 have no exact binary form and lie slightly below the half as
    // doubles, so rounding through a double could give 1.00 and 2.67. The 19-digit amount would
    // likewise lose its last places. Text that is no number gives an empty string, and zero
    // decimals leave no point, as in -7.5 to -8.
    const struct {
        const char* in;
        int decimals;
        const char* out;
    } cases[] = {
        {"1.005", 2, "1.01"},   {"2.675", 2, "2.68"},
        {"-1.005", 2, "-1.01"}, {"0.0049", 2, "0.00"},
        {"-0.004", 2, "0.00"},  {"999.995", 2, "1000.00"},
        {"12", 2, "12.00"},     {"1.23456", 4, "1.2346"},
        {"0.0005", 3, "0.001"}, {"123456789012345.6789", 2, "123456789012345.68"},
        {"abc", 2, ""},         {"-7.5", 0, "-8"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FkDecimal(QString::fromLatin1(c.in), c.decimals), QString::fromLatin1(c.out)) << c.in;
    // A null counts as zero, unlike the unreadable "abc" above, which gives an empty text.
    EXPECT_EQ(FkDecimal(QVariant(), 2), QStringLiteral("0.00"));
}

// Each field takes its type from its value, so a typed null QVariant makes a null string field and
// not one without a type.
DbRow row(const QList<QPair<QString, QVariant>>& values) {
    QSqlRecord rec;
    for (const auto& [name, value] : values) {
        QSqlField f(name, value.metaType());
        f.setValue(value);
        rec.append(f);
    }
    return DbRow(rec);
}

// A fixed-width field longer than its width is cut to it and listed; later fields keep their places.
TEST(FkFormat, FixedWidthFieldsAreCutAndListed) {
    // Two values are too long: SOdbiorcy has 7 characters for 6 places and NIPPl has 35 for 30.
    // The rest fit, and REGONPl is null but must still take up its places.
    const DbRow r = row({{QStringLiteral("SOdbiorcy"), QStringLiteral("1234567")},
                         {QStringLiteral("SPlatnika"), QStringLiteral("12")},
                         {QStringLiteral("NIPPl"), QString(35, QLatin1Char('9'))},
                         {QStringLiteral("REGONPl"), QVariant(QMetaType(QMetaType::QString))},
                         {QStringLiteral("NazwaPl"), QStringLiteral("Firma")},
                         {QStringLiteral("KodPocztowyPl"), QStringLiteral("00-001")},
                         {QStringLiteral("MiastoPl"), QStringLiteral("Łódź")},
                         {QStringLiteral("UlicaPl"), QStringLiteral("Długa")}});
    TFkRemarks remarks;
    const QString line = FkFixedLine(FkFixedContractors(), r, 3, QDate(2026, 1, 2), remarks);
    ASSERT_EQ(line.size(), 427);
    // The cut keeps the first six digits, and the short SPlatnika is padded on the left to its own
    // six places.
    EXPECT_EQ(line.left(12), QStringLiteral("123456    12"));
    EXPECT_EQ(line.mid(12, 30), QString(30, QLatin1Char('9')));
    EXPECT_EQ(line.mid(72, 5), QStringLiteral("Firma"));
    EXPECT_EQ(line.mid(327, 6), QStringLiteral("00-001"));
    // One remark for each cut field, in the order of the fields. The 3 passed to FkFixedLine is
    // the row number that the remark quotes.
    ASSERT_EQ(remarks.lines().size(), 2);
    EXPECT_TRUE(remarks.lines()[0].contains(QStringLiteral("wiersz 3: pole SOdbiorcy obcięte do 6")));
    EXPECT_TRUE(remarks.lines()[1].contains(QStringLiteral("NIPPl")));
}

// A line break inside a fixed-width field (CR LF, LF or a lone CR) would split the record: it becomes a blank and
// is listed, and the line keeps its width.
TEST(FkFormat, FixedWidthLineBreaksBecomeBlanksAndAreListed) {
    // The three kinds of line break sit in three different fields, so each one has its own remark
    // to be counted.
    const DbRow r = row({{QStringLiteral("SOdbiorcy"), QStringLiteral("5")},
                         {QStringLiteral("SPlatnika"), QStringLiteral("5")},
                         {QStringLiteral("NIPPl"), QStringLiteral("1")},
                         {QStringLiteral("REGONPl"), QString()},
                         {QStringLiteral("NazwaPl"), QStringLiteral("Piekarnia\r\nKłos")},
                         {QStringLiteral("KodPocztowyPl"), QStringLiteral("00-001")},
                         {QStringLiteral("MiastoPl"), QStringLiteral("Nowa\nWieś")},
                         {QStringLiteral("UlicaPl"), QStringLiteral("Polna\r5")}});
    TFkRemarks remarks;
    const QString line = FkFixedLine(FkFixedContractors(), r, 2, QDate(2026, 1, 2), remarks);
    ASSERT_EQ(line.size(), 427);
    EXPECT_FALSE(line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')));
    // CR LF counts as one break and becomes a single blank, making the name 14 characters long.
    // The fields at 337 and 377 would show a shift if it became two.
    EXPECT_EQ(line.mid(72, 14), QStringLiteral("Piekarnia Kłos"));
    EXPECT_EQ(line.mid(337, 9), QStringLiteral("Nowa Wieś"));
    EXPECT_EQ(line.mid(377, 7), QStringLiteral("Polna 5"));
    ASSERT_EQ(remarks.lines().size(), 3);
    EXPECT_EQ(remarks.lines()[0],
              QStringLiteral("Plik kontrahentów, wiersz 2: koniec wiersza w polu NazwaPl zastąpiony spacją"));
}

// A ';' or a line break inside a text field of the ';' file stays as it is and is listed.
TEST(FkFormat, SeparatorsInsideFieldsAreListed) {
    const DbRow r = row({{QStringLiteral("SOdbiorcy"), QStringLiteral("5")},
                         {QStringLiteral("SPlatnika"), QStringLiteral("5")},
                         {QStringLiteral("NIPPl"), QStringLiteral(" 1 ")},
                         {QStringLiteral("REGONPl"), QVariant(QMetaType(QMetaType::QString))},
                         {QStringLiteral("NazwaPl"), QStringLiteral("A;B")},
                         {QStringLiteral("KodPocztowyPl"), QStringLiteral("00-001")},
                         {QStringLiteral("MiastoPl"), QStringLiteral("X\r\nY")},
                         {QStringLiteral("UlicaPl"), QStringLiteral("\"Długa\"")}});
    TFkRemarks remarks;
    // Name, town and street are put in quotes, while the numbers and the postal code are not. The
    // tax number is trimmed, the null REGON leaves nothing between its separators, and quotes
    // already inside the street are not doubled.
    EXPECT_EQ(FkSeparatedLine(FkLayoutK(), r, 1, remarks),
              QStringLiteral("K;5;5;1;;\"A;B\";00-001;\"X\r\nY\";\"\"Długa\"\""));
    // The ';' in the name and the break in the town are listed; the quotes in the street are not.
    EXPECT_EQ(remarks.lines().size(), 2);
}

// Default names and paths.
TEST(FkFormat, NamesAndPaths) {
    EXPECT_EQ(DateToMMDDYY(QDate(2004, 3, 5)), QStringLiteral("030504"));
    EXPECT_EQ(FkScopeCode(QStringLiteral("Sprzedaż")), 1);
    EXPECT_EQ(FkScopeCode(QStringLiteral("Pozostałe dokumenty")), 2);
    EXPECT_EQ(FkScopeCode(QStringLiteral("Zakup")), 3);
    EXPECT_EQ(FkScopeCode(QStringLiteral("Całość")), 0);
    // The folder's outer blanks are dropped, and the path comes out the same with or without a
    // closing slash.
    EXPECT_EQ(FkFilePath(FkFolder(QStringLiteral(" /tmp/fk/ ")), QStringLiteral("D030504a")),
              QStringLiteral("/tmp/fk/D030504a.txt"));
    EXPECT_EQ(FkFilePath(FkFolder(QStringLiteral("/tmp/fk")), QStringLiteral("D030504a")),
              QStringLiteral("/tmp/fk/D030504a.txt"));
    // This folder has a dot in its name and the result gets no .txt, unlike the two paths above.
    EXPECT_EQ(FkFilePath(QStringLiteral("/tmp/f.k"), QStringLiteral("D1")), QStringLiteral("/tmp/f.k/D1"));
}

} // namespace
} // namespace kalvero
