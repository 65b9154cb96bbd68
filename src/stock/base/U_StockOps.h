#pragma once

#include "U_Currency.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <optional>

namespace kalvero {

// Rules of the document operations' dialogs that need no database: exact decimal arithmetic on the values the
// user types with the program's decimal comma.

// A decimal typed with ',' (or '.') as the decimal mark; nullopt for text that is no number.
std::optional<Currency> LiczbaZPrzecinkiem(const QString& text);
// A value with `decimals` places and the decimal comma ("12,50").
QString TekstZPrzecinkiem(Currency value, int decimals = 2);

// The line price calculator. `marze`: the warehouse counts margins on the selling price (else mark-ups on cost).
// The margin (or mark-up) in percent of net price `netto` over the average purchase price `srednia`, rounded to
// the grosz; nullopt where it is undefined (a net price of 0 with margins, an average of 0 with mark-ups).
std::optional<Currency> MarzaCeny(Currency netto, Currency srednia, bool marze);
// The net price that gives margin (or mark-up) `procent` over `srednia`, rounded to the grosz; a margin above 99
// counts as 99.
Currency CenaZMarzy(Currency procent, Currency srednia, bool marze);

// The amount typed into the splitting dialog: whether `key` may be added to `text` (digits, one ',', one '-').
bool ZnakKwotyDozwolony(const QString& text, QChar key);

// The water settlement.
// Consumption between two readings with two decimals; "0,00" when negative or when either is no number.
QString ZuzycieLicznika(const QString& poprzedni, const QString& biezacy);
// Sewage: main + hot water - the three sub-meters, two decimals, never below 0 (texts that are no number count 0).
QString IloscSciekow(const QString& glowny, const QString& cwu, const QString& pod1, const QString& pod2,
                     const QString& pod3);
// The calendar months from the previous settlement to the document's date (0 when not after it).
int MiesiaceRozliczenia(const QDate& poprzednie, const QDate& dokument);
// The decimal text sent to the database: blanks removed, ',' as '.'.
QString LiczbaDoBazy(const QString& text);

} // namespace kalvero
