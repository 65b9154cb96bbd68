// The line editor's rules that need no database: a typed quantity cut once to the unit and the stock, the client's
// codes found by their text, and a quantity made from packages.
#include "U_LiniaDokumentu.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace kalvero;

namespace {

// A line that must not reach the database in these tests.
TLiniaDokumentu linia() {
    return TLiniaDokumentu([]() -> DbConnection& { throw std::logic_error("no database in a rules test"); });
}

} // namespace

TEST(LiniaDokumentu, AQuantityIsCutOnceToThePrecisionAndTheStock) {
    struct Case {
        const char* typed;
        int precyzja;
        const char* stan;
        bool magazynowy, doStanu;
        const char* out;
        bool ponadStan;
    } cases[] = {
        {"5", 3, "2", true, true, "2", true}, // beyond the stock: the stock
        {"1.23456", 3, "10", true, true, "1.234", false},
        {"2.5", 0, "10", true, true, "2", false},        // a unit without decimals
        {"5", 3, "2", true, false, "5", false},          // the stock is not asked about
        {"5", 3, "2", false, true, "5", true},           // a card without quantities keeps the quantity
        {"-5", 3, "-2", false, true, "-2", true},        // but not beyond a stock below zero
        {"-5", 3, "2", true, true, "-5", false},         // a return is never cut by the stock
        {"7", 3, "0", true, true, "7", false},           // no stock known: nothing to cut to
        {"2.9999", 3, "2.99", true, true, "2.99", true}, // the stock cut to the unit's precision too
        {"abc", 3, "10", true, true, "", false},
    };
    for (const Case& c : cases) {
        TLiniaDokumentu l = linia();
        l.Dane().Precyzja = c.precyzja;
        l.Dane().Stan = QString::fromLatin1(c.stan);
        l.Dane().Magazynowy = c.magazynowy;
        const TIloscLinii r = l.Ilosc(QString::fromLatin1(c.typed), c.doStanu);
        EXPECT_EQ(r.ilosc, QString::fromLatin1(c.out)) << c.typed << " " << c.stan;
        EXPECT_EQ(r.ponadStan, c.ponadStan) << c.typed << " " << c.stan;
    }
}

TEST(LiniaDokumentu, ClientQuantityAndPackagesConvertOnlyByRealUnits) {
    TIndeksKlientaLinii k;
    k.przelicznik = QStringLiteral("12");
    k.mianownik = QStringLiteral("1");
    EXPECT_EQ(IloscKlienta(QStringLiteral("24"), k), QStringLiteral("2"));
    k.przelicznik = QStringLiteral("0");
    EXPECT_EQ(IloscKlienta(QStringLiteral("24"), k), QStringLiteral("24")) << "no units: nothing is divided by zero";
    EXPECT_FALSE(k.PrzelicznikJM());

    TLiniaDokumentu l = linia();
    EXPECT_FALSE(l.IloscZOpakowan(1, Currency::fromUnits(3))) << "no packagings loaded";
    EXPECT_EQ(l.IndeksKlienta(QStringLiteral("X")), -1);
}

TEST(LiniaDokumentu, ASavedLineIsRefusedForTheFirstReasonThatHolds) {
    struct Case {
        bool fiskalna, zatwierdzona;
        int wskaznik;
        bool edycja, zamkniete;
        TBlokadaLinii out;
    } cases[] = {
        {true, true, -1, true, true, TBlokadaLinii::DrukarkaFiskalna},
        {true, false, 1, false, false, TBlokadaLinii::DrukarkaFiskalna}, // not deleted either
        {false, true, -1, true, true, TBlokadaLinii::Zatwierdzona},
        {false, true, 1, false, false, TBlokadaLinii::Brak}, // an approved line may go
        {false, false, -1, true, true, TBlokadaLinii::Odwracajaca},
        {false, false, -1, true, false, TBlokadaLinii::Brak},
        {false, false, -1, false, true, TBlokadaLinii::Brak},
        {false, false, 1, true, true, TBlokadaLinii::Brak},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlokadaLinii(c.fiskalna, c.zatwierdzona, c.wskaznik, c.edycja, c.zamkniete), c.out)
            << c.fiskalna << c.zatwierdzona << c.wskaznik << c.edycja << c.zamkniete;
}
