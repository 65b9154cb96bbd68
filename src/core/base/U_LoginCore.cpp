/*
 * Supplies the steps around a database login: obtaining and cutting the typed password, turning a
 * server choice into connection parameters, remembering server and user, and mapping a failure to
 * a message. PrepareConnection stops with a message key before any login is tried, and
 * ClassifyLoginError turns that exception, or one from the cluster or database, into a key or a
 * ready text. Server, user and service words live in the preferences under "LoginPrefs". The
 * switch password is held in one process-wide store, filled once from the environment or standard
 * input.
 */
#include "U_LoginCore.h"

#include "U_LocalCluster.h"
#include "U_Server.h"
#include "U_SysExceptions.h"
#include "U_UserPrefs.h"

#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <libpq-fe.h>
#include <unistd.h>

namespace kalvero {

// The stored comma-separated list replaces the built-in words as a whole, and only when exactly
// seven entries remain after empty ones are dropped; six or eight entries give the built-in list.
// ApplyServiceMode relies on that count for its modulo.
QStringList ServiceWords() {
    static const QStringList builtIn = {QStringLiteral("serwis"),   QStringLiteral("kontrola"),
                                        QStringLiteral("przeglad"), QStringLiteral("naprawa"),
                                        QStringLiteral("diagnoza"), QStringLiteral("konserwacja"),
                                        QStringLiteral("wsparcie")};
    const QString stored = prefs::Read(QStringLiteral("LoginPrefs"), QStringLiteral("ServiceWords"));
    QStringList words;
    for (const QString& w : stored.split(QLatin1Char(','), Qt::SkipEmptyParts))
        words << w.trimmed().toLower();
    return words.size() == 7 ? words : builtIn;
}

// A negative number returns the typed text uncut. Otherwise the text is cut at the first
// separator, and the part before it becomes the password even when the word after it does not
// match; word then stays empty. With the built-in list, number 9 expects index 9 % 7 = 2,
// "przeglad", in any letter case.
ServicePassword ApplyServiceMode(int serviceNumber, const QString& typed) {
    ServicePassword out{typed, QString()};
    if (serviceNumber < 0)
        return out;
    const QString sep = QString::fromLatin1(ServiceSeparator);
    const int at = typed.indexOf(sep);
    if (at < 0)
        return out;
    out.password = typed.left(at);
    const QString word = typed.mid(at + sep.size()).toLower();
    const QStringList words = ServiceWords();
    if (word == words.value(serviceNumber % 7))
        out.word = word;
    return out;
}

// Needs a non-null exception pointer. The specific handlers must stand before std::exception,
// which would otherwise take EClusterError too. An exception of a type not derived from any of
// these passes on to the caller.
LoginFailureText ClassifyLoginError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ELoginFailure& e) {
        return {e.key(), QString()};
    } catch (const EClusterError& e) {
        return {QString(), QString::fromUtf8(e.what())};
    } catch (const EDatabaseError& e) {
        const QString state = e.sqlState();
        if (state == QLatin1String("28P01") || state == QLatin1String("28000"))
            return {QStringLiteral("MSGTXT_9"), QString()};
        // SQLSTATE class 08 covers connection exceptions, so the prefix catches 08001 and 08006
        // alike.
        if (state.startsWith(QLatin1String("08")))
            return {QStringLiteral("MSGTXT_8"), QString()};
        // The server answered and refused for another reason (no such database, too many connections...).
        return {QString(), DbErrorText(e)};
    } catch (const std::exception& e) {
        return {QString(), ErrorText(e)};
    }
    return {};
}

ConnectParams PrepareConnection(const QString& server, const QString& user, const QString& password,
                                const QString& localBaseDir) {
    if (!DbConnection::driverAvailable())
        throw ELoginFailure(QStringLiteral("MSGTXT_7"));
    ConnectParams p = ResolveServer(server, RoleNameOfLogin(user), password, localBaseDir);
    p.lockWaitSeconds = SaveLockWaitSeconds;
    // These arrays must outlive the ping, because values holds bare pointers into them.
    const QByteArray host = p.host.toUtf8();
    const QByteArray port = QByteArray::number(p.port);
    const QByteArray timeout = QByteArray::number(p.connectTimeoutSeconds);
    const char* keys[] = {"host", "port", "dbname", "connect_timeout", nullptr};
    const char* values[] = {host.constData(), port.constData(), "postgres", timeout.constData(), nullptr};
    // The ping needs no valid login. A server that answers but rejects connections, for instance
    // while starting up, passes here and fails at the real login with its own reason.
    if (PQpingParams(keys, values, 0) == PQPING_NO_RESPONSE)
        throw ELoginFailure(QStringLiteral("MSGTXT_8"));
    return p;
}

QString LastServer() {
    return prefs::Read(QStringLiteral("LoginPrefs"), QStringLiteral("ServerName"));
}

QStringList ReadServerList() {
    QStringList out;
    for (int i = 1; i <= ServerListSlots; ++i) {
        const QString v = prefs::Read(QStringLiteral("LoginPrefs\\ServerList"), QStringLiteral("Server%1").arg(i));
        if (!v.isEmpty())
            out << v;
    }
    return out;
}

void SaveServerToRegistry(const QString& server) {
    const QString name = server.toUpper();
    // Written before the slots are searched, so the last server is remembered even when the list
    // is full and the name finds no slot.
    prefs::Write(QStringLiteral("LoginPrefs"), QStringLiteral("ServerName"), name);
    for (int i = 1; i <= ServerListSlots; ++i) {
        const QString slot = QStringLiteral("Server%1").arg(i);
        const QString v = prefs::Read(QStringLiteral("LoginPrefs\\ServerList"), slot);
        if (v == name)
            return;
        if (v.isEmpty()) {
            prefs::Write(QStringLiteral("LoginPrefs\\ServerList"), slot, name);
            return;
        }
    }
}

QString LastUser() {
    return prefs::Read(QStringLiteral("LoginPrefs"), QStringLiteral("UserName"));
}

void SaveUserToRegistry(const QString& user) {
    prefs::Write(QStringLiteral("LoginPrefs"), QStringLiteral("UserName"), user.toUpper());
}

namespace {
struct SwitchPasswordStore {
    bool read = false;
    QString password;
};
SwitchPasswordStore& switchPasswordStore() {
    static SwitchPasswordStore s;
    return s;
}
} // namespace

void TakeSwitchPasswordFromEnvironment() {
    SwitchPasswordStore& s = switchPasswordStore();
    if (s.read || !qEnvironmentVariableIsSet("KALVERO_PASSWORD"))
        return;
    // Set even for an empty variable, which therefore counts as the answer and keeps
    // SwitchPassword from reading standard input.
    s.read = true;
    s.password = qEnvironmentVariable("KALVERO_PASSWORD");
    WipeEnvironmentVariable("KALVERO_PASSWORD");
}

QString SwitchPassword() {
    TakeSwitchPasswordFromEnvironment();
    SwitchPasswordStore& s = switchPasswordStore();
    QString& password = s.password;
    if (s.read)
        return password;
    // Marked before reading, since the input line can be consumed just once; later calls return
    // the stored result, empty when standard input is a terminal.
    s.read = true;
    if (!::isatty(STDIN_FILENO)) {
        QFile in;
        if (in.open(stdin, QIODevice::ReadOnly | QIODevice::Text))
            password = PasswordFromInput(QString::fromUtf8(in.readLine()));
    }
    return password;
}

// Strips trailing line ends only, so blanks stay part of the password: "abc \r\n" gives "abc ".
QString PasswordFromInput(const QString& typed) {
    QString p = typed;
    while (p.endsWith(QLatin1Char('\n')) || p.endsWith(QLatin1Char('\r')))
        p.chop(1);
    return p;
}

QString RoleNameOfLogin(const QString& login) {
    return login.trimmed().toLower();
}

} // namespace kalvero
