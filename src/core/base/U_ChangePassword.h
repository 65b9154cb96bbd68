#pragma once

#include "U_DbConnection.h"

#include <QString>
#include <stdexcept>

namespace kalvero {

// A password change the program refuses before or after asking the server; the text is for the user.
class EPasswordChange : public std::runtime_error {
public:
    explicit EPasswordChange(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

// Changes the password of the connection's own login. The old password is checked by the server (a
// separate login with it); the new one goes to the server only as its SCRAM-SHA-256 verifier, computed
// here, never as clear text. Passwords are taken exactly as typed. On success the connection remembers
// the new password for its later reconnects. Throws EPasswordChange or EDatabaseError.
void ChangeOwnPassword(DbConnection& conn, const QString& oldPassword, const QString& newPassword);

// The SCRAM-SHA-256 verifier of a password for a role, computed by the client library.
QString ScramVerifier(DbConnection& conn, const QString& role, const QString& password);

} // namespace kalvero
