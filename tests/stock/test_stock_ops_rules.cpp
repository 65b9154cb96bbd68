// The exact arithmetic of the document operations' dialogs: mark-ups and margins of the price calculator, the
// keys the amount field takes, and the water settlement's consumptions, sewage and months.
#include "U_StockOps.h"

#include <gtest/gtest.h>

using namespace kalvero;

namespace {
// Amounts are parsed from decimal text, so the literals in the tables are exact and no binary
// fraction such as 11.249999 can enter a case.
Currency C(const char* s) {
    return Currency::parse(QString::fromLatin1(s));
}
// A missing result becomes "-", so a case can tell "cannot be computed" apart from a real 0.00.
QString T(std::optional<Currency> c) {
    return c ? c->toFixed(2) : QStringLiteral("-");
}
} // namespace

// Mark-up divides the gain by the average, margin by the net price: 11.25 over 9 gains 2.25, which
// is 25% of 9 but 20% of 11.25. A zero divisor gives no value: net 0 for a margin, average 0 for a
// mark-up. The 1.005 case yields 0.50, so the net price must not be cut to two places before
// dividing.
TEST(StockOpsRules, MarginsAndMarkUpsAreExactToTheGrosz) {
    struct Case {
        const char *netto, *srednia;
        bool marze;
        const char* wynik;
    } cases[] = {
        {"11.25", "9", false, "25.00"}, {"11.25", "9", true, "20.00"}, {"10", "3", false, "233.33"},
        {"10", "3", true, "70.00"},     {"1", "3", true, "-200.00"},   {"2", "3", false, "-33.33"},
        {"0", "3", true, "-"},          {"5", "0", false, "-"},        {"1.005", "1", false, "0.50"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(T(MarzaCeny(C(c.netto), C(c.srednia), c.marze)), QString::fromLatin1(c.wynik))
            << c.netto << " over " << c.srednia << (c.marze ? " margin" : " mark-up");
}

// The inverse of the test above: 9 plus 25% is 11.25, and 9 / (1 - 0.20) is 11.25 too. A margin of
// 100% or more has no finite price, so 120 gives the same 900.00 as 99, which is 9 / 0.01. 33.33%
// over 3 is 3.9999, rounded at the end to 4.00.
TEST(StockOpsRules, APriceFromAMarginIsRoundedOnceAndCapped) {
    struct Case {
        const char *procent, *srednia;
        bool marze;
        const char* netto;
    } cases[] = {
        {"25", "9", false, "11.25"},  {"20", "9", true, "11.25"},    {"99", "9", true, "900.00"},
        {"120", "9", true, "900.00"}, {"33.33", "3", false, "4.00"}, {"-10", "9.99", false, "8.99"},
        {"50", "0.01", true, "0.02"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CenaZMarzy(C(c.procent), C(c.srednia), c.marze).toFixed(2), QString::fromLatin1(c.netto))
            << c.procent << "% over " << c.srednia;
}

TEST(StockOpsRules, TheAmountFieldTakesOneCommaAndOneMinus) {
    // Plays the keys one by one against the text accepted so far, always appending at the end; a
    // refused key is dropped and typing goes on.
    auto wpisz = [](const char* klawisze) {
        QString t;
        for (const char* k = klawisze; *k; ++k)
            if (ZnakKwotyDozwolony(t, QLatin1Char(*k)))
                t += QLatin1Char(*k);
        return t;
    };
    EXPECT_EQ(wpisz("1,2,3"), QStringLiteral("1,23"));
    EXPECT_EQ(wpisz("-12,5-0a."), QStringLiteral("-12,50"));
    EXPECT_EQ(wpisz("x y"), QString());
}

TEST(StockOpsRules, WaterConsumptionSewageAndMonths) {
    // A reading lower than the previous one, or one that is not a number, counts as zero
    // consumption, never as a negative amount.
    EXPECT_EQ(ZuzycieLicznika(QStringLiteral("1200,50"), QStringLiteral("1250,00")), QStringLiteral("49,50"));
    EXPECT_EQ(ZuzycieLicznika(QStringLiteral("1200,50"), QStringLiteral("1100")), QStringLiteral("0,00"));
    EXPECT_EQ(ZuzycieLicznika(QStringLiteral("1200,50"), QStringLiteral("abc")), QStringLiteral("0,00"));
    // The figures fit the first two amounts added and the other three subtracted: 120 - 130 is
    // below zero and becomes 0,00, while 120 - 30 is 90,00 with the empty text taken as zero.
    EXPECT_EQ(IloscSciekow(QStringLiteral("100"), QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("40"),
                           QStringLiteral("60")),
              QStringLiteral("0,00"));
    EXPECT_EQ(IloscSciekow(QStringLiteral("100"), QStringLiteral("20"), QStringLiteral("10"), QStringLiteral("20"),
                           QString()),
              QStringLiteral("90,00"));
    // Months are counted by calendar month and the day is ignored: 31 December to 1 January is 1,
    // 3 to 30 March is 0.
    EXPECT_EQ(MiesiaceRozliczenia(QDate(2026, 1, 15), QDate(2026, 3, 3)), 2);
    EXPECT_EQ(MiesiaceRozliczenia(QDate(2025, 12, 31), QDate(2026, 1, 1)), 1);
    EXPECT_EQ(MiesiaceRozliczenia(QDate(2026, 3, 3), QDate(2026, 3, 30)), 0);
    EXPECT_EQ(LiczbaDoBazy(QStringLiteral(" 1 250,5 ")), QStringLiteral("1250.5"));
}
