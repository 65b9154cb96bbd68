#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

class QObject;

namespace kalvero {

class TDataSet;

// A date as a user types it: the program's form (the day and the month may have one digit, "5-1-2025"), or the
// database's own ("2025-01-05") as pasted from elsewhere; blanks around it are ignored. Invalid for anything else.
QDate TypedDate(const QString& text);
// A date and time as a user types it: a typed date, alone (midnight) or followed by a blank and the hours and
// minutes, with or without seconds ("05-01-2025 14:30"); the database's "2025-01-05 14:30:00" too. Invalid for
// anything else.
QDateTime TypedDateTime(const QString& text);
// A time of day typed as hours and minutes, with or without seconds; invalid for anything else.
QTime TypedTime(const QString& text);
// The user's words for a typed text that names no date in the field labelled `fieldLabel`.
QString NoDateText(const QString& fieldLabel, const QString& typed);
// The words refusing a value typed for a field: Pole "<caption>": <why>.
QString FieldRefusalText(const QString& caption, const QString& why);

// Whether the row `ds` is editing or adding holds values other than those it started with (a new row's proposals
// are where it started): typed data that giving the row up would lose.
bool RowModified(const TDataSet& ds);

} // namespace kalvero
