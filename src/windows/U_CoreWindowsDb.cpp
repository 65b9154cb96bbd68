/*
 * Reads short text lists for the work windows and builds the statement of the templates' list. The
 * three readers pass their rows to column, which takes one named column in row order; Wzorce runs
 * nothing and only returns SQL with its values.
 */
#include "U_CoreWindowsDb.h"

namespace kalvero::CoreWindowsDb {

namespace {
QStringList column(const DbRows& rows, const QString& name) {
    QStringList out;
    for (const DbRow& r : rows)
        out << r.str(name);
    return out;
}
} // namespace

TWzorceSql Wzorce(const QString& typ) {
    if (typ.isEmpty())
        return {QStringLiteral("SELECT * FROM tblWzorce ORDER BY Typ, Nazwa"), {}};
    // The value is bound as citext, the text type that ignores letter case.
    return {QStringLiteral("SELECT * FROM tblWzorce WHERE Typ = ?::citext ORDER BY Typ, Nazwa"), {typ}};
}

QStringList TypyWzorcow(DbConnection& c) {
    return column(c.exec(QStringLiteral("SELECT DISTINCT Typ::text AS Typ FROM tblWzorce ORDER BY 1")),
                  QStringLiteral("Typ"));
}

QStringList AkcjeEMail(DbConnection& c) {
    return column(c.exec(QStringLiteral("SELECT VAR_ValueT AS Action FROM toolSysVars WHERE VAR_Group = ? "
                                        "ORDER BY VAR_ValueT"),
                         {QStringLiteral("ActEMail")}),
                  QStringLiteral("Action"));
}

QStringList LoginyProgramu(DbConnection& c) {
    // MEMBER also counts membership held through another role.
    return column(c.exec(QStringLiteral("SELECT r.rolname::text AS Name FROM pg_roles r WHERE r.rolcanlogin AND "
                                        "pg_has_role(r.oid, 'kalvero_uzytkownicy', 'MEMBER') ORDER BY r.rolname")),
                  QStringLiteral("Name"));
}

} // namespace kalvero::CoreWindowsDb
