#pragma once

namespace kalvero {

// Registers the Intrastat declaration file window and the EDI commands.
void InstallEdiWindows();

} // namespace kalvero
