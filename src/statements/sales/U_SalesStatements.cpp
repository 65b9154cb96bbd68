#include "U_SalesStatements.h"

#include "RU_Rejestry.h"
#include "RU_SprzAnalizy.h"

namespace kalvero {

void InstallSalesStatements() {
    statements::RegisterRegisterStatements();
    statements::RegisterSalesAnalyses();
}

} // namespace kalvero
