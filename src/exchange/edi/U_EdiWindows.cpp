#include "U_EdiWindows.h"

#include "FU_IntrastatXML.h"

namespace kalvero {

void InstallEdiWindows() {
    InstallIntrastatXMLWindow();
}

} // namespace kalvero
