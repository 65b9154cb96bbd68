// The windows a new user found cut on a 1366×768 screen, opened the way the user opened them: each lies inside the
// main window's area with every caption whole.
#include "SmallScreenFixture.h"
#include "U_WplatyWindows.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>

using namespace kalvero;
using kalvero::test::SmallScreenTest;

namespace {

class SmallScreenLayout : public SmallScreenTest {
protected:
    void SetUp() override {
        SmallScreenTest::SetUp();
        documents();
    }
};

// The window's top bar (the direction, the period, the client filter, the document line and its buttons) and its
// totals read whole, whether it is opened from the menu or at a document from an order's window, as another window
// stands open beside it.
TEST_F(SmallScreenLayout, TheStockDocumentWindowShowsEveryCaptionWholeInEachState) {
    for (const Opened& s : stockDocumentWindows()) {
        SCOPED_TRACE(s.name);
        QWidget* dl = s.open();
        ASSERT_NE(dl, nullptr) << harness->dialogs.join(QLatin1Char('|')).toStdString();
        QApplication::processEvents();
        EXPECT_TRUE(fits(dl));
        const QStringList c = cut(dl);
        EXPECT_TRUE(c.isEmpty()) << c.join(QLatin1Char('\n')).toStdString();
        closeAll();
    }
}

// Opening the assortment tree beside the item window leaves the window inside the area, its page tabs read whole
// and clear of the window's buttons.
TEST_F(SmallScreenLayout, TheItemWindowStaysWholeBesideTheAssortmentPanel) {
    TDataWindow* w = itemWindowBesideTheTree();
    ASSERT_NE(w, nullptr);
    QWidget* panel = F_MDI->findChild<QWidget*>(QStringLiteral("ToolPan_ASORT"));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());
    EXPECT_TRUE(fits(w));
    auto* pages = w->findChild<QTabWidget*>(QStringLiteral("pcKartOp"));
    ASSERT_NE(pages, nullptr);
    QTabBar* bar = pages->tabBar();
    QStringList c = cut(w) + cut(panel);
    for (int i = 0; i < bar->count(); ++i) {
        const QRect tab(bar->mapTo(w, bar->tabRect(i).topLeft()), bar->tabRect(i).size());
        if (!bar->rect().contains(bar->tabRect(i)) || !w->rect().contains(tab))
            c << QStringLiteral("tab \"%1\"").arg(bar->tabText(i));
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            if (!b->isVisible() || bar->isAncestorOf(b))
                continue;
            if (QRect(b->mapTo(w, QPoint(0, 0)), b->size()).intersects(tab))
                c << QStringLiteral("tab \"%1\" under \"%2\"").arg(bar->tabText(i), b->text());
        }
    }
    EXPECT_TRUE(c.isEmpty()) << c.join(QLatin1Char('\n')).toStdString();
    w->Navigator()->BtnClick(navbCANCEL);
}

// A picker opens as wide as its columns need, within the area, so that its rows read without scrolling sideways.
TEST_F(SmallScreenLayout, PickersShowTheirColumnsWithoutScrollingSideways) {
    for (const Opened& p : pickers()) {
        SCOPED_TRACE(p.name);
        QWidget* w = p.open();
        ASSERT_NE(w, nullptr) << harness->dialogs.join(QLatin1Char('|')).toStdString();
        QApplication::processEvents();
        auto* grid = w->findChild<QAbstractItemView*>();
        ASSERT_NE(grid, nullptr);
        ASSERT_GT(grid->model()->rowCount(), 0);
        EXPECT_TRUE(fits(w));
        EXPECT_FALSE(grid->horizontalScrollBar()->isVisible()) << "a window " << SubWindowOf(w)->width() << " wide";
        QStringList c = cut(w);
        // Nor is a column's title cut.
        QHeaderView* header = qobject_cast<QTableView*>(grid) ? qobject_cast<QTableView*>(grid)->horizontalHeader()
                                                              : qobject_cast<QTreeView*>(grid)->header();
        for (int i = 0; i < header->count(); ++i)
            if (!header->isSectionHidden(i) && header->sectionSize(i) < header->sectionSizeHint(i))
                c << QStringLiteral("column \"%1\" %2 wide")
                         .arg(grid->model()->headerData(i, Qt::Horizontal).toString())
                         .arg(header->sectionSize(i));
        EXPECT_TRUE(c.isEmpty()) << c.join(QLatin1Char('\n')).toStdString();
        closeAll();
    }
}

// The receivables open as wide as their columns need, within the area: the amounts and dates read without scrolling
// sideways, and an amount shows its two decimals.
TEST_F(SmallScreenLayout, TheReceivablesShowTheirColumnsWithoutScrollingSideways) {
    invoiceOf(wz, day(3, 2));
    PokazNaleznosci(1, 5, 0);
    QWidget* nal = FindOpenForm(QStringLiteral("TF_Naleznosci"));
    ASSERT_NE(nal, nullptr);
    for (QWidget* w : {nal}) {
        SCOPED_TRACE(w->objectName().toStdString());
        QApplication::processEvents();
        auto* grid = w->findChild<QAbstractItemView*>();
        ASSERT_NE(grid, nullptr);
        EXPECT_TRUE(fits(w));
        EXPECT_FALSE(grid->horizontalScrollBar()->isVisible()) << "a window " << SubWindowOf(w)->width() << " wide";
    }
    auto* grid = nal->findChild<QAbstractItemView*>();
    ASSERT_GT(grid->model()->rowCount(), 0);
    QStringList wiersz;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        wiersz << grid->model()->index(0, c).data().toString();
    EXPECT_TRUE(wiersz.contains(QStringLiteral("24,60")) && !wiersz.contains(QStringLiteral("24,6")))
        << wiersz.join(u'|').toStdString();
    shot(QStringLiteral("1366x768_5_TF_Naleznosci_waskie_ekrany"));
    closeAll();
}

} // namespace
