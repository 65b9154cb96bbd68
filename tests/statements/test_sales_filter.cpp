/*
 * Turns typed filter text, report dates, amounts, group masks and parameter bags into results and
 * compares them with literal expectations. The filter tests run BuildSalesFilter, which returns an
 * error text and fills both a typed filter and the memo lines; appendArgs then lays the filter out
 * as positional arguments. The remaining tests call the heading, money, share, group and parameter
 * helpers directly. No fixture is used and no state passes between tests, so each one builds its
 * own input.
 */
#include "U_SalesFilter.h"
#include "U_StatementFrame.h"

#include <gtest/gtest.h>

using namespace kalvero;
using namespace kalvero::statements;

namespace {

// An empty error marks a case that must be accepted. The memo is compared only then, so the empty
// memo of a refused case asserts nothing.
struct FilterCase {
    const char* name;
    TSalesFilterInput in;
    QStringList memo;
    QString error; // a fragment of the refusal
};

// The memo a set of filters writes and the typed values they lead to, case by case.
TEST(SalesFilter, MemoLinesAndTypedValues) {
    // Starts from a default input and lets the case change it, so a row names only the fields it
    // is about.
    auto input = [](auto f) {
        TSalesFilterInput in;
        f(in);
        return in;
    };
    const QList<FilterCase> cases{
        {"nothing chosen", {}, {}, {}},
        {"grouping alone",
         input([](TSalesFilterInput& i) { i.uklad = 1; }),
         {"Wybrane opcje:", " - grupowanie odbiorcami"},
         {}},
        {"grouping 5 is none", input([](TSalesFilterInput& i) { i.uklad = 5; }), {}, {}},
        {"kind", input([](TSalesFilterInput& i) { i.typ = 3; }), {"Wybrane opcje:", " - tylko detal"}, {}},
        {"blank clients", input([](TSalesFilterInput& i) { i.odbiorcy = QStringLiteral(" , "); }), {}, {}},
        {"canonical order",
         input([](TSalesFilterInput& i) {
             // The fields are set in a different order from the expected memo on purpose: the mask
             // is set first here but printed after the region, so the builder's own order decides.
             i.maska = QStringLiteral("AB*1?");
             i.region = QStringLiteral("Mazowsze");
             i.odbiorcy = QStringLiteral("5, 10-20");
             i.uklad = 2;
             i.nip = QStringLiteral("725");
             i.akwizytorzy = QStringLiteral("A1,B2");
             i.bezMag = QStringLiteral("3,4");
         }),
         {"Wybrane opcje:", " - grupowanie płatnikami", " - zakres odbiorców: 5, 10-20", " - NIP: 725",
          " - przedstawiciele handlowi: A1,B2", " - region: Mazowsze", " - maska: AB*1?", " - bez magazynów: 3,4"},
         {}},
        {"one representative without a look-up",
         input([](TSalesFilterInput& i) { i.akwizytorzy = QStringLiteral("A1"); }),
         {"Wybrane opcje:", " - przedstawiciel handlowy: A1"},
         {}},
        {"a client item that is SQL",
         input([](TSalesFilterInput& i) { i.odbiorcy = QStringLiteral("1) OR (1=1"); }),
         {},
         QStringLiteral("nie jest liczbą")},
        {"a card index with a quote",
         input([](TSalesFilterInput& i) { i.wk = QStringLiteral("1'; DROP TABLE x; --"); }),
         {},
         QStringLiteral("nie jest liczbą")},
        {"a representative with a quote",
         input([](TSalesFilterInput& i) { i.akwizytorzy = QStringLiteral("A'1"); }),
         {},
         QStringLiteral("nieprawidłowy")},
    };
    for (const FilterCase& c : cases) {
        // Both outputs are new for each case, so lines left from the case before cannot upset the
        // exact memo comparison.
        TSalesFilter f;
        QStringList memo;
        const QString err = BuildSalesFilter(c.in, nullptr, f, memo);
        // A refusal is matched by a fragment, which leaves the rest of the message free to change.
        if (!c.error.isEmpty()) {
            EXPECT_TRUE(err.contains(c.error)) << c.name << ": " << err.toStdString();
            continue;
        }
        EXPECT_TRUE(err.isEmpty()) << c.name << ": " << err.toStdString();
        EXPECT_EQ(memo, c.memo) << c.name << ": " << memo.join(QLatin1Char('|')).toStdString();
    }
}

TEST(SalesFilter, TypedValuesReachTheRoutineArguments) {
    TSalesFilterInput in;
    in.nrMag = QStringLiteral("2");
    // One item for each shape of range: a single number, closed, open below and open above. The
    // leading dash in "-3" means "up to 3", not minus three.
    in.odbiorcy = QStringLiteral("5, 10-20, -3, 30-");
    in.maska = QStringLiteral("A%B*");
    in.nip = QStringLiteral("1' OR '1'='1");
    in.grupy = 5;
    TSalesFilter f;
    QStringList memo;
    ASSERT_TRUE(BuildSalesFilter(in, nullptr, f, memo).isEmpty());
    EXPECT_EQ(f.nrMag, 2);
    // Must stop the test on a wrong size, because the lines below index the list.
    ASSERT_EQ(f.odbiorcy.size(), 4);
    EXPECT_EQ(f.odbiorcy[0], (TRange{5, 5}));
    EXPECT_EQ(f.odbiorcy[1], (TRange{10, 20}));
    EXPECT_EQ(f.odbiorcy[2], (TRange{std::nullopt, 3}));
    EXPECT_EQ(f.odbiorcy[3], (TRange{30, std::nullopt}));
    // The mask's own "%" is matched literally; the typed wildcards become LIKE's.
    EXPECT_EQ(f.maska, QStringLiteral("A\\%B%"));
    QVariantList args;
    f.appendArgs(args);
    // The positions checked below are fixed, so an argument added or moved in appendArgs means
    // renumbering them.
    ASSERT_EQ(args.size(), 18);
    EXPECT_EQ(args[0].toInt(), 2);
    // The ranges travel as two parallel arrays, lower bounds here and upper bounds in the next
    // argument. The second places, 10 and 20, make 10-20; a missing bound is NULL, which keeps the
    // places paired.
    EXPECT_EQ(args[2].toString(), QStringLiteral("{5,10,NULL,30}"));
    EXPECT_EQ(args[3].toString(), QStringLiteral("{5,20,3,NULL}"));
    // A text filter travels as a value, quotes and all.
    EXPECT_EQ(args[8].toString(), QStringLiteral("1' OR '1'='1"));
    EXPECT_EQ(args[15].toLongLong(), 5);
    // An unset argument still takes its place as a null, so those after it do not shift.
    EXPECT_TRUE(args[1].isNull());
}

TEST(StatementFrame, HeaderTexts) {
    EXPECT_EQ(PeriodCaption(QDate(2024, 3, 1), QDate(2024, 3, 31)),
              QStringLiteral("w okresie: 01-03-2024  -  31-03-2024"));
    // A period that starts and ends on the same day gets the one-day wording.
    EXPECT_EQ(PeriodCaption(QDate(2024, 3, 1), QDate(2024, 3, 1)), QStringLiteral("w dniu: 01-03-2024"));
    EXPECT_EQ(WarehouseLine(7, QStringLiteral("Główny")), QStringLiteral("Magazyn nr: 0007. Główny"));
    EXPECT_EQ(MoneyText(QStringLiteral("1234567.5")), QStringLiteral("1 234 567,50"));
    // The second argument is the text to print in place of a zero amount.
    EXPECT_EQ(MoneyText(QStringLiteral("0"), QStringLiteral("_")), QStringLiteral("_"));
    EXPECT_EQ(MoneyText(QStringLiteral("-12.3")), QStringLiteral("-12,30"));
}

// Shares are reckoned exactly and a tie goes to the even hundredth.
TEST(StatementFrame, SharesRoundTiesToEven) {
    struct Case {
        const char *part, *total, *shown;
    };
    // 1/800 is 0.125%, a tie that goes down to 0,12, while 3/800 is 0.375% and goes up to 0,38.
    // 1.0001/800 lies just above the tie and gives 0,13. A zero total gives an empty text instead
    // of a division.
    const Case cases[] = {{"1", "800", "0,12"},          {"3", "800", "0,38"}, {"-1", "800", "-0,12"},
                          {"1.0001", "800", "0,13"},     {"1", "3", "33,33"},  {"2", "3", "66,67"},
                          {"299.99", "999.99", "30,00"}, {"5", "0", ""},       {"10000", "1", "1 000 000,00"}};
    for (const Case& c : cases)
        EXPECT_EQ(SharePercentText(Currency::parse(QString::fromLatin1(c.part)),
                                   Currency::parse(QString::fromLatin1(c.total))),
                  QString::fromUtf8(c.shown))
            << c.part << "/" << c.total;
}

TEST(StatementFrame, GroupLinesBreakAfterTheLimit) {
    // The number paired with each name is its bit in the mask, so 1 << 3 below picks Grupa3 alone.
    std::vector<std::pair<int, QString>> groups;
    for (int b = 0; b < 10; ++b)
        groups.emplace_back(b, QStringLiteral("Grupa%1").arg(b));
    EXPECT_TRUE(GroupMemoLines(groups, 0, QStringLiteral(" - grupy: "), 150).isEmpty());
    // A negative mask has bits set too, yet it must choose no group.
    EXPECT_TRUE(GroupMemoLines(groups, -5, QStringLiteral(" - grupy: "), 150).isEmpty());
    EXPECT_EQ(GroupMemoLines(groups, 1 << 3, QStringLiteral(" - grupy: "), 150),
              QStringList{QStringLiteral(" - grupy: Grupa3")});
    // Each name is 7 characters and a comma: a line closes once the running text passes 20.
    const QStringList l = GroupMemoLines(groups, 0x3FF, QStringLiteral("Grupy: "), 20);
    // The prefix does not count towards the limit: three names with commas make 21, which passes
    // 20, whereas counting "Grupy: " would have closed the line after two.
    EXPECT_EQ(l.first(), QStringLiteral("Grupy: Grupa0,Grupa1,Grupa2"));
    for (const QString& s : l)
        EXPECT_FALSE(s.endsWith(QLatin1Char(','))) << s.toStdString();
    // Ten names in threes make lines of 3, 3, 3 and 1.
    EXPECT_EQ(l.size(), 4);
    // Groups without names print no line, and no empty place among the named ones.
    std::vector<std::pair<int, QString>> bezNazw{
        {0, QString()}, {1, QStringLiteral(" ")}, {2, QStringLiteral("Farby")}};
    // Mask 0x3 picks only the null name and the blank one; 0x7 adds Farby.
    EXPECT_TRUE(GroupMemoLines(bezNazw, 0x3, QStringLiteral(" - grupy: "), 150).isEmpty());
    EXPECT_EQ(GroupMemoLines(bezNazw, 0x7, QStringLiteral(" - grupy: "), 150),
              QStringList{QStringLiteral(" - grupy: Farby")});
}

TEST(StatementFrame, AFailedParameterBlockFallsBackWhole) {
    TMyVarItems bag;
    bag.SetValue(QStringLiteral("DataOd"), QStringLiteral("01-03-2024"));
    // February has no 31st, so this value alone makes the block fail.
    bag.SetValue(QStringLiteral("DataDo"), QStringLiteral("31-02-2024"));
    bag.SetValue(QStringLiteral("SprzAsort_Uklad"), QStringLiteral("2"));
    TStatementParams p(bag);
    QDate od, do_;
    // Starts at -1, which is neither the stored 2 nor the default 0, so the final 0 must have been
    // assigned by the callback.
    int uklad = -1;
    const QString failure = p.read([&](TStatementParams& r) {
        od = r.date(QStringLiteral("DataOd"), FarDate);
        uklad = r.integer(QStringLiteral("SprzAsort_Uklad"), 0);
        // The bad date is read last, after the two good values, so the checks below show that
        // those fall back to their defaults as well.
        do_ = r.date(QStringLiteral("DataDo"), FarDate);
    });
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_EQ(od, FarDate);
    EXPECT_EQ(do_, FarDate);
    EXPECT_EQ(uklad, 0);
}

} // namespace
