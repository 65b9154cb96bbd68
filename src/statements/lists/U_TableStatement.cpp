/*
 * Turns a TTableLayout into the bands of a report. Small factories make functions that read a
 * named column from the current row when a cell prints; layTable places them by column index in
 * the heads, the detail row and the sums. The group footer and the summary share one list of
 * summed values but keep separate accumulators. Laying ends before printing begins, so what the
 * bands need later is held by copy or by shared pointer.
 */
#include "U_TableStatement.h"

#include "U_Currency.h"
#include "U_DateText.h"

namespace kalvero::statements {

using namespace report;

// The returned function keeps the pointer, not the characters, so the column name must outlive the
// report, as a string literal does. The other factories here do the same.
TCellText TextOf(const char* column) {
    return [column](const TReportContext& c) { return c.text(QLatin1String(column)); };
}

TCellText NumberOf(const char* column, int decimals, const QString& zero) {
    return [column, decimals, zero](const TReportContext& c) {
        return MoneyText(c.field(QLatin1String(column)), zero, decimals);
    };
}

TCellText DateOf(const char* column) {
    return [column](const TReportContext& c) {
        const QVariant v = c.field(QLatin1String(column));
        // A null date prints as empty text and never reaches DateText.
        return v.isNull() ? QString() : DateText(v.toDate());
    };
}

TValueFn AmountOf(const char* column) {
    return [column](const TReportContext& c) {
        // A field without a readable amount counts as 0, so such a row leaves the sum as it was.
        return QVariant(Currency::fromVariant(c.field(QLatin1String(column))).value_or(Currency()).toString());
    };
}

TValueFn MainAmountOf(const char* column) {
    const TValueFn f = AmountOf(column);
    return [f](const TReportContext& c) {
        return c.text(QStringLiteral("RW")).trimmed().isEmpty() ? f(c) : QVariant(QStringLiteral("0"));
    };
}

void TTableStatement::layTable(const TTableLayout& t) {
    const double w = t.landscape ? Mm(277) : Mm(190);
    m_l.page(QPageSize::A4, t.landscape).margins(Mm(10), Mm(10), Mm(10), Mm(10));
    m_l.printIfEmpty(true);
    pageHeader(m_l, w, t.title);
    TReportBand& ph = m_l.PageHeader();
    for (int i = 0; i < t.headerLines.size(); ++i) {
        // Two lines stand at 58 and 70 and stretch the band to 82; without lines the height set by
        // pageHeader stays.
        ph.add(Label(t.headerLines[i]).at(0, 58 + 12 * i, w, 12));
        ph.height(58 + 12 * (i + 1));
    }
    pageFooter(m_l, w);
    memoBand(m_l, w);

    TColumns k;
    bool twoTitles = false;
    for (const TTableColumn& c : t.columns) {
        k.col(c.title, c.width, c.align, 6);
        twoTitles = twoTitles || !c.title2.isEmpty();
    }
    if (!twoTitles) {
        SimpleColumnHead(m_l, k, w);
    } else {
        TReportBand& ch = m_l.ColumnHeader();
        ch.height(29).font(Bold, 8);
        // A title followed by untitled columns stands centred over all of them ("N a l e ż n o ś c i" over
        // "ogółem" and "przeterm.").
        const int n = int(t.columns.size());
        for (int i = 0; i < n; ++i) {
            const QString& title = t.columns[size_t(i)].title;
            if (title.isEmpty())
                continue;
            int last = i;
            while (last + 1 < n && t.columns[size_t(last + 1)].title.isEmpty())
                ++last;
            // Titles "A", "", "B" give A the width of columns 0 and 1, centred, and B its own
            // column and alignment. A gap between spanned columns is included.
            const double right = k.left(last) + k.width(last);
            ch.add(Label(title)
                       .at(k.left(i), 2, right - k.left(i), 12)
                       .align(last > i ? Qt::AlignHCenter : k.alignment(i)));
        }
        for (int i = 0; i < int(t.columns.size()); ++i)
            if (!t.columns[size_t(i)].title2.isEmpty())
                ch.add(Label(t.columns[size_t(i)].title2).at(k.left(i), 14, k.width(i), 12).align(k.alignment(i)));
        ch.add(HLine().at(0, 27, w, 0.5).pen(0.5));
    }

    // Sums of the first line, then of the second.
    struct TSummed {
        int col, decimals, line;
        QString zero;
    };
    // values and summed run in parallel: entry j of one is the value added, entry j of the other
    // says where and how its sum prints. Both must be filled in the same step.
    std::vector<TValueFn> values;
    std::vector<TSummed> summed;
    for (const int line : {0, 1})
        for (int i = 0; i < int(t.columns.size()); ++i) {
            const TTableColumn& c = t.columns[size_t(i)];
            if (const TValueFn& f = line == 0 ? c.sum : c.sum2) {
                values.push_back(f);
                // With two sums in a column, sumZero belongs to the second and a zero in the first
                // prints as a number; a lone sum takes sumZero itself. Second-line sums have two
                // decimals whatever sumDecimals says.
                summed.push_back({i, line == 0 ? c.sumDecimals : 2, line, line == 0 && c.sum2 ? QString() : c.sumZero});
            }
        }
    const int nCols = int(t.columns.size());
    int firstSum = nCols;
    bool twoLines = false;
    for (const TSummed& s : summed) {
        firstSum = std::min(firstSum, s.col);
        twoLines = twoLines || s.line == 1;
    }
    // References to k and summed are good only while layTable runs, so the cells below capture
    // sums, j and s by value.
    auto sumRow = [&, w, firstSum, twoLines](TReportBand& b, const TBandSumsPtr& sums, TCellText caption) {
        const double left = firstSum < nCols ? k.left(firstSum) : w;
        b.height(twoLines ? 28 : 16).font(Bold, 8);
        b.add(HLine().at(firstSum < nCols ? left : 0, 1, w - (firstSum < nCols ? left : 0), 0.5).pen(0.5));
        b.add(Expr(std::move(caption)).at(0, 3, left - 8, 12));
        for (size_t j = 0; j < summed.size(); ++j) {
            const TSummed s = summed[j];
            b.add(Expr([sums, j, s](const TReportContext&) { return MoneyText(sums->value(j), s.zero, s.decimals); })
                      .at(k.left(s.col), 3 + 12 * s.line, k.width(s.col), 12)
                      .right());
        }
    };

    TDataLevel& m = m_l.Master(QStringLiteral("SP_Zest"), m_rows);
    TGroup* g = nullptr;
    if (t.groupKey) {
        g = &m.Group(QStringLiteral("QRGroup1"), t.groupKey);
        TReportBand& gh = g->Header();
        gh.height(t.groupLines.empty() ? 0 : 4 + 12 * double(t.groupLines.size())).font(Bold, 9);
        for (size_t i = 0; i < t.groupLines.size(); ++i)
            gh.add(Expr(t.groupLines[i]).at(0, 2 + 12 * double(i), w, 12));
    }
    auto lp = std::make_shared<int>(0);
    if (g && t.numberPerGroup)
        g->onStart([lp](const TReportContext&) { *lp = 0; });
    TReportBand& d = m.Detail(QStringLiteral("DetailBand1"));
    bool second = false;
    for (const TTableColumn& c : t.columns)
        second = second || bool(c.second);
    d.height(second ? 25 : 13).font(Regular, 8);
    // Counted before printing, so a counter at 0 gives the first row the number 1.
    if (t.numbered)
        d.beforePrint([lp](TBandEvent&) { ++*lp; });
    std::vector<TReportControl> cells;
    for (size_t i = 0; i < t.columns.size(); ++i) {
        TCellText f = t.columns[i].first;
        if (t.numbered && i == 0)
            f = [lp](const TReportContext&) { return QString::number(*lp); };
        cells.push_back(Expr(std::move(f)));
    }
    d.row(k, std::move(cells), 0, 12);
    for (int i = 0; i < int(t.columns.size()); ++i)
        if (t.columns[size_t(i)].second)
            d.add(Expr(t.columns[size_t(i)].second).at(k.left(i), 12, k.width(i), 12).align(k.alignment(i)));
    if (g && !t.firstRowOnly.empty()) {
        QStringList names;
        for (const int i : t.firstRowOnly) {
            const QString n = QStringLiteral("first%1").arg(i);
            // Relies on row() having added one control for each column before the second lines, so
            // that controls[i] is the cell of column i.
            d.controls[size_t(i)].name = n;
            names << n;
        }
        FirstLineOnly(d, names, {g->header.get()});
    }
    if (g) {
        if (t.groupFooter && !values.empty()) {
            TReportBand& gf = g->Footer(QStringLiteral("QRGroupFooter"));
            const auto sums = GroupSums(*g, {&d}, values);
            sumRow(gf, sums, t.groupFooter);
            for (int i = 0; i < nCols; ++i)
                if (const TCellText& f = t.columns[size_t(i)].footer)
                    gf.add(Expr(f).at(k.left(i), 3, k.width(i), 12).align(k.alignment(i)));
            g->footer->child().height(6);
        } else {
            g->Footer(QStringLiteral("QRGroupFooter")).height(6);
        }
    }
    if (!t.summary.isEmpty() && !values.empty()) {
        // Adds the detail rows directly instead of the group sums, so the summary also works
        // without a group.
        auto total = std::make_shared<TBandSums>(values);
        d.afterPrint([total](TBandEvent& e) { total->add(e.ctx); });
        // Copied because t belongs to the caller and may be gone when the summary prints.
        const QString label = t.summary;
        sumRow(m_l.Summary(), total, [label](const TReportContext&) { return label; });
    }
}

} // namespace kalvero::statements
