#pragma once

#include "U_StatementFrame.h"

namespace kalvero::statements {

// A stock statement: the frame's form with the page every stock statement starts from.
class TStockForm : public TStatement {
public:
    using TStatement::TStatement;
    std::vector<report::TReportLayout*> Layouts() override { return {&m_l}; }

protected:
    // A4 in the given orientation with 10 mm margins, printed even when empty, under the frame's page header and
    // footer; returns the printable width.
    double startLayout(report::TReportLayout& l, const QString& title, bool landscape) {
        const double w = landscape ? report::Mm(277) : report::Mm(190);
        l.page(QPageSize::A4, landscape).margins(report::Mm(10), report::Mm(10), report::Mm(10), report::Mm(10));
        l.printIfEmpty(true);
        pageHeader(l, w, title);
        pageFooter(l, w);
        return w;
    }

    // The column head: each title on two lines, the parts either side of its slash ("Stan/magazynu"; "/wartość"
    // leaves the upper line to a heading over several columns), over a rule. Returns the band for such headings;
    // `below` leaves room under the two lines for a line of headings of the caller's own.
    static report::TReportBand& twoLineHead(report::TReportLayout& l, const report::TColumns& k, double w,
                                            double below = 0) {
        report::TReportBand& ch = l.ColumnHeader();
        ch.height(28 + below).font(report::Bold, 7);
        for (int i = 0; i < k.count(); ++i) {
            const QStringList parts = k.titles()[size_t(i)].text.split(QLatin1Char('/'));
            for (int line = 0; line < parts.size() && line < 2; ++line)
                ch.add(report::Label(parts[line]).at(k.left(i), 2 + line * 12, k.width(i), 11).align(k.alignment(i)));
        }
        ch.add(report::HLine().at(0, 27 + below, w, 0.5).pen(0.5));
        return ch;
    }

    report::TReportLayout m_l;
};

} // namespace kalvero::statements
