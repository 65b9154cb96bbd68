/*
 * Calls the five registration functions in turn; a new group of list statements becomes available
 * once its function is called here too.
 */
#include "U_ListStatements.h"

#include "RU_AnObr.h"
#include "RU_Pozostale.h"
#include "RU_ZestDokumenty.h"
#include "RU_ZestProdukcja.h"
#include "RU_ZestZamowienia.h"

namespace kalvero {

void InstallListStatements() {
    statements::RegisterDocumentLists();
    statements::RegisterTurnoverAnalyses();
    statements::RegisterOtherLists();
    statements::RegisterProductionStatements();
    statements::RegisterOrderStatements();
}

} // namespace kalvero
