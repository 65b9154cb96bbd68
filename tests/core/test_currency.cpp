/*
 * Pins down the exact decimal money type and its helper functions: parsing, rounding, arithmetic,
 * rates, formatting and conversions. Inputs are written as text and passed through C(), and
 * results are compared as raw integers or as text, so no binary floating-point value enters a
 * check. The cases concentrate on ties, signs, limits and missing values, where the helpers differ
 * from one another.
 */
#include "U_Currency.h"

#include <gtest/gtest.h>

using namespace kalvero;

namespace {
// Throws EConvertError on text that is not a number, so cases that expect an empty result call
// tryParse directly. The text is read as Latin-1, so keep it to plain ASCII.
Currency C(const char* s) {
    return Currency::parse(QString::fromLatin1(s));
}
} // namespace

// The raw value counts ten-thousandths, so 1.005 is 10050. Both a dot and a comma are taken as the
// decimal mark.
TEST(Currency, ParsesExactlyAndRejectsGarbage) {
    EXPECT_EQ(C("1.005").raw(), 10050);
    EXPECT_EQ(C("-1,005").raw(), -10050);
    EXPECT_EQ(C("0.00005").raw(), 1); // fifth decimal rounds half away from zero
    EXPECT_EQ(C("-0.00005").raw(), -1);
    EXPECT_EQ(C("922337203685477.5807").raw(), INT64_MAX);
    for (const char* bad : {"", "abc", "1.2.3", "1 000", "zw", "--1", "."})
        EXPECT_FALSE(Currency::tryParse(QString::fromLatin1(bad)).has_value()) << bad;
    // One ten-thousandth above the 64-bit maximum: refused rather than wrapped to a negative
    // amount.
    EXPECT_FALSE(Currency::tryParse(QStringLiteral("922337203685477.5808")).has_value());
    EXPECT_THROW(C("x"), EConvertError);
}

// Rounds to two places with halves going away from zero, so 1.005 gives 1.01 and -1.005 gives
// -1.01. A negative amount that rounds to nothing prints as 0, without a minus sign.
TEST(Currency, RoundCurrTable) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"1.005", "1.01"},
        {"1.004", "1"},
        {"-1.005", "-1.01"},
        {"2.675", "2.68"},
        {"-2.675", "-2.68"},
        {"-1.239", "-1.24"},
        {"1.239", "1.24"},
        {"0.0049", "0"},
        {"-0.0049", "0"},
        {"0.005", "0.01"},
        {"21474836.47", "21474836.47"},
        {"21474836.475", "21474836.48"},
        {"-21474836.475", "-21474836.48"},
        {"99999999999.995", "100000000000"},
        {"123456789012.3449", "123456789012.34"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundCurr(C(c.in)).toString(), QString::fromLatin1(c.out)) << c.in;
}

TEST(Currency, ArithmeticIsExact) {
    // The product is 16.605, a tie that goes up to 16.61.
    EXPECT_EQ(RoundCurr(C("13.5") * C("1.23")).toString(), QStringLiteral("16.61"));
    // A correction cancels its original to the grosz.
    const Currency net = C("10.05"), vat = C("0.23");
    // 10.05 times 0.23 is 2.3115, so the two sides round to 2.31 and -2.31 and sum to zero. This
    // holds because rounding treats both signs alike.
    EXPECT_EQ(RoundCurr(net * vat) + RoundCurr(-net * vat), Currency());
    EXPECT_EQ((C("0.1") + C("0.2")).toString(), QStringLiteral("0.3"));
    EXPECT_EQ((C("100") / C("3")).toString(), QStringLiteral("33.3333"));
    EXPECT_EQ((C("50000000") * C("3")).toString(), QStringLiteral("150000000"));
    EXPECT_THROW(C("922337203685477") * C("10"), ERangeError);
    EXPECT_THROW(C("1") / C("0"), ERangeError);
}

// Unlike RoundCurr, a tie goes to the even digit: 0.125 gives 0.12 but 0.135 gives 0.14. A
// negative digit count acts as 0, so 12.5 gives 12 and not 10, and a count above the four places
// held changes nothing.
TEST(Currency, RoundCurrDigitsTiesToEven) {
    struct Case {
        int digits;
        const char* in;
        const char* out;
    } cases[] = {
        {2, "0.125", "0.12"},    {2, "0.135", "0.14"},    {-1, "12.5", "12"},   {0, "13.5", "14"},
        {4, "1.2345", "1.2345"}, {9, "1.2345", "1.2345"}, {1, "-0.25", "-0.2"}, {3, "2.0005", "2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundCurrDigits(c.digits, C(c.in)).toString(), QString::fromLatin1(c.out)) << c.digits << " " << c.in;
}

TEST(Currency, RatesPercentsAndTruncation) {
    EXPECT_EQ(DivByRateRound(C("100"), C("3")).toString(), QStringLiteral("33.33"));
    // A missing amount or rate, or a zero rate, gives zero here, while the plain division operator
    // throws on zero.
    EXPECT_EQ(DivByRateRound(C("100"), std::nullopt), Currency());
    EXPECT_EQ(DivByRateRound(std::nullopt, C("4")), Currency());
    EXPECT_EQ(DivByRateRound(C("100"), C("0")), Currency());
    // The product 43.258215 is rounded to 43.26.
    EXPECT_EQ(MulByRateRound(C("10.01"), C("4.3215")).toString(), QStringLiteral("43.26"));
    EXPECT_EQ(MulByRateRound(C("1"), std::nullopt), Currency());
    EXPECT_EQ(PercentToFactor(C("23")).toString(), QStringLiteral("1.23"));
    EXPECT_EQ(FactorToPercent(C("1.08")).toString(), QStringLiteral("8"));
    EXPECT_EQ(TruncFloatDigits(2, C("1.999")).toString(), QStringLiteral("1.99"));
    // Asking for 7 digits still keeps only 3. Truncation goes toward zero, so -2.7 below gives -2
    // and not -3.
    EXPECT_EQ(TruncFloatDigits(7, C("1.9999")).toString(), QStringLiteral("1.999"));
    EXPECT_EQ(TruncFloatDigits(0, C("-2.7")).toString(), QStringLiteral("-2"));
}

TEST(Currency, FormattingAndConversions) {
    EXPECT_EQ(FormatMoney(C("1234.5"), QStringLiteral("ZŁ")), QStringLiteral("1.234,50 ZŁ"));
    EXPECT_EQ(FormatMoney(C("-1234567.891"), QStringLiteral("EUR")), QStringLiteral("-1.234.567,89 EUR"));
    // The sign is decided after rounding, so no "-0,00" is shown.
    EXPECT_EQ(FormatMoney(C("-0.001"), QStringLiteral("ZŁ")), QStringLiteral("0,00 ZŁ"));
    EXPECT_EQ(FormatNumber(C("999.5"), 0), QStringLiteral("1.000"));
    EXPECT_EQ(CurrencyToLower(QStringLiteral("ZŁ")), QStringLiteral("zł"));
    EXPECT_EQ(CurrencyToLower(QStringLiteral("EUR")), QStringLiteral("eur"));
    EXPECT_TRUE(IsHomeCurrency(QStringLiteral("ZŁ")));
    // The comparison is case-sensitive, so a code already passed through CurrencyToLower is no
    // longer recognised.
    EXPECT_FALSE(IsHomeCurrency(QStringLiteral("zł")));
    EXPECT_EQ(CurrToSQL(C("1234.5")), QStringLiteral("1234.5"));
    EXPECT_EQ(FloatStrToSQL(QStringLiteral("12,75")), QStringLiteral("12.75"));
    EXPECT_EQ(StrToFloatSafe(QStringLiteral("zw")), Currency());
    EXPECT_EQ(StrToFloatSafe(QStringLiteral("23")).toString(), QStringLiteral("23"));
    EXPECT_EQ(StrToFloatDef(QStringLiteral("x"), C("7")).toString(), QStringLiteral("7"));
    EXPECT_EQ(VarToIntSafe(QVariant()), 0);
    EXPECT_EQ(VarToIntSafe(QVariant(QStringLiteral("12"))), 12);
    // Text that is not a whole number gives 0; it is not cut to 1.
    EXPECT_EQ(VarToIntSafe(QVariant(QStringLiteral("1.5"))), 0);
    EXPECT_EQ(Currency::fromVariant(QVariant(QStringLiteral("12.3400")))->toString(), QStringLiteral("12.34"));
    EXPECT_FALSE(Currency::fromVariant(QVariant()).has_value());
}
