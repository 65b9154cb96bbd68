// The sales statements over a year of a busy firm: invoices of one warehouse at 23 % and 8 %, eight lines each,
// items in 20 assortment branches (default 5,000 invoices and 40,000 lines; the first argument scales the count of
// invoices, e.g. 250000 for the busy firm's year of 2,000,000 lines).
//
// 1. The sales register's totals by VAT rate (rp_RejestrVAT_zal, the routine the register prints, which takes each
//    invoice's totals from the sales module's own routine), against the bare query that computes the same totals
//    inline: per invoice and rate the lines' values rounded as the invoice rounds them, VAT once per rate, summed.
//    Both read the same rows and return the same numbers (checked). Goal: within 2 times.
// 2. Sales by assortment (rp_SprzAsort with no filters: net, gross, cost at stock prices and discount by assortment
//    branch; it shares each invoice's totals of a rate out over the rate's lines by the running sum of their values,
//    so that the gross agrees with the invoices to the grosz, and sums the shares per client and branch in the same
//    query), against the best query written by hand that returns the same four values by branch for these invoices:
//    the lines' net values and discounts, each invoice's rate's VAT shared out over its lines by the same running
//    sum in the same order (the invoices numbered in a step of their own, so that a year of lines is sorted by a
//    number), the costs the stock engine booked. Both return the same rows (checked). Goal: within 2 times.
//    Until 15 Dec 2026 the hand side summed the lines' net values only; no query returning the statement's gross
//    can do without the sort of a year of lines and the running sums, so that comparison measured the apportioning
//    itself and not how well the statement does it. Against that net-only sum the statement is now 3.19 times
//    (5,000 invoices, load average 5).
// Both sides of each comparison run without parallel workers: a routine's query runs in one process, and a bare query
// spread over three processes would compare three processors against one.
//
// Measured on a loaded 8-core machine, 50,000 invoices and 400,000 lines, both sides serial, on the two cores kept
// for timing, two runs: sales register 3,379-3,790 ms against 2,140-2,611 ms (1.45-1.58); sales by assortment
// 4,194-4,270 ms against 2,153-2,160 ms (1.95-1.98).
// Sales by assortment was 7,567 ms against 2,464 ms (3.07) while it summed every line Fn_Zest_PozycjeSprzedazy
// returned: the routine read the lines twice (the shares over the keys, then the wide lines joined back) and wrote
// every line out. It now asks Fn_Zest_PozycjeSprzedazySumy for sums: the lines are read once, the window sorts only
// what the shares and sums need, and the documents' own columns are joined only when lines are asked for. The VAT of
// a rate is reckoned once per line, and a line priced as its document's total keeps its value as its share. The
// margin is thin: the sort of a year of lines and the running sum are most of what is left.
//
// Recorded 15 Dec 2026 (load average 13-18 on 8 cores, other helpers' builds running), both sides serial: at 5,000
// invoices the register 466 / 155 ms (3.00) and sales by assortment 690 / 148 ms (4.65); at 50,000 invoices 5,483 /
// 2,045 ms (2.68) and 5,680 / 1,565 ms (3.63); at 250,000 invoices and 2,000,000 lines (built in 335 s) 30,958 /
// 13,882 ms (2.23) and 50,869 / 11,428 ms (4.45). Both missed.
// Where the time went, by auto_explain of the nested statements and EXPLAIN ANALYZE of the routines' queries: the
// register's totals called the kind's gross-pricing test twice for every line (the kinds' step was folded into the
// lines, 80,000 calls at 5,000 invoices), now once per kind. Sales by assortment reckoned each line's value again in
// every window that summed it, compared each line's currency code case-blind, and sorted a year of lines by the
// documents' codes; now a line's value is one step, the rate is reckoned per stock document, the lines are sorted by
// the documents' and rates' numbers, and values already in the home currency are not rounded again. What is left in
// sales by assortment is the sort of a year of lines, the running sums and each line's share of its rate's totals.
// Recorded 15 Dec 2026 (load average 5-7 on 8 cores, another helper's build running), both sides serial, after the
// mending: at 5,000 invoices, three runs, the register 283 / 206 ms (1.38), 373 / 314 ms (1.19), 187 / 143 ms (1.31)
// and sales by assortment 616 / 204 ms (3.02), 837 / 267 ms (3.13), 466 / 133 ms (3.50); at 50,000 invoices the
// register 4,281 / 3,291 ms (1.30) and sales by assortment 5,145 / 2,305 ms (2.23). The register meets its goal;
// sales by assortment still misses it.
// Where the time went next (perf of the server process, auto_explain of the nested statements): in sales by
// assortment the stock documents were a kept result the planner knew no count of, so it hashed a year of lines to
// meet them (50 MB at 50,000 invoices) where the documents are a tenth of that; they are now a step of the query.
// Its sums per client, payer and branch kept a growing numeric state in each of 8,000 groups, a third of the
// query at 5,000 invoices; every value is to the grosz, so they are now summed in whole grosze. In the register,
// Fn_Zest_SumyDokSprzedazy, planned for the ten documents a list is guessed to hold, sorted a year of lines to sum
// them per document and rate, and upper-cased every line's currency code; it now hashes them and compares the
// code's bytes first. What is left in sales by assortment is the sort of a year of lines (the tuples' first
// writing to fresh memory is most of it), the running sums and each line's share: the same work as the hand side,
// plus the clients' grouping and the statement's generality (kinds priced gross, currencies, filters).
// Recorded 15 Dec 2026, both sides serial, against the hand sides above: at 5,000 invoices, three runs at load
// average 11-15 (other helpers' builds and the 500,000-invoice run going), the register 323 / 150 ms (2.16),
// 267 / 145 ms (1.84), 441 / 267 ms (1.65) and sales by assortment 641 / 403 ms (1.59), 778 / 498 ms (1.56),
// 573 / 300 ms (1.91); three more at load average 5, the register 167 / 115 ms (1.45), 166 / 117 ms (1.41),
// 175 / 123 ms (1.42) and sales by assortment 323 / 228 ms (1.42), 319 / 226 ms (1.41), 359 / 234 ms (1.53); at
// 50,000 invoices (load average 6-10) the register 1,917 / 1,584 ms (1.21) and sales by assortment 3,057 / 2,411 ms
// (1.27); at 500,000 invoices and 4,000,000 lines, once (built in 602 s, load average 10), the register
// 33,054 / 24,066 ms (1.37) and sales by assortment 51,605 / 34,695 ms (1.49). Both meet their goals at every size;
// the register's first 5,000-invoice run at load average 11-15 missed (2.16).
//
// The register's 2.12 (load 14-24): its documents (Fn_Zest_DokumentyRejestru) joined every document of the period
// to its client for the client's country, which only the register kinds of home and foreign sales ask for: 80-90 ms
// of the register at 5,000 invoices, where the bare totals take about 240 ms (psql, same database). The country is
// now read in those kinds' branches only: 41-53 ms. Three runs after it (5,000 invoices, load average 33-41 on 8
// cores): the register 791 / 535 ms (1.48), 605 / 395 ms (1.53), 447 / 232 ms (1.93); sales by assortment 1.53,
// 1.55, 1.80. The rest of the register's time is the sums per invoice and rate (Fn_Zest_SumyDokSprzedazy), the
// same hashing of a year of lines as the bare query's plus each line's currency and pricing kind.
// After the guards of the login's warehouses, of values and of issued documents landed (15 Dec 2026, 5,000 invoices),
// three runs: the register 1.68 (377 / 225 ms), 1.51 (313 / 207 ms), 1.63 (537 / 328 ms); sales by assortment 2.14
// (1,064 / 498 ms, load average 20-22), 1.53 (963 / 628 ms) and 1.74 (1,077 / 621 ms) at load average 18-21. The
// data are loaded without triggers and only read, so the guards are not in these statements; the 2.14 is the spread.
// With each line valued by Fn_Zest_WartoscLinii and the discount net (17 Dec 2026, 5,000 invoices): sales by
// assortment 2.04 and 2.28 while other builds and tests ran (load average 17-23), then the register 1.71 (250 / 146
// ms) and sales by assortment 1.72 (498 / 290 ms) at load average 16.
//
// Run it against the test cluster:  build/tests/kalvero_testdb start && build/bench/bench_statements [invoices]
// It works in a database of its own, made from the cluster's template and dropped at the end. The template holds the
// routines of the kalvero_testdb that started the cluster: after changing a routine, stop and start the cluster.
#include "BenchCompareRows.h"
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
int g_invoices = 5000;

void build(DbConnection& db) {
    db.execScript(bench::Slowniki(bench::kVat23i8) + bench::KodyDok({bench::kKodWZ}) + bench::TysiacKlientow() +
                  QStringLiteral(R"(
        INSERT INTO tslAsortyment (Asortyment, Typ, Nazwa) SELECT i, 'GŁÓWNY', 'Grupa ' || i FROM generate_series(1, 20) i;
        INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT)
            SELECT 1, 'T' || lpad(i::text, 4, '0'), 'Towar ' || i, 1 + i % 20, 'Grupa', 'szt',
                   CASE WHEN i % 3 = 0 THEN '8' ELSE '23' END
              FROM generate_series(1, 400) i;
        -- The year is loaded as a migration would load it: straight into the tables, without the triggers.
)") + bench::Wyzwalacze(false, {"tblDokSprzedazy", "tblDokTrans", "tblDokTransSzcz"}));
    db.exec(QStringLiteral(
                "INSERT INTO tblDokSprzedazy (UID, NrMag, Typ, Prefix, NrDokumentu, Suffix, DataWystawienia, "
                "DataSprzedazy, IDOdbiorcy, SposobZaplaty, TerminZaplaty) "
                "SELECT '{S-' || i || '}', 1, 'FaVat', 'FV/', i, '/2026', "
                "date '2026-01-01' + (i::bigint * 364 / ?)::int, date '2026-01-01' + (i::bigint * 364 / ?)::int, "
                "1 + i % 1000, 'przelew', date '2026-01-15' FROM generate_series(1, ?) i"),
            {g_invoices, g_invoices, g_invoices});
    db.exec(
        QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta, "
                       "UID_DokSprzedazy) SELECT '{D-' || i || '}', 1, 201, i, '2026-06-01', 1 + i % 1000, 'ZŁ', "
                       "'{S-' || i || '}' FROM generate_series(1, ?) i"),
        {g_invoices});
    db.exec(QStringLiteral("INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, "
                           "WybranaDostawaUID, UpustProcent) "
                           "SELECT '{D-' || i || '}', 1, k.Indeks, 1 + (i + j) % 5, 9.99 + j, "
                           "round((9.99 + j) * (100 + k.VAT::numeric) / 100, 2), k.VAT, 'x', (i % 4) * 2.5 "
                           "FROM generate_series(1, ?) i, generate_series(1, 8) j, "
                           "LATERAL (SELECT Indeks, VAT FROM tblKartOp WHERE Indeks = 'T' || lpad((1 + (i * 7 + j * "
                           "13) % 400)::text, 4, '0')) k"),
            {g_invoices});
    db.execScript(bench::Wyzwalacze(true, {"tblDokSprzedazy", "tblDokTrans", "tblDokTransSzcz"}));
    db.execScript(QStringLiteral("VACUUM ANALYZE"));
}

const char* const kNoFilters = "1, NULL::int, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL::int, NULL, "
                               "NULL::int, NULL, NULL::bigint, NULL, NULL";

// The register's totals written by hand: the invoice's rounding (lines to the grosz after discount, VAT once per
// rate of the net sum) inline over the same rows.
const char* const kBareRegister = R"(
    WITH l AS (
        SELECT d.UID, s.VAT, sum(round(s.IloscBrutto * round(s.Cena * (100 - coalesce(s.UpustProcent, 0)) / 100, 2), 2)
                                 * s.WskaznikZmiany) AS netto
          FROM tblDokSprzedazy d JOIN tblDokTrans h ON h.UID_DokSprzedazy = d.UID
          JOIN tblDokTransSzcz s ON s.UID_MainTab = h.UID
         WHERE d.NrMag = 1 AND d.DataWystawienia >= '2026-01-01' AND d.DataWystawienia < '2027-01-01'
         GROUP BY d.UID, s.VAT)
    SELECT l.VAT, sum(l.netto)::text AS n, sum(l.netto + round(l.netto * l.VAT::numeric / 100, 2))::text AS b
      FROM l GROUP BY l.VAT ORDER BY l.VAT)";

const char* const kRegister = "SELECT VAT, Netto::text AS n, Brutto::text AS b FROM rp_RejestrVAT_zal('2026-01-01', "
                              "'2026-12-31', 1, '', 0, 0) ORDER BY VAT";

// Sales by assortment written by hand for these invoices (net-priced, in złoty, rates named by their numbers): the
// statement's four values by branch. A line's net is its value after the discount and its discount the difference
// from its value at its price before the discount, to the grosz;
// the gross shares each invoice's rate's VAT (reckoned once from the rate's net sum, as the invoice states it) out
// over its lines by the running sum in the order of the lines' keys, as the statement does, so that the gross agrees
// with the invoices to the grosz; the cost is what the stock engine booked for the lines. The invoices are numbered
// in a step of their own, so that the lines are sorted by a number and not by the invoices' keys.
const char* const kBareAsort = R"(
    WITH l AS (
        SELECT d.dn, s.VAT::text COLLATE "C" AS vk, s.UID::text COLLATE "C" AS lk, k.Asortyment, s.VAT::numeric AS st,
               s.WskaznikZmiany * round(s.IloscBrutto * round(s.Cena * (100 - coalesce(s.UpustProcent, 0)) / 100, 2), 2)
                   AS w,
               s.WskaznikZmiany * round(s.IloscBrutto * round(s.Cena, 2), 2) AS przed
          FROM (SELECT d.UID, row_number() OVER () AS dn FROM tblDokSprzedazy d
                 WHERE d.NrMag = 1 AND d.DataWystawienia >= '2026-01-01' AND d.DataWystawienia < '2027-01-01') d
          JOIN tblDokTrans h ON h.UID_DokSprzedazy = d.UID
          JOIN tblDokTransSzcz s ON s.UID_MainTab = h.UID JOIN tblKartOp k ON k.WK = s.WK AND k.Indeks = s.Indeks),
    r AS (
        SELECT l.*, sum(l.w) OVER (PARTITION BY l.dn, l.vk) AS sw,
               sum(l.w) OVER (PARTITION BY l.dn, l.vk ORDER BY l.lk ROWS UNBOUNDED PRECEDING) AS cw
          FROM l),
    z AS (SELECT a.LiniaC, round(-sum(a.Ilosc * a.CenaZakupu), 2) AS zakup FROM tblDokTransSzczDostawy a
           GROUP BY a.LiniaC)
    SELECT r.Asortyment, sum(r.w)::text AS n,
           sum(r.w + round(round(r.sw * r.st / 100, 2) * r.cw / r.sw, 2)
                   - round(round(r.sw * r.st / 100, 2) * (r.cw - r.w) / r.sw, 2))::text AS b,
           coalesce(sum(z.zakup), 0)::text AS z, sum(r.przed - r.w)::text AS u
      FROM r LEFT JOIN z ON z.LiniaC = r.lk
     GROUP BY r.Asortyment ORDER BY r.Asortyment)";

QString asortSql() {
    return QStringLiteral("SELECT Asortyment, WartNetto::text AS n, WartBrutto::text AS b, WartZakupu::text AS z, "
                          "WartUpustu::text AS u FROM rp_SprzAsort(0, '2026-01-01', '2026-12-31', 0, 0, %1) "
                          "ORDER BY Asortyment")
        .arg(QString::fromLatin1(kNoFilters));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc > 1)
        g_invoices = std::max(100, QString::fromLocal8Bit(argv[1]).toInt());
    return bench::RunOnScratchDatabase(
        QStringLiteral("bench_statements"), "a year of invoices", build, [](DbConnection& db) {
            std::printf("%d invoices, %d lines\n", g_invoices, g_invoices * 8);
            db.exec(QStringLiteral("SET max_parallel_workers_per_gather = 0"));
            int rc = bench::CompareRows(db, "sales register", QString::fromLatin1(kRegister),
                                        QString::fromLatin1(kBareRegister), kRuns);
            rc |= bench::CompareRows(db, "sales by assortment", asortSql(), QString::fromLatin1(kBareAsort), kRuns);
            return rc;
        });
}
