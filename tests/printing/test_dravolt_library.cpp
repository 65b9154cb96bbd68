// The fiscal-printer library as the program loads it, talking to the test device over a pseudo-terminal.

#include "FiscalDevice.h"
#include "TestPaths.h"
#include "U_Dravolt.h"
#include "U_DravoltPrinter.h"
#include "U_FiscalBoxes.h"
#include "U_FiscalPrinter.h"
#include "U_FiscalState.h"
#include "U_Globals.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace kalvero;
using kalvero::test::FiscalDevice;

namespace {

// Loads the library before each test and unloads it after, with a device of its own bound to COM5
// at the far end of the line. A test drives the df:: calls and then checks both sides: what the
// library returns or shows in the status word, and what the device recorded as receipts,
// cancellations and drawer openings.
class DravoltTest : public ::testing::Test {
protected:
    void SetUp() override {
        // StartDravolt reports trouble as text, so the empty string means success. A failed ASSERT
        // here keeps the test body from running.
        ASSERT_EQ(StartDravolt(kalvero::test::BuildPath(DRAVOLT_DIR)), QString());
        device.bindAs(5);
    }
    void TearDown() override {
        // The port is closed while the library is still loaded. The device, being a member,
        // outlives both steps.
        df::Close();
        FreeDravoltLibrary();
    }
    FiscalDevice device;
};

} // namespace

TEST_F(DravoltTest, ReadsThePrinterAndItsGroups) {
    QStringList ports;
    ASSERT_TRUE(ListComPorts(ports));
    EXPECT_TRUE(ports.contains(QStringLiteral("COM5")));

    // The name was bound as COM5; lower case must find the same port.
    ASSERT_EQ(df::Open(QStringLiteral("com5")), DF::OpenReady);
    const uint16_t state = df::GetState();
    EXPECT_TRUE(StateHas(state, DF::ONL | DF::FSK | DF::CMD));
    EXPECT_FALSE(StateHas(state, DF::PAR));
    EXPECT_EQ(df::GetPrinterInfo(), QStringLiteral("Kasa testowa KT-1, nr unikatowy TST00000001"));
    EXPECT_EQ(df::GetPrinterType(), 2);
    EXPECT_EQ(df::GetPrinterTime().date(), Clock::today());

    // Rates are in hundredths of a percent, so 2300 is 23 %. "zw" comes back as 10100, which sets
    // it apart from D's true zero rate. F is empty in the device's table and G is not in its six
    // entries, yet both read 0 as D does, so a 0 alone does not prove a group is in use. "b"
    // checks that case is ignored.
    const struct {
        const char* letter;
        uint32_t value;
    } groups[] = {{"A", 2300}, {"B", 800}, {"C", 500}, {"D", 0}, {"E", 10100}, {"F", 0}, {"G", 0}, {"b", 800}};
    for (const auto& g : groups)
        EXPECT_EQ(df::GetPTUValue(QString::fromLatin1(g.letter)), g.value) << g.letter;
    EXPECT_EQ(df::GetPTUSymbol(2300), QStringLiteral("A"));
    // D, F and G all read 0 above; the search by rate must give D, the one in use.
    EXPECT_EQ(df::GetPTUSymbol(0), QStringLiteral("D"));
    EXPECT_EQ(df::GetPTUSymbol(10100), QStringLiteral("E"));
    EXPECT_EQ(df::GetPTUSymbol(700), QString());
    // Unlike GetPTUValue, the list leaves out the unused F and shows "zw" as text.
    EXPECT_EQ(df::GetPTUList(), QStringLiteral("A=2300\r\nB=800\r\nC=500\r\nD=0\r\nE=zw\r\n"));

    // Changed while the port is open: the new date shows that the clock is asked again and not
    // remembered from the first reading.
    device.setClockOffsetDays(-1);
    EXPECT_EQ(df::GetPrinterTime().date(), Clock::today().addDays(-1));
    device.setClockReadable(false);
    EXPECT_FALSE(df::GetPrinterTime().isValid());

    df::OpenDrawer();
    EXPECT_EQ(device.drawerOpenings(), 1);
}

TEST_F(DravoltTest, PrintsAReceiptAndKeepsItsItemsInTheirGroups) {
    ASSERT_EQ(df::Open(QStringLiteral("COM5")), DF::OpenReady);
    // Two lines are announced and two are accepted below; the refused attempts in between do not
    // keep the receipt from closing.
    ASSERT_TRUE(df::TransactionBegin(2));
    EXPECT_TRUE(StateHas(df::GetState(), DF::ONL | DF::PAR));
    EXPECT_TRUE(df::TransactionAddLine(QStringLiteral("Chleb żytni"), QStringLiteral("2"), QStringLiteral("C"),
                                       QStringLiteral("4.99"), QStringLiteral("9.98")));
    // A value that is not the price times the quantity is refused, and so is a group not in use.
    EXPECT_FALSE(df::TransactionAddLine(QStringLiteral("Kawa"), QStringLiteral("1.5"), QStringLiteral("A"),
                                        QStringLiteral("10.00"), QStringLiteral("15.01")));
    EXPECT_FALSE(df::TransactionAddLine(QStringLiteral("Kawa"), QStringLiteral("1"), QStringLiteral("F"),
                                        QStringLiteral("10.00"), QStringLiteral("10.00")));
    // The refused line clears CMD, but the receipt goes on and takes the next line.
    EXPECT_FALSE(StateHas(df::GetState(), DF::CMD));
    // 1.5 x 10.01 is 15.015, so the accepted 15.02 shows that halves round up.
    EXPECT_TRUE(df::TransactionAddLine(QStringLiteral("Kawa"), QStringLiteral("1.5"), QStringLiteral("A"),
                                       QStringLiteral("10.01"), QStringLiteral("15.02")));
    df::TransactionEnd(QStringLiteral("Dokument Paragon nr 1, mag nr 1"), QStringLiteral("25.00"), QStringLiteral("1"),
                       QStringLiteral("01"));
    EXPECT_TRUE(StateHas(df::GetState(), DF::TRF)); // the total matches the lines
    ASSERT_EQ(device.receipts().size(), 1);
    const FiscalDevice::Receipt r = device.receipts().first();
    ASSERT_EQ(r.lines.size(), 2);
    EXPECT_EQ(r.lines[0].name, QStringLiteral("Chleb żytni"));
    EXPECT_EQ(r.lines[1].quantity, QStringLiteral("1.5"));
    EXPECT_EQ(r.total, QStringLiteral("25.00"));
    EXPECT_EQ(r.description, QStringLiteral("Dokument Paragon nr 1, mag nr 1"));

    // The printer now holds "Kawa" in group A: it may not be sold in B.
    EXPECT_EQ(df::GetVat(QStringLiteral("Kawa")), QLatin1Char('A'));
    // '-' stands for a name the printer does not hold, which is why "Herbata" may be sold in B
    // further down.
    EXPECT_EQ(df::GetVat(QStringLiteral("Herbata")), QLatin1Char('-'));
    EXPECT_FALSE(df::CanBeSell(QStringLiteral("Kawa"), QStringLiteral("B")));
    EXPECT_TRUE(df::CanBeSell(QStringLiteral("Kawa"), QStringLiteral("A")));
    EXPECT_TRUE(df::CanBeSell(QStringLiteral("Herbata"), QStringLiteral("B")));
    ASSERT_TRUE(df::TransactionBegin(1));
    // B is in use and 1 x 10.00 is right, so only the tie of "Kawa" to A can cause this refusal.
    EXPECT_FALSE(df::TransactionAddLine(QStringLiteral("Kawa"), QStringLiteral("1"), QStringLiteral("B"),
                                        QStringLiteral("10.00"), QStringLiteral("10.00")));
    // A wrong total leaves the receipt open; cancelling closes it.
    EXPECT_TRUE(df::TransactionAddLine(QStringLiteral("Herbata"), QStringLiteral("1"), QStringLiteral("B"),
                                       QStringLiteral("6.50"), QStringLiteral("6.50")));
    df::TransactionEnd(QString(), QStringLiteral("6.51"), QStringLiteral("1"), QStringLiteral("01"));
    EXPECT_TRUE(StateHas(df::GetState(), DF::PAR));
    EXPECT_FALSE(StateHas(df::GetState(), DF::TRF));
    df::TransactionCancel(QString(), QString());
    EXPECT_FALSE(device.transactionOpen());
    EXPECT_EQ(device.cancellations(), 1);
    EXPECT_EQ(device.receipts().size(), 1);
}

TEST_F(DravoltTest, OpenReportsAnOpenTransactionAMissingPortAndASilentPrinter) {
    device.setTransactionOpen(true);
    // A leftover transaction has its own result, apart from the failure codes below, so a caller
    // can offer to cancel it.
    EXPECT_EQ(df::Open(QStringLiteral("COM5")), DF::OpenInTransaction);
    df::Close();
    // A COM number bound to no device and a name that is no COM port give the same code, 1; a port
    // that opens but stays silent gives 3.
    EXPECT_EQ(df::Open(QStringLiteral("COM16")), 1);
    EXPECT_EQ(df::Open(QStringLiteral("LPT1")), 1);

    device.setHang(true);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(df::Open(QStringLiteral("COM5")), 3);
    // A silent printer is waited for once, not at every later call.
    EXPECT_EQ(df::GetState(), 0);
    EXPECT_FALSE(df::TransactionBegin(1));
    // The limit covers the open and both later calls together.
    EXPECT_LT(t.elapsed(), 3000);
}

TEST_F(DravoltTest, PaperEndAndFaultsShowInTheStatusWord) {
    // Running out is noticed only when a piece is to be printed, so the open below still reports a
    // ready printer.
    device.setPaperLeft(0);
    ASSERT_EQ(df::Open(QStringLiteral("COM5")), DF::OpenReady);
    // The receipt opens but its header finds no paper: the printer stops.
    EXPECT_TRUE(df::TransactionBegin(1));
    uint16_t s = df::GetState();
    EXPECT_TRUE(StateHas(s, DF::PE | DF::PAR));
    EXPECT_FALSE(StateHas(s, DF::ONL));
    // A printer already out of paper opens no receipt.
    df::TransactionCancel(QString(), QString());
    EXPECT_FALSE(df::TransactionBegin(1));

    device.setPaperLeft(-1);
    device.setOnline(true);
    // The header is the first piece and still prints; the line is the second and meets the fault.
    device.setFailsAfter(1);
    df::Close();
    ASSERT_EQ(df::Open(QStringLiteral("COM5")), DF::OpenReady);
    EXPECT_TRUE(df::TransactionBegin(1));
    EXPECT_FALSE(df::TransactionAddLine(QStringLiteral("Kawa"), QStringLiteral("1"), QStringLiteral("A"),
                                        QStringLiteral("10.00"), QStringLiteral("10.00")));
    s = df::GetState();
    // The fault does not close the receipt: PAR stays up beside ERR until someone cancels.
    EXPECT_TRUE(StateHas(s, DF::ERR | DF::PAR));
    EXPECT_FALSE(StateHas(s, DF::ONL));
}

// Runs without the fixture, because it needs a process state in which no library is loaded yet.
TEST(DravoltStart, AMissingLibraryOrFunctionIsReportedAndThePrinterIsNotUsed) {
    QStringList boxes;
    SetFiscalBoxHook([&](const QString& caption, const QString& text, FiscalIcon icon, bool) {
        boxes << caption + QStringLiteral(": ") + text;
        EXPECT_EQ(int(icon), int(FiscalIcon::Error));
        return true;
    });
    // The test program's folder holds no library: the program starts without the printer.
    InitFiscalPrinter();
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Błąd biblioteki: Dravolt:\r\nBrak pliku libDravolt.so")});
    // FiscalPrinter() can still be called after the failed start; it just does not open a port.
    EXPECT_NE(FiscalPrinter().Open(QStringLiteral("COM1")), DF::OpenReady);

    // Two functions missing: the later one in binding order is named, and the rest is not used either.
    EXPECT_EQ(StartDravolt(kalvero::test::BuildPath(DRAVOLT_PARTIAL_DIR)),
              QStringLiteral("Dravolt:\r\nBłąd pobrania adresów funkcji dll.\r\nZorvDF_Transaction_End"));
    EXPECT_FALSE(DravoltLoaded());
    EXPECT_NE(df::Open(QStringLiteral("COM1")), DF::OpenReady);
    EXPECT_FALSE(df::TransactionBegin(1));
    EXPECT_EQ(df::GetState(), 0);

    // A failed load must not block a later good one in the same process.
    EXPECT_EQ(StartDravolt(kalvero::test::BuildPath(DRAVOLT_DIR)), QString());
    EXPECT_TRUE(DravoltLoaded());
    FreeDravoltLibrary();
    // The hook holds a reference to the local boxes, so it has to go before the test returns.
    SetFiscalBoxHook({});
    SetFiscalPrinter(nullptr);
}
