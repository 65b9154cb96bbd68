#include "U_TraceChanges.h"

#include <stdexcept>

namespace kalvero {

void ExecuteTracedChange(DbConnection& conn, const TracedChange& change) {
    if (change.reason.isEmpty())
        throw std::invalid_argument("a traced change needs its reason");
    DbTransaction tx(conn);
    conn.exec(change.sql, change.args);
    // The server fills in the login of the session itself, so the log cannot name someone else.
    conn.exec(QStringLiteral("INSERT INTO toolTraceChanges (NazwaTabeli, Przyczyna, Komunikat) VALUES (?, ?, ?)"),
              {change.tableName, change.reason, change.description});
    tx.commit();
}

} // namespace kalvero
