#include "U_FkWindows.h"

#include "FU_AlgTranFK.h"
#include "FU_ImportZFK.h"
#include "FU_TranFK.h"
#include "RU_TranFKProt.h"

namespace kalvero {

void InstallTranFKWindows() {
    RegisterFkReports();
    InstallTranFKWindow();
    InstallAlgTranFKWindows();
    InstallImportZFKWindows();
}

} // namespace kalvero
