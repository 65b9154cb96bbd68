/*
 * Single entry point that registers the production windows, their datasets and printouts, and adds
 * an operation to the stock-document window. It also runs both installers of the cost windows, so
 * a caller needs only this one.
 */
#include "U_ProductionWindows.h"

#include "FU_PP_ZamToZlec.h"
#include "FU_SelectPozDoZam.h"
#include "FU_TworzDokumentRozch.h"
#include "FU_tsl_NryZlecen.h"
#include "RU_Produkcja.h"
#include "U_MyDB.h"
#include "U_ProductionCostWindows.h"
#include "U_ProdukcjaDb.h"
#include "U_StockWindowHooks.h"
#include "U_WinManager.h"

namespace kalvero {

void InstallProductionWindows() {
    // The datasets of both groups are declared before any form class that uses them is registered.
    InstallProductionCostDataSets();
    RegisterAndDeclareDataSets(ProdukcjaDb::ZbioryZlecen());
    InstallFormClass(QStringLiteral("TF_tsl_NryZlecen"), QStringLiteral("ZLECENIA"),
                     [] { return new TF_tsl_NryZlecen; });
    // This class and the next two are registered with the name miSL_NryZlecen, while the orders
    // window itself goes without one.
    InstallFormClass(
        QStringLiteral("TF_TworzDokumentRozch"), QStringLiteral("Wybierz pozycje do rozchodu"),
        [] { return new TF_TworzDokumentRozch; }, QStringLiteral("miSL_NryZlecen"));
    InstallFormClass(
        QStringLiteral("TF_PP_ZamToZlec"), QStringLiteral("Realizacja zlecenia z zamówienia 1:1"),
        [] { return new TF_PP_ZamToZlec; }, QStringLiteral("miSL_NryZlecen"));
    InstallFormClass(
        QStringLiteral("TF_SelectPozDoZam"), QStringLiteral("Wybierz pozycje do zamówienia"),
        [] { return new TF_SelectPozDoZam; }, QStringLiteral("miSL_NryZlecen"));
    // The handler below uses only the document's identifier and ignores the widget it is given.
    InstallProductionCostWindows();

    // The stock-document window's raw materials by recipe for its current document.
    OperacjeDokumentuZewnetrzne().insert(QStringLiteral("miRozchodSurowcowDoPW"),
                                         [](QWidget*, const QString& dokUid) { PokazRozchodSurowcowDoPW(dokUid); });

    RegisterProductionPrintouts();
}

} // namespace kalvero
