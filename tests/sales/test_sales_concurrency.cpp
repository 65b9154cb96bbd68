// Users saving sales documents of one series at once, each on its own connection as separate workstations would.
#include "SalesFixture.h"

#include "U_SalesDb.h"

#include <algorithm>
#include <atomic>
#include <barrier>
#include <thread>

using namespace kalvero;
using kalvero::test::SalesTest;

// Six savers of one series meet at the same moment; the fifth fails after its header was numbered (its stock
// document was taken by another sale). The five saved documents carry the distinct numbers 1 to 5, the failed save
// left neither a number nor a binding, and the next document gets 6.
TEST_F(SalesTest, ConcurrentSaversGetConsecutiveNumbers) {
    constexpr int savers = 6;
    QStringList stock;
    for (int i = 0; i < savers; ++i) {
        stock << issue(5, day(3, 1));
        saleLine(stock.last(), QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1.23"),
                 QStringLiteral("23"));
    }
    // The failing saver's stock document is already bound elsewhere by the time it saves.
    choose(QStringLiteral("{ZAJETY}"), QStringLiteral("Paragon"), 5, {stock[4]});
    const ConnectParams p = params();
    std::barrier sync(savers);
    std::atomic<int> failed{0};
    auto saver = [&](int n) {
        DbConnection c;
        c.open(p);
        const QString uid = QStringLiteral("{C-%1}").arg(n);
        try {
            choose(uid, QStringLiteral("FaVat"), 5, {stock[n]}, &c);
            if (n == 4) // taken by another sale before this one saves
                c.exec(QStringLiteral("UPDATE tblDokTrans SET UID_DokSprzedazy = '{INNY}' WHERE UID = ?"), {stock[4]});
        } catch (const EDatabaseError&) {
            ADD_FAILURE() << "choosing failed";
        }
        sync.arrive_and_wait();
        try {
            DbTransaction tx(c);
            saveHeader(uid, QStringLiteral("FaVat"), 5, day(3, 2), &c);
            tx.commit();
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.sqlState(), QStringLiteral("KV020"));
            ++failed;
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < savers; ++i)
        threads.emplace_back(saver, i);
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(failed.load(), 1);
    QList<int> numbers;
    for (const DbRow& r : db().exec(QStringLiteral("SELECT NrDokumentu FROM tblDokSprzedazy WHERE Typ = 'FaVat' "
                                                   "ORDER BY NrDokumentu")))
        numbers << int(r.integer(QStringLiteral("NrDokumentu")));
    EXPECT_EQ(numbers, (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokSprzedazy WHERE UID = '{C-4}'")).toInt(), 0);
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT UID_DokSprzedazy FROM tblDokTrans WHERE UID = ?"), {stock[4]}).toString(),
        QStringLiteral("{INNY}"));
    saveHeader(QStringLiteral("{PO}"), QStringLiteral("FaVat"), 5, day(3, 3));
    EXPECT_EQ(number(QStringLiteral("{PO}")), 6);
}
