// Reading partner order files without a database: EDI dates, numbers, the order's header and lines with the log, and
// a short fuzz run of the reader over mutations of the sample order.
#include "TestPaths.h"
#include "U_EdiImport.h"
#include "U_Globals.h"
#include "U_ImportFromXML.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace kalvero {
namespace {

// Feeds texts and XML bytes straight to the reader's functions and checks what comes back. XML
// goes through LoadFromData into a TZorv_ImportFromXML, from which ParseOrder fills a TEdiOrder
// and appends to the log. HeaderValue and LineValue then look values up by name. The ordinary
// parse test and the fuzz run both start from the sample returned here, so a change to that file
// affects both.
QByteArray sample() {
    QFile f(kalvero::test::BuildPath(EDI_CORPUS_DIR "/order.xml"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

TEST(EdiDate, FormsOfTheFileAndWhatIsRefused) {
    // Empty text is read as the current time, so the clock is fixed to make that case predictable.
    Clock::setFixedNow(QDateTime(QDate(2026, 3, 9), QTime(8, 30)));
    struct Case {
        QString text;
        QString expected; // yyyy-MM-dd hh:mm, or "-" for refused
    };
    // The refused texts include month 13, 30 February, hour 25 and a day-first date. A part that
    // is out of range refuses the whole text; it is not carried over into the next month or day.
    const QList<Case> cases{
        {"2026-03-05 14:45", "2026-03-05 14:45"},
        {"2026-03-05T14:45", "2026-03-05 14:45"},
        {"2026-03-05", "2026-03-05 00:00"},
        {"20260305", "2026-03-05 00:00"},
        {"", "2026-03-09 08:30"},
        {"2026-13-05", "-"},
        {"20260230", "-"},
        {"2026-03-05 25:00", "-"},
        {"5.3.2026", "-"},
        {"2026-0x-05", "-"},
    };
    for (const Case& c : cases) {
        const auto d = ParseEdiDate(c.text);
        EXPECT_EQ(d ? d->toString(QStringLiteral("yyyy-MM-dd hh:mm")) : QStringLiteral("-"), c.expected)
            << c.text.toStdString();
    }
    // Replaces the fixed time with a null one, so that 9 March 2026 does not stay set for later
    // tests.
    Clock::setFixedNow(QDateTime());
}

TEST(EdiNumber, DecimalPointOrCommaAndNothingElse) {
    // Spaces around the number are dropped, but one inside it, as in "1 000", is refused below.
    EXPECT_EQ(EdiNumber(QStringLiteral(" 12.5 ")), QStringLiteral("12.5"));
    EXPECT_EQ(EdiNumber(QStringLiteral("12,5")), QStringLiteral("12.5"));
    EXPECT_EQ(EdiNumber(QStringLiteral("7")), QStringLiteral("7"));
    // Exponent and hexadecimal forms are refused although general number parsers may take them.
    // Empty text gives no result, not zero.
    for (const char* bad : {"", "1e3", "12.5.1", "abc", "1 000", "0x10", "12;DROP"})
        EXPECT_FALSE(EdiNumber(QString::fromLatin1(bad))) << bad;
}

TEST(EdiOrder, HeaderLinesAndTheLogFollowTheFile) {
    TZorv_ImportFromXML xml;
    ASSERT_TRUE(xml.LoadFromData(sample()));
    TEdiOrder o;
    QStringList log;
    ASSERT_TRUE(ParseOrder(xml, o, log));
    EXPECT_EQ(o.header.size(), 12);
    // Written in lower case on purpose: the lookup ignores the case of element names, as the fuzz
    // run asks for the same value in mixed case.
    EXPECT_EQ(o.HeaderValue(QStringLiteral("order-header/ordernumber")), QStringLiteral("ZK/2026/15"));
    ASSERT_EQ(o.lines.size(), 2);
    EXPECT_EQ(o.LineValue(0, QStringLiteral("ItemDescription")), QStringLiteral("Chleb & bułki"));
    EXPECT_EQ(o.LineValue(1, QStringLiteral("SupplierItemCode")), QString());
    // The order has two lines, so index 5 is past the end and must give an empty text.
    EXPECT_EQ(o.LineValue(5, QStringLiteral("EAN")), QString());
    EXPECT_EQ(log.first(), QStringLiteral("Import zamówienia nr ZK/2026/15"));
    EXPECT_TRUE(log.contains(QStringLiteral(" - GLN miejsca dostawy: 5900000000005")));
    // The whitespace between the lines is kept as text nodes: the lines are the second and fourth child nodes.
    EXPECT_EQ(log.filter(QStringLiteral(" - pozycja nr ")),
              (QStringList{QStringLiteral(" - pozycja nr 2:"), QStringLiteral(" - pozycja nr 4:")}));
    EXPECT_TRUE(log.contains(QStringLiteral("      zamawiana ilość: 12.5")));

    // Order-Lines holds only a blank here, and that text node must not count as a line.
    TZorv_ImportFromXML empty;
    ASSERT_TRUE(empty.LoadFromData("<Document-Order><Order-Header><OrderNumber>1</OrderNumber></Order-Header>"
                                   "<Order-Lines> </Order-Lines></Document-Order>"));
    EXPECT_FALSE(ParseOrder(empty, o, log)) << "an order without lines";
    TZorv_ImportFromXML noNumber;
    ASSERT_TRUE(noNumber.LoadFromData("<Document-Order><Order-Lines><Line><Line-Item/></Line></Order-Lines>"
                                      "</Document-Order>"));
    EXPECT_FALSE(ParseOrder(noNumber, o, log)) << "an order without a number";
}

TEST(FuzzEdi, OrderReader) {
    const QByteArray base = sample();
    static const QList<QByteArray> tokens{"<",           ">",   "&",         "<Line>",       "</Line>",
                                          "<Line-Item>", "]]>", "<!DOCTYPE", "\xff\xfe",     "99999999999999999999",
                                          "-",           ",",   "\x00",      "<OrderNumber>"};
    // A seed from the environment repeats an earlier run; otherwise each run draws a new one.
    const quint32 seed = qEnvironmentVariableIsSet("KALVERO_FUZZ_SEED")
                             ? quint32(qEnvironmentVariableIntValue("KALVERO_FUZZ_SEED"))
                             : QRandomGenerator::global()->generate();
    QRandomGenerator rng(seed);
    // An unset, unreadable or non-positive value falls back to 1500 runs.
    const int runs = qEnvironmentVariableIntValue("KALVERO_FUZZ_RUNS") > 0
                         ? qEnvironmentVariableIntValue("KALVERO_FUZZ_RUNS")
                         : 1500;
    QElapsedTimer t;
    t.start();
    // Stops after 8 seconds even if runs remain, so a slow machine does not hold up the test
    // suite.
    for (int i = 0; i < runs && t.elapsed() < 8000; ++i) {
        QByteArray d = base;
        for (int s = 1 + int(rng.bounded(6)); s > 0; --s) {
            // The position may equal the size, so the insertions can also append at the end.
            const qsizetype pos = qsizetype(rng.bounded(d.size() + 1));
            switch (rng.bounded(4)) {
            case 0:
                // Overwriting needs an existing byte, so the position is clamped to the last one
                // and an empty array is skipped.
                if (!d.isEmpty())
                    d[qMin(pos, d.size() - 1)] = char(rng.bounded(256));
                break;
            case 1:
                d.insert(pos, tokens[int(rng.bounded(qsizetype(tokens.size())))]);
                break;
            case 2:
                d.remove(pos, qsizetype(rng.bounded(24)));
                break;
            default:
                // Copies up to 79 of the document's own bytes to another place, which can double
                // tags or nest them wrongly.
                d.insert(pos, d.mid(qsizetype(rng.bounded(d.size() + 1)), qsizetype(rng.bounded(80))));
            }
        }
        // Shows the seed and run with a failure. Every run draws from the same generator, so run
        // 40 can be reached again only by going through runs 0 to 39.
        SCOPED_TRACE(::testing::Message() << "seed " << seed << " run " << i);
        TZorv_ImportFromXML xml;
        TEdiOrder o;
        QStringList log;
        // A refused document is a correct outcome; only accepted ones have promises to keep.
        if (xml.LoadFromData(d) && ParseOrder(xml, o, log)) {
            EXPECT_FALSE(o.HeaderValue(QStringLiteral("Order-Header/OrderNumber")).trimmed().isEmpty());
            EXPECT_FALSE(o.lines.isEmpty());
            // A line has all 10 fields even when a mutation removed some of its elements.
            for (const auto& line : o.lines)
                EXPECT_EQ(line.size(), 10);
            // The results are ignored: damaged text may be refused, but the calls must return.
            ParseEdiDate(o.HeaderValue(QStringLiteral("Order-Header/OrderDate")));
            EdiNumber(o.LineValue(0, QStringLiteral("OrderedQuantity")));
        }
        // Ends at the first failing run, so its seed is not buried under later failures.
        if (::testing::Test::HasFailure())
            return;
    }
}

} // namespace
} // namespace kalvero
