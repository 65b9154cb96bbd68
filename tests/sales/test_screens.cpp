// The work windows on a 1366×768 screen: each fits the main window's area with its buttons in reach, and Alt+letter
// presses the active window's button, not the main menu's title with the same letter.
#include "FU_DBNav.h"
#include "FU_MDI.h"
#include "FU_tbl_Wplaty.h"
#include "SalesWindowFixture.h"
#include "U_DataSet.h"
#include "U_DataWindow.h"
#include "U_NavButtons.h"
#include "U_RegPrefs.h"
#include "U_StockWindows.h"
#include "U_WinManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace kalvero;
using kalvero::test::SalesWindowTest;

namespace {

class SmallScreen : public SalesWindowTest {
protected:
    SmallScreen() { withMainWindow = true; }
    void SetUp() override {
        SalesWindowTest::SetUp();
        InstallStockWindows();
        F_MDI->resize(1366, 768);
        QApplication::processEvents();
    }
};

TEST_F(SmallScreen, WorkWindowsFitWithTheirButtonsInReach) {
    QWidget* area = F_MDI->mdiArea()->viewport();
    // A size remembered on a larger screen comes back no larger than this one.
    WriteRegInteger(QStringLiteral("WinPrefs\\F_DokList"), QStringLiteral("Height"), 1100);
    WriteRegInteger(QStringLiteral("WinPrefs\\F_DokList"), QStringLiteral("Position.Top"), 400);
    for (const char* cls : {"TF_DokList", "TF_SzybkaFaktura", "TF_tbl_DokSprzedazy", "TF_StanyMag"}) {
        QWidget* w = ShowMyForm(QString::fromLatin1(cls));
        ASSERT_NE(w, nullptr) << cls;
        QApplication::processEvents();
        QMdiSubWindow* sub = SubWindowOf(w);
        ASSERT_NE(sub, nullptr) << cls;
        EXPECT_TRUE(area->rect().contains(sub->geometry()))
            << cls << " " << sub->geometry().width() << "x" << sub->geometry().height() << " at " << sub->x() << ","
            << sub->y() << " in " << area->width() << "x" << area->height();
        for (QPushButton* b : w->findChildren<QPushButton*>()) {
            if (!b->isVisible())
                continue;
            const QRect r(b->mapTo(area, QPoint(0, 0)), b->size());
            EXPECT_TRUE(area->rect().contains(r))
                << cls << " " << b->objectName().toStdString() << " " << b->text().toStdString();
        }
        // Nor is a button's caption cut: the window is at least as wide as its layout needs.
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            // (a panel folded to no width hides its buttons on purpose)
            if (b->isVisible() && !b->text().isEmpty() && b->parentWidget()->width() > 0) {
                EXPECT_GE(b->width(), b->minimumSizeHint().width())
                    << cls << " " << b->objectName().toStdString() << " " << b->text().toStdString() << " in a window "
                    << sub->width() << " wide";
            }
        }
        test::SaveScreenshot(F_MDI, QStringLiteral("1366x768_") + QString::fromLatin1(cls));
        harness->answer = [](int, const QString&, int) { return 6; };
        CloseMyForm(w);
        QApplication::processEvents();
    }
}

// The payments window opens on a 1366×768 screen wide enough to show a payment line's columns without scrolling.
TEST_F(SmallScreen, ThePaymentsWindowShowsItsLinesWithoutScrolling) {
    const QString wz = issue(5, day(3, 2));
    saleLine(wz, QStringLiteral("V23"), QStringLiteral("2"), QStringLiteral("10.00"), QStringLiteral("12.30"),
             QStringLiteral("23"));
    const QString fa = invoiceOf(wz, day(3, 2));
    db().exec(QStringLiteral("INSERT INTO tblWplaty (UID, Typ, NrMag, Data, NrRap) VALUES ('{W-1}', 'O', 1, ?, 1)"),
              {QDate::fromString(day(3, 3), Qt::ISODate)});
    db().exec(QStringLiteral("INSERT INTO tblWplatySzcz (UID_MainTab, UID_DokSprzedazy, Zaplacono) "
                             "VALUES ('{W-1}', ?, 10.00)"),
              {fa});
    auto* w = qobject_cast<TF_tbl_Wplaty*>(ShowMyForm(QStringLiteral("TF_tbl_Wplaty")));
    ASSERT_NE(w, nullptr);
    w->UstawTyp(QStringLiteral("O"));
    w->PageCtrl()->setCurrentIndex(1);
    QApplication::processEvents();
    auto* grid = w->findChild<QTableView*>(QStringLiteral("dbGridDetail"));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible()) << "window " << w->width() << " wide";
    test::SaveScreenshot(F_MDI, QStringLiteral("1366x768_TF_tbl_Wplaty"));
    CloseMyForm(w);
    QApplication::processEvents();
}

TEST_F(SmallScreen, AltLetterPressesTheActiveWindowsButtonNotTheMenu) {
    QWidget* w = ShowMyForm(QStringLiteral("TF_tbl_DokSprzedazy"));
    ASSERT_NE(w, nullptr);
    QApplication::processEvents();
    auto* window = qobject_cast<TDataWindow*>(w);
    ASSERT_NE(window, nullptr);
    TZorv_DBNav* nav = window->Navigator();
    ASSERT_NE(nav, nullptr);
    QPushButton* exitButton = nav->Frame()->button(navbEXIT);
    ASSERT_TRUE(exitButton->isEnabled());
    // "&Zakończ" of the window and "&Zestawienia" of the main menu share Alt+Z.
    bool menuOpened = false;
    for (QAction* a : F_MDI->menuBar()->actions())
        if (a->menu())
            QObject::connect(a->menu(), &QMenu::aboutToShow, [&menuOpened] { menuOpened = true; });
    int clicks = 0;
    QObject::connect(exitButton, &QPushButton::clicked, [&clicks] { ++clicks; });
    QWidget* focus = exitButton;
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key_Z, Qt::AltModifier);
    QTRY_COMPARE(clicks, 1);
    EXPECT_FALSE(menuOpened);
}

} // namespace
