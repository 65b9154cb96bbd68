#pragma once

namespace kalvero {

// Loads the fiscal-printer library from beside the program and binds its functions, telling the user in a
// message box when the library or one of its functions is missing; start-up goes on in every case. Then gives
// the settings window the printer behind the library.
void InitFiscalPrinter();
// At the end of the run.
void DoneFiscalPrinter();
// Gives the settings window the printer behind the library (without loading it).
void InstallFiscalPrinter();

} // namespace kalvero
