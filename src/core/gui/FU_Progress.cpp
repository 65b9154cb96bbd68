#include "FU_Progress.h"

#include "FU_MDI.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace kalvero {

TF_Progress* F_Progress = nullptr;
TF_StatusWindow* F_StatusWindow = nullptr;

TF_Progress::TF_Progress(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("F_Progress"));
    auto* lay = new QVBoxLayout(this);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar"));
    m_bar->setFormat(QStringLiteral("PROSZĘ CZEKAĆ..."));
    m_bar->setTextVisible(true);
    m_bar->setAlignment(Qt::AlignCenter);
    lay->addWidget(m_bar);
    resize(360, 48);
}

void TF_Progress::ShowProgress(int max, int kind) {
    struct Colours {
        const char* from;
        const char* to;
        const char* back;
    };
    static const Colours table[] = {{"red", "yellow", "navy"},
                                    {"blue", "aqua", "black"},
                                    {"green", "lime", "navy"},
                                    {"black", "white", "gray"},
                                    {"purple", "fuchsia", "navy"}};
    const Colours* c = nullptr;
    static const Colours done = {"green", "lime", "green"};
    if (kind >= 0 && kind <= 4)
        c = &table[kind];
    else if (kind == 100)
        c = &done;
    if (c) {
        m_bar->setStyleSheet(QStringLiteral("QProgressBar { background: %1; color: white; } QProgressBar::chunk { "
                                            "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %2, stop:1 "
                                            "%3); }")
                                 .arg(QLatin1String(c->back), QLatin1String(c->from), QLatin1String(c->to)));
        if (F_MDI)
            F_MDI->setEnabled(kind == 100);
    }
    m_bar->setRange(0, max);
    m_bar->setValue(0);
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    show();
    paintNow(kExposeWaitMs);
}

void TF_Progress::StepProgress() {
    m_bar->setValue(m_bar->value() + 1);
    paintNow(0);
}

// The bar is shown and stepped by a step that blocks the event loop until it ends, so the bar must be on the screen
// before the call returns. A repaint paints nothing until the widget is mapped, which it becomes only when the window
// system's exposure has been taken from the queue. The window's own exposed state is no guide: hidden and shown
// again at once (one step's bar closing, the next one's opening) it still tells the exposure from before the hide,
// while the widget is already unmapped. So until the widget is mapped (for at most `waitMs`), only the window
// system's events are taken, never the user's input.
void TF_Progress::paintNow(int waitMs) {
    const QDeadlineTimer deadline(waitMs);
    while (isVisible() && !testAttribute(Qt::WA_Mapped)) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
        if (testAttribute(Qt::WA_Mapped) || deadline.hasExpired())
            break;
        QThread::msleep(2);
    }
    repaint();
}

void TF_Progress::HideProgress() {
    m_bar->setValue(0);
    if (F_MDI)
        F_MDI->setEnabled(true);
    hide();
}

void TF_Progress::closeEvent(QCloseEvent* event) {
    event->ignore();
}

TF_StatusWindow::TF_StatusWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("F_StatusWindow"));
    setWindowTitle(QStringLiteral("Przetwarzanie..."));
    auto* lay = new QVBoxLayout(this);
    m_anim = new QLabel(this);
    m_anim->setObjectName(QStringLiteral("myAnimate"));
    m_anim->setAlignment(Qt::AlignCenter);
    lay->addWidget(m_anim);
    m_msg = new QLabel(QStringLiteral("Komunikat"), this);
    m_msg->setObjectName(QStringLiteral("lblMessage"));
    m_msg->setAlignment(Qt::AlignCenter);
    m_msg->setWordWrap(true);
    lay->addWidget(m_msg);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("myProgressBar"));
    m_bar->setRange(0, 100);
    m_bar->hide();
    lay->addWidget(m_bar);
    m_timer = new QTimer(this);
    m_timer->setInterval(120);
    connect(m_timer, &QTimer::timeout, this, &TF_StatusWindow::step);
    resize(340, 150);
}

// A small walking animation of eight frames stands in for the video clip.
void TF_StatusWindow::step() {
    static const char* frames[] = {"●○○○○○○○", "○●○○○○○○", "○○●○○○○○", "○○○●○○○○",
                                   "○○○○●○○○", "○○○○○●○○", "○○○○○○●○", "○○○○○○○●"};
    m_anim->setText(QString::fromUtf8(frames[m_frame]));
    m_frame = (m_frame + 1) % 8;
}

void TF_StatusWindow::FormShow() {
    m_frame = 0;
    step();
    m_timer->start();
    m_bar->hide();
    if (F_MDI)
        move(F_MDI->geometry().center() - rect().center());
    show();
}

void TF_StatusWindow::FormHide() {
    m_timer->stop();
    hide();
}

void TF_StatusWindow::UpdateMsg(const QString& text) {
    m_msg->setText(text);
}

void TF_StatusWindow::ProgressBarValues(int min, int max) {
    m_bar->setRange(min, max);
    m_bar->show();
}

void TF_StatusWindow::ProgressBarUpdate(int position) {
    m_bar->setValue(position);
}

QString TF_StatusWindow::message() const {
    return m_msg->text();
}

bool TF_StatusWindow::animating() const {
    return m_timer->isActive();
}

} // namespace kalvero
