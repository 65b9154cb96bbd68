/*
 * Collects the server, user and password, opens the shared database connection with them and hands
 * control to the main window. FormShow fills the fields from stored values and command-line
 * switches; btnCONNECTClick locks them, calls ServerConnect and either hides the window or shows
 * the reason for the failure. ServerConnect prepares the connection parameters on a worker thread
 * but opens the connection on the GUI thread, and a local event loop keeps the bar moving during
 * the preparation. A failure travels back through m_failure, since the return value only tells
 * success from failure.
 */
#include "FU_ServerLogin.h"

#include "FU_DebugWin.h"
#include "FU_MDI.h"
#include "FU_SPLASH.h"
#include "U_Globals.h"
#include "U_Languages.h"
#include "U_LocalCluster.h"
#include "U_LoginCore.h"
#include "U_MyDB.h"
#include "U_Sounds.h"
#include "U_SysExceptions.h"
#include "U_WinManager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace kalvero {

TF_ServerLogin* F_ServerLogin = nullptr;

namespace {
// Adding the field to the layout makes the box its parent, so the box owns it from then on.
QGroupBox* panel(QWidget* parent, const QString& title, QWidget* field, const char* name) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(name));
    auto* l = new QVBoxLayout(box);
    l->addWidget(field);
    return box;
}
} // namespace

TF_ServerLogin::TF_ServerLogin(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("F_ServerLogin"));
    setWindowTitle(QStringLiteral("LOGOWANIE"));
    auto* lay = new QVBoxLayout(this);
    edServer = new QComboBox(this);
    edServer->setObjectName(QStringLiteral("edServer"));
    edServer->setEditable(true);
    edServer->setMaxVisibleItems(4);
    edServer->setInsertPolicy(QComboBox::NoInsert);
    edServer->lineEdit()->setPlaceholderText(QStringLiteral("(local) lub nazwa_serwera:port"));
    lay->addWidget(panel(this, QStringLiteral("Serwer"), edServer, "Panel1"));
    edUSER = new QLineEdit(this);
    edUSER->setObjectName(QStringLiteral("edUSER"));
    edUSER->setToolTip(QStringLiteral("Wpisz nazwę użytkownika"));
    // textEdited fires for typing only, so the setText call here does not trigger it again. That
    // call moves the cursor to the end, hence the saved position: without it, a letter typed in
    // the middle of a name would throw the cursor to the end.
    connect(edUSER, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = edUSER->cursorPosition();
        edUSER->setText(t.toUpper());
        edUSER->setCursorPosition(pos);
    });
    lay->addWidget(panel(this, QStringLiteral("Użytkownik"), edUSER, "Panel2"));
    edPWD = new QLineEdit(this);
    edPWD->setObjectName(QStringLiteral("edPWD"));
    edPWD->setEchoMode(QLineEdit::Password);
    edPWD->setToolTip(QStringLiteral("Wpisz hasło dostępu"));
    Panel3 = panel(this, QStringLiteral("Hasło"), edPWD, "Panel3");
    // A group box has no double-click signal, so eventFilter watches its events instead.
    Panel3->installEventFilter(this);
    lay->addWidget(Panel3);
    auto* buttons = new QHBoxLayout;
    btnCONNECT = new QPushButton(QStringLiteral("&POŁĄCZ"), this);
    btnCONNECT->setObjectName(QStringLiteral("btnCONNECT"));
    btnCONNECT->setToolTip(QStringLiteral("Połącz z serwerem SQL"));
    btnCONNECT->setDefault(true);
    btnCLOSE = new QPushButton(QStringLiteral("&ZAMKNIJ"), this);
    btnCLOSE->setObjectName(QStringLiteral("btnCLOSE"));
    btnCLOSE->setToolTip(QStringLiteral("Zamknij program"));
    buttons->addWidget(btnCONNECT);
    buttons->addWidget(btnCLOSE);
    lay->addLayout(buttons);
    auto* status = new QHBoxLayout;
    Info = new QLabel(QStringLiteral("OK"), this);
    Info->setObjectName(QStringLiteral("Info"));
    Info->setFrameShape(QFrame::StyledPanel);
    status->addWidget(Info, 1);
    CnnWait = new QProgressBar(this);
    CnnWait->setObjectName(QStringLiteral("CnnWait"));
    CnnWait->setRange(0, 100);
    CnnWait->setTextVisible(false);
    CnnWait->setMaximumWidth(90);
    CnnWait->setMaximumHeight(16);
    status->addWidget(CnnWait);
    lay->addLayout(status);
    m_anim = new QTimer(this);
    m_anim->setInterval(10);
    connect(m_anim, &QTimer::timeout, this, &TF_ServerLogin::animStep);

    connect(btnCONNECT, &QPushButton::clicked, this, &TF_ServerLogin::btnCONNECTClick);
    connect(btnCLOSE, &QPushButton::clicked, this, &TF_ServerLogin::CloseAppBeforeLogin);
    // The default button answers Enter only inside a QDialog; this window is a plain QWidget, so
    // each field passes Enter on to the button itself.
    connect(edServer->lineEdit(), &QLineEdit::returnPressed, btnCONNECT, &QPushButton::click);
    connect(edUSER, &QLineEdit::returnPressed, btnCONNECT, &QPushButton::click);
    connect(edPWD, &QLineEdit::returnPressed, btnCONNECT, &QPushButton::click);
    setFixedSize(340, 300);
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    Trace(QStringLiteral("TF_ServerLogin.FormCreate: SplashIncProgress"));
    SplashIncProgress();
}

void TF_ServerLogin::showEvent(QShowEvent* event) {
    FormShow();
    QWidget::showEvent(event);
}

void TF_ServerLogin::FormShow() {
    Trace(QStringLiteral("TF_ServerLogin.FormShow"));
    ServiceNumber = -1;
    Panel3->setTitle(QStringLiteral("Hasło"));
    Translate(this);
    CnnWait->setValue(0);
    CnnWait->setInvertedAppearance(false);
    m_rising = true;
    SetInfo(GetMsg(QStringLiteral("MSGTXT_6b")));
    edServer->setEditText(QString());
    const QString last = LastServer();
    // The focus goes to the first thing the user still has to supply: the server when none is
    // stored, the user name when only the server is known, the password when both are stored. With
    // both /l and /p given nothing is left to type, so the connect button gets it.
    QWidget* focus = edServer;
    // Must come after the edit text is emptied: the fill puts back the text it found, so no list
    // entry shows up as if the user had chosen it.
    FillServerList();
    if (!last.isEmpty()) {
        edServer->setEditText(last);
        focus = edUSER;
    }
    if (HasSwitch(QStringLiteral("/l"))) {
        edUSER->setText(GetSwitchValue(QStringLiteral("/l")).toUpper());
    } else if (const QString user = LastUser(); !user.isEmpty()) {
        edUSER->setText(user);
        if (!last.isEmpty())
            focus = edPWD;
    }
    if (HasSwitch(QStringLiteral("/p")))
        edPWD->setText(SwitchPassword());
    if (HasSwitch(QStringLiteral("/l")) && HasSwitch(QStringLiteral("/p")))
        focus = btnCONNECT;
    focus->setFocus();
}

void TF_ServerLogin::FillServerList() {
    // Clearing the combo box empties its edit field, and adding items to an empty one selects the
    // first of them. The text is therefore saved and put back, and a refill never changes what the
    // user typed.
    const QString text = edServer->currentText();
    edServer->clear();
    edServer->addItems(ReadServerList());
    edServer->setEditText(text);
}

void TF_ServerLogin::SetInfo(const QString& text) {
    // Painted at once, since the caller may go on to work that holds up the event loop.
    Info->setText(text);
    Info->repaint();
}

QString TF_ServerLogin::info() const {
    return Info->text();
}

void TF_ServerLogin::LockEdits(bool lock) {
    if (!isVisible())
        return;
    for (QWidget* w : {static_cast<QWidget*>(btnCONNECT), static_cast<QWidget*>(btnCLOSE),
                       static_cast<QWidget*>(edServer), static_cast<QWidget*>(edUSER), static_cast<QWidget*>(edPWD)})
        w->setEnabled(!lock);
    // Disabling a field takes the focus away from it, so unlocking has to set it again. isEnabled
    // also counts the window, so nothing happens here while CloseAppBeforeLogin has the whole
    // window disabled.
    if (!lock && edUSER->isEnabled())
        edUSER->setFocus();
}

// The bar sweeps back and forth, five points a step; it is moved only on the GUI thread.
void TF_ServerLogin::animStep() {
    int v = CnnWait->value() + (m_rising ? 5 : -5);
    // From 0 the twentieth step reaches 100, about 200 ms at 10 ms a step; the direction then
    // turns and the value falls to 0 in twenty more. The appearance flips at each end, so the fill
    // grows from one side and shrinks towards the other instead of retracing its way.
    if (v >= CnnWait->maximum()) {
        v = CnnWait->maximum();
        m_rising = false;
        CnnWait->setInvertedAppearance(true);
    } else if (v <= CnnWait->minimum()) {
        v = CnnWait->minimum();
        m_rising = true;
        CnnWait->setInvertedAppearance(false);
    }
    CnnWait->setValue(v);
}

void TF_ServerLogin::AnimateConnecting(bool start) {
    if (start) {
        // A second start while the bar is moving leaves the sweep as it is, and a stop without a
        // start resets nothing.
        if (!m_anim->isActive()) {
            CnnWait->setValue(0);
            CnnWait->setInvertedAppearance(false);
            m_rising = true;
            m_anim->start();
        }
    } else if (m_anim->isActive()) {
        m_anim->stop();
        CnnWait->setValue(0);
        CnnWait->setInvertedAppearance(false);
        m_rising = true;
    }
}

bool TF_ServerLogin::animRunning() const {
    return m_anim->isActive();
}

void TF_ServerLogin::toggleServiceMode() {
    // The drawn number lies between 0 and 49, so -1 can stand for the mode being off. It is shown
    // in the panel title and passed to ApplyServiceMode at the next connection attempt; FormShow
    // switches the mode off again.
    if (ServiceNumber < 0) {
        ServiceNumber = int(QRandomGenerator::global()->bounded(50));
        Panel3->setTitle(QStringLiteral("Hasło") + QString::fromLatin1(ServiceSeparator) +
                         QString::number(ServiceNumber));
    } else {
        ServiceNumber = -1;
        Panel3->setTitle(QStringLiteral("Hasło"));
    }
}

bool TF_ServerLogin::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel3 && event->type() == QEvent::MouseButtonDblClick) {
        toggleServiceMode();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TF_ServerLogin::btnCONNECTClick() {
    Trace(QStringLiteral("TF_ServerLogin.btnCONNECTClick"));
    const QString server = edServer->currentText().trimmed();
    const QString login = edUSER->text().trimmed();
    // The password is not trimmed here, unlike the server and the login, because spaces may belong
    // to it.
    const QString password = PasswordFromInput(edPWD->text());
    edServer->setEditText(server);
    edUSER->setText(login);
    // Leaves before the lock, so the fields stay usable and no connection is tried.
    if (login.isEmpty())
        return;
    // ServerConnect runs an event loop of its own, so the controls are locked first to keep a
    // second attempt from starting inside this one.
    LockEdits(true);
    Trace(QStringLiteral("TF_ServerLogin.btnCONNECTClick: ServerConnect"));
    if (ServerConnect(server, login, password)) {
        Trace(QStringLiteral("TF_ServerLogin.btnCONNECTClick: Connected"));
        SetInfo(GetMsg(QStringLiteral("MSGTXT_6a")));
        SetStatusText(GetMsg(QStringLiteral("MSGTXT_6")) + QStringLiteral(" '") + server + QLatin1Char('\''));
        Trace(QStringLiteral("TF_ServerLogin.btnCONNECTClick: Save server to reg"));
        SaveServerToRegistry(server);
        SaveUserToRegistry(login);
        Trace(QStringLiteral("TF_ServerLogin.btnCONNECTClick: Server saved to reg"));
        G().CurrentUser = login;
        // Only a successful login clears the password; after a failure it stays in the field for
        // another try.
        edPWD->clear();
        hide();
        Trace(QStringLiteral("TF_ServerLogin.btnCONNECTClick: Set current user in status bar"));
        // The main window may be absent; the login still counts and loggedIn is emitted all the
        // same.
        if (F_MDI) {
            F_MDI->setUserPanel(G().CurrentUser);
            F_MDI->setEnabled(true);
            F_MDI->activateWindow();
            Trace(QStringLiteral("TF_ServerLogin.btnCONNECTClick: ShowDataBases start"));
            F_MDI->ShowDataBases();
            Trace(QStringLiteral("TF_ServerLogin.btnCONNECTClick: ShowDataBases done"));
            Trace(QStringLiteral("TF_ServerLogin.btnCONNECTClick: UserLoggedIn"));
            F_MDI->UserLoggedIN();
            F_MDI->SelCurrDB()->setFocus();
        }
        emit loggedIn();
        Trace(QStringLiteral("TF_ServerLogin.btnCONNECTClick: Done"));
    } else {
        SignalBeep(0);
        // The reason is shown where the user looks: in the login window itself.
        SetInfo(m_failure.isEmpty() ? GetMsg(QStringLiteral("MSGTXT_6b")) : m_failure);
    }
    Trace(QStringLiteral("TF_ServerLogin.btnCONNECTClick: Unlock edits"));
    LockEdits(false);
}

// Returns true only if the shared connection is open at the end. Exceptions from the preparation
// and from the opening end in the catch-all below, so callers see just false and the text in
// m_failure.
bool TF_ServerLogin::ServerConnect(const QString& server, const QString& user, const QString& password) {
    // Cleared before the empty-server return, or that case would show the reason of an earlier
    // attempt.
    m_failure.clear();
    if (server.isEmpty())
        return false;
    SetInfo(GetMsg(QStringLiteral("MSGTXT_6c")));
    SetStatusText(QStringLiteral("..."));
    Trace(QStringLiteral("TF_ServerLogin.ServerConnect: Execute thread"));
    AnimateConnecting(true);
    Delay(100);
    G().CurrentDB = QStringLiteral("MASTER");
    const ServicePassword sp = ApplyServiceMode(ServiceNumber, password);
    bool connected = false;
    Info->setToolTip(QString());
    try {
        // An already open connection is treated as a failed login and is left open.
        if (MyDB->AdoConn1().isOpen())
            throw ELoginFailure(QStringLiteral("MSGTXT_10"));
        // Starting the private server and reaching the host may take a while: that runs on a worker thread
        // while the window stays responsive. The worker touches no widget.
        struct Outcome {
            ConnectParams params;
            std::exception_ptr error;
        };
        // The worker's lambda and this function share ownership of the result. The worker writes
        // it, and it is read here only after wait() has returned, so it needs no lock.
        auto outcome = std::make_shared<Outcome>();
        const QString base = m_localBaseDir;
        // The inputs are captured by value, including the base directory copied from the member,
        // so the worker never reads the window's fields.
        QThread* worker = QThread::create([outcome, server, user, pw = sp.password, base] {
            // An exception leaving the thread function would end the program, so it is stored and
            // thrown again on the GUI thread.
            try {
                outcome->params = PrepareConnection(server, user, pw, base);
            } catch (...) {
                outcome->error = std::current_exception();
            }
        });
        QEventLoop wait;
        // Connected before the start so that the signal can't be missed. The quit is queued to
        // this thread, so a worker that ends between the isFinished test and exec still ends the
        // loop. User input is held back during the loop, while timers run on and move the bar.
        connect(worker, &QThread::finished, &wait, &QEventLoop::quit);
        worker->start();
        if (!worker->isFinished())
            wait.exec(QEventLoop::ExcludeUserInputEvents);
        // finished is emitted shortly before the thread really ends, and deleting a QThread that
        // still runs is fatal.
        worker->wait();
        delete worker;
        // Thrown only after the worker is deleted, so the error path does not leak it.
        if (outcome->error)
            std::rethrow_exception(outcome->error);
        ConnectParams p = outcome->params;
        p.applicationName = QStringLiteral("Kalvero") + sp.word;
        Trace(QStringLiteral("TF_ServerLogin.ServerConnect: Open connection"));
        MyDB->AdoConn1().open(p);
        connected = MyDB->AdoConn1().isOpen();
        SetStatusText(QStringLiteral("OK"));
    } catch (...) {
        // The reason is shown on the login window; the log keeps the server's own words.
        LogCaughtError(QStringLiteral("TF_ServerLogin.ServerConnect"), std::current_exception());
        const LoginFailureText f = ClassifyLoginError(std::current_exception());
        // The classification yields either a message key to look up or a ready text; the key wins
        // when there is one.
        const QString text = f.msgKey.isEmpty() ? f.text : GetMsg(f.msgKey);
        SetStatusText(text);
        Info->setToolTip(text);
        m_failure = text;
        connected = false;
    }
    Trace(connected ? QStringLiteral("TF_ServerLogin.ServerConnect: Connected")
                    : QStringLiteral("TF_ServerLogin.ServerConnect: UNConnected !!!"));
    // Reached after success and failure alike, because the catch-all lets nothing out; the
    // empty-server return comes before the animation starts.
    AnimateConnecting(false);
    Trace(QStringLiteral("TF_ServerLogin.ServerConnect: Thread stop"));
    return connected;
}

void TF_ServerLogin::CloseAppBeforeLogin() {
    Trace(QStringLiteral("CloseAppBeforeLogin"));
    // Set first, so that a close event arriving from now on is accepted instead of starting the
    // shutdown again.
    m_closing = true;
    setEnabled(false);
    Delay(100);
    SetStatusText(QStringLiteral("Zamykanie programu"));
    SetStatusText(QStringLiteral("OK"));
    Delay(100);
    Trace(QStringLiteral("CloseAppBeforeLogin: Application.Terminate"));
    QCoreApplication::exit(0);
}

void TF_ServerLogin::closeEvent(QCloseEvent* event) {
    // A hidden window, as after a login, just closes. Closing the visible one means giving up the
    // login, so the event is refused and the program ends through CloseAppBeforeLogin.
    if (m_closing || !isVisible()) {
        event->accept();
        return;
    }
    event->ignore();
    CloseAppBeforeLogin();
}

} // namespace kalvero
