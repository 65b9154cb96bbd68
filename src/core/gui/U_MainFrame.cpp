/*
 * Keeps one non-owning pointer to the main window; a frame being destroyed clears it only if it is
 * still the registered one.
 */
#include "U_MainFrame.h"

namespace kalvero {

namespace {
TMainFrame* g_frame = nullptr;
}

TMainFrame::~TMainFrame() {
    if (g_frame == this)
        g_frame = nullptr;
}

TMainFrame* MainFrame() {
    return g_frame;
}

void SetMainFrame(TMainFrame* frame) {
    g_frame = frame;
}

} // namespace kalvero
