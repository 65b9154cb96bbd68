/*
 * Checks a rule table that answers yes or no questions about deliveries for a document line.
 * Zbuduj turns direction, document function, pricing method and quantity into a key of texts, and
 * RegulaDostaw looks that key up and answers the question named by its second argument. The tests
 * cover the table's shape, the answers of its rules, keys outside it, and then how keys are built
 * and compared. No database is involved.
 */
#include "U_RegulaDostaw.h"

#include <gtest/gtest.h>

using namespace kalvero;

namespace {

// Passed to Zbuduj both as a code's direction and as the configured values it is compared with;
// the match gives the key its letter P or R.
constexpr int RdP = 1;
constexpr int RdR = 2;

// The first four members make the key and the four flags are the answers, in the order
// expectAnswers takes them.
struct Expected {
    int rodzaj; // direction value of the code
    int fnDok;
    int metoda;
    const char* ilosc; // as the quantity field holds it
    bool wybor, dostawy, sprawdzIlosc, zapiszDostawe;
};

// Every rule of the table, asked through a key built the way the window builds it.
const Expected kRules[] = {
    {RdP, 1, 1, "5", false, true, false, false},   {RdP, 1, 1, "-5", true, true, true, true},
    {RdP, 12, 1, "5", false, true, false, false},  {RdP, 12, 1, "-5", true, true, true, true},
    {RdR, 2, 1, "5", false, false, false, false},  {RdR, 2, 1, "-5", true, true, false, true},
    {RdR, 2, 2, "5", false, false, false, false},  {RdR, 2, 2, "-5", true, true, false, true},
    {RdR, 2, 3, "5", false, true, true, true},     {RdR, 2, 3, "-5", true, true, false, true},
    {RdR, 13, 1, "5", false, true, false, false},  {RdR, 13, 1, "-5", false, true, false, true},
    {RdR, 13, 2, "5", false, true, false, false},  {RdR, 13, 2, "-5", false, true, false, true},
    {RdR, 13, 3, "5", false, true, true, true},    {RdR, 13, 3, "-5", false, true, false, true},
    {RdP, 14, 4, "5", false, false, false, false}, {RdP, 1, 4, "5", false, true, false, false},
    {RdR, 2, 4, "5", false, true, false, false},   {RdP, 1, 3, "-5", true, true, false, true},
};

// Uses EXPECT throughout, so one wrong answer does not hide the other three.
void expectAnswers(const TRegulaDostawKlucz& k, bool wybor, bool dostawy, bool sprawdz, bool zapisz) {
    EXPECT_EQ(RegulaDostaw(k, QStringLiteral("Wybor")), wybor);
    EXPECT_EQ(RegulaDostaw(k, QStringLiteral("Dostawy")), dostawy);
    EXPECT_EQ(RegulaDostaw(k, QStringLiteral("SprawdzIlosc")), sprawdz);
    EXPECT_EQ(RegulaDostaw(k, QStringLiteral("ZapiszDostawe")), zapisz);
}

} // namespace

// Eight columns are as many as the four parts of a key and the four questions together. A rule
// added to the table needs this count changed and a row in kRules.
TEST(RegulaDostaw, TableHasTwentyRulesOfEightColumns) {
    ASSERT_EQ(RegulyDostaw().size(), 20);
    for (const QString& r : RegulyDostaw())
        EXPECT_EQ(r.split(QLatin1Char(',')).size(), 8) << r.toStdString();
}

// For example, an issue with function 2 under method 3 checks the quantity for 5, but for -5
// offers the choice instead. The trace names the row, since failures are reported inside the
// shared helper.
TEST(RegulaDostaw, EveryRuleAnswersItsFourQuestions) {
    for (const auto& e : kRules) {
        SCOPED_TRACE(testing::Message() << "rodzaj " << e.rodzaj << " fn " << e.fnDok << " metoda " << e.metoda
                                        << " ilosc " << e.ilosc);
        expectAnswers(TRegulaDostawKlucz::Zbuduj(e.rodzaj, RdP, RdR, e.fnDok, e.metoda, QString::fromLatin1(e.ilosc)),
                      e.wybor, e.dostawy, e.sprawdzIlosc, e.zapiszDostawe);
    }
}

// False is also what some rules answer to all four questions, such as receipt function 14 under
// method 4, so a caller cannot tell a missing rule from a refusing one.
TEST(RegulaDostaw, KeysThatMatchNoRuleAnswerFalse) {
    struct Case {
        int rodzaj, fnDok, metoda;
        const char* ilosc;
    } cases[] = {
        {RdP, 1, 3, "5"},  // purchase receipt under actual prices with a positive quantity
        {RdR, 2, 4, "-5"}, // sale return under fixed prices
        {RdP, 2, 1, "5"},  // function not listed for receipts
        {RdR, 9, 1, "5"},  // stocktaking is in no rule
        {3, 1, 1, "-5"},   // a code that is neither receipt nor issue
        {RdP, 14, 1, "5"}, // receipt function 14 only has a rule under fixed prices
        {RdR, 2, -1, "5"}, // no warehouse chosen
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rodzaj << "," << c.fnDok << "," << c.metoda << "," << c.ilosc);
        expectAnswers(TRegulaDostawKlucz::Zbuduj(c.rodzaj, RdP, RdR, c.fnDok, c.metoda, QString::fromLatin1(c.ilosc)),
                      false, false, false, false);
    }
}

// A direction that is neither configured value leaves Rodzaj empty instead of falling back to a
// letter.
TEST(RegulaDostaw, DirectionFollowsTheSettingsNotFixedNumbers) {
    // With receipts configured as 5 and issues as 6, a code of direction 1 is neither.
    auto k = TRegulaDostawKlucz::Zbuduj(5, 5, 6, 1, 1, QStringLiteral("-1"));
    EXPECT_EQ(k.Rodzaj, QStringLiteral("P"));
    EXPECT_TRUE(RegulaDostaw(k, QStringLiteral("ZapiszDostawe")));
    EXPECT_TRUE(TRegulaDostawKlucz::Zbuduj(1, 5, 6, 1, 1, QStringLiteral("1")).Rodzaj.isEmpty());
}

// The sign follows the value and not the first character: -0.000 counts as plus, as do null and
// empty quantities, while -0,5 with a decimal comma is still minus.
TEST(RegulaDostaw, SignOfTheQuantity) {
    struct Case {
        QVariant ilosc;
        const char* znak;
    } cases[] = {
        {QVariant(QStringLiteral("0")), "+"},
        {QVariant(QStringLiteral("0.000")), "+"},
        {QVariant(QStringLiteral("-0.000")), "+"},
        {QVariant(), "+"},
        {QVariant(QStringLiteral("")), "+"},
        {QVariant(QStringLiteral("-0.001")), "-"},
        {QVariant(QStringLiteral("-12.500")), "-"},
        {QVariant(QStringLiteral("-0,5")), "-"},
        {QVariant(3), "+"},
        {QVariant(-3), "-"},
        {QVariant(QStringLiteral("7.25")), "+"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TRegulaDostawKlucz::Zbuduj(RdR, RdP, RdR, 2, 1, c.ilosc).Znak, QLatin1String(c.znak))
            << c.ilosc.toString().toStdString();
}

// The key is one whose rule says yes to Wybor, so each refusal below comes from the name alone:
// other case, a trailing blank, an unknown or a null name gives false and no error.
TEST(RegulaDostaw, OptionNamesAreComparedExactly) {
    const auto k = TRegulaDostawKlucz::Zbuduj(RdP, RdP, RdR, 1, 1, QStringLiteral("-1"));
    EXPECT_TRUE(RegulaDostaw(k, QStringLiteral("Wybor")));
    EXPECT_FALSE(RegulaDostaw(k, QStringLiteral("wybor")));
    EXPECT_FALSE(RegulaDostaw(k, QStringLiteral("Wybor ")));
    EXPECT_FALSE(RegulaDostaw(k, QStringLiteral("Cena")));
    EXPECT_FALSE(RegulaDostaw(k, QString()));
}

TEST(RegulaDostaw, KeyColumnsAreComparedAfterTrimmingButExactly) {
    // Filled in directly, past Zbuduj, to try spellings it would not produce.
    TRegulaDostawKlucz k{QStringLiteral("R"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("-")};
    EXPECT_TRUE(RegulaDostaw(k, QStringLiteral("ZapiszDostawe"))); // rule 6 is written with tabs
    k.Rodzaj = QStringLiteral("r");
    EXPECT_FALSE(RegulaDostaw(k, QStringLiteral("ZapiszDostawe")));
    // Put back first, so that the last refusal is due to 02 alone: functions are compared as text,
    // not as numbers.
    k.Rodzaj = QStringLiteral("R");
    k.FnDok = QStringLiteral("02");
    EXPECT_FALSE(RegulaDostaw(k, QStringLiteral("ZapiszDostawe")));
}
