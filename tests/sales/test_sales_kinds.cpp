// The kinds of sales document and their rules, without a database.
#include "U_SalesKinds.h"

#include <gtest/gtest.h>

using namespace kalvero;

TEST(SalesKinds, PricesCorrectionsAndStatusTexts) {
    for (const char* k : {"FaVat", "FaKor", "KorPar", "FaDoPar"})
        EXPECT_TRUE(IsNetPricedType(QString::fromLatin1(k))) << k;
    for (const char* k : {"FaVatPar", "Paragon", "FaKorPar"})
        EXPECT_FALSE(IsNetPricedType(QString::fromLatin1(k))) << k;
    // The first argument is the correcting kind and the second the kind being corrected, so
    // swapping them asks a different question.
    EXPECT_TRUE(MozeKorygowac(QStringLiteral("KorPar"), QStringLiteral("Paragon")));
    EXPECT_FALSE(MozeKorygowac(QStringLiteral("FaKor"), QStringLiteral("Paragon")));
    EXPECT_TRUE(MozeKorygowac(QStringLiteral("FaKorPar"), QStringLiteral("FaDoPar")));
    // Both a Polish and an English yes count as set, while a partial status such as "Częściowo"
    // counts as not set.
    EXPECT_TRUE(StatusUstawiony(QStringLiteral("Tak")));
    EXPECT_TRUE(StatusUstawiony(QStringLiteral("yes")));
    EXPECT_FALSE(StatusUstawiony(QStringLiteral("nie")));
    EXPECT_FALSE(StatusUstawiony(QStringLiteral("Częściowo")));
    // Zero is neither sign of a change, so it gives a visible "?" instead of borrowing the letter
    // of 1 or -1.
    EXPECT_EQ(ZnakZmiany(1), QStringLiteral("W"));
    EXPECT_EQ(ZnakZmiany(-1), QStringLiteral("B"));
    EXPECT_EQ(ZnakZmiany(0), QStringLiteral("?"));
}

TEST(SalesKinds, KindsOfferedForAStockDocument) {
    // The braces fill `dok` by position, so reordering the fields of TDokMagDlaSprzedazy would
    // change what these rows mean, possibly without a compile error.
    struct Case {
        const char* name;
        TDokMagDlaSprzedazy dok;
        QStringList expected;
    } cases[] = {
        {"sale", {true, 2, false, false, 0, {}}, {"FaVat", "FaVatPar", "Paragon"}},
        {"retail", {true, 2, true, false, 0, {}}, {"FaVatPar", "Paragon"}},
        {"issue of function 13", {true, 13, false, false, 0, {}}, {"FaVat", "FaVatPar", "Paragon"}},
        {"receipt", {false, 2, false, false, 0, {}}, {}},
        {"correction of a receipt", {true, 2, false, true, 0, QStringLiteral("Paragon")}, {"KorPar"}},
        {"period correction of a receipt",
         {true, 2, false, true, 2, QStringLiteral("Paragon")},
         {"FaKor", "FaKorPar", "KorPar"}},
        {"correction of an invoice", {true, 2, false, true, 0, QStringLiteral("FaVat")}, {"FaKor"}},
    };
    // QStringList equality includes order, so the kinds must come back in the listed sequence as
    // well as being the right ones.
    for (const Case& c : cases)
        EXPECT_EQ(DozwoloneTypyDokSprz(c.dok), c.expected) << c.name;
}

TEST(SalesKinds, NumberFormsAndDates) {
    // Both slashes stay even when the texts around the number are empty.
    EXPECT_EQ(NumerZKreskami({}, 12, {}), QStringLiteral("/12/"));
    EXPECT_EQ(NumerNoty(QStringLiteral("FaVat"), QStringLiteral("A"), 3, QStringLiteral("/26")),
              QStringLiteral("FaVatA3/26"));
    EXPECT_EQ(NumerZDniem(QStringLiteral("FaVat"), QStringLiteral("P"), 3, QStringLiteral("S"), QDate(2026, 3, 5)),
              QStringLiteral("FaVat P/3/S z dnia: 2026-03-05"));
    // The year comes from the first date, the month and day from the second: 2012 with 15 March
    // gives 2012-03-15.
    EXPECT_EQ(DataPodpowiedziNumeru(QDate(2012, 1, 1), QDate(2026, 3, 15)), QDate(2012, 3, 15));
    // 29 February does not exist in 2025, so the day drops to the 28th instead of giving an
    // invalid date.
    EXPECT_EQ(DataPodpowiedziNumeru(QDate(2025, 1, 1), QDate(2024, 2, 29)), QDate(2025, 2, 28));
    EXPECT_EQ(ListaDni().size(), 41);
    // The entry is read by position, so inserting a criterion before index 7 breaks this check.
    EXPECT_EQ(QString::fromUtf8(KryteriaDokTrans()[7].tekst),
              QStringLiteral("nie wystawione dla podanego odbiorcy - wszystkie magazyny"));
    // The term is the difference between the dates, with the starting day not counted: 15 - 1 =
    // 14.
    EXPECT_EQ(DniTerminu(QDate(2026, 3, 1), QDate(2026, 3, 15)), 14);
}

TEST(SalesKinds, HomeCurrencyIsTheSettingsOneOrZl) {
    EXPECT_TRUE(WalutaKrajowa(QStringLiteral("PLN"), QStringLiteral("PLN")));
    // The złoty sign counts as home currency even when the setting holds another code, in either
    // letter case and with no setting at all.
    EXPECT_TRUE(WalutaKrajowa(QStringLiteral("ZŁ"), QStringLiteral("PLN")));
    EXPECT_TRUE(WalutaKrajowa(QStringLiteral("zł"), QString()));
    EXPECT_FALSE(WalutaKrajowa(QStringLiteral("EUR"), QStringLiteral("PLN")));
}
