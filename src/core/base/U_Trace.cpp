#include "U_Trace.h"

#include <QMutexLocker>
#include <QRecursiveMutex>

namespace kalvero {

namespace {
// A bound keeps a long session without a visible trace window from growing without limit.
constexpr int MaxBufferedLines = 20000;

QRecursiveMutex g_mutex; // a viewer may write to the trace itself
QStringList g_buffer;
TraceViewer g_viewer;
} // namespace

void Trace(const QString& line) {
    QMutexLocker lock(&g_mutex);
    if (g_viewer) {
        // Lines kept while the viewer was hidden go first, as one block.
        if (!g_buffer.isEmpty() && g_viewer(g_buffer.join(QLatin1Char('\n'))))
            g_buffer.clear();
        if (g_buffer.isEmpty() && g_viewer(line))
            return;
    }
    g_buffer << line;
    if (g_buffer.size() > MaxBufferedLines)
        g_buffer.remove(0, g_buffer.size() - MaxBufferedLines);
}

void SetTraceViewer(TraceViewer viewer) {
    QMutexLocker lock(&g_mutex);
    g_viewer = std::move(viewer);
}

QStringList TraceBuffer() {
    QMutexLocker lock(&g_mutex);
    return g_buffer;
}

void ClearTraceBuffer() {
    QMutexLocker lock(&g_mutex);
    g_buffer.clear();
}

} // namespace kalvero
