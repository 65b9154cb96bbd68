#pragma once

#include "U_DbConnection.h"

#include <QString>
#include <QStringList>

namespace kalvero {

// The notes sent to a login and still unread; 0 when nothing comes back. A failed count throws.
int NotesUnreadCount(DbConnection& conn, const QString& login);
// "nieprzeczytaną notkę" for 1, "nieprzeczytane notki" for 2 to 4, "nieprzeczytanych notek" otherwise.
QString NotesWordForm(int count);
// The reminder's text: the lead-in, the count and its word, one a line.
QString NotesReminderText(const QString& leadIn, int count);
// The program's logins a note can be addressed to: members of its user group that may log in, by name.
QStringList NotesAddressees(DbConnection& conn);

} // namespace kalvero
