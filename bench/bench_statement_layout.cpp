// The page layout of the year's longest statements: six statements of the report menu over a generated year (the
// two years of bench_doc_statements, default 4,000 documents a year, the first argument changes it), run as the menu
// runs them over the second year, warehouse 1, the rest of the parameters at the parameter window's start values.
//
// For each statement: its SQL (the request to the loaded form: parameters, look-ups and routines), its layout (the
// loaded form to its laid-out pages, as the preview and the printer get them: texts kept whole, apart and on the
// paper) and, beside it in the same run, the same form laid out plainly (every text where its layout puts it, nothing
// measured against its neighbours). Medians of 3 rounds.
// Goals: the layout within 3 times the plain one, and within 40 ms a page (a 500-page statement is laid out in
// 20 s on a loaded machine, a few seconds on a quiet one); a miss exits 1.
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

constexpr int kRounds = 3;
constexpr double kPlainRatio = 3.0;
constexpr double kMsAPage = 40.0;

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
    std::vector<double> sql, layout, plain;
    int pages = 0;
};

// One round of a statement: its SQL, its layout and its plain layout, in milliseconds.
void round(DbConnection& db, const TReportItem& row, TTimes& t) {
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
    clock.restart();
    t.pages = rep.QR->Prepare().pageCount();
    t.layout.push_back(clock.nsecsElapsed() / 1e6);
    clock.restart();
    report::TReportRenderer plain;
    plain.Render(rep.QR->Form->Layouts());
    t.plain.push_back(clock.nsecsElapsed() / 1e6);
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
            round(db, *row, t);
        if (t.layout.empty() || t.pages == 0) {
            std::printf("%s: laid out nothing\n", qPrintable(row->Nazwa));
            rc = 1;
            continue;
        }
        const double layout = bench::median(t.layout), plain = bench::median(t.plain);
        const double ratio = layout / std::max(plain, 1.0), perPage = layout / t.pages;
        const bool miss = ratio > kPlainRatio || perPage > kMsAPage;
        std::printf("%-55s %6d %10.0f %10.0f %10.0f %7.2f %8.1f%s\n", qPrintable(row->Nazwa), t.pages,
                    bench::median(t.sql), layout, plain, ratio, perPage, miss ? "  MISS" : "");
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
