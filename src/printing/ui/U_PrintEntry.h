#pragma once

#include "U_ReportRegistry.h"
#include "U_ReportSource.h"

#include <QString>
#include <functional>

class QMenu;

namespace kalvero::report {
class TPreparedReport;
}

namespace kalvero {

// The print and preview entry points of every window. Each refuses to start while another print or
// preview runs, checks the database, warehouse and printer, gives the template print window the first
// chance, and otherwise runs the report dispatcher and previews or prints what it loaded.
void DoPrint(const QString& reportName, const QString& ownerClass = NoFormClass);
// The same with what the caller asks in `asked` (the report owner, the fiscal printer).
void DoPrint(const QString& reportName, const TReportRequest& asked);
void DoPreview(const QString& reportName = QString());
void DoPreviewReport(const TReportItem& row);
// Previews one report form at once over the request its window filled, without the parameter window (the print
// service's Preview); not while another print or preview runs. The form is freed after its preview.
void DoPreviewForm(const QString& formClass, const TReportRequest& request);
// The preview window's print button: the previewed report with the chosen copies and their marks.
void PrintFromPreview();
// Prints a laid-out document on the system's printer; with no printer on the computer it is written as a PDF of the
// session's "Wydruki" folder and the user is told where.
bool PrintGraphic(const report::TPreparedReport& p, int copies);
// Prints the fiscal receipt of the request's sales document when it is of a receipt kind and the request lets the
// fiscal printer take part; true when one was printed.
bool PrintFiscalReceipt(const TReportRequest& request);

struct TPrintFlags {
    bool PrintBusy = false;
    bool PreviewRunning = false;
    bool PrintRunning = false;
};
TPrintFlags& PrintFlags();

// The seams of the parts built elsewhere: the template print window (true when it took the request),
// the fiscal receipt of a sales document, and the Intrastat window that reads the "Plik XML" hand-over.
struct TPrintingSeams {
    std::function<bool(bool preview, const TReportRequest& asked)> templateWindow;
    std::function<bool(const QString& uid)> fiscalReceipt;
    std::function<void()> showIntrastat;
    // The checks before a print; the program's own by default.
    std::function<bool()> checks;
};
TPrintingSeams& PrintingSeams();

// Fills the main window's "Zestawienia" with the statement groups of the registry.
void BuildReportMenu(QMenu* zestawienia);

// Creates the program's report dispatcher with its hooks, registers the printouts, builds the report menu
// and joins the main window's print and preview commands. Called once at start.
void InstallPrinting();
// Takes back what `InstallPrinting` joined to the session: the dispatcher with its connection and windows, the
// seams, the preview's print button and the main window's commands. A process that installs the program more than
// once (the tests of the whole program) calls it in between, so that nothing prints through a data module that is
// gone or opens a preview nobody closes.
void UninstallPrinting();

} // namespace kalvero
