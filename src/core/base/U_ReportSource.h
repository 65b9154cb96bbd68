#pragma once

#include "U_MyVarItems.h"

#include <QString>
#include <optional>

namespace kalvero {

// The document the template print window prints, in the terms its queries read.
struct TTemplateDocument {
    // "D" stock document, "F" sales document, "W" payment, "I" stocktaking, "Z" customer order, "L" production
    // order, "M" own order; empty when the window offers nothing to this window.
    QString Dokument;
    // Why the current document cannot be printed now; the window says it and prints nothing.
    QString Refusal;
    std::optional<int> ID;
    // The session's warehouse goes along (as four digits).
    bool CurrentMag = false;
    std::optional<QString> UID;
    std::optional<QString> Typ;
    bool TypQuoted = false;
    // The sales kind; read from the document itself where the reader can.
    std::optional<QString> TypFa;
    bool TypFaFromDocument = false;
    // The stock code whose purchase-price setting decides the printout's prices.
    std::optional<int> KodDokCenZak;
};

// One print of the active window's document. The caller says what it asks for (the report owner, whether the
// fiscal printer may take part); the window fills in its current document; the report dispatcher, the template
// print window and the fiscal printer then read only this.
struct TReportRequest {
    // Asked by the caller.
    QString OwnerClass;
    // This print may go to the fiscal printer (when the settings use one).
    bool Fiscal = true;
    int CurrentMag = 0;

    // Filled by the window. `Window` is preset to the asking window's class; the report forms read it.
    QString Window;
    // The report forms' parameters, by the names the forms and the parameter window read.
    TMyVarItems Params;
    // Why the current document cannot be printed now; shown to the user, and nothing is printed.
    QString Refusal;
    // The reports offered: 1 receipts, 2 issues and sales, 100 cash and 101 bank documents; 0 any.
    int Kierunek = 0;
    // The sales document printed, as the fiscal printer and the receipt layouts know it.
    QString SalesUid;
    QString SalesType;
    TTemplateDocument Template;
    // The window has filled it (FillReportRequest): whoever reads it on never asks the window again.
    bool Filled = false;

    // A request for the reports of that owner.
    static TReportRequest ForOwner(const QString& ownerClass) {
        TReportRequest r;
        r.OwnerClass = ownerClass;
        return r;
    }
    // Whether the fiscal printer prints this one: the caller's choice within the settings.
    bool UsesFiscalPrinter() const;
    // Hands the window's name to the report forms.
    void AddWindowParam() { Params.SetValue(QStringLiteral("ActiveWindow_ClassName"), Window); }
    // A warehouse number as the report forms read it, four digits.
    static QString Mag4(int nrMag) { return QStringLiteral("%1").arg(nrMag, 4, 10, QLatin1Char('0')); }
};

// The refusals most windows give: a document being edited, for the report forms and for the template window.
inline const QString ReportRefusalEditing =
    QStringLiteral("Parametry do wydruku muszą być pobrane z bieżącego dokumentu !");
inline const QString TemplateRefusalPick = QStringLiteral("Wybierz dokument do wydruku");

// What a window offers the print dispatcher. The work windows implement it through their common base, so
// the dispatcher asks the active window without knowing the windows, and the windows answer without
// knowing the report engine.
class IReportSource {
public:
    virtual ~IReportSource() = default;
    // The window's class name as the report registry names report owners ("TF_DokList").
    virtual QString ReportOwnerClass() const = 0;
    // The window's caption, the title of the parameter window.
    virtual QString ReportCaption() const = 0;
    // Fills the request with the current document, or with the reason there is none to print; a window that
    // prints nothing of its own leaves it as it is.
    virtual void FillReportParams(TReportRequest& request) const = 0;
};

// The request as a print starts it, filled once: what the caller asked (the owner, the fiscal printer, its own
// parameters) with the session's warehouse and the window's class preset, then the window's current document. With
// no window that prints (`window` null) it names `windowClass` and holds what was asked.
TReportRequest FillReportRequest(const TReportRequest& asked, const IReportSource* window, const QString& windowClass,
                                 int currentMag);

// The printing the windows start. The printing subsystem registers the program's service at start; before that
// (and in a program without it) nothing is printed.
class IPrintService {
public:
    virtual ~IPrintService() = default;
    // Prints the active window's current document as the print command does; `request` holds what the caller
    // asks (the report owner, the fiscal printer), the window fills in the rest.
    virtual void Print(const TReportRequest& request) = 0;
    // Previews the report form `formClass` over a request its window has filled (FillReportRequest): a printout a
    // window shows at once at the end of a step of its own (a note issued, a stocktaking settled, a transfer's
    // protocol, the rules it lists), not one the user chooses in the parameter window. The form reads only the
    // request.
    virtual void Preview(const QString& formClass, const TReportRequest& request) = 0;
};

IPrintService* PrintService();
// Installs the program's print service; null takes it away.
void SetPrintService(IPrintService* service);

} // namespace kalvero
