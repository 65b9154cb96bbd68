// Prices and recipes on large data (the first argument sets the number of items and price rows, default 100,000).
// (1) A percentage change of every price row as the user waits for it in the price-change picker, in two parts
//     compared each with its own best hand-written side:
//     - the change: from "Wykonaj" with all rows ticked (the window's calls of the routine, in parts, in one
//       transaction with the lines marked as they go, and the commit), against the one UPDATE a person would write
//       for the same rows and prices (the rows chosen by the picker's filter, card file 1 and codes "T%", the gross
//       price from the one VAT rate they all carry), committed. The window's change is its whole "Wykonaj" less its
//       own reading of the list, timed right after it on the same rows (goal: within 3 times);
//     - the list read again: the picker's reading of its list into its lines, against the hand-written query of the
//       same six columns and rows put into a plain tree list of the same columns (goal: within 3 times).
//     Both sides run in turn in every round on the same rows and cache; the medians are compared.
// (2) The explosion of a 6-level recipe with 2,000 materials through sp_ListaPozDlaRecTree against a bare recursive
//     walk of the same lines (goal: well under a second).
// A missed goal, or a price the window set differently from the UPDATE, exits 1.
//
// Recorded 14 Dec 2026 (medians; load average 12-25 on 8 cores while other helpers built and benchmarked):
//                      picker, whole   UPDATE + list read   ratio   picker's change   UPDATE    ratio   explosion
//   100,000 rows (5)       13.8 s        4.86 s + 3.93 s     1.57        9.90 s        4.86 s    2.04     283 ms
//   1,000,000 rows (3)      145 s        48.9 s + 38.7 s     1.65         106 s        48.9 s    2.17     829 ms
// Before, the picker called the routine once a row in a transaction of its own (720 s for 100,000 rows, 93 times
// the UPDATE). What made the difference: one transaction in parts of 5,000 rows; the own-price change reading each
// chosen row once by its key (the parts were joined back to the table by a hash over all of it) with each VAT
// symbol's rate read once, not once a row; the picker's list reading only its six columns with the price-list types'
// codes joined once (the per-line look-up cost 7 s of 7.5 s at 100,000 rows), and its lines marked and ticked
// without the list model's search for each line's row (quadratic: ticking a million lines took hours), with
// uniform line heights. The new plan of a part (EXPLAIN ANALYZE at 100,000 rows, 5,000 keys, 487 ms):
//   Update on tblcennik c
//     CTE stawki -> Seq Scan on tslvat v
//     -> Nested Loop  Join Filter: ((ko.vat)::text = (s.vat)::text)
//          -> CTE Scan on stawki s
//          -> Nested Loop
//               -> Index Scan using tblcennik_pkey on tblcennik c  Index Cond: (uid = ANY (($1)::citext[]))
//                    Filter: (cenazbytunetto IS NOT NULL)
//               -> Index Scan using tblkartop_pkey on tblkartop ko  Index Cond: ((wk = c.wk) AND (indeks = c.indeks))
// The explosion's 829 ms at 1,000,000 items grew with the catalogue, not with the recipe: the materials' cards were
// joined by a hash over the whole catalogue, and the recursion's estimate of 318,164 rows (2,005 come) priced the
// statement for compiling (1.1 s of the first call). Each card is now probed by its key and the routine does not
// compile; the same call on the same 1,000,000 items (psql, three calls, load 1-3): 1.5-1.7 s before, 0.19-0.22 s
// after; the card join alone left 1.0-1.1 s. The whole benchmark again at 100,000 rows after it (load 2-5): picker
// 14.4 s, UPDATE 5.02 s + list 4.20 s, ratio 1.56; change alone 10.2 s / 5.02 s, 2.03; explosion 184 ms.
// The picker's list keeps its memory in proportion: 314 MB of peak at 100,000 rows, 2.8 GB at 1,000,000.
// Needs the test cluster: build/tests/kalvero_testdb start (and stop).
#include "BenchData.h"
#include "BenchScratchDb.h"
#include "FU_SelectIndeksyCennika.h"
#include "U_CenyDb.h"
#include "U_DbConnection.h"
#include "U_DbError.h"
#include "U_Globals.h"
#include "U_MyDB.h"
#include "U_RecepturyDb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kalvero;
using kalvero::bench::median;

namespace {

// `n` items each with one price row; a product P whose recipe holds S1 and 333 materials; S1..S4 each hold the next
// semi-product and 333 materials; S5 holds 335: six levels, 2,000 materials.
QString Data(int n) {
    return QStringLiteral(R"(
INSERT INTO tslAsortyment (Asortyment, Typ, Nazwa) VALUES (1, 'GŁÓWNY', 'Wszystko');
INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT)
    SELECT 1, 'T' || lpad(g::text, 7, '0'), 'towar ' || g, 1, 'Wszystko', CASE WHEN g % 2 = 0 THEN 'kg' ELSE 'szt' END,
           '23' FROM generate_series(1, %1) g;
INSERT INTO tblCennik (UID, Typ, WK, Indeks, WazneOd, CenaZbytuNetto, CenaZbytuBrutto, Waluta)
    SELECT 'C' || g, 'Centralny', 1, 'T' || lpad(g::text, 7, '0'), '2026-01-01', (g % 997) + 0.37,
           round(((g % 997) + 0.37) * 1.23, 2), 'ZŁ' FROM generate_series(1, %1) g;
INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT)
    SELECT 1, s, s, 1, 'Wszystko', 'szt', '23' FROM unnest(ARRAY['P', 'S1', 'S2', 'S3', 'S4', 'S5']) s;
INSERT INTO tblReceptury (UID, WK, Indeks, Nazwa, NaIlosc)
    SELECT 'R-' || s, 1, s, s, 2 FROM unnest(ARRAY['P', 'S1', 'S2', 'S3', 'S4', 'S5']) s;
INSERT INTO tblRecepturySzcz (UID_MainTab, Typ, WK, Indeks, Ilosc)
    SELECT 'R-' || p, 0, 1, n, 3 FROM (VALUES ('P', 'S1'), ('S1', 'S2'), ('S2', 'S3'), ('S3', 'S4'), ('S4', 'S5')) x(p, n);
INSERT INTO tblRecepturySzcz (UID_MainTab, Typ, WK, Indeks, Ilosc)
    SELECT 'R-' || (ARRAY['P', 'S1', 'S2', 'S3', 'S4', 'S5'])[least((g - 1) / 333, 5) + 1], 0, 1,
           'T' || lpad(g::text, 7, '0'), 0.125 FROM generate_series(1, 2000) g;
)")
        .arg(n);
}

double Ms(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// The sum of the net prices, and what it must be after a change of 12.5 %: every row's own price rounded.
QString Suma(DbConnection& db, bool poZmianie) {
    return db
        .scalar(poZmianie
                    ? QStringLiteral("SELECT round(sum(round(CenaZbytuNetto * 1.125, 2)), 2)::text FROM tblCennik")
                    : QStringLiteral("SELECT round(sum(CenaZbytuNetto), 2)::text FROM tblCennik"))
        .toString();
}

// The list's rows read by hand into a plain tree list of the picker's columns.
void HandList(DbConnection& c, QTreeWidget& list) {
    const DbRows rows = c.exec(QStringLiteral(
        "SELECT coalesce(tc.Kod, '') || coalesce(' ' || coalesce(cn.IDOdbiorcy::text, cn.Nr_Mag::text, "
        "cn.SymbolRynku, cn.Promocja::text), '') AS Cennik, ko.Nazwa, ko.Indeks, cn.CenaZbytuNetto, "
        "cn.CenaZbytuBrutto, "
        "cn.UID FROM tblCennik cn JOIN tblKartOp ko ON ko.WK = cn.WK AND ko.Indeks = cn.Indeks "
        "LEFT JOIN (SELECT VAR_ValueT::text AS Typ, min(VAR_Name::text) AS Kod FROM toolSysVars WHERE VAR_Group = 'TC' "
        "GROUP BY 1) tc ON tc.Typ = cn.Typ::text WHERE cn.WK = 1 AND cn.Indeks LIKE 'T%' "
        "ORDER BY ko.Indeks, cn.Typ, cn.WazneOd DESC"));
    list.clear();
    QList<QTreeWidgetItem*> lines;
    lines.reserve(rows.size());
    for (const DbRow& r : rows) {
        auto* it = new QTreeWidgetItem;
        it->setCheckState(0, Qt::Unchecked);
        for (int k = 0; k < 6; ++k)
            it->setText(k + 1, r.record().value(k).toString());
        lines << it;
    }
    list.addTopLevelItems(lines);
}

// The price change through the picker and by hand; 0 when the window's change and its list's reading are each within
// 3 times their hand-written sides and every change of the window gave the prices the hand-written UPDATE gives.
int PriceChange(DbConnection& db, int n) {
    TMyDB module;
    module.AdoConn1().open(db.params());
    MyDB = &module;
    module.DeclareModuleDataSets();
    G().CurrentMag = 1;
    DbConnection& c = module.AdoConn1();
    FiltrCennika filtr;
    filtr.nrMag = 1;
    filtr.wk = 1;
    filtr.wzorzec = QStringLiteral("T%");
    auto* w = new TF_SelectIndeksyCennika;
    w->show();
    w->PokazZmianeCen(filtr);
    QApplication::processEvents();
    const int listed = w->Lista()->topLevelItemCount();
    w->Procent()->setText(QStringLiteral("12,5"));
    std::vector<double> window, update, reload, handReload;
    QTreeWidget handTree;
    handTree.setColumnCount(7);
    handTree.setUniformRowHeights(true);
    handTree.show();
    bool right = listed == n;
    // Each round changes every row twice; at a million rows three rounds take a quarter of an hour.
    const int runs = n > 200000 ? 3 : 5;
    for (int run = 0; run < runs; ++run) {
        w->WybierzWszystko();
        QApplication::processEvents();
        const QString expected = Suma(c, true);
        QElapsedTimer t;
        t.start();
        w->Wykonaj();
        QApplication::processEvents();
        window.push_back(Ms(t));
        right = right && Suma(c, false) == expected;

        t.restart();
        {
            DbTransaction tx(c);
            c.exec(QStringLiteral("UPDATE tblCennik SET CenaZbytuNetto = round(CenaZbytuNetto * 1.125, 2), "
                                  "CenaZbytuBrutto = round(round(CenaZbytuNetto * 1.125, 2) * 1.23, 2), "
                                  "Aktualizacja = localtimestamp(3), Uzytkownik = session_user "
                                  "WHERE WK = 1 AND Indeks LIKE 'T%' AND CenaZbytuNetto IS NOT NULL"));
            tx.commit();
        }
        update.push_back(Ms(t));
        t.restart();
        w->WczytajPozycje();
        QApplication::processEvents();
        reload.push_back(Ms(t));
        t.restart();
        HandList(c, handTree);
        QApplication::processEvents();
        handReload.push_back(Ms(t));
    }
    delete w;
    MyDB = nullptr;
    const double mw = median(window), mu = median(update), mr = median(reload), mh = median(handReload);
    const double change = (mw - mr) / mu, list = mr / mh;
    std::printf("percentage change of %d price rows (%d listed) through the picker: %.1f ms, of which the list read "
                "again %.1f ms; prices %s\n",
                n, listed, mw, mr, right ? "right" : "WRONG");
    std::printf("  the change: picker %.1f ms, hand-written UPDATE %.1f ms, ratio %.2f (goal <= 3)\n", mw - mr, mu,
                change);
    std::printf("  the list read again: picker %.1f ms, by hand %.1f ms, ratio %.2f (goal <= 3); peak memory %ld MB\n",
                mr, mh, list, bench::PeakRssMb());
    return right && change <= 3.0 && list <= 3.0 ? 0 : 1;
}

int Explosion(DbConnection& db) {
    int rows = 0;
    double expl = 1e18, bare = 1e18;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        rows = int(ListaPozDlaRecTree(db, 1, QStringLiteral("P"), 1, QStringLiteral("R-P")).size());
        expl = std::min(expl, Ms(t));
        t.restart();
        db.exec(QStringLiteral("WITH RECURSIVE d AS (SELECT s.WK, s.Indeks, s.Ilosc / 2 AS q FROM tblRecepturySzcz s "
                               "WHERE s.UID_MainTab = 'R-P' UNION ALL SELECT s.WK, s.Indeks, d.q * s.Ilosc / 2 FROM d "
                               "JOIN tblReceptury r ON r.WK = d.WK AND r.Indeks = d.Indeks "
                               "JOIN tblRecepturySzcz s ON s.UID_MainTab = r.UID) SELECT * FROM d"));
        bare = std::min(bare, Ms(t));
    }
    std::printf("explosion of a 6-level recipe: %d rows in %.1f ms (bare recursive walk %.1f ms; goal < 1000 ms)\n",
                rows, expl, bare);
    return expl < 1000 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = std::max(2000, argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000);
    const QByteArray what = QStringLiteral("%1 price rows and a 6-level recipe").arg(n).toUtf8();
    return bench::RunOnScratchDatabase(
        QStringLiteral("bench_ceny"), what.constData(),
        [n](DbConnection& db) {
            db.execScript(bench::Slowniki(bench::kVat23, bench::kMagazynGlowny,
                                          "(JM, Nazwa, Precyzja) VALUES ('szt', 'sztuka', 0), ('kg', 'kilogram', 3)") +
                          Data(n));
            db.execScript(QStringLiteral("VACUUM ANALYZE"));
        },
        [n](DbConnection& db) { return PriceChange(db, n) | Explosion(db); });
}
