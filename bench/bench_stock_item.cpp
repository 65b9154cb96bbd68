// One item's stock at a date, stock of all items at a date, item movement and the stock printouts' line views, over
// three years of one warehouse's receipts and FIFO issues written through the stock engine (default 100,000 document
// lines; the first argument sets the number, e.g. 1000000 or 5000000; --workers N bounds the workers of b.'s
// "with workers" pass, which otherwise runs with the server's default).
//
// The data: 10,000 items; documents of 1,000 lines each (one INSERT of the lines, one transaction, booked by the
// engine at commit), a receipt and then an issue of the same 1,000 items, alternately, dated evenly from 2024 to the
// end of 2026. Eight writers work at once (--writers N: 1, 2, 4, 5, 8 or 10), each over its own share of the
// catalogue and with its own typed document numbers, as several clerks would; issues draw FIFO, often over two
// deliveries. Every item gets the same number of receipts and issues whatever the number of writers; more writers
// only build it sooner (5,000,000 lines: 1,617 s with eight writers, 2,188 s with four; every line still written and
// booked by the engine: the booking at commit is most of the time, not the round trips).
//
// Each measurement runs the program's routine or view and the best hand-written query over the same rows, in turn,
// on one connection, and checks that both give the same rows. The routine side includes everything the program's
// callers send (the call, the item's card looked up from the code typed in any case); the bare side is given the
// item code as stored and reads the allocation rows through the index on (warehouse, card file, item code, day).
//
// a. Fn_StanMagazynuNaDzien for one item (card file and code given), for warehouse 1 and for every warehouse,
//    against the indexed sum of the item's rows grouped as the routine groups them. 50 items in turn after 50 calls
//    to warm up, so each session has made far more than five calls: a plan turned generic would show. Goal: 2.
// b. Fn_StanMagazynuNaDzien for every item, against the bare GROUP BY of the same rows, both without parallel workers,
//    then both with the server's default workers; the client gets one summary row either way (rows, quantity and
//    value), checked equal. The bare query runs as planned and with sorted grouping (enable_hashagg off, which reads
//    the stock index in order), and the better of the two counts. Goal: 1.5.
// c. wi_RuchIndeksu (the 12 months of 2025 of one item) against one indexed read of the item's rows summed by month
//    with each month's opening stock, receipts and issues told apart by the row's direction as the routine tells them
//    (a return on a sales correction is a negative issue, not a receipt); wi_RuchIndeksuDok (one month's documents of
//    one item, the month of its last movement in 2025) against the same join of its rows to their lines, documents and
//    codes starting from the index. 20 items each. Goal: 2.
// d. The stock printouts' lines (vDokumentSprzedazy_Szcz / vDokumentZakupu_Szcz: every stock printout's line view is
//    vDokumentMag_Szcz) and VAT table (vDokumentSprzedazy_VAT / vDokumentZakupu_VAT) of a 3-line issue and a 3-line
//    receipt, read as the printout reads them (every column), against a hand-written query giving every one of those
//    columns: the lines by their document's index, the card, units and batch by key, the client's own code, and the
//    purchase values summed from the line's allocation rows through their index on the line's key. Every column is
//    compared. Goal: 2. The purchase values alone (three columns of the view against the bare look-up of the
//    allocation rows) are printed beside them without a goal: the printout never reads them alone, and the view's
//    planning (every join of the line view considered, then the unused ones dropped) is most of their time.
// Times are taken at the client: statement sent, every row received. Exits 1 when a goal is missed or two sides
// differ. BENCH_EXPLAIN=1 prints the plans of the routines' own statements (auto_explain) at the end.
//
// Figures (medians, routine / bare = ratio; a and b on 30 June 2025 and 31 December 2026; 8 cores shared with other
// builders, load from `uptime` at the start of each run). Every goal met at every size, every result equal.
//   100,000 lines (load 1.9; built in 21 s, 4,759 lines/s):
//     a. warehouse 1 1.53/1.21 ms = 1.26, 1.29/0.93 = 1.39; every warehouse 1.88/1.50 = 1.26, 1.42/1.22 = 1.16
//     b. no workers 33.5/30.2 ms = 1.11, 46.6/43.4 = 1.07; with workers 32.1/29.4 = 1.09, 45.2/44.4 = 1.02
//     c. wi_RuchIndeksu 1.91/1.47 ms = 1.30; wi_RuchIndeksuDok 3.82/3.58 = 1.06
//     d. lines 5.49/4.60 ms = 1.19 (receipt 7.71/6.62 = 1.16); VAT 1.32/1.22 = 1.08 (1.69/1.69 = 1.00);
//        purchase values alone 4.17/1.32 = 3.16 (no goal)
//   1,000,000 lines (load 7.8; built in 309 s, 3,234 lines/s):
//     a. warehouse 1 1.21/0.98 ms = 1.24, 1.51/1.08 = 1.39; every warehouse 1.33/1.04 = 1.28, 1.94/1.53 = 1.27
//     b. no workers 229/226 ms = 1.01, 349/346 = 1.01; with workers 238/265 = 0.90, 310/347 = 0.89
//     c. wi_RuchIndeksu 2.62/2.08 ms = 1.26 (1.65 before the change below); wi_RuchIndeksuDok 3.21/3.29 = 0.97
//     d. lines 15.3/13.8 ms = 1.11 (receipt 14.9/13.5 = 1.10); VAT 2.19/2.18 = 1.00 (1.75/1.86 = 0.94; 5.6 before);
//        purchase values alone 5.21/2.00 = 2.61 (no goal; 10.0 before)
//   5,000,000 lines (load 5.8; built in 2,188 s, 2,285 lines/s):
//     a. warehouse 1 1.43/1.11 ms = 1.28, 2.19/1.50 = 1.46; every warehouse 1.48/1.17 = 1.27, 2.13/1.74 = 1.23
//     b. no workers 1,352/1,494 ms = 0.90, 1,904/2,447 = 0.78; with workers 1,674/1,167 = 1.43, 2,001/1,818 = 1.10
//        (with workers the bare query's own plan, parallel hash aggregation, is the better one; warehouse 1 1.55)
//     c. wi_RuchIndeksu 1.46/1.14 ms = 1.28; wi_RuchIndeksuDok 3.42/3.38 = 1.01
//     d. lines 14.5/13.3 ms = 1.09 (receipt 8.54/8.00 = 1.07); VAT 1.17/1.07 = 1.09 (0.84/1.05 = 0.79);
//        purchase values alone 3.25/0.98 = 3.31 (no goal)
// Stock of every item at a date, held to 1.5 since: the routine ran with sorted grouping only (enable_hashagg off)
// but let the planner split its ordered scan among workers (Gather Merge over a parallel index-only scan with partial
// GroupAggregate: each worker grouped its share, the leader merged and grouped again), 1.8 times the bare query at
// 1,000,000 lines. The every-item statements now run in one process, reading the stock index in order. Two runs at
// 1,000,000 lines on the kept database (a lightly optimised build, load average 40-80 from eight other builds):
//     b. no workers 318/344 ms = 0.92, 568/567 = 1.00, 500/485 = 1.03, 586/592 = 0.99;
//        477/440 = 1.09, 460/500 = 0.92, 455/420 = 1.08, 613/554 = 1.11
//        with workers 364/1,206 = 0.30, 485/1,289 = 0.38, 596/1,344 = 0.44, 595/1,405 = 0.42;
//        443/1,270 = 0.35, 387/1,411 = 0.27, 724/1,550 = 0.47, 843/1,695 = 0.50 (the bare query's best plan with
//        workers is its own parallel hash aggregation)
//   The sub-millisecond parts swung with the load: the second run missed a. warehouse 1 at 2026-12-31 (1.74/0.85 ms =
//   2.04; 1.53 in the first) and c. wi_RuchIndeksu (8.37/2.55 ms = 3.28; 1.81 in the first). The 5,000,000-line size
//   was not run again for this change (its database takes 36 minutes to build).
//   Three more runs at 1,000,000 lines (built by 4 writers in 228 s, load 6-13 on 8 cores shared with three other
//   builds), b. routine / bare, every warehouse and warehouse 1 on both days:
//     no workers 168/168 ms = 1.00, 178/181 = 0.99, 294/294 = 1.00, 334/332 = 1.01;
//                268/277 = 0.97, 288/283 = 1.02, 476/448 = 1.06, 329/313 = 1.05;
//                193/186 = 1.04, 178/175 = 1.01, 316/307 = 1.03, 332/346 = 0.96
//     with workers (server's default) 186/504 = 0.37, 193/532 = 0.36, 314/565 = 0.55, 309/558 = 0.55;
//                176/415 = 0.42, 203/494 = 0.41, 342/722 = 0.47, 382/636 = 0.60
//     with up to 4 workers (--workers 4) 173/480 = 0.36, 186/470 = 0.40, 303/462 = 0.66, 310/495 = 0.63
//   a. 1.35-1.55, c. 1.15-1.51, d. 0.99-1.09 in the first. The 5,000,000-line size was not run (see above).
// 5,000,000 lines again, built by 8 writers in 1,617 s (5,843,031 allocation rows). With every item read by one
// process whatever the session allowed, the first run missed b. with the server's default workers: every warehouse
// on 2026-12-31 2,961/1,748 ms = 1.69 (the bare query's parallel hash aggregation); and item movement, which since
// counts rows by their direction and so fetched each of the item's rows from the table, swung with the load
// (1.68, 0.97, 2.56 in three runs: 3.73/1.46 ms). What changed then is below; the runs on that code (load 5-13 on
// 8 cores shared with four other builds), routine / bare, every warehouse and warehouse 1 on both days:
//     default workers: no workers 1,492/1,484 ms = 1.01, 1,603/1,545 = 1.04, 2,646/2,528 = 1.05, 2,219/2,457 = 0.90
//                      with workers 1,545/1,755 = 0.88, 1,070/1,219 = 0.88, 1,777/1,575 = 1.13, 1,276/1,353 = 0.94
//                      a. 1.33-1.55, c. 1.27 and 1.01, d. 0.83-1.07
//                      again: no workers 1,207/1,166 = 1.04, 1,060/996 = 1.06, 1,704/1,838 = 0.93, 1,902/1,844 = 1.03
//                      with workers 1,376/1,375 = 1.00, 1,372/1,580 = 0.87, 2,482/2,247 = 1.10, 2,022/1,883 = 1.07
//                      a. 1.36-1.55, c. 1.30 and 1.01, d. 0.83-1.07
//     --workers 4:     no workers 961/958 ms = 1.00, 1,182/987 = 1.20, 1,572/1,569 = 1.00, 1,622/1,785 = 0.91
//                      with up to 4 workers 1,034/1,023 = 1.01, 1,060/1,082 = 0.98, 1,467/1,451 = 1.01,
//                      2,666/2,488 = 1.07; a. 1.23-1.55, c. 1.33 and 1.10, d. 0.98-1.08
//                      again: no workers 919/899 = 1.02, 972/952 = 1.02, 1,593/1,595 = 1.00, 1,812/1,869 = 0.97
//                      with up to 4 workers 911/961 = 0.95, 823/822 = 1.00, 1,065/1,066 = 1.00, 1,124/1,118 = 1.01
//                      a. 1.29-1.50, c. 1.33 and 1.03, d. 1.01-1.08
//   1,000,000 lines on the same code (built by 8 writers in 163 s; 228 s with four), load 7-10: every goal met,
//   every result equal; b. no workers 200/194 ms = 1.03, 252/284 = 0.89, 519/471 = 1.10, 479/521 = 0.92; with the
//   server's default workers (the ordered read by one process, below 3,000,000 rows) 282/509 = 0.55,
//   282/384 = 0.73, 485/436 = 1.11, 286/434 = 0.66; a. 1.31-1.54, c. 1.31 and 1.00, d. 0.99-1.07.
//   The plan of every item with workers, from auto_explain inside the routine: Finalize GroupAggregate -> Gather
//   Merge (2 workers planned) -> Sort -> Partial HashAggregate -> Parallel Seq Scan on tbldoktransszczdostawy.
// What changed for these goals:
// - Stock of every item at a date: the ordered read by one process up to 3,000,000 allocation rows (at 1,000,000
//   it is three times a parallel hash aggregation, whose workers' start and compilation cost more than they save);
//   beyond that, when the session allows workers, the workers share the table's read and each sums its part by item
//   in a hash table (5,843,031 rows: about 1.75 s against 2.2 s for the ordered read with two workers):
//     Finalize GroupAggregate -> Gather Merge -> Sort -> Partial HashAggregate -> Parallel Seq Scan
//   The caller's bound on workers is given back after the call.
// - The stock index carries each allocation row's direction (INCLUDE Ilosc, CenaZakupu, Rozchod): item movement
//   reads an item's months from the index alone again.
// - Item movement (wi_RuchIndeksu) read all the item's rows, to the end of its history, once per month three times
//   over (a CTE scanned 36 times); it now reads the rows up to the period's end once and sums them by month:
//     CTE r -> HashAggregate -> Index Only Scan using tbldoktransszczdostawy_stan
//        Index Cond: ((nr_mag = $2) AND (wk = $3) AND (indeksc = fn_kodkartoteki($3, $4)) AND (data < $3))
//     then a Merge Left Join of the months with r, and each month's opening stock summed from r.
// - The VAT table of the stock printouts was an aggregate over the whole line view (2.2-5.7 times its hand-written
//   sum at 100,000 and 1,000,000 lines, the planning of the line view's joins); it now sums the lines' values from
//   the lines and their allocation rows:
//     GroupAggregate -> Nested Loop
//        -> Bitmap Heap Scan on tbldoktransszcz s (Bitmap Index Scan on tbldoktransszcz_uid_maintab)
//        -> Aggregate -> Index Scan using tbldoktransszczdostawy_linia  Index Cond: (liniac = (s.uid)::text)
//   The line view joins the header and the card as outer joins on their keys and the client's code as one
//   aggregated row, so a reader of a few columns reads only what those need (purchase values alone: 10 times the
//   hand-written look-up at 1,000,000 lines before, 2.4-3.6 times now, the rest being the view's planning).
// - The plans the earlier changes made, as EXPLAIN shows them at 5,000,000 lines:
//   one item:  GroupAggregate -> Nested Loop -> Seq Scan on tslmagazyn, Index Only Scan using
//              tbldoktransszczdostawy_stan  Index Cond: ((nr_mag = 1) AND (wk = 1) AND (indeksc = 'T000038'::text)
//              AND (data <= '2025-06-30'::date))  (0.73 ms inside the routine)
//   every item (server's default workers): Finalize GroupAggregate -> Gather Merge -> Partial GroupAggregate ->
//              Parallel Index Only Scan using tbldoktransszczdostawy_stan  Index Cond: (data <= '2025-06-30'::date)
//   the month's documents: Index Scan using tbldoktransszczdostawy_stan (nr_mag, wk, indeksc = fn_kodkartoteki(..),
//              data range), then the lines, documents and codes by their keys.
//   the lines view: the line's cost by Index Scan using tbldoktransszczdostawy_linia  Index Cond: (liniac =
//              (s.uid)::text). At 1,000,000 and 5,000,000 lines, where every other document has 1,000 lines, both
//              the view and the hand-written query are planned for such a document (a hash join of the catalogue),
//              which a 3-line document does not need: both sides pay it alike.
//
// Run it against the test cluster:  build/tests/kalvero_testdb start &&
//     build/bench/bench_stock_item [lines] [--keep] [--writers N] [--workers N]
// It works in a database of its own, made from the cluster's template and dropped at the end; with --keep the data
// are built once into a database left in place (bench_stock_item_kept_<lines>_<writers>w) and reused by later runs,
// upgraded to the program's current schema and routines (a build cut short is built again). `kalvero_testdb start`
// throws the cluster away: to keep such a database while tests run, give the benchmark a cluster of its own
// (KALVERO_TEST_CLUSTER_DIR=/tmp/<folder> for both commands). The 5,000,000-line database takes about 6 GB: drop it
// when done.
#include "BenchCompareRows.h"
#include "BenchData.h"
#include "BenchScratchDb.h"
#include "U_DbConnection.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <libpq-fe.h>
#include <mutex>
#include <thread>
#include <vector>

using namespace kalvero;
using kalvero::bench::median;

namespace {

constexpr int kItems = 10000;
constexpr int kDocLines = 1000;
constexpr int kFirstDay = 0; // 2024-01-01
constexpr int kDays = 1095;  // to 2026-12-30
constexpr int kRuns = 5;
int g_lines = 100000;
// Workers the "with workers" pass of b. allows (--workers N); the server's default when not given.
int g_workers = -1;
// Writers of the data (--writers N).
int g_writers = 8;

QString itemCode(int i) {
    return QStringLiteral("T%1").arg(i, 6, 10, QLatin1Char('0'));
}

// Writer `w` (0-based) writes its documents over items w*R+1 .. (w+1)*R: receipt and issue of the same 1,000 items,
// the next pair moving on by 1,000 items round the writer's range.
void writeDocuments(const QString& database, int w, int docs, std::atomic<long long>& written) {
    DbConnection db;
    db.open(test::TestServer::adminParams(database));
    const int range = kItems / g_writers;
    for (int j = 0; j < docs; ++j) {
        const bool receipt = j % 2 == 0;
        const QString uid = QStringLiteral("{B-%1-%2}").arg(w).arg(j);
        const QDate day = QDate(2024, 1, 1).addDays(kFirstDay + qint64(j) * kDays / std::max(1, docs - 1));
        DbTransaction tx(db);
        db.exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, "
                               "Waluta) VALUES (?, 1, ?, ?, ?, 1, 'ZŁ')"),
                {uid, receipt ? 101 : 201, w * 1000000 + j + 1, day});
        // Receipts bring 10 to 19 units at a price of their own; issues take 2 to 10, never more than the receipt
        // just before them brought.
        db.exec(QStringLiteral(
                    "INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT) "
                    "SELECT ?, 1, 'T' || lpad(x.i::text, 6, '0'), "
                    "       CASE WHEN ? THEN 10 + (x.i * 7 + ?) % 10 ELSE 2 + (x.i * 3 + ?) % 9 END, "
                    "       CASE WHEN ? THEN round(1 + ((x.i * 13 + ?) % 997) / 10.0, 2) ELSE 25 END, 0, '23' "
                    "  FROM (SELECT ? + 1 + ((? * 1000 + t) % ?) AS i FROM generate_series(0, 999) t) x ORDER BY x.i"),
                {uid, receipt, j, j, receipt, j, w * range, j / 2, range});
        tx.commit();
        written += kDocLines;
    }
}

void build(DbConnection& db) {
    db.execScript(bench::Slowniki(bench::kVat23, bench::kMagazyn, bench::kJednostkaCala) +
                  bench::KodyDok({bench::kKodPZ, bench::kKodWZ}) + QStringLiteral(R"(
        INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy) VALUES (1, 'Firma');
        INSERT INTO tblOkresySpraw (Symbol, DataOd, DataDo) VALUES ('R2025', '2025-01-01', '2025-12-31');
        INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT)
            SELECT 1, 'T' || lpad(i::text, 6, '0'), 'Towar ' || i, 1, 'Towary', 'szt', '23'
              FROM generate_series(1, 10000) i;
    )"));
    const int docs = std::max(2, g_lines / kDocLines / g_writers);
    std::atomic<long long> written{0};
    std::mutex m;
    QString failure;
    std::vector<std::thread> writers;
    const QString database = db.databaseName();
    QElapsedTimer t;
    t.start();
    for (int w = 0; w < g_writers; ++w)
        writers.emplace_back([&, w] {
            try {
                writeDocuments(database, w, docs, written);
            } catch (const EDatabaseError& e) {
                std::lock_guard<std::mutex> lock(m);
                failure = e.allDescriptions();
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> lock(m);
                failure = QString::fromUtf8(e.what());
            }
        });
    // Progress every minute, for the large builds.
    std::thread progress([&] {
        long long last = 0;
        while (written < static_cast<long long>(docs) * g_writers * kDocLines) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            {
                std::lock_guard<std::mutex> lock(m);
                if (!failure.isEmpty())
                    return;
            }
            if (t.elapsed() / 60000 > last) {
                last = t.elapsed() / 60000;
                std::printf("  %lld lines in %.0f s (%.0f lines/s)\n", static_cast<long long>(written),
                            t.elapsed() / 1000.0, written * 1000.0 / double(t.elapsed()));
                std::fflush(stdout);
            }
        }
    });
    for (std::thread& th : writers)
        th.join();
    {
        std::lock_guard<std::mutex> lock(m);
        if (failure.isEmpty())
            written = static_cast<long long>(docs) * g_writers * kDocLines; // lets the progress thread end
    }
    progress.join();
    if (!failure.isEmpty())
        throw std::runtime_error(failure.toStdString());
    std::printf("  %lld lines through the engine in %.1f s: %.0f lines/s with %d writers\n",
                static_cast<long long>(written), t.elapsed() / 1000.0, written * 1000.0 / double(t.elapsed()),
                g_writers);

    // The printouts' documents: an issue of 3 items drawing on older deliveries and a receipt of 3 items.
    DbTransaction tx(db);
    db.exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, "
                           "Waluta) VALUES ('{WYDR-WZ}', 1, 201, 9000001, '2026-12-31', 1, 'ZŁ'), "
                           "('{WYDR-PZ}', 1, 101, 9000002, '2026-12-31', 1, 'ZŁ')"));
    db.exec(QStringLiteral("INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, "
                           "UpustProcent) "
                           "SELECT '{WYDR-WZ}', 1, s.Indeks, least(s.Stan, 25), 30, 36.9, '23', 5 "
                           "  FROM (SELECT Indeks, sum(BO + PR) AS Stan FROM tblKartStanB "
                           "         WHERE Indeks IN ('T000011', 'T002512', 'T007013') GROUP BY Indeks) s "
                           "UNION ALL SELECT '{WYDR-PZ}', 1, i, 12, 4.5, 5.54, '23', NULL "
                           "  FROM unnest(ARRAY['T000021', 'T005022', 'T009023']) i"));
    tx.commit();
    db.execScript(QStringLiteral("VACUUM ANALYZE"));
}

// The arguments of one call on each side.
struct Call {
    QVariantList ours;
    QVariantList bare;
};

struct Options {
    int warm = 1;    // untimed passes over the calls first
    int runs = 1;    // timed passes
    double goal = 2; // the ratio not to exceed; 0: printed for information only
    // The bare query is also run under each of these settings ("enable_hashagg = off"), untimed SET and RESET around
    // it; its best median counts.
    QStringList bareSettings;
};

// Both sides for each call in turn; medians compared and rows checked equal.
int compare(DbConnection& db, const QString& name, const QString& ours, const QString& bare,
            const std::vector<Call>& calls, const Options& o = {}) {
    const QStringList settings = QStringList{QString()} + o.bareSettings;
    std::vector<double> a;
    std::vector<std::vector<double>> b(settings.size());
    bool same = true;
    QString differs;
    qsizetype rowsCompared = 0;
    for (int pass = 0; pass < o.warm + o.runs; ++pass)
        for (const Call& c : calls) {
            double ma = 0;
            const QStringList ra = bench::RowsOf(db, ours, ma, c.ours);
            rowsCompared += ra.size();
            if (pass >= o.warm)
                a.push_back(ma);
            for (qsizetype k = 0; k < settings.size(); ++k) {
                if (!settings[k].isEmpty())
                    db.exec(QStringLiteral("SET ") + settings[k]);
                double mb = 0;
                const QStringList rb = bench::RowsOf(db, bare, mb, c.bare);
                if (!settings[k].isEmpty())
                    db.exec(QStringLiteral("RESET ") + settings[k].section(QLatin1Char(' '), 0, 0));
                if (ra != rb && same) {
                    same = false;
                    differs = ra.mid(0, 3).join(QLatin1Char(' ')) + QStringLiteral("\n  bare: ") +
                              rb.mid(0, 3).join(QLatin1Char(' '));
                }
                if (pass >= o.warm)
                    b[k].push_back(mb);
            }
        }
    if (rowsCompared == 0) {
        same = false;
        differs = QStringLiteral("no rows to compare");
    }
    const double ma = median(a);
    qsizetype best = 0;
    for (qsizetype k = 1; k < settings.size(); ++k)
        if (median(b[k]) < median(b[best]))
            best = k;
    const double mb = median(b[best]);
    std::printf("  %-46s %9.3f ms   bare %9.3f ms   ratio %5.2f %s   %s%s\n", qPrintable(name), ma, mb, ma / mb,
                o.goal > 0 ? qPrintable(QStringLiteral("(goal <= %1)").arg(o.goal)) : "(no goal) ",
                same ? "equal" : "DIFFER",
                settings.size() > 1 ? qPrintable(QStringLiteral("   best bare: %1 (as planned: %2 ms)")
                                                     .arg(best ? settings[best] : QStringLiteral("as planned"))
                                                     .arg(median(b[0]), 0, 'f', 3))
                                    : "");
    std::fflush(stdout);
    if (!same)
        std::fprintf(stderr, "  %s\n", qPrintable(differs));
    return same && (o.goal <= 0 || ma <= o.goal * mb) ? 0 : 1;
}

// The codes of `count` items spread over every writer's range, the same on every run.
QStringList items(int count) {
    QStringList out;
    for (int k = 0; k < count; ++k)
        out << itemCode(1 + (k * 7919 + 37) % kItems);
    return out;
}

// The routine is given the code in lower case, as a user may type it; the bare query the stored code.
int oneItem(DbConnection& db) {
    std::printf("a. stock of one item at a date (50 items, after 50 calls)\n");
    int rc = 0;
    const QString bare = QStringLiteral(
        "SELECT a.Nr_Mag, a.WK, a.IndeksC, sum(a.Ilosc), round(sum(a.Ilosc * a.CenaZakupu), 4) "
        "FROM tblDokTransSzczDostawy a WHERE a.Nr_Mag %1 AND a.WK = 1 AND a.IndeksC = ? AND a.Data <= ?::date "
        "GROUP BY a.Nr_Mag, a.WK, a.IndeksC HAVING sum(a.Ilosc) <> 0 OR sum(a.Ilosc * a.CenaZakupu) <> 0 "
        "ORDER BY a.Nr_Mag");
    const QString ours = QStringLiteral("SELECT Nr_Mag, WK, Indeks, Ilosc, Wartosc FROM "
                                        "Fn_StanMagazynuNaDzien(%1, ?::date, 1, ?) ORDER BY Nr_Mag");
    for (const char* day : {"2025-06-30", "2026-12-31"}) {
        const QString d = QString::fromLatin1(day);
        std::vector<Call> calls;
        for (const QString& ix : items(50))
            calls.push_back({{d, ix.toLower()}, {ix, d}});
        rc |=
            compare(db, QStringLiteral("warehouse 1, %1").arg(d), ours.arg(1), bare.arg(QStringLiteral("= 1")), calls);
        rc |= compare(db, QStringLiteral("every warehouse, %1").arg(d), ours.arg(QStringLiteral("NULL")),
                      bare.arg(QStringLiteral("= ANY (ARRAY(SELECT Nr_Mag FROM tslMagazyn))")), calls);
    }
    return rc;
}

int allItems(DbConnection& db) {
    std::printf("b. stock of every item at a date (median of %d)\n", kRuns);
    int rc = 0;
    const QString ours = QStringLiteral("SELECT count(*), sum(Ilosc), sum(Wartosc) FROM Fn_StanMagazynuNaDzien(%1, "
                                        "?::date)");
    const QString bare = QStringLiteral(
        "SELECT count(*), sum(x.il), sum(x.w) FROM (SELECT sum(a.Ilosc) AS il, round(sum(a.Ilosc * a.CenaZakupu), 4) "
        "AS w FROM tblDokTransSzczDostawy a WHERE a.Data <= ?::date %1 GROUP BY a.Nr_Mag, a.WK, a.IndeksC "
        "HAVING sum(a.Ilosc) <> 0 OR sum(a.Ilosc * a.CenaZakupu) <> 0) x");
    Options agg;
    agg.runs = kRuns;
    agg.goal = 1.5;
    agg.bareSettings = QStringList{QStringLiteral("enable_hashagg = off")};
    for (const bool parallel : {false, true}) {
        if (!parallel)
            db.exec(QStringLiteral("SET max_parallel_workers_per_gather = 0"));
        else if (g_workers < 0)
            db.exec(QStringLiteral("RESET max_parallel_workers_per_gather"));
        else
            db.exec(QStringLiteral("SELECT set_config('max_parallel_workers_per_gather', ?, false)"),
                    {QString::number(g_workers)});
        const QString mode = !parallel       ? QStringLiteral("no workers")
                             : g_workers < 0 ? QStringLiteral("with workers")
                                             : QStringLiteral("with up to %1 workers").arg(g_workers);
        for (const char* day : {"2025-06-30", "2026-12-31"}) {
            const QString d = QString::fromLatin1(day);
            rc |= compare(db, QStringLiteral("every warehouse, %1, %2").arg(d, mode), ours.arg(QStringLiteral("NULL")),
                          bare.arg(QString()), {{{d}, {d}}}, agg);
            rc |= compare(db, QStringLiteral("warehouse 1, %1, %2").arg(d, mode), ours.arg(1),
                          bare.arg(QStringLiteral("AND a.Nr_Mag = 1")), {{{d}, {d}}}, agg);
        }
    }
    db.exec(QStringLiteral("RESET max_parallel_workers_per_gather"));
    return rc;
}

int movement(DbConnection& db) {
    std::printf("c. item movement (20 items, after 20 calls)\n");
    std::vector<Call> year, month;
    for (const QString& ix : items(20)) {
        year.push_back({{ix.toLower()}, {ix}});
        // The month of the item's last movement in 2025, so that there are documents to list.
        const QVariant m = db.scalar(QStringLiteral("SELECT extract(month FROM max(Data))::integer FROM "
                                                    "tblDokTransSzczDostawy WHERE Nr_Mag = 1 AND WK = 1 AND "
                                                    "IndeksC = ? AND Data BETWEEN '2025-01-01' AND '2025-12-31'"),
                                     {ix});
        if (!m.isNull())
            month.push_back({{ix.toLower(), m}, {ix, m, m}});
    }
    int rc = compare(db, QStringLiteral("wi_RuchIndeksu, 12 months"),
                     QStringLiteral("SELECT Mies, Poczatek, Przychod, Rozchod FROM wi_RuchIndeksu('R2025', 1, 1, ?) "
                                    "ORDER BY Lp"),
                     QStringLiteral(R"(
        WITH r AS (SELECT date_trunc('month', a.Data)::date AS mies, sum(a.Ilosc) AS n,
                          sum(a.Ilosc) FILTER (WHERE NOT a.Rozchod) AS p, -sum(a.Ilosc) FILTER (WHERE a.Rozchod) AS r
                     FROM tblDokTransSzczDostawy a
                    WHERE a.Nr_Mag = 1 AND a.WK = 1 AND a.IndeksC = ? AND a.Data <= '2025-12-31'
                    GROUP BY 1)
        SELECT extract(month FROM m.od)::integer, coalesce((SELECT sum(r.n) FROM r WHERE r.mies < m.od), 0),
               coalesce(x.p, 0), coalesce(x.r, 0)
          FROM (SELECT g::date AS od FROM generate_series(date '2025-01-01', date '2025-12-01', interval '1 month') g) m
          LEFT JOIN r x ON x.mies = m.od
         ORDER BY m.od)"),
                     year);
    rc |= compare(db, QStringLiteral("wi_RuchIndeksuDok, one month"),
                  QStringLiteral("SELECT UID, Symbol, KodDok, Data_wystawienia, Przychod, Rozchod FROM "
                                 "wi_RuchIndeksuDok(1, 1, ?, ?, 2025)"),
                  QStringLiteral(R"(
        SELECT d.UID, (c.Symbol || ' ' || coalesce(d.Prefix, '') || d.Nr_dokum || coalesce(d.Suffix, ''))::varchar,
               d.KodDok, d.Data_wystawienia::date, sum(a.Ilosc) FILTER (WHERE a.Ilosc > 0),
               -sum(a.Ilosc) FILTER (WHERE a.Ilosc < 0)
          FROM tblDokTransSzczDostawy a
          JOIN tblDokTransSzcz l ON l.UID = a.UID_Linii
          JOIN tblDokTrans d ON d.UID = l.UID_MainTab
          JOIN tslKodyDok c ON c.Nr_Mag = d.Nr_Mag AND c.KodDok = d.KodDok
         WHERE a.Nr_Mag = 1 AND a.WK = 1 AND a.IndeksC = ? AND a.Data >= make_date(2025, ?, 1)
           AND a.Data < make_date(2025, ?, 1) + interval '1 month'
         GROUP BY d.UID, c.Symbol, d.Prefix, d.Nr_dokum, d.Suffix, d.KodDok, d.Data_wystawienia
         ORDER BY d.Data_wystawienia, d.KodDok, d.Nr_dokum)"),
                  month);
    return rc;
}

// Every column the printout reads, written directly: the document's lines by their index, the card by its key, the
// unit's precision and the batch by key, the client's own item code by (client, item), the VAT rate once per line,
// and the purchase cost of each line summed from its allocation rows through their index on the line's key.
const char* const kLinieRecznie = R"(
    SELECT s.UID, s.UID_MainTab, s.WK, s.Indeks, ko.KWiU, ko.Nazwa, abs(s.IloscBrutto), abs(s.IloscNetto), ko.JM,
           c.netto, c.netto, round(c.netto * abs(s.IloscBrutto), 2), s.VAT, c.brutto, c.brutto,
           round(c.netto * abs(s.IloscBrutto), 2) + round(round(c.netto * abs(s.IloscBrutto), 2) * v.st / 100, 2),
           round(c.brutto * abs(s.IloscBrutto), 2), coalesce(s.UpustProcent, 0), dt.Waluta,
           least(greatest(coalesce(jm.Precyzja, 0), 0), 3)::integer, z.cena, z.netto,
           round(z.cena * (100 + v.st) / 100, 2), z.netto + round(z.netto * v.st / 100, 2),
           round(round(z.cena * (100 + v.st) / 100, 2) * abs(s.IloscBrutto), 2),
           s.Kolor, s.TerminPrzydDoSpoz, s.NrZlecenia, s.NrZezwSanepidu, ko.KodKreskowy, s.Regal,
           row_number() OVER (ORDER BY s.Aktualizacja, s.UID) AS lp, s.Aktualizacja,
           coalesce(nullif(s.IndeksKlienta, ''), oi.ObcyIndeks::varchar), coalesce(oi.ObcyIndeksNazwa, ko.Nazwa),
           coalesce(oi.ObcyIndeksJM, ko.JM),
           coalesce(abs(s.IloscKlienta), CASE WHEN oi.ObcyPrzelicznikJM > 0 AND oi.ObcyMianownikJM > 0
                    THEN round(abs(s.IloscBrutto) * oi.ObcyPrzelicznikJM / oi.ObcyMianownikJM, 3) END, abs(s.IloscBrutto)),
           least(greatest(coalesce(jm.Precyzja, 0), 0), 3)::integer,
           least(greatest(coalesce(jmo.Precyzja, CASE WHEN oi.ObcyPrzelicznikJM > 0 THEN 3 END, jm.Precyzja, 0), 0),
                 3)::integer,
           coalesce(kb.NrPartii, s.NrPartiiWpr)
      FROM tblDokTransSzcz s
      JOIN tblDokTrans dt ON dt.UID = s.UID_MainTab
      JOIN tblKartOp ko ON ko.WK = s.WK AND ko.Indeks = s.Indeks
      LEFT JOIN tslJednostkaMiary jm ON jm.JM = ko.JM
      LEFT JOIN LATERAL (SELECT o.ObcyIndeks, o.ObcyIndeksNazwa, o.ObcyIndeksJM, o.ObcyPrzelicznikJM, o.ObcyMianownikJM
                           FROM tslObceIndeksy o
                          WHERE o.IDOdbiorcy = dt.IDOdbiorcy AND o.WK = s.WK AND o.NaszIndeks = s.Indeks AND o.Aktualny
                          ORDER BY o.ID DESC LIMIT 1) oi ON true
      LEFT JOIN tslJednostkaMiary jmo ON jmo.JM = oi.ObcyIndeksJM
      LEFT JOIN tblKartStanB kb ON kb.UID_MainTab = s.WybranaDostawaUID
     CROSS JOIN LATERAL (SELECT Fn_StawkaVAT(s.VAT) AS st OFFSET 0) v
     CROSS JOIN LATERAL (SELECT round(s.Cena * (100 - coalesce(s.UpustProcent, 0)) / 100, 2) AS netto,
                                round(s.CenaBrutto * (100 - coalesce(s.UpustProcent, 0)) / 100, 2) AS brutto) c
     CROSS JOIN LATERAL (SELECT abs(sum(a.Ilosc * a.CenaZakupu)) AS koszt FROM tblDokTransSzczDostawy a
                          WHERE a.LiniaC = s.UID::text) a
     CROSS JOIN LATERAL (SELECT CASE WHEN a.koszt IS NOT NULL AND s.IloscBrutto <> 0
                                     THEN round(a.koszt / abs(s.IloscBrutto), 4)
                                     ELSE coalesce(s.CenaZakupu, s.Cena) END AS cena,
                                round(coalesce(a.koszt, coalesce(s.CenaZakupu, s.Cena) * abs(s.IloscBrutto)), 2) AS netto) z
     WHERE s.UID_MainTab = ? ORDER BY s.WK, s.Indeks, lp)";
// The purchase values alone, through the same index.
const char* const kZakupRecznie = R"(
    SELECT s.UID, CASE WHEN a.koszt IS NOT NULL AND s.IloscBrutto <> 0 THEN round(a.koszt / abs(s.IloscBrutto), 4)
                       ELSE coalesce(s.CenaZakupu, s.Cena) END,
           round(coalesce(a.koszt, coalesce(s.CenaZakupu, s.Cena) * abs(s.IloscBrutto)), 2)
      FROM tblDokTransSzcz s
     CROSS JOIN LATERAL (SELECT abs(sum(a.Ilosc * a.CenaZakupu)) AS koszt FROM tblDokTransSzczDostawy a
                          WHERE a.LiniaC = s.UID::text) a
     WHERE s.UID_MainTab = ? ORDER BY s.WK, s.Indeks)";
// The VAT table: the document's and the purchase net sums per rate and their gross sums.
const char* const kVatRecznie = R"(
    SELECT s.UID_MainTab, s.VAT, sum(x.netto), sum(x.netto) + round(sum(x.netto) * Fn_StawkaVAT(s.VAT) / 100, 2),
           sum(x.zakup), sum(x.zakup) + round(sum(x.zakup) * Fn_StawkaVAT(s.VAT) / 100, 2)
      FROM tblDokTransSzcz s
     CROSS JOIN LATERAL (SELECT abs(sum(a.Ilosc * a.CenaZakupu)) AS koszt FROM tblDokTransSzczDostawy a
                          WHERE a.LiniaC = s.UID::text) a
     CROSS JOIN LATERAL (SELECT round(round(s.Cena * (100 - coalesce(s.UpustProcent, 0)) / 100, 2) * abs(s.IloscBrutto),
                                      2) AS netto,
                                round(coalesce(a.koszt, coalesce(s.CenaZakupu, s.Cena) * abs(s.IloscBrutto)), 2) AS zakup) x
     WHERE s.UID_MainTab = ?
     GROUP BY s.UID_MainTab, s.VAT ORDER BY s.UID_MainTab, s.VAT)";

int printouts(DbConnection& db) {
    std::printf("d. the stock printouts' line views, a 3-line document (20 reads after 20)\n");
    struct Case {
        const char* doc;
        const char* lines;
        const char* vat;
    };
    int rc = 0;
    for (const Case& c : {Case{"{WYDR-WZ}", "vDokumentSprzedazy_Szcz", "vDokumentSprzedazy_VAT"},
                          Case{"{WYDR-PZ}", "vDokumentZakupu_Szcz", "vDokumentZakupu_VAT"}}) {
        const std::vector<Call> calls(20, Call{{QString::fromLatin1(c.doc)}, {QString::fromLatin1(c.doc)}});
        const QString doc = QString::fromLatin1(c.doc);
        // The printout reads every column; the purchase values alone show what their look-up costs.
        Options info;
        info.goal = 0;
        rc |= compare(db, QStringLiteral("%1, %2").arg(QLatin1String(c.lines), doc),
                      QStringLiteral("SELECT * FROM %1 WHERE UID_MainTab = ? ORDER BY WK, Indeks, LP")
                          .arg(QLatin1String(c.lines)),
                      QString::fromUtf8(kLinieRecznie), calls);
        rc |= compare(db, QStringLiteral("  its purchase values, %1").arg(doc),
                      QStringLiteral("SELECT UID, CenaZakupu, WartoscZakupuNetto FROM %1 WHERE UID_MainTab = ? "
                                     "ORDER BY WK, Indeks, LP")
                          .arg(QLatin1String(c.lines)),
                      QString::fromUtf8(kZakupRecznie), calls, info);
        rc |= compare(db, QStringLiteral("%1, %2").arg(QLatin1String(c.vat), doc),
                      QStringLiteral("SELECT * FROM %1 WHERE UID_MainTab = ? ORDER BY UID_MainTab, VAT")
                          .arg(QLatin1String(c.vat)),
                      QString::fromUtf8(kVatRecznie), calls);
    }
    return rc;
}

// The plans the server chose for the routines' own statements, from auto_explain's notices.
void explainPlans(DbConnection& db) {
    std::printf("plans:\n");
    PQsetNoticeProcessor(
        db.nativeHandle(), [](void*, const char* message) { std::printf("%s", message); }, nullptr);
    db.execScript(QStringLiteral("LOAD 'auto_explain'; SET auto_explain.log_min_duration = 0; "
                                 "SET auto_explain.log_nested_statements = on; SET auto_explain.log_level = notice"));
    for (const char* sql :
         {"SELECT count(*) FROM Fn_StanMagazynuNaDzien(1, '2025-06-30', 1, 't000038')",
          "SELECT count(*) FROM Fn_StanMagazynuNaDzien(NULL, '2025-06-30')",
          "SELECT count(*) FROM Fn_StanMagazynuNaDzien(1, '2025-06-30')",
          "SELECT count(*) FROM wi_RuchIndeksu('R2025', 1, 1, 't000038')",
          "SELECT count(*) FROM wi_RuchIndeksuDok(1, 1, 't000038', 6, 2025)",
          "SELECT * FROM vDokumentSprzedazy_Szcz WHERE UID_MainTab = '{WYDR-WZ}' ORDER BY WK, Indeks, LP",
          "SELECT * FROM vDokumentSprzedazy_VAT WHERE UID_MainTab = '{WYDR-WZ}' ORDER BY UID_MainTab, VAT"}) {
        std::printf("-- %s\n", sql);
        db.exec(QString::fromLatin1(sql));
    }
    db.execScript(QStringLiteral("SET auto_explain.log_min_duration = -1"));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--workers") && i + 1 < args.size())
            g_workers = std::max(0, args[++i].toInt());
        else if (args[i] == QStringLiteral("--writers") && i + 1 < args.size()) {
            // Each writer's share of the catalogue holds a whole document's items.
            const int n = args[++i].toInt();
            if (n < 1 || kItems % n != 0 || kItems / n < kDocLines) {
                std::fprintf(stderr, "--writers: 1, 2, 4, 5, 8 or 10\n");
                return 2;
            }
            g_writers = n;
        } else if (args[i] != QStringLiteral("--keep"))
            g_lines = std::max(8000, args[i].toInt());
    }
    const auto measure = [](DbConnection& db) {
        // A look at the data by hand before measuring: BENCH_PAUSE=<seconds>.
        if (const int pause = qEnvironmentVariableIntValue("BENCH_PAUSE"); pause > 0) {
            std::printf("database %s kept for %d s\n", qPrintable(db.databaseName()), pause);
            std::fflush(stdout);
            std::this_thread::sleep_for(std::chrono::seconds(pause));
        }
        std::printf("%d document lines, %d allocation rows, %d deliveries\n",
                    db.scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzcz")).toInt(),
                    db.scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzczDostawy")).toInt(),
                    db.scalar(QStringLiteral("SELECT count(*) FROM tblKartStanB")).toInt());
        int rc = oneItem(db);
        rc |= allItems(db);
        rc |= movement(db);
        rc |= printouts(db);
        if (qEnvironmentVariableIsSet("BENCH_EXPLAIN"))
            explainPlans(db);
        return rc;
    };
    if (args.contains(QStringLiteral("--keep")))
        return bench::RunOnKeptDatabase(
            QStringLiteral("bench_stock_item_kept_%1_%2w").arg(g_lines).arg(g_writers),
            "three years of one warehouse through the engine", build,
            [](DbConnection& db) { db.execScript(QStringLiteral("VACUUM ANALYZE")); }, measure);
    return bench::RunOnScratchDatabase(QStringLiteral("bench_stock_item"),
                                       "three years of one warehouse through the engine", build, measure);
}
