// Rules of the stock-document window that need no database: quantities cut exactly, dates of new headers, and
// net and gross prices kept in step.
#include "U_StockDb.h"

#include <gtest/gtest.h>

using namespace kalvero;

// Cutting drops digits and does not round, so the result moves toward zero for both signs. A comma
// reads as a decimal point, padding zeros vanish, and a negative cut down to nothing comes out as
// "0" with no minus. Text that is no plain decimal, exponents included, gives an empty string.
TEST(StockRules, QuantitiesAreCutExactlyToTheUnitsPrecision) {
    struct Case {
        const char* in;
        int precyzja;
        const char* out;
    } cases[] = {
        {"2.5", 0, "2"}, {"-2.5", 0, "-2"}, {"2,5678", 3, "2.567"}, {"10.000", 3, "10"},
        {"0.4", 0, "0"}, {"-0.4", 0, "0"},  {"007.10", 2, "7.1"},   {"12345678901234.999", 2, "12345678901234.99"},
        {"abc", 3, ""},  {"", 3, ""},       {"1e3", 3, ""},         {".5", 1, "0.5"}};
    for (const Case& c : cases)
        EXPECT_EQ(ObetnijIlosc(QString::fromLatin1(c.in), c.precyzja), QString::fromLatin1(c.out)) << c.in;
}

// The stock limits the size of the quantity and the sign survives: -8 against 5 becomes -5.
// Equality is not a cut.
TEST(StockRules, AQuantityIsCutToTheDeliverysStockWhicheverItsSign) {
    struct Case {
        const char* ilosc;
        const char* stan;
        const char* out;
        bool cut;
    } cases[] = {{"8", "5", "5", true},          {"-8", "5", "-5", true},   {"5", "5", "5", false},
                 {"4.999", "5", "4.999", false}, {"5.001", "5", "5", true}, {"-3", "5", "-3", false}};
    for (const Case& c : cases) {
        // Reset for each case, so a true left by the previous one cannot leak into the next.
        bool cut = false;
        EXPECT_EQ(DopasujIloscDoStanu(QString::fromLatin1(c.ilosc), QString::fromLatin1(c.stan), &cut),
                  QString::fromLatin1(c.out))
            << c.ilosc;
        EXPECT_EQ(cut, c.cut) << c.ilosc;
    }
    // Compared by value: as text, "10" would sort before "9.999".
    EXPECT_EQ(PorownajIlosci(QStringLiteral("10"), QStringLiteral("9.999")), 1);
    EXPECT_EQ(PorownajIlosci(QStringLiteral("-10"), QStringLiteral("-9")), -1);
    EXPECT_EQ(PorownajIlosci(QStringLiteral("2.50"), QStringLiteral("2.5")), 0);
}

TEST(StockRules, ANewHeaderIsDatedInsideTheAccountingPeriod) {
    const QDate od(2026, 2, 1), dd(2026, 2, 28);
    EXPECT_EQ(DataNowegoDokumentu(QDate(2026, 1, 2), od, dd), od);
    EXPECT_EQ(DataNowegoDokumentu(QDate(2026, 3, 10), od, dd), dd);
    EXPECT_EQ(DataNowegoDokumentu(QDate(2026, 2, 14), od, dd), QDate(2026, 2, 14));
    // Null dates set no limit.
    EXPECT_EQ(DataNowegoDokumentu(QDate(2026, 3, 10), QDate(), QDate()), QDate(2026, 3, 10));
}

TEST(StockRules, GrossAndNetFollowTheVatRate) {
    EXPECT_EQ(CenaBruttoZNetto(Currency::parse(QStringLiteral("5")), QStringLiteral("23"))->toString(),
              Currency::parse(QStringLiteral("6.15")).toString());
    // A rate that is no number counts as 0, so gross equals net.
    EXPECT_EQ(*CenaBruttoZNetto(Currency::parse(QStringLiteral("10")), QStringLiteral("zw")),
              Currency::parse(QStringLiteral("10")));
    EXPECT_EQ(*CenaNettoZBrutto(Currency::parse(QStringLiteral("123")), QStringLiteral("23")),
              Currency::parse(QStringLiteral("100")));
    // 1.01 / 1.08 = 0.9351..., so the expected 0.94 shows that prices are rounded to two places,
    // unlike quantities.
    EXPECT_EQ(*CenaNettoZBrutto(Currency::parse(QStringLiteral("1.01")), QStringLiteral("8")),
              Currency::parse(QStringLiteral("0.94")));
    // No price in gives no price out, not zero.
    EXPECT_FALSE(CenaBruttoZNetto(std::nullopt, QStringLiteral("23")));
    EXPECT_EQ(StawkaVat(QStringLiteral(" 8 ")), 8);
    EXPECT_EQ(StawkaVat(QStringLiteral("np")), 0);
}
