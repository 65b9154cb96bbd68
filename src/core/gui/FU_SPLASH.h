#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;
class QProgressBar;

namespace kalvero {

// The start-up window: a picture, a status line on a progress bar and a timer that closes it.
class TF_SPLASH : public QWidget {
    Q_OBJECT
public:
    explicit TF_SPLASH(QWidget* parent = nullptr);
    void setStatus(const QString& text);
    QString status() const;
    void incProgress();
    QTimer* Timer() { return &m_timer; }
    // From now on a key or a click makes the splash go at the next tick.
    void armTimer();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void skip();
    QLabel* m_picture;
    QProgressBar* m_bar;
    QTimer m_timer;
};

// Null while no splash window exists.
extern TF_SPLASH* F_SPLASH;

void SplashSetText(const QString& text);
void SplashIncProgress();

} // namespace kalvero
