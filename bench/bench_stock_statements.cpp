// The stock statements over a year of one warehouse: 2,000 items, receipts and FIFO-style issues written as the
// engine leaves them (documents, lines, deliveries and allocation rows; default 50,000 document lines, the first
// argument scales it, e.g. 5000000).
//
// 1. The stock value statement at a past date (rp_StanWartI: every delivery in stock with its quantity, value and
//    price and the item's card data, in print order), against the bare query over the allocation rows that gives the
//    same per-delivery stock and value at that date and finds each delivery's card. Both are then summed per item and
//    compared (checked equal). Goal: within 2 times.
//    The statement's plan (Fn_Zest_StanDostaw, EXPLAIN at 50,000 lines):
//      Nested Loop Left Join (tslAsortyment), Nested Loop Left Join (tslJednostkaMiary)
//        -> Nested Loop
//             -> Hash Join  Hash Cond: ((x.wk = k.wk) AND (x.indeksc = (k.indeks)::text))
//                  -> HashAggregate  Group Key: x.nr_mag, x.wk, x.indeksc, (x.uid_dostawy)::text
//                       -> Seq Scan on tbldoktransszczdostawy x  Filter: (data <= $1) AND (nr_mag = $2) ...
//                  -> Hash -> Seq Scan on tblkartop k
//             -> Index Scan using tblkartstanb_uidc on tblkartstanb d
//                  Index Cond: ((uid_maintab)::text = ((x.uid_dostawy)::text))
//    then a Sort on the folded code (lower(indeks) computed once per row). Before, the deliveries were probed through
//    the case-insensitive primary key (each probe folding both sides) and the rows sorted on citext codes (folding
//    at every comparison): 16 times the bare query; now about 1.2 times (1.19 at 50,000 lines, 1.20 at 500,000; the
//    turnover 1.42 and 1.28).
// 2. The warehouse turnover of the year (rp_ZestObrotyMag, receipts and issues split by code), against the bare
//    query that sums the allocation rows per item into opening, receipts and issues through the documents' codes.
//    Both return the same per-item totals (checked). Goal: within 2 times.
//
// Both checks compare medians of 5 rounds; a missed goal or totals that differ exit 1.
//
// Recorded 14 Dec 2026, 2,000 items (medians; load average in brackets, other helpers' builds and benchmarks on the
// same 8 cores):
//                                stock value at a date          warehouse turnover
//   100,000 lines (load 10)     550 ms / bare 271 ms  2.03       430 ms / bare 395 ms  1.09   (goal missed by 1 %)
//   100,000 lines (load 2-3)    386 ms / bare 209 ms  1.85       310 ms / bare 262 ms  1.18
//   1,000,000 lines (load 4-7)  5,010 ms / bare 4,492 ms  1.12   1,910 ms / bare 1,708 ms  1.12
// At 100,000 lines the statement's extra is its print order (25,125 deliveries sorted by group, name and folded
// code; the bare query orders 2,000 summed items) and an aggregate the planner sorts for (external merge of 50,250
// allocation rows at the default work_mem); at 1,000,000 the reading of the allocation rows dominates both sides.
//
// Run it against the test cluster:  build/tests/kalvero_testdb start && build/bench/bench_stock_statements [lines]
// It works in a database of its own, made from the cluster's template and dropped at the end.
#include "BenchData.h"
#include "BenchScratchDb.h"
#include "U_DbConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <vector>

using namespace kalvero;
using kalvero::bench::median;

namespace {

constexpr int kRuns = 5;
int g_lines = 50000;

void build(DbConnection& db) {
    db.execScript(bench::Slowniki(bench::kVat23, bench::kMagazyn, bench::kJednostkaCala) +
                  bench::KodyDok({bench::kKodPZ, bench::kKodWZ}) + QStringLiteral(R"(
        INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy) VALUES (1, 'Firma');
        INSERT INTO tslAsortyment (Asortyment, Typ, Nazwa) SELECT i, 'GŁÓWNY', 'Grupa ' || i FROM generate_series(1, 20) i;
        INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT)
            SELECT 1, 'T' || lpad(i::text, 4, '0'), 'Towar ' || i, 1 + i % 20, 'Grupa', 'szt', '23'
              FROM generate_series(1, 2000) i;
        -- Loaded as a migration would load it: straight into the tables, without the engine's triggers.
)") + bench::Wyzwalacze(false, {"tblDokTrans", "tblDokTransSzcz", "tblKartStanB", "tblDokTransSzczDostawy"}));
    // Half the lines are receipts (each a delivery), half issue part of the delivery of the receipt before them.
    const int docs = std::max(2, g_lines / 25);
    db.exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, "
                           "Waluta) SELECT '{D-' || i || '}', 1, CASE WHEN i % 2 = 0 THEN 101 ELSE 201 END, i, "
                           "date '2026-01-01' + (i::bigint * 360 / ?)::int, 1, 'ZŁ' FROM generate_series(1, ?) i"),
            {docs, docs});
    db.exec(QStringLiteral("INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, "
                           "VAT, WybranaDostawaUID) SELECT '{L-' || i || '-' || j || '}', '{D-' || i || '}', 1, "
                           "'T' || lpad((1 + (i / 2 * 25 + j) % 2000)::text, 4, '0'), 10, 5 + j, 6 + j, '23', "
                           "'{L-' || (i - i % 2) || '-' || j || '}' FROM generate_series(1, ?) i, "
                           "generate_series(1, 25) j"),
            {docs});
    db.exec(
        QStringLiteral("INSERT INTO tblKartStanB (UID_MainTab, Nr_Mag, WK, Indeks, Data_wystawienia, CenaZakupu, PR) "
                       "SELECT l.UID, 1, l.WK, l.Indeks, h.Data_wystawienia, l.Cena, 10 "
                       "FROM tblDokTransSzcz l JOIN tblDokTrans h ON h.UID = l.UID_MainTab WHERE h.KodDok = 101"));
    db.exec(QStringLiteral("INSERT INTO tblDokTransSzczDostawy (UID_Linii, UID_Dostawy, Ilosc, CenaZakupu, Nr_Mag, WK, "
                           "Indeks, Data, Rozchod) "
                           "SELECT l.UID, l.WybranaDostawaUID, CASE WHEN h.KodDok = 101 THEN 10 ELSE -4 END, "
                           "s.CenaZakupu, 1, l.WK, l.Indeks, h.Data_wystawienia::date, h.KodDok = 201 "
                           "FROM tblDokTransSzcz l JOIN tblDokTrans h ON h.UID = l.UID_MainTab "
                           "JOIN tblKartStanB s ON s.UID_MainTab = l.WybranaDostawaUID"));
    db.execScript(
        bench::Wyzwalacze(true, {"tblDokTrans", "tblDokTransSzcz", "tblKartStanB", "tblDokTransSzczDostawy"}));
    db.execScript(QStringLiteral("VACUUM ANALYZE"));
}

// Both sides summed per item in the same shape, so that they compare as text.
const char* const kStan = R"(
    SELECT Indeks, sum(IloscKoniec)::text || '/' || round(sum(WartZakK), 2)::text FROM rp_StanWartI('2026-06-30', 1,
           NULL, NULL, 1, NULL, 1, '', '', NULL, '', '') GROUP BY Indeks ORDER BY Indeks)";
const char* const kBareStan = R"(
    SELECT k.Indeks, sum(x.il)::text || '/' || round(sum(x.w), 2)::text
      FROM (SELECT a.WK, a.IndeksC, a.UID_Dostawy::text COLLATE "C" AS uid, sum(a.Ilosc) AS il,
                   sum(a.Ilosc * a.CenaZakupu) AS w
              FROM tblDokTransSzczDostawy a WHERE a.Nr_Mag = 1 AND a.Data <= '2026-06-30'
             GROUP BY a.WK, a.IndeksC, a.UID_Dostawy::text COLLATE "C"
            HAVING sum(a.Ilosc) <> 0 OR sum(a.Ilosc * a.CenaZakupu) <> 0) x
      JOIN tblKartStanB d ON (d.UID_MainTab::text COLLATE "C") = x.uid
      JOIN tblKartOp k ON k.WK = x.WK AND k.Indeks = x.IndeksC::citext
     GROUP BY k.Indeks ORDER BY k.Indeks)";
const char* const kObroty = R"(
    SELECT Indeks, BO_I::text || '/' || P_I::text || '/' || R_I::text || '/' || round(R_W, 2)::text
      FROM rp_ZestObrotyMag('2026-04-01', '2026-12-31', 1, NULL, '{101}', NULL, '{201}', NULL, NULL, NULL, NULL, 1,
                            NULL) ORDER BY Indeks)";
const char* const kBareObroty = R"(
    SELECT k.Indeks, x.bo::text || '/' || x.p::text || '/' || x.r::text || '/' || round(x.rw, 2)::text
      FROM (SELECT a.WK, a.IndeksC,
                   coalesce(sum(a.Ilosc) FILTER (WHERE a.Data < '2026-04-01'), 0) AS bo,
                   coalesce(sum(a.Ilosc) FILTER (WHERE a.Data >= '2026-04-01' AND h.KodDok = 101), 0) AS p,
                   coalesce(-sum(a.Ilosc) FILTER (WHERE a.Data >= '2026-04-01' AND h.KodDok = 201), 0) AS r,
                   coalesce(-sum(a.Ilosc * a.CenaZakupu) FILTER (WHERE a.Data >= '2026-04-01' AND h.KodDok = 201), 0)
                       AS rw
              FROM tblDokTransSzczDostawy a JOIN tblDokTransSzcz l ON l.UID = a.UID_Linii
              JOIN tblDokTrans h ON h.UID = l.UID_MainTab
             WHERE a.Nr_Mag = 1 AND a.Data <= '2026-12-31' GROUP BY a.WK, a.IndeksC) x
      JOIN tblKartOp k ON k.WK = x.WK AND k.Indeks = x.IndeksC::citext ORDER BY k.Indeks)";

QStringList rowsOf(DbConnection& db, const QString& sql, double& ms) {
    QElapsedTimer t;
    t.start();
    const DbRows rows = db.exec(sql);
    ms = t.nsecsElapsed() / 1e6;
    QStringList out;
    for (const DbRow& r : rows)
        out << r.record().value(0).toString() + QLatin1Char(' ') + r.record().value(1).toString();
    return out;
}

int compare(DbConnection& db, const char* name, const char* ours, const char* bare) {
    std::vector<double> a, b;
    QStringList ra, rb;
    for (int i = 0; i < kRuns; ++i) {
        double ms = 0;
        ra = rowsOf(db, QString::fromUtf8(ours), ms);
        a.push_back(ms);
        rb = rowsOf(db, QString::fromUtf8(bare), ms);
        b.push_back(ms);
    }
    const double ma = median(a), mb = median(b);
    const bool same = ra == rb;
    std::printf("%-22s statement %9.1f ms   bare %9.1f ms   ratio %.2f (goal <= 2)   totals %s\n", name, ma, mb,
                ma / mb, same ? "equal" : "DIFFER");
    return same && ma <= 2 * mb ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc > 1)
        g_lines = std::max(1000, QString::fromLocal8Bit(argv[1]).toInt());
    return bench::RunOnScratchDatabase(QStringLiteral("bench_stock_statements"), "a year of stock documents", build,
                                       [](DbConnection& db) {
                                           std::printf("%d document lines\n", g_lines);
                                           int rc = compare(db, "stock value at a date", kStan, kBareStan);
                                           rc |= compare(db, "warehouse turnover", kObroty, kBareObroty);
                                           return rc;
                                       });
}
