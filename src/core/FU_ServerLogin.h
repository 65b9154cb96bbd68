#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;
class QLabel;

namespace kalvero {

// The login window: server, user and password; a successful login enables the main window.
class TF_ServerLogin : public QWidget {
    Q_OBJECT
public:
    explicit TF_ServerLogin(QWidget* parent = nullptr);
    QString message() const;

signals:
    void loggedIn();

private:
    void connectToServer();
    QLineEdit* m_server;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QPushButton* m_connect;
    QLabel* m_message;
};

extern TF_ServerLogin* F_ServerLogin;

} // namespace kalvero
