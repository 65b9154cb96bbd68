#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>

namespace kalvero::statements {

// The upper limits in days of the first four overdue brackets, from a comma list ("15,30,45,60"); missing items
// keep their defaults. An item that is no whole number, or limits that do not rise, are refused with a message.
std::optional<std::array<int, 4>> ParseAgeBrackets(const QString& text, QString* error);
// "1 - 15", "16 - 30", "31 - 45", "46 - 60", "powyżej 60".
QStringList AgeBracketCaptions(const std::array<int, 4>& limits);
// A whole number typed in a parameter: a null integer when blank; false (with a message naming `what`) when it is
// anything but one whole number.
bool ParseOptionalWhole(const QString& text, const QString& what, QVariant& out, QString* error);
// An amount typed with "," or "." as its decimal point: a null when blank, the exact decimal text otherwise.
bool ParseOptionalAmount(const QString& text, const QString& what, QVariant& out, QString* error);

// Registers the receivables statements: as of a day, their ageing, with payments, and the reminder letters.
void RegisterReceivablesStatements();

} // namespace kalvero::statements
