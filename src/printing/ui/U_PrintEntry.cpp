#include "U_PrintEntry.h"

#include "FU_Dialog.h"
#include "FU_DrukEtykiet.h"
#include "FU_DrukParagon.h"
#include "FU_MDI.h"
#include "FU_Preview.h"
#include "FU_RepData.h"
#include "FU_TextPreview.h"
#include "FU_Wydruk.h"
#include "RU_DokMag.h"
#include "RU_Faktura.h"
#include "RU_FakturaD.h"
#include "RU_FakturaRR.h"
#include "RU_Gwarancja.h"
#include "RU_Inw.h"
#include "RU_Kartoteki.h"
#include "RU_Nota.h"
#include "RU_PR_Dokument.h"
#include "RU_PR_SpecIlosc.h"
#include "RU_Paragon.h"
#include "RU_Wplaty.h"
#include "U_Common.h"
#include "U_FrameServices.h"
#include "U_Globals.h"
#include "U_Languages.h"
#include "U_MyDB.h"
#include "U_MyReport.h"
#include "U_RegPrefs.h"
#include "U_SysExceptions.h"
#include "U_WinManager.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrinter>
#include <QPrinterInfo>

namespace kalvero {

TPrintFlags& PrintFlags() {
    static TPrintFlags f;
    return f;
}

TPrintingSeams& PrintingSeams() {
    static TPrintingSeams s;
    return s;
}

namespace {

// Clears a flag however the step ends.
struct FlagGuard {
    bool& flag;
    explicit FlagGuard(bool& f) : flag(f) { flag = true; }
    ~FlagGuard() { flag = false; }
};

bool runChecks() {
    if (PrintingSeams().checks)
        return PrintingSeams().checks();
    return CheckDatabaseSelected() && CheckWarehouseSelected() && CheckPrinterInstalled();
}

bool templateWindowTook(bool preview, const TReportRequest& request) {
    return PrintingSeams().templateWindow && PrintingSeams().templateWindow(preview, request);
}

void afterPreview() {
    if (!MyReport)
        return;
    if (!MyReport->RaportXML.isEmpty() &&
        MyReport->RaportXML.ParamClass.compare(QLatin1String("TF_IntrastatXML"), Qt::CaseInsensitive) == 0 &&
        PrintingSeams().showIntrastat)
        PrintingSeams().showIntrastat();
}

// The dispatch with its preview or print; the report is unloaded also after a failure, which then goes
// to the program's error handler, so the next print starts clean.
void dispatch(bool preview, const QString& caption, const QString& name, const TReportRequest& asked) {
    try {
        MyReport->Run(caption, name, asked);
        if (MyReport->Current && MyReport->Current->IsLoaded()) {
            if (preview)
                MyReport->Current->Preview();
            else
                MyReport->Current->Print(MyReport->Copies);
        }
    } catch (...) {
        MyReport->UnloadCurrent();
        HandleException(nullptr, std::current_exception());
        return;
    }
    MyReport->UnloadCurrent();
}

} // namespace

void DoPrint(const QString& reportName, const QString& ownerClass) {
    DoPrint(reportName, TReportRequest::ForOwner(ownerClass));
}

void DoPrint(const QString& reportName, const TReportRequest& asked) {
    TPrintFlags& f = PrintFlags();
    if (f.PrintBusy || !MyReport)
        return;
    FlagGuard busy(f.PrintBusy);
    if (f.PrintRunning || f.PreviewRunning)
        return;
    // The window fills the request once, here; the template window, the dispatcher and the fiscal printer read it.
    const TReportRequest request = MyReport->FillRequest(asked);
    if (templateWindowTook(false, request))
        return;
    if (!runChecks())
        return;
    FlagGuard running(f.PrintRunning);
    dispatch(false, QStringLiteral("Drukowanie"), reportName, request);
}

void DoPreview(const QString& reportName) {
    TPrintFlags& f = PrintFlags();
    if (f.PrintBusy || !MyReport)
        return;
    FlagGuard busy(f.PrintBusy);
    SetPreviewPrintHook(PrintFromPreview);
    if (f.PreviewRunning)
        return;
    if (!runChecks())
        return;
    const TReportRequest request = MyReport->FillRequest(TReportRequest::ForOwner(NoFormClass));
    if (!templateWindowTook(true, request)) {
        FlagGuard running(f.PreviewRunning);
        dispatch(true, QStringLiteral("Podgląd wydruku"), reportName, request);
    }
    afterPreview();
}

void DoPreviewReport(const TReportItem& row) {
    TPrintFlags& f = PrintFlags();
    if (!MyReport)
        return;
    // The parameter window comes back after each preview until the user leaves "zamknij" ticked.
    for (;;) {
        SetPreviewPrintHook(PrintFromPreview);
        if (f.PreviewRunning)
            return;
        if (!runChecks())
            return;
        // Each preview is a print of its own: its request is filled once for it.
        const TReportRequest request = MyReport->FillRequest(TReportRequest::ForOwner(NoFormClass));
        if (templateWindowTook(true, request))
            break;
        {
            FlagGuard running(f.PreviewRunning);
            dispatch(true, QStringLiteral("Podgląd wydruku"), row.Nazwa, request);
        }
        if (MyReport->RepDataZamknij)
            break;
    }
    afterPreview();
}

void DoPreviewForm(const QString& formClass, const TReportRequest& request) {
    TPrintFlags& f = PrintFlags();
    if (!MyReport || f.PrintBusy || f.PreviewRunning || f.PrintRunning)
        return;
    FlagGuard running(f.PreviewRunning);
    SetPreviewPrintHook(PrintFromPreview);
    TMyReport& r = *MyReport;
    try {
        // The form reads what the window filled, as a dispatched print's forms do, and nothing else.
        r.Request = request;
        r.Params = request.Params;
        r.Kierunek = request.Kierunek;
        r.ReportName = r.ReportNameOf(formClass);
        r.CopyCaption.clear();
        r.Copies = 1;
        r.SelectEngine(0);
        r.QR->Load(formClass, r.ReportName, 1);
        r.QR->Preview();
    } catch (...) {
        r.UnloadCurrent();
        HandleException(nullptr, std::current_exception());
        return;
    }
    r.UnloadCurrent();
}

void PrintFromPreview() {
    if (MyReport && MyReport->Current)
        MyReport->Current->Print(MyReport->Copies);
}

bool PrintFiscalReceipt(const TReportRequest& request) {
    // The window that prints a sales document names it in the request; which window it is does not matter.
    if (request.SalesUid.isEmpty())
        return false;
    const QString& type = request.SalesType;
    if ((type == QLatin1String("Paragon") || type == QLatin1String("FaVatPar")) && request.UsesFiscalPrinter() &&
        PrintingSeams().fiscalReceipt)
        return PrintingSeams().fiscalReceipt(request.SalesUid);
    return false;
}

void BuildReportMenu(QMenu* zestawienia) {
    if (!zestawienia || !MyReport)
        return;
    zestawienia->clear();
    for (int g = 1; !MyReport->GroupCaption(g).isEmpty(); ++g) {
        const QString groupName = MyReport->GroupName(g);
        const QString groupCaption = GetText(QStringLiteral("F_MDI_") + groupName);
        // A group captioned by a single dash has no name to show: it is a plain separator line (no submenu that a
        // pointer could open as "-") and its statements follow it in "Zestawienia" itself, so none is out of reach.
        QMenu* target = zestawienia;
        if (groupCaption.trimmed() == QLatin1String("-")) {
            zestawienia->addSeparator()->setObjectName(groupName);
        } else {
            target = zestawienia->addMenu(groupCaption);
            target->setObjectName(groupName);
            target->menuAction()->setObjectName(groupName);
        }
        // Every row of the group gets its item, in menu order, numbered as shown: rows may share a position or
        // leave positions out, and a statement must not be hidden by either.
        int shown = 0;
        for (const TReportItem* row : ReportRowsOfGroup(g)) {
            const int rowNo = int(row - &ReportRegistry()[0]) + 1;
            ++shown;
            const QString itemName = row->MenuName;
            QString caption = GetText(QStringLiteral("F_MDI_") + itemName);
            if (caption.trimmed().isEmpty())
                caption = QStringLiteral("%1. %2").arg(shown).arg(row->Nazwa);
            QAction* a = target->addAction(caption);
            a->setObjectName(itemName);
            a->setProperty("Tag", rowNo);
            QObject::connect(a, &QAction::triggered, a, [rowNo] {
                // Statements are always previewed first and printed from the preview.
                if (rowNo > 0 && CheckDatabaseSelected() && CheckWarehouseSelected())
                    DoPreviewReport(ReportRegistry()[rowNo - 1]);
            });
        }
    }
}

namespace {

QWidget* activeWork() {
    if (!F_MDI)
        return nullptr;
    QMdiSubWindow* sub = F_MDI->mdiArea()->activeSubWindow();
    return sub ? sub->widget() : nullptr;
}

} // namespace

bool PrintGraphic(const report::TPreparedReport& p, int copies) {
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        // No printer on this computer: the document is written as a PDF of the session's folder instead.
        const QString file =
            QDir(WritableProgramSubDir(QStringLiteral("Wydruki")))
                .filePath(
                    QStringLiteral("Wydruk_%1.pdf").arg(Clock::now().toString(QStringLiteral("yyyyMMdd_HHmmss_zzz"))));
        if (!report::WritePdf(p, file)) {
            ShowDialog(dkBlad, QStringLiteral("\r\nNie można zapisać pliku ") + file, dbZamknij, nullptr, 0,
                       QStringLiteral("0"), true);
            return false;
        }
        ShowDialog(dkInformacja,
                   QStringLiteral("\r\nBrak drukarki w systemie. Dokument zapisano jako PDF:\r\n") +
                       QDir::toNativeSeparators(file),
                   dbZamknij, nullptr, 0, QStringLiteral("NO BEEP"), true);
        return true;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(p.title);
    printer.setCopyCount(std::max(1, copies));
    printer.setFullPage(true);
    return p.paintTo(printer);
}

namespace {

bool printText(const report::TTextOutput& out, int) {
    // The raw queue of text printouts; without one the job is kept as a file of the session's folder.
    const QString queue = ReadRegValue(QStringLiteral("WinPrefs\\prReport"), QStringLiteral("Printer"));
    const QString folder = WritableProgramSubDir(QStringLiteral("Wydruki"));
    const QString file = QDir(folder).filePath(
        QStringLiteral("Wydruk_%1.prn").arg(Clock::now().toString(QStringLiteral("yyyyMMdd_HHmmss_zzz"))));
    QString error;
    const bool ok = report::SendRaw(out.bytes, queue == PrefsOperationError ? QString() : queue, file, error);
    if (!ok)
        ShowDialog(dkBlad, QStringLiteral("\r\n") + error, dbZamknij, nullptr, 0, QStringLiteral("0"), true);
    return ok;
}

// The main window's print and preview commands.
class TPrintServices : public TFrameServices {
public:
    bool print() override {
        DoPrint(QString(), NoFormClass);
        return true;
    }
    bool preview() override {
        DoPreview(QString());
        return true;
    }
};

TPrintServices& printServices() {
    static TPrintServices services;
    return services;
}

// The program's report dispatcher: it reads through the data module's connection and previews in modal windows.
TMyReport& programReport() {
    static TMyReport report;
    return report;
}

} // namespace

void InstallPrinting() {
    RegisterReceiptPrintouts();
    RegisterInvoicePrintouts();
    RegisterStockDocumentPrintouts();
    RegisterRRPrintouts();
    RegisterTextDocumentPrintouts();
    RegisterPaymentPrintouts();
    RegisterDefinableInvoices();
    RegisterWarrantyPrintouts();
    RegisterMasterRecordPrintouts();
    RegisterNotePrintouts();
    RegisterQuantitySpecPrintouts();
    RegisterInwPrintouts();
    RegisterRepDataWindow();
    RegisterDrukEtykietWindow();
    PrintingSeams().templateWindow = [](bool preview, const TReportRequest& asked) {
        return PokazOknoWydruku(preview, asked);
    };
    // Sales documents of the receipt kinds go to the fiscal printer before their paper printout.
    PrintingSeams().fiscalReceipt = [](const QString& uid) { return DrukujParagonFiskalny(uid); };
    WydrukOutputs().fiscalReceipt = [](const QString& uid) {
        return PrintingSeams().fiscalReceipt && PrintingSeams().fiscalReceipt(uid);
    };
    TMyReport& report = programReport();
    MyReport = &report;
    if (MyDB)
        report.Conn = &MyDB->AdoConn1();
    TMyReportHooks& h = report.Hooks;
    h.activeClassName = [] { return activeWork() ? FormClassOf(activeWork()) : QString(); };
    h.activeCaption = [] { return activeWork() ? activeWork()->windowTitle() : QString(); };
    h.activeSource = []() -> IReportSource* { return dynamic_cast<IReportSource*>(activeWork()); };
    h.message = [](int kind, const QString& text, const QString& sound) {
        ShowDialog(kind, text, dbZamknij, nullptr, 0, sound, true);
    };
    h.status = [](const QString& text) { SetStatusText(text); };
    h.runParamWindow = [](const QString& caption) { RunRepData(caption); };
    h.printFiscalReceipt = PrintFiscalReceipt;
    h.previewGraphic = [](const report::TPreparedReport& p) { ShowPreview(p); };
    h.printGraphic = PrintGraphic;
    h.previewText = [](const report::TTextOutput& out) { ShowTextPreview(out); };
    h.printText = printText;
    h.designText = [](TMyReport_PR& pr) { ShowTemplateEditor(pr); };
    SetPreviewPrintHook(PrintFromPreview);

    if (F_MDI) {
        if (QAction* z = F_MDI->menuItem(QStringLiteral("menuZestawienia")))
            BuildReportMenu(z->menu());
        RegisterFrameServices(&printServices());
    }
}

void UninstallPrinting() {
    TMyReport& report = programReport();
    report.UnloadCurrent();
    report.Conn = nullptr;
    report.Hooks = TMyReportHooks();
    if (MyReport == &report)
        MyReport = nullptr;
    PrintingSeams() = TPrintingSeams();
    WydrukOutputs().fiscalReceipt = nullptr;
    SetPreviewPrintHook(nullptr);
    UnregisterFrameServices(&printServices());
}

} // namespace kalvero
