/*
 * Implements two separate top-level windows, a help viewer and a timing list. The viewer wires two
 * buttons to a text browser and takes its caption from the page shown. The timing window gives
 * each slot a start, any number of steps and a stop: a step adds the time since the previous one
 * to the slot's total, and the stop writes that total and sorts the list. StartTimer has to come
 * first, as it sets the slot's tick, total and label. Start, step and stop do nothing while the
 * window is hidden.
 */
#include "FU_Help.h"

#include "U_Globals.h"
#include "U_WinPrefs.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kalvero {

TF_Help* F_Help = nullptr;
TF_Benchmark* F_Benchmark = nullptr;

TF_Help::TF_Help(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("F_Help"));
    setWindowTitle(QStringLiteral("Pomoc"));
    auto* lay = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* back = new QPushButton(QStringLiteral("poprzednia strona"), this);
    back->setObjectName(QStringLiteral("btnBack"));
    auto* fwd = new QPushButton(QStringLiteral("następna strona"), this);
    fwd->setObjectName(QStringLiteral("btnForward"));
    bar->addWidget(back);
    bar->addWidget(fwd);
    bar->addStretch();
    bar->addWidget(new QLabel(QStringLiteral("F1 - schowaj"), this));
    lay->addLayout(bar);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("Browser"));
    lay->addWidget(m_browser);
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(fwd, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        setWindowTitle(QStringLiteral("Pomoc - ładowanie..."));
        const QString title = m_browser->documentTitle();
        // A page without a title leaves plain "Pomoc"; one titled "Faktury" gives "Pomoc -
        // Faktury".
        setWindowTitle(title.isEmpty() ? QStringLiteral("Pomoc") : QStringLiteral("Pomoc - ") + title);
    });
}

void TF_Help::showEvent(QShowEvent* event) {
    LoadFormPosition(this, QStringLiteral("WinPrefs"), 100, 200);
    LoadFormSize(this, QStringLiteral("WinPrefs"), 100, 300);
    QWidget::showEvent(event);
}

void TF_Help::hideEvent(QHideEvent* event) {
    SaveFormPosition(this, QStringLiteral("WinPrefs"));
    SaveFormSize(this, QStringLiteral("WinPrefs"));
    QWidget::hideEvent(event);
}

TF_Benchmark::TF_Benchmark(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("F_Benchmark"));
    setWindowTitle(QStringLiteral("Benchmark"));
    auto* lay = new QVBoxLayout(this);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("ListView"));
    m_list->setColumnCount(3);
    m_list->setHeaderLabels({QStringLiteral("Operation"), QStringLiteral("Time (ms)"), QStringLiteral("ForSort")});
    // The hidden column holds the sort key that StopTimer orders the rows by.
    m_list->setColumnHidden(2, true);
    m_list->setRootIsDecorated(false);
    lay->addWidget(m_list);
    resize(360, 500);
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().width() - width() - 8, 80);
    if (HasSwitch(QStringLiteral("/B")))
        show();
}

// The caption identifies the row: a known caption gets its time and key overwritten, a new one
// adds a row. The icon is chosen only when the row is made.
void TF_Benchmark::setLine(const QString& caption, const QString& time, const QString& sortKey, bool total) {
    QTreeWidgetItem* item = nullptr;
    for (int i = 0; i < m_list->topLevelItemCount() && !item; ++i)
        if (m_list->topLevelItem(i)->text(0) == caption)
            item = m_list->topLevelItem(i);
    if (!item) {
        item = new QTreeWidgetItem(m_list);
        item->setText(0, caption);
        item->setIcon(0, style()->standardIcon(total ? QStyle::SP_ComputerIcon : QStyle::SP_ArrowRight));
    }
    item->setText(1, time);
    item->setText(2, sortKey);
}

void TF_Benchmark::StartTimer(int n, const QString& label) {
    if (!isVisible() || n < 0 || n >= Slots)
        return;
    Slot& s = m_slots[n];
    // One clock serves all slots and is started once, so the ticks of different timers share a
    // scale.
    if (!m_elapsed.isValid())
        m_elapsed.start();
    s.tick = m_elapsed.elapsed();
    s.total = 0;
    s.label = label;
    setLine(QStringLiteral("%1. Total: %2").arg(n).arg(label), QStringLiteral("------------"),
            QStringLiteral("%1  ").arg(n), true);
}

void TF_Benchmark::StepTimer(int n, const QString& text) {
    if (!isVisible() || n < 0 || n >= Slots)
        return;
    Slot& s = m_slots[n];
    // Example: a tick of 100 and steps at 130 and 150 give laps of 30 and 20, total 50. Without a
    // running clock the lap is 0.
    const qint64 now = m_elapsed.isValid() ? m_elapsed.elapsed() : s.tick;
    s.lap = now - s.tick;
    s.total += s.lap;
    s.tick = now;
    setLine(QStringLiteral(" %1").arg(text), QString::number(s.lap), QStringLiteral("%1 -").arg(n), false);
}

// Time after the last step is not counted, as the total is the sum of the laps. The caption must
// match StartTimer's, or a second total row would appear.
void TF_Benchmark::StopTimer(int n) {
    if (!isVisible() || n < 0 || n >= Slots)
        return;
    const Slot& s = m_slots[n];
    setLine(QStringLiteral("%1. Total: %2").arg(n).arg(s.label), QString::number(s.total),
            QStringLiteral("%1  ").arg(n), true);
    m_list->sortItems(2, Qt::AscendingOrder);
}

// Only the rows go; the slots keep their ticks and totals, so a timer under way continues and its
// rows come back.
void TF_Benchmark::ClearList() {
    m_list->clear();
}

} // namespace kalvero
