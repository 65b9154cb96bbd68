#pragma once

#include "U_DbConnection.h"

#include <QString>

namespace kalvero {

// The issuing firm as the printouts head it, read once for all of them: the firm name of the warehouse, its
// address, the warehouse ("Magazyn nr: 0001. Nazwa") and its tax number (the bare number).
struct TFirmaWydruku {
    bool jest = false; // the warehouse has a row
    QString nazwa, adres, magazyn, nip;
};

// The firm of a warehouse; not `jest` (all texts empty) when the warehouse has no row.
TFirmaWydruku FirmaMagazynu(DbConnection& c, int nrMag);
// "kod miasto, ul. ulica" from the trimmed parts; without "ul. " when `ul` is false or the street carries its own.
// A part left empty is left out with its separator: no address at all is an empty text.
QString AdresFirmy(const QString& kod, const QString& miasto, const QString& ulica, bool ul = true);
// "nazwa, kod miasto, ulica": the firm's name and its address in one line, empty parts left out.
QString LiniaFirmy(const QString& nazwa, const QString& kod, const QString& miasto, const QString& ulica,
                   bool ul = false);
// Whether a street as typed begins with its own prefix ("ul. Lipowa 5", "al. Róż 2", "os. Słoneczne 4", "pl.
// Wolności").
bool UlicaMaPrzedrostek(const QString& ulica);
// `przed` followed by the street, where `przed` ends with the street prefix "ul. " (in any letter case): the prefix is
// left out when the street carries one of its own, so it is never printed twice, and when there is no street.
QString ZUlica(const QString& przed, const QString& ulica);
// "Bank: nazwa, Konto: numer"; empty when there is neither a bank nor an account to print.
QString BankIKonto(const QString& bank, const QString& konto, const QString& separator = QStringLiteral(", "));

} // namespace kalvero
