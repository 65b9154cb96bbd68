/*
 * Installs the Intrastat, export and import windows through their own install functions.
 */
#include "U_EdiWindows.h"

#include "FU_Export.h"
#include "FU_Import.h"
#include "FU_IntrastatXML.h"

namespace kalvero {

void InstallEdiWindows() {
    InstallIntrastatXMLWindow();
    InstallExportWindow();
    InstallImportWindow();
}

} // namespace kalvero
