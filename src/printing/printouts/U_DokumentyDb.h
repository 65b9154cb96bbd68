#pragma once

#include "U_DbConnection.h"

#include <QDate>
#include <QString>

namespace kalvero {

// The database calls of the document printouts, each with its values bound.

// Whether the first stock document bound to the sales document has a code that sells packaging.
bool InvoicePackagingSale(DbConnection& c, const QString& uid);
DbRows InvoiceHeader(DbConnection& c, const QString& uid);
DbRows InvoiceLines(DbConnection& c, const QString& uid, bool gross, bool packaging);
DbRows InvoiceVat(DbConnection& c, const QString& uid, bool gross, bool packaging);
// The bound stock documents as "number (code)" in column Dok.
DbRows InvoiceStockDocuments(DbConnection& c, const QString& uid);
// The discounts granted on the document with an amount: Nazwa, Kwota, ProcentUpustu.
DbRows InvoiceDiscounts(DbConnection& c, const QString& uid);
// The duplicate register's rows of the invoice on that day: NrDuplikatu, Data.
DbRows InvoiceDuplicate(DbConnection& c, const QString& uid, const QDate& day);

// The views a stock-document printout reads. The names are the program's own constants, never user text.
enum class TStockViews { Sprzedazy, Zakupu, RW, MM, PMM, PW, WgObcych, SpecRW };
// The header of one document in the working accounting period (an empty period: any period).
DbRows StockDocumentHeader(DbConnection& c, TStockViews views, int nrMag, int kodDok, int nrDok, const QString& period);
// The lines in one of the fixed orders: 0 "WK, INDEKS", 1 "Nazwa", 2 "Regal", 3 "Aktualizacja", 4 "LP",
// 5 "ObcyIndeks".
enum class TStockOrder { Indeks, Nazwa, Regal, Aktualizacja, LP, ObcyIndeks };
DbRows StockDocumentLines(DbConnection& c, TStockViews views, const QString& uid, TStockOrder order);
// The VAT rows; none for the views without a VAT table.
DbRows StockDocumentVat(DbConnection& c, TStockViews views, const QString& uid);

// The cash receipt of a payment: one row per paid document in document-number order, with the firm of the
// payment's warehouse and the payer's name.
DbRows PaymentReceipt(DbConnection& c, const QString& paymentUid);
// The list of a payment header (rp_WycBankowy).
DbRows PaymentList(DbConnection& c, const QString& paymentUid);
// The payment header itself with the firm of its warehouse: what its printouts head, paid documents or none.
DbRows PaymentHeader(DbConnection& c, const QString& paymentUid);

} // namespace kalvero
