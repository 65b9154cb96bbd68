// Customer orders on a busy warehouse: 200,000 orders of 1,000 clients (two lines each), and one order of 500 lines
// of items in stock.
//
// 1. The orders list as the window opens it (every order of the warehouse with its state text and client name,
//    newest first, read to the end as the grid's dataset does) against the bare statement: the same orders, newest
//    first, without the state and the name. Goal: within 2 times.
// 2. The 500-line order realised into an issue as the picker does it (sp_WydanieZZamowienia: header, each line booked
//    by the engine as it is written, realised quantities and the order's state, one transaction) against the minimal
//    writes of the same issue: the same header and lines inserted in one statement through the same engine, booked at
//    its commit, and the realised quantities and the state written in one statement each. Both sides end with the same
//    stock; each run is deleted afterwards and the order put back. Goal: within 3 times.
// 3. A 500-line own order received into a receipt as the picker does it (sp_PrzyjecieZZamowieniaWlasnego: header, each
//    line booked as it is written, received quantities, one transaction) against the minimal writes of the same
//    receipt: header and lines in one statement each through the same engine, booked at its commit, and the received
//    quantities in one statement. Each run is deleted afterwards and the order put back. Reported, no goal.
//
// Run it against the test cluster:  build/tests/kalvero_testdb start && build/bench/bench_orders [orders]
// (stop the cluster afterwards with build/tests/kalvero_testdb stop).
#include "BenchData.h"
#include "BenchScratchDb.h"
#include "U_DbConnection.h"
#include "U_ZamowieniaDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <vector>

using namespace kalvero;
using kalvero::bench::median;

namespace {

int g_orders = 200000;
constexpr int kLines = 500;
constexpr int kRuns = 5;

void build(DbConnection& db) {
    db.execScript(bench::Slowniki() + bench::KodyDok({bench::kKodPZ, bench::kKodWZ}) + bench::TysiacKlientow() +
                  QStringLiteral(R"(
        INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT)
            SELECT 1, 'T' || lpad(i::text, 4, '0'), 'Towar ' || i, 1, 'Towary', 'szt', '23'
              FROM generate_series(1, 500) i;
        INSERT INTO tblZamowieniaWlasne (UID, IDDostawcy, NrMagDostawy, SposobZaplaty, TerminZaplaty)
            VALUES ('{ZW}', 1, 1, 'przelew', '2026-03-01');
        INSERT INTO tblZamowieniaWlasneSzcz (UIDMain, WK, Indeks, IlZam, IlZreal, VAT, CenaReal)
            SELECT '{ZW}', 1, Indeks, 7, 0, '23', 2 FROM tblKartOp;
    )"));
    bench::PrzyjecieTowarow(db, 1000000);
    db.exec(QStringLiteral("INSERT INTO tblZamowienia (UID, Nr, IDOdbiorcy, Data, Dok_NrMag, Status) "
                           "SELECT '{Z-' || i || '}', i, 1 + i % 1000, '2026-01-01'::date + (i % 365), 1, i % 4 "
                           "FROM generate_series(1, ?) i"),
            {g_orders});
    db.exec(
        QStringLiteral("INSERT INTO tblZamowieniaSzcz (MainUID, PozZam, NrMag, WK, Indeks, IloscZamawiana, "
                       "CenaZbytuNetto, CenaZbytuBrutto) "
                       "SELECT '{Z-' || i || '}', lpad(j::text, 4, '0'), 1, 1, 'T' || lpad((1 + (i + j) % 500)::text, "
                       "4, '0'), 1 + j, 5, 6.15 FROM generate_series(2, ?) i, generate_series(1, 2) j"),
        {g_orders});
    db.exec(QStringLiteral("INSERT INTO tblZamowieniaSzcz (MainUID, PozZam, NrMag, WK, Indeks, IloscZamawiana, "
                           "CenaZbytuNetto, CenaZbytuBrutto) SELECT '{Z-1}', lpad(i::text, 4, '0'), 1, 1, "
                           "'T' || lpad(i::text, 4, '0'), 3, 5, 6.15 FROM generate_series(1, 500) i"));
    db.execScript(QStringLiteral("VACUUM ANALYZE"));
}

// Writes realised quantities as the engine's role, the only writer they take: the minimal side's stand-in for the
// engine's count, and the reset between runs.
void jakoSilnik(DbConnection& db, const QString& sql) {
    const bool own = !db.inTransaction();
    if (own)
        db.beginTransaction();
    db.exec(QStringLiteral("SET LOCAL ROLE kalvero_silnik"));
    db.exec(sql);
    db.exec(QStringLiteral("RESET ROLE"));
    if (own)
        db.commit();
}

void wroc(DbConnection& db, const QString& doc) {
    db.exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = ?"), {doc});
    jakoSilnik(db, QStringLiteral("UPDATE tblZamowieniaSzcz SET IloscZrealizowana = 0 WHERE MainUID = '{Z-1}'"));
    db.exec(QStringLiteral("UPDATE tblZamowienia SET Status = 1 WHERE UID = '{Z-1}'"));
}

double pickerRun(DbConnection& db, int run) {
    const QString doc = QStringLiteral("{WZ-P-%1}").arg(run);
    QList<ZamowieniaDb::TPozycjaWydania> linie;
    for (const DbRow& r : ZamowieniaDb::PozycjeDoWydania(db, QStringLiteral("{Z-1}"), 1))
        linie.append({r.str(QStringLiteral("UID")), r.str(QStringLiteral("DoWydania")), QStringLiteral("5"),
                      r.str(QStringLiteral("Pozycja"))});
    QElapsedTimer t;
    t.start();
    ZamowieniaDb::WydajZZamowienia(db, QStringLiteral("{Z-1}"), doc, 201, QDate(2026, 3, 1), linie);
    const double ms = t.nsecsElapsed() / 1e6;
    if (linie.size() != kLines)
        std::fprintf(stderr, "unexpected %d lines\n", int(linie.size()));
    wroc(db, doc);
    return ms;
}

double minimalRun(DbConnection& db, int run) {
    const QString doc = QStringLiteral("{WZ-M-%1}").arg(run);
    QElapsedTimer t;
    t.start();
    db.beginTransaction();
    db.exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, "
                           "Waluta, ZamNr) VALUES (?, 1, 201, 0, '2026-03-01', 1, 'ZŁ', 1)"),
            {doc});
    db.exec(QStringLiteral("INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, "
                           "VAT, PozZam, WybranaDostawaUID) SELECT s.nowy, ?, s.WK, s.Indeks, s.IloscZamawiana, 5, "
                           "6.15, '23', s.PozZam, s.nowy FROM (SELECT ('{' || upper(gen_random_uuid()::text) || '}') "
                           "AS nowy, z.* FROM tblZamowieniaSzcz z WHERE z.MainUID = '{Z-1}') s"),
            {doc});
    jakoSilnik(
        db, QStringLiteral("UPDATE tblZamowieniaSzcz SET IloscZrealizowana = IloscZamawiana WHERE MainUID = '{Z-1}'"));
    db.exec(QStringLiteral("UPDATE tblZamowienia SET Status = 3 WHERE UID = '{Z-1}'"));
    db.commit();
    const double ms = t.nsecsElapsed() / 1e6;
    wroc(db, doc);
    return ms;
}

int benchIssue(DbConnection& db) {
    std::vector<double> p, m;
    for (int i = 0; i < kRuns; ++i) {
        p.push_back(pickerRun(db, i));
        m.push_back(minimalRun(db, i));
    }
    const double ratio = median(p) / median(m);
    std::printf("issue of a %d-line order: picker %.1f ms, minimal writes %.1f ms, ratio %.2f (goal <= 3)\n", kLines,
                median(p), median(m), ratio);
    return ratio <= 3 ? 0 : 1;
}

void wrocWlasne(DbConnection& db, const QString& doc) {
    db.exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = ?"), {doc});
    jakoSilnik(db, QStringLiteral("UPDATE tblZamowieniaWlasneSzcz SET IlZreal = 0 WHERE UIDMain = '{ZW}'"));
}

int benchReceipt(DbConnection& db) {
    std::vector<double> p, m;
    for (int i = 0; i < kRuns; ++i) {
        const QString docP = QStringLiteral("{PZ-P-%1}").arg(i);
        QList<ZamowieniaDb::TPozycjaWydania> linie;
        for (const DbRow& r : ZamowieniaDb::PozycjeDoPrzyjecia(db, QStringLiteral("{ZW}")))
            linie.append({r.str(QStringLiteral("UID")), r.str(QStringLiteral("DoPrzyjecia")), QStringLiteral("2"), {}});
        QElapsedTimer t;
        t.start();
        ZamowieniaDb::PrzyjmijZZamowieniaWlasnego(db, QStringLiteral("{ZW}"), docP, 101, QDate(2026, 3, 1), linie);
        p.push_back(t.nsecsElapsed() / 1e6);
        wrocWlasne(db, docP);

        const QString docM = QStringLiteral("{PZ-M-%1}").arg(i);
        t.restart();
        db.beginTransaction();
        db.exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, "
                               "Waluta) VALUES (?, 1, 101, 0, '2026-03-01', 1, 'ZŁ')"),
                {docM});
        db.exec(QStringLiteral("INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, "
                               "CenaBrutto, VAT, WybranaDostawaUID) SELECT s.nowy, ?, s.WK, s.Indeks, s.IlZam, 2, "
                               "2.46, '23', s.nowy FROM (SELECT ('{' || upper(gen_random_uuid()::text) || '}') "
                               "AS nowy, z.* FROM tblZamowieniaWlasneSzcz z WHERE z.UIDMain = '{ZW}') s"),
                {docM});
        jakoSilnik(db, QStringLiteral("UPDATE tblZamowieniaWlasneSzcz SET IlZreal = IlZam WHERE UIDMain = '{ZW}'"));
        db.commit();
        m.push_back(t.nsecsElapsed() / 1e6);
        wrocWlasne(db, docM);
    }
    std::printf("receipt of a %d-line own order: picker %.1f ms, minimal writes %.1f ms, ratio %.2f\n", kLines,
                median(p), median(m), median(p) / median(m));
    return 0;
}

int benchList(DbConnection& db) {
    std::vector<double> l, b;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        const TBoundSql q = ZamowieniaDb::ListaZamowien(1, -1, -1);
        db.exec(q.sql, q.params);
        l.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        db.exec(QStringLiteral("SELECT * FROM tblZamowienia WHERE Dok_NrMag = 1 ORDER BY Nr DESC"));
        b.push_back(t.nsecsElapsed() / 1e6);
    }
    const double ratio = median(l) / median(b);
    std::printf("orders list over %d orders: window %.1f ms, bare query %.1f ms, ratio %.2f (goal <= 2)\n", g_orders,
                median(l), median(b), ratio);
    return ratio <= 2 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc > 1)
        g_orders = qMax(2, QString::fromLocal8Bit(argv[1]).toInt());
    return bench::RunOnScratchDatabase(
        QStringLiteral("bench_orders"), "a warehouse of customer orders", build,
        [](DbConnection& db) { return benchList(db) | benchIssue(db) | benchReceipt(db); });
}
