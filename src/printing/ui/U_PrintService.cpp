/*
 * Joins the print service interface to the print entry points. Print passes no report name to
 * DoPrint, while Preview names the form for DoPreviewForm. The single service object is static, so
 * its pointer stays valid after registration.
 */
#include "U_PrintService.h"

#include "U_PrintEntry.h"
#include "U_ReportSource.h"

namespace kalvero {

namespace {

class TProgramPrintService : public IPrintService {
public:
    void Print(const TReportRequest& request) override { DoPrint(QString(), request); }
    void Preview(const QString& formClass, const TReportRequest& request) override {
        DoPreviewForm(formClass, request);
    }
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
