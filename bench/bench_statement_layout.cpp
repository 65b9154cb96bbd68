// The page layout of the year's longest statements: the six statements of the report menu that took longest over a
// generated year (the two years of bench_doc_statements, default 4,000 documents a year, the first argument changes
// it), run as the menu runs them over the second year, warehouse 1, the rest of the parameters at the parameter
// window's start values.
//
// For each statement: its SQL (the request to the loaded form: parameters, look-ups and routines), its layout (the
// loaded form to its laid-out pages, as the preview and the printer get them: texts kept whole, apart and on the
// paper) and, beside it in the same round, the same form laid out plainly (every text where its layout puts it,
// nothing measured against its neighbours). 5 rounds; the medians of the times and of the rounds' ratios.
// Goals: the layout within 1.3 times the plain one (keeping the texts apart costs little beside laying them out), and
// within 25 ms a page (a 500-page statement in 12 s under the heaviest load, a second or two on a quiet machine);
// a miss exits 1.
//
// Where the time went (callgrind, "Analiza dostaw" over 300 documents a year, the layout alone): 2,896 million
// instructions before, 1,086 million after. Each text was measured through a font and metrics made anew for it (a
// quarter of the time went in shaping the same dates, codes and zeros again), each expression was evaluated twice
// (for its text and for its number), each amount parsed and formatted three times with its mask read twice, each
// column looked up by a lower-cased copy of its name on every row, and once one text of a line filled its column
// every text of the line was measured. A report now measures each text once in each font, tells from its letters'
// advances which texts surely have room, formats an amount once from its value, reads each mask once and finds
// each column by the name asked; only the texts a full one may meet are measured. The layout grows with the pages.
//
// Recorded 17 Dec 2026, release build, the server pinned to processor 6 and the benchmark to 7 (taskset), other
// helpers' builds on the rest (pages, SQL / layout ms, the ratio to the plain layout):
//   load 10-15: every ratio 0.57-0.96, 2.2-4.1 ms a page ("Analiza dostaw" 291 pages, 1,665 / 1,186 ms): exit 0;
//   load 8-10:  "Analiza dostaw" 291 pages 1,546 / 752 ms (0.96), "Zestawienie dokumentów szczegółowe z nazwą
//               klienta" 435 pages 1,366 / 1,134 (0.71), "Stany i obroty magazynu" 373 pages 2,383 / 844 (0.86),
//               "Zestawienie dokumentów szczegółowe" 446 pages 1,079 / 953 (0.56), "Analiza obrotu towarowego z
//               klientami" 408 pages 1,637 / 446 (0.69), "Zestawienie dokumentów transakcyjnych" 275 pages
//               1,801 / 715 (0.68): exit 0;
//   load 1-7:   458, 641, 506, 776, 406 and 579 ms in the same order (1.0-2.1 ms a page, every SQL 0.9-1.4 s),
//               ratios 0.60-1.00: exit 0.
// How it fails with the fix removed (the engine and the statements' layouts as they were, this benchmark, the same
// cluster): load 10-15, ratios 1.50-1.95, 7.4-16.4 ms a page ("Analiza dostaw" 287 pages 1,750 / 3,131 ms); load
// 1-7, "Analiza dostaw" 2,678 ms (1.66), the others 3,409 ms (1.43), 4,085 (1.68), 6,203 for 525 pages (1.60),
// 3,507 (1.87) and 4,386 (1.81): exit 1 both times. (The detailed lists took 525 pages then: a document's number
// wrapped at its slash, "PZ/" over "304/26".) The review's 212 s for "Analiza dostaw" under load 22-38 was not met
// here; the fitting cost 1.4-1.95 times the plain layout, which it now does not.
//
// Run it against the test cluster (pin the server and the benchmark, as the other benchmarks say):
//     taskset -c 6 build-release/tests/kalvero_testdb start && taskset -c 7 build-release/bench/bench_statement_layout
// Layout classes after the number of documents measure only those statements (a profile of one:
//     valgrind --tool=callgrind --toggle-collect='kalvero::TMyReport_QR::Prepare()' ... 1000 TR_AnalizaDostaw).
// It works in a database of its own, made from the cluster's template and dropped at the end.
#include "BenchMeasure.h"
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

constexpr int kRounds = 5;
constexpr double kPlainRatio = 1.3;
constexpr double kMsAPage = 25.0;

// The six statements by their layouts' classes.
const char* const kStatements[] = {"TR_AnalizaDostaw", "TR_ZestD_NSK",        "TR_StanyObroty",
                                   "TR_ZestD_NS",      "TR_StanyObrotyKontr", "TR_ZestD_LK"};

// The parameters the menu hands over for the year: its days, warehouse 1, the rest as the window starts them.
void yearParams(TMyReport& rep, const TReportItem& row) {
    for (const int i : row.parameterIndices()) {
        const QString name = ReportParamName(i);
        QString v;
        if (name == QLatin1String("DataOd") || name == QLatin1String("DataOd1"))
            v = QStringLiteral("01-01-2026");
        else if (name == QLatin1String("DataDo") || name == QLatin1String("DataDo1") ||
                 name == QLatin1String("StanWart_Data") || name == QLatin1String("Data"))
            v = QStringLiteral("31-12-2026");
        else if (name == QLatin1String("NrMag"))
            v = QStringLiteral("1");
        rep.Params.SetValue(name, v);
    }
}

struct TTimes {
    std::vector<double> sql, layout, plain, ratio;
    int pages = 0;
};

// One round of a statement: its SQL, then its layout and its plain layout in turn (the plain one first in every other
// round, so that neither always runs on a processor warmed by the other), in milliseconds.
void round(DbConnection& db, const TReportItem& row, int n, TTimes& t) {
    TMyReport rep;
    rep.Conn = &db;
    rep.Hooks.message = [](int, const QString& text, const QString&) {
        std::printf("  the statement says: %s\n", qPrintable(text.trimmed()));
    };
    yearParams(rep, row);
    QElapsedTimer clock;
    clock.start();
    rep.PrintReport(row.Nazwa, 1);
    t.sql.push_back(clock.nsecsElapsed() / 1e6);
    if (!rep.QR->IsLoaded())
        return;
    double layout = 0, plain = 0;
    for (int i = 0; i < 2; ++i) {
        clock.restart();
        if ((i == 0) == (n % 2 == 0)) {
            t.pages = rep.QR->Prepare().pageCount();
            layout = clock.nsecsElapsed() / 1e6;
        } else {
            report::TReportRenderer r;
            r.Render(rep.QR->Form->Layouts());
            plain = clock.nsecsElapsed() / 1e6;
        }
    }
    t.layout.push_back(layout);
    t.plain.push_back(plain);
    t.ratio.push_back(layout / std::max(plain, 1.0));
    rep.UnloadCurrent();
}

int measure(DbConnection& db, const QStringList& only) {
    InstallSalesStatements();
    InstallListStatements();
    InstallStockStatements();
    int rc = 0;
    std::printf("%-55s %6s %10s %10s %10s %7s %8s\n", "statement", "pages", "SQL ms", "layout ms", "plain ms", "ratio",
                "ms/page");
    for (const char* formClass : kStatements) {
        if (!only.isEmpty() && !only.contains(QLatin1String(formClass), Qt::CaseInsensitive))
            continue;
        const auto row = std::find_if(ReportRegistry().begin(), ReportRegistry().end(), [formClass](const auto& r) {
            return r.QRClass.compare(QLatin1String(formClass), Qt::CaseInsensitive) == 0;
        });
        if (row == ReportRegistry().end()) {
            std::printf("%s: no such statement\n", formClass);
            rc = 1;
            continue;
        }
        TTimes t;
        for (int i = 0; i < kRounds; ++i)
            round(db, *row, i, t);
        if (t.layout.empty() || t.pages == 0) {
            std::printf("%s: laid out nothing\n", qPrintable(row->Nazwa));
            rc = 1;
            continue;
        }
        const double layout = bench::median(t.layout), ratio = bench::median(t.ratio), perPage = layout / t.pages;
        const bool miss = ratio > kPlainRatio || perPage > kMsAPage;
        std::printf("%-55s %6d %10.0f %10.0f %10.0f %7.2f %8.1f%s\n", qPrintable(row->Nazwa), t.pages,
                    bench::median(t.sql), layout, bench::median(t.plain), ratio, perPage, miss ? "  MISS" : "");
        if (miss)
            rc = 1;
    }
    return rc;
}

} // namespace

int main(int argc, char* argv[]) {
    // Statements are laid out with the program's fonts, as the preview lays them out.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int docs = argc > 1 ? std::max(100, QString::fromLocal8Bit(argv[1]).toInt()) : 4000;
    QStringList only;
    for (int i = 2; i < argc; ++i)
        only << QString::fromLocal8Bit(argv[i]);
    return bench::RunOnScratchDatabase(
        QStringLiteral("bench_statement_layout"), "two years of stock documents",
        [docs](DbConnection& db) { bench::BuildStockYears(db, docs); },
        [docs, only](DbConnection& db) {
            std::printf("%d documents a year\n", docs);
            return measure(db, only);
        });
}
