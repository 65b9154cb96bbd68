/*
 * Shows the program's trace lines in a small window that stays on top, or keeps them until that
 * window can show them. The constructor registers a viewer that hands each line to the shared
 * list, which prints it while the window is visible and buffers it otherwise. Destroying the
 * window clears the global pointer and removes the viewer.
 */
#include "FU_DebugWin.h"

#include "U_Globals.h"
#include "U_Trace.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace kalvero {

TF_DebugWin* F_DebugWin = nullptr;

TF_DebugWin::TF_DebugWin(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("F_DebugWin"));
    setWindowTitle(QStringLiteral("Debug"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* lay = new QVBoxLayout(this);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo"));
    m_memo->setReadOnly(true);
    lay->addWidget(m_memo);
    auto* clear = new QPushButton(QStringLiteral("clear"), this);
    clear->setObjectName(QStringLiteral("btnClear"));
    lay->addWidget(clear);
    connect(clear, &QPushButton::clicked, this, &TF_DebugWin::Clear);
    resize(420, 600);
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().width() - width() - 8, 80);
    m_since.start();
    // Every trace line of the program reaches the window's list, which buffers it while the window is hidden.
    SetTraceViewer([](const QString& line) {
        DebugList().Add(line);
        return true;
    });
    connect(this, &QObject::destroyed, [] {
        F_DebugWin = nullptr;
        SetTraceViewer({});
    });
    if (HasSwitch(QStringLiteral("/D")))
        show();
}

void TF_DebugWin::AddLine(const QString& text) {
    // restart() returns the milliseconds since the previous restart, so the figure is the gap
    // since the last line or Clear(), not a time of day.
    m_memo->appendPlainText(QStringLiteral("+%1ms. %2").arg(m_since.restart()).arg(text));
}

void TF_DebugWin::AddBlock(const QString& text) {
    m_memo->appendPlainText(text);
}

void TF_DebugWin::Clear() {
    m_memo->clear();
    m_since.restart();
}

QString TF_DebugWin::text() const {
    return m_memo->toPlainText();
}

void TF_DebugList::Add(const QString& line) {
    if (F_DebugWin && F_DebugWin->isVisible()) {
        // Lines kept while the window was hidden go in first, as one block without time gaps, so
        // the order of arrival holds.
        if (!m_buffer.isEmpty()) {
            F_DebugWin->AddBlock(m_buffer.join(QLatin1Char('\n')));
            m_buffer.clear();
        }
        F_DebugWin->AddLine(line);
        return;
    }
    m_buffer.append(line);
    // With 5000 lines kept, one more makes 5001 and the oldest is dropped.
    if (m_buffer.size() > MaxBuffered)
        m_buffer.removeFirst();
}

TF_DebugList& DebugList() {
    static TF_DebugList list;
    return list;
}

} // namespace kalvero
