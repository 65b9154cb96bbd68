#pragma once

#include "U_DbConnection.h"

#include <QDate>
#include <QString>
#include <functional>

namespace kalvero {

// The database calls of the transfer to the accounting program, one typed function each; every value is bound.

// The document selection of a warehouse (raises when there is nothing to send) and its marking.
void TransmisjaFK(DbConnection& c, const QDate& dataDo, int nrMag, const QString& sciezka, const QString& pKs,
                  const QString& pRej, const QString& pKontr, const QString& pZak, int co);
void TransmisjaFKKoniec(DbConnection& c, int nrMag);
// The documents of the last document selection, one row each in the order of their postings (NrFaktury, Typ,
// NrDokumentu, DataWystawienia, IDOdbiorcy, IDPlatnika, Opis).
DbRows TransmisjaFKDokumenty(DbConnection& c, int nrMag);
// Whether a warehouse has a last selection (of documents, or with `platnosci` of payments) to repeat.
bool JestOstatniaTransmisja(DbConnection& c, int nrMag, bool platnosci);
// The SQL state of the selection's refusal when another new transfer of the warehouse is running.
inline const QString TransmisjaTrwaState = QStringLiteral("KV057");
// The rows of the last document selection, by section, handed to `row` one by one as they arrive.
using FkRowSink = std::function<void(const DbRow&)>;
void TransmisjaAlgFK(DbConnection& c, int nrMag, const FkRowSink& row);
void TransmisjaRejFK(DbConnection& c, int nrMag, const FkRowSink& row);
void TransmisjaRejZakFK(DbConnection& c, int nrMag, const FkRowSink& row);
void TransmisjaOdbFK(DbConnection& c, int nrMag, const FkRowSink& row);
void TransmisjaFkWW(DbConnection& c, int nrMag, const FkRowSink& row);

// The payment selection of a warehouse, its marking and its rows.
void TransmisjaFKWyc(DbConnection& c, const QDate& dataDo, int nrMag, const QString& sciezka, const QString& pKs,
                     const QString& pKontr);
void TransmisjaFKKoniecWyc(DbConnection& c, int nrMag);
void TransmisjaAlgFKWyc(DbConnection& c, int nrMag, const FkRowSink& row);
DbRows TransmisjaAlgFKWycProt(DbConnection& c, int nrMag);
void TransmisjaOdbFKWyc(DbConnection& c, int nrMag, const FkRowSink& row);

// The newest cut-off date logged for a warehouse: of document runs (`platnosci` false) or payment runs; invalid
// when none.
QDate OstatniaDataDoTransmisji(DbConnection& c, int nrMag, bool platnosci);
// The firm line and the warehouse's name of the protocols; empty when there is no such warehouse.
struct TFkMagazyn {
    QString nazwaFirmy;
    QString nazwa;
    int nrMag = 0;
    bool found = false;
};
TFkMagazyn MagazynProtokolu(DbConnection& c, int nrMag);
// The database user running the transfer.
QString WykonawcaTransmisji(DbConnection& c);
// The own firm's name (client 1) heading the rules' printouts; empty when there is no such client.
QString NazwaFirmyFK(DbConnection& c);
// Every posting rule of documents (by warehouse, document code and number) or, with `platnosci`, of payments (by
// warehouse and number), as the rules' printouts list them.
DbRows AlgorytmyTransmisji(DbConnection& c, bool platnosci);
// The amount of a posting formula over the given amounts (JSON of functions by rate); throws on a malformed one.
QString ObliczAlgorytm(DbConnection& c, const QString& algorytm, const QString& kwotyJson);

} // namespace kalvero

namespace kalvero {
// The warehouses a transfer is chosen for: Nr_Mag and Nazwa, by number.
DbRows MagazynyTransmisji(DbConnection& c);
} // namespace kalvero
