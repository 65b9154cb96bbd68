// The program as it is installed when it starts: every registered work window opens in the main window and closes
// again, none of its grids titled by a raw field name; every statement of the report registry can be reached, by its
// menu item in "Zestawienia" and the layouts it names. A statement whose class was never registered only shows up
// here, since each statement's own test registers what it runs.
#include "SalesWindowFixture.h"
#include "U_DataSetModel.h"
#include "U_MyReport.h"
#include "U_PrintEntry.h"
#include "U_Program.h"
#include "U_ReportRegistry.h"
#include "U_WinManager.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>

using namespace kalvero;
using kalvero::test::SalesWindowTest;

namespace {

// A title is raw when it is a field's name written as an identifier: with an underscore, a capital inside a word
// ("NrDokumentu"), or an abbreviation run into a word ("IDKontrahenta"). Short marks ("KWiU", "WskZ") are captions.
bool rawTitle(const QString& title) {
    static const QRegularExpression raw(QStringLiteral("_|\\p{Ll}\\p{Lu}\\p{Ll}|\\p{Lu}{2}\\p{Ll}{2}"));
    return raw.match(title).hasMatch();
}

class InstalledProgram : public SalesWindowTest {
protected:
    InstalledProgram() { withMainWindow = true; }
    void SetUp() override {
        SalesWindowTest::SetUp();
        InstallProgram();
    }
};

TEST_F(InstalledProgram, EveryWindowOpensAndClosesWithNoRawFieldNameInItsGrids) {
    harness->answer = [](int, const QString&, int) { return 7; };
    // A window that asks something in a dialog of its own when it opens is answered by closing the dialog.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->reject();
    });
    closer.start(50);
    QStringList raw;
    for (const QString& cls : RegisteredFormClasses()) {
        if (!IsFormClassBuilt(cls))
            continue;
        SCOPED_TRACE(cls.toStdString());
        QWidget* w = ShowMyForm(cls);
        if (!w)
            continue;
        QApplication::processEvents();
        for (QTableView* g : w->findChildren<QTableView*>()) {
            auto* m = qobject_cast<TDataSetModel*>(g->model());
            if (!m || !g->isVisibleTo(w))
                continue;
            for (int c = 0; c < m->columnCount(); ++c) {
                if (g->isColumnHidden(c))
                    continue;
                const QString t = m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
                if (rawTitle(t))
                    raw << cls + u'.' + g->objectName() + u'.' + t;
            }
        }
        CloseMyForm(w);
        QApplication::processEvents();
    }
    EXPECT_TRUE(raw.isEmpty()) << raw.join(u'\n').toStdString();
}

TEST_F(InstalledProgram, EveryRegisteredStatementIsReachable) {
    ASSERT_NE(MyReport, nullptr);
    QMenu zestawienia;
    BuildReportMenu(&zestawienia);
    QStringList inMenu;
    for (const QAction* a : zestawienia.findChildren<QAction*>())
        inMenu << a->objectName();
    QStringList unreachable;
    int statements = 0;
    for (const TReportItem& row : ReportRegistry()) {
        if (!row.isStatement())
            continue;
        ++statements;
        QStringList layouts;
        for (const QString& cls : {row.QRClass, row.PRClass})
            if (cls.compare(NoFormClass, Qt::CaseInsensitive) != 0)
                layouts << cls;
        if (layouts.isEmpty())
            unreachable << row.Nazwa + QStringLiteral(": no layout named");
        for (const QString& cls : layouts)
            if (!IsReportFormRegistered(cls))
                unreachable << row.Nazwa + QStringLiteral(": ") + cls + QStringLiteral(" never registered");
        if (row.Grupa > 0 && !inMenu.contains(row.MenuName))
            unreachable << row.Nazwa + QStringLiteral(": no item ") + row.MenuName + QStringLiteral(" in the menu");
    }
    EXPECT_GT(statements, 0);
    EXPECT_TRUE(unreachable.isEmpty()) << unreachable.join(u'\n').toStdString();
}

} // namespace
