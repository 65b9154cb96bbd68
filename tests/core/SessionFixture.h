#pragma once

#include "TestDb.h"

#include <QStringList>
#include <QTemporaryDir>

namespace kalvero::test {

// A fresh database plus logins made for the test: members of the program's user role, dropped afterwards.
class SessionDbTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Creates a login role in the program's role model; returns its name (lower case).
    QString createLogin(const QString& prefix, const QString& password);
    ConnectParams loginParams(const QString& role, const QString& password) const;
    // A warehouse and the accounting period of the current year in the test database.
    void addWarehouse(int nr, const QString& name, bool pozwolNaFa = true, int metoda = 1);
    void addPeriod();

    QStringList m_roles;
    QTemporaryDir m_settingsDir;
};

} // namespace kalvero::test
