#pragma once

class QApplication;

namespace kalvero {

// Installs every subsystem in floor order and joins the floors through their hooks: after it every window, printout
// and statement of the program is registered. The program runs it once the main window exists; tests run it to see
// the program whole.
void InstallProgram();

// Takes back what `InstallProgram` joined to the session it ran in: the print service and the report dispatcher,
// which read through the data module and open previews, and the hooks between the floors. The windows, printouts
// and statements stay registered. For a process that installs the program more than once: the tests.
void UninstallProgram();

// Starts the program: joins the libraries to the start-up (`InstallProgram` once the main window exists, the search
// window and the long-lived windows made at start), loads the fiscal printer's library before any window exists and
// runs until the program ends; returns its exit code.
int StartProgram(QApplication& app);

} // namespace kalvero
