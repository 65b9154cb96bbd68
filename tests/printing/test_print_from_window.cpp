/*
 * Checks that a print takes its document from the work window that is active at that moment. Two
 * windows of one test class, each holding its own document UID, are registered and opened in the
 * program's main window. The test activates them in turn, asks the dispatcher's activeSource hook
 * who is active, and has CollectParams fill the request from that window. InstallPrinting has to
 * run before MyReport is used.
 */
#include "FU_MDI.h"
#include "ProgramHarness.h"
#include "U_DataWindow.h"
#include "U_Globals.h"
#include "U_MyReport.h"
#include "U_PrintEntry.h"
#include "U_WinManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace kalvero;
using kalvero::test::ProgramHarness;

namespace {

// A work window that would print one item.
class TF_ProbaDruku : public TDataWindow {
public:
    // The base class is built before m_uid, so the caption still reads uid before it is moved
    // away.
    TF_ProbaDruku(const QString& name, QString uid)
        : TDataWindow(name, QStringLiteral("PRÓBA DRUKU ") + uid), m_uid(std::move(uid)) {}
    void FillReportParams(TReportRequest& r) const override { r.Params.SetValue(QStringLiteral("KartOp_UID"), m_uid); }

private:
    QString m_uid;
};

} // namespace

TEST(PrintFromWorkWindow, TheActiveWindowsCurrentDocumentReachesTheDispatcher) {
    ProgramHarness harness;
    harness.MainWindow(true);
    G().CurrentDB = QStringLiteral("proba");
    G().IsSysAdmin = true;
    for (const char* uid : {"{A}", "{B}"}) {
        const QString u = QString::fromLatin1(uid);
        const QString name = QStringLiteral("F_ProbaDruku") + u.mid(1, 1);
        // Each UID gets a form class of its own: "{A}" gives the name F_ProbaDrukuA and the class
        // TF_ProbaDrukuA, which ShowMyForm and the owner check below use.
        RegisterFormClass({QLatin1Char('T') + name, name, QStringLiteral("PRÓBA DRUKU"), QString(), false, true,
                           [name, u] { return new TF_ProbaDruku(name, u); }});
    }
    InstallPrinting();
    const auto uninstall = qScopeGuard([] { UninstallPrinting(); });
    ASSERT_NE(MyReport, nullptr);
    QWidget* a = ShowMyForm(QStringLiteral("TF_ProbaDrukuA"));
    QWidget* b = ShowMyForm(QStringLiteral("TF_ProbaDrukuB"));
    ASSERT_TRUE(a && b);

    const struct {
        QWidget* window;
        const char* owner;
        // The window opened last comes first in the list and the earlier one second, so the second
        // pass has to follow a real change of the active window.
        const char* uid;
    } cases[] = {{b, "TF_ProbaDrukuB", "{B}"}, {a, "TF_ProbaDrukuA", "{A}"}};
    for (const auto& c : cases) {
        F_MDI->mdiArea()->setActiveSubWindow(SubWindowOf(c.window));
        QApplication::processEvents();
        IReportSource* source = MyReport->Hooks.activeSource();
        ASSERT_NE(source, nullptr) << c.owner;
        EXPECT_EQ(source->ReportOwnerClass(), QString::fromLatin1(c.owner));
        EXPECT_EQ(source->ReportCaption(), c.window->windowTitle());
        MyReport->ActiveClass = QString::fromLatin1(c.owner);
        MyReport->Request = TReportRequest(); // a new print, filled by the window active now
        EXPECT_TRUE(MyReport->CollectParams()) << c.owner;
        EXPECT_EQ(MyReport->Params.GetValue(QStringLiteral("KartOp_UID")).toString(), QString::fromLatin1(c.uid));
    }

    // With no work window the dispatcher is handed no document.
    for (QMdiSubWindow* sub : F_MDI->mdiArea()->subWindowList())
        CloseMyForm(sub->widget());
    QApplication::processEvents();
    EXPECT_EQ(MyReport->Hooks.activeSource(), nullptr);
}
