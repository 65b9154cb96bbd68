#pragma once

#include "U_Currency.h"
#include "U_DbConnection.h"

#include <QList>
#include <QString>
#include <optional>

namespace kalvero {

// The database side of printing a receipt on the fiscal printer.

// True when a line of a stock document bound to the sales document is marked as printed on the fiscal printer.
bool CzyWydrukowany(DbConnection& c, const QString& uid);

// One receipt line as rp_DokSprzedazy_WydrPar gives it.
struct FiscalReceiptLine {
    QString NrDok;
    QString Nazwa;
    QString IloscBrutto; // exact decimal text
    QString Vat;
    Currency CenaBrutto;
    Currency WartoscBrutto;
};
QList<FiscalReceiptLine> DaneParagonu(DbConnection& c, const QString& uid);

struct FiscalDocumentHeader {
    int NrMag = 0;
    QString Typ;
    int NrDokumentu = 0;
};
std::optional<FiscalDocumentHeader> NaglowekDokumentu(DbConnection& c, const QString& uid);

// Marks the document's lines and the document itself as fiscalised, in one transaction; refused (an
// EDatabaseError) when it was marked already.
void ZapiszDrukowanie(DbConnection& c, const QString& uid);

// Keeps other workstations from printing the same receipt while this one does: a lock of the database session,
// false when another session holds it. Released by ZwolnijParagon or when the session ends.
bool ZajmijParagon(DbConnection& c, const QString& uid);
void ZwolnijParagon(DbConnection& c, const QString& uid);

} // namespace kalvero
