/*
 * Draws the start-up window and lets other code report progress through it. The free functions at
 * the end go through the F_SPLASH pointer and do nothing while it is null, so callers need not
 * check whether the window exists. One bar carries both reports: its format string is the status
 * line and its value counts the steps. The window's own timer is idle until armTimer starts it,
 * and its timeout removes the window.
 */
#include "FU_SPLASH.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace kalvero {

TF_SPLASH* F_SPLASH = nullptr;

namespace {
QPixmap splashPicture(const QSize& size) {
    QPixmap pm(size);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    g.setColorAt(1, QColor(0x2e, 0x86, 0xab));
    QPainter p(&pm);
    p.fillRect(pm.rect(), g);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPointSize(20);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 20, size.width(), 40), Qt::AlignCenter, QStringLiteral("Kalvero Magazynowy"));
    f.setPointSize(10);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(0, 70, size.width(), 40), Qt::AlignCenter, QStringLiteral("Gospodarka magazynowa i sprzedaż"));
    return pm;
}
} // namespace

TF_SPLASH::TF_SPLASH(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("F_SPLASH"));
    setFixedSize(377, 196);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Image"));
    m_picture->setPixmap(splashPicture(QSize(377, 170)));
    lay->addWidget(m_picture);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("PBar"));
    m_bar->setRange(0, 12);
    m_bar->setValue(0);
    m_bar->setTextVisible(true);
    m_bar->setAlignment(Qt::AlignCenter);
    m_bar->setFormat(QStringLiteral("OK"));
    m_bar->setFixedHeight(26);
    lay->addWidget(m_bar);
    m_timer.setInterval(2000);
    m_timer.setSingleShot(true);
    // The pointer is cleared before the deferred deletion, so a later SplashSetText or
    // SplashIncProgress can't reach a dying window; the test leaves a pointer to another splash
    // alone.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (F_SPLASH == this)
            F_SPLASH = nullptr;
        deleteLater();
    });
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TF_SPLASH::setStatus(const QString& text) {
    m_bar->setFormat(text);
    // Painted at once, because start-up work may keep the event loop from delivering a paint
    // event.
    m_bar->repaint();
}

QString TF_SPLASH::status() const {
    return m_bar->format();
}

void TF_SPLASH::incProgress() {
    // Stops at the maximum of 12, so a thirteenth step changes nothing.
    if (m_bar->value() < m_bar->maximum())
        m_bar->setValue(m_bar->value() + 1);
}

void TF_SPLASH::armTimer() {
    m_timer.start();
    setFocus();
}

// An interval cut before armTimer stays cut: the later start then waits 1 ms, not 2000.
void TF_SPLASH::skip() {
    // Only shortens the wait once the timer runs; before that the splash stays.
    m_timer.setInterval(1);
    if (m_timer.isActive())
        m_timer.start();
}

void TF_SPLASH::keyPressEvent(QKeyEvent*) {
    skip();
}
void TF_SPLASH::mousePressEvent(QMouseEvent*) {
    skip();
}

void SplashSetText(const QString& text) {
    if (F_SPLASH)
        F_SPLASH->setStatus(text);
}

void SplashIncProgress() {
    if (F_SPLASH)
        F_SPLASH->incProgress();
}

} // namespace kalvero
