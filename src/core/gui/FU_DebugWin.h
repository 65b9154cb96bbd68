#pragma once

#include "U_Trace.h" // Trace(): passwords and other secrets never go there

#include <QElapsedTimer>
#include <QStringList>
#include <QWidget>

class QPlainTextEdit;

namespace kalvero {

// The trace window: a technician's view of what the program does, shown with the switch "/D".
class TF_DebugWin : public QWidget {
    Q_OBJECT
public:
    explicit TF_DebugWin(QWidget* parent = nullptr);
    void AddLine(const QString& text);
    void AddBlock(const QString& text);
    void Clear();
    QString text() const;

private:
    QPlainTextEdit* m_memo;
    QElapsedTimer m_since;
};

// The trace list: lines go to the trace window while it is visible and are kept (up to a bound) otherwise.
class TF_DebugList {
public:
    void Add(const QString& line);
    const QStringList& buffer() const { return m_buffer; }
    static constexpr int MaxBuffered = 5000;

private:
    QStringList m_buffer;
};

extern TF_DebugWin* F_DebugWin;
TF_DebugList& DebugList();

} // namespace kalvero
