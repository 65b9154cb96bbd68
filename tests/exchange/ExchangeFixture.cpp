/*
 * Gives exchange tests a second database to import into. second() creates it from the template on
 * first use, fills it with one warehouse, one document code and one document, and returns the same
 * connection afterwards; TearDown() drops it.
 */
#include "ExchangeFixture.h"

namespace kalvero::test {

DbConnection& ExchangeTest::second() {
    if (m_second)
        return *m_second;
    // The name is kept before the database is created, so TearDown() also cleans up if filling it
    // fails.
    m_secondName = UniqueName(QStringLiteral("t2"));
    DbConnection admin;
    admin.open(TestServer::adminParams());
    admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(m_secondName, TestServer::templateDatabase()));
    m_second = std::make_unique<DbConnection>();
    m_second->open(TestServer::adminParams(m_secondName));
    m_second->execScript(QStringLiteral(R"(
        INSERT INTO tslMagazyn (Nr_Mag, Nazwa, Miasto, MetodaRozchodu) VALUES (1, 'Magazyn docelowy', 'Kraków', 1);
        INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok) VALUES (1, 101, 'PZ', 'Zakup', 1, 1);
        INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta)
            VALUES ('{CEL}', 1, 101, 0, '2024-03-06', 1, 'ZŁ');
    )"));
    m_secondDoc = QStringLiteral("{CEL}");
    return *m_second;
}

void ExchangeTest::TearDown() {
    // Closes the test's own connection before the drop.
    m_second.reset();
    if (!m_secondName.isEmpty()) {
        DbConnection admin;
        admin.open(TestServer::adminParams());
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_secondName));
    }
    StockTest::TearDown();
}

} // namespace kalvero::test
