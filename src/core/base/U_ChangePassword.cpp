/*
 * Replaces a login's password in steps that each throw on failure, so the role is altered only
 * after the old password has opened a second connection and the verifier is ready. The caller's
 * connection stays open throughout and carries the final statement.
 */
#include "U_ChangePassword.h"

#include <libpq-fe.h>

namespace kalvero {

QString ScramVerifier(DbConnection& conn, const QString& role, const QString& password) {
    PGconn* pg = conn.nativeHandle();
    if (!pg)
        throw EPasswordChange(QStringLiteral("Brak połączenia z serwerem."));
    const QByteArray pwd = password.toUtf8();
    const QByteArray user = role.toUtf8();
    // Naming the algorithm spares libpq a query for the server's password_encryption setting. The
    // result is libpq's memory, so it is copied before PQfreemem releases it.
    char* v = PQencryptPasswordConn(pg, pwd.constData(), user.constData(), "scram-sha-256");
    if (!v)
        throw EPasswordChange(QStringLiteral("Nie udało się przygotować hasła: ") +
                              QString::fromUtf8(PQerrorMessage(pg)).trimmed());
    const QString out = QString::fromLatin1(v);
    PQfreemem(v);
    return out;
}

void ChangeOwnPassword(DbConnection& conn, const QString& oldPassword, const QString& newPassword) {
    if (!conn.isOpen())
        throw EPasswordChange(QStringLiteral("Brak połączenia z serwerem."));
    if (newPassword.isEmpty())
        throw EPasswordChange(QStringLiteral("Nowe hasło nie może być puste."));
    // session_user stays the login name even after SET ROLE, unlike current_user.
    const QString role = conn.scalar(QStringLiteral("SELECT session_user::text")).toString();
    // The server itself judges the old password: a second login with it must succeed.
    {
        ConnectParams p = conn.params();
        p.password = oldPassword;
        p.user = role;
        DbConnection probe;
        try {
            probe.open(p);
        } catch (const EDatabaseError&) {
            throw EPasswordChange(QStringLiteral("Stare hasło jest nieprawidłowe."));
        }
        probe.close();
    }
    const QString verifier = ScramVerifier(conn, role, newPassword);
    // The verifier is base64 and '$'/':' only; doubling apostrophes keeps the literal sound regardless.
    QString literal = verifier;
    literal.replace(QLatin1Char('\''), QStringLiteral("''"));
    // ALTER ROLE takes no bound parameters, hence the quoted text. The two-argument arg()
    // substitutes in one pass, so a "%2" inside a role name stays as it is.
    conn.exec(QStringLiteral("ALTER ROLE %1 PASSWORD '%2'").arg(QuoteIdentifier(role), literal));
    // Reached only when exec() has not thrown; a refused change leaves the remembered password
    // alone.
    conn.rememberPassword(newPassword);
}

} // namespace kalvero
