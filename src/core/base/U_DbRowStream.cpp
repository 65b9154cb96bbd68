#include "U_DbRowStream.h"

#include "U_DbError.h"

#include <QSqlError>
#include <QSqlQuery>

namespace kalvero {

void ForEachRow(DbConnection& c, const QString& sql, const QVariantList& args,
                const std::function<void(const DbRow&)>& row) {
    RefuseNulCharacters(args);
    c.finishPendingReader();
    // Forward only: the driver reads the rows one at a time instead of the whole result first.
    QSqlQuery q(c.db());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    bool ok;
    if (args.isEmpty()) {
        ok = q.exec(sql);
    } else {
        if (!q.prepare(sql))
            throw EDatabaseError(ErrorsFromSqlError(q.lastError()));
        for (int i = 0; i < args.size(); ++i)
            q.bindValue(i, args[i]);
        ok = q.exec();
    }
    if (!ok)
        throw EDatabaseError(ErrorsFromSqlError(q.lastError()));
    if (!q.isSelect())
        return;
    while (q.next())
        row(DbRow(q.record()));
    // Rows arrive one by one, so an error raised after the last of them (a deferred check refusing the statement's
    // own commit) comes only at the end of the reading, and must not be taken for success.
    if (q.lastError().isValid())
        throw EDatabaseError(ErrorsFromSqlError(q.lastError()));
}

} // namespace kalvero
