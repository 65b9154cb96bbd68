#pragma once

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace kalvero {

// The login window ("LOGOWANIE"): the server, the login and the password, checked by the server. A
// successful login hands over to the main window, which lists the databases.
class TF_ServerLogin : public QWidget {
    Q_OBJECT
public:
    explicit TF_ServerLogin(QWidget* parent = nullptr);

    void FormShow();
    void btnCONNECTClick();
    bool ServerConnect(const QString& server, const QString& user, const QString& password);
    void CloseAppBeforeLogin();
    void SetInfo(const QString& text);
    QString info() const;
    void LockEdits(bool lock);
    void AnimateConnecting(bool start);
    bool animRunning() const;
    void FillServerList();
    int serviceNumber() const { return ServiceNumber; }
    // Arms or disarms the service mode (a double click on the password panel).
    void toggleServiceMode();
    // Where the private server lives; tests point it elsewhere.
    void setLocalBaseDir(const QString& dir) { m_localBaseDir = dir; }

signals:
    void loggedIn();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void animStep();
    QComboBox* edServer;
    QLineEdit* edUSER;
    QLineEdit* edPWD;
    QGroupBox* Panel3;
    QPushButton* btnCONNECT;
    QPushButton* btnCLOSE;
    QLabel* Info;
    QProgressBar* CnnWait;
    QTimer* m_anim;
    int ServiceNumber = -1;
    bool m_rising = true;
    bool m_closing = false;
    QString m_localBaseDir;
    QString m_failure; // why the last connection attempt failed, for the status line
};

extern TF_ServerLogin* F_ServerLogin;

} // namespace kalvero
