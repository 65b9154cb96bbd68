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

IPrintService* PrintService() {
    return service();
}

void SetPrintService(IPrintService* s) {
    service() = s;
}

} // namespace kalvero
