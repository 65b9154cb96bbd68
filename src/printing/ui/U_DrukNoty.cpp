/*
 * Previews a correcting note, chosen by its id, through the shared report object.
 */
#include "U_DrukNoty.h"

#include "FU_Preview.h"
#include "U_MyReport.h"
#include "U_PrintEntry.h"
#include "U_SysExceptions.h"

namespace kalvero {

void PokazWydrukNoty(int idNoty) {
    TPrintFlags& f = PrintFlags();
    // The parameters and engine of MyReport are shared, so a request made while another print or
    // preview runs is dropped silently.
    if (!MyReport || f.PrintBusy || f.PreviewRunning || f.PrintRunning)
        return;
    f.PreviewRunning = true;
    SetPreviewPrintHook(PrintFromPreview);
    TMyReport& r = *MyReport;
    try {
        r.Params.Clear();
        r.Params.SetValue(QStringLiteral("IDNoty"), idNoty);
        r.ReportName = QStringLiteral("Nota korygująca");
        r.CopyCaption.clear();
        r.Copies = 1;
        r.SelectEngine(0);
        r.QR->Load(QStringLiteral("TR_Nota"), r.ReportName, 1);
        r.QR->Preview();
    } catch (...) {
        HandleException(nullptr, std::current_exception());
    }
    // Reached after a caught exception too; a PreviewRunning left set would turn away later calls.
    r.UnloadCurrent();
    f.PreviewRunning = false;
}

} // namespace kalvero
