#pragma once

namespace kalvero {

// Installs every subsystem in floor order and joins the floors through their hooks: after it every window, printout
// and statement of the program is registered. The program runs it once the main window exists; tests run it to see
// the program whole.
void InstallProgram();

} // namespace kalvero
