// The sales browser on years of data: N invoices (the first argument, default 500,000; the size counts invoices) of
// one warehouse spread over 1,000 clients and the two years 2025 and 2026, every one of them paid in part through the
// payments register (N payment lines), the invoices of the first ten clients bound to stock documents with two lines
// each, so that amounts due have lines to be reckoned from.
//
// 1. The browser's list of one client for one accounting period as the window loads it (its procedure with each
//    invoice's paid amount, the client's name and town, the corrected document and the currency, put into the
//    window's grid), against the bare query: the same invoices' own columns with the same filter and order, put into
//    the same grid. Like with like: one connection, one grid, the rows of one client in one period, both statements
//    run in turn in every round so they meet the same cache. The bare query reads the invoices through the same
//    (NrMag, IDOdbiorcy, DataWystawienia) index as the procedure and asks for nothing more. Goal: within 2 times.
// 2. The browser's "unpaid" filter as the window loads it (the procedure, its rows put into the grid), against the
//    best query written by hand for the same unpaid rows and columns (the invoices of the period through the same
//    index, each one's kept state joined by its key's bytes, the kept paid amount compared with the kept amount due,
//    the client's name and town), put into the same grid; in turn in every round: one client over the year 2026 and
//    all clients over one month (March 2026, about N / 24 invoices). The rows are checked equal. Goal: within 2
//    times. (It used to be held to the browser's own unfiltered list, a hundred times more rows in the grid: 0.29.)
//    The filter used to reckon every invoice's amount due from its lines (0.9 s against 9 ms for one client's year,
//    62 s against 0.66 s for all clients' month); the amount due is kept beside the paid amount now.
// A missed goal exits 1. Medians of 9 rounds.
//
// Recorded 14 Dec 2026 (load average 6-8 on 8 cores, other helpers' builds and benchmarks running):
//                     one client's 2026: rows  browser    bare   ratio  unpaid  ratio   March, all clients: rows
//   100,000 invoices                      50   5.63 ms  3.59 ms  1.57  5.16 ms  0.92   4,246 in 139 ms, 40 unpaid
//                                                                                      in 53 ms (0.38)
//   1,000,000 invoices                   500   50.4 ms  27.4 ms  1.84  43.1 ms  0.85   42,466 in 1,548 ms, 430 unpaid
//                                                                                      in 512 ms (0.33)
// Every goal is met at both sizes; the statements alone (without the grid) take 4.69 / 2.01 ms and 20.7 / 10.3 ms.
// Recorded 15 Dec 2026 (load average 13-18 on 8 cores), three runs: one client's year 1.80 and 1.74 at 500,000
// invoices, 1.43 at 100,000; its unpaid rows 1.02, 1.02, 0.46; all clients' March unpaid 0.76 (245 / 323 ms) and
// 0.81 (295 / 362 ms) at 500,000, 1.61 (25.3 / 15.7 ms) at 100,000. The 2.84 once seen at 100,000 (load 40-80)
// is not the routine's plan: after five calls the all-clients statement keeps its generic plan, which walks the
// month through the date index and probes each document's kept state by its key (15-20 ms at 100,000 by EXPLAIN
// ANALYZE); the plan made for the month's own dates instead hashes every kept state (210-300 ms), so the kept plan
// is the faster and is left as it is.
// With the hand side probing the kept states (15 Dec 2026, 100,000 invoices, load average 33-41 on 8 cores), two
// runs: one client's unpaid 10.2 / 9.2 ms (1.11) and 3.0 / 3.8 ms (0.80); all clients' March unpaid 49.7 / 20.7 ms
// (2.41) and 33.9 / 13.0 ms (2.61), rows equal: against the best plain query the browser's unpaid filter over all
// clients misses its goal (its kept generic plan, above, does the same probes, so the rest is the procedure's
// own work on each row of the month).
// That miss was the benchmark's (15 Dec 2026, 100,000 invoices): the unfiltered list of 4,246 rows was put into the
// same grid just before the unpaid filter, so emptying it fell into the filter's time. auto_explain of the session
// put the statements themselves at 13-34 ms (the procedure) against 12-25 ms (by hand), while the benchmark
// reported 50-70 ms against 16-22 ms. The unfiltered list now has a grid of its own. The procedure's first calls in
// a session (plans made for the month's own dates) hashed every kept state; it now probes them as the hand query
// does from the first call on (a first call's plan: Nested Loop Left Join -> Index Scan Backward using
// tbldoksprzedazy_datawystawienia, Index Scan using tbldoksprzedazystan_pkey, loops=4246, 34 ms). Three runs at
// load average 19-25 on 8 cores: all clients' March unpaid 27.0 / 18.5 ms (1.46), 23.2 / 14.0 ms (1.66),
// 26.8 / 15.1 ms (1.78); one client's year 1.32, 1.40, 1.35, its unpaid 0.83, 0.92, 0.87; rows equal.
//
// Run it against the test cluster:  build/tests/kalvero_testdb start && build/bench/bench_sales2 [invoices]
// (stop the cluster afterwards with build/tests/kalvero_testdb stop). It works in a database of its own, made from
// the cluster's template and dropped at the end.
#include "BenchData.h"
#include "BenchScratchDb.h"
#include "TestDb.h"
#include "U_DbConnection.h"
#include "U_SalesBrowse.h"
#include "U_SalesIIDb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableWidget>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

using namespace kalvero;
using kalvero::bench::median;

namespace {

int g_invoices = 500000;
constexpr int kRuns = 9;
constexpr int kClient = 7;

void build(DbConnection& db) {
    const int n = g_invoices;
    db.execScript(bench::Slowniki(bench::kVat23i8) + QStringLiteral(R"(
        INSERT INTO tblOkresySpraw (Symbol, DataOd, DataDo, Domyslny) VALUES ('2026', '2026-01-01', '2026-12-31', true),
            ('2025', '2025-01-01', '2025-12-31', false), ('2026-03', '2026-03-01', '2026-03-31', false);
)") + bench::KodyDok({bench::kKodWZ}) +
                  QStringLiteral(R"(
        INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy, Miasto) SELECT i, 'Klient ' || i, 'Miasto ' || (i % 50)
            FROM generate_series(1, 1000) i;
        INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT)
            SELECT 1, 'T' || i, 'Towar ' || i, 1, 'Towary', 'szt', '23' FROM generate_series(1, 100) i;
        -- The history is loaded as a migration would load it: straight into the tables, without the triggers.
)") + bench::Wyzwalacze(false, {"tblDokSprzedazy", "tblDokTrans", "tblDokTransSzcz"}) +
                  QStringLiteral(R"(
        INSERT INTO tblDokSprzedazy (UID, NrMag, Typ, Prefix, NrDokumentu, Suffix, OkresNumeracji, DataWystawienia,
                                     DataSprzedazy, IDOdbiorcy, SposobZaplaty, TerminZaplaty)
            SELECT '{S-' || i || '}', 1, 'FaVat', 'FV', i, '2026', '2026',
                   timestamp '2025-01-01' + make_interval(secs => i * 63072000.0 / %1),
                   date '2025-01-01' + (i::bigint * 729 / %1)::int, 1 + i % 1000, 'przelew',
                   date '2025-01-15' + (i::bigint * 729 / %1)::int
              FROM generate_series(1, %1) i;
        INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta, UID_DokSprzedazy)
            SELECT '{D-' || i || '}', 1, 201, i, date '2025-01-01' + (i::bigint * 729 / %1)::int, 1 + i % 1000, 'ZŁ',
                   '{S-' || i || '}'
              FROM generate_series(1, %1) i WHERE 1 + i % 1000 <= 10;
        INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, WybranaDostawaUID)
            SELECT h.UID, 1, 'T' || (1 + j * 7 % 100), j, 10 + j, 12.3 + j, '23', 'x'
              FROM tblDokTrans h, generate_series(1, 2) j;
)")
                      .arg(n) +
                  bench::Wyzwalacze(false, {"tblWplatySzcz"}) +
                  QStringLiteral(R"(
        INSERT INTO tblWplaty (UID, Typ, NrMag, Data, NR)
            SELECT '{W-' || k || '}', 'W', 1, date '2025-01-01' + k / 7, 'WB/' || k FROM generate_series(0, 4999) k;
        INSERT INTO tblWplatySzcz (UID_MainTab, UID_DokSprzedazy, Zaplacono, Zatwierdzone)
            SELECT '{W-' || (i % 5000) || '}', '{S-' || i || '}', 10 + i % 30, i % 3 <> 0
              FROM generate_series(1, %1) i;
)")
                      .arg(n) +
                  bench::Wyzwalacze(true, {"tblDokSprzedazy", "tblDokTrans", "tblDokTransSzcz", "tblWplatySzcz"}) +
                  QStringLiteral(R"(
        -- ... and, as after such a load, the documents' kept states (paid amounts among them) counted again.
        SELECT sp_OdswiezStanDokSprz();
        ANALYZE;
    )"));
}

// The unpaid invoices of the period [od, do) of one client (or all) written by hand, with the browser's columns:
// the period's invoices through the date index, each one's kept state probed by its key's bytes (a subquery kept
// whole by its OFFSET: joined plainly, the plan made for the period's own dates hashes every kept state, 210-300 ms
// for all clients' month at 100,000 invoices against 15-20 ms of probes, which made the hand side the slower, 0.46-
// 0.81 of the browser).
DbRows HandUnpaid(DbConnection& db, std::optional<int> klient, const QDate& od, const QDate& doDnia) {
    return db.exec(
        QStringLiteral("SELECT ds.Typ, ds.UID, coalesce(ds.Prefix, '') || '/' || ds.NrDokumentu || '/' || "
                       "coalesce(ds.Suffix, '') AS NrFaktury, ds.DataWystawienia, ds.TerminZaplaty, ds.IDOdbiorcy, "
                       "k.Nazwa_Firmy AS NazwaFirmy, k.Miasto AS Miejscowosc, ds.SposobZaplaty, st.Dotyczy, st.Waluta, "
                       "coalesce(st.Zaplacono, 0) AS Zaplacono FROM tblDokSprzedazy ds "
                       "CROSS JOIN LATERAL (SELECT st.Dotyczy, st.Waluta, st.Zaplacono, st.DoZaplaty "
                       "FROM tblDokSprzedazyStan st WHERE st.UID = ds.UID::text COLLATE \"C\" OFFSET 0) st "
                       "LEFT JOIN tblKlienci k ON k.IDOdbiorcy = ds.IDOdbiorcy "
                       "WHERE ds.NrMag = 1 AND ds.DataWystawienia >= ? AND ds.DataWystawienia < ? %1 "
                       "AND ds.Typ NOT IN ('Paragon', 'KorPar') AND coalesce(st.Zaplacono, 0) < st.DoZaplaty "
                       "ORDER BY ds.DataWystawienia DESC, ds.NrDokumentu DESC")
            .arg(klient ? QStringLiteral("AND ds.IDOdbiorcy = %1").arg(*klient) : QString()),
        {od, doDnia});
}

QStringList Uids(const DbRows& rows) {
    QStringList out;
    for (const DbRow& r : rows)
        out << r.str(QStringLiteral("UID")) + QLatin1Char('|') + r.str(QStringLiteral("Zaplacono"));
    return out;
}

int benchBrowser(DbConnection& db) {
    QTableWidget grid;
    QList<FieldSetup> cols;
    for (const char* f :
         {"Typ", "NrFaktury", "DataWystawienia", "TerminZaplaty", "IDOdbiorcy", "NazwaFirmy", "Zaplacono"})
        cols << FieldSetup(QString::fromLatin1(f), QString::fromLatin1(f), 12, {}, false, Qt::AlignLeft);
    const QString bare = QStringLiteral(
        "SELECT Typ, UID, NrDokumentu AS NrFaktury, DataWystawienia, TerminZaplaty, IDOdbiorcy, SposobZaplaty "
        "FROM tblDokSprzedazy WHERE NrMag = ? AND IDOdbiorcy = ? AND DataWystawienia >= ? AND DataWystawienia < ? "
        "ORDER BY DataWystawienia DESC, NrDokumentu DESC");
    const QVariantList bareArgs{1, kClient, QDate(2026, 1, 1), QDate(2027, 1, 1)};
    std::vector<double> tBrowser, tUnpaid, tHandUnpaid, tBare, qBrowser, qBare;
    int rows = 0, unpaid = 0;
    bool same = true;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        const DbRows a = PrzegladSprzedazy(db, 1, QStringLiteral("F"), kClient, QStringLiteral("2026"), std::nullopt);
        WypelnijSiatke(&grid, a, cols);
        tBrowser.push_back(t.nsecsElapsed() / 1e6);
        rows = int(a.size());
        t.restart();
        const DbRows u = PrzegladSprzedazy(db, 1, QStringLiteral("F"), kClient, QStringLiteral("2026"), 0);
        WypelnijSiatke(&grid, u, cols);
        tUnpaid.push_back(t.nsecsElapsed() / 1e6);
        unpaid = int(u.size());
        t.restart();
        const DbRows h = HandUnpaid(db, kClient, QDate(2026, 1, 1), QDate(2027, 1, 1));
        WypelnijSiatke(&grid, h, cols);
        tHandUnpaid.push_back(t.nsecsElapsed() / 1e6);
        same = same && Uids(u) == Uids(h);
        t.restart();
        const DbRows b = db.exec(bare, bareArgs);
        WypelnijSiatke(&grid, b, cols);
        tBare.push_back(t.nsecsElapsed() / 1e6);
        // The statements alone, without the grid.
        t.restart();
        PrzegladSprzedazy(db, 1, QStringLiteral("F"), kClient, QStringLiteral("2026"), std::nullopt);
        qBrowser.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        db.exec(bare, bareArgs);
        qBare.push_back(t.nsecsElapsed() / 1e6);
    }
    const double ratio = median(tBrowser) / median(tBare);
    std::printf(
        "sales browser, client %d, period 2026: %d rows in %.2f ms; bare query %.2f ms; ratio %.2f (goal <= 2)\n",
        kClient, rows, median(tBrowser), median(tBare), ratio);
    std::printf("  statements alone: browser %.2f ms, bare %.2f ms\n", median(qBrowser), median(qBare));
    const double unpaidRatio = median(tUnpaid) / median(tHandUnpaid);
    std::printf("  unpaid only: %d rows in %.2f ms; by hand %.2f ms; ratio %.2f (goal <= 2); rows %s\n", unpaid,
                median(tUnpaid), median(tHandUnpaid), unpaidRatio, same ? "equal" : "DIFFER");
    return ratio <= 2.0 && unpaidRatio <= 2.0 && same ? 0 : 1;
}

// All clients over one month: the unpaid filter against the same rows by hand, both into the same grid; the
// unfiltered list is printed beside them.
int benchUnpaidMonth(DbConnection& db) {
    // The unfiltered list has a grid of its own: emptying its thousands of rows would fall into the time of whichever
    // side filled the grid next.
    QTableWidget grid, gridAll;
    QList<FieldSetup> cols;
    for (const char* f : {"Typ", "NrFaktury", "DataWystawienia", "IDOdbiorcy", "NazwaFirmy", "Zaplacono"})
        cols << FieldSetup(QString::fromLatin1(f), QString::fromLatin1(f), 12, {}, false, Qt::AlignLeft);
    std::vector<double> tAll, tUnpaid, tHand;
    int rows = 0, unpaid = 0;
    bool same = true;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        const DbRows a =
            PrzegladSprzedazy(db, 1, QStringLiteral("F"), std::nullopt, QStringLiteral("2026-03"), std::nullopt);
        WypelnijSiatke(&gridAll, a, cols);
        tAll.push_back(t.nsecsElapsed() / 1e6);
        rows = int(a.size());
        t.restart();
        const DbRows u = PrzegladSprzedazy(db, 1, QStringLiteral("F"), std::nullopt, QStringLiteral("2026-03"), 0);
        WypelnijSiatke(&grid, u, cols);
        tUnpaid.push_back(t.nsecsElapsed() / 1e6);
        unpaid = int(u.size());
        t.restart();
        const DbRows h = HandUnpaid(db, std::nullopt, QDate(2026, 3, 1), QDate(2026, 4, 1));
        WypelnijSiatke(&grid, h, cols);
        tHand.push_back(t.nsecsElapsed() / 1e6);
        same = same && Uids(u) == Uids(h);
    }
    const double ratio = median(tUnpaid) / median(tHand);
    std::printf("all clients, period 2026-03: unfiltered %d rows in %.2f ms; unpaid %d rows in %.2f ms, by hand %.2f "
                "ms; ratio %.2f (goal <= 2); rows %s\n",
                rows, median(tAll), unpaid, median(tUnpaid), median(tHand), ratio, same ? "equal" : "DIFFER");
    return ratio <= 2.0 && same ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1)
        g_invoices = std::max(10000, QString::fromLatin1(argv[1]).toInt());
    const QByteArray what = QStringLiteral("%1 invoices with their payments").arg(g_invoices).toUtf8();
    return bench::RunOnScratchDatabase(QStringLiteral("bench_sales2"), what.constData(), build, [](DbConnection& db) {
        const int client = benchBrowser(db);
        return benchUnpaidMonth(db) | client;
    });
}
