// The item window on a large catalogue and the assortment tree of 10,000 nodes in 12 levels. The item window
// opens on its most recently changed item and fetches all items only on request; its first rows and a scroll
// through the whole list are timed on 1,000 and 200,000 items in the same run and cache state, beside the bare
// query of the row it opens on (the most recently changed item, read whole over the same connection, median of 7
// after 2). Goal: the window's growth from 1,000 to 200,000 items within 2 times
// the bare query's growth, and within 2 when the bare query does not grow (its index keeps it flat): what the
// window adds may not grow with the catalogue. The tree is read from its table, built and shown in a view, against
// the same rows read by one plain statement and hung by hand into a plain item model shown by the same kind of view,
// every level sorted the same way (Polish order without regard to case); both in turn in every round, every node
// counted in both (goal: within 2 times the hand side, and no visible wait: well under 300 ms). Medians of 7 after
// 2. Needs the test cluster: build/tests/kalvero_testdb start (and stop).
// Recorded 15 Dec 2026 (load average 13-18 on 8 cores, other helpers' builds running): the tree of 9,690 nodes in
// 12 levels took 119.8 / 138.1 ms against 65.4 / 74.9 ms by hand (1.83, 1.84) while every row's path was split level
// by level; a row whose parent is already in the tree under the same path is now hung under it in one step: 83.2 ms
// against 58.3 ms (1.43) and 124.0 ms against 83.1 ms (1.49). The item window's first rows: growth 0.98 / 4.52 / 0.92
// against the bare query's 7.17 / 10.75 / 3.42 (the newest item is read by a sort of the whole catalogue, which grows
// with it).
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
#include <QCollator>
#include <QElapsedTimer>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <functional>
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

// The tree by hand: the same rows read by one plain statement, each node hung under the last node of its path in a
// plain item model, every level in Polish order without regard to case, as the tree window shows it.
void BareTree(DbConnection& c, QStandardItemModel& model) {
    const DbRows rows = c.exec(QStringLiteral("SELECT Asortyment, Nazwa, AsortRecPath FROM tslAsortyment"));
    QHash<int, QList<int>> children; // parent's id (0 for the roots) -> rows
    QList<int> ids;
    QStringList names;
    ids.reserve(rows.size());
    for (const DbRow& r : rows) {
        const QString path = r.str(QStringLiteral("AsortRecPath"));
        const int parent = path.size() < 9 ? 0 : int(path.mid(path.size() - 9, 8).toUInt(nullptr, 16));
        children[parent].append(int(ids.size()));
        ids << int(r.integer(QStringLiteral("Asortyment")));
        names << r.str(QStringLiteral("Nazwa"));
    }
    QCollator coll(QLocale(QLocale::Polish, QLocale::Poland));
    coll.setCaseSensitivity(Qt::CaseInsensitive);
    std::function<void(QStandardItem*, int)> hang = [&](QStandardItem* under, int id) {
        auto it = children.find(id);
        if (it == children.end())
            return;
        std::stable_sort(it->begin(), it->end(), [&](int a, int b) { return coll.compare(names[a], names[b]) < 0; });
        for (int row : *it) {
            auto* item = new QStandardItem(names[row]);
            under->appendRow(item);
            hang(item, ids[row]);
        }
    };
    hang(model.invisibleRootItem(), 0);
}

int CountNodes(const QAbstractItemModel& m, const QModelIndex& parent) {
    int n = 0;
    for (int r = 0; r < m.rowCount(parent); ++r)
        n += 1 + CountNodes(m, m.index(r, 0, parent));
    return n;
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
                   std::vector<double> build, bare;
                   int shown = 0, bareShown = 0;
                   for (int run = 0; run < 9; ++run) {
                       QElapsedTimer t;
                       t.start();
                       {
                           TAsortTreeModel model;
                           model.load(WczytajAsortyment(c));
                           QTreeView view;
                           view.setUniformRowHeights(true);
                           view.setModel(&model);
                           view.show();
                           QApplication::processEvents();
                           shown = CountNodes(model, QModelIndex());
                       }
                       const double ours = double(t.nsecsElapsed()) / 1e6;
                       t.restart();
                       {
                           QStandardItemModel model;
                           BareTree(c, model);
                           QTreeView view;
                           view.setUniformRowHeights(true);
                           view.setModel(&model);
                           view.show();
                           QApplication::processEvents();
                           bareShown = CountNodes(model, QModelIndex());
                       }
                       if (run >= 2) {
                           build.push_back(ours);
                           bare.push_back(double(t.nsecsElapsed()) / 1e6);
                       }
                   }
                   const double ratio = median(build) / median(bare);
                   std::printf("tree of %d nodes, %d levels: read, built and shown in %.2f ms (goal < 300); by hand "
                               "%.2f ms, ratio %.2f (goal <= 2); nodes %s\n",
                               nodes, depth, median(build), median(bare), ratio,
                               shown == nodes && bareShown == nodes ? "all shown" : "MISSING");
                   return median(build) > 300 || ratio > 2 || shown != nodes || bareShown != nodes ? 1 : 0;
               });
}
