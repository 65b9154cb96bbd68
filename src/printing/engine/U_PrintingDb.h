#pragma once

#include "U_DbConnection.h"

#include <QDate>
#include <QString>

namespace kalvero {

// The database calls of the printing subsystem, each with its values bound.

// The issuing firm and warehouse of a printout: NazwaFirmy, Ulica, Kod_Pocztowy, Miasto, Nr_Mag, Nazwa, NIP.
DbRows PrintWarehouse(DbConnection& c, int nrMag);
// The stock documents of a receipt, the lines of one and its VAT table.
DbRows ReceiptHeaders(DbConnection& c, const QString& salesDocumentUid);
DbRows ReceiptLines(DbConnection& c, const QString& stockDocumentUid);
DbRows ReceiptVat(DbConnection& c, const QString& stockDocumentUid);

// A duplicate of the invoice printed by that login on that day; the database numbers it.
void InsertDuplicate(DbConnection& c, const QString& invoiceUid, const QString& login, const QDate& day);
// Marks the sales document printed once.
void MarkSalesDocumentPrinted(DbConnection& c, const QString& uid);
bool ClientExists(DbConnection& c, int idOdbiorcy);
// Whether the warehouse's document code fills purchase prices on its printout.
bool CodeFillsPurchasePrices(DbConnection& c, int nrMag, int kodDok);
// The kind (Typ) of a sales document; empty for an unknown one.
QString SalesDocumentType(DbConnection& c, const QString& uid);

// The rows of one of the parameter window's lists by its name ("PobierzMag", "PobierzKodyDok_R", ...), its
// values bound in order. A list whose table or function the database does not have yet gives no rows.
DbRows ParamListRows(DbConnection& c, const QString& listName, const QVariantList& args);

} // namespace kalvero
