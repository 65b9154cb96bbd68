#pragma once

#include "StockFixture.h"

#include <QDate>

namespace kalvero::test {

// Who writes, in a test that holds every login to the rules that keep the orders' figures what their documents hold:
// a clerk with every right in every warehouse, the login that made the database (it owns the tables, and is the
// server's administrator), and a server administrator who does not own them.
enum class Writer { Clerk, Maker, Superuser };
std::string WriterName(const ::testing::TestParamInfo<Writer>& info);

// The stock fixture with what orders need: clients 1 and 5, the VAT rate 8 and item C taxed at it, every document
// code auto-numbered, the accounting period of the current year, 20 A in stock in warehouses 1 and 4 and none of
// B, and order 7 of client 5 in warehouse 1 ({ZAM-1}) for 10 A (line 0001) and 5 B (line 0002).
class OrdersTest : public StockTest {
protected:
    void SetUp() override;

    static QDate day(int month, int dayOfMonth) { return QDate(QDate::currentDate().year(), month, dayOfMonth); }
    QString zamowienieUID() const { return QStringLiteral("{ZAM-1}"); }
    // Order line UID by its number in {ZAM-1}.
    QString pozycja(const QString& pozZam);
    // IloscZrealizowana of an order line, trailing zeros removed.
    QString zrealizowano(const QString& pozZam);
    int status(const QString& zamUID = QStringLiteral("{ZAM-1}"));
    // The connection parameters of `writer`, made for the test.
    ConnectParams writerParams(Writer writer);
    // Runs `script` as the engine's role, which alone writes realised quantities: figures as the engine's count of
    // documents would leave them, without the documents.
    void asEngine(const QString& script);
};

} // namespace kalvero::test
