/*
 * Exercises small shared helpers for codes and document numbers, SQL text, template names, dates,
 * field types and file errors. Many cases are rows in a table of input and expected result, run in
 * a loop that prints the input when a row fails, so a new rule usually means a new row. The
 * helpers are called directly, without a database or a window. Some of them read process-wide
 * state, namely the clock, the program folder and the current `CurrentMag` value. A case that
 * changes this state has to put it back, or later cases in the same run would see it.
 */
#include "U_AnsiText.h"
#include "U_Common.h"
#include "U_Currency.h"
#include "U_Globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlField>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kalvero;

namespace {
// Fixes the clock for the cases that depend on the current year or today.
class FixedClock {
public:
    // Noon is used because the cases look only at the date, so the time of day just has to be a
    // valid one well inside that day.
    explicit FixedClock(const QDate& d) { Clock::setFixedNow(QDateTime(d, QTime(12, 0))); }
    // Runs on each way out of a test body, including the early return of a failed ASSERT, so the
    // pinned date does not reach the next test.
    ~FixedClock() { Clock::setFixedNow(QDateTime()); }
};
} // namespace

// The last character of the input is dropped and computed anew. For 590123412345 the digits are
// weighted 3, 1, 3, 1 from the right and sum to 83, so the check digit is 7, which brings the
// total to 90. Counting from the right is what lets one rule serve bodies of odd and even length.
TEST(Common, GS1CheckDigit) {
    const struct {
        const char* code;
        const char* expected;
    } cases[] = {
        {"5901234123450", "5901234123457"},           // EAN-13: the rightmost body digit weighs 3
        {"4006381333930", "4006381333931"},           // EAN-13
        {"96385070", "96385074"},                     // EAN-8
        {"036000291450", "036000291452"},             // UPC-A, 12 characters
        {"10012345678900", "10012345678902"},         // GTIN-14
        {"006141411234567890", "006141411234567890"}, // SSCC, 18 characters, with its placeholder
        {"00000000", "00000000"},                     // a sum that is a multiple of ten gives 0
        {"590123412345X", "5901234123457"},           // the last character is only a placeholder
        {"5901234123", "nieprawidłowa długość (musi być 8/12/13/14/18 znaków)"},
        {"", "nieprawidłowa długość (musi być 8/12/13/14/18 znaków)"},
        {"59012341234500", "59012341234507"}, // GTIN-14 with an odd number of body digits
        {"59012A4123450", "nieprawidłowy ciąg cyfrowy"},
        {"5901234 23450", "nieprawidłowy ciąg cyfrowy"},
    };
    // A refusal comes back through the same return value as a good code, as a Polish sentence, and
    // nothing is thrown. A letter or a space is refused in the body but accepted as the last
    // character, because that position is never read as a digit.
    for (const auto& c : cases)
        EXPECT_EQ(GS1CheckDigit(QString::fromUtf8(c.code)), QString::fromUtf8(c.expected)) << c.code;
}

// The run of N in the mask tells where the number stands in the previous text. With FV/YYYY/NNNN
// and FV/2024/0012 the four characters at the run read 0012, so the result carries 0013. The year
// is taken from the clock and not from the previous number, and a change of year does not restart
// the count.
TEST(Common, NextNumberFromMask) {
    // The expected texts contain 2025, so without the fixed clock these rows would hold in one
    // calendar year only.
    FixedClock clock(QDate(2025, 6, 30));
    const struct {
        const char* mask;
        const char* previous;
        const char* expected;
    } cases[] = {
        {"NNNNNN/YYYY", "000041/2024", "000042/2025"},
        {"FV/YYYY/NNNN", "FV/2024/0012", "FV/2025/0013"},
        {"NNNNNN/YYYY", "", "000001/2025"},
        // The placeholder callers pass when a code has no document yet starts the series at 1.
        {"NNNNNN/YYYY", "000001/----", "000001/2025"},
        {"NNNNNN/YYYY", "999999/2024", "1000000/2025"}, // a longer number is written whole
        {"NNNNNN/YYYY", "00004", "000001/2025"},        // too short to hold the run: a new series
        {"NNNNNN/YYYY", "ABCDEF/2024", "000001/2025"},  // no number in the run counts as 0
        {"RR/YYYY", "RR/2024", "RR/2025"},              // no run: the mask with the year
        {"NN-NNNN", "NN-0007", "NN-0008"},              // the longest run is the number; a shorter one stays
        {"NNNN/NNNN", "0007/0007", "0008/0008"},        // every occurrence of the run
        // A mask that itself holds dashes numbers on: only the exact placeholder means "no previous number".
        {"NNNN/----", "0007/----", "0008/----"},
        {"NNNNNN/----", "000041/----", "000042/----"},
        {"NNNNNN/----", "000001/----", "000001/----"},
        {"NNNNNN/YYYY", "000001/-----", "000002/2025"},
    };
    // The two rows with five and four dashes mark the border of the placeholder: 000001/----
    // starts the series at 000001, while 000001/----- counts as a real previous number and gives
    // 000002.
    for (const auto& c : cases) {
        EXPECT_EQ(NextNumberFromMask(QString::fromUtf8(c.mask), QString::fromUtf8(c.previous)),
                  QString::fromUtf8(c.expected))
            << c.mask << " after " << c.previous;
    }
}

// Leading zeros are kept as they are and only the digits after them are counted up, so the text
// may grow: A0009 gives A00010 and K00099 gives K000100. This differs from the mask numbering
// above, which keeps the width of the run. A text that does not end in a digit comes back
// unchanged.
TEST(Common, IncTrailingNumber) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"A0009", "A00010"},
        {"A19", "A20"},
        {"A000", "A001"},
        {"A0", "A1"},
        {"ABC", "ABC"},
        {"", ""},
        {"99", "100"},
        {"X-9Y", "X-9Y"},
        {"K00099", "K000100"},
        {"P123456789012345678901234", "P123456789012345678901235"}, // longer than any integer type
    };
    // The 24-digit row means that the carry has to be worked out on the text itself, since a
    // conversion to an integer would overflow.
    for (const auto& c : cases)
        EXPECT_EQ(IncTrailingNumber(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

// Single numbers are gathered into one IN list, in the order they first appear and without
// repeats, and the ranges follow as BETWEEN terms joined by OR. The outer brackets keep the OR
// together when the caller adds the condition to others with AND.
TEST(Common, DocNumberFilterBuildsConditionsFromNumbersAndRanges) {
    const struct {
        const char* list;
        const char* expected;
    } cases[] = {
        {"1,3,5-9", "(NrDokumentu IN (1,3) OR NrDokumentu BETWEEN 5 AND 9)"},
        {"7", "(NrDokumentu IN (7))"},
        {"5-9", "(NrDokumentu BETWEEN 5 AND 9)"},
        {"3,3", "(NrDokumentu IN (3))"},
        {" 4 , 2 ,4", "(NrDokumentu IN (4,2))"},
        {"9-5", "(NrDokumentu BETWEEN 5 AND 9)"},
        {"1-2,10-20", "(NrDokumentu BETWEEN 1 AND 2 OR NrDokumentu BETWEEN 10 AND 20)"},
        {"007", "(NrDokumentu IN (7))"},
        {"", ""},
        {" , ,", ""},
    };
    // Numbers are written back from their value, so 007 becomes 7, and a range given backwards,
    // 9-5, is turned round because BETWEEN 9 AND 5 would match nothing. A list with no items gives
    // an empty text, which means no condition at all and not one that matches nothing.
    for (const auto& c : cases)
        EXPECT_EQ(DocNumberFilter(QString::fromUtf8(c.list)), QString::fromUtf8(c.expected)) << c.list;
}

TEST(Common, DocNumberFilterKeepsEveryNumberOfALongListOnceInOrder) {
    QStringList list, expected;
    // Counting down makes the expected order differ from the sorted one, so a filter that sorted
    // its numbers would fail here as surely as one that lost some.
    for (int i = 20000; i >= 1; --i) {
        list << QString::number(i);
        expected << QString::number(i);
    }
    // 20000 and 1 are already in the list and must not appear twice. The range 100-200 stays
    // although its numbers are listed singly too, because repeats are removed among single numbers
    // and not across ranges.
    list << QStringLiteral("20000") << QStringLiteral("1") << QStringLiteral("100-200");
    EXPECT_EQ(DocNumberFilter(list.join(QLatin1Char(','))),
              QStringLiteral("(NrDokumentu IN (%1) OR NrDokumentu BETWEEN 100 AND 200)")
                  .arg(expected.join(QLatin1Char(','))));
}

// The numbers go into the SQL text without quotes, so an item has to be a plain number or a plain
// range before it may be used. Signs, decimal points, hexadecimal and exponent forms are refused
// even where a number parser would take them.
TEST(Common, DocNumberFilterRefusesAnythingButNumbers) {
    const char* bad[] = {
        "1) OR 1=1 --",
        "5-9; DROP TABLE tblDokTrans",
        "1-2-3",
        "abc",
        "-5",
        "5-",
        "1.5",
        "5 - 9 OR NrDokumentu",
        "0x10",
        "1e3",
        "١٢",                  // digits of another script
        "1234567890123456789", // beyond any document number
    };
    // Each bad item follows a good one, to show that a list is taken whole or not at all: the
    // condition stays empty and does not keep the valid 1.
    for (const char* item : bad) {
        QString condition, error;
        EXPECT_FALSE(TryDocNumberFilter(QStringLiteral("1,") + QString::fromUtf8(item), condition, error)) << item;
        EXPECT_TRUE(condition.isEmpty()) << item;
        EXPECT_TRUE(error.contains(QString::fromUtf8(item).trimmed())) << "the message names the item: " << item;
        // The throwing form is for callers that have no place for an error text; both forms have
        // to refuse the same items.
        EXPECT_THROW(DocNumberFilter(QString::fromUtf8(item)), EConvertError) << item;
    }
}

TEST(Common, TemplateNames) {
    // The name is trimmed, and one that is blank after trimming is replaced by Dokument, so the
    // file name never starts with the underscore that separates its parts.
    EXPECT_EQ(MakePrtTemplateName(QStringLiteral(" Faktura "), false, 12, QStringLiteral("FaVat")),
              QStringLiteral("Faktura_R_12_FaVat.prt"));
    EXPECT_EQ(MakePrtTemplateName(QStringLiteral("  "), true, 3, QStringLiteral("PZ")),
              QStringLiteral("Dokument_P_3_PZ.prt"));
    EXPECT_EQ(MakeRtfTemplateName(QStringLiteral("Oferta"), true, QStringLiteral("A")),
              QStringLiteral("Oferta_H_A.rtf"));

    QString name, type;
    bool receipt = false;
    int code = 0;
    ASSERT_TRUE(ParsePrtTemplateName(QStringLiteral("Faktura_R_12_FaVat.prt"), name, receipt, code, type));
    EXPECT_EQ(name, QStringLiteral("Faktura"));
    EXPECT_FALSE(receipt);
    EXPECT_EQ(code, 12);
    EXPECT_EQ(type, QStringLiteral("FaVat"));
    // The extension is cut at the last dot only, so the type a.b keeps its own dot. A code that is
    // no number does not refuse the name; it is reported as -1.
    ASSERT_TRUE(ParsePrtTemplateName(QStringLiteral("X_p_abc_a.b.prt"), name, receipt, code, type));
    EXPECT_FALSE(receipt) << "only an upper-case P marks a receipt";
    EXPECT_EQ(code, -1);
    EXPECT_EQ(type, QStringLiteral("a.b"));
    // An underscore inside the type gives five parts where four are expected, so the name is
    // refused. The outputs are then reset and do not keep the values of the call before: the name
    // is empty, the code is -1 and the receipt flag is true.
    EXPECT_FALSE(ParsePrtTemplateName(QStringLiteral("Faktura_R_12_FaVat_2.prt"), name, receipt, code, type));
    EXPECT_TRUE(name.isEmpty());
    EXPECT_TRUE(receipt);
    EXPECT_EQ(code, -1);

    bool header = false;
    QString suffix;
    ASSERT_TRUE(ParseRtfTemplateName(QStringLiteral("Oferta_H_A.rtf"), name, header, suffix));
    EXPECT_TRUE(header);
    EXPECT_EQ(suffix, QStringLiteral("A"));
    // Two parts are too few for an RTF name, which needs the name, the letter and the suffix.
    EXPECT_FALSE(ParseRtfTemplateName(QStringLiteral("Oferta_F.rtf"), name, header, suffix));
    EXPECT_EQ(CutFileExt(QStringLiteral("a.b.c")), QStringLiteral("a.b"));
    EXPECT_EQ(CutFileExt(QStringLiteral("abc")), QStringLiteral("abc"));
}

// Both halves share one temporary folder: first it serves as a writable program folder, then a
// path that can't be created takes its place, and the answer has to move to the user's data folder
// with the same tail.
TEST(Common, TemplatesFolderFallsBackToUserDataWhenProgramFolderIsReadOnly) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    G().CurrentMag = 7;
    SetProgramDir(tmp.path());
    // The number is padded to four digits, 7 giving 0007, and the path ends with a slash so that
    // callers can append a file name. The next check shows that asking for the folder also creates
    // it.
    EXPECT_EQ(GetTemplatesDir(), QDir(tmp.path()).filePath(QStringLiteral("Wzorce/0007/")));
    EXPECT_TRUE(QDir(tmp.filePath(QStringLiteral("Wzorce/0007"))).exists());

    // A program folder under a plain file can be neither made nor written, even by root.
    QFile blocker(tmp.filePath(QStringLiteral("plik")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SetProgramDir(tmp.filePath(QStringLiteral("plik/program")));
    const QString dir = GetTemplatesDir();
    EXPECT_TRUE(dir.startsWith(UserDataDir())) << dir.toStdString();
    EXPECT_TRUE(dir.endsWith(QStringLiteral("Wzorce/0007/")));
    // Both values are global, so they are put back here; the temporary folder is deleted at the
    // end of the test and must not stay the program folder.
    SetProgramDir(QString());
    G().CurrentMag = -1;
}

TEST(Common, SqlTextHelpers) {
    // Each side is trimmed first. Brackets are added only when both sides hold something, since
    // they matter only once an AND or OR stands between them; a lone condition comes back bare,
    // and two blank ones give an empty text.
    EXPECT_EQ(JoinSQLConditions(QStringLiteral(" a=1 "), QStringLiteral("b=2"), QStringLiteral("AND"), true),
              QStringLiteral("(a=1) AND (b=2)"));
    EXPECT_EQ(JoinSQLConditions(QStringLiteral("a=1"), QStringLiteral("b=2"), QStringLiteral("OR"), false),
              QStringLiteral("a=1 OR b=2"));
    EXPECT_EQ(JoinSQLConditions(QStringLiteral(" "), QStringLiteral("b=2"), QStringLiteral("OR"), true),
              QStringLiteral("b=2"));
    EXPECT_EQ(JoinSQLConditions(QString(), QString(), QStringLiteral("OR"), true), QString());

    // The search for a duplicate ignores case, so B is not added to A,b, and the list keeps its
    // own spelling.
    EXPECT_EQ(AddUniqueToList(QStringLiteral("A,b"), QStringLiteral("B"), QStringLiteral(",")), QStringLiteral("A,b"));
    EXPECT_EQ(AddUniqueToList(QString(), QStringLiteral(" x "), QStringLiteral(",")), QStringLiteral("x"));
    // The list already ends with a comma, so the given semicolon is not added after it; otherwise
    // the result would be a,;c with an empty item in the middle.
    EXPECT_EQ(AddUniqueToList(QStringLiteral("a,"), QStringLiteral("c"), QStringLiteral(";")), QStringLiteral("a,c"));
    EXPECT_EQ(AddUniqueToList(QStringLiteral("a"), QStringLiteral("c"), QStringLiteral(", ")), QStringLiteral("a, c"));

    // Apostrophes inside are doubled, so a quoted text cannot end the literal early.
    EXPECT_EQ(AddQuotes(QStringLiteral("O'Neil")), QStringLiteral("'O''Neil'"));
    EXPECT_EQ(EscapeQuotes(QStringLiteral("a'b''")), QStringLiteral("a''b''''"));
    // Blanks are trimmed outside the quotes and inside them. A text that is only a pair of quotes
    // stays as it is on the next line, so callers do not get an empty text from it.
    EXPECT_EQ(UnquoteStr(QStringLiteral(" ' abc ' ")), QStringLiteral("abc"));
    EXPECT_EQ(UnquoteStr(QStringLiteral("''")), QStringLiteral("''"));
    EXPECT_EQ(UnquoteStr(QStringLiteral("abc")), QStringLiteral("abc"));
    // Unquoting undoes the doubling: what AddQuotes wrote reads back as it was.
    EXPECT_EQ(UnquoteStr(QStringLiteral("'a''b'")), QStringLiteral("a'b"));
    // The value has a single and a double apostrophe. Quoting turns them into two and four, and
    // reading back has to halve each run exactly once to give one and two again.
    EXPECT_EQ(UnquoteStr(AddQuotes(QStringLiteral("O'Neil''s"))), QStringLiteral("O'Neil''s"));
}

TEST(Common, TextHelpers) {
    EXPECT_EQ(DeleteAllChars(QStringLiteral("1-2-3"), QLatin1Char('-')), QStringLiteral("123"));
    EXPECT_EQ(RemoveTrailingChar(QStringLiteral("a,b,"), QLatin1Char(',')), QStringLiteral("a,b"));
    EXPECT_EQ(RemoveTrailingChar(QStringLiteral("a,b"), QLatin1Char(',')), QStringLiteral("a,b"));
    EXPECT_EQ(TextAfterLast(QStringLiteral("mi_Dokumenty"), QLatin1Char('_')), QStringLiteral("Dokumenty"));
    EXPECT_EQ(TextAfterLast(QStringLiteral("a_b_c"), QLatin1Char('_')), QStringLiteral("c"));
    // A separator in the last position has nothing after it and does not count. In a_b_ the search
    // therefore stops at the first underscore and gives b_, and abc_ has no other separator and
    // comes back whole.
    EXPECT_EQ(TextAfterLast(QStringLiteral("abc_"), QLatin1Char('_')), QStringLiteral("abc_"));
    EXPECT_EQ(TextAfterLast(QStringLiteral("a_b_"), QLatin1Char('_')), QStringLiteral("b_"));
    EXPECT_EQ(TextAfterLast(QString(), QLatin1Char('_')), QString());
    EXPECT_TRUE(IsSameText(QStringLiteral("Łódź"), QStringLiteral("łÓDŹ")));
    EXPECT_FALSE(IsSameText(QStringLiteral("a"), QStringLiteral("a ")));

    // The text mixes both kinds of line ends and has a value containing an equals sign: only the
    // first = of a line separates the name from the value, and no carriage return may stay at the
    // end of a value.
    const QString text = QStringLiteral("Jeden=1\r\nnazwa=Pełna=wartość\nPusta=");
    EXPECT_EQ(GetTextValue(text, QStringLiteral("NAZWA")), QStringLiteral("Pełna=wartość"));
    EXPECT_EQ(GetTextValue(text, QStringLiteral("jeden")), QStringLiteral("1"));
    EXPECT_EQ(GetTextValue(text, QStringLiteral("Brak")), QString());

    QStringList list{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    MoveStringTo(QStringLiteral("c"), 0, list);
    EXPECT_EQ(list, QStringList({QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")}));
    // A string that is not in the list is not inserted, so the size stays 3. A position past the
    // end, as in the next call, moves the string to the last place.
    MoveStringTo(QStringLiteral("x"), 0, list);
    EXPECT_EQ(list.size(), 3);
    MoveStringTo(QStringLiteral("c"), 10, list);
    EXPECT_EQ(list.last(), QStringLiteral("c"));

    QString path = QStringLiteral("Dok#Poz_Nr");
    FieldNameToXmlPath(path);
    EXPECT_EQ(path, QStringLiteral("Dok/Poz-Nr"));
    // Only -1 stands for no value; other negative numbers are written normally.
    EXPECT_EQ(IntToStrOrEmpty(-1), QString());
    EXPECT_EQ(IntToStrOrEmpty(-2), QStringLiteral("-2"));
    EXPECT_EQ(BoolTo01(true), QStringLiteral("1"));
    EXPECT_FALSE(Str01ToBool(QStringLiteral("0")));
    // A flag reads as false for the text 0, while an empty text and even the word nie read as
    // true, so a missing setting counts as switched on.
    EXPECT_TRUE(Str01ToBool(QString()));
    EXPECT_TRUE(Str01ToBool(QStringLiteral("nie")));
}

TEST(Common, SenderPathWalksUpTheParents) {
    // With no sender the answer is the bare word NIL, without the backslash that follows each name
    // in a real path.
    EXPECT_EQ(GetSenderPath(nullptr), QStringLiteral("NIL"));
    QObject plain;
    plain.setObjectName(QStringLiteral("Timer1"));
    EXPECT_EQ(GetSenderPath(&plain), QStringLiteral("Timer1\\"));

    // Past the work window, through owners that are no widgets, up to the main window.
    QObject mdi, area, frame, form, action;
    mdi.setObjectName(QStringLiteral("F_MDI"));
    // Parents are declared before their children above, and this order must stay: local objects
    // are destroyed in reverse, so each child leaves its parent first. A parent destroyed earlier
    // would try to delete a child that lives on the stack.
    area.setParent(&mdi);
    area.setObjectName(QStringLiteral("MDIArea"));
    frame.setParent(&area); // unnamed: its class names it
    form.setParent(&frame);
    form.setObjectName(QStringLiteral("F_tbl_Wzorce"));
    action.setParent(&form);
    action.setObjectName(QStringLiteral("actZapisz"));
    EXPECT_EQ(GetSenderPath(&action), QStringLiteral("actZapisz\\F_tbl_Wzorce\\QObject\\MDIArea\\F_MDI\\"));
    EXPECT_EQ(GetSenderPath(&mdi), QStringLiteral("F_MDI\\"));
}

TEST(Common, Dates) {
    EXPECT_EQ(DateOnly(QDateTime(QDate(2024, 2, 29), QTime(23, 59))), QDate(2024, 2, 29));
    EXPECT_EQ(MonthOfDate(QDate(2024, 11, 3)), 11);
    const struct {
        QDate a, b;
        bool next;
    } months[] = {
        {QDate(2024, 1, 31), QDate(2024, 2, 1), true},    {QDate(2024, 12, 15), QDate(2025, 1, 31), true},
        {QDate(2024, 12, 15), QDate(2024, 1, 10), false}, {QDate(2024, 1, 1), QDate(2024, 1, 31), false},
        {QDate(2024, 1, 1), QDate(2024, 3, 1), false},    {QDate(2023, 2, 1), QDate(2024, 3, 1), false},
    };
    // What counts is the calendar month and not the distance in days: 31 January to 1 February is
    // the next month, and so is 15 December 2024 to 31 January 2025. The year has to agree as
    // well, so February 2023 to March 2024 is not.
    for (const auto& m : months)
        EXPECT_EQ(IsNextMonth(m.a, m.b), m.next) << m.a.toString().toStdString() << " " << m.b.toString().toStdString();

    EXPECT_EQ(DateToMMDDYY(true, QDate(2024, 3, 7)), QStringLiteral("030724"));
    EXPECT_EQ(DateToMMDDYY(false, QDate(2024, 3, 7)), QStringLiteral("070324"));

    // A text that is not eight characters long falls back to today's date, which the fixed clock
    // makes 4 May 2025. A text of the right length that is no date throws instead, such as
    // 20230229, since 2023 has no 29 February.
    FixedClock clock(QDate(2025, 5, 4));
    EXPECT_EQ(DateFromYYYYMMDD(QStringLiteral("20240229")), QDate(2024, 2, 29));
    EXPECT_EQ(DateFromYYYYMMDD(QStringLiteral("2024229")), QDate(2025, 5, 4));
    EXPECT_EQ(DateFromYYYYMMDD(QString()), QDate(2025, 5, 4));
    EXPECT_THROW(DateFromYYYYMMDD(QStringLiteral("20230229")), EConvertError);
    EXPECT_THROW(DateFromYYYYMMDD(QStringLiteral("2024AB01")), EConvertError);
}

// The checks accept a field or a bare type. An Int is not taken for a boolean, so a flag stored as
// a number has to be handled as a number.
TEST(Common, FieldClasses) {
    EXPECT_TRUE(IsNumericField(QSqlField(QStringLiteral("Ilosc"), QMetaType(QMetaType::Double))));
    EXPECT_TRUE(IsNumericField(QMetaType(QMetaType::LongLong)));
    EXPECT_FALSE(IsNumericField(QMetaType(QMetaType::QString)));
    EXPECT_TRUE(IsStringField(QSqlField(QStringLiteral("Nazwa"), QMetaType(QMetaType::QString))));
    EXPECT_TRUE(IsDateTimeField(QMetaType(QMetaType::QDate)));
    EXPECT_TRUE(IsBooleanField(QMetaType(QMetaType::Bool)));
    EXPECT_FALSE(IsBooleanField(QMetaType(QMetaType::Int)));
}

// A file renamed never takes the place of a file, folder or link already under the new name; a rename that cannot be
// done says why in Polish (before, the system's English reached the user).
TEST(Common, RenameFileNoReplaceKeepsWhatIsThereAndSaysWhyInPolish) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    auto read = [&](const QString& name) {
        QFile f(dir.filePath(name));
        // A file that cannot be opened reads as a marker text, so a missing file is not mistaken
        // for an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(brak)");
    };
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    // The link points at nothing. QFile::exists follows links and would report this name as free,
    // so the rename has to look at the link itself to see that the name is taken.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nigdzie")), dir.filePath(QStringLiteral("link"))));
    struct Case {
        QString to;
        bool taken;
        QString why;
    };
    const Case cases[] = {
        {QStringLiteral("stary.txt"), true, QStringLiteral("plik o tej nazwie już istnieje")},
        {QStringLiteral("folder"), true, QStringLiteral("plik o tej nazwie już istnieje")},
        {QStringLiteral("link"), true, QStringLiteral("plik o tej nazwie już istnieje")},
        {QString(300, QLatin1Char('k')), false, QStringLiteral("nazwa pliku jest za długa")},
        {QStringLiteral("brak/plik.txt"), false, QStringLiteral("plik lub folder nie istnieje")},
    };
    write(QStringLiteral("stary.txt"), "stary");
    for (const Case& c : cases) {
        // The label is cut to 20 characters because one of the target names is 300 characters
        // long.
        SCOPED_TRACE(c.to.left(20).toStdString());
        write(QStringLiteral("plik.txt"), "nowy");
        QString why;
        // The flag starts with the opposite of what is expected, so the check passes only if the
        // function really sets it, in the true cases and the false ones.
        bool taken = !c.taken;
        EXPECT_FALSE(RenameFileNoReplace(dir.filePath(QStringLiteral("plik.txt")), dir.filePath(c.to), &why, &taken));
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(why.toStdString(), c.why.toStdString());
        // After each refusal the source has to be in its place with its content, so a failed
        // rename loses nothing.
        EXPECT_EQ(read(QStringLiteral("plik.txt")), QByteArray("nowy"));
    }
    EXPECT_EQ(read(QStringLiteral("stary.txt")), QByteArray("stary"));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("link"))).isSymLink());

    QString why;
    // The flag is left out here and the reason as well in the next call, which shows that both
    // outputs are optional.
    EXPECT_FALSE(
        RenameFileNoReplace(dir.filePath(QStringLiteral("nie_ma.txt")), dir.filePath(QStringLiteral("x")), &why));
    EXPECT_EQ(why.toStdString(), "plik lub folder nie istnieje");
    ASSERT_TRUE(
        RenameFileNoReplace(dir.filePath(QStringLiteral("plik.txt")), dir.filePath(QStringLiteral("nowy.txt"))));
    EXPECT_EQ(read(QStringLiteral("nowy.txt")), QByteArray("nowy"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("plik.txt"))));
}

// A file that cannot be read or written says why in the program's words, from the file's error and what the file
// system shows of it, through the program's own reading and writing of text files as through a bare file (before,
// the system's "No such file or directory" reached the user).
TEST(Common, AFileErrorIsToldInPolish) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    struct Case {
        const char* what;
        QString path;
        QIODevice::OpenMode mode;
        const char* why;
    };
    const Case cases[] = {
        {"a missing file read", dir.filePath(QStringLiteral("nie_ma.txt")), QIODevice::ReadOnly, "plik nie istnieje"},
        {"a file of a missing folder read", dir.filePath(QStringLiteral("brak/plik.txt")), QIODevice::ReadOnly,
         "folder pliku nie istnieje"},
        {"a file written into a missing folder", dir.filePath(QStringLiteral("brak/plik.txt")), QIODevice::WriteOnly,
         "folder pliku nie istnieje"},
        {"a folder read", dir.filePath(QStringLiteral("folder")), QIODevice::ReadOnly, "pod tą nazwą jest folder"},
        {"a folder written", dir.filePath(QStringLiteral("folder")), QIODevice::WriteOnly, "pod tą nazwą jest folder"},
        {"no name", QString(), QIODevice::ReadOnly, "nie podano nazwy pliku"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile f(c.path);
        // The file has to fail first, because the text is built from the error the QFile object
        // holds after open. The mode is passed too, as the object is not open and can't tell what
        // was attempted.
        ASSERT_FALSE(f.open(c.mode));
        EXPECT_EQ(FileErrorText(f, c.mode).toStdString(), c.why);
        // The same failure is then produced through the program's own functions for lines of text,
        // which have to report the very same words.
        QString why;
        if (c.mode == QIODevice::ReadOnly) {
            QStringList lines;
            EXPECT_FALSE(ReadAnsiLines(c.path, lines, &why));
        } else {
            EXPECT_FALSE(WriteAnsiLines(c.path, {QStringLiteral("x")}, &why));
        }
        EXPECT_EQ(why.toStdString(), c.why);
    }
    // An open file without an error gives an empty text, so callers can use the result as a test
    // for failure.
    QFile dobry(dir.filePath(QStringLiteral("dobry.txt")));
    ASSERT_TRUE(dobry.open(QIODevice::WriteOnly));
    EXPECT_EQ(FileErrorText(dobry), QString());
}
