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

    report::TReportLayout m_l;
};

} // namespace kalvero::statements
