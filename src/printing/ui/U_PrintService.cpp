#include "U_PrintService.h"

#include "RU_Inw.h"
#include "U_DrukNoty.h"
#include "U_PrintEntry.h"
#include "U_ReportSource.h"

namespace kalvero {

namespace {

class TProgramPrintService : public IPrintService {
public:
    void Print(const TReportRequest& request) override { DoPrint(QString(), request); }
    void PreviewNote(int idNoty) override { PokazWydrukNoty(idNoty); }
    void PreviewStocktaking(const QString& formClass, int inwId) override { PodgladRaportuInw(formClass, inwId); }
};

TProgramPrintService& programService() {
    static TProgramPrintService service;
    return service;
}

} // namespace

void InstallPrintService() {
    SetPrintService(&programService());
}

void UninstallPrintService() {
    if (PrintService() == &programService())
        SetPrintService(nullptr);
}

} // namespace kalvero
