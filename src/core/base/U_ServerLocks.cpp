/*
 * Takes the advisory lock functions from PUBLIC, in one database or in the server's own ones. The
 * catalogue is asked first whether a function is still open and whether the user may change that,
 * and only then is the revoking statement run.
 */
#include "U_ServerLocks.h"

#include "U_SysExceptions.h"

namespace kalvero {

namespace {

// The advisory lock functions of the database's catalogue, by name, so that one a later server adds is held too.
const char* const AdvisoryFunctions =
    "p.pronamespace = 'pg_catalog'::regnamespace AND p.proname ~ '^pg_(try_)?advisory_'";

} // namespace

QString CloseAdvisoryLocksSql() {
    // Looping over regprocedure names each function with its argument types, so every overload is
    // revoked separately. QString's arg fills both %1 places and leaves format's %s alone.
    return QStringLiteral(R"(DO $$
DECLARE
    f regprocedure;
BEGIN
    FOR f IN SELECT p.oid FROM pg_catalog.pg_proc p
              WHERE %1 AND pg_catalog.has_function_privilege('public', p.oid, 'EXECUTE') LOOP
        EXECUTE pg_catalog.format('REVOKE EXECUTE ON FUNCTION %s FROM PUBLIC', f);
    END LOOP;
    IF EXISTS (SELECT 1 FROM pg_catalog.pg_proc p
                WHERE %1 AND pg_catalog.has_function_privilege('public', p.oid, 'EXECUTE')) THEN
        RAISE EXCEPTION 'advisory lock functions are still open to every login';
    END IF;
END
$$;)")
        .arg(QLatin1String(AdvisoryFunctions));
}

bool CloseAdvisoryLocks(DbConnection& db) {
    const DbRows state =
        db.exec(QStringLiteral("SELECT coalesce(bool_or(has_function_privilege('public', p.oid, 'EXECUTE')), false) "
                               "AS otwarte, coalesce(bool_and(pg_has_role(p.proowner, 'USAGE')), false) AS wolno "
                               "FROM pg_catalog.pg_proc p WHERE %1")
                    .arg(QLatin1String(AdvisoryFunctions)));
    // The aggregates give one row even when no function matches, and coalesce then makes it false,
    // which counts as closed.
    if (state.isEmpty() || !state.first().boolean(QStringLiteral("otwarte")))
        return true;
    if (!state.first().boolean(QStringLiteral("wolno")))
        return false;
    db.exec(CloseAdvisoryLocksSql());
    return true;
}

void CloseServerAdvisoryLocks(const ConnectParams& server) noexcept {
    // template1 first: a database made from it later starts closed.
    for (const char* name : {"template1", "postgres"}) {
        const QString database = QString::fromLatin1(name);
        // Each database has its own RunOptional, so a failure in template1 does not keep postgres
        // from being tried.
        RunOptional(QStringLiteral("CloseServerAdvisoryLocks ") + database, [&] {
            ConnectParams p = server;
            p.database = database;
            DbConnection db;
            db.open(p);
            CloseAdvisoryLocks(db);
        });
    }
}

} // namespace kalvero
