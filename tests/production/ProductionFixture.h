#pragma once

#include "StockFixture.h"

#include <QDate>

namespace kalvero::test {

// The stock fixture with what production needs in warehouse 1: clients 1 (own firm) and 5, product P (0.5 kg per
// piece) made by recipe R-P of 2 A and 0.5 B per piece, A and B in stock (1000 each, bought at 1.25 and 4.10), the
// issue code 213 auto-numbered, the accounting period of the current year, and a customer order of client 5 for 10 P
// and 3 B.
class ProductionTest : public StockTest {
protected:
    void SetUp() override;

    static QDate day(int month, int dayOfMonth) { return QDate(QDate::currentDate().year(), month, dayOfMonth); }
    // A production order of client 5 with one item of `ilosc` P by recipe R-P; returns its UID.
    QString zlecenie(const QString& nr, const QString& ilosc = QStringLiteral("10"));
    QString zamowienieUID() const { return QStringLiteral("{ZAM-1}"); }
    QString recepturaUID() const { return QStringLiteral("{REC-P}"); }
    // An accounting database of its own (dropped with the test) holding turnovers of units 1 and 2 in this year and
    // the last, the algorithm set 1 (types 5, 7 and 9; the type-7 line names an unknown account) and calculation 1
    // of P by recipe R-P per piece at 0.5 kg, indicators 2.5 and 1 per mille, FK costs of the current period.
    void bazaFK();
    void TearDown() override;
    QString m_fk;
};

} // namespace kalvero::test
