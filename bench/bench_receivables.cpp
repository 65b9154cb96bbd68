// Receivables at a day and their ageing over many invoices and payments: invoices of one warehouse at 23 % and 8 %,
// two lines each, and one and a half payments per invoice on average, some dated after the day (default 5,000
// invoices; the first argument scales them, e.g. 200000 for 200,000 invoices and 300,000 payments).
//
// 1. Receivables at the day per client (rp_ZestNalPrzetFK1, the routine the statement prints: each invoice's
//    amount due as the invoice states it, less its payments dated by the day), against the bare query that computes
//    the same per client inline: lines rounded as the invoice rounds them, VAT once per rate, less the payments.
// 2. The ageing per client (rp_ZestNalWiek, the same remainders placed in their brackets), against the bare query
//    placing the inline remainders in the same brackets.
// Both sides read the same rows and return the same numbers (checked), with the same working memory (the routines
// set 64 MB for themselves; the session gives the bare queries as much). Goal: within 2 times.
//
// Recorded 15 Dec 2026 (5,000 invoices, load average 33-41 on 8 cores), three runs: at the day 552 / 347 ms (1.59),
// 357 / 184 ms (1.94), 331 / 243 ms (1.36); ageing 457 / 321 ms (1.42), 224 / 159 ms (1.41), 289 / 163 ms (1.77).
// The 2.13 and 2.01 once seen came from the load (at load 30-40 a 40,000-line scan swings from 90 to 300 ms, by
// EXPLAIN ANALYZE): the plans are the bare query's (hash joins of the period's documents, their stock documents and
// lines, the payments summed by hashing), with the invoices' rounding, currency and pricing kind on top.
// After the guards of the login's warehouses, of values and of issued documents landed (15 Dec 2026, 5,000
// invoices, load average 20-22): at the day 316 / 188 ms (1.68), ageing 212 / 134 ms (1.58). Both goals met.
//
// Run it against the test cluster:  build/tests/kalvero_testdb start && build/bench/bench_receivables [invoices]
// It works in a database of its own, made from the cluster's template and dropped at the end.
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
        INSERT INTO tslAsortyment (Asortyment, Typ, Nazwa) VALUES (1, 'GŁÓWNY', 'Towary');
        INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT)
            SELECT 1, 'T' || lpad(i::text, 4, '0'), 'Towar ' || i, 1, 'Towary', 'szt',
                   CASE WHEN i % 3 = 0 THEN '8' ELSE '23' END
              FROM generate_series(1, 400) i;
        -- Loaded straight into the tables, as a migration would, without the triggers.
)") + bench::Wyzwalacze(false, {"tblDokSprzedazy", "tblDokTrans", "tblDokTransSzcz", "tblWplaty", "tblWplatySzcz"}));
    db.exec(
        QStringLiteral("INSERT INTO tblDokSprzedazy (UID, NrMag, Typ, Prefix, NrDokumentu, Suffix, DataWystawienia, "
                       "DataSprzedazy, IDOdbiorcy, SposobZaplaty, TerminZaplaty) "
                       "SELECT '{S-' || i || '}', 1, 'FaVat', 'FV/', i, '/2026', d, d, 1 + i % 1000, 'przelew', "
                       "d + (i % 4) * 14 FROM generate_series(1, ?) i, "
                       "LATERAL (SELECT date '2026-01-01' + (i::bigint * 364 / ?)::int AS d) x"),
        {g_invoices, g_invoices});
    db.exec(
        QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta, "
                       "UID_DokSprzedazy) SELECT '{D-' || i || '}', 1, 201, i, '2026-06-01', 1 + i % 1000, 'ZŁ', "
                       "'{S-' || i || '}' FROM generate_series(1, ?) i"),
        {g_invoices});
    db.exec(QStringLiteral("INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, "
                           "WybranaDostawaUID) "
                           "SELECT '{D-' || i || '}', 1, k.Indeks, 1 + (i + j) % 5, 9.99 + j, "
                           "round((9.99 + j) * (100 + k.VAT::numeric) / 100, 2), k.VAT, 'x' "
                           "FROM generate_series(1, ?) i, generate_series(1, 2) j, "
                           "LATERAL (SELECT Indeks, VAT FROM tblKartOp WHERE Indeks = 'T' || lpad((1 + (i * 7 + j * "
                           "13) % 400)::text, 4, '0')) k"),
            {g_invoices});
    // Every invoice gets a first payment of 10.00 ten days after issue; every other one a second of 5.00 later on.
    db.exec(QStringLiteral("INSERT INTO tblWplaty (UID, Typ, NrMag, Data) SELECT '{W-' || i || '}', 'B', 1, "
                           "d.DataWystawienia::date + 10 FROM generate_series(1, ?) i JOIN tblDokSprzedazy d "
                           "ON d.UID = '{S-' || i || '}'"),
            {g_invoices});
    db.exec(QStringLiteral("INSERT INTO tblWplaty (UID, Typ, NrMag, Data) SELECT '{V-' || i || '}', 'B', 1, "
                           "d.DataWystawienia::date + 40 FROM generate_series(2, ?, 2) i JOIN tblDokSprzedazy d "
                           "ON d.UID = '{S-' || i || '}'"),
            {g_invoices});
    db.exec(QStringLiteral("INSERT INTO tblWplatySzcz (UID_MainTab, UID_DokSprzedazy, Zaplacono) "
                           "SELECT '{W-' || i || '}', '{S-' || i || '}', 10 FROM generate_series(1, ?) i "
                           "UNION ALL SELECT '{V-' || i || '}', '{S-' || i || '}', 5 FROM generate_series(2, ?, 2) i"),
            {g_invoices, g_invoices});
    db.execScript(
        bench::Wyzwalacze(true, {"tblDokSprzedazy", "tblDokTrans", "tblDokTransSzcz", "tblWplaty", "tblWplatySzcz"}));
    db.execScript(QStringLiteral("VACUUM ANALYZE"));
}

// Each invoice's remainder at the day written by hand: lines to the grosz, VAT once per rate, less the payments
// dated by the day; the days overdue beside it.
const char* const kBareRemainders = R"(
    WITH l AS (
        SELECT d.UID, d.IDOdbiorcy, d.TerminZaplaty, s.VAT,
               sum(round(s.IloscBrutto * s.Cena, 2) * s.WskaznikZmiany) AS netto
          FROM tblDokSprzedazy d JOIN tblDokTrans h ON h.UID_DokSprzedazy = d.UID
          JOIN tblDokTransSzcz s ON s.UID_MainTab = h.UID
         WHERE d.NrMag = 1 AND d.DataWystawienia < date '2026-09-30' + 1
         GROUP BY d.UID, d.IDOdbiorcy, d.TerminZaplaty, s.VAT),
    f AS (
        SELECT l.UID, l.IDOdbiorcy, date '2026-09-30' - l.TerminZaplaty::date AS dni,
               sum(l.netto + round(l.netto * l.VAT::numeric / 100, 2)) AS brutto
          FROM l GROUP BY l.UID, l.IDOdbiorcy, l.TerminZaplaty),
    p AS (
        SELECT w.UID_DokSprzedazy AS UID, sum(w.Zaplacono) AS z FROM tblWplatySzcz w
          JOIN tblWplaty m ON m.UID = w.UID_MainTab WHERE m.Data < date '2026-09-30' + 1 GROUP BY 1),
    r AS (
        SELECT f.IDOdbiorcy, f.dni, f.brutto - coalesce(p.z, 0) AS poz FROM f LEFT JOIN p ON p.UID = f.UID
         WHERE f.brutto - coalesce(p.z, 0) <> 0)
)";

QString bareReceivables() {
    return QString::fromLatin1(kBareRemainders) +
           QStringLiteral("SELECT r.IDOdbiorcy, sum(r.poz)::text FROM r GROUP BY 1 ORDER BY 1");
}
QString bareAgeing() {
    return QString::fromLatin1(kBareRemainders) +
           QStringLiteral("SELECT r.IDOdbiorcy, sum(r.poz)::text, sum(r.poz) FILTER (WHERE r.dni <= 0)::text, "
                          "sum(r.poz) FILTER (WHERE r.dni > 0 AND r.dni <= 15)::text, "
                          "sum(r.poz) FILTER (WHERE r.dni > 15 AND r.dni <= 30)::text, "
                          "sum(r.poz) FILTER (WHERE r.dni > 30 AND r.dni <= 45)::text, "
                          "sum(r.poz) FILTER (WHERE r.dni > 45 AND r.dni <= 60)::text, "
                          "sum(r.poz) FILTER (WHERE r.dni > 60)::text FROM r GROUP BY 1 ORDER BY 1");
}

const char* const kReceivables =
    "SELECT Odb, sum(PozDoZaplaty)::text FROM rp_ZestNalPrzetFK1(1, '2026-09-30', NULL, NULL, NULL, NULL, 1, 0, 0, "
    "0, '', NULL, NULL) GROUP BY 1 ORDER BY 1";
// Brackets with no document print nothing in the bare query: NULL, like a FILTER over no rows.
const char* const kAgeing =
    "SELECT Odb, sum(PozDoZaplaty)::text, sum(Z0) FILTER (WHERE Z0 <> 0)::text, sum(Z1) FILTER (WHERE Z1 <> 0)::text, "
    "sum(Z2) FILTER (WHERE Z2 <> 0)::text, sum(Z3) FILTER (WHERE Z3 <> 0)::text, "
    "sum(Z4) FILTER (WHERE Z4 <> 0)::text, sum(Z5) FILTER (WHERE Z5 <> 0)::text "
    "FROM rp_ZestNalWiek(1, '2026-09-30', NULL, NULL, 15, 30, 45, 60, 0) GROUP BY 1 ORDER BY 1";

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc > 1)
        g_invoices = std::max(100, QString::fromLocal8Bit(argv[1]).toInt());
    return bench::RunOnScratchDatabase(
        QStringLiteral("bench_receivables"), "invoices and payments", build, [](DbConnection& db) {
            std::printf("%d invoices, %d payments\n", g_invoices, g_invoices + g_invoices / 2);
            db.exec(QStringLiteral("SET work_mem = '64MB'"));
            int rc = bench::CompareRows(db, "receivables at the day", QString::fromLatin1(kReceivables),
                                        bareReceivables(), kRuns);
            rc |= bench::CompareRows(db, "ageing", QString::fromLatin1(kAgeing), bareAgeing(), kRuns);
            return rc;
        });
}
