/*
 * Registers the datasets of the cost calculations and the form classes of their windows. Each
 * class name comes with a title and a lambda that creates the window when called, so nothing is
 * built here.
 */
#include "U_ProductionCostWindows.h"

#include "FU_KalkC.h"
#include "FU_KosztyFK.h"
#include "FU_tsl_SzablonReceptury.h"
#include "U_MyDB.h"
#include "U_ProdukcjaDb.h"
#include "U_WinManager.h"

namespace kalvero {

void InstallProductionCostDataSets() {
    RegisterAndDeclareDataSets(ProdukcjaDb::ZbioryKalkulacji());
}

void InstallProductionCostWindows() {
    InstallFormClass(QStringLiteral("TF_KalkC"), QStringLiteral("Kalkulacje kosztowe wyrobów gotowych"),
                     [] { return new TF_KalkC; });
    // This window and TF_KosztyFK also pass the name KalkCenWG; the other two leave that argument
    // at its default.
    InstallFormClass(
        QStringLiteral("TF_KalkC1"), QStringLiteral("Filtrowanie pokazywanych kalkulacji kosztowych wyrobów gotowych"),
        [] { return new TF_KalkC1; }, QStringLiteral("KalkCenWG"));
    InstallFormClass(
        QStringLiteral("TF_KosztyFK"), QStringLiteral("Algorytmy przeniesienia kosztów z FK"),
        [] { return new TF_KosztyFK; }, QStringLiteral("KalkCenWG"));
    InstallFormClass(QStringLiteral("TF_tsl_SzablonReceptury"), QStringLiteral("Szablony receptur"),
                     [] { return new TF_tsl_SzablonReceptury; });
}

} // namespace kalvero
