/*
 * Chooses a report form, loads it into one of two engines, graphic or text, and renders it for
 * preview or print. Run gathers the request, builds the list of fitting reports and opens the
 * parameter window through a hook; PrintReport then finds the registry row, loads its form and,
 * where one is asked for, a text template. The engines share the dispatcher's CopyCaption, which
 * is set just before each rendering. Windows, printers and messages are reached only through
 * Hooks, and a hook left unset is skipped.
 */
#include "U_MyReport.h"

#include "U_Common.h"
#include "U_Globals.h"
#include "U_Languages.h"
#include "U_RegPrefs.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"

#include <QFileInfo>
#include <QHash>

namespace kalvero {

TMyReport* MyReport = nullptr;

// ---- form registry ----

namespace {
// Held inside a function so that the table is built at the first call; a form registered while
// globals are still being initialised finds it ready.
QHash<QString, TReportFormFactory>& formFactories() {
    static QHash<QString, TReportFormFactory> f;
    return f;
}

void logFailure(const QString& where, const std::exception& e) {
    SysExceptions().LogLocalError(QStringLiteral("MyReport\\") + where, QStringLiteral("exception"),
                                  QString::fromUtf8(e.what()));
}
} // namespace

// Names are kept in lower case, so look-ups ignore letter case. Registering a name again replaces
// its earlier factory.
void RegisterReportForm(const QString& className, TReportFormFactory factory) {
    formFactories().insert(className.toLower(), std::move(factory));
}

bool IsReportFormRegistered(const QString& className) {
    return formFactories().contains(className.toLower());
}

std::unique_ptr<TReportForm> CreateReportForm(const QString& className, TMyReport& report) {
    const auto f = formFactories().value(className.toLower());
    return f ? f(report) : nullptr;
}

// ---- graphic adapter ----

void TMyReport_QR::Load(const QString& formClass, const QString& title, int copies) {
    Unload();
    std::unique_ptr<TReportForm> f = CreateReportForm(formClass, m_owner);
    // The failed form is dropped but the flag outlives it: PrintReport reads it and does not add a
    // second message to the one the form has shown.
    FailureShown = f && f->Failed();
    if (FailureShown)
        f.reset();
    if (auto* g = dynamic_cast<TGraphicReportForm*>(f.get())) {
        // Ownership passes to Form only once the cast has succeeded. A form of the text kind stays
        // with `f` and is destroyed on return, which leaves this engine empty.
        f.release();
        Form.reset(g);
        Copies = copies;
        // A form that is no row of the registry (a transfer's protocol) may name itself.
        Title = title;
        // A given title is written to every layout; without one, Title is taken from the first
        // layout that has its own. The list may hold null layouts.
        for (report::TReportLayout* l : Form->Layouts())
            if (l && !title.isEmpty())
                l->title = title;
            else if (l && Title.isEmpty())
                Title = l->title;
    }
}

void TMyReport_QR::Unload() {
    Form.reset();
}

// Form must be loaded, which Preview and Print check first. Each call renders anew, so the copy
// mark has to be set before it.
report::TPreparedReport TMyReport_QR::Prepare() {
    report::TReportRenderer r;
    r.fitTexts = Form->FitsTexts();
    report::TPreparedReport p = r.Render(Form->Layouts());
    p.title = Title;
    return p;
}

void TMyReport_QR::Preview() {
    if (!IsLoaded())
        return;
    // The preview (and the PDF saved from it) carries the mark the first printed copy would.
    if (OnCopyCaption)
        OnCopyCaption(Copies > 1 ? 0 : 2);
    const report::TPreparedReport p = Prepare();
    if (m_owner.Hooks.previewGraphic)
        m_owner.Hooks.previewGraphic(p);
}

void TMyReport_QR::Print(int copies) {
    if (!IsLoaded())
        return;
    // Each job sets its mark, renders and sends a single copy. For three copies the marks run 0,
    // 1, 1: one original and two copies; a single copy gets mark 2, which says both.
    auto job = [this](int kind) {
        if (OnCopyCaption)
            OnCopyCaption(kind);
        const report::TPreparedReport p = Prepare();
        if (m_owner.Hooks.printGraphic)
            m_owner.Hooks.printGraphic(p, 1);
    };
    if (copies == 1) {
        job(2);
        return;
    }
    // Separate jobs of one copy each, so that the first says original and the others copy.
    job(0);
    for (int i = 1; i < copies; ++i)
        job(1);
}

// ---- text adapter ----

void TMyReport_PR::Load(const QString& formClass, const QString& title, int copies) {
    Unload();
    std::unique_ptr<TReportForm> f = CreateReportForm(formClass, m_owner);
    FailureShown = f && f->Failed();
    if (FailureShown)
        f.reset();
    if (auto* t = dynamic_cast<TTextReportForm*>(f.get())) {
        f.release();
        Form.reset(t);
        Title = title;
        Copies = copies;
        Form->Layout().title = title;
        Form->Layout().copies = copies;
    }
}

void TMyReport_PR::Unload() {
    Form.reset();
    TemplateFile.clear();
}

void TMyReport_PR::Preview() {
    if (!IsLoaded())
        return;
    // Edit mode opens the designer in place of the preview. The flag is cleared below in both
    // cases, so it holds for one call only.
    if (G().EdycjaWydruku) {
        if (m_owner.Hooks.designText)
            m_owner.Hooks.designText(*this);
    } else {
        // The year in which the set period begins, not today's, picks the rule for copy marks.
        // Without SysVars it is 0, which falls under the rule up to 2012.
        const int year = SysVars ? SysVars->OkresSpraw.DataOd.year() : 0;
        if (OnCopyCaption)
            OnCopyCaption(Copies > 1 && year <= 2012 ? 0 : 2);
        const report::TTextOutput out = report::RenderText(Form->Layout());
        if (m_owner.Hooks.previewText)
            m_owner.Hooks.previewText(out);
    }
    G().EdycjaWydruku = false;
}

void TMyReport_PR::Print(int copies) {
    if (!IsLoaded())
        return;
    const int year = SysVars ? SysVars->OkresSpraw.DataOd.year() : 0;
    report::TTextLayout& l = Form->Layout();
    // One job is one mark and one rendering with its number of copies. Three copies for 2012 make
    // two jobs, one original and then two copies; for 2013 they make one job of three. The layout
    // keeps the count of the last job.
    auto job = [&](int kind, int n) {
        if (OnCopyCaption)
            OnCopyCaption(kind);
        l.copies = n;
        const report::TTextOutput out = report::RenderText(l);
        if (m_owner.Hooks.printText)
            m_owner.Hooks.printText(out, n);
    };
    // From 2013 on every copy of a text printout carries the same mark and goes in one job.
    if (copies == 1 || year > 2012) {
        job(2, copies);
        return;
    }
    job(0, 1);
    job(1, copies - 1);
}

// True only when the file exists and the layout has accepted it; TemplateFile is set in that case
// alone. An empty name returns before anything is touched.
bool TMyReport_PR::LoadTemplate(const QString& fileName) {
    const QString name = fileName.trimmed();
    if (name.isEmpty())
        return false;
    bool ok = false;
    const QString path = GetTemplatesDir() + name;
    if (QFileInfo::exists(path) && IsLoaded())
        ok = Form->Layout().loadTemplate(path);
    if (ok)
        TemplateFile = path;
    // Done after the template is read, so that the user's page settings replace what the layout
    // held by then, and done even when the template failed. Kinds other than 0 and 1 leave the
    // variable as it is.
    if (IsLoaded()) {
        report::TTextLayout& l = Form->Layout();
        l.linesPerPage = ReadRegInteger(QStringLiteral("WinPrefs\\prReport"), QStringLiteral("LinesOnPage"), 60);
        l.ejectPageAfterPrint =
            ReadRegBool(QStringLiteral("WinPrefs\\prReport"), QStringLiteral("EjectPageAfterPrint"), true);
        const int kind = m_owner.Params.GetInteger(QStringLiteral("DokSprz1_RodzWydruku"), -1);
        if (kind == 0)
            l.vars.insert(QStringLiteral("WgCenZakupu"), QStringLiteral("T"));
        else if (kind == 1)
            l.vars.insert(QStringLiteral("WgCenZakupu"), QStringLiteral("N"));
    }
    return ok;
}

// ---- dispatcher ----

TMyReport::TMyReport() {
    for (const TReportItem& r : ReportRegistry()) {
        if (r.OwnerClass.compare(QLatin1String("TF_DokList"), Qt::CaseInsensitive) != 0)
            continue;
        if (r.Rodzaj == 1)
            ReportsP << r.Nazwa;
        else if (r.Rodzaj == 2)
            ReportsR << r.Nazwa;
    }
    QR = std::make_unique<TMyReport_QR>(*this);
    PR = std::make_unique<TMyReport_PR>(*this);
    // Both engines write their mark into this object and keep a reference to it, so they must not
    // outlive it.
    QR->OnCopyCaption = [this](int kind) { SetCopyCaption(kind); };
    PR->OnCopyCaption = [this](int kind) { SetCopyCaption(kind); };
    // Comes last because it takes the pointer from QR, which has to exist by then.
    SelectEngine(0);
}

TMyReport::~TMyReport() {
    // The global is cleared only while it points here, so that destroying one dispatcher does not
    // unhook another.
    if (MyReport == this)
        MyReport = nullptr;
}

void TMyReport::message(int kind, const QString& text, const QString& sound) {
    if (Hooks.message)
        Hooks.message(kind, text, sound);
}

void TMyReport::status(const QString& text) {
    if (Hooks.status)
        Hooks.status(text);
}

// An unknown kind leaves the previous caption standing.
void TMyReport::SetCopyCaption(int kind) {
    switch (kind) {
    case 0:
        CopyCaption = QStringLiteral("O R Y G I N A Ł");
        break;
    case 1:
        CopyCaption = QStringLiteral("K O P I A");
        break;
    case 2:
        CopyCaption = QStringLiteral("O R Y G I N A Ł  -  K O P I A");
        break;
    default:
        break;
    }
}

// Current only borrows from QR or PR. Kind -1 means no engine and gives an empty name; another
// unknown kind also leaves no engine but gives the name "!".
void TMyReport::SelectEngine(int kind, QString* engineName) {
    QString name;
    switch (kind) {
    case 0:
        Current = QR.get();
        name = QStringLiteral("graficzny");
        break;
    case 1:
        Current = PR.get();
        name = QStringLiteral("tekstowy");
        break;
    case -1:
        Current = nullptr;
        break;
    default:
        Current = nullptr;
        name = QStringLiteral("!");
        break;
    }
    if (engineName)
        *engineName = name;
}

int TMyReport::EngineIndex() const {
    if (Current && Current == QR.get())
        return 0;
    if (Current && Current == PR.get())
        return 1;
    return -1;
}

// Takes a row counted from 1 and may change the engine: when the current one has no layout for the
// row, the other is selected and its class returned. With the graphic engine on and QRClass equal
// to NoFormClass, PR becomes current and PRClass comes back. Callers therefore have to read
// Current after this call, not before.
QString TMyReport::ReportClassFor(int row) {
    if (row < 1 || row > ReportRegistry().size())
        return NoFormClass;
    const TReportItem& r = ReportRegistry()[row - 1];
    switch (EngineIndex()) {
    case 0:
        if (r.QRClass.compare(NoFormClass, Qt::CaseInsensitive) == 0) {
            SelectEngine(1);
            return r.PRClass;
        }
        return r.QRClass;
    case 1:
        if (r.PRClass.compare(NoFormClass, Qt::CaseInsensitive) == 0) {
            SelectEngine(0);
            return r.QRClass;
        }
        return r.PRClass;
    default:
        return NoFormClass;
    }
}

void TMyReport::UnloadCurrent() {
    if (Current)
        Current->Unload();
}

void TMyReport::Run(const QString& caption, const QString& reportName, const QString& ownerClass) {
    Run(caption, reportName, TReportRequest::ForOwner(ownerClass));
}

void TMyReport::Run(const QString& caption, const QString& reportName, const TReportRequest& asked) {
    const QString ownerClass = asked.OwnerClass;
    Request = asked;
    RaportXML = TReportItem();
    ReportName = reportName.trimmed();
    ActiveClass = Hooks.activeClassName ? Hooks.activeClassName() : QString();
    OwnerClass = ownerClass.isEmpty() ? NoFormClass : ownerClass;
    CopyCaption.clear();
    Title = !ReportName.isEmpty() ? QStringLiteral("Zestawienie")
                                  : (Hooks.activeCaption ? Hooks.activeCaption() : QString());
    // With no active window, no owner and no report name there is nothing to choose a report by.
    if (ActiveClass.isEmpty() && OwnerClass.compare(NoFormClass, Qt::CaseInsensitive) == 0 && ReportName.isEmpty())
        return;
    if (!CollectParams()) {
        RepDataZamknij = true;
        return;
    }
    if (!BuildReportList())
        return;
    Cancelled = true; // a parameter window that never answers counts as cancelled
    // The answer comes back through the members Cancelled, ReportName and Copies, which are read
    // only after the hook returns.
    if (Hooks.runParamWindow)
        Hooks.runParamWindow(caption);
    if (!Cancelled) {
        if (Request.UsesFiscalPrinter() && Hooks.printFiscalReceipt)
            Hooks.printFiscalReceipt(Request);
        PrintReport(ReportName, Copies);
    }
}

TReportRequest TMyReport::FillRequest(const TReportRequest& asked) const {
    const IReportSource* src = Hooks.activeSource ? Hooks.activeSource() : nullptr;
    const QString active = Hooks.activeClassName ? Hooks.activeClassName() : QString();
    return FillReportRequest(asked, src, active, G().CurrentMag);
}

// A request already filled is used as it is; otherwise it is filled from the active window, with
// the owner class Run has settled. A refusal is shown to the user and stops the run.
bool TMyReport::CollectParams() {
    if (!Request.Filled) {
        TReportRequest asked = Request;
        asked.OwnerClass = OwnerClass;
        Request = FillRequest(asked);
    }
    Params = Request.Params;
    Kierunek = Request.Kierunek;
    if (!Request.Refusal.isEmpty()) {
        message(0, Request.Refusal, QStringLiteral("8"));
        return false;
    }
    return true;
}

bool TMyReport::BuildReportList() {
    ReportList.clear();
    QString window = OwnerClass.compare(NoFormClass, Qt::CaseInsensitive) == 0 ? ActiveClass : OwnerClass;
    // The quick invoice window has no list of its own when one of these parameters is set: it
    // borrows that of the sales documents or of the document list. If both are set, the second
    // test wins.
    if (window == QLatin1String("TF_SzybkaFaktura")) {
        if (Params.GetValue(QStringLiteral("SzFa_DrukujFa")).toBool())
            window = QStringLiteral("TF_tbl_DokSprzedazy");
        if (Params.GetValue(QStringLiteral("SzFa_DrukujDok")).toBool())
            window = QStringLiteral("TF_DokList");
    }
    // The receipt layouts only for a receipt kind, as the printing window's request names its sales document.
    const std::optional<QString> salesKind =
        !ActiveClass.isEmpty() && window.compare(QLatin1String("TF_tbl_DokSprzedazy"), Qt::CaseInsensitive) == 0 &&
                !Request.SalesType.isEmpty()
            ? std::optional<QString>(Request.SalesType)
            : std::nullopt;
    for (const TReportItem& r : ReportRegistry()) {
        // A report asked for by name is matched by name alone; direction, window and receipt kind
        // do not narrow it.
        if (!ReportName.isEmpty()) {
            if (r.Nazwa.trimmed().compare(ReportName, Qt::CaseInsensitive) == 0)
                ReportList << r.Nazwa;
            continue;
        }
        if (Kierunek != 0 && r.Rodzaj != Kierunek)
            continue;
        if (r.OwnerClass.compare(window, Qt::CaseInsensitive) != 0)
            continue;
        if (salesKind) {
            // A row stays when both sides agree: a receipt kind gets only the two receipt layouts,
            // and other kinds get everything except them.
            const bool receiptLayout =
                r.QRClass == QLatin1String("TR_Paragon_1") || r.QRClass == QLatin1String("TR_Paragon_2");
            if (receiptLayout != IsParagonType(*salesKind))
                continue;
        }
        ReportList << r.Nazwa;
    }
    return !ReportList.isEmpty();
}

// Loads the report and does not print it: on success the form stays in Current, ready for Preview
// or Print. The engine is read from the settings on each call, so a switch made by ReportClassFor
// for an earlier report does not carry over.
void TMyReport::PrintReport(const QString& reportName, int copies) {
    const int engine = ReadRegInteger(QStringLiteral("Config"), QStringLiteral("RodzajWydrukuRaportu"), 0);
    G().RodzajWydrukuRaportu = engine;
    SelectEngine(engine);
    status(GetMsg(QStringLiteral("MSGTXT_42")));
    bool templateFailed = false;
    QString fileName;
    try {
        const int row = FindReport(reportName, QString(), -1, -1, QString());
        if (row > 0 && Current) {
            // The class first: it may switch the engine to the one that has the layout.
            const QString cls = ReportClassFor(row);
            if (Current)
                Current->Load(cls, reportName, copies);
            const QString tmpl = Params.GetString(QStringLiteral("SzablonRaportu"), QString()).trimmed();
            if (!tmpl.isEmpty()) {
                const QString window = Params.GetString(QStringLiteral("ActiveWindow_ClassName"), QString()).trimmed();
                QString type = Params.GetString(QStringLiteral("Faktura1_TypDok"), QString()).trimmed();
                const QString codeKey = Kierunek == 1 ? QStringLiteral("KodDokP") : QStringLiteral("KodDokR");
                const int code = Params.GetInteger(codeKey, 0);
                // For a document list the type is left out of the template's name, and the name is
                // made from direction, code and template alone.
                if (window.compare(QLatin1String("TF_DokList"), Qt::CaseInsensitive) == 0 ||
                    (window.compare(QLatin1String("TF_SzybkaFaktura"), Qt::CaseInsensitive) == 0 &&
                     Params.GetValue(QStringLiteral("SzFa_DrukujDok")).toBool()))
                    type.clear();
                fileName = MakePrtTemplateName(type, Kierunek == 1, code, tmpl);
                if (Current && !Current->LoadTemplate(fileName))
                    templateFailed = true;
            }
        }
    } catch (const std::exception& e) {
        // Whatever was loaded is dropped and the template flag reset, so an exception is not
        // reported below as a missing template.
        logFailure(QStringLiteral("PrintReport"), e);
        UnloadCurrent();
        templateFailed = false;
    }
    // The order matters: first the form that has already spoken, then nothing loaded, then a
    // template that could not be read. That last case unloads the form, so a report never goes on
    // without the template it was asked for.
    if (Current && !Current->IsLoaded() && Current->FailureShown) {
        // The form has shown its own error.
    } else if (!Current || !Current->IsLoaded()) {
        message(2, QStringLiteral("\r\n") + GetMsg(QStringLiteral("MSGDLG_36")), QStringLiteral("8"));
    } else if (templateFailed) {
        UnloadCurrent();
        message(2, FormatMsg(GetMsg(QStringLiteral("MSGDLG_37")), {fileName}), QStringLiteral("8"));
    }
    status(QStringLiteral("OK"));
}

int TMyReport::FindReport(const QString& name, const QString& className, int position, int group,
                          const QString& ownerClass) const {
    return FindReportRow(name, className, position, group, ownerClass);
}
const TReportItem* TMyReport::RowByMenuPos(int group, int position) const {
    return ReportRowByMenuPos(group, position);
}
TReportItem TMyReport::RowByClass(const QString& className) const {
    return ReportRowByClass(className);
}
QString TMyReport::ReportNameOf(const QString& className) const {
    return ReportNameOfClass(className);
}
QString TMyReport::OwnerClassNameOf(const QString& className) const {
    return ReportOwnerClassNameOf(className);
}
// Not const, since ReportClassFor may switch the engine: asking for a name can change Current.
QString TMyReport::ReportClassNameOf(const QString& reportName) {
    const int row = ReportRowByName(reportName);
    return row > 0 ? ReportClassFor(row) : QString();
}
QString TMyReport::MenuClassName(int group, int position) {
    const TReportItem* r = ReportRowByMenuPos(group, position);
    if (!r)
        return QString();
    // The row is recovered from its place in the registry, so the pointer must lead into that same
    // list. The distance counts from 0 and rows from 1: the third entry is 2 away and gives row 3.
    return ReportClassFor(int(r - &ReportRegistry()[0]) + 1);
}
QString TMyReport::MenuItemName(int group, int position) const {
    return ReportMenuItemName(group, position);
}
QString TMyReport::GroupCaption(int group) const {
    return ReportGroupCaption(group);
}
QString TMyReport::GroupName(int group) const {
    return ReportGroupName(group);
}
QString TMyReport::ParamName(int index) const {
    return ReportParamName(index);
}
int TMyReport::ParamIndex(const QString& name) const {
    return ReportParamIndex(name);
}

} // namespace kalvero
