#pragma once

#include "StockFixture.h"
#include "U_QuickSaleDb.h"
#include "U_SalesDb.h"

namespace kalvero::test {

// The stock fixture with what sales documents need: VAT rates 23, 8, 5, 0 and "zw", an item per rate (V23, V8, V5, V0,
// VZW, each weighing 0.5 kg) in stock in warehouse 1, the accounting period of the current year, payment methods and
// clients 1 (own firm), 5 and 6 (6 pays for 7).
class SalesTest : public StockTest {
protected:
    void SetUp() override;

    // A date of the current year ("yyyy-MM-dd").
    static QString day(int month, int dayOfMonth);
    static QString year();
    // An issue document (sale code 201, warehouse 1) for a client; returns its UID.
    QString issue(int client, const QString& date, DbConnection* c = nullptr);
    // A line with its net and gross price and discount; `wsk` -1 marks a correction's "było" line, which names the
    // corrected issue line as its `dostawa`.
    QString saleLine(const QString& docUid, const QString& indeks, const QString& ilosc, const QString& netto,
                     const QString& brutto, const QString& vat, int wsk = 1, const QString& upust = QStringLiteral("0"),
                     const QString& dostawa = {}, DbConnection* c = nullptr);
    // Saves a sales header the way the window's dataset does (number 0), binding the stock documents marked for it.
    void saveHeader(const QString& uid, const QString& typ, int client, const QString& date, DbConnection* c = nullptr);
    // Fetches the candidates of a new sales document for a client and marks the given stock documents.
    void choose(const QString& uid, const QString& typ, int client, const QStringList& docs, DbConnection* c = nullptr);
    // An invoice ("FaVat", transfer within 14 days) made on the server from one issue document; returns its UID.
    QString invoiceOf(const QString& wz, const QString& date, int mag = 1);
    // What the window sends for that invoice.
    static TAutoDokSprz invoiceRequest(const QString& wz, const QString& date = {}, int mag = 1);
    // A quick sale of client 5 under the identity `uid` (code 201, transfer), after the session's list was made
    // anew with `ilosc` of `indeks` chosen at 6,15 gross.
    static QuickSaleDb::TNowaSprzedaz quickSale(DbConnection& c, const QString& uid, const QString& typ,
                                                const QString& indeks = QStringLiteral("V5"),
                                                const QString& ilosc = QStringLiteral("1"));
    int number(const QString& uid);
    // Totals per rate as "VAT:net/vat/gross" with two decimals.
    QStringList totals(const QString& uid);
};

} // namespace kalvero::test
