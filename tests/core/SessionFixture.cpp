/*
 * Gives a database test temporary login roles and rows for a warehouse and a period. Each
 * createLogin call records its role in m_roles, and loginParams pairs that name with the test
 * database's parameters. TearDown drops the recorded roles after the base teardown.
 */
#include "SessionFixture.h"

#include <QRandomGenerator>

namespace kalvero::test {

void SessionDbTest::SetUp() {
    DbTest::SetUp();
    IsolateSettings(m_settingsDir.path());
}

void SessionDbTest::TearDown() {
    DbTest::TearDown();
    // A failure here ends the loop and is swallowed, so cleanup does not fail the test.
    try {
        DbConnection admin;
        admin.open(TestServer::adminParams());
        for (const QString& r : m_roles)
            admin.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(r));
    } catch (...) {
    }
}

QString SessionDbTest::createLogin(const QString& prefix, const QString& password) {
    // PostgreSQL folds the unquoted name in CREATE ROLE to lower case, so the returned name must
    // be lower case to match at login.
    const QString role = UniqueName(prefix).toLower();
    DbConnection admin;
    admin.open(TestServer::adminParams());
    // A role name and password of the test's own making; the password is scram-hashed by the server.
    admin.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2' IN ROLE kalvero_uzytkownicy").arg(role, password));
    m_roles << role;
    return role;
}

ConnectParams SessionDbTest::loginParams(const QString& role, const QString& password) const {
    ConnectParams p = params();
    p.user = role;
    p.password = password;
    return p;
}

void SessionDbTest::addWarehouse(int nr, const QString& name, bool pozwolNaFa, int metoda) {
    db().exec(QStringLiteral("INSERT INTO tslMagazyn (Nr_Mag, Nazwa, Miasto, MetodaRozchodu, PozwolNaFa, UzywajKase) "
                             "VALUES (?, ?, 'Poznań', ?, ?, false)"),
              {nr, name, metoda, pozwolNaFa});
}

// In 2025, for example, this gives symbol 2025, from 2025-01-01 to 2025-12-31.
void SessionDbTest::addPeriod() {
    db().exec(QStringLiteral(
        "INSERT INTO tblOkresySpraw (Symbol, DataOd, DataDo, Domyslny) VALUES (to_char(current_date, 'YYYY'), "
        "date_trunc('year', current_date)::date, (date_trunc('year', current_date) + interval '1 year - 1 day')::date, "
        "true) ON CONFLICT DO NOTHING"));
}

} // namespace kalvero::test
