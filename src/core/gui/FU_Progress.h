#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QTimer;

namespace kalvero {

// The wait bar over long data-module steps ("PROSZĘ CZEKAĆ..."); most kinds keep the main window disabled.
class TF_Progress : public QWidget {
    Q_OBJECT
public:
    explicit TF_Progress(QWidget* parent = nullptr);
    void ShowProgress(int max, int kind);
    void StepProgress();
    void HideProgress();
    QProgressBar* bar() const { return m_bar; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    static constexpr int kExposeWaitMs = 1000;
    void paintNow(int waitMs);
    QProgressBar* m_bar;
};

extern TF_Progress* F_Progress;

// The progress window of long imports and operations ("Przetwarzanie...").
class TF_StatusWindow : public QWidget {
    Q_OBJECT
public:
    explicit TF_StatusWindow(QWidget* parent = nullptr);
    void FormShow();
    void FormHide();
    void UpdateMsg(const QString& text);
    void ProgressBarValues(int min, int max);
    void ProgressBarUpdate(int position);
    QString message() const;
    QProgressBar* progressBar() const { return m_bar; }
    bool animating() const;

private:
    void step();
    QLabel* m_msg;
    QLabel* m_anim;
    QProgressBar* m_bar;
    QTimer* m_timer;
    int m_frame = 0;
};

extern TF_StatusWindow* F_StatusWindow;

} // namespace kalvero
