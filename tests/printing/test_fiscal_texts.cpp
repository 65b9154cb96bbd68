// The fiscal printer's texts and rules that need no printer: the status word, the checks' messages, the
// receipt line's texts, the print log, the protocol's frames and the binding of the library's functions.

#include "DravoltProtocol.h"
#include "U_AnsiText.h"
#include "U_Dravolt.h"
#include "U_FiscalReceipt.h"
#include "U_FiscalState.h"
#include "U_Globals.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kalvero;

// Clear bits normally print nothing, but the fiscal mode has a text for both values, so even state
// 0 yields a line. The prefix goes before each line and each line ends with CR LF. With all seven
// low bits set there are seven lines.
TEST(FiscalState, DescriptionHasOneLinePerStateInTableOrder) {
    EXPECT_EQ(PrinterStateToText(0x0000, QStringLiteral("- ")),
              QStringLiteral("- drukarka jest w trybie szkoleniowym (nie-FSK)\r\n"));
    EXPECT_EQ(PrinterStateToText(0x007F, QString()),
              QStringLiteral("on-line (ONL)\r\nbrak papieru (PE)\r\nbłąd mechanizmu/sterownika (ERR)\r\n"
                             "drukarka jest w trybie fiskalnym (FSK)\r\n"
                             "ostatni rozkaz został wykonany poprawnie (CMD)\r\n"
                             "drukarka jest w trybie transakcji (PAR)\r\n"
                             "ostatnia transakcja została zakończona poprawnie (TRF)\r\n"));
    EXPECT_EQ(PrinterStateToText(DF::ONL | DF::PAR, QStringLiteral("  ")),
              QStringLiteral("  on-line (ONL)\r\n  drukarka jest w trybie szkoleniowym (nie-FSK)\r\n"
                             "  drukarka jest w trybie transakcji (PAR)\r\n"));
}

// On-line and in a transaction together mean ready, whatever the other bits say: 0x0023 passes
// despite its paper bit. Once either is missing, one cause is named, in the order paper, fault,
// off-line, no transaction. So 0x0022 reports paper rather than off-line, and 0x0000 reports
// off-line rather than the missing transaction.
TEST(FiscalState, ReadinessNamesTheCause) {
    const struct {
        uint16_t state;
        const char* text; // empty: ready
        FiscalIcon icon;
    } cases[] = {
        {0x0021, "", FiscalIcon::Information},                                   // ONL and PAR
        {0x0023, "", FiscalIcon::Information},                                   // a paper warning while printing
        {0x0029, "", FiscalIcon::Information},                                   // fiscal mode does not matter
        {0x0001, "Drukarka nie jest w trybie transakcji", FiscalIcon::Warning},  // on-line, no receipt open
        {0x0020, "Drukarka nie jest w trybie ON-LINE", FiscalIcon::Information}, // receipt open, off-line
        {0x0022, "Zabrakło papieru, proszę uzupełnić", FiscalIcon::Warning},     // paper end took it off-line
        {0x0003, "Zabrakło papieru, proszę uzupełnić", FiscalIcon::Warning},     // paper end before the receipt
        {0x0024, "Wystąpił błąd mechanizmu/sterownika", FiscalIcon::Error},      // a fault took it off-line
        {0x0026, "Zabrakło papieru, proszę uzupełnić", FiscalIcon::Warning},     // both: paper first
        {0x0000, "Drukarka nie jest w trybie ON-LINE", FiscalIcon::Information},
    };
    for (const auto& c : cases) {
        const auto problem = ReadinessProblem(c.state);
        const QString expected = QString::fromUtf8(c.text);
        // No problem is compared as a null string, which Qt treats as equal to the empty text of
        // the ready rows. The icon in those rows is therefore only a filler and is not checked.
        EXPECT_EQ(problem ? problem->text : QString(), expected) << std::hex << c.state;
        if (problem) {
            EXPECT_EQ(int(problem->icon), int(c.icon)) << std::hex << c.state;
        }
    }
}

// CMD and TRF are judged separately, so the result may hold no, one or two problems. With both
// bits clear the failed command comes first and the unfinished transaction second; callers that
// show the boxes in turn rely on that order.
TEST(FiscalState, EndOfTransactionBoxes) {
    EXPECT_TRUE(TransactionEndProblems(DF::ONL | DF::CMD | DF::TRF).isEmpty());
    const auto commandDone = TransactionEndProblems(DF::ONL | DF::CMD | DF::PAR);
    ASSERT_EQ(commandDone.size(), 1);
    EXPECT_EQ(commandDone[0].text, QStringLiteral("Transakcja nie została zakończona !"));
    EXPECT_EQ(int(commandDone[0].icon), int(FiscalIcon::Error));
    const auto refused = TransactionEndProblems(DF::ONL | DF::PAR);
    ASSERT_EQ(refused.size(), 2);
    EXPECT_EQ(refused[0].text, QStringLiteral("Komenda nie została poprawnie wykonana !"));
    EXPECT_EQ(int(refused[0].icon), int(FiscalIcon::Warning));
    EXPECT_EQ(refused[1].text, QStringLiteral("Transakcja nie została zakończona !"));
}

// Only the date counts: one second after midnight and one second before the next both pass for the
// same day, while 23:59 on the day before is reported. An invalid time is a failed reading, with
// its own text and the Error icon instead of Warning.
TEST(FiscalState, ClockComparesWholeDays) {
    const QDate today(2026, 3, 9);
    EXPECT_FALSE(ClockProblem(QDateTime(today, QTime(0, 0, 1)), today));
    EXPECT_FALSE(ClockProblem(QDateTime(today, QTime(23, 59, 59)), today));
    const auto yesterday = ClockProblem(QDateTime(today.addDays(-1), QTime(23, 59)), today);
    ASSERT_TRUE(yesterday);
    EXPECT_EQ(yesterday->text, QStringLiteral("Data zegara drukarki (08-03-2026) jest niezgodna z datą zegara "
                                              "komputera (09-03-2026).\r\nProszę zsynchronizować zegary obu "
                                              "urządzeń wg czasu rzeczywistego"));
    EXPECT_EQ(int(yesterday->icon), int(FiscalIcon::Warning));
    const auto unreadable = ClockProblem(QDateTime(), today);
    ASSERT_TRUE(unreadable);
    EXPECT_EQ(unreadable->text, QStringLiteral("Błąd pobrania czasu zegara drukarki fiskalnej"));
    EXPECT_EQ(int(unreadable->icon), int(FiscalIcon::Error));
}

TEST(FiscalReceipt, LineTexts) {
    // A decimal comma becomes a point and trailing zeros go, together with the point when nothing
    // is left after it: "12.000" is sent as "12".
    const struct {
        const char* quantity;
        const char* sent;
    } quantities[] = {{"2,5", "2.5"}, {"2.500", "2.5"}, {"1", "1"}, {"0.125", "0.125"}, {"12.000", "12"}};
    for (const auto& q : quantities)
        EXPECT_EQ(FiscalQuantityText(QString::fromUtf8(q.quantity)), QString::fromUtf8(q.sent)) << q.quantity;

    // Amounts always carry two decimals, unlike quantities: "7" becomes "7.00". A half rounds up,
    // so 12.345 gives 12.35 and 0.005 gives 0.01, while 12.344 drops to 12.34.
    const struct {
        const char* amount;
        const char* sent;
    } amounts[] = {{"12.345", "12.35"}, {"12.344", "12.34"}, {"7", "7.00"}, {"0.005", "0.01"}, {"1234.5", "1234.50"}};
    for (const auto& a : amounts)
        EXPECT_EQ(FiscalAmountText(Currency::parse(QString::fromUtf8(a.amount))), QString::fromUtf8(a.sent))
            << a.amount;

    // Only a whole number, with blanks around it allowed, counts as a rate. Exempt codes, empty
    // text and the fractional "8.5" all give 0, so a result of 0 does not tell these cases apart.
    const struct {
        const char* vat;
        int rate;
    } rates[] = {{"23", 23}, {" 8 ", 8}, {"0", 0}, {"zw", 0}, {"np", 0}, {"", 0}, {"8.5", 0}};
    for (const auto& r : rates)
        EXPECT_EQ(FiscalVatRate(QString::fromUtf8(r.vat)), r.rate) << r.vat;

    const QString name38 = QStringLiteral("Ręcznik kąpielowy bawełniany 70x140 cm"); // 38 characters
    EXPECT_EQ(FiscalLineName(name38), name38);
    // The 39th character is cut off and exactly 38 stay. The count is in characters, not bytes;
    // the Polish letters in the name would make a byte limit cut it earlier.
    EXPECT_EQ(FiscalLineName(name38 + QStringLiteral("X")), name38);
    EXPECT_EQ(FiscalDocumentDescription(QStringLiteral("Paragon"), 17, 2),
              QStringLiteral("Dokument Paragon nr 17, mag nr 2"));

    // Quotes are removed along with the blanks on both sides of them. A value with nothing between
    // the quotes comes out empty, the same as one made of blanks.
    const struct {
        const char* given;
        const char* key;
    } keys[] = {{"'{ABC}'", "{ABC}"}, {"{ABC}", "{ABC}"}, {" ' {ABC} ' ", "{ABC}"}, {"''", ""}, {"  ", ""}};
    for (const auto& k : keys)
        EXPECT_EQ(FiscalDocumentKey(QString::fromUtf8(k.given)), QString::fromUtf8(k.key)) << k.given;
}

TEST(FiscalReceipt, PrintLogRecordsAreAppendedInCodePage1250) {
    QTemporaryDir dir;
    const QDateTime when(QDate(2026, 3, 9), QTime(14, 5, 7));
    const QStringList lines = {QStringLiteral("Łączenie z drukarką (COM1)..."),
                               QStringLiteral("Błąd połączenia z drukarką !")};
    const QString expected =
        QStringLiteral("09-03-2026 14:05:07, kasjer\r\n-------------------------------\r\n"
                       "Łączenie z drukarką (COM1)...\r\nBłąd połączenia z drukarką !\r\n\r\n\r\n");
    EXPECT_EQ(PrintLogRecord(when, QStringLiteral("kasjer"), lines), expected);

    // Without its folder nothing is written.
    const QString missing = dir.filePath(QStringLiteral("Raporty"));
    EXPECT_FALSE(AppendPrintLog(missing, when, QStringLiteral("kasjer"), lines));
    EXPECT_FALSE(QFileInfo::exists(missing));

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Raporty")));
    // Two identical calls show that records are appended: the file must equal the expected text
    // twice over, and a call that overwrote it would leave only one. The folder made just above is
    // the one whose absence was refused before.
    ASSERT_TRUE(AppendPrintLog(missing, when, QStringLiteral("kasjer"), lines));
    ASSERT_TRUE(AppendPrintLog(missing, when, QStringLiteral("kasjer"), lines));
    QFile f(QDir(missing).filePath(QStringLiteral("dfprintlog.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes, EncodeAnsi(expected + expected));
    EXPECT_TRUE(bytes.contains('\xa3')) << "Ł is one byte of code page 1250";
}

TEST(DravoltProtocol, FramesCarryTheirFieldsAndRefuseAWrongCheck) {
    using namespace dravolt::protocol;
    const std::string frame = EncodeFrame("TL", {"Mleko\r2%", "2.5", "A", "3.49", "8.73"});
    ASSERT_EQ(frame.substr(0, 2), std::string("\x1bP"));
    ASSERT_EQ(frame.substr(frame.size() - 2), std::string("\x1b\\"));
    // A frame is ESC P, the body, then ESC and a backslash. DecodeFrame() takes the body alone, so
    // two bytes are cut from each end.
    const std::string inside = frame.substr(2, frame.size() - 4);
    const auto decoded = DecodeFrame(inside);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->code, "TL");
    const std::vector<std::string> fields = {"Mleko 2%", "2.5", "A", "3.49", "8.73"}; // control bytes become blanks
    EXPECT_EQ(decoded->fields, fields);
    // A single empty field must come back as one empty field and not as an empty list, otherwise
    // the receiver would see a command without its argument.
    const auto empty = DecodeFrame(EncodeFrame("RV", {""}).substr(2, EncodeFrame("RV", {""}).size() - 4));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->fields, std::vector<std::string>{""});
    // One changed character in the body must be enough for the frame to be rejected. A body as
    // short as "T" must be refused as well, rather than read past its end.
    std::string damaged = inside;
    damaged[3] = 'X';
    EXPECT_FALSE(DecodeFrame(damaged));
    EXPECT_FALSE(DecodeFrame("T"));
}

TEST(DravoltBinding, MissingFunctionsAreNamedAndEveryCallIsRefused) {
    int dummy = 0;
    const QStringList absent = {QStringLiteral("ZorvDF_GetPTUList"), QStringLiteral("ZorvDF_CanBeSell")};
    // The address of dummy only stands for "found" and must never be called, since it is not a
    // function. The two absent names are listed in the reverse of binding order, so the result
    // cannot come from the order of this list.
    const QString missing = BindExports([&](const char* name) -> QFunctionPointer {
        return absent.contains(QLatin1String(name)) ? nullptr : reinterpret_cast<QFunctionPointer>(&dummy);
    });
    // Two are missing: the later one in binding order is reported.
    EXPECT_EQ(missing, QStringLiteral("ZorvDF_CanBeSell"));
    // Drops the pointers to dummy before any df function runs; a call through one of them would
    // jump into data.
    UnbindExports();
    // With every name missing, the last one bound is reported, which makes ZorvDF_OpenDrawer the
    // end of the binding order.
    EXPECT_EQ(BindExports([](const char*) -> QFunctionPointer { return nullptr; }),
              QStringLiteral("ZorvDF_OpenDrawer"));

    // Nothing bound: the printer is refused in order, as one that is not connected.
    EXPECT_NE(df::Open(QStringLiteral("COM1")), DF::OpenReady);
    // State 0 has the on-line bit clear, so ReadinessProblem() turns an unbound library into the
    // ordinary off-line message without a special case.
    EXPECT_EQ(df::GetState(), 0);
    EXPECT_FALSE(df::GetPrinterTime().isValid());
    EXPECT_FALSE(df::TransactionBegin(1));
    EXPECT_FALSE(df::TransactionAddLine(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("A"),
                                        QStringLiteral("1.00"), QStringLiteral("1.00")));
    EXPECT_TRUE(df::GetPTUSymbol(2300).isEmpty());
    // These two return nothing to check; the point is that they come back without calling through
    // an unset pointer.
    df::Close();
    df::OpenDrawer();
    UnbindExports();

    QTemporaryDir empty;
    // The folder is empty, so loading stops at the missing library file. The message names the
    // file, and DravoltLoaded() must stay false afterwards.
    EXPECT_EQ(StartDravolt(empty.path()), QStringLiteral("Dravolt:\r\nBrak pliku libDravolt.so"));
    EXPECT_FALSE(DravoltLoaded());
    EXPECT_EQ(DravoltExportNames().size(), 16);
}
