/*
 * Checks the parsers behind the receivables parameters with tables of typed texts: a list of age
 * limits, an optional whole number and an optional amount. Each test walks its table, feeds every
 * text to one parser and compares the value or the refusal, so a new rule is added as a row. Blank
 * input is accepted by all three parsers.
 */
#include "RU_Naleznosci.h"

#include <gtest/gtest.h>

using namespace kalvero::statements;

namespace {

struct BracketCase {
    const char* text;
    std::array<int, 4> limits; // when accepted
    const char* refusal;       // a fragment of the message, or null when accepted
};

// Missing limits come from the defaults 15, 30, 45, 60 by position, and the order must hold after
// that: "10,20" becomes 10, 20, 45, 60, while "50" becomes 50, 30, 45, 60 and is refused. A fifth
// number is ignored. An empty list is accepted, an empty item between commas is not.
TEST(ReceivablesParse, AgeBracketLists) {
    const BracketCase cases[] = {
        {"15,30,45,60", {15, 30, 45, 60}, nullptr},
        {"", {15, 30, 45, 60}, nullptr},
        {"10,20", {10, 20, 45, 60}, nullptr},
        {" 7 , 14 ,21,28,99", {7, 14, 21, 28}, nullptr},
        {"15,x,45,60", {}, "\"x\" nie jest liczbą"},
        {"15,,45,60", {}, "\"\" nie jest liczbą"},
        {"15,30.5,45,60", {}, "\"30.5\""},
        {"0,30,45,60", {}, "\"0\""},
        {"-5,30,45,60", {}, "\"-5\""},
        {"30,15,45,60", {}, "granice muszą rosnąć"},
        {"50", {}, "granice muszą rosnąć"},
    };
    for (const BracketCase& c : cases) {
        QString error;
        const auto got = ParseAgeBrackets(QString::fromUtf8(c.text), &error);
        if (c.refusal) {
            EXPECT_FALSE(got) << c.text;
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.refusal))) << c.text << " -> " << error.toStdString();
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.text))) << "the message names the list typed";
        } else {
            ASSERT_TRUE(got) << c.text << " " << error.toStdString();
            EXPECT_EQ(*got, c.limits) << c.text;
        }
    }
}

TEST(ReceivablesParse, BracketCaptionsFollowTheLimits) {
    // Four limits give five captions, and each band starts one above the limit before it.
    EXPECT_EQ(AgeBracketCaptions({10, 20, 45, 60}),
              (QStringList{"1 - 10", "11 - 20", "21 - 45", "46 - 60", QString::fromUtf8("powyżej 60")}));
}

struct NumberCase {
    const char* text;
    QVariant value; // null int for blank
    bool ok;
};

// The client (and warehouse, days, route) must be one whole number: never a list, a range, text or a fraction
// quietly read as some client.
TEST(ReceivablesParse, OneWholeNumberOrNothing) {
    // The last row does not fit a 32-bit int, so it has to be refused rather than cut down.
    const NumberCase cases[] = {
        {"", QVariant(), true},
        {"   ", QVariant(), true},
        {"7", 7, true},
        {" 42 ", 42, true},
        {"+3", 3, true},
        {"x", QVariant(), false},
        {"1,2", QVariant(), false},
        {"5-9", QVariant(), false},
        {"7.0", QVariant(), false},
        {"1 2", QVariant(), false},
        {"99999999999", QVariant(), false},
    };
    for (const NumberCase& c : cases) {
        QVariant out;
        QString error;
        const bool ok = ParseOptionalWhole(QString::fromUtf8(c.text), QStringLiteral("Numer kontrahenta"), out, &error);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (!c.ok) {
            EXPECT_TRUE(error.contains(QStringLiteral("Numer kontrahenta"))) << error.toStdString();
            continue;
        }
        // An invalid QVariant in the table stands for blank input. The result must then be null,
        // which toInt() alone could not tell from a typed 0.
        if (c.value.isValid())
            EXPECT_EQ(out.toInt(), c.value.toInt()) << c.text;
        else
            EXPECT_TRUE(out.isNull()) << c.text;
    }
}

// Both separators end in the same text, with a point and no trailing zero. A comma is never taken
// for a thousands mark, so "1,000.5" is refused.
TEST(ReceivablesParse, AmountsTakeACommaOrAPoint) {
    const struct {
        const char* text;
        const char* value; // null: blank gives null; "!" refused
    } cases[] = {{"100,50", "100.5"}, {"100.50", "100.5"}, {"", nullptr}, {"12,3x", "!"}, {"1,000.5", "!"}};
    for (const auto& c : cases) {
        QVariant out;
        QString error;
        const bool ok = ParseOptionalAmount(QString::fromUtf8(c.text), QStringLiteral("Kwota"), out, &error);
        if (c.value && QLatin1String(c.value) == QLatin1String("!")) {
            EXPECT_FALSE(ok) << c.text;
            continue;
        }
        ASSERT_TRUE(ok) << c.text;
        if (!c.value)
            EXPECT_TRUE(out.isNull());
        else
            EXPECT_EQ(out.toString(), QString::fromLatin1(c.value)) << c.text;
    }
}

} // namespace
