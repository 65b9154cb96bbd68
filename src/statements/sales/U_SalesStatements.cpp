#include "U_SalesStatements.h"

#include "RU_Rejestry.h"

namespace kalvero {

void InstallSalesStatements() {
    statements::RegisterRegisterStatements();
}

} // namespace kalvero
