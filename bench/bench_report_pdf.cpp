// A 50,000-row report with groups, rendered to PDF by the band engine, against the same rows drawn by a
// minimal QPdfWriter loop. Both sides draw the same texts (same formatting, fonts, page size and page breaks
// of the same number of lines) in the same process after the same warm-up, so the ratio is the engine's
// own cost: bands, groups, aggregates, the page list and its replay. The hand-written loop sets a font only when the
// next text needs another one. Peak resident memory is read after both (goals: within 3 times, under 300 MB; a miss
// exits 1).
// Recorded 14 Dec 2026 (load average 12 on 8 cores, other builds running): 654 pages each; hand-written loop 3.26 s,
// band engine 3.75 s, ratio 1.15; peak resident memory 91 MB.
#include "BenchMeasure.h"
#include "U_DisplayMask.h"
#include "U_ReportEngine.h"

#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>

using namespace kalvero;
using namespace kalvero::report;

namespace {

constexpr int kRows = 50000;
constexpr int kGroupSize = 500;

TReportTable makeRows() {
    TReportTable t({QStringLiteral("Grupa"), QStringLiteral("Indeks"), QStringLiteral("Nazwa"), QStringLiteral("Ilosc"),
                    QStringLiteral("Cena"), QStringLiteral("Wartosc")});
    t.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        const int qty = 1 + i % 37, price = 100 + (i * 7) % 9000; // price in grosze
        t.addRow({QStringLiteral("Grupa %1").arg(i / kGroupSize + 1, 3, 10, QLatin1Char('0')),
                  QStringLiteral("IND%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("Towar numer %1").arg(i),
                  QStringLiteral("%1.000").arg(qty),
                  QStringLiteral("%1.%2").arg(price / 100).arg(price % 100, 2, 10, QLatin1Char('0')),
                  QStringLiteral("%1.%2").arg(qty * price / 100).arg(qty * price % 100, 2, 10, QLatin1Char('0'))});
    }
    return t;
}

const double kCols[] = {0, 90, 320, 400, 490, 590};
const double kWidths[] = {85, 225, 75, 85, 95, 100};

double engineSeconds(const TReportTable& rows, const QString& file, int& pages) {
    QElapsedTimer t;
    t.start();
    TReportLayout l;
    l.page(QPageSize::A4).margins(Mm(10), Mm(10), Mm(10), Mm(10));
    l.PageHeader().height(16).add(Label(QStringLiteral("Zestawienie sprzedaży")).at(0, 0, 400, 14).font(Bold, 10));
    l.PageFooter().height(14).add(Sys(SysData::PageOfPages).at(0, 0, 300, 13));
    TReportBand& ch = l.ColumnHeader();
    ch.height(14).font(Bold, 8);
    const char* titles[] = {"Indeks", "Nazwa", "Ilość", "Cena", "Wartość"};
    for (int i = 0; i < 5; ++i)
        ch.add(Label(QString::fromUtf8(titles[i])).at(kCols[i], 0, kWidths[i], 13));
    TDataLevel& m = l.Master(QStringLiteral("t"), rows);
    TGroup& g = m.Group(QStringLiteral("g"), [](const TReportContext& c) { return c.field(QStringLiteral("Grupa")); });
    g.Header().height(14).font(Bold, 8).add(Field(QStringLiteral("Grupa")).at(0, 0, 300, 13));
    TReportBand& d = m.Detail();
    d.height(13).font(Regular, 8);
    d.add(Field(QStringLiteral("Indeks")).at(kCols[0], 0, kWidths[0], 13))
        .add(Field(QStringLiteral("Nazwa")).at(kCols[1], 0, kWidths[1], 13))
        .add(Field(QStringLiteral("Ilosc"))
                 .mask(QStringLiteral("###,###,##0.000"))
                 .at(kCols[2], 0, kWidths[2], 13)
                 .right())
        .add(Field(QStringLiteral("Cena")).mask(QStringLiteral("#,##0.00")).at(kCols[3], 0, kWidths[3], 13).right())
        .add(Field(QStringLiteral("Wartosc")).mask(QStringLiteral("#,##0.00")).at(kCols[4], 0, kWidths[4], 13).right());
    TReportBand& gf = g.Footer();
    gf.height(14)
        .font(Bold, 8)
        .add(Label(QStringLiteral("Razem grupa:")).at(kCols[1], 0, kWidths[1], 13))
        .add(Agg(QStringLiteral("gw")).mask(QStringLiteral("#,##0.00")).at(kCols[4], 0, kWidths[4], 13).right());
    l.Summary()
        .height(16)
        .font(Bold, 9)
        .add(Label(QStringLiteral("Razem:")).at(kCols[1], 0, kWidths[1], 14))
        .add(Agg(QStringLiteral("w")).mask(QStringLiteral("#,##0.00")).at(kCols[4], 0, kWidths[4], 14).right());
    auto value = [](const TReportContext& c) { return c.field(QStringLiteral("Wartosc")); };
    l.Aggregate(QStringLiteral("gw"), AggKind::Sum, value, d).resetAfter = {&gf};
    l.Aggregate(QStringLiteral("w"), AggKind::Sum, value, d);
    TReportRenderer r;
    const TPreparedReport p = r.Render(l);
    pages = p.pageCount();
    WritePdf(p, file);
    return t.elapsed() / 1000.0;
}

// The same page: header, column titles, group headers and footers, detail lines, footer with page numbers.
double handSeconds(const TReportTable& rows, const QString& file, int& pages) {
    QElapsedTimer t;
    t.start();
    QPdfWriter w(file);
    w.setResolution(600);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&w);
    const double s = w.logicalDpiX() / UnitsPerInch;
    QFont regular(QStringLiteral("DejaVu Sans")), bold(QStringLiteral("DejaVu Sans")),
        title(QStringLiteral("DejaVu Sans"));
    regular.setPointSizeF(8);
    bold.setPointSizeF(8);
    bold.setBold(true);
    title.setPointSizeF(10);
    title.setBold(true);
    const double top = Mm(10), left = Mm(10), bottom = Mm(297) - Mm(10) - 14;
    // Pages are counted first, as the engine's page count is known before its pages are drawn.
    double y = 0;
    int page = 0;
    // The font is set when it changes, not for every cell: the best a hand-written loop does.
    const QFont* current = nullptr;
    auto text = [&](double x, double w0, const QString& str, const QFont& f, int align) {
        if (current != &f) {
            p.setFont(f);
            current = &f;
        }
        p.drawText(QRectF((left + x) * s, y * s, w0 * s, 13 * s), align | Qt::AlignTop | Qt::TextDontClip, str);
    };
    auto drawPage = [&](bool draw, int total) {
        if (page > 0 && draw)
            w.newPage();
        ++page;
        y = top;
        if (draw) {
            text(0, 400, QStringLiteral("Zestawienie sprzedaży"), title, Qt::AlignLeft);
            const double fy = y;
            y = Mm(297) - Mm(10) - 14;
            text(0, 300, QStringLiteral("Strona %1 z %2").arg(page).arg(total), regular, Qt::AlignLeft);
            y = fy;
        }
        y += 16;
        if (draw) {
            const char* titles[] = {"Indeks", "Nazwa", "Ilość", "Cena", "Wartość"};
            for (int i = 0; i < 5; ++i)
                text(kCols[i], kWidths[i], QString::fromUtf8(titles[i]), bold, Qt::AlignLeft);
        }
        y += 14;
    };
    int total = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const bool draw = pass == 1;
        page = 0;
        drawPage(draw, total);
        Currency group, all;
        for (int r = 0; r < rows.rowCount(); ++r) {
            auto need = [&](double h) {
                if (y + h > bottom)
                    drawPage(draw, total);
            };
            if (r % kGroupSize == 0) {
                need(14);
                if (draw)
                    text(0, 300, rows.at(r, 0).toString(), bold, Qt::AlignLeft);
                y += 14;
            }
            need(13);
            if (draw) {
                text(kCols[0], kWidths[0], rows.at(r, 1).toString(), regular, Qt::AlignLeft);
                text(kCols[1], kWidths[1], rows.at(r, 2).toString(), regular, Qt::AlignLeft);
                text(kCols[2], kWidths[2], FormatValue(rows.at(r, 3), QStringLiteral("###,###,##0.000")), regular,
                     Qt::AlignRight);
                text(kCols[3], kWidths[3], FormatValue(rows.at(r, 4), QStringLiteral("#,##0.00")), regular,
                     Qt::AlignRight);
                text(kCols[4], kWidths[4], FormatValue(rows.at(r, 5), QStringLiteral("#,##0.00")), regular,
                     Qt::AlignRight);
            }
            const Currency v = Currency::parse(rows.at(r, 5).toString());
            group += v;
            all += v;
            y += 13;
            if (r % kGroupSize == kGroupSize - 1 || r == rows.rowCount() - 1) {
                need(14);
                if (draw) {
                    text(kCols[1], kWidths[1], QStringLiteral("Razem grupa:"), bold, Qt::AlignLeft);
                    text(kCols[4], kWidths[4], FormatValue(group.toString(), QStringLiteral("#,##0.00")), bold,
                         Qt::AlignRight);
                }
                group = Currency();
                y += 14;
            }
        }
        if (y + 16 > bottom)
            drawPage(draw, total);
        if (draw)
            text(kCols[4], kWidths[4], FormatValue(all.toString(), QStringLiteral("#,##0.00")), bold, Qt::AlignRight);
        total = page;
    }
    p.end();
    pages = total;
    return t.elapsed() / 1000.0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const TReportTable rows = makeRows();
    int pagesHand = 0, pagesEngine = 0;
    // Warm-up: fonts loaded and the PDF writer's first use paid by both sides alike.
    handSeconds(TReportTable(rows.columns()), dir.filePath(QStringLiteral("w1.pdf")), pagesHand);
    engineSeconds(TReportTable(rows.columns()), dir.filePath(QStringLiteral("w2.pdf")), pagesEngine);
    const double hand = handSeconds(rows, dir.filePath(QStringLiteral("hand.pdf")), pagesHand);
    const double engine = engineSeconds(rows, dir.filePath(QStringLiteral("engine.pdf")), pagesEngine);
    const long rss = bench::PeakRssMb();
    const double ratio = engine / hand;
    std::printf("rows %d, pages engine %d / hand %d\n", kRows, pagesEngine, pagesHand);
    std::printf("hand-written QPdfWriter loop: %.2f s\nband engine: %.2f s\nratio: %.2f (goal <= 3)\n", hand, engine,
                ratio);
    std::printf("peak resident memory: %ld MB (goal < 300)\n", rss);
    return ratio <= 3.0 && rss < 300 ? 0 : 1;
}
