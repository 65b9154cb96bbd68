// The document statements over a year of stock documents: two years of one warehouse (default 4,000 documents a
// year, the first argument changes it), receipts and issues of 1 to 6 lines written as the stock engine leaves them
// (documents, lines, deliveries and allocation rows), issues billed by sales invoices; the statements run over the
// second year.
//
// Each statement, called as its window calls it, against the best query written by hand that returns the same rows
// (checked equal, column by column), medians of 5 rounds. Goal: within 2 times; a miss or rows that differ exit 1.
// 1. "Zestawienie dokumentów ogólne" line by line (rp_ZestDokum): every line with its document, client, item, the
//    value at the realisation price after the discount and the value at stock prices the engine booked for it. By
//    hand: the same joins, the lines' allocation rows summed per line and hashed to them, the discount and rounding
//    written inline.
// 2. The same by documents (p_Jak 1): one row per document, the lines summed.
// 3. "Zestawienie dokumentów wg indeksów" (rp_ZestDokumInd): per code and item, the quantity, both values and the
//    count of lines.
// 4. The turnover of items with clients (rp_AnObrInd): every line with its values as a receipt and as an issue.
// 5. "Analiza dostaw" (rp_AnalizaDostaw) in detail: every delivery of the year with its supplier, what it received
//    and each invoice line that took goods from it, valued as the invoice states it. By hand: the deliveries'
//    allocation rows kept once, the sales among them met with their lines, documents and invoices by hashing, a
//    line's value written inline (these invoices are net, in złoty).
// 6. "Wykaz indeksów nie wykazujących ruchu" (rp_BrakRuchu) at the year's end, one to six months idle: by hand one
//    pass over the allocation rows up to the day sums each delivery's stock and finds its last movement.
//
// With the argument "walk" after the count, every statement of the report menu then runs as the menu runs it over
// the year (the parameter window's start values, warehouse 1), each timed from the request to its laid-out pages,
// and the slowest are listed: what found the statements of the shape mended here (see the record below). The walk
// measures; it sets no goal.
//
// Recorded 16 Dec 2026 on a loaded 8-core machine (load average 30-45, other engineers' builds running), medians:
// at 4,000 documents a year (13,981 lines in the year) lines 890 / 448 ms (1.99), documents 678 / 441 ms (1.54), by
// items 686 / 601 ms (1.14), turnover 752 / 395 ms (1.90).
// How it fails with its fixes removed (the routines as they were, built into a scratch template): at only 1,000
// documents a year lines 17,922 / 324 ms (55.3), documents 17,965 / 82 ms (220), by items 241 / 107 ms (2.24),
// turnover 14,840 / 313 ms (47.5): exit 1. There the lines' allocations were summed in a step of their own over the
// lines the planner expected to be one (the routine's values are unknown when a SQL routine is planned), so the
// sums were read again for every line: the square of the lines. They are now found per line through the
// allocations' index on the line's key as the engine wrote it (LiniaC), whatever the planner expects. With that alone
// the lines took 13.9 times the hand query: every line called the discount and the currency-rate routines, each
// with a search_path of its own and the rate looking the home currency up again (300 microseconds a line); both are
// now standard SQL bodies the query folds into its own plan, the home currency asked once.
// A third run (release build, load average 40+): lines 2,408 / 1,275 ms (1.89), documents 1.58, by items 1.24,
// turnover 1,550 / 745 ms (2.08, a miss).
// Another run beside the walk's (load average 40-47): lines 1.81, documents 1.08, by items 1.74, turnover 3.61
// (2,024 / 561 ms). The turnover, like the lines, is planned without the routine's values (the year's documents are
// expected to be a row or two), so every join probes an index per line; a PL/pgSQL copy of it planned with the values
// (RETURN QUERY) took 683-735 ms against 1,229-3,269 ms for the SQL routine in the same database. Not done: a plan made
// with the values is kept and replaced by a generic one after five calls of a session.
// The walk over 4,000 documents a year (16 Dec 2026, 107 statements) found one of the shape above left: "Analiza
// dostaw" (rp_AnalizaDostaw) was stopped at the walk's 120 s limit (it said "Instrukcja została zatrzymana"): its
// deliveries' allocation rows are a step of their own (ruch) that the sales lines, the sold shares and the sums each
// meet again, all planned as one row. Not mended yet. The others: the slowest are those of hundreds of pages (the
// detailed document lists, 525 pages, 12-14 s; stock and turnover of the warehouse, 356 pages, 16 s), whose time is
// mostly laying the pages out, and "Wykaz indeksów nie wykazujących ruchu" (124 pages, 13.9 s; its routine 8 s), which
// looks for every delivery's last movement through the deliveries' index, twice: linear, but the next to mend. The same
// shape (allocations of a line matched by the line's case-insensitive key, which no index serves, or summed over lines
// expected to be one) was mended in Fn_Zest_LinieDrewna, rp_RozliczenieProdukcjiR, rp_Zlecenia_Kody, rp_DokRozMarza,
// rp_ZestDokumInd and rp_AnObrInd.
// Mended after that walk (16 Dec 2026, load average 16-31 on 8 cores, other engineers' builds running): the delivery
// analysis, the turnover, the idle deliveries and the stock of deliveries they read (Fn_Zest_StanDostaw) are planned
// for each call with its values (PL/pgSQL, plan_cache_mode force_custom_plan), so their joins hash a year's rows
// instead of probing an index per row as the plan made for every value did. The delivery analysis values only the
// invoices of the days its deliveries' sales fall on, not every invoice the warehouse ever issued; the idle
// deliveries find every delivery's last movement in one grouped pass (it was looked up twice per delivery, by
// case-insensitive keys). Three runs at 4,000 documents a year: turnover 1.00, 1.18, 1.10 (283 / 282 ms, 536 / 456,
// 1,021 / 929); deliveries 1.12, 1.66 and 1.84 (430 / 385 ms, 1,201 / 723, 2,348 / 1,277; the last with a second
// query for the invoices' days, now folded into the statement); idle 1.51, 0.98, 1.28 (231 / 153 ms, 488 / 500,
// 736 / 573). The lines, documents and items of the same runs 1.23-1.86, 1.45-1.96 and 1.12-1.67.
// How it fails with these fixes removed (the routines as they were, put into the cluster's template): at 1,000
// documents a year deliveries 7,768 / 165 ms (47.1) and idle 645 / 56 ms (11.5): exit 1; at 4,000 with the old
// turnover, idle and stock of deliveries, idle 2,427 / 260 ms (9.33) and turnover 639 / 326 ms (1.96, against 1.00-1.18
// mended in the same hour): exit 1. The walk over the year stopped the old delivery analysis at 120 s.
// At 1,000 documents a year the fixed costs weigh more: lines 2.36 and documents 2.90 in one run (213 / 90 ms).
// The lines missed once more in those runs (2.14, 819 / 383 ms): the document statement (rp_ZestDokum) is now planned
// for each call as well. Two runs after it (load average 13-18): lines 1.21 and 1.44 (704 / 581 ms, 675 / 469),
// documents 1.20 and 0.84, by items 1.40 and 1.14, turnover 1.02 and 1.18, deliveries 1.20 and 1.39 (506 / 420 ms,
// 463 / 333), idle 1.41 and 1.32. The walk after these fixes: "Analiza dostaw" 8.4 s for its 546 pages (stopped at
// 120 s before), "Stany magazynowe" 2.8 s for 356 pages (11.0 s before, the stock of deliveries now hashed), the
// idle deliveries 1.9 s for 124 pages (3.2 s); the slowest left are the statements of hundreds of pages.
// The documents by items (rp_ZestDokumInd) planned for each call too, two runs (load average 9-12): by items 0.66 and
// 0.53 (245 / 374 ms, 205 / 384), lines 1.34 and 1.28, documents 1.26 and 1.03, turnover 1.06 and 1.55, deliveries
// 1.35 and 1.33, idle 1.38 and 1.37.
// A document's row now states the document's own totals (each rate's VAT once, at the prices its kind leads with):
// looked up per document from the totals' step it took 37,802 / 462 ms (81.8); joined to them by hashing, one run
// (17 Dec 2026, load average 17-23): lines 1.51, documents 1.26 (714 / 567 ms), by items 0.86, turnover 0.89,
// deliveries 1.14, idle 1.56. The hand query for the items values a line after its discount, as the statement does.
//
// Run it against the test cluster:  build-release/tests/kalvero_testdb start &&
//                                   build-release/bench/bench_doc_statements [documents a year] [walk]
// It works in a database of its own, made from the cluster's template and dropped at the end. The template holds the
// routines of the kalvero_testdb that started the cluster: after changing a routine, stop and start the cluster.
#include "BenchCompareRows.h"
#include "BenchData.h"
#include "BenchScratchDb.h"
#include "BenchStockYears.h"
#include "U_DbConnection.h"
#include "U_Globals.h"
#include "U_ListStatements.h"
#include "U_MyReport.h"
#include "U_ReportRegistry.h"
#include "U_SalesStatements.h"
#include "U_StockStatements.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kalvero;

namespace {

constexpr int kRuns = 5;
int g_docs = 4000;

// The statements' calls as their windows make them over the second year, warehouse 1, no other filter.
const char* const kLines = "SELECT * FROM rp_ZestDokum('2026-01-01', '2026-12-31', 1, NULL, NULL, NULL, NULL, NULL, "
                           "NULL, NULL, 0, 0, 0, 0, '')";
const char* const kDocs = "SELECT * FROM rp_ZestDokum('2026-01-01', '2026-12-31', 1, NULL, NULL, NULL, NULL, NULL, "
                          "NULL, NULL, 0, 1, 0, 0, '')";
const char* const kItems = "SELECT * FROM rp_ZestDokumInd('2026-01-01', '2026-12-31', 1, NULL, NULL, NULL, NULL, "
                           "NULL, 0, 0, 0, '')";
const char* const kTurnover = "SELECT * FROM rp_AnObrInd('2026-01-01', '2026-12-31', 1, NULL, NULL, '', NULL, NULL, "
                              "NULL, NULL, NULL, 1, 0)";

const char* const kDeliveries = "SELECT * FROM rp_AnalizaDostaw(1, 1, NULL, NULL, '2026-01-01', '2026-12-31', NULL, "
                                "'', '')";
const char* const kIdle = "SELECT * FROM rp_BrakRuchu('2026-12-31', 1, 1, 6, NULL, NULL, '{}')";

// By hand, for these documents (one warehouse, in złoty, the login an administrator): the lines of the year with
// their documents, codes, items and clients, each line's allocations summed once over the year's allocation rows
// and hashed to the lines by the line's key as the engine wrote it. A line is valued as its document values it: the
// quantity at the price after the line's discount, to the grosz; the sales documents are net invoices, so a
// document's net is the sum of its lines' values.
const char* const kBareLinesFrom = R"(
      FROM tblDokTrans h
      JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok
      JOIN tblDokTransSzcz s ON s.UID_MainTab = h.UID
      JOIN tblKartOp ko ON ko.WK = s.WK AND ko.Indeks = s.Indeks
      LEFT JOIN tblKlienci kl ON kl.IDOdbiorcy = h.IDOdbiorcy
      LEFT JOIN (SELECT a.LiniaC, abs(sum(a.Ilosc * a.CenaZakupu)) AS v FROM tblDokTransSzczDostawy a
                  WHERE a.Nr_Mag = 1 AND a.Data >= '2026-01-01' AND a.Data < '2027-01-01' GROUP BY a.LiniaC) z
             ON z.LiniaC = s.UID::text
     WHERE h.Nr_Mag = 1 AND h.Data_wystawienia >= '2026-01-01' AND h.Data_wystawienia < '2027-01-01')";

QString bareLines() {
    return QStringLiteral(R"(
    WITH x AS (
        SELECT h.KodDok, k.Nazwa AS nk, coalesce(h.Prefix, '') || h.Nr_dokum || coalesce(h.Suffix, '') AS nr,
               h.Nr_dokum, h.Data_wystawienia::date AS dw, coalesce(h.Nr_Faktury, '') AS f, h.IDOdbiorcy,
               concat_ws(', ', nullif(kl.Nazwa_Firmy::text, ''),
                         nullif(trim(coalesce(kl.Kod_Pocztowy, '') || ' ' || coalesce(kl.Miasto, '')), ''),
                         nullif(kl.Ulica, '')) AS adres, coalesce(kl.Nazwa_Firmy, '') AS firma,
               h.UID::text AS du, s.UID::text AS lu, s.WK, s.Indeks, ko.Nazwa, ko.JM,
               round(s.Cena - s.Cena * coalesce(s.UpustProcent, 0) / 100, 2) AS c,
               s.WskaznikZmiany * s.IloscBrutto AS il, z.v, k.Rodzaj, coalesce(s.Konto, '') AS konto,
               coalesce(s.NrPartiiWpr, '') AS partia, s.VAT, coalesce(s.NrZlecenia, h.NrZlecenia, '') AS zl,
               s.Zatwierdzone %1)
    SELECT x.KodDok, x.nk, x.nr, x.dw, x.f, x.IDOdbiorcy, x.adres, x.firma, x.du, x.WK, x.Indeks, x.Nazwa, x.JM, x.c,
           x.il, round(x.il * x.c, 2), sign(x.il) * round(coalesce(x.v, 0), 2), x.Rodzaj, x.konto, x.partia, x.VAT,
           x.zl, CASE WHEN x.Zatwierdzone THEN 1 ELSE 0 END
      FROM x ORDER BY x.KodDok, x.dw, x.Nr_dokum, x.du, x.lu)")
        .arg(QString::fromUtf8(kBareLinesFrom));
}

QString bareDocs() {
    return QStringLiteral(R"(
    SELECT h.KodDok, min(k.Nazwa), min(coalesce(h.Prefix, '') || h.Nr_dokum || coalesce(h.Suffix, '')),
           h.Data_wystawienia::date, min(coalesce(h.Nr_Faktury, '')), h.IDOdbiorcy,
           min(concat_ws(', ', nullif(kl.Nazwa_Firmy::text, ''),
                         nullif(trim(coalesce(kl.Kod_Pocztowy, '') || ' ' || coalesce(kl.Miasto, '')), ''),
                         nullif(kl.Ulica, ''))), min(coalesce(kl.Nazwa_Firmy, '')), h.UID::text,
           NULL::smallint, NULL::citext, NULL::varchar, NULL::varchar, NULL::numeric,
           sum(s.WskaznikZmiany * s.IloscBrutto),
           sum(round(s.WskaznikZmiany * s.IloscBrutto * round(s.Cena - s.Cena * coalesce(s.UpustProcent, 0) / 100, 2),
                     2)),
           sum(sign(s.WskaznikZmiany * s.IloscBrutto) * round(coalesce(z.v, 0), 2)), min(k.Rodzaj), NULL::varchar,
           NULL::varchar, NULL::varchar, NULL::varchar, CASE WHEN bool_and(s.Zatwierdzone) THEN 1 ELSE 0 END
      %1
     GROUP BY h.KodDok, h.Data_wystawienia::date, h.Nr_dokum, h.UID::text, h.IDOdbiorcy
     ORDER BY h.KodDok, h.Data_wystawienia::date, h.Nr_dokum, h.UID::text)")
        .arg(QString::fromUtf8(kBareLinesFrom));
}

QString bareItems() {
    return QStringLiteral(R"(
    SELECT h.KodDok, min(k.Nazwa), s.WK, s.Indeks::text, min(ko.Nazwa), min(ko.JM),
           sum(s.WskaznikZmiany * s.IloscBrutto),
           sum(round(s.WskaznikZmiany * s.IloscBrutto * round(s.Cena - s.Cena * coalesce(s.UpustProcent, 0) / 100, 2),
                     2)),
           sum(sign(s.WskaznikZmiany * s.IloscBrutto) * round(coalesce(z.v, 0), 2)), count(*),
           sum(s.WskaznikZmiany * coalesce(s.IloscNetto, s.IloscBrutto)), min(k.Rodzaj)
      %1
     GROUP BY h.KodDok, s.WK, s.Indeks::text ORDER BY h.KodDok, s.WK, s.Indeks::text)")
        .arg(QString::fromUtf8(kBareLinesFrom));
}

QString bareTurnover() {
    return QStringLiteral(R"(
    WITH x AS (
        SELECT h.IDOdbiorcy, coalesce(kl.Nazwa_Firmy, '') AS firma, s.WK, s.Indeks, ko.Nazwa, ko.JM,
               s.WskaznikZmiany * s.IloscBrutto AS il, round(s.Cena - s.Cena * coalesce(s.UpustProcent, 0) / 100, 2) AS c,
               h.KodDok, coalesce(h.Prefix, '') || h.Nr_dokum || coalesce(h.Suffix, '') AS nr, k.Rodzaj,
               sign(s.WskaznikZmiany * s.IloscBrutto) * round(coalesce(z.v, 0), 2) AS wz, h.Data_wystawienia,
               h.Nr_dokum, s.UID
      %1)
    SELECT x.IDOdbiorcy, x.firma, x.WK, x.Indeks, x.Nazwa, x.JM, x.il, x.c, round(x.il * x.c, 2), x.KodDok, x.nr,
           CASE WHEN x.Rodzaj = 1 THEN x.wz ELSE 0 END, CASE WHEN x.Rodzaj = 1 THEN 0 ELSE round(x.il * x.c, 2) END,
           CASE WHEN x.Rodzaj = 1 THEN 0 ELSE x.wz END
      FROM x ORDER BY x.IDOdbiorcy, x.WK, x.Indeks, x.Data_wystawienia, x.Nr_dokum, x.UID)")
        .arg(QString::fromUtf8(kBareLinesFrom));
}

// By hand, the deliveries of the year with their suppliers, what they received and each invoice line that took
// goods from them: the deliveries' allocation rows kept once, the sales among them met with their lines, documents
// and invoices by hashing. These invoices are priced net in złoty, one rate to a document, so a line's share of its
// document's totals is its own value, written inline.
QString bareDeliveries() {
    return QStringLiteral(R"(
    WITH b AS (
        SELECT b.ID, b.UID_MainTab, b.WK, b.Indeks, b.Data_wystawienia, b.CenaZakupu, b.BO + b.PR AS stan,
               h.IDOdbiorcy AS dostawca
          FROM tblKartStanB b
          JOIN tblDokTransSzcz s ON s.UID = b.UID_MainTab
          JOIN tblDokTrans h ON h.UID = s.UID_MainTab
         WHERE b.Nr_Mag = 1 AND b.Data_wystawienia >= '2026-01-01' AND b.Data_wystawienia < '2027-01-01'),
    m AS MATERIALIZED (
        SELECT a.UID_Dostawy, a.UID_Linii, a.Ilosc, a.CenaZakupu, a.Rozchod
          FROM tblDokTransSzczDostawy a JOIN b ON b.UID_MainTab = a.UID_Dostawy),
    sp AS MATERIALIZED (
        SELECT m.UID_Dostawy, coalesce(x.Prefix, '') || x.NrDokumentu || coalesce(x.Suffix, '') AS nrf, x.Typ,
               x.DataWystawienia, x.DataSprzedazy, x.IDOdbiorcy, -m.Ilosc AS il,
               CASE WHEN l.IloscBrutto = 0 THEN 0
                    ELSE round(round(l.IloscBrutto * round(l.Cena * (100 - coalesce(l.UpustProcent, 0)) / 100, 2), 2)
                               * (-m.Ilosc) / l.IloscBrutto, 2) END AS wart,
               round(-m.Ilosc * m.CenaZakupu, 2) AS koszt
          FROM m
          JOIN tblDokTransSzcz l ON l.UID = m.UID_Linii
          JOIN tblDokTrans h ON h.UID = l.UID_MainTab
          JOIN tblDokSprzedazy x ON x.UID = h.UID_DokSprzedazy
         WHERE m.Rozchod),
    su AS (SELECT sp.UID_Dostawy, sum(sp.il) AS il, sum(sp.wart) AS wart, sum(sp.koszt) AS koszt FROM sp GROUP BY 1),
    de AS (SELECT m.UID_Dostawy, sum(m.Ilosc) AS il FROM m WHERE NOT m.Rozchod GROUP BY 1)
    SELECT b.dostawca, coalesce(k.Nazwa_Firmy, ''), coalesce(k.Kod_Pocztowy, '') || ' ' || coalesce(k.Miasto, ''),
           coalesce(k.Ulica, ''), coalesce(k.NIP, ''), b.WK, b.Indeks, ko.Nazwa, ko.JM, b.Data_wystawienia,
           b.UID_MainTab, b.CenaZakupu, coalesce(de.il, 0), round(coalesce(de.il, 0) * b.CenaZakupu, 2),
           coalesce(su.il, 0), coalesce(su.wart, 0),
           CASE WHEN coalesce(su.il, 0) = 0 THEN 0 ELSE round(su.wart / su.il, 2) END,
           coalesce(su.wart - su.koszt, 0),
           CASE WHEN coalesce(su.koszt, 0) = 0 THEN 0 ELSE Fn_ZaokrParzyste((su.wart - su.koszt) * 100 / su.koszt, 2)
           END, b.stan, sp.nrf, sp.Typ, sp.DataWystawienia, sp.DataSprzedazy, sp.IDOdbiorcy, sp.il, sp.wart,
           CASE WHEN coalesce(sp.il, 0) = 0 THEN NULL ELSE round(sp.wart / sp.il, 2) END, sp.wart - sp.koszt,
           CASE WHEN coalesce(sp.koszt, 0) = 0 THEN NULL
                ELSE Fn_ZaokrParzyste((sp.wart - sp.koszt) * 100 / sp.koszt, 2) END
      FROM b
      JOIN tblKartOp ko ON ko.WK = b.WK AND ko.Indeks = b.Indeks
      LEFT JOIN tblKlienci k ON k.IDOdbiorcy = b.dostawca
      LEFT JOIN de ON de.UID_Dostawy = b.UID_MainTab
      LEFT JOIN su ON su.UID_Dostawy = b.UID_MainTab
      LEFT JOIN sp ON sp.UID_Dostawy = b.UID_MainTab
     ORDER BY b.dostawca NULLS FIRST, b.WK, b.Indeks::text COLLATE "C", b.Data_wystawienia, b.ID,
              sp.DataWystawienia, sp.nrf COLLATE "C")");
}

// By hand, the deliveries in stock at the year's end that last moved one to six months before it: one pass over
// the allocation rows up to the day sums each delivery's stock and finds its last movement of a document's line,
// then the items and deliveries are met and the share of the warehouse's value is taken over all of them.
QString bareIdle() {
    return QStringLiteral(R"(
    WITH a AS (
        SELECT x.UID_Dostawy::text COLLATE "C" AS u, x.WK, x.IndeksC, sum(x.Ilosc) AS il,
               sum(x.Ilosc * x.CenaZakupu) AS w, max(x.Data) FILTER (WHERE h.UID IS NOT NULL) AS ostatni
          FROM tblDokTransSzczDostawy x
          LEFT JOIN tblDokTransSzcz l ON (l.UID::text COLLATE "C") = x.LiniaC
          LEFT JOIN tblDokTrans h ON h.UID = l.UID_MainTab
         WHERE x.Nr_Mag = 1 AND x.Data <= '2026-12-31'
         GROUP BY 1, 2, 3 HAVING sum(x.Ilosc) <> 0 OR sum(x.Ilosc * x.CenaZakupu) <> 0),
    v AS (
        SELECT k.WK, k.Indeks, k.Nazwa, k.JM, d.Data_wystawienia::date AS dd, d.UID_MainTab,
               CASE WHEN a.il <> 0 THEN round(a.w / a.il, 4) ELSE d.CenaZakupu END AS c, a.il, a.w,
               coalesce(a.ostatni, d.Data_wystawienia::date) AS ostatni, sum(a.w) OVER () AS t
          FROM a
          JOIN tblKartOp k ON k.WK = a.WK AND k.Indeks::text COLLATE "C" = a.IndeksC
          JOIN tblKartStanB d ON (d.UID_MainTab::text COLLATE "C") = a.u)
    SELECT v.WK, v.Indeks, v.Nazwa, v.JM, v.dd, v.c, v.il, v.w,
           CASE WHEN v.t <> 0 THEN Fn_ZaokrParzyste(100 * v.w / v.t, 2) ELSE 0 END
      FROM v
     WHERE v.ostatni <= '2026-11-30' AND v.ostatni > '2026-05-31'
     ORDER BY v.WK, v.Indeks, v.dd, v.UID_MainTab)");
}

// Every statement of the report menu over the second year as the menu runs it, with the parameter window's start
// values for the rest (warehouse 1), each timed from the request to its laid-out pages, the slowest listed first. A
// statement the server stops at `limit` seconds is listed as stopped.
void walk(DbConnection& db, int limit) {
    InstallSalesStatements();
    InstallListStatements();
    InstallStockStatements();
    G().AdoTimeOut = limit;
    struct Run {
        double ms;
        QString name, note;
    };
    std::vector<Run> runs;
    for (const TReportItem& row : ReportRegistry()) {
        if (!row.isStatement() || row.QRClass.compare(NoFormClass, Qt::CaseInsensitive) == 0)
            continue;
        TMyReport rep;
        rep.Conn = &db;
        QStringList messages;
        rep.Hooks.message = [&messages](int, const QString& t, const QString&) { messages << t; };
        for (const int i : row.parameterIndices()) {
            const QString name = ReportParamName(i);
            QString v;
            if (name == QLatin1String("DataOd"))
                v = QStringLiteral("01-01-2026");
            else if (name == QLatin1String("DataDo") || name == QLatin1String("StanWart_Data") ||
                     name == QLatin1String("Data"))
                v = QStringLiteral("31-12-2026");
            else if (name == QLatin1String("NrMag"))
                v = QStringLiteral("1");
            else if (name == QLatin1String("Data_M"))
                v = QStringLiteral("12");
            else if (name == QLatin1String("Data_R"))
                v = QStringLiteral("2026");
            rep.Params.SetValue(name, v);
        }
        QElapsedTimer t;
        t.start();
        rep.PrintReport(row.Nazwa, 1);
        int pages = 0;
        if (rep.QR->IsLoaded()) {
            pages = rep.QR->Prepare().pageCount();
            rep.UnloadCurrent();
        }
        runs.push_back({t.nsecsElapsed() / 1e6, row.Nazwa,
                        messages.isEmpty() ? QStringLiteral("%1 pages").arg(pages) : messages.join(QLatin1Char(' '))});
        std::printf("%9.1f ms  %s (%s)\n", runs.back().ms, qPrintable(runs.back().name), qPrintable(runs.back().note));
    }
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.ms > b.ms; });
    std::printf("\nthe slowest:\n");
    for (size_t i = 0; i < runs.size() && i < 15; ++i)
        std::printf("%9.1f ms  %s (%s)\n", runs[i].ms, qPrintable(runs[i].name), qPrintable(runs[i].note));
}

} // namespace

int main(int argc, char* argv[]) {
    // The walk lays statements out as the program does, with its fonts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1)
        g_docs = std::max(100, QString::fromLocal8Bit(argv[1]).toInt());
    const bool walking = argc > 2 && QString::fromLocal8Bit(argv[2]) == QLatin1String("walk");
    return bench::RunOnScratchDatabase(
        QStringLiteral("bench_doc_statements"), "two years of stock documents",
        [](DbConnection& db) { bench::BuildStockYears(db, g_docs); },
        [walking](DbConnection& db) {
            std::printf("%d documents a year\n", g_docs);
            int rc = bench::CompareRows(db, "documents, line by line", QString::fromLatin1(kLines), bareLines(), kRuns);
            rc |= bench::CompareRows(db, "documents, by document", QString::fromLatin1(kDocs), bareDocs(), kRuns);
            rc |= bench::CompareRows(db, "documents by items", QString::fromLatin1(kItems), bareItems(), kRuns);
            rc |=
                bench::CompareRows(db, "turnover with clients", QString::fromLatin1(kTurnover), bareTurnover(), kRuns);
            rc |= bench::CompareRows(db, "deliveries and their sales", QString::fromLatin1(kDeliveries),
                                     bareDeliveries(), kRuns);
            rc |= bench::CompareRows(db, "idle deliveries", QString::fromLatin1(kIdle), bareIdle(), kRuns);
            if (walking)
                walk(db, 120);
            return rc;
        });
}
