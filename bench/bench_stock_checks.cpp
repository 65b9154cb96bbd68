// The checks the server makes of every line written, while the tables are young and once they hold a catalogue:
//
// 1. A receipt of 5,000 new cards in a fresh database: the cards, the header and the lines in one transaction, then
//    its commit (the booking). Each run on a database copied just before from one template. Against the same save
//    with every check forced through its key's index (sequential and bitmap scans off for the transaction, and the
//    item's byte-key index led by the code, so the card file alone is no condition an index serves). Goal: the line
//    INSERT and the commit each within 2 times (median of the runs).
// 2. A line INSERT among a few hundred documents: 250 receipts of 4 lines each written through the engine and
//    vacuumed and analysed, then a document of 1,000 lines inserted on a new connection (its checks planned anew) and
//    rolled back. Against the minimal writes of the same lines on a new connection, the hand side a person would
//    write and which the engine's changes do not move: the same rows inserted with the engine's triggers not firing
//    (session_replication_role = replica; the foreign keys fire), the document's kept line count set, and every check
//    through its key's index (sequential and bitmap scans off, no compiling). The header is written through the
//    engine on both sides, before the time. Goal: within 2 times (median of the paired ratios, the side that goes
//    first taking turns). (Before, the hand side was the engine itself with scans off, so a slower engine moved both
//    sides: a sabotage of 2 ms a line left it at 1.06.)
// 3. An opening balance of 20,000 distinct items (a whole catalogue) in one document: it must be saved, and it may
//    hold no more than 256 of the server's advisory locks while it books (a server as installed has room for 6,400
//    locks of all its sessions together: 64 a connection, 100 connections).
//
// 4. A receipt of 2,000 lines of existing cards: its save (the lines' INSERT and the commit that books them) and its
//    deletion (the header's DELETE, booked at once), against the minimal writes of the same rows: the header written
//    before the timing on both sides, then the lines, the document's kept line count, the 2,000 deliveries and their
//    allocation rows (as the engine's save left them, taken from a save before the runs) inserted directly with the
//    engine's triggers off (the foreign keys stay on) and committed; the deletion deletes the same rows the same way.
//    Goal: each within 2 times (median of the runs' paired ratios; the ratio of the medians printed beside it).
// 5. Deleting receipts of 200, 2,000 and 20,000 lines (the header's DELETE, booked at once), with custom plans (each
//    deletion on connections of their own, warmed by one deletion first: every statement of the booking planned for
//    its values) and with generic ones (plan_cache_mode = force_generic_plan on a connection kept through the runs:
//    the plans a session keeps after five saves), on young tables (analysed after the receipts' rows were deleted
//    but before they were vacuumed, so the planner reckons them empty however they grow) and on grown ones (three
//    other receipts of 20,000 lines in them, vacuumed and analysed). Against the minimal deletion of the same rows:
//    the allocation rows and deliveries by the lines' keys through their indexes, the kept line count and the header
//    (its lines go by the foreign key), the engine's triggers not firing, on a connection of its own. An engine
//    deletion still running after 120 s is cancelled and counted as a miss. Goal: within 2 times (median of the paired
//    ratios) at every size, plan and age.
//
// Arguments name the parts to run ("bench_stock_checks 2 4"); none runs all five.
// Exits 1 on a miss or a failed save, 2 when anything else failed. Needs the test cluster: kalvero_testdb start.
//
// Recorded 16 Dec 2026, load average 24-36 on 8 cores (seven other helpers' builds and tests), medians:
//   before (the same statements in psql on a scratch server as installed, 100 connections, 64 locks each):
//     1. INSERT 7,739 ms, commit 20,054 ms: the item check of every line took the byte-key index with the card file
//        as its only condition and compared the code with every card;
//     2. 338 ms, the document check a scan of the 250 documents (about 230 ms with the index);
//     3. refused at its commit: out of shared memory (20,000 advisory locks);
//     4. the receipt's commit 854-1,312 ms and its deletion 1,493-2,197 ms, booked line by line.
//   after (this benchmark, the migration as kept): 1. INSERT 1,371 / 1,129 ms (1.21), commit 2,063 / 1,897 ms
//     (1.09); 2. 698 / 331 ms (2.11): missed, the document check still scans the 250 documents; 3. saved in 15.3 s
//     holding 256 advisory locks; 4. save 840 / 620 ms (paired 1.30), deletion 530 / 162 ms (paired 2.95): missed,
//     the row triggers of 2,000 deleted lines and the queue's reading take about as long as the minimal writes, and
//     the deletion of 2,000 deliveries fires their foreign keys' checks one by one on both sides.
//   A lever measured and not kept: the case-insensitive comparison reckoned by the planner at 25 times an operator
//     (its true cost is about 75 times) took the document check through the index from a few dozen documents on
//     (2. 544 / 528 ms, 1.03), but it changes the reckoning of every query comparing such keys; the FIFO benchmark
//     at 20,000 lines gave 1.49 and 1.42 (one statement) and 1.59 and 1.70 (a statement a line) with it against 1.32
//     and 1.34 without, one run each at load 30-36: not clear through the load, and too wide a change to keep on it.
//
// Recorded again 16 Dec 2026, the benchmark and the test server pinned to the same two cores (taskset -c 6,7), three
// runs of each figure, load average 9-17 on 8 cores (the other helpers' builds and tests):
//   before (the stock engine as it was, the whole benchmark three times): 2. 1.73, 1.53, 1.53; 4. save paired 1.45,
//     1.44, 1.69, deletion paired 3.11, 4.91, 3.65 (436-756 ms against 140-156 ms); 3. held 257 advisory locks,
//     one above its goal, in every run: the 257th was the header numbering's series lock, taken before the booking;
//     the check now counts what the booking itself takes (256).
//   after: the line triggers' work for deleted lines done once a statement over the deleted rows (their queue
//     entries with each document read once, the transfer, issued and sent documents' guards, a serial number given
//     back only by a line naming one), the issue booking skipped for a queue of removed lines only, and the removed
//     receipt lines' deliveries found by their keys' bytes; and every statement writing lines planned with
//     sequential scans set aside, so its foreign keys' checks take their keys' indexes from the first documents on:
//     part 4 alone: deletion paired 1.77, 1.90, 1.81 (204-246 ms against 118-139 ms); the whole benchmark: 2. 0.89,
//     1.03, 0.91 (304-389 ms against 321-438 ms); 4. save paired 1.37, 1.50, 1.54, deletion paired 2.16, 1.75, 1.91
//     (204-333 ms against 105-116 ms). Of the deletion's 200 ms on a quiet run, the deliveries' removal with their
//     foreign keys' checks (about 90 ms) and the lines' removal with theirs (about 25 ms) are what the minimal writes
//     do too; left to the engine: the queue's entries (10 ms) and reading (9 ms), the items' lock keys (7 ms), and
//     the reading of the removed lines (about 35 ms, of which the look for other lines booked on each delivery by
//     its case-insensitive key about half). That look is now left to the deliveries' foreign key, the lines sorted
//     again with it only when a deletion is refused: part 4 alone, six runs, load 8-12: deletion paired 1.46, 1.46,
//     1.86, 1.76, 1.73, 1.68 (179-308 ms against 96-204 ms); save paired 1.40-1.73. The whole benchmark so, load
//     8-11: 2. 0.98, 0.69, 1.11 (194-482 ms against 242-435 ms); 4. deletion paired 1.67, 1.70, 1.59 (179-269 ms
//     against 109-171 ms), save paired 1.54, 1.51, 1.44; 3. still 257 locks.
//   The FIFO benchmark at 20,000 lines (bench_stock_fifo --lines 20000 --fifo, three runs each, paired in time, load
//     9-17): before the lines' statements were planned so, one statement 1.56, 1.47, 1.39 and a statement a line
//     2.22, 2.52, 1.97; after, 1.39, 1.34, 1.37 and 2.27, 2.22, 1.93: not slower.
//
// Receipt deletion and a hand side that does not move with the engine (16 Dec 2026, load average 35-43 on 8 cores,
// other helpers' builds and tests; the test cluster of this tree):
//   5. before (the booking's three routines as they were, loaded over the template with psql -f from the previous
//     commit, the benchmark built in the test tree, whose cluster it used): young tables, custom plans: 200 lines 73.9
//     / 24.8 ms (3.98), 2,000 lines 24,725 / 255 ms (90.04): exit 1. The removed lines' allocation rows and deliveries
//     were deleted by a join the planner walked from the table's side, the queue's array read by position for each row,
//     and every probe of a table the statistics call empty was a scan of it. With every table reached by its key's
//     index but index-only scans still allowed: young tables, generic plans, 200 lines 113.2 / 30.0 ms (3.63), 2,000
//     lines 1,736 / 273 ms (6.13), 20,000 lines cancelled after 120 s: the issue lines' booking (sp_KsiegujWydania),
//     asking first whether any queued line is still there, looked for each line's key by its bytes through the whole
//     primary-key index (an index-only scan with the key as a filter, reckoned as cheap as the probe on a table the
//     statistics call empty): 21.7 s for 2,000 lines in EXPLAIN ANALYZE, against 0.06 s through the bytes' index.
//   after (the booking as kept):
//     young, custom:   200 lines 43.7 / 21.8 ms (2.17), 2,000 lines 392.7 / 238.4 ms (1.42), 20,000 lines
//                      3,181 / 2,486 ms (1.23)
//     young, generic:  200 lines 39.9 / 23.9 ms (1.67), 2,000 lines 262.9 / 176.0 ms (1.49), 20,000 lines
//                      2,790 / 1,628 ms (1.71)
//     grown, custom:   200 lines 37.1 / 20.2 ms (1.83), 2,000 lines 393.6 / 209.5 ms (1.88), 20,000 lines
//                      3,464 / 1,775 ms (1.78)
//     grown, generic:  200 lines 86.2 / 48.3 ms (2.92), 2,000 lines 379.0 / 223.0 ms (1.66), 20,000 lines
//                      3,190 / 1,777 ms (1.86)
//     Every size grows with its lines now; the two misses are of the smallest receipt (three runs then, now seven),
//     where the booking's fixed work (its queue, its reading, the header's and lines' statement triggers, about
//     20 ms) weighs most against minimal writes of about 20 ms.
//   2. with the lines' checks planned by their keys' indexes removed (sp_PlanLinii without its setting, loaded over the
//     template; the test tree's build): 934.7 / 244.6 ms (paired 4.45): exit 1; as kept: 668.1 / 297.2 ms
//     (paired 1.82).
//
// The smallest receipt's deletion (16 Dec 2026, this benchmark's part 5 in the optimised tree, load average 17-29 on 8
// cores: other helpers' builds and tests, this tree's own test run beside the first run after):
//   before (the tree as it was): young, custom: 200 lines 39.3 / 16.0 ms (2.00), 2,000 1.95, 20,000 1.54; young,
//     generic: 200 lines 29.2 / 14.7 ms (2.10), 2,000 1.15, 20,000 1.52; grown, custom: 200 lines 54.7 / 28.4 ms
//     (1.93), 2,000 1.68, 20,000 1.70; grown, generic: 200 lines 134.5 / 22.3 ms (6.44), 2,000 1.60, 20,000 1.41:
//     exit 1. Where the fixed cost went:
//     - the grown tables' generic plans: the header's deletion deletes its lines by the foreign key's cascade, and
//       the plan the session keeps for it reckons a document at its share of the line table (a third of 60,000
//       lines with three receipts besides), so it read the whole table: 51 ms of a 103 ms deletion (psql, EXPLAIN
//       ANALYZE of the nested statements), 1 ms through the key's index. The cascade is now planned with sequential
//       scans set aside, as the lines' own writes are (tblDokTrans_PrzedUsunieciem, sp_PlanLinii): 34 ms;
//     - plans made anew at every commit: a session plans the booking's statements for each call's values for its
//       first five calls, and goes on so while the plan it would keep (the queue's arrays reckoned at ten lines)
//       looks dearer than one for a few lines, which is every small document. The booking (sp_KsiegujKolejke,
//       sp_KsiegujPrzyjecia) now keeps one plan a session: deleting a receipt of one line, the booking's routines
//       took 4.5-6.1 ms and now 1.2 ms (function statistics, twenty deletions in one session); the issue lines'
//       booking keeps planning for each call (sp_KsiegujWydania), where its hashing needs the arrays' true size;
//     - the writer's check asked by every statement trigger and by the header's row triggers (Fn_ZapisSprawdzany, ten
//       calls a deletion) was a SQL function planned at every call: 116 us a call, now 7 us (PL/pgSQL, the owner
//       compared by the role's number).
//   Backend processor time of a 200-line deletion on grown tables, a fresh session warmed by one deletion (read from
//   /proc/self/schedstat around the statement, six each side by side): 46.6 ms as it was, 35.5 ms now (medians).
//   after: run 1 (beside this tree's test run): young, custom: 200 lines 33.4 / 21.0 ms (1.44), 2,000 1.57, 20,000
//     2.61 (3,542 / 1,492 ms); young, generic: 200 1.68, 2,000 1.57, 20,000 1.50; grown, custom: 200 lines 49.4 /
//     27.3 ms (2.59), 2,000 1.39, 20,000 1.91; grown, generic: 200 lines 72.5 / 42.4 ms (1.43), 2,000 0.97, 20,000
//     1.43: exit 1. Run 2: young, custom: 200 lines 28.7 / 16.1 ms (2.00), 2,000 1.26, 20,000 1.62; young,
//     generic: 200 lines 20.5 / 13.4 ms (1.58), 2,000 1.58, 20,000 1.56; grown, custom: 200 lines 38.3 / 21.7 ms
//     (1.94), 2,000 1.38, 20,000 1.42; grown, generic: 200 lines 38.3 / 16.2 ms (2.08), 2,000 1.02, 20,000 1.33:
//     exit 1. Run 3: young, custom: 200 lines 33.4 / 19.6 ms (1.84), 2,000 1.03, 20,000 1.48; young, generic: 200
//     lines 34.3 / 19.2 ms (1.69), 2,000 1.14, 20,000 1.40; grown, custom: 200 lines 31.4 / 21.1 ms (1.84), 2,000
//     1.31, 20,000 1.75; grown, generic: 200 lines 49.0 / 22.3 ms (1.82), 2,000 1.49, 20,000 3,063 / 1,246 ms
//     (2.46; 1.41 before, 1.43 and 1.33 in the other runs after: its three runs' minimal writes at 1,246 ms against
//     1,600-2,000 ms in every other run): exit 1. Run 4: young, custom: 200 lines 26.1 / 14.8 ms (1.90), 2,000
//     1.44, 20,000 1.59; young, generic: 200 lines 23.8 / 14.4 ms (1.66), 2,000 1.53, 20,000 0.98; grown, custom:
//     200 lines 24.4 / 18.7 ms (1.49), 2,000 1.62, 20,000 1.07; grown, generic: 200 lines 30.5 / 15.6 ms (1.69),
//     2,000 1.54, 20,000 1.79: exit 0.
//   The grown tables' generic plans no longer read the line table, and the engine's side of the 200-line deletion
//   went from 29-135 ms to 21-49 ms (paired 1.43-2.59 in sixteen measurements, fourteen of them at 2.00 or below,
//   against 1.93-6.44 in four before), but the smallest receipt is not yet within 2 in every run: what is left of the
//   engine's own work (the queue's 200 entries written and read, the items' locks, the reading of the removed lines'
//   bookings, the header's and lines' statement triggers, about 10 ms) stands against minimal writes of 13-22 ms,
//   and the machine's load moves a pair of 20-40 ms measurements by as much.
//
// The booking queue of a deletion (16 Dec 2026, part 5 in the optimised tree, load average 2-15 on 8 cores: other
// helpers' builds and tests):
//   before (the tree as it was; run B with the two routines of the queue loaded over the template from the tree as
//     it was): run A (load 5-10): 200 lines: young, custom 28.3 / 15.3 ms (1.77); young, generic 26.8 / 14.7 ms
//     (1.82); grown, custom 41.6 / 19.8 ms (2.01); grown, generic 25.8 / 14.2 ms (1.72); 2,000 lines 1.46, 1.45,
//     1.59, 1.31; 20,000 lines 1.96, 1.51, 2.07, 1.34: exit 1. Run B (load 5-8): 200 lines 1.69, 1.22, 1.67, 1.56;
//     2,000 lines 1.56, 1.53, 1.51, 1.55; 20,000 lines 1.39, 1.90, 1.27, 1.60: exit 0.
//   Where the engine's own work went (function statistics and the nested statements' plans of a 200-line deletion,
//     both plan modes): its reading of the removed lines' bookings (sp_KsiegujPrzyjecia, about 2.8 ms, 14 us a
//     line), the queue (a row a line, written by the lines' statement trigger and read back and deleted at the
//     commit: 1.5-3 ms), the issue lines' booking looking for a line still there among 200 removed ones (0.7-1 ms),
//     the items of the lines' earlier bookings (0.5 ms), the sales triggers of the lines (1 ms); the removal of the
//     deliveries and allocation rows with their foreign keys' checks (9-10 ms) is the minimal writes' own work.
//   after: the lines a statement deletes are queued fifty to a row, and a queue of removed lines alone is not
//     offered to the issue lines' booking. Deleting 20,000 lines, the lines' statement trigger took 112-325 ms
//     before and 39-58 ms after (function statistics, three each, load 8-10). Runs, 200 / 2,000 / 20,000 lines:
//     run 1 (load 9-15): young, custom 24.8 / 12.9 ms (2.03), 1.54, 1.47; young, generic 1.53, 1.81, 1.24; grown,
//     custom 1.69, 1.23, 1.27; grown, generic 1.53, 1.47, 1.32: exit 1. Run 2 (load 2-4): young, custom 1.76, 1.58,
//     2.38 (2,126 / 977 ms); young, generic 1.28, 1.36, 0.96; grown, custom 1.85, 2.26 (230 / 101 ms), 2.09 (2,351
//     / 1,064 ms); grown, generic 1.69, 1.35, 0.98: exit 1. Run 3 (load 4): young, custom 1.72, 1.31, 1.14; young,
//     generic 1.56, 1.08, 1.61; grown, custom 1.60, 1.47, 2.29 (2,277 / 996 ms); grown, generic 1.55, 1.46, 0.89:
//     exit 1. Run 4 (load 6-12, the removed lines' entries numbered without sorting): young, custom 1.98, 1.46,
//     2.04 (2,472 / 1,273 ms); young, generic 1.53, 1.66, 1.43; grown, custom 1.51, 1.31, 1.70; grown, generic
//     1.02, 1.41, 0.95: exit 1.
//   The 200-line deletion was within 2 in fifteen of sixteen measurements after (1.02-2.03) against seven of eight
//     before (1.22-2.01); the engine's side of the 20,000-line deletion with custom plans took 1,669-2,578 ms after
//     against 2,297-2,780 ms before, but its minimal writes moved between 977 and 1,927 ms from run to run, and it
//     missed in four of eight measurements after (2.04-2.38; the 2,000-line one once, 2.26) against one of four
//     before (2.07). With the change removed the benchmark passed once (run B): at these sizes the machine's load
//     moves the pairs more than the change does, so it is not shown to fail without it; the function statistics
//     show the change.
//   On a quiet machine (load 1-2, nothing else running), the tree with both line-trigger changes, one run: 200 lines
//     1.79, 1.78, 1.97, 2.40 (young custom, young generic, grown custom, grown generic; the last 27.3 / 11.4 ms);
//     2,000 lines 1.51, 1.47, 1.99, 1.41; 20,000 lines 1.65, 0.98, 1.33, 1.51: exit 1. Quiet, the minimal writes of
//     200 lines take 11-14 ms and the engine about 27 ms: the booking's own 14-16 ms, not the machine, is what misses.
//   The machine's processors (17 Dec 2026): a plain loop takes 0.64 s on some of this machine's eight and 0.95 s on
//     others, and which are which changes with the host's other guests; with the server free to run on two, the two
//     sides of a pair could run at different speeds (the FIFO benchmark's pairs split into a fast and a slow mode).
//     The 11.4 ms of the miss above were minimal writes on a fast processor: on the slow one the same writes take
//     18-20 ms. With the server pinned to one processor and the benchmark to another (taskset), part 5 as it stands,
//     200 / 2,000 / 20,000 lines, young custom, young generic, grown custom, grown generic:
//       run 1: 1.68, 1.53, 1.60; 1.61, 1.45, 1.50; 1.66, 1.40, 1.48; 1.51 (30.3 / 20.4 ms), 1.35, 1.29: exit 0
//       run 2: 1.71, 1.50, 1.53; 1.69 (26.2 / 11.1 ms), 1.58, 1.27; 1.70, 1.47, 1.33; 1.51, 1.42, 1.43: exit 0
//     Parts 1-4 in the same conditions: 1.02 and 0.99; 1.85; 9.9 s holding no advisory lock; 1.29 and 1.49: exit 0.
//
// The kept line count added to by one routine, sp_StanDokTransDodaj, for the inserted lines' statement trigger too (17
// Dec 2026, parts 2 and 4, the server and the benchmark pinned to one processor each, load 13-16 on 8 cores): 2.
// 469 / 321 ms (paired 1.48); 4. save 1,290 / 794 ms (paired 1.63), deletion 303 / 192 ms (paired 1.58): exit 0.
#include "BenchData.h"
#include "BenchMeasure.h"
#include "BenchMinimalWrites.h"
#include "BenchScratchDb.h"
#include "TestDb.h"
#include "U_DbConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace kalvero;
using kalvero::bench::median;

namespace {

constexpr int kCards = 5000;
constexpr int kCatalogue = 20000;
constexpr int kDocuments = 250;
constexpr int kLines = 1000;
constexpr int kRuns = 5;

QString Dictionaries() {
    return bench::Slowniki(bench::kVat23, bench::kMagazyn, bench::kJednostkaCala) + bench::TysiacKlientow() +
           bench::KodyDok({bench::kKodPZ, "(1, 112, 'BO', 'Bilans otwarcia', 1, 12)"});
}

DbConnection& Admin() {
    static DbConnection admin;
    if (!admin.isOpen())
        admin.open(test::TestServer::adminParams());
    return admin;
}

// A database copied from `from`, dropped when this goes.
struct Copy {
    QString name;
    Copy(const QString& n, const QString& from) : name(n) {
        Admin().exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        Admin().exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name, from));
    }
    ~Copy() {
        try {
            Admin().exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        } catch (const EDatabaseError& e) {
            std::fprintf(stderr, "%s\n", e.allDescriptions().toUtf8().constData());
        }
    }
    ConnectParams params() const { return test::TestServer::adminParams(name); }
};

QString Name(const char* what) {
    return QStringLiteral("bench_checks_%1_%2").arg(QLatin1String(what)).arg(QCoreApplication::applicationPid());
}

const char* const kHeader = "INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, "
                            "Waluta) VALUES (?, 1, ?, ?, '2026-01-05', 1, 'ZŁ')";
const char* const kCardsSql = "INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT) "
                              "SELECT 1, 'KOD' || lpad(g::text, 6, '0'), 'Towar ' || g, 1, 'Towary', 'szt', '23' "
                              "FROM generate_series(CAST(? AS integer), CAST(? AS integer)) g";
const char* const kLinesSql = "INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, "
                              "VAT) SELECT ?, 1, 'KOD' || lpad(g::text, 6, '0'), 3, 2, 2.46, '23' "
                              "FROM generate_series(CAST(? AS integer), CAST(? AS integer)) g";

// The sessions' settings that keep every check on its key's index.
void ForceIndexes(DbConnection& c) {
    c.exec(QStringLiteral("SELECT set_config('enable_seqscan', 'off', true), "
                          "set_config('enable_bitmapscan', 'off', true)"));
}

struct Timing {
    double insert = 0;
    double commit = 0;
};

// 1: one run of the receipt of new cards on a fresh copy of `tmpl`.
Timing FreshReceipt(const QString& tmpl, bool forced) {
    Copy copy(Name("fresh"), tmpl);
    DbConnection c;
    c.open(copy.params());
    if (forced)
        c.execScript(QStringLiteral("DROP INDEX tblKartOp_IndeksC;"
                                    "CREATE INDEX tblKartOp_IndeksC ON tblKartOp ((Indeks::text COLLATE \"C\"), WK)"));
    Timing t;
    DbTransaction tx(c);
    if (forced)
        ForceIndexes(c);
    c.exec(QString::fromLatin1(kCardsSql), {1, kCards});
    c.exec(QString::fromUtf8(kHeader), {QStringLiteral("{PZ-NOWE}"), 101, 1});
    QElapsedTimer timer;
    timer.start();
    c.exec(QString::fromLatin1(kLinesSql), {QStringLiteral("{PZ-NOWE}"), 1, kCards});
    t.insert = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    tx.commit();
    t.commit = double(timer.nsecsElapsed()) / 1e6;
    const int booked = c.scalar(QStringLiteral("SELECT count(*) FROM tblKartStanB")).toInt();
    if (booked != kCards)
        throw std::runtime_error("the receipt of new cards booked " + std::to_string(booked) + " deliveries");
    return t;
}

// 2: one INSERT of a document's lines among the documents of `params`'s database, rolled back: through the engine,
// or (`minimal`) the same rows written directly, with the engine's triggers not firing (the foreign keys do), the
// document's kept line count set, and every check through its key's index, as a person would write it. The header is
// written through the engine on both sides, before the time.
const char* const kMinimalLinesSql =
    "INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, "
    "WybranaDostawaUID, Uzytkownik) SELECT '{L-' || g || '}', ?, 1, 'KOD' || lpad(g::text, 6, '0'), 3, 2, 2.46, '23', "
    "'{L-' || g || '}', session_user FROM generate_series(CAST(? AS integer), CAST(? AS integer)) g";

double LinesAmongDocuments(const ConnectParams& params, bool minimal) {
    DbConnection c;
    c.open(params);
    DbTransaction tx(c);
    c.exec(QString::fromUtf8(kHeader), {QStringLiteral("{PZ-POMIAR}"), 101, 100000});
    if (minimal)
        c.execScript(QStringLiteral("SET LOCAL session_replication_role = replica; SET LOCAL enable_seqscan = off; "
                                    "SET LOCAL enable_bitmapscan = off; SET LOCAL jit = off"));
    QElapsedTimer timer;
    timer.start();
    if (minimal) {
        c.exec(QString::fromLatin1(kMinimalLinesSql), {QStringLiteral("{PZ-POMIAR}"), 1, kLines});
        c.exec(QStringLiteral("UPDATE tblDokTransStan SET Pozycji = Pozycji + ? WHERE UID = ?"),
               {kLines, QStringLiteral("{PZ-POMIAR}")});
    } else {
        c.exec(QString::fromLatin1(kLinesSql), {QStringLiteral("{PZ-POMIAR}"), 1, kLines});
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

// The columns of a table a plain INSERT writes (a generated one is the server's; an identity is written as kept).
QString Columns(DbConnection& c, const char* table) {
    return c
        .scalar(
            QStringLiteral("SELECT string_agg(quote_ident(attname), ', ' ORDER BY attnum) FROM pg_attribute "
                           "WHERE attrelid = ?::regclass AND attnum > 0 AND NOT attisdropped AND attgenerated = ''"),
            {QString::fromLatin1(table)})
        .toString();
}

void UserTriggers(DbConnection& c, bool on) {
    c.execScript(QStringLiteral("ALTER TABLE tblDokTrans %1 TRIGGER USER; ALTER TABLE tblDokTransSzcz %1 TRIGGER USER")
                     .arg(on ? QStringLiteral("ENABLE") : QStringLiteral("DISABLE")));
}

constexpr int kReceiptLines = 2000;
const char* const kReceiptLinesSql =
    "INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, "
    "WybranaDostawaUID) SELECT '{R-' || g || '}', '{PZ-R}', 1, 'KOD' || lpad(g::text, 6, '0'), g % 7 + 1, "
    "round(1 + (g % 97) / 10.0, 2), 0, '23', '{R-' || g || '}' FROM generate_series(1, CAST(? AS integer)) g";

// 4: one save and one deletion of the receipt through the engine; milliseconds of each.
std::pair<double, double> ReceiptThroughEngine(DbConnection& c) {
    QElapsedTimer timer;
    {
        DbTransaction tx(c);
        c.exec(QString::fromUtf8(kHeader), {QStringLiteral("{PZ-R}"), 101, 500000});
        timer.start();
        c.exec(QString::fromLatin1(kReceiptLinesSql), {kReceiptLines});
        tx.commit();
    }
    const double save = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    c.exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = '{PZ-R}'"));
    return {save, double(timer.nsecsElapsed()) / 1e6};
}

// 4: the same rows written and deleted directly (kept by RecordReceipt).
std::pair<double, double> ReceiptMinimal(DbConnection& c) {
    const QString rows = QStringLiteral("INSERT INTO tblDokTransSzcz (%1) SELECT %1 FROM bench_r_poz ORDER BY ctid; "
                                        "INSERT INTO tblDokTransStan (%2) SELECT %2 FROM bench_r_stan; "
                                        "INSERT INTO tblKartStanB (%3) OVERRIDING SYSTEM VALUE "
                                        "  SELECT %3 FROM bench_r_dost ORDER BY ID; "
                                        "INSERT INTO tblDokTransSzczDostawy (%4) OVERRIDING SYSTEM VALUE "
                                        "  SELECT %4 FROM bench_r_alloc ORDER BY ID")
                             .arg(Columns(c, "tbldoktransszcz"), Columns(c, "tbldoktransstan"),
                                  Columns(c, "tblkartstanb"), Columns(c, "tbldoktransszczdostawy"));
    QElapsedTimer timer;
    c.beginTransaction();
    UserTriggers(c, false);
    c.execScript(
        QStringLiteral("INSERT INTO tblDokTrans (%1) SELECT %1 FROM bench_r_dok").arg(Columns(c, "tbldoktrans")));
    timer.start();
    c.execScript(rows);
    double save = double(timer.nsecsElapsed()) / 1e6;
    UserTriggers(c, true);
    timer.restart();
    c.commit();
    save += double(timer.nsecsElapsed()) / 1e6;

    c.beginTransaction();
    UserTriggers(c, false);
    timer.restart();
    c.execScript(QStringLiteral("DELETE FROM tblDokTransSzczDostawy a USING bench_r_alloc r WHERE a.ID = r.ID; "
                                "DELETE FROM tblKartStanB s USING bench_r_dost r WHERE s.ID = r.ID; "
                                "DELETE FROM tblDokTransStan WHERE UID = '{PZ-R}'; "
                                "DELETE FROM tblDokTrans WHERE UID = '{PZ-R}'"));
    double del = double(timer.nsecsElapsed()) / 1e6;
    UserTriggers(c, true);
    timer.restart();
    c.commit();
    del += double(timer.nsecsElapsed()) / 1e6;
    return {save, del};
}

// 5: deleting receipts of several sizes. Each size's rows, as the engine's save leaves them, are kept once
// (bench_d_<size>_*), so that the minimal writes can lay them down again before each of their deletions.
constexpr int kDeleteSizes[] = {200, 2000, 20000};
// Runs of each size: the small deletions take tens of milliseconds, where the machine's load weighs most.
constexpr int kDeleteRuns[] = {7, 5, 3};
// The grown tables hold this many other receipts of 20,000 lines besides.
constexpr int kGrownReceipts = 3;
// An engine deletion still running after this long is cancelled and counted as a miss (a cubic one takes hours).
constexpr int kDeleteTimeoutS = 120;

const char* const kSizedLinesSql =
    "INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, "
    "WybranaDostawaUID) SELECT CAST(? AS text) || g || '}', ?, 1, 'KOD' || lpad(g::text, 6, '0'), g % 7 + 1, "
    "round(1 + (g % 97) / 10.0, 2), 0, '23', CAST(? AS text) || g || '}' "
    "FROM generate_series(1, CAST(? AS integer)) g";

// Saves a receipt of `lines` lines through the engine.
void SaveReceipt(DbConnection& c, const QString& doc, const QString& prefix, int number, int lines) {
    DbTransaction tx(c);
    c.exec(QString::fromUtf8(kHeader), {doc, 101, number});
    c.exec(QString::fromLatin1(kSizedLinesSql), {prefix, doc, prefix, lines});
    tx.commit();
}

// The minimal deletion of a receipt whose lines are kept in `poz`, as a person would write it: the allocation rows
// and the deliveries by the lines' keys through their indexes, the kept line count and the header (its lines go with
// it by the foreign key), the engine's triggers not firing (TriggersForMinimalWrites), committed. Milliseconds.
double DeleteMinimal(DbConnection& m, const QString& doc, const QString& poz) {
    QElapsedTimer timer;
    m.beginTransaction();
    m.execScript(QStringLiteral("SET LOCAL enable_seqscan = off; SET LOCAL jit = off"));
    timer.start();
    m.execScript(QStringLiteral("DELETE FROM tblDokTransSzczDostawy WHERE LiniaC = ANY (ARRAY(SELECT UID::text "
                                "FROM %1)); "
                                "DELETE FROM tblKartStanB WHERE UID_MainTab::text COLLATE \"C\" = ANY (ARRAY(SELECT "
                                "UID::text FROM %1)); ")
                     .arg(poz));
    m.exec(QStringLiteral("DELETE FROM tblDokTransStan WHERE UID = ?"), {doc});
    m.exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = ?"), {doc});
    m.commit();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Lays the kept rows of a receipt (`t` the prefix of their tables) down again directly, untimed.
void WriteMinimal(DbConnection& m, const QString& t) {
    m.beginTransaction();
    m.execScript(QStringLiteral("INSERT INTO tblDokTrans (%2) SELECT %2 FROM %1_dok; "
                                "INSERT INTO tblDokTransSzcz (%3) SELECT %3 FROM %1_poz ORDER BY ctid; "
                                "INSERT INTO tblDokTransStan (%4) SELECT %4 FROM %1_stan; "
                                "INSERT INTO tblKartStanB (%5) OVERRIDING SYSTEM VALUE SELECT %5 FROM %1_dost "
                                "  ORDER BY ID; "
                                "INSERT INTO tblDokTransSzczDostawy (%6) OVERRIDING SYSTEM VALUE "
                                "  SELECT %6 FROM %1_alloc ORDER BY ID")
                     .arg(t, Columns(m, "tbldoktrans"), Columns(m, "tbldoktransszcz"), Columns(m, "tbldoktransstan"),
                          Columns(m, "tblkartstanb"), Columns(m, "tbldoktransszczdostawy")));
    m.commit();
}

// 5 on one database (young or grown tables): every size, with the plans the server makes for each call and with
// the plan a connection keeps; false on a miss.
bool DeletionsOn(const ConnectParams& params, bool grown) {
    DbConnection c;
    c.open(params);
    c.exec(QString::fromLatin1(kCardsSql), {1, kDeleteSizes[2]});
    bench::Autovacuum(c, false);
    bench::TriggersForMinimalWrites(c, true);
    DbConnection m;
    bench::OpenMinimalWrites(m, params.database);
    for (int g = 1; grown && g <= kGrownReceipts; ++g)
        SaveReceipt(c, QStringLiteral("{PZ-G%1}").arg(g), QStringLiteral("{G%1-").arg(g), 700000 + g, kDeleteSizes[2]);
    // Each size's rows kept, then taken away directly (the engine's deletion is what is measured).
    for (const int lines : kDeleteSizes) {
        const QString doc = QStringLiteral("{PZ-D%1}").arg(lines);
        const QString t = QStringLiteral("bench_d_%1").arg(lines);
        SaveReceipt(c, doc, QStringLiteral("{D%1-").arg(lines), 600000 + lines, lines);
        c.execScript(QStringLiteral(
                         "CREATE TABLE %1_dok AS SELECT * FROM tblDokTrans WHERE UID = '%2'; "
                         "CREATE TABLE %1_poz AS SELECT * FROM tblDokTransSzcz WHERE UID_MainTab = '%2' ORDER BY ctid; "
                         "CREATE TABLE %1_stan AS SELECT * FROM tblDokTransStan WHERE UID = '%2'; "
                         "CREATE TABLE %1_dost AS SELECT * FROM tblKartStanB WHERE UID_MainTab IN (SELECT UID FROM "
                         "%1_poz); "
                         "CREATE TABLE %1_alloc AS SELECT * FROM tblDokTransSzczDostawy "
                         "  WHERE UID_Linii IN (SELECT UID FROM %1_poz)")
                         .arg(t, doc));
        const int kept = c.scalar(QStringLiteral("SELECT (SELECT count(*) FROM %1_dost) + (SELECT count(*) FROM "
                                                 "%1_alloc)")
                                      .arg(t))
                             .toInt();
        if (kept != 2 * lines)
            throw std::runtime_error("the receipt's save left " + std::to_string(kept) + " deliveries and rows");
        DeleteMinimal(m, doc, t + QStringLiteral("_poz"));
    }
    // Young tables: their statistics taken while they held none of the receipts' rows but the pages of those just
    // deleted, so that the planner reckons them empty however they grow (no rows on pages it knows of); grown ones
    // vacuumed and analysed with the other receipts in them.
    c.execScript(grown ? QStringLiteral("VACUUM ANALYZE") : QStringLiteral("ANALYZE"));
    bool ok = true;
    // Custom plans: each save and deletion on connections of their own, each warmed by one deletion first (a
    // receipt of one line; the minimal writes' by one of the smallest receipt), as a session's second save is, where
    // every statement of the booking is planned for its values (the server's choice for the first five runs of each)
    // and the session's own first-call costs are behind it. Generic plans: one connection kept through the runs with
    // the generic plan forced, the plan a session keeps after five runs, made once for any values. (Custom plans
    // forced on every statement, plan_cache_mode = force_custom_plan, would plan the foreign keys' checks and the
    // row triggers' statements anew for every row, which no session does beyond a statement's fifth run.)
    for (const bool generic : {false, true}) {
        const auto connect = [&](DbConnection& x, bool engine) {
            if (engine)
                x.open(params);
            else
                bench::OpenMinimalWrites(x, params.database);
            x.execScript(QStringLiteral("SET statement_timeout = '%1s'").arg(kDeleteTimeoutS));
            if (generic)
                x.execScript(QStringLiteral("SET plan_cache_mode = force_generic_plan"));
        };
        DbConnection keptEngine, keptMinimal;
        if (generic) {
            connect(keptEngine, true);
            connect(keptMinimal, false);
        }
        for (int size = 0; size < 3; ++size) {
            const int lines = kDeleteSizes[size];
            const QString doc = QStringLiteral("{PZ-D%1}").arg(lines);
            const QString t = QStringLiteral("bench_d_%1").arg(lines);
            std::vector<double> eng, min, pairs;
            bool timedOut = false;
            for (int run = 0; run < kDeleteRuns[size] && !timedOut; ++run) {
                DbConnection ownEngine, ownMinimal;
                if (!generic) {
                    connect(ownEngine, true);
                    connect(ownMinimal, false);
                    SaveReceipt(ownEngine, QStringLiteral("{PZ-W}"), QStringLiteral("{W-"), 699999, 1);
                    ownEngine.exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = '{PZ-W}'"));
                    const QString warm = QStringLiteral("bench_d_%1").arg(kDeleteSizes[0]);
                    WriteMinimal(ownMinimal, warm);
                    DeleteMinimal(ownMinimal, QStringLiteral("{PZ-D%1}").arg(kDeleteSizes[0]),
                                  warm + QStringLiteral("_poz"));
                }
                DbConnection& e = generic ? keptEngine : ownEngine;
                DbConnection& mw = generic ? keptMinimal : ownMinimal;
                double te = 0, tm = 0;
                for (const bool engineSide : {run % 2 == 0, run % 2 == 1}) {
                    if (engineSide) {
                        SaveReceipt(e, doc, QStringLiteral("{D%1-").arg(lines), 600000 + lines, lines);
                        QElapsedTimer timer;
                        timer.start();
                        try {
                            e.exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = ?"), {doc});
                        } catch (const EDatabaseError&) {
                            // Cancelled: what it left is taken away directly.
                            timedOut = true;
                            DeleteMinimal(m, doc, t + QStringLiteral("_poz"));
                        }
                        te = double(timer.nsecsElapsed()) / 1e6;
                    } else {
                        WriteMinimal(mw, t);
                        tm = DeleteMinimal(mw, doc, t + QStringLiteral("_poz"));
                    }
                }
                eng.push_back(te);
                min.push_back(tm);
                pairs.push_back(timedOut ? 1e9 : te / tm);
            }
            const double paired = median(pairs);
            std::printf("  %-6s tables, %-7s plans, %6d lines: %9.1f ms against %8.1f ms: paired ratio %s "
                        "(goal: within 2)\n",
                        grown ? "grown" : "young", generic ? "generic" : "custom", lines, median(eng), median(min),
                        timedOut ? qPrintable(QStringLiteral("-- cancelled after %1 s").arg(kDeleteTimeoutS))
                                 : qPrintable(QString::number(paired, 'f', 2)));
            ok &= !timedOut && paired <= 2.0;
        }
    }
    bench::TriggersForMinimalWrites(c, false);
    bench::Autovacuum(c, true);
    return ok;
}

bool Within(const char* what, double program, double forced, double goal) {
    const double ratio = program / forced;
    std::printf("  %-34s %9.1f ms, through the indexes %9.1f ms: %.2f (goal: within %.1f)\n", what, program, forced,
                ratio, goal);
    return ratio <= goal;
}

int Run(const std::vector<int>& parts) {
    const auto part = [&](int n) { return parts.empty() || std::find(parts.begin(), parts.end(), n) != parts.end(); };
    bool ok = true;
    const QString tmpl = Name("tmpl");
    Admin().exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(tmpl));
    Admin().exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(tmpl, test::TestServer::templateDatabase()));
    struct DropTemplate {
        QString name;
        ~DropTemplate() {
            try {
                Admin().exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
            } catch (const EDatabaseError& e) {
                std::fprintf(stderr, "%s\n", e.allDescriptions().toUtf8().constData());
            }
        }
    } dropTemplate{tmpl};
    {
        DbConnection c;
        c.open(test::TestServer::adminParams(tmpl));
        c.execScript(Dictionaries());
    }

    // 1.
    if (part(1)) {
        std::vector<double> insert[2], commit[2];
        for (int run = 0; run < kRuns; ++run)
            for (const bool forced : {false, true}) {
                const Timing t = FreshReceipt(tmpl, forced);
                insert[forced].push_back(t.insert);
                commit[forced].push_back(t.commit);
            }
        std::printf("receipt of %d new cards in a fresh database (median of %d runs)\n", kCards, kRuns);
        ok &= Within("line INSERT:", median(insert[0]), median(insert[1]), 2.0);
        ok &= Within("commit (booking):", median(commit[0]), median(commit[1]), 2.0);
    }

    // 2.
    if (part(2)) {
        Copy docs(Name("docs"), tmpl);
        DbConnection c;
        c.open(docs.params());
        c.exec(QString::fromLatin1(kCardsSql), {1, kLines});
        for (int d = 1; d <= kDocuments; ++d) {
            DbTransaction tx(c);
            const QString uid = QStringLiteral("{PZ-%1}").arg(d);
            c.exec(QString::fromUtf8(kHeader), {uid, 101, d});
            const int first = (d * 4) % kLines + 1;
            c.exec(QString::fromLatin1(kLinesSql), {uid, first, first + 3});
            tx.commit();
        }
        c.execScript(QStringLiteral("VACUUM ANALYZE"));
        bench::TriggersForMinimalWrites(c, true);
        std::vector<double> times[2], pairs;
        for (int run = 0; run < 2 * kRuns; ++run) {
            double t[2];
            for (const bool minimal : {run % 2 == 1, run % 2 == 0})
                t[minimal] = LinesAmongDocuments(docs.params(), minimal);
            times[0].push_back(t[0]);
            times[1].push_back(t[1]);
            pairs.push_back(t[0] / t[1]);
        }
        bench::TriggersForMinimalWrites(c, false);
        std::printf("INSERT of %d lines among %d documents against its minimal writes (median of %d runs)\n", kLines,
                    kDocuments, 2 * kRuns);
        std::printf("  line INSERT: %9.1f ms against %9.1f ms: paired ratio %.2f, ratio of the medians %.2f (goal: "
                    "within 2)\n",
                    median(times[0]), median(times[1]), median(pairs), median(times[0]) / median(times[1]));
        ok &= median(pairs) <= 2.0;
    }

    // 3.
    if (part(3)) {
        Copy whole(Name("whole"), tmpl);
        DbConnection c;
        c.open(whole.params());
        QElapsedTimer timer;
        timer.start();
        int locks = 0;
        try {
            DbTransaction tx(c);
            c.exec(QString::fromLatin1(kCardsSql), {1, kCatalogue});
            c.exec(QString::fromUtf8(kHeader), {QStringLiteral("{BO-CALY}"), 112, 1});
            c.exec(QString::fromLatin1(kLinesSql), {QStringLiteral("{BO-CALY}"), 1, kCatalogue});
            // The header's numbering holds its series' lock already; the goal is about what the booking takes.
            const auto held = [&c] {
                return c
                    .scalar(QStringLiteral("SELECT count(*) FROM pg_locks WHERE pid = pg_backend_pid() AND "
                                           "locktype = 'advisory'"))
                    .toInt();
            };
            const int before = held();
            c.exec(QStringLiteral("SET CONSTRAINTS toolKsiegowanie_Ksieguj IMMEDIATE"));
            locks = held() - before;
            tx.commit();
        } catch (const EDatabaseError& e) {
            std::printf("opening balance of %d items: refused: %s\n", kCatalogue,
                        e.allDescriptions().toUtf8().constData());
            return 1;
        }
        const int booked = c.scalar(QStringLiteral("SELECT count(*) FROM tblKartStanB")).toInt();
        std::printf("opening balance of %d items saved in %.1f s: %d deliveries, %d advisory locks taken by "
                    "the booking (goal: at most 256)\n",
                    kCatalogue, timer.elapsed() / 1000.0, booked, locks);
        ok &= booked == kCatalogue && locks <= 256;
    }

    // 4.
    if (part(4)) {
        Copy rcpt(Name("rcpt"), tmpl);
        DbConnection c;
        c.open(rcpt.params());
        c.exec(QString::fromLatin1(kCardsSql), {1, kReceiptLines});
        // The rows the engine's save leaves, kept for the minimal writes; the tables vacuumed and analysed after.
        {
            DbTransaction tx(c);
            c.exec(QString::fromUtf8(kHeader), {QStringLiteral("{PZ-R}"), 101, 500000});
            c.exec(QString::fromLatin1(kReceiptLinesSql), {kReceiptLines});
            tx.commit();
        }
        c.execScript(QStringLiteral(
            "CREATE TABLE bench_r_dok AS SELECT * FROM tblDokTrans WHERE UID = '{PZ-R}'; "
            "CREATE TABLE bench_r_poz AS SELECT * FROM tblDokTransSzcz WHERE UID_MainTab = '{PZ-R}' ORDER BY ctid; "
            "CREATE TABLE bench_r_stan AS SELECT * FROM tblDokTransStan WHERE UID = '{PZ-R}'; "
            "CREATE TABLE bench_r_dost AS SELECT * FROM tblKartStanB WHERE UID_MainTab IN (SELECT UID FROM "
            "bench_r_poz); "
            "CREATE TABLE bench_r_alloc AS SELECT * FROM tblDokTransSzczDostawy "
            "  WHERE UID_Linii IN (SELECT UID FROM bench_r_poz)"));
        const int kept = c.scalar(QStringLiteral("SELECT (SELECT count(*) FROM bench_r_dost) + "
                                                 "(SELECT count(*) FROM bench_r_alloc)"))
                             .toInt();
        c.exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = '{PZ-R}'"));
        c.execScript(QStringLiteral("VACUUM ANALYZE"));
        if (kept != 2 * kReceiptLines)
            throw std::runtime_error("the receipt's save left " + std::to_string(kept) + " deliveries and rows");
        DbConnection m;
        m.open(rcpt.params());
        std::vector<double> save[2], del[2], savePairs, delPairs;
        for (int run = 0; run < kRuns; ++run) {
            std::pair<double, double> e, b;
            if (run % 2 == 0) {
                e = ReceiptThroughEngine(c);
                b = ReceiptMinimal(m);
            } else {
                b = ReceiptMinimal(m);
                e = ReceiptThroughEngine(c);
            }
            save[0].push_back(e.first);
            save[1].push_back(b.first);
            del[0].push_back(e.second);
            del[1].push_back(b.second);
            savePairs.push_back(e.first / b.first);
            delPairs.push_back(e.second / b.second);
        }
        std::printf("receipt of %d lines: save and deletion against their minimal writes (median of %d runs)\n",
                    kReceiptLines, kRuns);
        std::printf("  save:     %9.1f ms against %9.1f ms: paired ratio %.2f, ratio of the medians %.2f (goal: "
                    "within 2)\n",
                    median(save[0]), median(save[1]), median(savePairs), median(save[0]) / median(save[1]));
        std::printf("  deletion: %9.1f ms against %9.1f ms: paired ratio %.2f, ratio of the medians %.2f (goal: "
                    "within 2)\n",
                    median(del[0]), median(del[1]), median(delPairs), median(del[0]) / median(del[1]));
        ok &= median(savePairs) <= 2.0 && median(delPairs) <= 2.0;
    }

    // 5.
    if (part(5)) {
        std::printf("deletion of receipts against their minimal writes (median of %d, %d and %d runs)\n",
                    kDeleteRuns[0], kDeleteRuns[1], kDeleteRuns[2]);
        for (const bool grown : {false, true}) {
            Copy del(Name(grown ? "grown" : "young"), tmpl);
            ok &= DeletionsOn(del.params(), grown);
        }
    }
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bench::PrintAsItGoes();
    std::vector<int> parts;
    for (int i = 1; i < argc; ++i)
        parts.push_back(std::atoi(argv[i]));
    try {
        return Run(parts);
    } catch (const EDatabaseError& e) {
        std::fprintf(stderr, "%s\n", e.allDescriptions().toUtf8().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 2;
}
