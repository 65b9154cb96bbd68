#pragma once

#include "U_StatementBands.h"
#include "U_StatementFrame.h"

#include <functional>
#include <vector>

namespace kalvero::statements {

using TCellText = report::TValueFn;

// One column of a table statement: its title (a second title line under it), the text of a row's first and second
// line, and, when summed, the value added up and the decimals of its sums.
struct TTableColumn {
    QString title;
    double width = 40;
    Qt::Alignment align = Qt::AlignLeft;
    TCellText first;
    TCellText second = {};
    QString title2 = {};
    report::TValueFn sum = {};
    int sumDecimals = 2;
    // The sum on a second line of the sums (the amounts under the quantities, two decimals), and what a zero sum
    // prints as.
    report::TValueFn sum2 = {};
    QString sumZero = QString();
    // A cell of the group's footer taken from the group's last row (a figure that is no sum).
    TCellText footer = {};
};

// The layout of a statement of rows under column titles: an optional group with its header lines and a footer of
// sums, and a summary of sums. Statements that differ only in these are one form configured by such a table.
struct TTableLayout {
    QString title;
    bool landscape = true;
    std::vector<TTableColumn> columns;
    // No key: no group.
    report::TValueFn groupKey = {};
    std::vector<TCellText> groupLines = {};
    // The label of the group's sums; empty: the footer is a spacer only. Printed only for groups of two rows or more.
    TCellText groupFooter = {};
    // The label of the statement's sums; empty: no summary.
    QString summary = {};
    // A running number of the rows in the column "Lp" (first column), restarted by each group when asked.
    bool numbered = false;
    bool numberPerGroup = false;
    // Cells shown only on a group's first row (by column index).
    std::vector<int> firstRowOnly = {};
    // Lines of the page header under the period (the card-index line, say).
    QStringList headerLines = {};
};

// A statement form laid out from a TTableLayout.
class TTableStatement : public TStatement {
public:
    using TStatement::TStatement;
    std::vector<report::TReportLayout*> Layouts() override { return {&m_l}; }

protected:
    void layTable(const TTableLayout& t);

    report::TReportTable m_rows;
    report::TReportLayout m_l;
};

// Cell texts of a column of the rows.
TCellText TextOf(const char* column);
// A quantity or an amount in the statements' mask; `zero` replaces a zero (a null QString: printed as a number).
TCellText NumberOf(const char* column, int decimals, const QString& zero = QString());
TCellText DateOf(const char* column);
// The value of a column as exact text, for sums.
report::TValueFn AmountOf(const char* column);
// The same for main items only: a component's row (its RW marked) adds nothing.
report::TValueFn MainAmountOf(const char* column);

} // namespace kalvero::statements
