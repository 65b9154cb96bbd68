/*
 * Shows a login form and opens the program's shared database connection with what the user typed.
 * The constructor builds the fields and ties the button to connectToServer(), which opens the
 * connection, records the user, enables the main window if there is one, emits loggedIn() and
 * hides the form. An exception derived from std::exception instead leaves the form open with its
 * text in the message label. MyDB must be set before the button is pressed.
 */
#include "FU_ServerLogin.h"

#include "FU_MDI.h"
#include "FU_SPLASH.h"
#include "U_Globals.h"
#include "U_LocalCluster.h"
#include "U_MyDB.h"
#include "U_Server.h"
#include "U_Sounds.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kalvero {

TF_ServerLogin* F_ServerLogin = nullptr;

TF_ServerLogin::TF_ServerLogin(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("F_ServerLogin"));
    setWindowTitle(QStringLiteral("Logowanie do serwera"));
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_server = new QLineEdit(QString::fromLatin1(LocalServerName), this);
    m_server->setObjectName(QStringLiteral("edServer"));
    // The user name starts as the value of the /l command-line switch.
    m_user = new QLineEdit(GetSwitchValue(QStringLiteral("/l")), this);
    m_user->setObjectName(QStringLiteral("edUser"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("edPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Serwer:"), m_server);
    form->addRow(QStringLiteral("Użytkownik:"), m_user);
    form->addRow(QStringLiteral("Hasło:"), m_password);
    lay->addLayout(form);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("labMessage"));
    m_message->setWordWrap(true);
    lay->addWidget(m_message);
    m_connect = new QPushButton(QStringLiteral("&Połącz"), this);
    m_connect->setObjectName(QStringLiteral("btnConnect"));
    m_connect->setDefault(true);
    lay->addWidget(m_connect);
    connect(m_connect, &QPushButton::clicked, this, &TF_ServerLogin::connectToServer);
    resize(360, 200);
    SplashIncProgress();
}

QString TF_ServerLogin::message() const { return m_message->text(); }

void TF_ServerLogin::connectToServer() {
    m_message->setText(QStringLiteral("Łączenie z serwerem..."));
    // Painted at once, because the open below runs in this same slot and the event loop cannot
    // draw the label until it returns.
    m_message->repaint();
    try {
        MyDB->AdoConn1().open(ResolveServer(m_server->text(), m_user->text(), m_password->text()));
        // Reached only when open() did not throw, and set before loggedIn() so that directly
        // connected slots already see the new user.
        G().CurrentUser = m_user->text();
        // A failed attempt skips this, so the password stays in the field for another try.
        m_password->clear();
        m_message->setText(QStringLiteral("Połączono"));
        if (F_MDI) {
            F_MDI->setEnabled(true);
            F_MDI->setStatusText(QStringLiteral("Zalogowano jako %1").arg(G().CurrentUser));
        }
        emit loggedIn();
        hide();
    } catch (const EDatabaseError& e) {
        SignalBeep(0);
        m_message->setText(QStringLiteral("Nie można połączyć się z serwerem: %1").arg(e.message()));
    } catch (const std::exception& e) {
        SignalBeep(0);
        m_message->setText(QString::fromUtf8(e.what()));
    }
}

} // namespace kalvero
