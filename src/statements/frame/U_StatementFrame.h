#pragma once

#include "U_DateText.h"

#include "U_DisplayMask.h"
#include "U_MyReport.h"
#include "U_ReportEngine.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace kalvero::statements {

// The parameters of one statement, read from the dispatcher's bag. A statement reads all of them in one block;
// when anything in the block cannot be read, it is read again with every parameter at its fallback.
class TStatementParams {
public:
    explicit TStatementParams(const TMyVarItems& bag) : m_bag(bag) {}

    // A date in the fixed format; an empty or malformed one fails the block.
    QDate date(const QString& name, const QDate& fallback);
    // A whole number; the default when absent or not a number (never fails).
    int integer(const QString& name, int defaultValue);
    // A text that must be present (it may be empty).
    QString text(const QString& name, const QString& fallback = QString());
    // A text with a default when absent or blank (never fails).
    QString textOr(const QString& name, const QString& defaultValue);
    // A 64-bit group mask: 0 when absent or no number; a mask with its highest bit set counts as none.
    qint64 mask(const QString& name);
    // Fails the block with a reason of the statement's own (a list item that is no number, say).
    void fail(const QString& reason);

    // Runs the block; on failure runs it again at the fallbacks. Returns the first failure's reason, empty when
    // the block read through.
    QString read(const std::function<void(TStatementParams&)>& block);
    bool fallingBack() const { return m_fallback; }

private:
    const TMyVarItems& m_bag;
    bool m_fallback = false;
    QString m_failure;
};

// The width of a column of item codes at 8 points: a code of 18 capitals and digits ("DUZY-TOWAR-0000003") whole,
// and the millimetre that keeps the next column's text apart.
constexpr double CodeWidth = 130;
// The same for codes printed at another size.
constexpr double CodeWidthAt(double pointSize) {
    return CodeWidth * pointSize / 8;
}

// The far date that selects nothing, the fallback of a period.
inline const QDate FarDate{3000, 1, 1};

// Texts of the header.
// "w okresie: " od "  -  " do, or "w dniu: " od.
QString PeriodCaption(const QDate& od, const QDate& do_);
// "Magazyn nr: 0007. " followed by the name.
QString WarehouseLine(int nrMag, const QString& nazwa);
// The suffix of the date kind: 1 fiscalisation, 2 delivery, other issue.
QString DateKindSuffix(int kind);
// Memo lines of the groups in the mask: names joined by commas, a line each time the running text passes the limit.
QStringList GroupMemoLines(const std::vector<std::pair<int, QString>>& groups, qint64 mask, const QString& prefix,
                           int limit);
// Money in the statements' mask "### ### ##0.00" and its zero sections (";;_" prints "_", ";; " a blank); also the
// quantities ("### ### ##0.000") and rates ("##0.0") printed the same way. The text comes with the number it shows,
// so an export keeps the amount a number; a zero printed as its zero text is no number.
report::TPrintedNumber MoneyText(const QVariant& value, const QString& zeroText = QString(), int decimals = 2);
// A share in per cent, part × 100 / total, reckoned exactly and rounded to two decimals with ties to even; empty
// when the total is 0.
report::TPrintedNumber SharePercentText(Currency part, Currency total);
// A number in its shortest form with the decimal comma ("3,5", "10").
report::TPrintedNumber DecimalText(Currency value);
// A VAT rate as the statements print it, the rate's own text ("23", "zw"); a rate of digits is a number.
report::TPrintedNumber RateText(const QVariant& value);
// A field of the current row printed by RateText.
report::TReportControl RateField(const QString& column);

// A statement form: reads its parameters, writes its header, runs its routines and lays itself out. When its
// parameters, look-ups or routines fail it has shown the error once and is Failed(): the dispatcher then
// neither previews nor prints it.
class TStatement : public TGraphicReportForm {
public:
    explicit TStatement(TMyReport& report);
    bool Failed() const override { return m_failed; }
    // The columns hold everyday figures, codes, document numbers, dates and titles whole; what would still run into
    // its neighbour or past the paper is fitted (TReportRenderer::fitTexts): a name wraps in its column, an amount
    // too large for it prints smaller on its line.
    bool FitsTexts() const override { return true; }

protected:
    // Reads the parameters; a failure shows `failureText` (the frame's literal by default) once, then the
    // fallbacks are read. `silent` statements show nothing.
    void readParams(const std::function<void(TStatementParams&)>& block, const QString& failureText = ParamsErrorText,
                    bool silent = false);
    // Runs the database steps; an error is shown once and the statement fails.
    bool run(const std::function<void()> step);
    // Refuses the statement with a message of its own.
    void refuse(const QString& text);

    DbConnection& conn();
    TMyReport& report() { return m_report; }

    // The company and warehouse lines of the frame: all warehouses and client 1, or the warehouse's row.
    void firmAndWarehouse(const QString& nrMag);
    // The page footer every statement shares: print date, time, version, page number.
    static void pageFooter(report::TReportLayout& l, double width);
    // The page header: company, warehouse, title, period.
    void pageHeader(report::TReportLayout& l, double width, const QString& title);
    // The memo band of chosen options under the title (nothing when no line was added).
    void memoBand(report::TReportLayout& l, double width);

    QString m_firm, m_warehouse, m_period, m_version;
    QStringList m_memo;

private:
    TMyReport& m_report;
    bool m_failed = false;
};

// Registers one statement form per row of a definition table: the row's `formClass` names a `Form` built over that
// row. The table must outlive the registry (a function-local static).
template <class Form, class Rows> void RegisterStatementTable(const Rows& rows) {
    for (const auto& row : rows)
        RegisterReportForm(row.formClass, [&row](TMyReport& r) { return std::make_unique<Form>(r, row); });
}

} // namespace kalvero::statements
