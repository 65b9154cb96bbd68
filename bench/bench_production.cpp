// Production on a year of orders: 100,000 production orders of 1,000 clients, each with a receipt line of its
// product booked against its number through the stock engine, and one order of 300 products whose recipes have 10
// components each (3,000 raw materials in stock).
//
// 1. The materials issue of the 300-product order as the issue dialog makes it: the list of the recipes' materials
//    (sp_ListaPozycjiDlaReceptury_CaleZlec), the header, and sp_DodajTowaryZlecenia for every material in one
//    statement and one transaction, booked together at the commit (line by line behind savepoints only when the whole
//    is refused); against the minimal writes of the same document (BenchMinimalWrites.h): the rows the dialog's
//    issue leaves (the header, its 3,000 lines, its kept line count, the allocation rows and the deliveries they
//    drew on at their stock after it), taken from one issue through the dialog and written directly, a statement a
//    table, with the engine's triggers off and the foreign keys on. Each run is undone afterwards, which gives the
//    stock back. Goal: within 3 times.
//    Until 15 Dec 2026 the minimal side inserted the same lines through the same engine, booked at its commit, so
//    that the ratio measured the dialog alone (1.07-1.34 on a quiet machine, below).
// 2. The register opened on all current orders of the warehouse (its list statement, read to the end as the grid's
//    dataset does, and the summary of the first order) against the best statements a person would write for the same
//    rows: the warehouse's current orders newest first with their client's name, read through the (NrMag, Arch,
//    DataRozpoczecia) index, and the first order's receipts, issues and sales-bound issues summed over its lines
//    through their order-number index. The rows (count, first and last order, the three sums) are checked equal.
//    Goal: within 2 times. (The bare side used to leave the client out, sum only the quantities and still take
//    longer than the program: 5.2 s against 2.7 s.)
//
// Recorded 15 Dec 2026 at 100,000 orders (load average 13-18 on 8 cores, other helpers' builds running), three runs:
// materials issue 3,330 / 1,355 ms (2.46), 3,106 / 1,211 ms (2.57), 3,396 / 1,265 ms (2.68); register 3,837 / 3,117
// ms (1.23), 2,399 / 2,286 ms (1.05), 3,371 / 2,685 ms (1.26), rows equal in every run.
// On a quiet machine (load 1) the materials issue was at its goal's edge: 3.00, 2.93, 2.92 (2,520-2,670 ms against
// 860-910 ms). The dialog wrote the 3,000 materials one line at a time inside its one statement: 3,000 inserting
// statements, each with the rights check, the document and item look-ups, every statement trigger of the line table
// (about 150 us a statement) and the document found by scanning all documents (at a few hundred the planner prefers
// the scan, 70 us a line). The materials now go in one insert (sp_DodajTowaryZlecenia taking the lines as a JSON
// array; line by line only when that is refused). Three runs (load 1): materials issue 851 / 747 ms (1.14), 880 /
// 826 ms (1.07), 1,424 / 1,063 ms (1.34); register 1.18, 1.16, 1.02, rows equal in every run.
// Against the minimal writes of the 9,002 rows the issue leaves (15 Dec 2026, 10,000 orders, load average 33-41 on
// 8 cores): materials issue 1,904 ms against 1,029 ms (1.85).
// After the guards of the login's warehouses, of values and of issued documents came onto the line table (15 Dec
// 2026, the default size, load average 19-20): materials issue 1,319 / 1,261 ms (1.05), register 3,022 / 3,144 ms
// (0.96), rows equal. Both goals met.
//
// Run it against the test cluster:  build/tests/kalvero_testdb start && build/bench/bench_production [orders]
// (stop the cluster afterwards with build/tests/kalvero_testdb stop).
#include "BenchData.h"
#include "BenchMinimalWrites.h"
#include "BenchScratchDb.h"
#include "U_DbConnection.h"
#include "U_ProdukcjaDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <cstdio>
#include <vector>

using namespace kalvero;
using kalvero::bench::median;

namespace {

int g_orders = 100000;
constexpr int kProducts = 300;
constexpr int kComponents = 10;
constexpr int kRuns = 5;

void build(DbConnection& db) {
    db.execScript(bench::Slowniki() + bench::KodyDok({bench::kKodPZ, bench::kKodPW, bench::kKodRW}) +
                  bench::TysiacKlientow() + QStringLiteral(R"(
        INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT)
            SELECT 1, 'W' || lpad(i::text, 4, '0'), 'Wyrób ' || i, 1, 'Towary', 'szt', '23' FROM generate_series(1, 300) i
            UNION ALL
            SELECT 1, 'S' || lpad(i::text, 5, '0'), 'Surowiec ' || i, 1, 'Towary', 'szt', '23'
              FROM generate_series(1, 3000) i;
        INSERT INTO tblReceptury (UID, WK, Indeks, Nr, Nazwa, NaIlosc)
            SELECT '{R-' || i || '}', 1, 'W' || lpad(i::text, 4, '0'), 1, 'R' || i, 1 FROM generate_series(1, 300) i;
        INSERT INTO tblRecepturySzcz (UID_MainTab, Typ, WK, Indeks, Ilosc)
            SELECT '{R-' || i || '}', 0, 1, 'S' || lpad(((i - 1) * 10 + j)::text, 5, '0'), 1 + j % 3
              FROM generate_series(1, 300) i, generate_series(1, 10) j;
    )"));
    bench::PrzyjecieTowarow(db, 100000, QStringLiteral("S%"));
    db.exec(
        QStringLiteral("INSERT INTO tslNryZlecen (UID, NrMag, NrZlecenia, Nazwa, DataRozpoczecia, IDOdbiorcy, Waluta) "
                       "SELECT '{Z-' || i || '}', 1, 'Z/' || i, 'Zlecenie ' || i, "
                       "'2026-01-01'::date + (i % 365), 1 + i % 1000, 'ZŁ' FROM generate_series(1, ?) i"),
        {g_orders});
    db.exec(QStringLiteral("INSERT INTO tslNryZlecenSzcz (UID_MainTab, WK, Indeks, Ilosc, UID_Receptura) "
                           "SELECT '{Z-1}', 1, 'W' || lpad(i::text, 4, '0'), 10, '{R-' || i || '}' "
                           "FROM generate_series(1, 300) i"));
    // A receipt line per order, a thousand to a document.
    for (int block = 0; block * 1000 < g_orders; ++block) {
        DbTransaction tx(db);
        const QString doc = QStringLiteral("{PW-%1}").arg(block);
        db.exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, "
                               "Waluta) VALUES (?, 1, 114, 0, '2026-02-01', 1, 'ZŁ')"),
                {doc});
        db.exec(QStringLiteral("INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, "
                               "VAT, NrZlecenia) SELECT ?, 1, 'W' || lpad((1 + i % 300)::text, 4, '0'), 1 + i % 5, 7, "
                               "8.61, '23', 'Z/' || i FROM generate_series(? * 1000 + 1, least(? * 1000 + 1000, ?)) i"),
                {doc, block, block, g_orders});
        tx.commit();
    }
    db.execScript(QStringLiteral("VACUUM ANALYZE"));
}

// The dialog's issue, committed; deleted afterwards through the engine (which gives the stock back), or, with
// `minimal`, kept aside as the rows the minimal writes write again.
double dialogRun(DbConnection& db, int run, bench::MinimalWrites* minimal = nullptr) {
    const QString doc = QStringLiteral("{RW-D-%1}").arg(run);
    QElapsedTimer t;
    t.start();
    const DbRows rows = ProdukcjaDb::PozycjeDlaZlecenia(db, QStringLiteral("{Z-1}"), -1, {}, true);
    if (run == 0)
        std::printf("  the list of materials: %.1f ms\n", t.nsecsElapsed() / 1e6);
    ProdukcjaDb::TNaglowekRozchodu n;
    n.uid = doc;
    n.nrMag = 1;
    n.kodDok = 213;
    n.data = QDate(2026, 3, 1);
    n.idOdbiorcy = 1;
    n.waluta = QStringLiteral("ZŁ");
    n.nrZlecenia = QStringLiteral("Z/1");
    ProdukcjaDb::ZalozNaglowekRozchodu(db, n);
    QList<ProdukcjaDb::TPozycjaRozchodu> linie;
    for (const DbRow& r : rows)
        linie.append({1, r.str(QStringLiteral("Indeks")), r.str(QStringLiteral("Rozchod"))});
    ProdukcjaDb::DodajTowaryZlecenia(db, doc, linie, n.nrZlecenia, {});
    const double ms = t.nsecsElapsed() / 1e6;
    if (rows.size() != kProducts * kComponents)
        std::fprintf(stderr, "unexpected list of %d materials\n", int(rows.size()));
    if (minimal)
        minimal->record(db, doc);
    else
        db.exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = ?"), {doc});
    return ms;
}

int benchIssue(DbConnection& db) {
    bench::MinimalWrites minimal;
    dialogRun(db, kRuns, &minimal);
    std::printf("  the minimal writes write the %d rows the dialog's issue leaves\n", minimal.rows());
    std::vector<double> d, m;
    for (int i = 0; i < kRuns; ++i) {
        d.push_back(dialogRun(db, i));
        m.push_back(minimal.write(db));
    }
    const double ratio = median(d) / median(m);
    std::printf("materials issue of %d products x %d components: dialog %.1f ms, minimal writes %.1f ms, ratio %.2f "
                "(goal <= 3)\n",
                kProducts, kComponents, median(d), median(m), ratio);
    return ratio <= 3 ? 0 : 1;
}

// The register's summary of one order written by hand: the order's lines through their order-number index, each
// with its document's kind, the receipts, issues and sales-bound issues summed.
const char* const kHandSummary =
    "SELECT coalesce(sum(s.WskaznikZmiany * s.IloscBrutto) FILTER (WHERE kd.Rodzaj = 1), 0) AS P, "
    "coalesce(sum(s.WskaznikZmiany * s.IloscBrutto) FILTER (WHERE kd.Rodzaj = 2), 0) AS R, "
    "coalesce(sum(s.WskaznikZmiany * s.IloscBrutto) FILTER (WHERE kd.FnDok = 2 AND d.UID_DokSprzedazy IS NOT NULL), "
    "0) AS S FROM tblDokTransSzcz s JOIN tblDokTrans d ON d.UID = s.UID_MainTab "
    "JOIN tslKodyDok kd ON kd.Nr_Mag = d.Nr_Mag AND kd.KodDok = d.KodDok WHERE s.NrZlecenia = ?";

// An amount as written without trailing zeros: 12.5 and 12.5000 are one amount.
QString Amount(QString v) {
    if (v.contains(QLatin1Char('.')))
        v.remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    return v;
}

int benchRegister(DbConnection& db) {
    std::vector<double> r, b;
    bool same = true;
    int rows = 0;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        const TBoundSql q = ProdukcjaDb::ListaZlecen(-1, 1, false);
        const DbRows lista = db.exec(q.sql, q.params);
        const auto ours = ProdukcjaDb::Podsumowanie(db, lista.first().str(QStringLiteral("NrZlecenia")), false);
        r.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        // The same rows by hand: the warehouse's current orders newest first with their client's name, read through
        // the (NrMag, Arch, DataRozpoczecia) index, and the first order's summary.
        const DbRows hand = db.exec(QStringLiteral("SELECT ZL.*, KL.Nazwa_Firmy FROM tslNryZlecen ZL "
                                                   "LEFT JOIN tblKlienci KL ON KL.IDOdbiorcy = ZL.IDOdbiorcy "
                                                   "WHERE ZL.NrMag = 1 AND ZL.Arch IS NOT TRUE "
                                                   "ORDER BY ZL.DataRozpoczecia DESC, ZL.NrZlecenia"));
        const DbRows sums =
            db.exec(QString::fromLatin1(kHandSummary), {hand.first().str(QStringLiteral("NrZlecenia"))});
        b.push_back(t.nsecsElapsed() / 1e6);
        rows = int(lista.size());
        same = same && lista.size() == hand.size() &&
               lista.first().str(QStringLiteral("UID")) == hand.first().str(QStringLiteral("UID")) &&
               lista.last().str(QStringLiteral("UID")) == hand.last().str(QStringLiteral("UID")) && ours &&
               Amount(ours->przychod) == Amount(sums.first().str(QStringLiteral("P"))) &&
               Amount(ours->rozchod) == Amount(sums.first().str(QStringLiteral("R"))) &&
               Amount(ours->sprzedaz) == Amount(sums.first().str(QStringLiteral("S")));
    }
    const double ratio = median(r) / median(b);
    std::printf("register over %d orders: list of %d and summary %.1f ms, by hand %.1f ms, ratio %.2f (goal <= 2); "
                "rows %s\n",
                g_orders, rows, median(r), median(b), ratio, same ? "equal" : "DIFFER");
    return ratio <= 2 && same ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc > 1)
        g_orders = qMax(1, QString::fromLocal8Bit(argv[1]).toInt());
    return bench::RunOnScratchDatabase(QStringLiteral("bench_production"), "a year of production orders", build,
                                       [](DbConnection& db) { return benchIssue(db) | benchRegister(db); });
}
