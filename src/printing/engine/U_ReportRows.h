#pragma once

#include "U_DbConnection.h"
#include "U_DbError.h"
#include "U_ReportEngine.h"

#include <QString>
#include <functional>

namespace kalvero {

class TMyReport;

// Called inside the handler of a database refusal met while a printout reads its data: logs it under `step` and
// tells the user through the report's message hook, so the printout goes on with what it has.
void ReportDbError(TMyReport& report, const QString& step, const EDatabaseError& e);
// The rows a printout reads with `query`; none without a connection, and none, with the refusal told, when the
// database refuses.
report::TReportTable ReadReportRows(TMyReport& report, const QString& step,
                                    const std::function<DbRows(DbConnection&)>& query);

} // namespace kalvero
