#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace kalvero {

// The program's trace list: every step writes a line. Lines wait in a buffer until a viewer (the trace
// window) takes them; the viewer returns false when it cannot show a line now, and the line stays buffered.
using TraceViewer = std::function<bool(const QString& text)>;

void Trace(const QString& line);
// Installs the viewer (or removes it with an empty function). Buffered lines are not sent until the next line.
void SetTraceViewer(TraceViewer viewer);
// The lines still waiting for a viewer, oldest first.
QStringList TraceBuffer();
void ClearTraceBuffer();

} // namespace kalvero
