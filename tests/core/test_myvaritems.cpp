/*
 * Exercises a list of named variant values that keeps insertion order and finds entries by name or
 * index. Each test fills its own bag through SetValue and checks it through GetItem and IndexOf,
 * or through typed readers that take a default for a value which is missing or does not convert.
 * The last test merges one bag into another. Nothing is shared between the tests, so their order
 * does not matter.
 */
#include "U_MyVarItems.h"

#include <gtest/gtest.h>

using namespace kalvero;

TEST(MyVarItems, NamesIgnoreCaseAndKeepTheirFirstSpellingAndPlace) {
    TMyVarItems bag;
    bag.SetValue(QStringLiteral("NrMag"), 3);
    bag.SetValue(QStringLiteral("KodDok"), 12);
    // Differs from "NrMag" only in case, so it replaces the 3 at index 0 with 4 and adds no entry:
    // Count stays at 2.
    bag.SetValue(QStringLiteral("nrmag"), 4);
    EXPECT_EQ(bag.Count(), 2);
    EXPECT_EQ(bag.IndexOf(QStringLiteral("NRMAG")), 0);
    EXPECT_EQ(bag.IndexOf(QStringLiteral("brak")), -1);
    TMyVarItem item;
    bag.GetItem(0, item);
    EXPECT_EQ(item.Name, QStringLiteral("NrMag"));
    EXPECT_EQ(item.Value.toInt(), 4);

    // Filled beforehand, so that an index past the end (5 of 2 entries) or below zero can be seen
    // to leave the caller's item alone.
    TMyVarItem untouched{QStringLiteral("x"), 1};
    bag.GetItem(5, untouched);
    bag.GetItem(-1, untouched);
    EXPECT_EQ(untouched.Name, QStringLiteral("x"));
    EXPECT_TRUE(bag.GetValue(QStringLiteral("brak")).isNull());
    bag.Clear();
    EXPECT_EQ(bag.Count(), 0);
}

TEST(MyVarItems, TypedReadersFallBackToTheDefault) {
    TMyVarItems bag;
    bag.SetValue(QStringLiteral("Tekst12"), QStringLiteral("12"));
    bag.SetValue(QStringLiteral("Abc"), QStringLiteral("abc"));
    bag.SetValue(QStringLiteral("Pusty"), QStringLiteral("   "));
    bag.SetValue(QStringLiteral("Null"), QVariant());
    // 2 to the 40th is 1099511627776, above the 2147483647 of a 32-bit int.
    bag.SetValue(QStringLiteral("Duzy"), qlonglong(1) << 40);
    bag.SetValue(QStringLiteral("Kwota"), QStringLiteral("1234.5678"));
    bag.SetValue(QStringLiteral("KwotaC"), QVariant::fromValue(Currency::parse(QStringLiteral("-2.5"))));
    bag.SetValue(QStringLiteral("Spacje"), QStringLiteral(" a "));
    bag.SetValue(QStringLiteral("Ulamek"), QStringLiteral("1.5"));

    EXPECT_EQ(bag.GetInteger(QStringLiteral("Tekst12"), -1), 12);
    EXPECT_EQ(bag.GetInteger(QStringLiteral("Abc"), -1), -1);
    EXPECT_EQ(bag.GetInteger(QStringLiteral("Ulamek"), -1), -1);
    EXPECT_EQ(bag.GetInteger(QStringLiteral("Null"), -1), -1);
    EXPECT_EQ(bag.GetInteger(QStringLiteral("Duzy"), -1), -1) << "a number beyond an integer is no integer";
    EXPECT_EQ(bag.GetInteger(QStringLiteral("Brak"), 7), 7);

    const Currency def = Currency::fromUnits(9);
    EXPECT_EQ(bag.GetCurrency(QStringLiteral("Kwota"), def), Currency::parse(QStringLiteral("1234.5678")));
    EXPECT_EQ(bag.GetCurrency(QStringLiteral("KwotaC"), def), Currency::parse(QStringLiteral("-2.5")));
    EXPECT_EQ(bag.GetCurrency(QStringLiteral("Tekst12"), def), Currency::fromUnits(12));
    EXPECT_EQ(bag.GetCurrency(QStringLiteral("Abc"), def), def);
    EXPECT_EQ(bag.GetCurrency(QStringLiteral("Null"), def), def);

    // Text of blanks alone counts as empty and gives the default, though blanks around other text
    // are kept.
    EXPECT_EQ(bag.GetString(QStringLiteral("Pusty"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(bag.GetString(QStringLiteral("Null"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(bag.GetString(QStringLiteral("Brak"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(bag.GetString(QStringLiteral("Spacje"), QStringLiteral("d")), QStringLiteral(" a ")) << "not trimmed";
    EXPECT_EQ(bag.GetString(QStringLiteral("Tekst12"), QStringLiteral("d")), QStringLiteral("12"));
}

TEST(MyVarItems, AddFromOverwritesInPlaceAndAppendsNewNames) {
    TMyVarItems a, b;
    a.SetValue(QStringLiteral("A"), 1);
    a.SetValue(QStringLiteral("B"), 2);
    b.SetValue(QStringLiteral("c"), 30);
    b.SetValue(QStringLiteral("a"), 10);
    // Takes "c" as new and puts it at index 2, after B; "a" matches A at index 0 and turns its 1
    // into 10.
    a.AddFrom(b);
    ASSERT_EQ(a.Count(), 3);
    TMyVarItem item;
    a.GetItem(0, item);
    EXPECT_EQ(item.Name, QStringLiteral("A"));
    EXPECT_EQ(item.Value.toInt(), 10);
    a.GetItem(2, item);
    EXPECT_EQ(item.Name, QStringLiteral("c"));
    EXPECT_EQ(a.GetInteger(QStringLiteral("b"), 0), 2);
}
