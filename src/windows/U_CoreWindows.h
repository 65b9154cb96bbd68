#pragma once

namespace kalvero {

// Gives the window manager the core's own work windows (notes, periods, templates, the stored menu, the
// password change) in place of their placeholders.
void InstallCoreWindows();

} // namespace kalvero
