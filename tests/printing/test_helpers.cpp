/*
 * Feeds amounts, number lists, template names and addresses to the report helpers and compares the
 * words, SQL conditions and lines that come back. No database or printer is involved, and the
 * tests share no changing state, so they can run in any order. Most of them walk a table that
 * holds each input beside its exact result, so a new case is usually one more row. Blanks and
 * letter case count in these comparisons.
 */
#include "U_Common.h"
#include "U_FirmaWydruku.h"
#include "U_ReportHelpers.h"

#include <gtest/gtest.h>

using namespace kalvero;

namespace {
// The amount stays text up to the parser, so 3.135 arrives as an exact decimal tie. As a double it
// would already be slightly off, and the rounding rows below would prove nothing.
Currency money(const char* text) {
    return Currency::parse(QString::fromLatin1(text));
}

struct WordsCase {
    const char* amount;
    bool fraction;
    const char* polish;
    const char* english;
};

// Leading, trailing and doubled blanks are part of the expected text: " sto" starts with one,
// "jeden tys. " ends with one and "jeden mln  00/100 " has two in the middle. The number is read
// in groups of three, so 21474836.47 gives 21 mln, 474 tys., 836 and 47/100. A minus sign is
// dropped. 999999999 is the last whole amount here with words; from 1000000000 on both languages
// return the same Polish message.
const WordsCase kWords[] = {
    {"0", true, "zero 00/100 ", "zero 00/100 "},
    {"0", false, "zero", "zero"},
    {"1", false, " jeden", " one"},
    {"11", false, " jedenaście", " eleven"},
    {"15.20", true, " piętnaście 20/100 ", " fifteen 20/100 "},
    {"12", true, " dwanaście 00/100 ", " twelve 00/100 "},
    {"10", true, " dziesięć 00/100 ", " ten 00/100 "},
    {"100", false, " sto", " one hundred"},
    {"110", false, "sto dziesięć", "one hundred ten"},
    {"1000", false, "jeden tys. ", "one thousand "},
    {"1001000", false, "jeden mln jeden tys. ", "one million one thousand "},
    {"2000000", false, "dwa mln ", "two million "},
    {"1000000", true, "jeden mln  00/100 ", "one million  00/100 "},
    {"21474836.47", true,
     "dwadzieścia jeden mln czterysta siedemdziesiąt cztery tys. osiemset trzydzieści sześć 47/100 ",
     "twenty one million four hundred seventy four thousand eight hundred thirty six 47/100 "},
    {"-250.50", true, "dwieście pięćdziesiąt 50/100 ", "two hundred fifty 50/100 "},
    {"999999999", false,
     "dziewięćset dziewięćdziesiąt dziewięć mln dziewięćset dziewięćdziesiąt dziewięć tys. "
     "dziewięćset dziewięćdziesiąt dziewięć",
     "nine hundred ninety nine million nine hundred ninety nine thousand nine hundred ninety nine"},
    {"1000000000", false, "Przekroczenie zakresu konwersji", "Przekroczenie zakresu konwersji"},
    {"9000000000", true, "Przekroczenie zakresu konwersji", "Przekroczenie zakresu konwersji"},
    // The grosz is rounded from the exact amount, ties to the even grosz.
    {"3.125", true, " trzy 12/100 ", " three 12/100 "},
    {"3.135", true, " trzy 14/100 ", " three 14/100 "},
    {"3.1251", true, " trzy 13/100 ", " three 13/100 "},
    // A fraction that rounds to a whole unit is carried, not printed as 100/100.
    {"1.9951", true, " dwa 00/100 ", " two 00/100 "},
    {"1.9951", false, " jeden", " one"},
    {"40", false, " czterdzieści", " forty"},
    {"80", false, " osiemdziesiąt", " eighty"},
};
} // namespace

TEST(ReportHelpers, AmountsInWords) {
    for (const WordsCase& c : kWords) {
        // Names the flag as well as the amount, since "0" and "1.9951" each stand in the table
        // twice and differ just in the fraction flag.
        SCOPED_TRACE(std::string(c.amount) + (c.fraction ? " with fraction" : ""));
        EXPECT_EQ(Digits2Words(c.fraction, money(c.amount)).toStdString(), c.polish);
        EXPECT_EQ(Digits2WordsEN(c.fraction, money(c.amount)).toStdString(), c.english);
    }
}

// The smallest int64_t, -2^63, has no positive counterpart, because the largest value is 2^63 - 1.
// Dropping the sign by negating it would overflow, which is undefined in C++, so the range has to
// be decided without that step.
TEST(ReportHelpers, TheMostNegativeAmountIsOutOfRangeNotACrash) {
    EXPECT_EQ(Digits2Words(true, Currency::fromRaw(std::numeric_limits<int64_t>::min())),
              QStringLiteral("Przekroczenie zakresu konwersji"));
}

TEST(ReportHelpers, RangeAndExclusionLists) {
    struct Case {
        const char* list;
        const char* range;
        const char* exclude;
    };
    // Both ends of a range are inclusive. A leading minus means "up to", so -3 becomes <= 3 and
    // not a negative number, and a trailing one means "from", so 20- becomes >= 20. Blank items
    // are skipped, and a list of nothing else gives an empty condition, not an error.
    const Case cases[] = {
        {"1, 5-9, -3, 20-", "KodDok = 1 OR ( KodDok >= 5 AND KodDok <= 9 ) OR KodDok <= 3 OR KodDok >= 20", nullptr},
        {"3,7", "KodDok = 3 OR KodDok = 7", " (KodDok <> 3) AND (KodDok <> 7)"},
        {" , ,  ", "", ""},
        {"", "", ""},
        {"2.5", "KodDok = 2.5", " (KodDok <> 2.5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(RangeListFilter(QStringLiteral("KodDok"), QString::fromLatin1(c.list)).toStdString(), c.range);
        // A null pointer marks a list with ranges, which the exclusion filter refuses; an empty
        // string is still a result to compare.
        if (c.exclude) {
            EXPECT_EQ(ExcludeListFilter(QStringLiteral("KodDok"), QString::fromLatin1(c.list)).toStdString(),
                      c.exclude);
        }
    }
}

// The numbers are written straight into the SQL text, so one item that is neither a number nor a
// range must sink the whole list. The Try form then returns false, leaves the condition empty and
// quotes the item in its error; the plain form throws EConvertError.
TEST(ReportHelpers, ListsRefuseAnythingButNumbersAndRanges) {
    for (const char* bad : {"a-b-c", "1-2-3", "1 OR 1=1", "5;DROP TABLE tblKlienci", "'1'", "-", "1--2", "x"}) {
        SCOPED_TRACE(bad);
        QString cond, err;
        EXPECT_FALSE(TryRangeListFilter(QStringLiteral("KodDok"), QString::fromLatin1(bad), cond, err));
        EXPECT_TRUE(cond.isEmpty());
        EXPECT_TRUE(err.contains(QString::fromLatin1(bad).trimmed()));
        EXPECT_THROW(RangeListFilter(QStringLiteral("KodDok"), QString::fromLatin1(bad)), EConvertError);
    }
    // The 3 is valid and 1-2 would pass as a range in RangeListFilter, but exclusion lists take
    // single numbers, so the list is refused as a whole.
    EXPECT_THROW(ExcludeListFilter(QStringLiteral("KodDok"), QStringLiteral("3,1-2")), EConvertError);
}

// Free text goes into parameters instead of the SQL: one placeholder per item, in the order of the
// list. Items are trimmed, and the quotes in the third one stay plain data.
TEST(ReportHelpers, QuotedListsBindEveryItem) {
    const TBoundSql f = QuotedListFilter(QStringLiteral("Indeks"), QStringLiteral("A1, B2 ,x' OR '1'='1"));
    EXPECT_EQ(f.sql, QStringLiteral("Indeks = ? OR Indeks = ? OR Indeks = ?"));
    EXPECT_EQ(f.params, (QVariantList{QStringLiteral("A1"), QStringLiteral("B2"), QStringLiteral("x' OR '1'='1")}));
    EXPECT_TRUE(QuotedListFilter(QStringLiteral("Indeks"), QStringLiteral(" , ")).isEmpty());
}

// Letter case does not matter. K is given to FaKor and FaKorPar and P to Paragon, while the other
// kinds here, KorPar and the empty string included, fall back to F.
TEST(ReportHelpers, SalesKindLetters) {
    const std::pair<const char*, const char*> cases[] = {{"FaVat", "F"},    {"favatpar", "F"}, {"FaKor", "K"},
                                                         {"FAKORPAR", "K"}, {"Paragon", "P"},  {"KorPar", "F"},
                                                         {"FaDoPar", "F"},  {"", "F"}};
    for (const auto& [kind, letter] : cases)
        EXPECT_EQ(SalesKindLetter(QString::fromLatin1(kind)), QString::fromLatin1(letter)) << kind;
}

TEST(ReportHelpers, TemplateFileNamesKeepUnderscoresOfTheName) {
    struct Case {
        const char* file;
        bool ok;
        const char* type;
        bool receipt;
        int code;
        const char* name;
    };
    // The first three underscores split type, R or P, code and name; later ones belong to the
    // name, so Dokument_P_101_Moj_wzor_2 gives code 101 and name Moj_wzor_2. A code that is no
    // number becomes -1 and the file is still accepted.
    const Case cases[] = {
        {"FaVat_R_0_Wzor.prt", true, "FaVat", false, 0, "Wzor"},
        {"Dokument_P_101_Moj_wzor_2.prt", true, "Dokument", true, 101, "Moj_wzor_2"},
        {"Dokument_R_x_Wzor.prt", true, "Dokument", false, -1, "Wzor"},
        {"Za_malo.prt", false, "", false, -1, ""},
        {"FaVat_R_0_Wzor.txt", false, "", false, -1, ""},
    };
    for (const Case& c : cases) {
        QString type, name;
        // Starting from true and 7, values the refused files do not expect, shows that the parser
        // resets its outputs even when it returns false.
        bool receipt = true;
        int code = 7;
        EXPECT_EQ(ParseTextTemplateFile(QString::fromLatin1(c.file), type, receipt, code, name), c.ok) << c.file;
        EXPECT_EQ(type, QString::fromLatin1(c.type)) << c.file;
        EXPECT_EQ(receipt, c.receipt) << c.file;
        EXPECT_EQ(code, c.code) << c.file;
        EXPECT_EQ(name, QString::fromLatin1(c.name)) << c.file;
    }
    QString type, name;
    bool header = false;
    ASSERT_TRUE(ParseRtfTemplateFile(QStringLiteral("FaVat_H_Naglowek_firmy.rtf"), type, header, name));
    EXPECT_TRUE(header);
    EXPECT_EQ(name, QStringLiteral("Naglowek_firmy"));
    EXPECT_FALSE(ParseRtfTemplateFile(QStringLiteral("FaVat_H.rtf"), type, header, name));
}

// A street typed with its own prefix is printed once with it, a square ("Rynek 7") without one; a bare street gets
// the printout's "ul. ", and no street gets no "ul." at all.
TEST(ReportHelpers, TheStreetPrefixIsNeverPrintedTwice) {
    // Just the "ul. " of the prefix gives way, so the ", " before it survives. The street's own
    // prefix is known in either case and without its dot, but has to be a whole word: Ulańska,
    // Rynkowa and Plater merely begin like one and still get "ul. ".
    struct Case {
        const char* przed;
        const char* ulica;
        const char* wynik;
    } cases[] = {{", ul. ", "Lipowa 5", ", ul. Lipowa 5"},
                 {", ul. ", "ul. Lipowa 5", ", ul. Lipowa 5"},
                 {", ul. ", "Ul. Lipowa 5", ", Ul. Lipowa 5"},
                 {"Ul. ", "ul Lipowa 5", "ul Lipowa 5"},
                 {"ul. ", "al. Róż 2", "al. Róż 2"},
                 {"ul. ", "Os. Słoneczne 4", "Os. Słoneczne 4"},
                 {"ul. ", "Plac Wolności 1", "Plac Wolności 1"},
                 {"Ul. ", "Rynek 7", "Rynek 7"},
                 {"Ul. ", "Rynkowa 7", "Ul. Rynkowa 7"},
                 {"ul. ", "Ulańska 3", "ul. Ulańska 3"},
                 {"ul. ", "Plater 3", "ul. Plater 3"},
                 {"ul. ", "", ""},
                 {"Ul. ", "   ", ""},
                 {", ", "ul. Lipowa 5", ", ul. Lipowa 5"}};
    for (const Case& c : cases)
        EXPECT_EQ(ZUlica(QString::fromUtf8(c.przed), QString::fromUtf8(c.ulica)), QString::fromUtf8(c.wynik))
            << c.przed << "|" << c.ulica;
    EXPECT_EQ(AdresFirmy(QStringLiteral("90-001"), QStringLiteral("Łódź"), QStringLiteral("ul. Lipowa 5")),
              QStringLiteral("90-001 Łódź, ul. Lipowa 5"));
}

TEST(ReportHelpers, TemplateNamesArePlainNamesAndTheFirmsBankLineNeedsABankOrAnAccount) {
    struct Name {
        const char* name;
        bool plain;
    };
    // A single dot inside a name is fine, while a leading dot, two dots in a row, either slash or
    // an empty name is refused.
    for (const Name& n : {Name{"Faktura", true}, Name{"Wzór 2 - łódzki", true}, Name{"v1.2", true},
                          Name{"../Faktura", false}, Name{"a/b", false}, Name{"a\\b", false}, Name{"..", false},
                          Name{"x..y", false}, Name{"", false}, Name{".ukryty", false}, Name{"/etc/passwd", false}})
        EXPECT_EQ(PlainTemplateName(QString::fromUtf8(n.name)), n.plain) << n.name;
    struct Bank {
        const char* bank;
        const char* konto;
        const char* line;
    };
    // One filled field is enough to print both labels, hence "Bank: , Konto: 12 3456"; fields of
    // blanks count as empty.
    for (const Bank& b : {Bank{"", "", ""}, Bank{"  ", " ", ""}, Bank{"PKO", "", "Bank: PKO, Konto: "},
                          Bank{"", "12 3456", "Bank: , Konto: 12 3456"}, Bank{"PKO", "12", "Bank: PKO, Konto: 12"}})
        EXPECT_EQ(BankIKonto(QString::fromUtf8(b.bank), QString::fromUtf8(b.konto)), QString::fromUtf8(b.line))
            << b.bank << "/" << b.konto;
    EXPECT_EQ(AdresFirmy(QStringLiteral(" 90-001 "), QStringLiteral("Łódź"), QStringLiteral("Polna 5")),
              QStringLiteral("90-001 Łódź, ul. Polna 5"));
    EXPECT_EQ(AdresFirmy(QStringLiteral("90-001"), QStringLiteral("Łódź"), QStringLiteral("Polna 5"), false),
              QStringLiteral("90-001 Łódź, Polna 5"));
    // A new firm's address is filled in bit by bit: what is missing leaves no comma, "ul." or blank behind.
    struct Adres {
        // The field adres is what AdresFirmy should return and linia what LiniaFirmy should; the
        // latter puts the firm's name first and writes the street without "ul.".
        const char *kod, *miasto, *ulica, *adres, *linia;
    };
    for (const Adres& a :
         {Adres{"", "", "", "", "Firma"}, Adres{" ", "  ", " ", "", "Firma"},
          Adres{"", "", "Polna 5", "ul. Polna 5", "Firma, Polna 5"}, Adres{"90-001", "", "", "90-001", "Firma, 90-001"},
          Adres{"", "Łódź", "", "Łódź", "Firma, Łódź"},
          Adres{"", "Łódź", "Polna 5", "Łódź, ul. Polna 5", "Firma, Łódź, Polna 5"}}) {
        EXPECT_EQ(AdresFirmy(QString::fromUtf8(a.kod), QString::fromUtf8(a.miasto), QString::fromUtf8(a.ulica)),
                  QString::fromUtf8(a.adres))
            << a.kod << "|" << a.miasto << "|" << a.ulica;
        EXPECT_EQ(LiniaFirmy(QStringLiteral("Firma"), QString::fromUtf8(a.kod), QString::fromUtf8(a.miasto),
                             QString::fromUtf8(a.ulica)),
                  QString::fromUtf8(a.linia));
    }
    EXPECT_EQ(LiniaFirmy(QString(), QString(), QString(), QString()), QString());
    EXPECT_EQ(LiniaFirmy(QStringLiteral("Hurtownia Łąka"), QStringLiteral("90-001"), QStringLiteral("Łódź"),
                         QStringLiteral("Polna 5")),
              QStringLiteral("Hurtownia Łąka, 90-001 Łódź, Polna 5"));
}
