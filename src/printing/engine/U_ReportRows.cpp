/*
 * Runs a printout's query so that a database refusal ends in a log entry, a message where the hook
 * is set, and an empty table; an exception of another type still reaches the caller.
 */
#include "U_ReportRows.h"

#include "U_MyReport.h"
#include "U_SysExceptions.h"

namespace kalvero {

void ReportDbError(TMyReport& report, const QString& step, const EDatabaseError& e) {
    LogCaughtError(step, std::current_exception());
    if (report.Hooks.message)
        report.Hooks.message(1, DbErrorText(e), QStringLiteral("0"));
}

report::TReportTable ReadReportRows(TMyReport& report, const QString& step,
                                    const std::function<DbRows(DbConnection&)>& query) {
    if (!report.Conn)
        return {};
    try {
        return report::TReportTable::FromRows(query(*report.Conn));
    } catch (const EDatabaseError& e) {
        ReportDbError(report, step, e);
    }
    return {};
}

} // namespace kalvero
