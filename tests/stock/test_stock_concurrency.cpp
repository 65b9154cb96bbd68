// Concurrent writers: every thread has its own connection, as separate workstations would.
#include "StockFixture.h"
#include "Waits.h"

#include <algorithm>
#include <atomic>
#include <barrier>
#include <functional>
#include <thread>

using namespace kalvero;
using kalvero::test::StockTest;
using namespace kalvero::test;

namespace {

QString insertHeader(DbConnection& c, int mag, int kod, const QString& uid, int nr = 0) {
    c.exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, "
                          "Waluta) VALUES (?, ?, ?, ?, '2026-04-01', 1, 'ZŁ')"),
           {uid, mag, kod, nr});
    return uid;
}

void insertIssue(DbConnection& c, const QString& docUid, const QString& lineUid, const QString& ilosc,
                 const QString& dostawa) {
    c.exec(QStringLiteral("INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, "
                          "VAT, WybranaDostawaUID) VALUES (?, ?, 1, 'A', ?::numeric, 1, 1.23, '23', ?)"),
           {lineUid, docUid, ilosc, dostawa.isEmpty() ? lineUid : dostawa});
}

} // namespace

// Two writers take the last 5 units of one delivery at the same moment, naming it or by FIFO: exactly one save
// goes through, the other is refused, and the delivery ends at 0.
TEST_F(StockTest, LastUnitsOfADeliveryGoToOneWriter) {
    for (const bool namedDelivery : {true, false}) {
        SCOPED_TRACE(namedDelivery ? "named delivery" : "FIFO");
        const int mag = namedDelivery ? 3 : 1;
        const QString r = receipt(mag, QStringLiteral("2026-01-10"), QStringLiteral("5"), QStringLiteral("2"));
        const ConnectParams p = params();
        std::barrier sync(2);
        std::atomic<int> ok{0};
        std::atomic<int> refusedStock{0};
        std::atomic<int> pids[3] = {0, 0, 0};
        std::atomic<int> past{0}; // writers past their line, written or refused
        auto writer = [&](int n) {
            DbConnection c;
            c.open(p);
            pids[n] = BackendPid(c);
            bool counted = false;
            const QString tag = QStringLiteral("%1-%2").arg(namedDelivery).arg(n);
            try {
                DbTransaction tx(c);
                // Two different series: saves of one series queue on its number counter for the whole transaction.
                insertHeader(c, mag, n == 1 ? 201 : 213, QStringLiteral("{W-%1}").arg(tag));
                sync.arrive_and_wait();
                insertIssue(c, QStringLiteral("{W-%1}").arg(tag), QStringLiteral("{L-%1}").arg(tag),
                            QStringLiteral("5"), namedDelivery ? r : QString());
                ++past;
                counted = true;
                // Hold the delivery until the other writer waits for it (or is past its own line too).
                DbConnection watch;
                watch.open(p);
                PollUntil([&] { return past.load() == 2 || WaitsForLock(watch, pids[3 - n].load()); });
                tx.commit();
                ++ok;
            } catch (const EDatabaseError& e) {
                if (!counted)
                    ++past;
                sync.arrive_and_drop(); // never blocks: only reached after the first arrival
                if (e.sqlState() == QLatin1String("KV001"))
                    ++refusedStock;
            }
        };
        std::thread a(writer, 1);
        std::thread b(writer, 2);
        a.join();
        b.join();
        EXPECT_EQ(ok.load(), 1);
        EXPECT_EQ(refusedStock.load(), 1);
        EXPECT_EQ(stan(r), QStringLiteral("0"));
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTrans WHERE KodDok > 200")).toInt(), 1)
            << "the refused save left no header";
        db().exec(QStringLiteral("DELETE FROM tblDokTrans WHERE KodDok > 200"));
    }
}

// Many writers drawing one unit at a time by FIFO from two deliveries: exactly as many saves succeed as there were
// units, and no delivery goes below zero.
TEST_F(StockTest, ManyWritersNeverOverdraw) {
    const QString r1 = receipt(1, QStringLiteral("2026-01-10"), QStringLiteral("6"), QStringLiteral("2"));
    const QString r2 = receipt(1, QStringLiteral("2026-02-10"), QStringLiteral("5"), QStringLiteral("3"));
    // Numbers typed by hand, so that the writers do not queue on a number counter and really race for the stock.
    db().exec(QStringLiteral("UPDATE tslKodyDok SET AutoNum = false WHERE Nr_Mag = 1 AND KodDok = 213"));
    const ConnectParams p = params();
    constexpr int kThreads = 6;
    constexpr int kTries = 4;
    std::barrier sync(kThreads);
    std::atomic<int> ok{0};
    std::atomic<int> other{0};
    auto writer = [&](int n) {
        DbConnection c;
        c.open(p);
        sync.arrive_and_wait();
        for (int i = 0; i < kTries; ++i) {
            const QString tag = QStringLiteral("%1-%2").arg(n).arg(i);
            try {
                DbTransaction tx(c);
                insertHeader(c, 1, 213, QStringLiteral("{M-%1}").arg(tag), n * 100 + i + 1);
                insertIssue(c, QStringLiteral("{M-%1}").arg(tag), QStringLiteral("{ML-%1}").arg(tag),
                            QStringLiteral("1"), QString());
                tx.commit();
                ++ok;
            } catch (const EDatabaseError& e) {
                if (e.sqlState() != QLatin1String("KV001"))
                    ++other; // a deadlock or any other failure would be a fault
            }
        }
    };
    std::vector<std::thread> threads;
    for (int n = 0; n < kThreads; ++n)
        threads.emplace_back(writer, n);
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(ok.load(), 11);
    EXPECT_EQ(other.load(), 0);
    EXPECT_EQ(stan(r1), QStringLiteral("0"));
    EXPECT_EQ(stan(r2), QStringLiteral("0"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzczDostawy WHERE Ilosc < 0")).toInt(), 11);
}

// Several writers saving auto-numbered headers of one series at once, some of them rolling back: the committed
// documents carry distinct, consecutive numbers.
TEST_F(StockTest, ConcurrentHeadersGetConsecutiveNumbers) {
    const ConnectParams p = params();
    constexpr int kThreads = 6;
    constexpr int kDocs = 10;
    std::barrier sync(kThreads);
    std::atomic<int> failures{0};
    auto writer = [&](int n) {
        DbConnection c;
        c.open(p);
        sync.arrive_and_wait();
        for (int i = 0; i < kDocs; ++i) {
            try {
                DbTransaction tx(c);
                insertHeader(c, 1, 201, QStringLiteral("{N-%1-%2}").arg(n).arg(i));
                if (i % 3 == 2)
                    continue; // this save fails: its number must come back
                tx.commit();
            } catch (const EDatabaseError&) {
                ++failures;
            }
        }
    };
    std::vector<std::thread> threads;
    for (int n = 0; n < kThreads; ++n)
        threads.emplace_back(writer, n);
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    QList<int> numbers;
    for (const DbRow& r : db().exec(QStringLiteral("SELECT Nr_dokum FROM tblDokTrans ORDER BY Nr_dokum")))
        numbers << int(r.integer(QStringLiteral("Nr_dokum")));
    const int committed = kThreads * (kDocs - kDocs / 3);
    ASSERT_EQ(numbers.size(), committed);
    for (int i = 0; i < committed; ++i)
        EXPECT_EQ(numbers[i], i + 1);
}

// Two clerks save issues of the same two items in opposite orders (A then B, B then A), their lines interleaved, and
// commit at the same moment: the engine books every transaction's items in one order, so one save waits for the
// other and both go through.
TEST_F(StockTest, OppositeItemOrdersQueueInsteadOfDeadlocking) {
    const QString a = receipt(1, QStringLiteral("2026-01-10"), QStringLiteral("100"), QStringLiteral("2"));
    const QString b =
        receipt(1, QStringLiteral("2026-01-10"), QStringLiteral("100"), QStringLiteral("3"), QStringLiteral("B"));
    db().exec(QStringLiteral("UPDATE tslKodyDok SET AutoNum = false WHERE Nr_Mag = 1"));
    const ConnectParams p = params();
    constexpr int kRounds = 5;
    std::atomic<int> ok{0};
    std::atomic<int> failed{0};
    for (int round = 0; round < kRounds; ++round) {
        std::barrier sync(2);
        auto writer = [&](int n) {
            DbConnection c;
            c.open(p);
            const QString tag = QStringLiteral("%1-%2").arg(round).arg(n);
            const QString first = n == 0 ? QStringLiteral("A") : QStringLiteral("B");
            const QString second = n == 0 ? QStringLiteral("B") : QStringLiteral("A");
            try {
                DbTransaction tx(c);
                insertHeader(c, 1, 213, QStringLiteral("{D-%1}").arg(tag), round * 10 + n + 1);
                c.exec(QStringLiteral("INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, "
                                      "CenaBrutto, VAT) VALUES (?, 1, ?, 1, 1, 1, '23')"),
                       {QStringLiteral("{D-%1}").arg(tag), first});
                sync.arrive_and_wait();
                c.exec(QStringLiteral("INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, "
                                      "CenaBrutto, VAT) VALUES (?, 1, ?, 1, 1, 1, '23')"),
                       {QStringLiteral("{D-%1}").arg(tag), second});
                sync.arrive_and_wait();
                tx.commit();
                ++ok;
            } catch (const EDatabaseError& e) {
                sync.arrive_and_drop(); // the other writer never waits for this one again
                ADD_FAILURE() << e.sqlState().toStdString() << " " << e.message().toStdString();
                ++failed;
            }
        };
        std::thread t1(writer, 0);
        std::thread t2(writer, 1);
        t1.join();
        t2.join();
    }
    EXPECT_EQ(ok.load(), 2 * kRounds);
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(stan(a), QString::number(100 - 2 * kRounds));
    EXPECT_EQ(stan(b), QString::number(100 - 2 * kRounds));
}

// A writer that needs its bookings before it commits gets them, in the same transaction.
TEST_F(StockTest, BookingsCanBeAskedForBeforeCommit) {
    const QString r = receipt(1, QStringLiteral("2026-01-10"), QStringLiteral("10"), QStringLiteral("2"));
    DbTransaction tx(db());
    const QString l = line(doc(1, 201, QStringLiteral("2026-02-01")), QStringLiteral("A"), QStringLiteral("4"));
    EXPECT_EQ(stan(r), QStringLiteral("10")) << "booked when the transaction ends";
    immediate();
    EXPECT_EQ(stan(r), QStringLiteral("6"));
    EXPECT_EQ(alloc(l), QStringList{r + ":-4@2"});
    tx.commit();
    EXPECT_EQ(stan(r), QStringLiteral("6"));
}

// A document of many items (an opening balance of a whole catalogue) takes a bounded number of locks, so it neither
// fills the server's lock table nor fails at its commit, and still keeps out the saves of its items while it books:
// a small save of one of them waits for the large one, and the large one for a small save that came first.
TEST_F(StockTest, ADocumentOfManyItemsHoldsFewLocksAndShutsOutTheSavesOfItsItems) {
    constexpr int kItems = 400;
    db().exec(QStringLiteral("INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT) "
                             "SELECT 1, 'K' || lpad(g::text, 5, '0'), 'Towar ' || g, 1, 'Towary', 'szt', '23' "
                             "FROM generate_series(1, ?) g"),
              {kItems});
    const std::function<void(DbConnection&)> bigReceipt = [&](DbConnection& c) {
        const QString d = doc(1, 112, QStringLiteral("2026-01-05"), &c);
        c.exec(QStringLiteral("INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, "
                              "VAT) SELECT ?, 1, k.Indeks, 3, 2, 2.46, '23' FROM tblKartOp k WHERE k.WK = 1"),
               {d});
    };
    const std::function<void(DbConnection&)> smallReceipt = [&](DbConnection& c) {
        line(doc(1, 101, QStringLiteral("2026-01-06"), &c), QStringLiteral("A"), QStringLiteral("1"),
             QStringLiteral("0"), 1, {}, {}, &c);
    };
    const ConnectParams p = params();
    for (const bool bigFirst : {true, false}) {
        SCOPED_TRACE(bigFirst ? "the large document first" : "the small document first");
        {
            DbTransaction tx(db());
            (bigFirst ? bigReceipt : smallReceipt)(db());
            immediate();
            if (bigFirst) {
                EXPECT_LE(db().scalar(QStringLiteral("SELECT count(*) FROM pg_locks WHERE pid = pg_backend_pid() "
                                                     "AND locktype = 'advisory'"))
                              .toInt(),
                          256);
            }
            Workstation other;
            other.start(p, [&](DbConnection& c) {
                DbTransaction otx(c);
                (bigFirst ? smallReceipt : bigReceipt)(c);
                otx.commit();
            });
            EXPECT_TRUE(other.waitsForLock(p)) << "the other save must wait for the items booked now";
            tx.commit();
            other.join();
            EXPECT_EQ(other.sqlState, QString()) << other.message.toStdString();
        }
        EXPECT_EQ(stanIndeksu(1, QStringLiteral("K00001")), bigFirst ? QStringLiteral("3") : QStringLiteral("6"));
        EXPECT_EQ(stanIndeksu(1), bigFirst ? QStringLiteral("4") : QStringLiteral("8"));
    }
}
