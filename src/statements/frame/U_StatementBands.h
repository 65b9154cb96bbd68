#pragma once

#include "U_Currency.h"
#include "U_ReportEngine.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace kalvero::statements {

// Sums of amounts that band events keep, with the number of rows added.
class TBandSums {
public:
    explicit TBandSums(std::vector<report::TValueFn> values) : m_values(std::move(values)), m_sums(m_values.size()) {}
    void add(const report::TReportContext& c);
    void reset();
    Currency at(size_t i) const { return i < m_sums.size() ? m_sums[i] : Currency(); }
    // The sum as exact text, for an expression control.
    QVariant value(size_t i) const { return at(i).toString(); }
    int rows() const { return m_rows; }

private:
    std::vector<report::TValueFn> m_values;
    std::vector<Currency> m_sums;
    int m_rows = 0;
};
using TBandSumsPtr = std::shared_ptr<TBandSums>;

// The sums of a group's rows: they start with each new key of the group (its header shown or not) and take each row
// band as it prints. The footer prints only for a group of at least two rows ("Razem" under a single row says nothing
// new).
TBandSumsPtr GroupSums(report::TGroup& group, std::vector<report::TReportBand*> rowBands,
                       std::vector<report::TValueFn> values);

// The running sums carried from page to page: "z przeniesienia" under the column head of every page but the
// first, "do przeniesienia" in the page footer, both only once the first row has printed; the summary ends them,
// so the footer of its page is left out and a second run starts afresh.
struct TCarriedSums {
    TBandSums sums;
    bool started = false;
    explicit TCarriedSums(std::vector<report::TValueFn> values) : sums(std::move(values)) {}
};
using TCarriedSumsPtr = std::shared_ptr<TCarriedSums>;
// `carriedLine` is the band under the column head that shows the sums brought over; the page footer (with "do
// przeniesienia") prints only while the sums run.
TCarriedSumsPtr CarriedSums(report::TReportLayout& layout, std::vector<report::TReportBand*> rowBands,
                            report::TReportBand& carriedLine, std::vector<report::TValueFn> values);

// Cells printed on the first line of a group only (a document's number and dates above its further VAT rates),
// and again on the first line of a new page. The band takes `firstHeight` on that line and `otherHeight` after.
void FirstLineOnly(report::TReportBand& band, const QStringList& names, std::vector<report::TReportBand*> restartAfter,
                   double firstHeight = -1, double otherHeight = -1);

// The group of a client or payer (column "Symbol"): its number and name, its address and tax number; with no grouping
// the group prints nothing.
report::TGroup& ClientGroup(report::TDataLevel& level, bool grouped, double width);

// A column head of one line of titles under a rule.
void SimpleColumnHead(report::TReportLayout& layout, const report::TColumns& columns, double width);

} // namespace kalvero::statements
