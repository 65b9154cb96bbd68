#pragma once

#include "U_DbConnection.h"

#include <QString>
#include <QStringList>
#include <exception>
#include <stdexcept>

namespace kalvero {

// The service mode of the login: after the separator in the password comes one word of a table of seven, kept
// as a setting ("LoginPrefs"/"ServiceWords", comma-separated) so that no word is built into the program's
// logic. The word only marks the connection's application name; nothing on the server trusts it.
constexpr const char* ServiceSeparator = "~#~";
QStringList ServiceWords();
struct ServicePassword {
    QString password; // what is sent to the server
    QString word;     // appended to the application name; empty unless it matched
};
ServicePassword ApplyServiceMode(int serviceNumber, const QString& typed);

// A login attempt that failed before the server judged the login (no server, nothing answering).
class ELoginFailure : public std::runtime_error {
public:
    explicit ELoginFailure(const QString& msgKey) : std::runtime_error(msgKey.toStdString()), m_key(msgKey) {}
    QString key() const { return m_key; }

private:
    QString m_key;
};

// What the user reads after a failed login: a message key of the language file, or a text of its own.
struct LoginFailureText {
    QString msgKey;
    QString text;
};
LoginFailureText ClassifyLoginError(std::exception_ptr error);

// The slow part of connecting, safe on a worker thread: resolves the server (starting the private one when
// needed) and makes sure something answers there. Throws ELoginFailure or EClusterError.
ConnectParams PrepareConnection(const QString& server, const QString& user, const QString& password,
                                const QString& localBaseDir = QString());

// The remembered servers: "LoginPrefs"/"ServerName" and the 32 slots of "LoginPrefs\ServerList".
constexpr int ServerListSlots = 32;
QString LastServer();
QStringList ReadServerList();
void SaveServerToRegistry(const QString& server);
// The login that last connected, "LoginPrefs"/"UserName", so the next start asks only for the password.
// The password itself is never kept.
QString LastUser();
void SaveUserToRegistry(const QString& user);

// The password handed over by the "/p" switch: never its command-line value, but the environment variable
// KALVERO_PASSWORD (removed once read) or the first line of standard input when that is not a terminal.
QString SwitchPassword();
// Takes KALVERO_PASSWORD out of the program's environment as the program starts, keeping it for SwitchPassword.
void TakeSwitchPasswordFromEnvironment();

// The one rule for a typed password, used by the login, the password change and the maintenance commands:
// it is taken exactly as typed, blanks at its start or end included; only the line end of a line read from a
// terminal or a file is not part of it.
QString PasswordFromInput(const QString& typed);

// PostgreSQL's role names are case-sensitive while the login field shows upper case: logins are lower case.
QString RoleNameOfLogin(const QString& login);

} // namespace kalvero
