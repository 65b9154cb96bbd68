// The item window on a large catalogue and the assortment tree of 10,000 nodes in 12 levels. The item window
// opens on its most recently changed item and fetches all items only on request; its first rows and a scroll
// through the whole list are timed on 1,000 and 200,000 items in the same run and cache state, beside the bare
// query of the row it opens on (the most recently changed item, read whole over the same connection, median of 7
// after 2). Goal: the window's growth from 1,000 to 200,000 items within 2 times
// the bare query's growth, and within 2 when the bare query does not grow (its index keeps it flat): what the
// window adds may not grow with the catalogue. The tree is built from its table and shown in a view (goal:
// no visible wait, well under 300 ms). Needs the test cluster: build/tests/kalvero_testdb start (and stop).
#include "BenchData.h"
#include "BenchScratchDb.h"
#include "FU_tbl_KartOp.h"
#include "U_AsortTree.h"
#include "U_DataSet.h"
#include "U_Globals.h"
#include "U_MasterDataDb.h"
#include "U_MasterWindows.h"
#include "U_MyDB.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kalvero;
using kalvero::bench::median;

namespace {

const char* kCommon = R"(
)";

// Items with every column the window reads, changed one after another.
QString Items(int n) {
    return QStringLiteral(
               "INSERT INTO tblKartOp (WK, Indeks, Nazwa, Opis, Asortyment, AsortymentNazwa, JM, VAT, KodKreskowy, "
               "Aktualizacja) SELECT 1, 'IND' || lpad(g::text, 8, '0'), 'towar numer ' || g, 'opis ' || g, 1, "
               "'Okucia', 'szt', '23', lpad(g::text, 13, '0'), TIMESTAMP '2026-01-01' + g * INTERVAL '1 second' "
               "FROM generate_series(1, %1) g; ANALYZE;")
        .arg(n);
}

// A tree of 12 levels: each level's nodes hang under the nodes of the level above, in turn.
const char* kTree = R"(
DO $$
DECLARE
    lvl integer;
    i integer;
    per integer;
    parent record;
BEGIN
    INSERT INTO tslAsortyment (Typ, Nazwa) SELECT 'GŁÓWNY', 'Grupa ' || g FROM generate_series(1, 10) g;
    FOR lvl IN 2..12 LOOP
        per := CASE lvl WHEN 2 THEN 8 WHEN 3 THEN 12 ELSE 1 END;
        FOR parent IN SELECT Asortyment, AsortRecPath FROM tslAsortyment
                      WHERE length(AsortRecPath) = (lvl - 2) * 9 ORDER BY Asortyment LOOP
            FOR i IN 1..per LOOP
                INSERT INTO tslAsortyment (Typ, Nazwa, AsortRecPath)
                VALUES ('PODRZĘDNY', 'Poziom ' || lvl || ' nr ' || i,
                        parent.AsortRecPath || upper(lpad(to_hex(parent.Asortyment), 8, '0')) || '\');
            END LOOP;
        END LOOP;
    END LOOP;
END $$;
ANALYZE;
)";

struct ItemTimes {
    double firstRows = 0;
    double scrollAll = 0;
    double bare = 0; // the bare query of the row the window opens on
    int rows = 0;
};

// Opens the item window as the program does and scrolls its grid through every item after "fetch all".
ItemTimes TimeItems(DbConnection& c) {
    TMyDB module;
    module.AdoConn1().open(c.params());
    MyDB = &module;
    module.DeclareModuleDataSets();
    InstallMasterDataWindows();
    G().CurrentMag = 1;
    std::vector<double> first, scroll, bare;
    ItemTimes out;
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer t;
        t.start();
        auto* w = new TF_tbl_KartOp;
        w->show();
        QApplication::processEvents();
        const double a = double(t.nsecsElapsed()) / 1e6;
        t.restart();
        w->GetAllRecords();
        QTableView* grid = w->Grid();
        TDataSet* ds = w->KartOpDataSet();
        for (int r = 0; r < ds->recordCount(); r += 500) {
            grid->scrollTo(grid->model()->index(r, 1));
            QApplication::processEvents();
        }
        ds->last();
        out.rows = ds->recordCount();
        const double b = double(t.nsecsElapsed()) / 1e6;
        delete w;
        module.DataSet(QStringLiteral("q_KartOp"))->close();
        t.restart();
        (void)c.exec(QStringLiteral("SELECT * FROM tblKartOp ORDER BY Aktualizacja DESC LIMIT 1"));
        const double q = double(t.nsecsElapsed()) / 1e6;
        if (run >= 2) {
            first.push_back(a);
            scroll.push_back(b);
            bare.push_back(q);
        }
    }
    MyDB = nullptr;
    out.firstRows = median(first);
    out.scrollAll = median(scroll);
    out.bare = median(bare);
    return out;
}

// The item window's times on a scratch database of `n` items; false when the database could not be made.
bool TimeItemsOf(int n, ItemTimes& out) {
    const QByteArray what = QStringLiteral("%1 items").arg(n).toUtf8();
    return bench::RunOnScratchDatabase(
               QStringLiteral("bench_md_%1").arg(n), what.constData(),
               [n](DbConnection& c) {
                   c.execScript(bench::SlownikiOkien() + QString::fromUtf8(kCommon));
                   c.execScript(Items(n));
               },
               [&out](DbConnection& c) {
                   out = TimeItems(c);
                   return 0;
               }) == 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ItemTimes s, l;
    if (!TimeItemsOf(1000, s) || !TimeItemsOf(200000, l))
        return 2;
    std::printf("%-22s %10s %14s %16s %10s\n", "items", "rows", "first rows ms", "fetch+scroll ms", "bare ms");
    std::printf("%-22s %10d %14.2f %16.2f %10.3f\n", "1,000", s.rows, s.firstRows, s.scrollAll, s.bare);
    std::printf("%-22s %10d %14.2f %16.2f %10.3f\n", "200,000", l.rows, l.firstRows, l.scrollAll, l.bare);
    const double ratio = l.firstRows / s.firstRows, bareRatio = l.bare / s.bare;
    std::printf("first rows ratio 200,000 / 1,000: %.2f bare %.2f (goal: within 2 times the bare growth, "
                "and within 2 when the bare query does not grow)\n",
                ratio, bareRatio);
    const int rc = ratio > 2.0 * std::max(1.0, bareRatio) ? 1 : 0;

    return rc |
           bench::RunOnScratchDatabase(
               QStringLiteral("bench_md_tree"), "the assortment tree",
               [](DbConnection& c) { c.execScript(QString::fromUtf8(kTree)); },
               [](DbConnection& c) {
                   const int nodes = c.scalar(QStringLiteral("SELECT count(*) FROM tslAsortyment")).toInt();
                   const int depth =
                       c.scalar(QStringLiteral("SELECT max(length(AsortRecPath)) / 9 + 1 FROM tslAsortyment")).toInt();
                   std::vector<double> build;
                   for (int run = 0; run < 9; ++run) {
                       QElapsedTimer t;
                       t.start();
                       TAsortTreeModel model;
                       model.load(WczytajAsortyment(c));
                       QTreeView view;
                       view.setUniformRowHeights(true);
                       view.setModel(&model);
                       view.show();
                       QApplication::processEvents();
                       if (run >= 2)
                           build.push_back(double(t.nsecsElapsed()) / 1e6);
                   }
                   std::printf("tree of %d nodes, %d levels: read, built and shown in %.2f ms (goal < 300)\n", nodes,
                               depth, median(build));
                   return median(build) > 300 ? 1 : 0;
               });
}
