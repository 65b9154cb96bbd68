#include "U_Notes.h"

namespace kalvero {

int NotesUnreadCount(DbConnection& conn, const QString& login) {
    const QVariant n = conn.scalar(
        QStringLiteral("SELECT COUNT(*) AS Ilosc FROM toolNotes WHERE PokazDla = ?::citext AND Przeczytane = 0"),
        {login});
    return n.isNull() ? 0 : n.toInt();
}

QString NotesWordForm(int count) {
    if (count == 1)
        return QStringLiteral("nieprzeczytaną notkę");
    if (count >= 2 && count <= 4)
        return QStringLiteral("nieprzeczytane notki");
    return QStringLiteral("nieprzeczytanych notek");
}

QString NotesReminderText(const QString& leadIn, int count) {
    return leadIn + QStringLiteral("\r\n") + QString::number(count) + QStringLiteral("\r\n") + NotesWordForm(count);
}

QStringList NotesAddressees(DbConnection& conn) {
    QStringList out;
    for (const DbRow& r : conn.exec(QStringLiteral("SELECT r.rolname::text AS Name FROM pg_roles r WHERE r.rolcanlogin "
                                                   "AND pg_has_role(r.oid, 'kalvero_uzytkownicy', 'MEMBER') ORDER BY "
                                                   "r.rolname")))
        out << r.str(QStringLiteral("Name"));
    return out;
}

} // namespace kalvero
