/*
 * Gives a test its own database on the test cluster, and its own settings folder. Connection data
 * is read from conn.txt on each call, so the cluster must have been started before. Databases are
 * created and dropped over short-lived administrator connections to the maintenance database,
 * because PostgreSQL cannot drop the database a session is connected to.
 */
#include "TestDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QTextStream>
#include <unistd.h>

namespace kalvero::test {

void IsolateSettings(const QString& dir) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir);
    // Must follow both setPath calls, which affect only QSettings objects made later; before them
    // it would clear the user's real settings.
    QSettings().clear();
}

QString TestServer::clusterDir() {
    const QString env = qEnvironmentVariable("KALVERO_TEST_CLUSTER_DIR");
    return env.isEmpty() ? QStringLiteral(KALVERO_TEST_CLUSTER_DIR) : env;
}

ConnectParams TestServer::adminParams(const QString& database) {
    QFile f(clusterDir() + QStringLiteral("/conn.txt"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("the test cluster is not running (kalvero_testdb start)");
    QTextStream ts(&f);
    ConnectParams p;
    p.host = ts.readLine();
    p.port = ts.readLine().toInt();
    p.user = ts.readLine();
    p.password = ts.readLine();
    p.database = database;
    return p;
}

QString UniqueName(const QString& prefix) {
    // Prefix "t" in process 4321 with the random number 77 gives t_4321_77. Keep prefixes in lower
    // case: the name goes unquoted into CREATE DATABASE, where PostgreSQL folds it, but is used
    // unchanged to connect.
    return QStringLiteral("%1_%2_%3").arg(prefix).arg(::getpid()).arg(QRandomGenerator::global()->bounded(1000000));
}

EmptyDatabase::EmptyDatabase() : m_name(UniqueName(QStringLiteral("pusta"))) {
    DbConnection admin;
    admin.open(TestServer::adminParams());
    admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0").arg(m_name));
}

EmptyDatabase::~EmptyDatabase() {
    // A destructor must not throw; a database that could not be dropped goes with the cluster's
    // folder at the next start or stop.
    try {
        DbConnection admin;
        admin.open(TestServer::adminParams());
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
    } catch (...) {
    }
}

void DbTest::SetUp() {
    m_name = UniqueName(QStringLiteral("t"));
    DbConnection admin;
    admin.open(TestServer::adminParams());
    // PostgreSQL refuses to copy a template that another session is connected to, so tests must
    // not keep connections to it.
    admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(m_name, TestServer::templateDatabase()));
    m_db = std::make_unique<DbConnection>();
    m_db->open(params());
}

void DbTest::TearDown() {
    m_db.reset();
    try {
        DbConnection admin;
        admin.open(TestServer::adminParams());
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
    } catch (...) {
    }
}

std::unique_ptr<DbConnection> DbTest::openSecond() const {
    auto c = std::make_unique<DbConnection>();
    c->open(params());
    return c;
}

void WriteRealisedFigures(DbConnection& db, const QString& script) {
    const QStringList tables{QStringLiteral("tblZamowieniaSzcz"), QStringLiteral("tblZamowieniaWlasneSzcz")};
    // The locks taken by ALTER TABLE last until the commit, so no other session writes these
    // tables while the trigger is off. The script must not commit by itself, or the trigger would
    // be left disabled for everyone if a later step failed.
    DbTransaction tx(db);
    for (const QString& t : tables)
        db.exec(QStringLiteral("ALTER TABLE %1 DISABLE TRIGGER tr_ZamowienieZrealizowane").arg(t));
    db.execScript(script);
    for (const QString& t : tables)
        db.exec(QStringLiteral("ALTER TABLE %1 ENABLE TRIGGER tr_ZamowienieZrealizowane").arg(t));
    tx.commit();
}

} // namespace kalvero::test
