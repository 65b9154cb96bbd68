#pragma once

#include "SessionFixture.h"

#include <QStringList>
#include <functional>

namespace kalvero::test {

// A database with four warehouses, one per issue method (warehouse n issues by method n), each with the document
// codes 101 purchase receipt, 112 opening balance, 114 receipt, 201 sale issue and 213 issue; items A and B with
// stock and USL on a service card file. Everything is written through plain SQL, as any writer would. The engine
// books a transaction's lines when it commits; tests that read bookings inside a transaction ask for them at once
// (immediate()).
class StockTest : public SessionDbTest {
protected:
    void SetUp() override;

    // A header under an auto-numbered code (number 0); returns its UID.
    QString doc(int mag, int kod, const QString& date, DbConnection* c = nullptr);
    // A line of quantity `ilosc`; `dostawa` is its WybranaDostawaUID (empty: the line points to itself) and an empty
    // `cenaZakupu` writes NULL.
    QString line(const QString& docUid, const QString& indeks, const QString& ilosc,
                 const QString& cena = QStringLiteral("0"), int wsk = 1, const QString& dostawa = {},
                 const QString& cenaZakupu = {}, DbConnection* c = nullptr);
    // One purchase receipt of one line; returns the line's UID, which keys its delivery.
    QString receipt(int mag, const QString& date, const QString& ilosc, const QString& cena,
                    const QString& indeks = QStringLiteral("A"));

    // Stock of a delivery (BO + PR) without trailing zeros, or "-" when it does not exist.
    QString stan(const QString& dostawa);
    QString bo(const QString& dostawa);
    // Stock of an item in a warehouse over all deliveries.
    QString stanIndeksu(int mag, const QString& indeks = QStringLiteral("A"));
    int deliveries();
    // The line's allocations as "delivery:quantity@cost", in booking order.
    QStringList alloc(const QString& lineUid);
    // Runs `f`, expects a database refusal with `sqlState` and returns its message.
    QString refused(const std::function<void()>& f, const QString& sqlState);
    // Books the open transaction's lines at once instead of at commit.
    void immediate(DbConnection* c = nullptr);
    // Fn_StanMagazynuNaDzien for one warehouse (-1: all) as "mag/item:quantity@value" rows.
    QStringList stanNaDzien(int mag, const QString& date);
    // A login of the program's user role, connected, with right `prawa` (1 full, 2 read-only, 0 none) to every
    // window that writes the database, working in every warehouse.
    std::unique_ptr<DbConnection> login(QString* name = nullptr, int prawa = 1);
    // Replaces the names R1, R2, ... in "delivery:quantity@cost" texts by the deliveries' UIDs.
    static QStringList named(QStringList list, const QStringList& uids);

private:
    int m_seq = 0;
};

} // namespace kalvero::test
