#pragma once

#include "U_BoundSql.h"
#include "U_Currency.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>

namespace kalvero {

// The word tables of an amount in words, each indexed by a digit 1..9 at position digit - 1.
struct TNumberWords {
    std::array<const char*, 9> units;
    std::array<const char*, 9> teens; // 11..19
    std::array<const char*, 9> tens;  // 10..90
    std::array<const char*, 9> hundreds;
    const char* thousand;
    const char* million;
};
const TNumberWords& PolishNumberWords();
const TNumberWords& EnglishNumberWords();

// The amount in words, whole units up to 999 999 999; with the fraction the hundredths follow as "NN/100 ".
// Works on the exact amount: with the fraction the amount is first rounded to the grosz (ties to even), so a
// fraction that rounds up to a whole unit is carried into the words instead of printing "100/100".
QString NumberToWords(const TNumberWords& words, bool withFraction, Currency amount);
QString Digits2Words(bool withFraction, Currency amount);
QString Digits2WordsEN(bool withFraction, Currency amount);

// Conditions from the comma lists users type into the parameter window. Items are trimmed and empty
// items skipped; an empty list gives an empty condition. The range and exclusion lists accept only
// numbers and ranges of numbers ("1, 5-9, -3, 20-"), so nothing typed but digits reaches the SQL text;
// any other item is refused with EConvertError naming it. The column name is the caller's own constant.
QString RangeListFilter(const QString& column, const QString& list);
QString ExcludeListFilter(const QString& column, const QString& list);
// The same without throwing: false and the message when an item is refused.
bool TryRangeListFilter(const QString& column, const QString& list, QString& condition, QString& error);
bool TryExcludeListFilter(const QString& column, const QString& list, QString& condition, QString& error);

// A condition "column = ? OR column = ?" with every item bound as text: any text may be typed, none becomes SQL.
TBoundSql QuotedListFilter(const QString& column, const QString& list);

// Splits a text template's file name "<type>_<P|R>_<code>_<name>.prt". The first three parts are fixed; the
// rest up to the extension is the template's name, which may itself hold "_". False for fewer parts.
bool ParseTextTemplateFile(const QString& fileName, QString& type, bool& isReceipt, int& code, QString& name);
// The same for "<type>_<H|F>_<name>.rtf".
bool ParseRtfTemplateFile(const QString& fileName, QString& type, bool& isHeader, QString& name);

// "F" for invoices, "K" for corrections of invoices, "P" for a receipt; "F" for every other kind.
QString SalesKindLetter(const QString& kind);

} // namespace kalvero
