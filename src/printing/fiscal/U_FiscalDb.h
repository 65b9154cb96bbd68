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

// Where a receipt stands on the fiscal printer: not printed, printed (its lines marked), or sent with its closing
// command while nobody knows whether the printer closed it (awaiting the operator's confirmation).
enum class StanParagonu { Niewydrukowany, Wydrukowany, Oczekuje };
StanParagonu StanFiskalny(DbConnection& c, const QString& uid);
// Records, committed at once, that the receipt's closing command is about to go to the printer; refused when the
// receipt is printed or awaits confirmation already.
void ZapiszWyslanie(DbConnection& c, const QString& uid, Currency suma);
// The operator's answer for an awaiting receipt: the printer holds it (marked printed) or not (may be printed).
void PotwierdzParagon(DbConnection& c, const QString& uid, bool wydrukowany);

// Keeps other workstations from printing the same receipt while this one does: a claim of the database session,
// false when another session holds it. Released by ZwolnijParagon or when the session ends. Refused (an error) for a
// receipt of another warehouse or a login that may not record fiscal printing.
bool ZajmijParagon(DbConnection& c, const QString& uid);
void ZwolnijParagon(DbConnection& c, const QString& uid);

} // namespace kalvero
