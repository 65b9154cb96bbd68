/*
 * Drives the report dispatcher from a report's name to its print jobs, with no printer and no real
 * window. The fixture registers small forms under the form names the tests need, points the
 * dispatcher's hooks at lambdas and collects print calls and messages in two lists. A test sets
 * the engine, the window's answers or the request, calls the dispatcher, then reads those lists
 * and the dispatcher's own fields. Loading and printing are separate steps: PrintReport loads a
 * report, Current->Print sends it out and UnloadCurrent ends it before the next one. Settings,
 * globals and form registrations lie outside the fixture, so SetUp puts them in a known state
 * before every test.
 */
#include "U_Common.h"
#include "U_Globals.h"
#include "U_Languages.h"
#include "U_MyReport.h"
#include "U_RegPrefs.h"
#include "U_SysVars.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kalvero;
using namespace kalvero::report;

namespace {

// A graphic form that prints the copy mark in its page header, as every document printout does.
class TR_ProbaGraf : public TGraphicReportForm {
public:
    explicit TR_ProbaGraf(TMyReport& r) {
        // The expression holds a reference to the dispatcher and reads CopyCaption when it is
        // evaluated, not when the form is built, so a caption set later still reaches the page.
        // The dispatcher must therefore outlive the form. The header's text comes first on the
        // page, which is why a test can look for the mark with startsWith.
        l.PageHeader().height(14).add(Expr([&r](const TReportContext&) { return r.CopyCaption; }).at(0, 0, 300, 13));
        l.Summary().height(14).add(Label(QStringLiteral("treść")).at(0, 0, 100, 13));
    }
    // The pointer leads to a member of this form, so it is valid only as long as the form itself.
    std::vector<TReportLayout*> Layouts() override { return {&l}; }
    TReportLayout l;
};

// The text engine's counterpart, with one line and no copy mark. Tests of that engine therefore
// read the mark from the caption noted at print time and not from the page.
class TR_ProbaTekst : public TTextReportForm {
public:
    explicit TR_ProbaTekst(TMyReport&) { l.Summary().line(QStringLiteral("treść")); }
    TTextLayout& Layout() override { return l; }
    TTextLayout l;
};

// Plays the active window. A test changes cls and fill between prints; with no fill set, the
// request comes back exactly as the dispatcher made it.
class FakeSource : public IReportSource {
public:
    QString cls;
    std::function<void(TReportRequest&)> fill;
    QString ReportOwnerClass() const override { return cls; }
    QString ReportCaption() const override { return QStringLiteral("Okno ") + cls; }
    void FillReportParams(TReportRequest& r) const override {
        if (fill)
            fill(r);
    }
};

// One call of a print hook. Three copies may be three jobs of one copy or one job of three, and
// the two engines differ in just this, so the copy count is kept beside the caption. Only the
// first page's text is kept.
struct Job {
    QString caption;
    int copies;
    QString pageText;
};

class DispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
        // The clearing comes after the paths are set. Where settings are kept in files, the other
        // order would empty the settings of the user running the tests.
        QSettings().clear();
        SetProgramDir(m_settings.path());
        // TheActiveWindowFillsTheRequest expects to find this number in the request the window
        // receives.
        G().CurrentMag = 7;
        // Off by default, so a receipt does not go to the fiscal printer's hook; the menu test
        // turns it on for itself.
        G().UzyjDrukarkiFiskalnej = false;
        // The receipt and the quantity sheet stand for forms that exist for one engine only.
        RegisterReportForm(QStringLiteral("TR_Paragon_1"),
                           [](TMyReport& r) { return std::make_unique<TR_ProbaGraf>(r); });
        // This name has a form for both engines, plain for the graphic one and with PR for the
        // text one, so here the engine setting alone can decide.
        RegisterReportForm(QStringLiteral("TR_Faktura_1"),
                           [](TMyReport& r) { return std::make_unique<TR_ProbaGraf>(r); });
        RegisterReportForm(QStringLiteral("TR_PR_Faktura_1"),
                           [](TMyReport& r) { return std::make_unique<TR_ProbaTekst>(r); });
        RegisterReportForm(QStringLiteral("TR_PR_SpecIlosc"),
                           [](TMyReport& r) { return std::make_unique<TR_ProbaTekst>(r); });
        // The hooks read src when they are called, so a test may change the window's class at any
        // time after SetUp.
        rep.Hooks.activeClassName = [this] { return src.cls; };
        rep.Hooks.activeCaption = [this] { return src.ReportCaption(); };
        // An empty class name means that no window is active, and the dispatcher then gets a null
        // source. This is the state every test starts in.
        rep.Hooks.activeSource = [this]() -> IReportSource* { return src.cls.isEmpty() ? nullptr : &src; };
        // A message is kept as its kind and its trimmed text, for example "0:Nie teraz !", so one
        // comparison covers both. The third argument is dropped.
        rep.Hooks.message = [this](int kind, const QString& text, const QString&) {
            messages << QStringLiteral("%1:%2").arg(kind).arg(text.trimmed());
        };
        // The caption is copied at the moment of printing because the dispatcher changes it from
        // one job to the next. Returning true reports the print as done.
        rep.Hooks.printGraphic = [this](const TPreparedReport& p, int n) {
            jobs.push_back({rep.CopyCaption, n, p.pageText(0)});
            return true;
        };
        // value(0) gives an empty text for output without pages, where indexing would go out of
        // range.
        rep.Hooks.printText = [this](const TTextOutput& o, int n) {
            jobs.push_back({rep.CopyCaption, n, o.pages.value(0)});
            return true;
        };
    }
    void TearDown() override {
        // A test may have pointed this at a variable on its own stack, which is gone by now. Left
        // as it is, the next test would read a dead object.
        SysVars = nullptr;
        SetProgramDir(QString());
    }

    // 0 asks for the graphic engine and 1 for the text engine. It is a wish that the next
    // PrintReport takes up: a report with a form for the other engine only still prints with that
    // one.
    void selectEngineSetting(int engine) {
        WriteRegInteger(QStringLiteral("Config"), QStringLiteral("RodzajWydrukuRaportu"), engine);
    }

    QTemporaryDir m_settings;
    TMyReport rep;
    FakeSource src;
    QStringList messages;
    std::vector<Job> jobs;
};

} // namespace

// The graphic engine prints each copy as a job of its own, because the mark is part of the page
// and differs between the original and the copies.
TEST_F(DispatcherTest, CopyMarksOfTheGraphicEngine) {
    struct Case {
        int copies;
        std::vector<const char*> marks;
    };
    // A single copy serves as both original and copy and bears the joint mark. Three copies give
    // one original and two marked as copies, in that order. Zero copies still print one page,
    // marked as the original only.
    const Case cases[] = {{1, {"O R Y G I N A Ł  -  K O P I A"}},
                          {3, {"O R Y G I N A Ł", "K O P I A", "K O P I A"}},
                          {0, {"O R Y G I N A Ł"}}};
    for (const Case& c : cases) {
        jobs.clear();
        rep.PrintReport(QStringLiteral("Paragon"), c.copies);
        // Loading failures show up as messages and not as exceptions, so the collected messages
        // are printed when the report is missing. Without this stop, Current could be null in the
        // next line.
        ASSERT_TRUE(rep.Current && rep.Current->IsLoaded()) << messages.join(QLatin1Char('|')).toStdString();
        rep.Current->Print(c.copies);
        rep.UnloadCurrent();
        // The sizes are asserted before the loop, since c.marks is indexed by the number of jobs.
        ASSERT_EQ(jobs.size(), c.marks.size()) << c.copies;
        for (size_t i = 0; i < jobs.size(); ++i) {
            EXPECT_EQ(jobs[i].caption.toStdString(), c.marks[i]);
            EXPECT_EQ(jobs[i].copies, 1);
            EXPECT_TRUE(jobs[i].pageText.startsWith(QString::fromUtf8(c.marks[i]))) << "the mark is on the page";
        }
    }
}

// The text engine sends equal copies as one job with a copy count and splits them only where the
// marks differ. Which rule holds depends on the start of the accounting period.
TEST_F(DispatcherTest, CopyMarksOfTheTextEngineFollowThePeriod) {
    TZorv_SysVars sv;
    // The global points to a local of this test; TearDown sets it back to null even when an ASSERT
    // leaves the test early.
    SysVars = &sv;
    selectEngineSetting(1);
    struct Case {
        int year;
        int copies;
        std::vector<std::pair<const char*, int>> jobs;
    };
    // With a period starting in 2013, three copies are one job of three under the joint mark. With
    // 2012 they are two jobs, one original and then two copies. A single copy in 2012 has the
    // joint mark again, as there is nothing to tell apart.
    const Case cases[] = {{2013, 3, {{"O R Y G I N A Ł  -  K O P I A", 3}}},
                          {2012, 3, {{"O R Y G I N A Ł", 1}, {"K O P I A", 2}}},
                          {2012, 1, {{"O R Y G I N A Ł  -  K O P I A", 1}}}};
    for (const Case& c : cases) {
        sv.OkresSpraw.DataOd = QDate(c.year, 1, 1);
        jobs.clear();
        rep.PrintReport(QStringLiteral("Dokument sprzedaży"), c.copies);
        // The graphic engine would make three jobs out of three copies, so the counts below mean
        // something only if the text engine was really chosen.
        ASSERT_EQ(rep.EngineIndex(), 1);
        rep.Current->Print(c.copies);
        rep.UnloadCurrent();
        ASSERT_EQ(jobs.size(), c.jobs.size()) << c.year;
        for (size_t i = 0; i < jobs.size(); ++i) {
            EXPECT_EQ(jobs[i].caption.toStdString(), c.jobs[i].first);
            EXPECT_EQ(jobs[i].copies, c.jobs[i].second);
        }
    }
}

// The setting gives way in both directions: it asks for text while the receipt has a graphic form
// only, then for graphics while the quantity sheet has a text form only.
TEST_F(DispatcherTest, AReportWithOneLayoutPrintsWithTheEngineThatHasIt) {
    selectEngineSetting(1);
    rep.PrintReport(QStringLiteral("Paragon"), 1);
    EXPECT_EQ(rep.EngineIndex(), 0);
    EXPECT_TRUE(rep.QR->IsLoaded());
    rep.UnloadCurrent();
    selectEngineSetting(0);
    rep.PrintReport(QStringLiteral("Specyfikacja ilościowa WZ 1"), 1);
    EXPECT_EQ(rep.EngineIndex(), 1);
    EXPECT_TRUE(rep.PR->IsLoaded());
    rep.UnloadCurrent();
    QString name;
    // An engine number that does not exist is answered with the name "!" and index -1, and asking
    // for a form class then gives NoFormClass.
    rep.SelectEngine(5, &name);
    EXPECT_EQ(name, QStringLiteral("!"));
    EXPECT_EQ(rep.EngineIndex(), -1);
    EXPECT_EQ(rep.ReportClassFor(12), NoFormClass);
    // Neither the change of engine nor the unknown engine number tells the user anything.
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
}

// Two ways a print can fail before any page exists: no form is registered for the report, or the
// text form's template file is not there. Each must give one message and leave nothing loaded.
TEST_F(DispatcherTest, MissingFormsAndTemplatesAreReportedAndUnloaded) {
    rep.PrintReport(QStringLiteral("Faktura RR"), 1); // no form of that class exists
    EXPECT_FALSE(rep.QR->IsLoaded());
    ASSERT_EQ(messages.size(), 1);
    // The leading 2 is the message kind as the hook noted it; the text comes from the program's
    // message table, so rewording it there does not break the test.
    EXPECT_EQ(messages[0], QStringLiteral("2:") + GetMsg(QStringLiteral("MSGDLG_36")));

    messages.clear();
    selectEngineSetting(1);
    // The template's file name is put together from these values: the document type FaVat, the
    // code 4 and the template name with its blanks trimmed give FaVat_R_4_Brak.prt. The program
    // directory is the fixture's temporary one, where no such file was written.
    rep.Kierunek = 2;
    rep.Params.SetValue(QStringLiteral("SzablonRaportu"), QStringLiteral(" Brak "));
    rep.Params.SetValue(QStringLiteral("Faktura1_TypDok"), QStringLiteral("FaVat"));
    rep.Params.SetValue(QStringLiteral("KodDokR"), 4);
    rep.PrintReport(QStringLiteral("Dokument sprzedaży"), 1);
    EXPECT_FALSE(rep.PR->IsLoaded()) << "nothing is printed without its template";
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("FaVat_R_4_Brak.prt"))) << messages[0].toStdString();
}

// The active window fills the request; the dispatcher hands it what was asked and takes the forms' parameters, the
// kind of reports offered and any refusal from it.
TEST_F(DispatcherTest, TheActiveWindowFillsTheRequest) {
    TReportRequest seen;
    // Builds a window's answer from a parameter name, a kind of reports and a refusal text. The
    // lambda it returns writes to seen by reference, so seen has to outlive it.
    auto window = [&seen](const char* param, int kierunek, const char* refusal) {
        return [&seen, param, kierunek, refusal](TReportRequest& r) {
            // The copy is taken before anything is changed, so seen shows what the dispatcher
            // handed over and not what the window added.
            seen = r;
            r.AddWindowParam();
            // The owner's class is written back as the parameter's value, which shows that it
            // travelled to the window and back.
            r.Params.SetValue(QString::fromLatin1(param), r.OwnerClass);
            r.Kierunek = kierunek;
            r.Refusal = QString::fromUtf8(refusal);
        };
    };
    struct Case {
        const char* name;
        const char* cls;
        QString owner;
        std::function<void(TReportRequest&)> fill;
        bool ok;
        int kierunek;
        std::vector<std::pair<const char*, QVariant>> params;
    };
    // The refusal makes CollectParams return false, yet its kind 100 is still taken over. The
    // window without a fill succeeds with kind 0 and no ActiveWindow_ClassName.
    const Case cases[] = {
        {"a document",
         "TF_DokList",
         QStringLiteral("TF_tbl_DokSprzedazy"),
         window("Wlasciciel", 1, ""),
         true,
         1,
         {{"ActiveWindow_ClassName", QStringLiteral("TF_DokList")},
          {"Wlasciciel", QStringLiteral("TF_tbl_DokSprzedazy")}}},
        {"a refusal", "TF_tbl_Wplaty", NoFormClass, window("Wlasciciel", 100, "Nie teraz !"), false, 100, {}},
        {"a window printing nothing",
         "TF_tbl_Klienci",
         NoFormClass,
         {},
         true,
         0,
         {{"ActiveWindow_ClassName", QVariant()}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        // Reset for each case, so that a request seen in the case before cannot satisfy this one.
        seen = TReportRequest();
        int fills = 0;
        src.cls = QString::fromLatin1(c.cls);
        // Wraps the case's answer to count how often the window is asked. The inner function is
        // captured as a copy.
        if (c.fill)
            src.fill = [&fills, fill = c.fill](TReportRequest& r) {
                ++fills;
                fill(r);
            };
        else
            src.fill = {};
        rep.OwnerClass = c.owner;
        rep.ActiveClass = src.cls;
        // Left over from an earlier print. It sits in the dispatcher's own parameters and must be
        // gone after collecting, unlike the one placed in the request below.
        rep.Params.SetValue(QStringLiteral("Poprzedni"), 1);
        // A new print: what its caller asked, with a parameter of the caller's own.
        rep.Request = TReportRequest();
        rep.Request.Params.SetValue(QStringLiteral("Wywolujacy"), 3);
        // One call brings together the caller's parameters, the window's answer and the window's
        // refusal; the lines below look at each of them in turn.
        EXPECT_EQ(rep.CollectParams(), c.ok);
        EXPECT_EQ(rep.Kierunek, c.kierunek);
        EXPECT_EQ(rep.Params.GetValue(QStringLiteral("Poprzedni")), QVariant()) << "each print starts afresh";
        EXPECT_EQ(rep.Params.GetValue(QStringLiteral("Wywolujacy")), QVariant(3)) << "the caller's parameter is kept";
        for (const auto& [name, value] : c.params)
            EXPECT_EQ(rep.Params.GetValue(QString::fromLatin1(name)), value) << name;
        if (c.ok)
            EXPECT_TRUE(messages.isEmpty());
        else
            EXPECT_EQ(messages, QStringList{QStringLiteral("0:Nie teraz !")});
        if (c.fill) {
            EXPECT_EQ(seen.Window, src.cls);
            EXPECT_EQ(seen.OwnerClass, c.owner);
            EXPECT_EQ(seen.CurrentMag, 7);
        }
        // The request is filled once: taken again, the window is not asked again.
        EXPECT_EQ(rep.CollectParams(), c.ok);
        // Still one call after collecting twice, and none for the window without a fill.
        EXPECT_EQ(fills, c.fill ? 1 : 0);
    }
}

// The list depends on the window's class, the kind in Kierunek, an optional report name and, for
// sales, the document type in the request. Each call below changes one or two of these.
TEST_F(DispatcherTest, ReportsOfferedForAWindow) {
    // The sales window's request names its document's kind.
    rep.Request.SalesType = QStringLiteral("Paragon");
    // Sets every field that narrows the list except the request and the parameters, which the test
    // changes by itself. The list is returned as a copy, so an earlier result stays as it was
    // after the next call.
    auto offered = [this](const QString& cls, int kierunek, const QString& name = QString()) {
        rep.ActiveClass = cls;
        rep.OwnerClass = NoFormClass;
        rep.Kierunek = kierunek;
        rep.ReportName = name;
        rep.BuildReportList();
        return rep.ReportList;
    };
    EXPECT_EQ(offered(QStringLiteral("TF_tbl_DokSprzedazy"), 2),
              (QStringList{QStringLiteral("Paragon"), QStringLiteral("Paragon imienny")}));
    rep.Request.SalesType = QStringLiteral("FaVat");
    const QStringList invoices = offered(QStringLiteral("TF_tbl_DokSprzedazy"), 2);
    // A plain count: adding or removing an invoice report means changing this number.
    EXPECT_EQ(invoices.size(), 11);
    EXPECT_FALSE(invoices.contains(QStringLiteral("Paragon")));
    EXPECT_EQ(offered(QStringLiteral("TF_tbl_Wplaty"), 100), QStringList{QStringLiteral("Dowód wpłaty")});
    EXPECT_EQ(offered(QStringLiteral("TF_tbl_Wplaty"), 101),
              QStringList{QStringLiteral("Wyciąg bankowy/lista utargu/kompensat")});
    // Kind 0 does not narrow the list: it offers two reports where 100 and 101 offer one each.
    EXPECT_EQ(offered(QStringLiteral("TF_tbl_Wplaty"), 0).size(), 2);
    EXPECT_EQ(offered(QStringLiteral("TF_Inw"), 0).size(), 6);
    // A given name is matched without regard to case and cuts the list to that one report, spelled
    // as the program spells it.
    EXPECT_EQ(offered(QStringLiteral("TF_tbl_KartOp"), 0, QStringLiteral("stany magazynowe")),
              QStringList{QStringLiteral("Stany magazynowe")});
    // An unknown window gives an empty list and no error.
    EXPECT_TRUE(offered(QStringLiteral("TF_Nieznane"), 0).isEmpty());
    // The quick sale offers the stock document's reports when its stock page prints.
    rep.Params.Clear();
    rep.Params.SetValue(QStringLiteral("SzFa_DrukujDok"), true);
    EXPECT_TRUE(offered(QStringLiteral("TF_SzybkaFaktura"), 2).contains(QStringLiteral("Wydanie na zewnątrz")));
    // Printing its receipt, it offers the receipt layouts by its own document's kind.
    rep.Params.Clear();
    // The parameters were cleared first so that the flag for the stock page does not stand beside
    // this one.
    rep.Params.SetValue(QStringLiteral("SzFa_DrukujFa"), true);
    rep.Request.SalesType = QStringLiteral("Paragon");
    EXPECT_EQ(offered(QStringLiteral("TF_SzybkaFaktura"), 2),
              (QStringList{QStringLiteral("Paragon"), QStringLiteral("Paragon imienny")}));
}

// Follows Run through its three outcomes: accepted, cancelled in the parameter window, and ended
// at once for want of anything to print.
TEST_F(DispatcherTest, ARunFromTheMenuToThePrintout) {
    int windows = 0;
    // Plays the user in the parameter window. The title and the report list are ready by the time
    // it opens, and the blanks around " Paragon " no longer matter. The answer goes back through
    // Copies and Cancelled.
    rep.Hooks.runParamWindow = [&](const QString& caption) {
        ++windows;
        EXPECT_EQ(caption, QStringLiteral("Podgląd wydruku"));
        EXPECT_EQ(rep.Title, QStringLiteral("Zestawienie"));
        EXPECT_EQ(rep.ReportList, QStringList{QStringLiteral("Paragon")});
        rep.Copies = 2;
        rep.Cancelled = false;
    };
    bool fiscal = false;
    // The assignment does two things: it notes the call and gives true as the hook's answer.
    rep.Hooks.printFiscalReceipt = [&](const TReportRequest&) { return fiscal = true; };
    G().UzyjDrukarkiFiskalnej = true;
    rep.Run(QStringLiteral("Podgląd wydruku"), QStringLiteral(" Paragon "), NoFormClass);
    EXPECT_EQ(windows, 1);
    EXPECT_TRUE(fiscal);
    // The receipt is loaded for the graphic engine as well, even though the fiscal hook has
    // answered true.
    ASSERT_TRUE(rep.QR->IsLoaded());
    // Unloaded here so that the check after the cancelled run tells what that run did and not what
    // this one left behind.
    rep.UnloadCurrent();

    // Cancelled in the parameter window: nothing is loaded.
    rep.Hooks.runParamWindow = [&](const QString&) { rep.Cancelled = true; };
    rep.Run(QStringLiteral("Drukowanie"), QStringLiteral("Paragon"), NoFormClass);
    EXPECT_FALSE(rep.QR->IsLoaded());

    // No active window, no name: nothing at all.
    windows = 0;
    rep.Hooks.runParamWindow = [&](const QString&) { ++windows; };
    // src.cls was never set, so there is no active source, and the name is empty too. Run must
    // stop before it opens the parameter window.
    rep.Run(QStringLiteral("Drukowanie"), QString(), NoFormClass);
    EXPECT_EQ(windows, 0);
}

// The code dictionary is given the report names for receipts and issues. The position of the first
// receipt name counts as well as the number of names, while the sales receipt must not appear
// among the issues.
TEST_F(DispatcherTest, ReceiptAndIssueReportNamesForTheCodeDictionary) {
    EXPECT_EQ(rep.ReportsP.first(), QStringLiteral("Przychód z zewnątrz"));
    EXPECT_EQ(rep.ReportsP.size(), 5);
    EXPECT_TRUE(rep.ReportsR.contains(QStringLiteral("Gwarancja")));
    EXPECT_FALSE(rep.ReportsR.contains(QStringLiteral("Paragon")));
}
