#pragma once

#include "StockFixture.h"

#include <QTemporaryDir>
#include <memory>

namespace kalvero::test {

// The stock database plus, on demand, a second database made from the template: the one a file goes into. It has
// warehouse 1 with the receipt code 101 and an empty document under it, and none of the dictionaries.
class ExchangeTest : public StockTest {
protected:
    void TearDown() override;
    DbConnection& second();
    QString secondDoc() const { return m_secondDoc; }
    // How another workstation reaches the second database (made by second()).
    ConnectParams secondParams() const { return TestServer::adminParams(m_secondName); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;

private:
    QString m_secondName;
    QString m_secondDoc;
    std::unique_ptr<DbConnection> m_second;
};

} // namespace kalvero::test
