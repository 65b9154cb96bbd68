/*
 * Prepares a print request from what the caller asked and what the window adds, and keeps the
 * current print service in one static pointer shared by its getter and setter.
 */
#include "U_ReportSource.h"

#include "U_Globals.h"

namespace kalvero {

namespace {
IPrintService*& service() {
    static IPrintService* s = nullptr;
    return s;
}
} // namespace

bool TReportRequest::UsesFiscalPrinter() const {
    return Fiscal && G().UzyjDrukarkiFiskalnej;
}

TReportRequest FillReportRequest(const TReportRequest& asked, const IReportSource* window, const QString& windowClass,
                                 int currentMag) {
    TReportRequest r = asked;
    r.CurrentMag = currentMag;
    r.Window = window ? window->ReportOwnerClass() : windowClass;
    // Runs after the presets, so the window finds CurrentMag and Window already set.
    if (window)
        window->FillReportParams(r);
    r.Filled = true;
    return r;
}

IPrintService* PrintService() {
    return service();
}

void SetPrintService(IPrintService* s) {
    service() = s;
}

} // namespace kalvero
