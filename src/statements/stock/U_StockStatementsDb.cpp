/*
 * Fetches one item's name with a single bound query; a name of blanks gives a present but empty
 * string, unlike a missing item.
 */
#include "U_StockStatementsDb.h"

namespace kalvero::statements {

std::optional<QString> ItemName(DbConnection& c, int wk, const QString& indeks) {
    const DbRows rows =
        c.exec(QStringLiteral("SELECT Nazwa FROM tblKartOp WHERE WK = ? AND Indeks = ?::citext"), {wk, indeks});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().str(QStringLiteral("Nazwa")).trimmed();
}

} // namespace kalvero::statements
