#pragma once

#include "U_TypyDokSprz.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace kalvero {

// The seven sales-document kinds, their rules and the fixed forms of their numbers.

// True for the kinds whose lines are shown and edited by net price ("FaVat", "FaKor", "KorPar", "FaDoPar");
// false for the receipt kinds "FaVatPar", "Paragon" and "FaKorPar", which lead with gross prices.
bool IsNetPricedType(const QString& kind);
// Whether the sale date of a document of the kind is held to the accounting period (from a week before it): the
// invoices and receipts ("FaVat", "FaVatPar", "Paragon", "FaDoPar"); a correction keeps the sale date of what it
// corrects, in whatever period that was.
bool DataSprzedazyWOkresie(const QString& kind);
// A status text of the database read as a flag: set when it begins with T, t, Y or y.
bool StatusUstawiony(const QString& text);

// Number forms: Prefix + "/" + number + "/" + Suffix (empty parts kept); kind + Prefix + number + Suffix without
// separators (the correcting note); kind + " " + Prefix/number/Suffix + " z dnia: " + "YYYY-MM-DD" (note copy list).
QString NumerZKreskami(const QString& prefix, int nr, const QString& suffix);
QString NumerNoty(const QString& kind, const QString& prefix, int nr, const QString& suffix);
QString NumerZDniem(const QString& kind, const QString& prefix, int nr, const QString& suffix, const QDate& issued);

// "B" for WskaznikZmiany -1, "W" for 1, "?" otherwise.
QString ZnakZmiany(int wskaznik);

// The reference date of a prefix proposal: the year of the loaded period's first day with the work date's month
// and day (29 February in a year without it becomes 28 February).
QDate DataPodpowiedziNumeru(const QDate& okresOd, const QDate& dataPracy);

// The eight criteria of fetching candidate stock documents, in their fixed order (1-based).
struct TKryteriumDokTrans {
    const char* tekst;
    bool wymagaKlienta;
};
const TKryteriumDokTrans* KryteriaDokTrans(); // 8 entries
constexpr int LiczbaKryteriowDokTrans = 8;
// The horizon items of the days list.
QStringList ListaDni();

// Whether a currency code is the home currency: the one the settings name (`wal`), or "ZŁ".
bool WalutaKrajowa(const QString& code, const QString& wal);

// The payment term's days between issue and due date; 0 when either is missing.
int DniTerminu(const QDate& wystawienia, const QDate& termin);

} // namespace kalvero
