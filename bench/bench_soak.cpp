// A soak of the stock engine: 16 workstations at once save receipts, FIFO and LIFO issues, corrections naming
// earlier issue lines, transfers and their receipts, edits of each other's issue lines and deletes of their own
// documents, while the server is killed with SIGKILL twice and started again. Afterwards:
// * no commit the clients saw is lost (every document committed and not deleted since is there, and every document
//   there was committed or had its commit cut off by a kill);
// * the engine's invariants hold: no delivery below zero, every delivery's stock is the sum of its movements, every
//   line of an issue document moved exactly what it says, and both halves of every transfer agree;
// * no deadlock or serialization failure reached a client (a refusal for want of stock is an answer, not a fault).
// It is a tool rather than a timing: it prints what it counted and returns 1 when anything above failed.
//
// Run it against the test cluster, which it kills and starts again:
//   build/tests/kalvero_testdb start && build/bench/bench_soak [operations per workstation, 200 by default]
// (stop the cluster afterwards with build/tests/kalvero_testdb stop).
#include "BenchScratchDb.h"
#include "U_DbConnection.h"
#include "U_LocalCluster.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QThread>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

using namespace kalvero;

namespace {

constexpr int kWorkers = 16;
constexpr int kItems = 5;

// What the clients saw, shared by all workstations.
struct Ledger {
    std::mutex m;
    QSet<QString> committed;          // documents whose insert committed and that were not deleted since
    QSet<QString> uncertain;          // documents whose insert or delete was cut off at commit
    QList<QPair<QString, int>> lines; // committed issue lines (UID, quantity) others may correct or edit
    QList<QString> transfers;         // committed transfer issues still waiting for their receipt
    std::atomic<int> ops{0}, refusals{0}, deadlocks{0}, reconnects{0};
};

bool connectionLost(const EDatabaseError& e) {
    const QString s = e.sqlState();
    return s.isEmpty() || s.startsWith(QLatin1String("08")) || s.startsWith(QLatin1String("57P"));
}

void build(DbConnection& db) {
    db.execScript(QStringLiteral(R"(
        INSERT INTO tslKartMag (WK, Nazwa, TypKartoteki) VALUES (1, 'Towary', 1);
        INSERT INTO tslJednostkaMiary (JM) VALUES ('szt');
        INSERT INTO tslVAT (VAT) VALUES ('23');
        INSERT INTO tslMagazyn (Nr_Mag, Nazwa, Miasto, MetodaRozchodu) VALUES (1, 'FIFO', 'Łódź', 1), (2, 'LIFO', 'Łódź', 2);
        INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok)
            SELECT n, k.kod, k.sym, k.sym, k.rodzaj, k.fn FROM generate_series(1, 2) n,
                (VALUES (101, 'PZ', 1, 1), (114, 'PW', 1, 14), (201, 'WZ', 2, 2), (213, 'MM', 2, 13)) AS k(kod, sym, rodzaj, fn);
        INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT)
            SELECT 1, 'S' || i, 'Towar ' || i, 1, 'Towary', 'szt', '23' FROM generate_series(1, 5) i;
    )"));
}

class Workstation {
public:
    Workstation(int n, const ConnectParams& p, Ledger& l, int operations)
        : m_n(n), m_params(p), m_ledger(l), m_operations(operations), m_rng(1000 + n) {}

    void run() {
        reconnect();
        for (int i = 0; i < m_operations; ++i) {
            try {
                step(i);
            } catch (const EDatabaseError& e) {
                if (connectionLost(e)) {
                    // A commit cut off may or may not have reached the disk.
                    if (m_atCommit && !m_pending.isEmpty()) {
                        std::lock_guard g(m_ledger.m);
                        m_ledger.uncertain.insert(m_pending);
                    }
                    reconnect();
                } else if (e.sqlState() == QLatin1String("40P01") || e.sqlState() == QLatin1String("40001")) {
                    ++m_ledger.deadlocks;
                    std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
                } else {
                    ++m_ledger.refusals; // not enough stock, a receipt taken already, a line changed meanwhile
                }
                rollback();
            }
            m_pending.clear();
            m_atCommit = false;
            ++m_ledger.ops;
        }
    }

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

    void reconnect() {
        for (;;) {
            try {
                m_c.close();
                m_c.open(m_params);
                // The test cluster acknowledges commits before they reach its log (synchronous_commit off, for the
                // speed of the tests): a kill would then lose commits a client saw, and the soak tests the engine,
                // not that setting.
                m_c.exec(QStringLiteral("SET synchronous_commit = on"));
                ++m_ledger.reconnects;
                return;
            } catch (const EDatabaseError&) {
                QThread::msleep(200); // the server is being started again
            }
        }
    }
    void rollback() {
        try {
            m_c.exec(QStringLiteral("ROLLBACK"));
        } catch (const EDatabaseError& e) {
            if (connectionLost(e))
                reconnect();
        }
    }
    QString header(int mag, int kod, const QString& extra = {}, const QVariant& value = {}) {
        const QString uid = QStringLiteral("{SOAK-%1-%2}").arg(m_n).arg(++m_seq);
        m_c.exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, "
                                "IDOdbiorcy, Waluta%1) VALUES (?, ?, ?, 0, '2026-05-01', 1, 'ZŁ'%2)")
                     .arg(extra.isEmpty() ? QString() : QStringLiteral(", ") + extra,
                          extra.isEmpty() ? QString() : QStringLiteral(", ?")),
                 extra.isEmpty() ? QVariantList{uid, mag, kod} : QVariantList{uid, mag, kod, value});
        return uid;
    }
    QString line(const QString& doc, int item, int qty, int wsk = 1, const QString& dostawa = {}) {
        const QString uid = QStringLiteral("{SOAKL-%1-%2}").arg(m_n).arg(++m_seq);
        m_c.exec(
            QStringLiteral("INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, "
                           "CenaBrutto, VAT, WskaznikZmiany, WybranaDostawaUID) VALUES (?, ?, 1, ?, ?, ?, ?, "
                           "'23', ?, ?)"),
            {uid, doc, QStringLiteral("S%1").arg(item), qty, pick(1, 9), 10, wsk, dostawa.isEmpty() ? uid : dostawa});
        return uid;
    }
    void commit(const QString& doc) {
        m_pending = doc;
        m_atCommit = true;
        m_c.exec(QStringLiteral("COMMIT"));
        m_atCommit = false;
    }

    void step(int i) {
        m_c.exec(QStringLiteral("BEGIN"));
        const int op = i < 5 ? 0 : pick(0, 9);
        const int mag = pick(1, 2);
        const int item = pick(1, kItems);
        if (op <= 2) { // a receipt
            const QString d = header(mag, 101);
            line(d, item, pick(5, 20));
            commit(d);
            std::lock_guard g(m_ledger.m);
            m_ledger.committed.insert(d);
        } else if (op <= 4) { // an issue, FIFO in warehouse 1 and LIFO in 2
            const QString d = header(mag, 201);
            const int qty = pick(1, 6);
            const QString l = line(d, item, qty);
            commit(d);
            std::lock_guard g(m_ledger.m);
            m_ledger.committed.insert(d);
            m_ledger.lines.append({l, qty});
        } else if (op == 5) { // a correction of someone's issue line: "było" and "winno być" naming it
            QPair<QString, int> target;
            {
                std::lock_guard g(m_ledger.m);
                if (m_ledger.lines.isEmpty())
                    return rollback();
                target = m_ledger.lines[pick(0, int(m_ledger.lines.size()) - 1)];
            }
            const DbRows rows = m_c.exec(QStringLiteral("SELECT h.Nr_Mag, substr(l.Indeks, 2)::int AS Towar, "
                                                        "trunc(l.IloscBrutto)::int AS Ilosc FROM tblDokTransSzcz l "
                                                        "JOIN tblDokTrans h ON h.UID = l.UID_MainTab WHERE l.UID = ?"),
                                         {target.first});
            if (rows.isEmpty())
                return rollback();
            const DbRow& h = rows.first();
            const QString d = header(int(h.integer(QStringLiteral("Nr_Mag"))), 201);
            const int was = int(h.integer(QStringLiteral("Ilosc")));
            const int item2 = int(h.integer(QStringLiteral("Towar")));
            line(d, item2, was, -1, target.first);
            line(d, item2, std::max(0, was - 1), 1, target.first);
            commit(d);
            std::lock_guard g(m_ledger.m);
            m_ledger.committed.insert(d);
        } else if (op == 6) { // a transfer issue from warehouse 1 to 2
            const QString d = header(1, 213, QStringLiteral("Nr_MagPMM"), 2);
            const int qty = pick(1, 4);
            const QString l = line(d, item, qty);
            commit(d);
            std::lock_guard g(m_ledger.m);
            m_ledger.committed.insert(d);
            m_ledger.transfers.append(d);
            m_ledger.lines.append({l, qty});
        } else if (op == 7) { // the receipt of a waiting transfer
            QString issue;
            {
                std::lock_guard g(m_ledger.m);
                if (m_ledger.transfers.isEmpty())
                    return rollback();
                issue = m_ledger.transfers.takeAt(pick(0, int(m_ledger.transfers.size()) - 1));
            }
            const QString d = header(2, 114, QStringLiteral("Z_UID_DokTrans"), issue);
            commit(d);
            std::lock_guard g(m_ledger.m);
            m_ledger.committed.insert(d);
        } else if (op == 8) { // an edit of someone's issue line (a transfer's one included)
            QString l;
            {
                std::lock_guard g(m_ledger.m);
                if (m_ledger.lines.isEmpty())
                    return rollback();
                l = m_ledger.lines[pick(0, int(m_ledger.lines.size()) - 1)].first;
            }
            m_c.exec(QStringLiteral("UPDATE tblDokTransSzcz SET IloscBrutto = ? WHERE UID = ?"), {pick(1, 6), l});
            commit({});
        } else { // a delete of one of this workstation's documents
            QString d;
            {
                std::lock_guard g(m_ledger.m);
                for (const QString& c : m_ledger.committed)
                    if (c.startsWith(QStringLiteral("{SOAK-%1-").arg(m_n))) {
                        d = c;
                        break;
                    }
            }
            if (d.isEmpty())
                return rollback();
            m_c.exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = ?"), {d});
            commit(d);
            std::lock_guard g(m_ledger.m);
            m_ledger.committed.remove(d);
        }
    }

    int m_n;
    ConnectParams m_params;
    Ledger& m_ledger;
    int m_operations;
    std::mt19937 m_rng;
    DbConnection m_c;
    int m_seq = 0;
    QString m_pending;
    bool m_atCommit = false;
};

// Kills the server's main process with SIGKILL and starts the cluster again once its children are gone.
void killServer() {
    LocalCluster cluster(test::TestServer::clusterDir());
    QFile pidFile(cluster.dataDir() + QStringLiteral("/postmaster.pid"));
    if (!pidFile.open(QIODevice::ReadOnly))
        throw std::runtime_error("no postmaster.pid");
    const pid_t pid = pidFile.readLine().trimmed().toInt();
    pidFile.close();
    std::printf("kill -9 %d\n", int(pid));
    ::kill(pid, SIGKILL);
    // Until it is reaped the killed process still counts as the running server.
    for (int tries = 0; ::kill(pid, 0) == 0 && tries < 600; ++tries)
        QThread::msleep(100);
    for (int tries = 0;; ++tries) {
        try {
            cluster.start();
            std::printf("server started again\n");
            return;
        } catch (const std::exception& e) {
            std::printf("start: %s\n", e.what());
            if (tries > 100)
                throw;
            QThread::msleep(300); // the old backends still hold the shared memory
        }
    }
}

int soak(DbConnection& db, int operations) {
    Ledger ledger;
    const ConnectParams p = db.params();
    std::vector<std::thread> threads;
    std::vector<std::unique_ptr<Workstation>> ws;
    for (int n = 0; n < kWorkers; ++n)
        ws.push_back(std::make_unique<Workstation>(n, p, ledger, operations));
    for (auto& w : ws)
        threads.emplace_back([&w] { w->run(); });
    const int total = kWorkers * operations;
    for (const int at : {total / 3, 2 * total / 3}) {
        while (ledger.ops < at)
            QThread::msleep(50);
        killServer();
    }
    for (std::thread& t : threads)
        t.join();

    db.close();
    db.open(p);
    int failures = 0;
    auto count = [&](const char* what, const QString& sql) {
        const int n = db.scalar(sql).toInt();
        std::printf("%-60s %d\n", what, n);
        failures += n != 0;
    };
    QSet<QString> there;
    for (const DbRow& r : db.exec(QStringLiteral("SELECT UID FROM tblDokTrans WHERE UID LIKE '{SOAK-%'")))
        there.insert(r.str(QStringLiteral("UID")));
    int lost = 0, unexplained = 0;
    for (const QString& d : ledger.committed)
        lost += !there.contains(d) && !ledger.uncertain.contains(d);
    for (const QString& d : there)
        unexplained += !ledger.committed.contains(d) && !ledger.uncertain.contains(d);
    std::printf("operations %d, refused %d, reconnections %d, commits cut off %lld\n", int(ledger.ops),
                int(ledger.refusals), int(ledger.reconnects), qlonglong(ledger.uncertain.size()));
    std::printf("%-60s %d\n", "committed documents lost", lost);
    std::printf("%-60s %d\n", "documents there that no client saw commit", unexplained);
    std::printf("%-60s %d\n", "deadlocks and serialization failures reaching a client", int(ledger.deadlocks));
    failures += lost != 0 || unexplained != 0 || ledger.deadlocks != 0;
    count("deliveries below zero", QStringLiteral("SELECT count(*) FROM tblKartStanB WHERE BO + PR < 0"));
    count("deliveries whose stock is not the sum of their movements",
          QStringLiteral("SELECT count(*) FROM tblKartStanB s WHERE s.BO + s.PR <> (SELECT coalesce(sum(a.Ilosc), 0) "
                         "FROM tblDokTransSzczDostawy a WHERE a.UID_Dostawy = s.UID_MainTab)"));
    count("issue lines that moved other than they say",
          QStringLiteral("SELECT count(*) FROM tblDokTransSzcz l JOIN tblDokTrans h ON h.UID = l.UID_MainTab "
                         "JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok WHERE k.Rodzaj = 2 "
                         "AND (SELECT coalesce(sum(a.Ilosc), 0) FROM tblDokTransSzczDostawy a "
                         "WHERE a.LiniaC = l.UID::text) <> -(l.WskaznikZmiany * l.IloscBrutto)"));
    count("transfer receipts that differ from their issue",
          QStringLiteral(
              "SELECT count(*) FROM tblDokTrans r WHERE r.Z_UID_DokTrans IS NOT NULL "
              "AND (SELECT coalesce(sum(l.IloscBrutto), 0) FROM tblDokTransSzcz l WHERE l.UID_MainTab = r.UID) "
              "<> (SELECT coalesce(-sum(a.Ilosc), 0) FROM tblDokTransSzcz l JOIN tblDokTransSzczDostawy a "
              "ON a.LiniaC = l.UID::text WHERE l.UID_MainTab = r.Z_UID_DokTrans)"));
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0); // progress shows as it happens, also when the run is cut off
    const int operations = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
    return bench::RunOnScratchDatabase(QStringLiteral("bench_soak"), "the soak's warehouses and items", build,
                                       [operations](DbConnection& db) { return soak(db, operations); });
}
