/*
 * Builds the data and documents that sales tests start from, over a stock fixture which already
 * gives a database connection, receipts and stock documents. A test usually creates an issue, adds
 * lines to it, then either marks it with choose and saves a header under the same UID, or has the
 * invoice made in one call through invoiceOf. Helpers with a connection parameter fall back to the
 * fixture's own connection when it is null, so a test can play a second session. Results are read
 * back as a document number or as totals per rate.
 */
#include "SalesFixture.h"

#include "U_SalesDb.h"
#include "U_TypedDate.h"

#include <QDate>

namespace kalvero::test {

void SalesTest::SetUp() {
    StockTest::SetUp();
    addPeriod();
    // upper() affects only the index, so rate 'zw' gives item VZW with VAT still 'zw'. The
    // conflict clause covers just the clients: one already present keeps its old data, not the
    // values listed here.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslVAT (VAT) VALUES ('8'), ('5'), ('0'), ('zw');
        INSERT INTO tslJednostkaMiary (JM, Nazwa, Precyzja) VALUES ('kg', 'kilogram', 3);
        INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT, JM_sp_przelicznik, JM_ilosc)
            SELECT 1, 'V' || upper(v), 'Towar ' || v, 1, 'Towary', 'szt', v, 0.5, 1
              FROM unnest(ARRAY['23', '8', '5', '0', 'zw']) v;
        INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy, Ulica, Kod_Pocztowy, Miasto, NIP, SposobZaplaty,
                                IloscDniDoZaplaty, IDPlatnika) VALUES
            (1, 'Firma własna', 'Długa 1', '60-001', 'Poznań', '111-111-11-11', 'gotówka', 0, NULL),
            (5, 'Piekarnia Kłos', 'Polna 5', '61-100', 'Poznań', '222-222-22-22', 'przelew', 14, NULL),
            (6, 'Hurt Płatnik', 'Rynek 6', '00-950', 'Warszawa', '333-333-33-33', 'przelew', 30, NULL),
            (7, 'Sklep Oddział', 'Boczna 7', '00-951', 'Warszawa', '444-444-44-44', 'przelew', 7, 6)
        ON CONFLICT (IDOdbiorcy) DO NOTHING;
    )"));
    // The receipts need the items inserted above. They are dated 2 January, so a document dated 1
    // January would precede this stock.
    for (const char* i : {"V23", "V8", "V5", "V0", "VZW"})
        receipt(1, day(1, 2), QStringLiteral("100000"), QStringLiteral("1"), QString::fromLatin1(i));
}

QString SalesTest::year() {
    return QString::number(QDate::currentDate().year());
}

// An impossible date, such as day(2, 29) outside a leap year, gives an empty string.
QString SalesTest::day(int month, int dayOfMonth) {
    return QDate(QDate::currentDate().year(), month, dayOfMonth).toString(Qt::ISODate);
}

QString SalesTest::issue(int client, const QString& date, DbConnection* c) {
    // The document is created without its client, which the update then sets over the same
    // connection, so it also works inside that connection's open transaction.
    const QString uid = doc(1, 201, date, c);
    (c ? *c : db()).exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = ? WHERE UID = ?"), {client, uid});
    return uid;
}

QString SalesTest::saleLine(const QString& docUid, const QString& indeks, const QString& ilosc, const QString& netto,
                            const QString& brutto, const QString& vat, int wsk, const QString& upust,
                            const QString& dostawa, DbConnection* c) {
    static int seq = 0;
    // The process id keeps UIDs apart between test processes and the counter within one: process
    // 4242 starts with {SL-4242-1}. With no dostawa given, the line names itself as its chosen
    // delivery.
    const QString uid = QStringLiteral("{SL-%1-%2}").arg(::getpid()).arg(++seq);
    (c ? *c : db())
        .exec(
            QStringLiteral("INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, "
                           "VAT, WskaznikZmiany, UpustProcent, WybranaDostawaUID) "
                           "VALUES (?, ?, 1, ?, ?::numeric, ?::numeric, ?::numeric, ?, ?, ?::numeric, ?)"),
            {uid, docUid, indeks, ilosc, netto, brutto, vat, wsk, upust, dostawa.isEmpty() ? uid : dostawa});
    return uid;
}

void SalesTest::choose(const QString& uid, const QString& typ, int client, const QStringList& docs, DbConnection* c) {
    DbConnection& cn = c ? *c : db();
    TKryteriaListy k;
    k.uid = uid;
    k.nrMag = 1;
    k.typ = typ;
    k.klient = QString::number(client);
    k.klientDok = k.klient;
    ListaDokTrans(cn, k);
    // A failed assertion leaves only this helper and the calling test goes on. ASSERT_TRUE also
    // requires the function to return void.
    for (const QString& d : docs)
        ASSERT_TRUE(ZaznaczDokTrans(cn, uid, d, true, QString::number(client))) << d.toStdString();
}

// One date serves as issue date, sale date and payment deadline, so the document falls due on the
// day it is issued.
void SalesTest::saveHeader(const QString& uid, const QString& typ, int client, const QString& date, DbConnection* c) {
    (c ? *c : db())
        .exec(
            QStringLiteral("INSERT INTO tblDokSprzedazy (UID, NrMag, Typ, NrDokumentu, DataWystawienia, DataSprzedazy, "
                           "IDOdbiorcy, SposobZaplaty, TerminZaplaty) VALUES (?, 1, ?, 0, ?, ?, ?, 'przelew', ?)"),
            {uid, typ, date, date, client, date});
}

int SalesTest::number(const QString& uid) {
    return db().scalar(QStringLiteral("SELECT NrDokumentu FROM tblDokSprzedazy WHERE UID = ?"), {uid}).toInt();
}

// A net 100 at rate 23 reads "23:100.00/23.00/123.00". Entries keep the order of the rows
// DokSprzedazySuma returns.
QStringList SalesTest::totals(const QString& uid) {
    QStringList out;
    for (const DbRow& r : DokSprzedazySuma(db(), uid))
        out << QStringLiteral("%1:%2/%3/%4")
                   .arg(r.str(QStringLiteral("VAT")), r.money(QStringLiteral("WartoscNetto"))->toFixed(2),
                        r.money(QStringLiteral("WartoscVAT"))->toFixed(2),
                        r.money(QStringLiteral("WartoscBrutto"))->toFixed(2));
    return out;
}

TAutoDokSprz SalesTest::invoiceRequest(const QString& wz, const QString& date, int mag) {
    TAutoDokSprz a;
    a.nrMag = mag;
    a.typ = QStringLiteral("FaVat");
    a.uidDokTrans = wz;
    a.sposobZaplaty = QStringLiteral("przelew");
    a.terminDni = 14;
    a.dataWystawienia = TypedDate(date);
    return a;
}

QString SalesTest::invoiceOf(const QString& wz, const QString& date, int mag) {
    return AutoCreateDokSprz(db(), invoiceRequest(wz, date, mag));
}

// This prepares a sale without saving it. The item, quantity and price stay in the list held on
// connection c and are not in the returned structure, so the sale has to be saved over that same
// connection.
QuickSaleDb::TNowaSprzedaz SalesTest::quickSale(DbConnection& c, const QString& uid, const QString& typ,
                                                const QString& indeks, const QString& ilosc) {
    QuickSaleDb::UtworzListeTowarow(c);
    QuickSaleDb::SzukajTowarow(c, 1, indeks);
    QuickSaleDb::ZapiszWybor(c, 1, indeks, ilosc, Currency::parse(QStringLiteral("6.15")));
    QuickSaleDb::TNowaSprzedaz s;
    s.uid = uid;
    s.nrMag = 1;
    s.kodDok = 201;
    s.idOdbiorcy = 5;
    s.typ = typ;
    s.sposobZaplaty = QStringLiteral("przelew");
    return s;
}

} // namespace kalvero::test
