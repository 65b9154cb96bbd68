/*
 * Checks the program-wide settings and small helpers: start values, command-line switches,
 * document kinds, bit tags and the version text. The settings, the clock and the command line
 * outlive a single test, so the tests that fix the time or set a command line clear it again at
 * their end.
 */
#include "U_Globals.h"

#include <gtest/gtest.h>

using namespace kalvero;

TEST(Globals, InitGlobalsSetsStartValues) {
    Clock::setFixedNow(QDateTime(QDate(2026, 3, 14), QTime(10, 0)));
    // Both settings are moved off their start values first, so the checks prove that InitGlobals
    // writes them.
    G().CurrentMag = 7;
    G().KontrolaZlecen = false;
    InitGlobals();
    EXPECT_EQ(G().CurrentMag, -1);
    EXPECT_EQ(G().MetodaRozchodu, -1);
    EXPECT_TRUE(G().KontrolaZlecen);
    EXPECT_TRUE(G().PozwolNaFa);
    EXPECT_FALSE(G().DrukarkaMaSzuflade);
    EXPECT_EQ(G().AdoTimeOut, 300);
    EXPECT_EQ(G().IDMod, -1);
    EXPECT_EQ(G().DataPracy, QDate(2026, 3, 14));
    EXPECT_EQ(G().Fmt.ShortDateFormat, QStringLiteral("dd-MM-yyyy"));
    EXPECT_EQ(FormatShortDate(QDate(2026, 1, 5)), QStringLiteral("05-01-2026"));
    EXPECT_TRUE(G().TempDir.endsWith(QLatin1Char('/')));
    // A null time replaces the fixed one, so 14 March 2026 does not stay set for later tests.
    Clock::setFixedNow(QDateTime());
}

TEST(Globals, SwitchesIgnoreProgramPathAndFilePaths) {
    // Switch names match in either case. The first entry is the program's path and the second a
    // data file, so their leading "/o" and "/d" must not count as switches.
    SetCommandLine({QStringLiteral("/opt/kalvero/bin/kalvero"), QStringLiteral("/data/export.csv"),
                    QStringLiteral("/l=anna"), QStringLiteral("/C"), QStringLiteral("/Bench")});
    EXPECT_TRUE(HasSwitch(QStringLiteral("/c")));
    EXPECT_TRUE(HasSwitch(QStringLiteral("/L")));
    EXPECT_EQ(GetSwitchValue(QStringLiteral("/l")), QStringLiteral("anna"));
    EXPECT_FALSE(HasSwitch(QStringLiteral("/d"))) << "an absolute path is no /D switch";
    EXPECT_FALSE(HasSwitch(QStringLiteral("/o"))) << "the program's own path is no switch";
    EXPECT_FALSE(HasSwitch(QStringLiteral("/b"))) << "'/Bench' is neither a switch nor its value";
    EXPECT_EQ(GetSwitchValue(QStringLiteral("/p")), QString());
    // A colon separates the value as well as an equals sign does.
    SetCommandLine({QStringLiteral("kalvero"), QStringLiteral("/l:jan")});
    EXPECT_EQ(GetSwitchValue(QStringLiteral("/l")), QStringLiteral("jan"));
    SetCommandLine({});
}

TEST(Globals, KindsBitsAndVersion) {
    EXPECT_EQ(TypyDokSprz().size(), 7);
    EXPECT_EQ(TypyDokSprz().at(3), QStringLiteral("Paragon"));
    EXPECT_TRUE(IsCorrectionType(QStringLiteral("KorPar")));
    EXPECT_FALSE(IsCorrectionType(QStringLiteral("fakor")));
    EXPECT_TRUE(IsParagonType(QStringLiteral("paragon")));
    EXPECT_EQ(FormatyPrecyzji().at(2), QStringLiteral("###,###,##0.00"));
    uint32_t tag = NoBits;
    tag = SetBit(tag, 3);
    tag = SetBit(tag, 35); // modulo 32: bit 3 again
    EXPECT_EQ(tag, 8u);
    EXPECT_TRUE(IsBitSet(tag, 3));
    EXPECT_FALSE(IsBitSet(ClearBit(tag, 3), 3));
    EXPECT_TRUE(IsRecalcTag(255));
    G().WersjaBazy = QStringLiteral("1.000.002");
    EXPECT_EQ(GetVersionText(), QStringLiteral("Kalvero v.%1 / DB v.1.000.002").arg(ProgramVersion()));
}
