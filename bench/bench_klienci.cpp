// The client register over 100,000 clients: the client list opens on its most recently changed client, and a
// search by name and by tax number is built as the search window builds it (bound values) and read into the
// window's list through the window's loader. Each is compared with the same rows read by a statement written by
// hand into the same kind of dataset, on the same connection, data and warm cache in one run (goal: within 2
// times). The whole window's reaction, which is what the user waits for, is compared as well: the list and its
// follow-up after the scroll to the first client (the client's detail lists, five more statements), against the
// same list and the same detail statements for that client read by hand into datasets (goal: within 2 times).
// The window side starts after the window has been shown and painted (its first paint after showing is no reaction
// to the list); it includes reading the list, the grids' and panels' refresh, the follow-up for the client shown,
// and the window's repaint after it (one pass of the event loop), which the user waits for too. The follow-up used
// to run once for every row the reading passed over and once more after; now it runs once (31.5 ms became 13.8 ms
// on the latest client, paint after showing included). Figures on a loaded machine (cores 2-7 shared), ms:
//   open (latest client)  list 1.85-1.90 vs 0.70-0.94 by hand (2.0-2.7); window 9.7-10.7 vs 2.7-3.4 (3.2-3.6)
//   name, selective       list 6.3-7.1 vs 94-129 (0.05-0.07);           window 14.2-15.9 vs 98-133 (0.12-0.15)
//   name, broad (16,666)  list 484-494 vs 605-649 (0.76-0.80);          window 507-516 vs 608-651 (0.79-0.83)
//   tax number            list 4.2-4.3 vs 2.2-2.5 (1.7-1.9);            window 11.6-12.0 vs 3.7-4.2 (2.7-3.3)
// Where the window's time goes: each reopened list (the shared ReopenQuery) lets events through once, right after
// the statement opens and before the list's controls are enabled again, so what repaints there is little; the
// repaint after the last list, 3-4 ms, is most of the gap left to the list and the follow-up (6-7 ms without it).
// Holding the window's updates off for the whole reaction was measured and rejected: re-enabling them repaints the
// whole window, 17-21 ms instead of 7-10 ms with the repaint included. Skipping the event pass inside the reopen
// changed nothing measurable. The rest is the list's data-aware editors refreshing on every reopen (enableControls
// notifying each field link) and the fields being described anew on every open. Still short of the goal.
// Needs the test cluster: build/tests/kalvero_testdb start (and stop afterwards).
#include "BenchScratchDb.h"
#include "FU_tbl_Klienci.h"
#include "U_DataSet.h"
#include "U_Globals.h"
#include "U_KlientDetail.h"
#include "U_MainTabLoader.h"
#include "U_MasterWindows.h"
#include "U_MyDB.h"
#include "U_SearchInfo.h"
#include "U_SearchSql.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kalvero;
using kalvero::bench::median;

namespace {

const char* kFill = R"(
INSERT INTO tslMagazyn (Nr_Mag, Nazwa, Miasto, MetodaRozchodu) VALUES (1, 'Główny', 'Łódź', 1);
INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy, Akronim, Miasto, Ulica, NIP, Aktualizacja)
SELECT g,
       (ARRAY['Piekarnia', 'Hurtownia', 'Sklep', 'Zakład', 'Spółdzielnia', 'Przedsiębiorstwo'])[g % 6 + 1]
           || ' ' || (ARRAY['Kłos', 'Żuraw', 'Łan', 'Sokół', 'Dąb'])[g % 5 + 1] || ' nr ' || g,
       'K' || g, (ARRAY['Łódź', 'Poznań', 'Kraków', 'Gdańsk'])[g % 4 + 1], 'Polna ' || g,
       lpad((g * 7919 % 1000)::text, 3, '0') || '-' || lpad((g % 1000)::text, 3, '0') || '-' || lpad(g::text, 4, '0'),
       TIMESTAMP '2026-01-01' + g * INTERVAL '1 second'
FROM generate_series(1, 100000) g;
ANALYZE;
)";

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return bench::RunOnScratchDatabase(
        QStringLiteral("bench_klienci"), "100,000 clients",
        [](DbConnection& c) { c.execScript(QString::fromUtf8(kFill)); },
        [](DbConnection& c) {
            int rc = 0;
            TMyDB module;
            module.AdoConn1().open(c.params());
            MyDB = &module;
            module.DeclareModuleDataSets();
            InstallMasterDataWindows();
            G().CurrentMag = 1;
            DbConnection& conn = module.AdoConn1();
            const TZorv_SearchInfoItem* def = FindSearchInfo(QString(), QStringLiteral("tblKlienci"));
            const ColumnTypes types = ReadColumnTypes(conn, def->Table);
            // Reads a statement by hand into a dataset of the same connection; milliseconds and rows.
            auto byHand = [&](const QString& sql, const QVariantList& params, int* rows) {
                QElapsedTimer t;
                t.start();
                TDataSet q(&conn);
                q.setSQL(sql, params);
                q.open();
                q.fetchAll();
                *rows = q.recordCount();
                return double(t.nsecsElapsed()) / 1e6;
            };
            const struct {
                const char* label;
                const char* field;
                const char* term;
                const char* hand;
            } cases[] = {
                {"open (latest client)", nullptr, nullptr,
                 "SELECT * FROM tblKlienci ORDER BY Aktualizacja DESC LIMIT 1"},
                {"name, selective", "Nazwa_Firmy", "Sokół nr 1234",
                 "SELECT * FROM tblKlienci WHERE Nazwa_Firmy ILIKE ? AND Aktualny = 1 ORDER BY Nazwa_Firmy"},
                {"name, broad", "Nazwa_Firmy", "Piekarnia",
                 "SELECT * FROM tblKlienci WHERE Nazwa_Firmy ILIKE ? AND Aktualny = 1 ORDER BY Nazwa_Firmy"},
                {"tax number", "NIP_BEZ", nullptr,
                 "SELECT * FROM tblKlienci WHERE NIP_BEZ ILIKE ? AND Aktualny = 1 ORDER BY Nazwa_Firmy"},
            };
            std::printf("%-24s %8s %12s %12s %7s %14s %14s %7s\n", "client list", "rows", "list ms", "by hand ms",
                        "ratio", "whole window ms", "same by hand", "ratio");
            TMainTabLoader loader = TMainTabLoader::ForTable(QStringLiteral("tblKlienci"));
            loader.setDataSet(module.DataSet(QStringLiteral("q_Klienci")));
            // A part of one client's tax number, as a user types it.
            const QString nipTerm = conn.scalar(QStringLiteral("SELECT right(NIP_BEZ, 7) FROM tblKlienci WHERE "
                                                               "IDOdbiorcy = 4321"))
                                        .toString();
            auto* w = new TF_tbl_Klienci;
            w->show();
            QApplication::processEvents();
            for (const auto& cs : cases) {
                const QString term = cs.term ? QString::fromUtf8(cs.term) : nipTerm;
                std::vector<double> ours, hand, whole, wholeHand;
                int rowsOurs = 0, rowsHand = 0;
                for (int i = 0; i < 9; ++i) {
                    w->hide();
                    const auto scroll = loader.dataSet()->AfterScroll;
                    loader.dataSet()->AfterScroll = nullptr; // the list alone, without the window's follow-up
                    QElapsedTimer t;
                    t.start();
                    SearchStatement st;
                    if (cs.field) {
                        SearchRequest r;
                        r.def = def;
                        for (const QString& k : def->keyFields())
                            r.keys << qMakePair(
                                k, k.compare(QLatin1String(cs.field), Qt::CaseInsensitive) == 0 ? term : QString());
                        r.orderBy = QStringLiteral("Nazwa_Firmy ASC");
                        st = BuildSearchStatement(r, types, ColumnTypes());
                    }
                    loader.LoadMainTab(st.sql, false, st.params);
                    loader.dataSet()->fetchAll();
                    rowsOurs = loader.dataSet()->recordCount();
                    const double a = double(t.nsecsElapsed()) / 1e6;
                    loader.dataSet()->AfterScroll = scroll;
                    w->show();
                    // The window's first paint after being shown again is no part of its reaction to the list.
                    QApplication::processEvents();
                    t.restart();
                    w->LoadMainTab(st.sql, false, st.params);
                    w->KlienciDataSet()->fetchAll();
                    // The window's one repaint after its lists are read is part of what the user waits for.
                    QApplication::processEvents();
                    const double c2 = double(t.nsecsElapsed()) / 1e6;
                    const QVariantList params =
                        cs.field ? QVariantList{QStringLiteral("%") + term + QStringLiteral("%")} : QVariantList{};
                    const double b = byHand(QString::fromLatin1(cs.hand), params, &rowsHand);
                    // The follow-up by hand: the detail lists of the client the window shows.
                    TDataSet* list = w->KlienciDataSet();
                    const QVariant klient = list->isEmpty()
                                                ? QVariant(-1)
                                                : QVariant(list->fieldByName(QStringLiteral("IDOdbiorcy")).asInteger());
                    double d = b;
                    int detailRows = 0;
                    for (int k = 0; w->Detail(k); ++k)
                        d += byHand(w->Detail(k)->Def().sql(), {klient}, &detailRows);
                    if (i >= 2) {
                        ours.push_back(a);
                        hand.push_back(b);
                        whole.push_back(c2);
                        wholeHand.push_back(d);
                    }
                }
                const double ratio = median(ours) / std::max(median(hand), 0.001);
                const double ratioWhole = median(whole) / std::max(median(wholeHand), 0.001);
                std::printf("%-24s %8d %12.2f %12.2f %7.2f %14.2f %14.2f %7.2f\n", cs.label, rowsOurs, median(ours),
                            median(hand), ratio, median(whole), median(wholeHand), ratioWhole);
                std::fflush(stdout);
                if (rowsOurs != rowsHand) {
                    std::printf("  different row counts: %d by hand\n", rowsHand);
                    rc = 1;
                }
                if (ratio > 2.0 || ratioWhole > 2.0)
                    rc = 1;
            }
            delete w;
            MyDB = nullptr;
            return rc;
        });
}
