/*
 * Calls the registration function of each sales statement group in turn and keeps no state of its
 * own; a unit whose function is not called here is not registered by this installer, so a new one
 * needs both its include and its call.
 */
#include "U_SalesStatements.h"

#include "RU_AnalizaDostaw.h"
#include "RU_Intrastat.h"
#include "RU_Naleznosci.h"
#include "RU_Rejestry.h"
#include "RU_SprzAnalizy.h"
#include "RU_SprzGrupy.h"
#include "RU_SprzInd.h"
#include "RU_SprzOkresy.h"
#include "RU_SprzTabele.h"
#include "RU_Wykazy.h"
#include "RU_ZestLasy.h"

namespace kalvero {

void InstallSalesStatements() {
    statements::RegisterRegisterStatements();
    statements::RegisterSalesAnalyses();
    statements::RegisterListStatements();
    statements::RegisterItemAnalyses();
    statements::RegisterReceivablesStatements();
    statements::RegisterGroupedSales();
    statements::RegisterDeliveryAnalysis();
    statements::RegisterPeriodAnalyses();
    statements::RegisterTimberStatements();
    statements::RegisterTableStatements();
    statements::RegisterIntrastatPrintout();
}

} // namespace kalvero
