// Sales documents on years of data: 500,000 invoice headers of one warehouse and kind, the latest 50,000 of them bound
// to stock documents with lines, so the status columns have lines to read. The arguments set the size: invoices,
// how many of the latest are bound, the lines of each bound document (default 500000 50000 3; a busy firm's year with
// 2,000,000 stock lines is 500000 50000 40). The history is loaded straight into the tables and its kept states
// counted again, as after a migration.
//
// 1. The sales-documents list as the window opens it (the window's statement with its three computed status columns
//    and the warehouse's prefix and suffix, read through the program's dataset until its first page of 200 rows is
//    there, read in pages as the window reads it), against the bare first page of the same rows: the table's own
//    columns with the same filter and order, read through the same dataset class in the same way. Like with like:
//    both are the dataset's first page over one connection.
//    Goal: within 2 times.
// 1b. The list as the window uses it: the first page, a statement of the window's own on the same connection (the
//    client's facts, read when the row changes), a scroll to row 300 (the second page), and closing; the window's
//    statement against the bare one, both read in pages the same way. Goal: within 2 times. Before the list was read
//    in pages, the window's own statement made the dataset read all 500,000 rows first.
// 2. Saving a 200-line invoice from two stock documents of 100 lines each (already chosen in its list): the header
//    inserted with number 0, numbered and bound by the database in the same transaction, committed; against the
//    minimal writes of the same result: the same header with its number typed, the two stock documents' binding and
//    the invoice's kept state (its counts and amount due, typed as the program's save left them) set by hand, with
//    the sales triggers switched off. Both commit; each run is undone afterwards. Six saves warm the server's plans
//    first, as in a working session. Goal: within 3 times.
//
// Recorded 15 Dec 2026 at 500000 50000 40 (load average 9-16 on 8 cores, other benchmarks running alongside), built
// in 384-625 s. Before the save's hand side wrote the kept state: list 0.87 and 0.94, list with a statement and a
// scroll 0.68 and 1.41, save 9.43 ms against 2.67 ms (3.53) and 12.12 ms against 3.34 ms (3.63), missed. After: list
// 3.90 ms against 3.58 ms (1.09) and 7.38 ms against 5.56 ms (1.33), with a statement and a scroll 8.77 ms against
// 6.75 ms (1.30) and 11.27 ms against 9.89 ms (1.14), save 12.62 ms against 4.88 ms (2.59) and 8.74 ms against
// 4.58 ms (1.91); a third run, with the statistics taken before the counting (built in 395 s): list 1.18, with a
// statement and a scroll 1.19, save 12.03 ms against 4.23 ms (2.84). In a save, most of the database's own work is the
// kept amount due: the invoice's totals per rate read each line's item (a probe under the case-insensitive collation
// per line). At the default size, built in 92 s once the loaded tables' statistics are taken before their kept states
// are counted (without, the counting ran past 13 minutes on plans made for empty tables): list 1.29, with a statement
// and a scroll 1.49, save 13.11 ms against 7.30 ms (1.80).
//
// Run it against the test cluster:  build/tests/kalvero_testdb start && build/bench/bench_sales
// (stop the cluster afterwards with build/tests/kalvero_testdb stop). It works in a database of its own, made from
// the cluster's template and dropped at the end.
#include "BenchData.h"
#include "BenchScratchDb.h"
#include "TestDb.h"
#include "U_DataSet.h"
#include "U_DbConnection.h"
#include "U_SalesDb.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kalvero;
using kalvero::bench::median;

namespace {

constexpr int kRuns = 9;
constexpr int kSaveRuns = 21; // a save takes a few milliseconds: more runs steady its median

// The size: invoices, how many of the latest are bound to a stock document, and that document's lines.
struct Size {
    int headers = 500000;
    int bound = 50000;
    int lines = 3;
};
Size g_size;

const QString kYear = QStringLiteral("2026");

void build(DbConnection& db) {
    db.execScript(QStringLiteral(R"(
        INSERT INTO tslKartMag (WK, Nazwa, TypKartoteki) VALUES (1, 'Towary', 1);
        INSERT INTO tslJednostkaMiary (JM) VALUES ('szt');
        INSERT INTO tslVAT (VAT) VALUES ('23'), ('8');
        INSERT INTO tslMagazyn (Nr_Mag, Nazwa, Miasto, MetodaRozchodu, Prefix, Suffix)
            VALUES (1, 'Magazyn', 'Łódź', 1, 'FV/', '/<R4>');
        INSERT INTO tblOkresySpraw (Symbol, DataOd, DataDo, Domyslny) VALUES ('2026', '2026-01-01', '2026-12-31', true);
)") + bench::KodyDok({bench::kKodPZ, bench::kKodWZ}) +
                  QStringLiteral(R"(
        INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy) SELECT i, 'Klient ' || i FROM generate_series(1, 1000) i;
        INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT)
            SELECT 1, 'T' || lpad(i::text, 4, '0'), 'Towar ' || i, 1, 'Towary', 'szt', CASE WHEN i % 3 = 0 THEN '8' ELSE '23' END
              FROM generate_series(1, 400) i;
        -- The history is loaded as a migration would load it: straight into the tables, without the triggers.
)") + bench::Wyzwalacze(false, {"tblDokSprzedazy", "tblDokTrans", "tblDokTransSzcz"}));
    // Invoice i is issued on day i * 364 / headers of the year; the latest `bound` of them each have a stock document
    // of `lines` lines, every other one approved. The keys are not checked row by row either: the loaded rows name
    // each other rightly by construction.
    db.execScript(QStringLiteral("SET session_replication_role = replica"));
    db.exec(QStringLiteral(
                "INSERT INTO tblDokSprzedazy (UID, NrMag, Typ, Prefix, NrDokumentu, Suffix, OkresNumeracji, "
                "DataWystawienia, DataSprzedazy, IDOdbiorcy, SposobZaplaty, TerminZaplaty) "
                "SELECT '{S-' || i || '}', 1, 'FaVat', 'FV/', i, '/2026', '2026', date '2026-01-01' + d, "
                "date '2026-01-01' + d, 1 + i % 1000, 'przelew', date '2026-01-15' + d "
                "FROM generate_series(1, ?::integer) i, LATERAL (SELECT (i::bigint * 364 / ?::integer)::integer) x(d)"),
            {g_size.headers, g_size.headers});
    db.exec(
        QStringLiteral("INSERT INTO toolNumeracjaDokSprz (NrMag, Typ, Okres, OstatniNr) VALUES (1, 'FaVat', '2026', "
                       "?)"),
        {g_size.headers});
    const int firstBound = g_size.headers - g_size.bound + 1;
    db.exec(
        QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta, "
                       "UID_DokSprzedazy) SELECT '{D-' || i || '}', 1, 201, i, '2026-12-01', 1 + i % 1000, 'ZŁ', "
                       "'{S-' || i || '}' FROM generate_series(?::integer, ?::integer) i"),
        {firstBound, g_size.headers});
    db.exec(
        QStringLiteral("INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, "
                       "WybranaDostawaUID, Zatwierdzone) SELECT '{D-' || i || '}', 1, "
                       "'T' || lpad((1 + (i * 7 + j) % 400)::text, 4, '0'), 1 + j, 10 + j, 12.3 + j, '23', 'x', "
                       "i % 2 = 0 FROM generate_series(?::integer, ?::integer) i, generate_series(1, ?::integer) j"),
        {firstBound, g_size.headers, g_size.lines});
    db.execScript(QStringLiteral("RESET session_replication_role;") +
                  bench::Wyzwalacze(true, {"tblDokSprzedazy", "tblDokTrans", "tblDokTransSzcz"}) + QStringLiteral(R"(
        -- ... and, as after such a load, the tables' statistics taken and the documents' kept states counted again
        -- from what was loaded.
        ANALYZE tblDokSprzedazy, tblDokTrans, tblDokTransSzcz;
        SELECT sp_OdswiezStanDokSprz();
        -- Stock for the invoice of part 2, through the engine.
        INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta)
            VALUES ('{PZ}', 1, 101, 0, '2026-01-02', 1, 'ZŁ');
        INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, WybranaDostawaUID)
            SELECT '{PZ}', 1, 'T' || lpad(i::text, 4, '0'), 100000, 5, 6.15, '23', '' FROM generate_series(1, 400) i;
    )"));
    for (int d = 0; d < 2; ++d) {
        DbTransaction tx(db);
        const QString uid = QStringLiteral("{WZ-%1}").arg(d);
        db.exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, "
                               "Waluta) VALUES (?, 1, 201, 0, '2026-12-10', 7, 'ZŁ')"),
                {uid});
        db.exec(
            QStringLiteral("INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, "
                           "VAT, WybranaDostawaUID) SELECT ?, 1, 'T' || lpad((? * 100 + i)::text, 4, '0'), 2, 9.99, "
                           "12.29, '23', '' FROM generate_series(1, 100) i"),
            {uid, d});
        tx.commit();
    }
    db.execScript(QStringLiteral("VACUUM ANALYZE"));
}

double firstPage(DbConnection& db, const QString& sql, const QVariantList& params) {
    TDataSet ds(&db);
    ds.setPagedReading(true); // as the window reads its list
    ds.setSQL(sql, params);
    QElapsedTimer t;
    t.start();
    ds.open();
    const double ms = t.nsecsElapsed() / 1e6;
    if (ds.fetchedCount() < 200)
        std::fprintf(stderr, "first page has %d rows\n", ds.fetchedCount());
    ds.close();
    return ms;
}

double openScrollClose(DbConnection& db, const QString& sql, const QVariantList& params) {
    TDataSet ds(&db);
    ds.setPagedReading(true);
    ds.setSQL(sql, params);
    QElapsedTimer t;
    t.start();
    ds.open();
    db.scalar(QStringLiteral("SELECT Nazwa_Firmy FROM tblKlienci WHERE IDOdbiorcy = ?"), {7});
    ds.setRecNo(300);
    const int fetched = ds.fetchedCount();
    ds.close();
    const double ms = t.nsecsElapsed() / 1e6;
    if (fetched > 1000)
        std::fprintf(stderr, "the list read %d rows for one statement and a scroll\n", fetched);
    return ms;
}

int benchList(DbConnection& db) {
    const TBoundSql w = ListaDokSprzedazy(false, 1, QStringLiteral("FaVat"), kYear, QString());
    const QString bare = QStringLiteral("SELECT TAB.* FROM tblDokSprzedazy TAB WHERE TAB.NrMag = ? AND TAB.Typ = ? AND "
                                        "TAB.OkresNumeracji = ? ORDER BY TAB.NrMag, TAB.Typ, TAB.NrDokumentu DESC");
    std::vector<double> win, base;
    for (int i = 0; i < kRuns; ++i) {
        base.push_back(firstPage(db, bare, w.params));
        win.push_back(firstPage(db, w.sql, w.params));
    }
    const double ratio = median(win) / median(base);
    std::printf("list of %d documents, first page: window %.2f ms, bare %.2f ms, ratio %.2f (goal 2)\n", g_size.headers,
                median(win), median(base), ratio);
    std::vector<double> win2, base2;
    for (int i = 0; i < kRuns; ++i) {
        base2.push_back(openScrollClose(db, bare, w.params));
        win2.push_back(openScrollClose(db, w.sql, w.params));
    }
    const double ratio2 = median(win2) / median(base2);
    std::printf("list of %d documents, first page + a statement + second page + close: window %.2f ms, bare %.2f ms, "
                "ratio %.2f (goal 2)\n",
                g_size.headers, median(win2), median(base2), ratio2);
    return ratio <= 2.0 && ratio2 <= 2.0 ? 0 : 1;
}

void choose(DbConnection& db, const QString& uid) {
    TKryteriaListy k;
    k.uid = uid;
    k.nrMag = 1;
    k.typ = QStringLiteral("FaVat");
    k.klient = QStringLiteral("7");
    k.klientDok = k.klient;
    ListaDokTrans(db, k);
    for (int d = 0; d < 2; ++d)
        ZaznaczDokTrans(db, uid, QStringLiteral("{WZ-%1}").arg(d), true, k.klient);
}

const char* kHeader = "INSERT INTO tblDokSprzedazy (UID, NrMag, Typ, NrDokumentu, DataWystawienia, DataSprzedazy, "
                      "IDOdbiorcy, SposobZaplaty, TerminZaplaty, OkresNumeracji) "
                      "VALUES (?, 1, 'FaVat', ?, '2026-12-14', '2026-12-10', 7, 'przelew', '2026-12-28', '2026')";

// The kept state's columns the save writes besides the header and the binding.
const char* kStan = "Pozycji, Zatwierdzonych, Zafiskalizowanych, Korekt, Zaplacono, Dotyczy, Waluta, DoZaplaty";

// Saves an invoice as the window does; `kept`, when given, receives the kept state the database wrote for it.
double saveRun(DbConnection& db, int run, QVariantList* kept = nullptr) {
    const QString uid = QStringLiteral("{SAVE-%1}").arg(run);
    choose(db, uid);
    QElapsedTimer t;
    t.start();
    db.beginTransaction();
    db.exec(QString::fromLatin1(kHeader), {uid, 0});
    db.commit();
    const double ms = t.nsecsElapsed() / 1e6;
    if (db.scalar(QStringLiteral("SELECT count(*) FROM tblDokTrans WHERE UID_DokSprzedazy = ?"), {uid}).toInt() != 2)
        std::fprintf(stderr, "the save did not bind both documents\n");
    if (kept) {
        const DbRows r = db.exec(
            QStringLiteral("SELECT %1 FROM tblDokSprzedazyStan WHERE UID = ?").arg(QString::fromLatin1(kStan)), {uid});
        for (int i = 0; !r.isEmpty() && i < r.first().count(); ++i)
            *kept << r.first().record().value(i);
    }
    db.exec(QStringLiteral("DELETE FROM tblDokSprzedazy WHERE UID = ?"), {uid});
    return ms;
}

double baselineRun(DbConnection& db, int run, const QVariantList& kept) {
    const QString uid = QStringLiteral("{BASE-%1}").arg(run);
    db.beginTransaction();
    db.execScript(QStringLiteral("ALTER TABLE tblDokSprzedazy DISABLE TRIGGER USER"));
    QElapsedTimer t;
    t.start();
    db.exec(QString::fromLatin1(kHeader), {uid, 900000 + run});
    db.exec(QStringLiteral("UPDATE tblDokTrans SET UID_DokSprzedazy = ? WHERE UID IN ('{WZ-0}', '{WZ-1}')"), {uid});
    db.exec(QStringLiteral("INSERT INTO tblDokSprzedazyStan (UID, %1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(QString::fromLatin1(kStan)),
            QVariantList{uid} + kept);
    double ms = t.nsecsElapsed() / 1e6;
    db.execScript(QStringLiteral("ALTER TABLE tblDokSprzedazy ENABLE TRIGGER USER"));
    t.restart();
    db.commit();
    ms += t.nsecsElapsed() / 1e6;
    db.beginTransaction();
    db.execScript(QStringLiteral("ALTER TABLE tblDokSprzedazy DISABLE TRIGGER USER"));
    db.exec(QStringLiteral("UPDATE tblDokTrans SET UID_DokSprzedazy = NULL WHERE UID_DokSprzedazy = ?"), {uid});
    db.exec(QStringLiteral("DELETE FROM tblDokSprzedazyStan WHERE UID = ?"), {uid});
    db.exec(QStringLiteral("DELETE FROM tblDokSprzedazy WHERE UID = ?"), {uid});
    db.execScript(QStringLiteral("ALTER TABLE tblDokSprzedazy ENABLE TRIGGER USER"));
    db.commit();
    return ms;
}

int benchSave(DbConnection& db) {
    std::vector<double> save, base;
    // The server plans a routine's statements afresh at each of their first five runs in a session and keeps one plan
    // from then on: six saves first, so that the measured ones are those of a working session.
    QVariantList kept;
    for (int i = 0; i < 6; ++i)
        saveRun(db, -1 - i, i == 0 ? &kept : nullptr);
    if (kept.size() != 8) {
        std::fprintf(stderr, "the save kept no state\n");
        return 1;
    }
    for (int i = 1; i <= kSaveRuns; ++i) {
        base.push_back(baselineRun(db, i, kept));
        save.push_back(saveRun(db, i));
    }
    const double ratio = median(save) / median(base);
    std::printf("saving a 200-line invoice from 2 stock documents: %.2f ms, minimal writes %.2f ms, ratio %.2f "
                "(goal 3)\n",
                median(save), median(base), ratio);
    return ratio <= 3.0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int* const sizes[] = {&g_size.headers, &g_size.bound, &g_size.lines};
    for (int i = 1; i < argc && i <= 3; ++i)
        *sizes[i - 1] = QString::fromLatin1(argv[i]).toInt();
    if (g_size.headers < 1000 || g_size.bound < 0 || g_size.bound > g_size.headers || g_size.lines < 1) {
        std::fprintf(stderr, "usage: bench_sales [invoices [bound to stock documents [lines each]]]\n");
        return 2;
    }
    const QByteArray what = QStringLiteral("%1 sales documents, %2 of them with a stock document of %3 lines")
                                .arg(g_size.headers)
                                .arg(g_size.bound)
                                .arg(g_size.lines)
                                .toUtf8();
    return bench::RunOnScratchDatabase(QStringLiteral("bench_sales"), what.constData(), build, [](DbConnection& db) {
        int rc = benchList(db);
        rc |= benchSave(db);
        return rc;
    });
}
