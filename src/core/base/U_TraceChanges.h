#pragma once

#include "U_DbConnection.h"

#include <QString>
#include <QVariantList>

namespace kalvero {

// A change that bypasses the ordinary editing rules, and what the log keeps about it.
struct TracedChange {
    QString tableName;   // the table the change concerns
    QString reason;      // typed by the user; never empty
    QString description; // the caller's description of the change
    QString sql;         // the change itself: one statement with '?' placeholders
    QVariantList args;   // its bound values
};

// Runs the change and appends its row to toolTraceChanges in one transaction: both are written or neither.
// Throws EDatabaseError (nothing written) when either step fails; std::invalid_argument for an empty reason.
void ExecuteTracedChange(DbConnection& conn, const TracedChange& change);

} // namespace kalvero
