// Workstations that lock several rows, each on its own connection as separate workstations would: payments across two
// invoices written in opposite orders, and a one-step sale of a stock document while a sales-window save binds it.
// A third connection holds a lock just long enough to put the two writers in the order that used to deadlock.
#include "SalesFixture.h"

#include "U_DataSet.h"
#include "U_QuickSaleDb.h"
#include "U_SalesDb.h"
#include "U_WplatyDb.h"
#include "Waits.h"

#include <QThread>
#include <atomic>
#include <barrier>
#include <memory>

using namespace kalvero;
using kalvero::test::SalesTest;
using namespace kalvero::test;

namespace {

// Pays `kwota` on each document in the given order through the payments register's dataset of lines.
void pay(DbConnection& c, const QString& header, const QStringList& docs, const QString& kwota) {
    TDataSet ds(&c);
    const TBoundSql q = ListaWplatSzcz(header);
    ds.setSQL(q.sql, q.params);
    ds.setUpdateTable(QStringLiteral("tblWplatySzcz"));
    BlokujDokumentyPrzedZapisem(ds);
    ds.open();
    for (const QString& d : docs) {
        ds.append();
        ds.fieldByName(QStringLiteral("UID_MainTab")).setValue(header);
        ds.fieldByName(QStringLiteral("UID_DokSprzedazy")).setValue(d);
        ds.fieldByName(QStringLiteral("Zaplacono")).setValue(kwota);
        ds.post();
    }
    ds.updateBatch();
}

} // namespace

class SalesLocks : public SalesTest {
protected:
    QString invoice(const QString& uid) {
        const QString wz = issue(5, day(3, 10));
        saleLine(wz, QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("10.00"), QStringLiteral("12.30"),
                 QStringLiteral("23"));
        choose(uid, QStringLiteral("FaVat"), 5, {wz});
        saveHeader(uid, QStringLiteral("FaVat"), 5, day(3, 10));
        return uid;
    }
    QString paymentHeader(int nrRap) {
        return db()
            .scalar(QStringLiteral("INSERT INTO tblWplaty (Typ, NrMag, Data, NrRap) VALUES ('O', 1, ?, ?) "
                                   "RETURNING UID"),
                    {QDate::fromString(day(3, 11), Qt::ISODate), nrRap})
            .toString();
    }
    QString paid(const QString& doc) {
        return db()
            .scalar(QStringLiteral("SELECT coalesce(sum(Zaplacono), 0)::numeric(19,2)::text FROM tblWplatySzcz "
                                   "WHERE UID_DokSprzedazy = ?"),
                    {doc})
            .toString();
    }
};

// Two payments of invoices A and B, one writing A then B, the other B then A, each in its caller's transaction (so
// the dataset does not try again and a deadlock would reach the caller). The first is held after its first line
// until the second waits for it: both are saved and neither meets a deadlock.
TEST_F(SalesLocks, PaymentsOfTwoInvoicesInOppositeOrdersQueue) {
    const QString a = invoice(QStringLiteral("{FA-A}"));
    const QString b = invoice(QStringLiteral("{FA-B}"));
    const QString h1 = paymentHeader(1);
    const QString h2 = paymentHeader(2);
    const ConnectParams p = params();
    Workstation first, second; // before the holder: a failed check lets the holder go first, then waits for them
    auto holder = std::make_unique<DbTransaction>(db());
    db().exec(QStringLiteral("SELECT 1 FROM tblDokSprzedazyStan WHERE UID = ? FOR UPDATE"), {a});
    first.start(p, [&](DbConnection& c) {
        DbTransaction tx(c);
        pay(c, h1, {a, b}, QStringLiteral("1.00"));
        tx.commit();
    });
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(WaitForLockWait(p, first.pid));
    second.start(p, [&](DbConnection& c) {
        DbTransaction tx(c);
        pay(c, h2, {b, a}, QStringLiteral("2.00"));
        tx.commit();
    });
    ASSERT_TRUE(second.started());
    ASSERT_TRUE(WaitForLockWait(p, second.pid));
    holder.reset(); // rolls back
    first.join();
    second.join();
    EXPECT_EQ(first.sqlState, QString());
    EXPECT_EQ(second.sqlState, QString());
    EXPECT_EQ(paid(a), QStringLiteral("3.00"));
    EXPECT_EQ(paid(b), QStringLiteral("3.00"));
}

// A one-step sale of a stock document while a sales-window save of a new invoice binding the same document is
// numbered and held before it binds: the one-step sale is refused because the document is already bound, never with
// a deadlock, and the window's invoice keeps the document.
TEST_F(SalesLocks, OneStepSaleMeetsBindingRefusalNotDeadlock) {
    const QString wz = issue(5, day(3, 10));
    saleLine(wz, QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("10.00"), QStringLiteral("12.30"),
             QStringLiteral("23"));
    const QString uid = QStringLiteral("{FA-OKNO}");
    const ConnectParams p = params();
    // The holder writes a header of another series under the same key: the window's save, once numbered, waits for
    // it at the key.
    Workstation window, oneStep;
    auto holder = std::make_unique<DbTransaction>(db());
    saveHeader(uid, QStringLiteral("Paragon"), 5, day(3, 10));
    window.start(p, [&](DbConnection& c) {
        choose(uid, QStringLiteral("FaVat"), 5, {wz}, &c);
        saveHeader(uid, QStringLiteral("FaVat"), 5, day(3, 10), &c);
    });
    ASSERT_TRUE(window.started());
    ASSERT_TRUE(WaitForLockWait(p, window.pid));
    oneStep.start(p, [&](DbConnection& c) { AutoCreateDokSprz(c, invoiceRequest(wz, day(3, 10))); });
    ASSERT_TRUE(oneStep.started());
    ASSERT_TRUE(WaitForLockWait(p, oneStep.pid));
    holder.reset();
    window.join();
    oneStep.join();
    EXPECT_EQ(window.sqlState, QString());
    EXPECT_EQ(oneStep.sqlState, QStringLiteral("KV020"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT UID_DokSprzedazy FROM tblDokTrans WHERE UID = ?"), {wz}).toString(),
              uid);
}

// Ten workstations each save payments of both invoices, in a random order, through the register's dataset as the
// window does: no deadlock reaches any of them and every payment is counted.
TEST_F(SalesLocks, TenConnectionsPayingTwoInvoicesMeetNoDeadlock) {
    const QString a = invoice(QStringLiteral("{FA-A}"));
    const QString b = invoice(QStringLiteral("{FA-B}"));
    constexpr int kWorkstations = 10;
    constexpr int kSaves = 4;
    QStringList headers;
    for (int i = 0; i < kWorkstations; ++i)
        headers << paymentHeader(i + 1);
    const ConnectParams p = params();
    std::atomic<int> deadlocks{0}, other{0};
    std::vector<std::unique_ptr<Workstation>> writers;
    for (int i = 0; i < kWorkstations; ++i) {
        writers.push_back(std::make_unique<Workstation>());
        writers.back()->start(p, [&, i](DbConnection& c) {
            for (int n = 0; n < kSaves; ++n) {
                try {
                    pay(c, headers[i], (i + n) % 2 ? QStringList{a, b} : QStringList{b, a}, QStringLiteral("0.10"));
                } catch (const EDatabaseError& e) {
                    ++(e.sqlState() == QLatin1String("40P01") ? deadlocks : other);
                }
            }
        });
    }
    for (auto& w : writers)
        w->join();
    EXPECT_EQ(deadlocks.load(), 0);
    EXPECT_EQ(other.load(), 0);
    EXPECT_EQ(paid(a), QStringLiteral("4.00"));
    EXPECT_EQ(paid(b), QStringLiteral("4.00"));
}

// Two attempts of one quick sale under the same identity at once, as a retry sent while the lost attempt still runs
// on the server: one saves, the other waits for it and finds its documents; the item is sold once.
TEST_F(SalesLocks, QuickSaleAttemptsOfOneIdentitySellOnce) {
    db().exec(QStringLiteral("UPDATE tslKodyDok SET SzybkaFaktura = true WHERE Nr_Mag = 1 AND KodDok = 201"));
    const QString id = QStringLiteral("{SPRZEDAZ-1}");
    const ConnectParams p = params();
    std::barrier sync(2);
    Workstation attempts[2];
    QString dokTrans[2];
    bool wczesniej[2] = {};
    for (int i = 0; i < 2; ++i)
        attempts[i].start(p, [&, i](DbConnection& c) {
            const QuickSaleDb::TNowaSprzedaz s =
                quickSale(c, id, QStringLiteral("FaVat"), QStringLiteral("V5"), QStringLiteral("2"));
            sync.arrive_and_wait();
            dokTrans[i] = QuickSaleDb::UtworzDokument(c, s, &wczesniej[i]);
        });
    for (auto& a : attempts)
        a.join();
    EXPECT_EQ(attempts[0].sqlState + attempts[1].sqlState, QString());
    EXPECT_FALSE(dokTrans[0].isEmpty());
    EXPECT_EQ(dokTrans[0], dokTrans[1]);
    EXPECT_NE(wczesniej[0], wczesniej[1]) << "one saved, the other found it";
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTrans WHERE UID_DokSprzedazy = ?"), {id}).toInt(),
              1);
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("V5")), QStringLiteral("99998")) << "sold once";
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTrans WHERE KodDok = 201")).toInt(), 1)
        << "no second stock document";
}

// Ten workstations at once: six write lines into four stock documents while four make sales documents from them
// (each document twice, so one binder of each is refused). No deadlock reaches anyone, the only refusal is that a
// document is already bound, and every sales document counts exactly the lines its stock document holds.
TEST_F(SalesLocks, TenConnectionsBindingWhileLinesAreWrittenMeetNoDeadlock) {
    constexpr int kDocs = 4, kLineWorkstations = 6, kLinesEach = 5;
    QStringList docs;
    for (int i = 0; i < kDocs; ++i)
        docs << issue(5, day(3, 10));
    const ConnectParams p = params();
    std::atomic<int> deadlocks{0}, bound{0}, refusedBound{0}, other{0};
    auto count = [&](const EDatabaseError& e) {
        if (e.sqlState() == QLatin1String("40P01"))
            ++deadlocks;
        else if (e.sqlState() == QLatin1String("KV020"))
            ++refusedBound;
        else
            ++other;
    };
    std::vector<std::unique_ptr<Workstation>> writers;
    for (int w = 0; w < kLineWorkstations; ++w) {
        writers.push_back(std::make_unique<Workstation>());
        writers.back()->start(p, [&, w](DbConnection& c) {
            for (int n = 0; n < kLinesEach; ++n) {
                try {
                    c.exec(QStringLiteral("INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, "
                                          "Cena, CenaBrutto, VAT, WskaznikZmiany, WybranaDostawaUID) VALUES "
                                          "(?, ?, 1, 'V23', 1, 10, 12.30, '23', 1, ?)"),
                           {QStringLiteral("{L-%1-%2}").arg(w).arg(n), docs[(w + n) % kDocs],
                            QStringLiteral("{L-%1-%2}").arg(w).arg(n)});
                } catch (const EDatabaseError& e) {
                    count(e);
                }
            }
        });
    }
    for (int b = 0; b < kDocs; ++b) {
        writers.push_back(std::make_unique<Workstation>());
        writers.back()->start(p, [&, b](DbConnection& c) {
            for (const int d : {b, (b + 1) % kDocs}) {
                try {
                    AutoCreateDokSprz(c, invoiceRequest(docs[d]));
                    ++bound;
                } catch (const EDatabaseError& e) {
                    count(e);
                }
            }
        });
    }
    for (auto& w : writers)
        w->join();
    EXPECT_EQ(deadlocks.load(), 0);
    EXPECT_EQ(other.load(), 0);
    EXPECT_EQ(bound.load(), kDocs);
    EXPECT_EQ(refusedBound.load(), kDocs);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTrans h JOIN tblDokSprzedazyStan s "
                                         "ON s.UID = h.UID_DokSprzedazy::text COLLATE \"C\" "
                                         "WHERE s.Pozycji <> (SELECT count(*) FROM tblDokTransSzcz l "
                                         "WHERE l.UID_MainTab = h.UID)"))
                  .toInt(),
              0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzcz WHERE UID LIKE '{L-%'")).toInt(),
              kLineWorkstations * kLinesEach);
}
