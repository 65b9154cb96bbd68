// What the screen shows while a statement waits in the server: the GUI thread is blocked then, so only what was
// painted and flushed before the wait began is seen.
#include "FU_RepData.h"
#include "SmallScreenFixture.h"
#include "U_MyReport.h"
#include "U_PrintEntry.h"
#include "U_ReportRegistry.h"
#include "Waits.h"

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTimer>
#include <atomic>

using namespace kalvero;
using namespace kalvero::test;

namespace {
class WaitingSigns : public SmallScreenTest {};
} // namespace

// The statement's procedure waits for a table another workstation holds. When it starts waiting, the screen shows
// the main window as it stands: the parameter window gone and the status line saying the printout is being made.
TEST_F(WaitingSigns, ALongStatementWaitsWithItsStatusOnTheScreen) {
    F_MDI->show();
    QApplication::processEvents();
    std::atomic<bool> waited = false;
    Workstation holder;
    holder.start(params(), [&waited](DbConnection& c) {
        c.beginTransaction();
        c.exec(QStringLiteral("LOCK TABLE tslAsortyment IN ACCESS EXCLUSIVE MODE"));
        waited = PollUntil([&c] {
            return c.scalar(QStringLiteral("SELECT count(*) FROM pg_locks WHERE NOT granted AND "
                                           "relation = 'tslasortyment'::regclass"))
                       .toInt() > 0;
        });
        c.commit();
    });
    ASSERT_TRUE(holder.started());
    // The parameter window is confirmed as its user would, once it is up.
    QTimer confirm;
    QObject::connect(&confirm, &QTimer::timeout, [] {
        for (TF_RepData* w : F_MDI->findChildren<TF_RepData*>())
            if (w->isVisible())
                w->ok();
    });
    confirm.start(20);
    QImage onScreen, asItStands;
    QString status;
    MyReport->Hooks.status = [&, shown = MyReport->Hooks.status](const QString& text) {
        shown(text);
        if (!onScreen.isNull())
            return;
        status = F_MDI->statusText();
        onScreen = F_MDI->screen()->grabWindow(F_MDI->winId()).toImage();
        asItStands = F_MDI->grab().toImage();
    };
    int previews = 0;
    MyReport->Hooks.previewGraphic = [&previews](const report::TPreparedReport&) { ++previews; };
    for (const TReportItem& r : ReportRegistry())
        if (r.Nazwa == QStringLiteral("Stan wartościowy magazynu"))
            DoPreviewReport(r);
    holder.join();
    EXPECT_TRUE(waited) << "the statement waited for the table";
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(status, QStringLiteral("Drukowanie..."));
    ASSERT_FALSE(onScreen.isNull());
    EXPECT_TRUE(onScreen.convertToFormat(QImage::Format_RGB32) == asItStands.convertToFormat(QImage::Format_RGB32))
        << "the screen shows a stale picture while the statement waits";
}
