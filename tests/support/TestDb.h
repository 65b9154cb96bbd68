#pragma once

#include "U_DbConnection.h"

#include <gtest/gtest.h>
#include <memory>

namespace kalvero::test {

// The test run's own cluster, started by `kalvero_testdb start`.
struct TestServer {
    static QString clusterDir();
    static QString templateDatabase() { return QStringLiteral("kalvero_tmpl"); }
    // Connection parameters of the administrator on the maintenance database.
    static ConnectParams adminParams(const QString& database = QStringLiteral("postgres"));
};

// A fresh database with the whole schema for each test, dropped afterwards.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    DbConnection& db() { return *m_db; }
    QString dbName() const { return m_name; }
    ConnectParams params() const { return TestServer::adminParams(m_name); }
    // A second, independent connection to the same database.
    std::unique_ptr<DbConnection> openSecond() const;

private:
    QString m_name;
    std::unique_ptr<DbConnection> m_db;
};

QString UniqueName(const QString& prefix);

// Runs `script`, which writes order lines with realised quantities no document holds, as a database upgraded from
// before documents were counted into orders holds them (a fixture's figures): no writer but the engine may write a
// realised quantity, so the orders' guard is set aside for the script alone, in one transaction. `db` owns the tables.
void WriteRealisedFigures(DbConnection& db, const QString& script);

// An empty database of the test's own, for what the template cannot give (a database of an older version, made by
// migrations up to it): created from template0, and dropped with whatever is still connected to it when it goes.
class EmptyDatabase {
public:
    EmptyDatabase();
    ~EmptyDatabase();
    EmptyDatabase(const EmptyDatabase&) = delete;
    EmptyDatabase& operator=(const EmptyDatabase&) = delete;
    const QString& name() const { return m_name; }
    ConnectParams params() const { return TestServer::adminParams(m_name); }

private:
    QString m_name;
};

// Points the user preferences at a private folder, so parallel tests never share them.
void IsolateSettings(const QString& dir);

} // namespace kalvero::test
