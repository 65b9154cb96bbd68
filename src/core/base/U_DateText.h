#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace kalvero {

// The one written form of a date in the program, day first with dashes ("05-01-2025"): the windows, the
// printouts and the files exchanged with other programs all write and read dates so.
inline constexpr char kDateFormat[] = "dd-MM-yyyy";

// A date in that form; empty for an invalid date.
QString DateText(const QDate& d);
// A field's date in that form: empty for NULL or what is no date; a date-time gives its day.
QString DateText(const QVariant& v);
// The date a text in that form names; invalid when it names none (the text is taken as it stands).
QDate DateFromText(const QString& text);

} // namespace kalvero
