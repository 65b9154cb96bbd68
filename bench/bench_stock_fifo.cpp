// Saving one FIFO issue of 1,000 lines against 100,000 deliveries of 10,000 items, compared with the minimal
// writes of the same result: the same lines inserted and the same delivery rows updated with precomputed values,
// with the stock engine's triggers switched off (the foreign keys stay on), on the same server in the same run.
//
// Run it against the test cluster:  build/tests/kalvero_testdb start && build/bench/bench_stock_fifo
// (stop the cluster afterwards with build/tests/kalvero_testdb stop). It works in a database of its own, made from
// the cluster's template and dropped at the end.
#include "TestDb.h"
#include "U_DbConnection.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace kalvero;

namespace {

constexpr int kItems = 10000;
constexpr int kDeliveriesPerItem = 10;
constexpr int kLines = 1000;
constexpr int kRuns = 5;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void build(DbConnection& db) {
    db.execScript(QStringLiteral(R"(
        INSERT INTO tslKartMag (WK, Nazwa, TypKartoteki) VALUES (1, 'Towary', 1);
        INSERT INTO tslJednostkaMiary (JM) VALUES ('szt');
        INSERT INTO tslVAT (VAT) VALUES ('23');
        INSERT INTO tslMagazyn (Nr_Mag, Nazwa, Miasto, MetodaRozchodu) VALUES (1, 'Magazyn', 'Łódź', 1);
        INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok) VALUES
            (1, 101, 'PZ', 'Zakup', 1, 1), (1, 201, 'WZ', 'Sprzedaż', 2, 2);
        INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT)
            SELECT 1, 'T' || lpad(i::text, 6, '0'), 'Towar ' || i, 1, 'Towary', 'szt', '23'
              FROM generate_series(1, 10000) i;
    )"));
    // Ten receipts of every item, one receipt document per delivery round and thousand items: 100 documents of
    // 1,000 lines each, booked by the engine as any writer's receipts are.
    for (int round = 0; round < kDeliveriesPerItem; ++round) {
        for (int block = 0; block < kItems / 1000; ++block) {
            DbTransaction tx(db);
            const QString doc = QStringLiteral("{BENCH-PZ-%1-%2}").arg(round).arg(block);
            db.exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, "
                                   "IDOdbiorcy, Waluta) VALUES (?, 1, 101, 0, ?, 1, 'ZŁ')"),
                    {doc, QDate(2025, 1, 1).addDays(30 * round)});
            // UID from the column default; a line naming no delivery points to itself.
            db.exec(
                QStringLiteral("INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, "
                               "VAT) "
                               "SELECT ?, 1, 'T' || lpad(i::text, 6, '0'), 3 + (i * 7 + ?) % 10, "
                               "       round(1 + ((i * 13 + ?) % 997) / 10.0, 2), 0, '23' "
                               "  FROM generate_series(? * 1000 + 1, ? * 1000 + 1000) i"),
                {doc, round, round, block, block});
            tx.commit();
        }
    }
    db.execScript(QStringLiteral("VACUUM ANALYZE"));
}

// The issue to save: 1,000 distinct items spread over the catalogue, each for a quantity that needs one to three
// deliveries.
void preparePlan(DbConnection& db) {
    db.execScript(QStringLiteral(R"(
        CREATE TEMP TABLE bench_plan AS
            SELECT '{BENCH-WZ-' || lpad(n::text, 4, '0') || '}' AS UID, 'T' || lpad((n * 10 - 3)::text, 6, '0') AS Indeks,
                   (4 + n % 17)::numeric(18, 3) AS Ilosc
              FROM generate_series(1, 1000) n;
    )"));
}

const char* kInsertLines =
    "INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, WybranaDostawaUID) "
    "SELECT p.UID, ?, 1, p.Indeks, p.Ilosc, 20, 24.6, '23', p.UID FROM bench_plan p ORDER BY p.UID";

QString newHeader(DbConnection& db, int run, const char* kind) {
    const QString uid = QStringLiteral("{BENCH-%1-%2}").arg(QLatin1String(kind)).arg(run);
    db.exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, "
                           "Waluta) VALUES (?, 1, 201, 0, '2026-03-01', 1, 'ZŁ')"),
            {uid});
    return uid;
}

// The engine's save: the header and the 1,000 lines in one statement, in one transaction, rolled back afterwards.
double engineRun(DbConnection& db, int run) {
    db.beginTransaction();
    QElapsedTimer t;
    t.start();
    const QString doc = newHeader(db, run, "WZ");
    db.exec(QString::fromLatin1(kInsertLines), {doc});
    const double ms = t.nsecsElapsed() / 1e6;
    db.rollback();
    return ms;
}

// Saves the issue once for good to learn its result (the stock of every delivery it drew on, kept in
// `bench_after`), then deletes it again, which gives the stock back.
void recordResult(DbConnection& db) {
    db.beginTransaction();
    const QString doc = newHeader(db, 0, "WZ");
    db.exec(QString::fromLatin1(kInsertLines), {doc});
    db.commit();
    db.execScript(QStringLiteral(
        "CREATE TEMP TABLE bench_after AS "
        "SELECT s.UID_MainTab, s.BO, s.PR FROM tblKartStanB s "
        "WHERE s.UID_MainTab IN (SELECT a.UID_Dostawy FROM tblDokTransSzczDostawy a JOIN bench_plan p ON p.UID = "
        "a.UID_Linii)"));
    std::printf("the issue draws on %d deliveries\n",
                db.scalar(QStringLiteral("SELECT count(*) FROM bench_after")).toInt());
    db.exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = ?"), {doc});
    db.execScript(QStringLiteral("VACUUM ANALYZE"));
}

// The minimal writes of the same result: the same header and lines without the engine, and the same delivery
// rows set to their precomputed stock.
double baselineRun(DbConnection& db, int run) {
    db.beginTransaction();
    db.execScript(QStringLiteral("ALTER TABLE tblDokTrans DISABLE TRIGGER USER; "
                                 "ALTER TABLE tblDokTransSzcz DISABLE TRIGGER USER"));
    QElapsedTimer t;
    t.start();
    const QString doc = newHeader(db, run, "BASE");
    db.exec(QString::fromLatin1(kInsertLines), {doc});
    db.exec(QStringLiteral("UPDATE tblKartStanB s SET BO = a.BO, PR = a.PR FROM bench_after a "
                           "WHERE s.UID_MainTab = a.UID_MainTab"));
    const double ms = t.nsecsElapsed() / 1e6;
    db.rollback();
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString name = QStringLiteral("bench_stock_%1").arg(QCoreApplication::applicationPid());
    try {
        DbConnection admin;
        admin.open(test::TestServer::adminParams());
        admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name, test::TestServer::templateDatabase()));
        int rc = 0;
        {
            DbConnection db;
            db.open(test::TestServer::adminParams(name));
            QElapsedTimer t;
            t.start();
            build(db);
            std::printf("built %d deliveries of %d items through the engine in %.1f s\n",
                        db.scalar(QStringLiteral("SELECT count(*) FROM tblKartStanB")).toInt(),
                        db.scalar(QStringLiteral("SELECT count(*) FROM tblKartOp")).toInt(), t.elapsed() / 1000.0);
            preparePlan(db);

            recordResult(db);
            engineRun(db, 0); // warms the caches
            baselineRun(db, 0);
            std::vector<double> engine, base;
            for (int run = 1; run <= kRuns; ++run) {
                engine.push_back(engineRun(db, run));
                base.push_back(baselineRun(db, run));
                db.execScript(
                    QStringLiteral("VACUUM tblKartStanB, tblDokTransSzcz, tblDokTransSzczDostawy, tblDokTrans"));
            }
            const double e = median(engine);
            const double b = median(base);
            const double ratio = e / b;
            std::printf("FIFO issue of %d lines, saved in one batch (median of %d runs)\n", kLines, kRuns);
            std::printf("  through the stock engine:   %8.1f ms\n", e);
            std::printf("  minimal writes, same result: %7.1f ms\n", b);
            std::printf("  ratio: %.2f (goal: within 3)\n", ratio);
            rc = ratio <= 3.0 ? 0 : 1;
        }
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        return rc;
    } catch (const EDatabaseError& e) {
        std::fprintf(stderr, "%s\n", e.allDescriptions().toUtf8().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    try {
        DbConnection admin;
        admin.open(test::TestServer::adminParams());
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    } catch (...) {
    }
    return 2;
}
