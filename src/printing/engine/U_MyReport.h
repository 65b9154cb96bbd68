#pragma once

#include "U_DbConnection.h"
#include "U_MyVarItems.h"
#include "U_PreparedReport.h"
#include "U_ReportEngine.h"
#include "U_ReportRegistry.h"
#include "U_ReportSource.h"
#include "U_TextReport.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kalvero {

class TMyReport;

// A report form: created by an engine adapter, reads its parameters from the dispatcher when it is
// made, and gives the engine its layout. Forms register their class name once at start.
class TReportForm {
public:
    virtual ~TReportForm() = default;
    // A form whose data could not be read has shown why and is neither previewed nor printed.
    virtual bool Failed() const { return false; }
};

// A graphic form: one report, or several printed together (a composite report).
class TGraphicReportForm : public TReportForm {
public:
    virtual std::vector<report::TReportLayout*> Layouts() = 0;
    // Texts that would print over each other are fitted to their controls' widths (TReportRenderer::fitTexts).
    virtual bool FitsTexts() const { return false; }
};

// A text-mode form.
class TTextReportForm : public TReportForm {
public:
    virtual report::TTextLayout& Layout() = 0;
};

using TReportFormFactory = std::function<std::unique_ptr<TReportForm>(TMyReport&)>;
void RegisterReportForm(const QString& className, TReportFormFactory factory);
bool IsReportFormRegistered(const QString& className);
std::unique_ptr<TReportForm> CreateReportForm(const QString& className, TMyReport& report);

// The text every form shows when its parameters cannot be read.
inline const QString ParamsErrorText = QStringLiteral("\r\nParametry wydruku nie zostały poprawnie ustalone !");

// An engine adapter. OnCopyCaption gets 0 original, 1 copy, 2 original-copy before each job.
class TMyReport_Interface {
public:
    virtual ~TMyReport_Interface() = default;
    std::function<void(int kind)> OnCopyCaption;
    // The last Load made a form that failed and has told the user why: nothing more is to be said.
    bool FailureShown = false;

    virtual bool IsLoaded() const { return false; }
    virtual void Preview() {}
    virtual void Print(int copies) { Q_UNUSED(copies); }
    virtual void Load(const QString& formClass, const QString& title, int copies) {
        Q_UNUSED(formClass);
        Q_UNUSED(title);
        Q_UNUSED(copies);
    }
    virtual void Unload() {}
    virtual bool LoadTemplate(const QString& fileName) {
        Q_UNUSED(fileName);
        return true;
    }
};

// The graphic engine: bands laid out on pages, previewed, printed and written to PDF.
class TMyReport_QR : public TMyReport_Interface {
public:
    explicit TMyReport_QR(TMyReport& owner) : m_owner(owner) {}
    ~TMyReport_QR() override { Unload(); }
    bool IsLoaded() const override { return Form != nullptr; }
    void Preview() override;
    void Print(int copies) override;
    void Load(const QString& formClass, const QString& title, int copies) override;
    void Unload() override;
    // Lays the loaded report out with the current copy mark.
    report::TPreparedReport Prepare();

    std::unique_ptr<TGraphicReportForm> Form;
    QString Title;
    int Copies = 1;

private:
    TMyReport& m_owner;
};

// The text engine: fixed-column pages sent as bytes to a raw queue or a file.
class TMyReport_PR : public TMyReport_Interface {
public:
    explicit TMyReport_PR(TMyReport& owner) : m_owner(owner) {}
    ~TMyReport_PR() override { Unload(); }
    bool IsLoaded() const override { return Form != nullptr; }
    void Preview() override;
    void Print(int copies) override;
    void Load(const QString& formClass, const QString& title, int copies) override;
    void Unload() override;
    bool LoadTemplate(const QString& fileName) override;

    std::unique_ptr<TTextReportForm> Form;
    QString TemplateFile; // the template loaded, for the designer
    QString Title;
    int Copies = 1;

private:
    TMyReport& m_owner;
};

// What the dispatcher needs from the windows above it. The printing windows install these at start;
// tests install their own.
struct TMyReportHooks {
    // The active work window: its class name (empty without one), caption and, when it can print, its source.
    std::function<QString()> activeClassName;
    std::function<QString()> activeCaption;
    std::function<IReportSource*()> activeSource;
    // The message dialog (kind, text, sound) with the close button, modal.
    std::function<void(int kind, const QString& text, const QString& sound)> message;
    std::function<void(const QString& text)> status;
    // Shows the parameter window with that caption and returns when it has closed.
    std::function<void(const QString& caption)> runParamWindow;
    // Prints the fiscal receipt of the request's sales document; true when one was printed.
    std::function<bool(const TReportRequest&)> printFiscalReceipt;
    // Outputs of the two engines.
    std::function<void(const report::TPreparedReport&)> previewGraphic;
    std::function<bool(const report::TPreparedReport&, int copies)> printGraphic;
    std::function<void(const report::TTextOutput&)> previewText;
    std::function<bool(const report::TTextOutput&, int copies)> printText;
    // The template designer of the text engine.
    std::function<void(TMyReport_PR&)> designText;
};

// The report dispatcher: reads the current document of the active window, offers that window's reports in
// the parameter window, and loads the chosen report form in one of the two engines.
class TMyReport {
public:
    TMyReport();
    ~TMyReport();

    TMyReportHooks Hooks;
    // The connection the report forms read through (the data module's in the program).
    DbConnection* Conn = nullptr;

    std::unique_ptr<TMyReport_QR> QR;
    std::unique_ptr<TMyReport_PR> PR;
    QString CopyCaption;
    QString Title;
    QString ReportName;
    QString ActiveClass; // class name of the active window at the start of the run, empty when none
    int Copies = 1;
    QString OwnerClass = NoFormClass;
    QStringList ReportsP;
    QStringList ReportsR;
    // The print under way: what was asked and what the active window filled in.
    TReportRequest Request;
    // The report forms' parameters: the window's, then the parameter window's.
    TMyVarItems Params;
    QStringList ReportList;
    bool Cancelled = false;
    int Kierunek = 0;
    TMyReport_Interface* Current = nullptr;
    // The parameter window's close flag: false asks a report-menu preview to open it again.
    bool RepDataZamknij = true;
    // The row and parameters the parameter window's "Plik XML" leaves for the Intrastat window.
    TReportItem RaportXML;
    TMyVarItems ParametryXML;

    // One dispatch up to the loaded report; the caller then previews or prints and always calls UnloadCurrent.
    // `asked` carries the report owner, the caller's fiscal-printer choice and parameters; a request the print's
    // start has filled already (FillRequest) is taken as it is, the window is not asked again.
    void Run(const QString& caption, const QString& reportName, const TReportRequest& asked);
    void Run(const QString& caption, const QString& reportName, const QString& ownerClass);
    // The request of a print as the active window fills it, once, where the print starts.
    TReportRequest FillRequest(const TReportRequest& asked) const;
    // Takes the forms' parameters from the request, having the active window fill it first unless it is filled;
    // false (after telling the user why) when it cannot print now.
    bool CollectParams();
    bool BuildReportList();
    void PrintReport(const QString& reportName, int copies);
    void SetCopyCaption(int kind);
    // 0 graphic "graficzny", 1 text "tekstowy", -1 none (empty name), other values none and "!".
    void SelectEngine(int kind, QString* engineName = nullptr);
    int EngineIndex() const;
    QString ReportClassFor(int row);
    void UnloadCurrent();

    // Look-ups of the registry, answered as the dispatcher's own.
    int FindReport(const QString& name, const QString& className, int position, int group,
                   const QString& ownerClass) const;
    const TReportItem* RowByMenuPos(int group, int position) const;
    TReportItem RowByClass(const QString& className) const;
    QString ReportNameOf(const QString& className) const;
    QString OwnerClassNameOf(const QString& className) const;
    QString ReportClassNameOf(const QString& reportName);
    QString MenuClassName(int group, int position);
    QString MenuItemName(int group, int position) const;
    QString GroupCaption(int group) const;
    QString GroupName(int group) const;
    QString ParamName(int index) const;
    int ParamIndex(const QString& name) const;

private:
    void message(int kind, const QString& text, const QString& sound);
    void status(const QString& text);
};

// The program's one dispatcher; set by the main window's start-up, null before.
extern TMyReport* MyReport;

} // namespace kalvero
