#pragma once

namespace kalvero {

// Registers the program's print service, through which the windows print and preview their documents. Called once
// at start, after the report dispatcher is installed.
void InstallPrintService();
// Takes the program's print service back, leaving one set by another hand in place.
void UninstallPrintService();

} // namespace kalvero
