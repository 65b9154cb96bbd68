/*
 * Counts rows of any table and reads, stamps and rewrites the files attached to records, all over
 * the caller's connection. Values travel as bound parameters, while table names, which cannot be
 * bound, enter the text only after a check against the catalogue or the fixed pair of object
 * tables. A saver hands back the stamp it read and keeps the one `UpdateObjectFile` returns for
 * its next save.
 */
#include "U_ControlsDb.h"

#include "U_DataSetTypes.h"

namespace kalvero {

namespace {

// The object table's name as the statements use it; never a name from outside the fixed list.
QString checkedObjTable(const QString& table) {
    // The check ignores case, and the name goes on in the caller's spelling; unquoted in the
    // statements, it is folded to lower case by PostgreSQL.
    if (!IsObjTable(table))
        throw EDataSetError(QStringLiteral("Tabela '%1' nie przechowuje zbiorów").arg(table).toStdString());
    return table;
}

} // namespace

int CountTableRows(DbConnection& c, const QString& tableName, const QString& condition, const QVariantList& params) {
    // The table comes from the catalogue and is quoted; the condition is the caller's fixed text with its values
    // bound.
    const DbRows t = c.exec(QStringLiteral("SELECT n.nspname, c.relname FROM pg_class c JOIN pg_namespace n ON "
                                           "n.oid = c.relnamespace WHERE c.oid = to_regclass(?)"),
                            {tableName});
    // `to_regclass` yields null for an unknown name, so no row comes back.
    if (t.isEmpty())
        throw EDataSetError(QStringLiteral("Tabela '%1' nie istnieje w bazie danych").arg(tableName).toStdString());
    const DbRows r = c.exec(QStringLiteral("SELECT COUNT(*) AS Ilosc FROM %1.%2 %3")
                                .arg(QuoteIdentifier(t[0].str(QStringLiteral("nspname"))),
                                     QuoteIdentifier(t[0].str(QStringLiteral("relname"))), condition),
                            params);
    if (r.isEmpty())
        return -1;
    return int(r.first().integer(QStringLiteral("Ilosc")));
}

bool IsObjTable(const QString& table) {
    return table.compare(QLatin1String("tblKartOpObj"), Qt::CaseInsensitive) == 0 ||
           table.compare(QLatin1String("tblKlienciObj"), Qt::CaseInsensitive) == 0;
}

QString ObjectFilesSql(const QString& objTable) {
    // UID breaks ties between files with equal stamps, which keeps their order stable.
    return QStringLiteral("SELECT * FROM %1 WHERE UID_MainTab = ? ORDER BY Aktualizacja, UID")
        .arg(checkedObjTable(objTable));
}

QString ObjectFileStamp(DbConnection& c, const QString& objTable, const QString& uid) {
    return c
        .scalar(QStringLiteral("SELECT Aktualizacja::text FROM %1 WHERE UID = ?").arg(checkedObjTable(objTable)), {uid})
        .toString();
}

QString UpdateObjectFile(DbConnection& c, const QString& objTable, const QString& uid, const QByteArray& data,
                         const QString& stampRead) {
    // Test and write are one statement: if two users read the same stamp, the first save changes
    // it and the second matches no row.
    const DbRows r = c.exec(
        QStringLiteral("UPDATE %1 SET FileData = ?, Aktualizacja = localtimestamp(3) "
                       "WHERE UID = ? AND Aktualizacja = ?::timestamp RETURNING Aktualizacja::text AS Aktualizacja")
            .arg(checkedObjTable(objTable)),
        {data, uid, stampRead});
    return r.isEmpty() ? QString() : r.first().str(QStringLiteral("Aktualizacja"));
}

} // namespace kalvero
