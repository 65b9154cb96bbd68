#pragma once

#include <QElapsedTimer>
#include <QWidget>

class QTextBrowser;
class QTreeWidget;

namespace kalvero {

// The help viewer: a browser with back and forward. No command opens it yet; its place is kept.
class TF_Help : public QWidget {
    Q_OBJECT
public:
    explicit TF_Help(QWidget* parent = nullptr);
    QTextBrowser* browser() const { return m_browser; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTextBrowser* m_browser;
};

extern TF_Help* F_Help;

// The timing window ("/B"): laps and totals of up to 1025 numbered timers.
class TF_Benchmark : public QWidget {
    Q_OBJECT
public:
    explicit TF_Benchmark(QWidget* parent = nullptr);
    void StartTimer(int n, const QString& label);
    void StepTimer(int n, const QString& text);
    void StopTimer(int n);
    void ClearList();
    QTreeWidget* list() const { return m_list; }
    static constexpr int Slots = 1025;

private:
    struct Slot {
        qint64 lap = 0;
        qint64 tick = 0; // milliseconds of m_elapsed at the last step
        qint64 total = 0;
        QString label;
    };
    void setLine(const QString& caption, const QString& time, const QString& sortKey, bool total);
    QTreeWidget* m_list;
    Slot m_slots[Slots];
    QElapsedTimer m_elapsed; // steps are timed on a clock no change of the date can move
};

extern TF_Benchmark* F_Benchmark;

} // namespace kalvero
