#pragma once

#include "U_DbConnection.h"

#include <QString>

namespace kalvero {

// The database calls of the printouts of master records, correcting notes and quantity sheets, each with
// its values bound.

// The client discounts under the four restrictions of the printout (empty texts: none), by client.
DbRows ClientDiscounts(DbConnection& c, const QString& klient, const QString& wk, const QString& indeks,
                       const QString& asortyment);
// The own firm's name (client 1); empty when there is none.
QString OwnFirmName(DbConnection& c);
// Names for the restrictions memo; empty when not found (or when the key is not a number).
QString CardFileName(DbConnection& c, int wk);
QString ItemName(DbConnection& c, int wk, const QString& indeks);
// The node's path and name written together; empty when not found.
QString AssortmentName(DbConnection& c, int asortyment);

// One item with its card file's name (NazwaKartMag) and assortment path (Asort), by its UID.
DbRows ItemCard(DbConnection& c, const QString& uid);
// One client with its remarks.
DbRows ClientCard(DbConnection& c, int idOdbiorcy);

// A correcting note with its recipient, document and payer (rp_Nota), and the own firm (client 1).
DbRows CorrectingNote(DbConnection& c, int idNoty);
DbRows OwnFirm(DbConnection& c);

// The quantity sheet of a stock document: header, goods and returnable packaging.
DbRows QuantitySpecHeader(DbConnection& c, const QString& uid);
DbRows QuantitySpecLines(DbConnection& c, const QString& uid);
DbRows QuantitySpecPackaging(DbConnection& c, const QString& uid);

} // namespace kalvero
