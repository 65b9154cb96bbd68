/*
 * Drives the main window in-process, along with the parts around it: work windows, menu rights,
 * focus cycle, CSV export, progress and trace windows, remembered settings. The harness builds
 * F_MDI, answers dialogs and keeps their texts in a list, so a test can count refusals. Windows
 * are opened by class name with ShowMyForm, which consults the session globals in G(), and are
 * closed through CloseMyForm or their own frame. Part of the closing is left to the event loop, so
 * the tests call processEvents() before they look at the outcome.
 */
#include "FU_DebugWin.h"
#include "FU_Dialog.h"
#include "FU_Help.h"
#include "FU_MDI.h"
#include "FU_Progress.h"
#include "ProgramHarness.h"
#include "SessionFixture.h"
#include "U_FocusChg.h"
#include "U_Globals.h"
#include "U_GridExport.h"
#include "U_LoginCore.h"
#include "U_UserPrefs.h"
#include "U_WinManager.h"
#include "U_WinRegistrations.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace kalvero;

namespace {

// The main window with a session chosen by hand (an administrator with a database and a warehouse).
class WinManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Answers each dialog with cancel, so that no test waits for a user.
        harness.answer = [](int, const QString&, int) { return int(mrCancel); };
        harness.MainWindow(true);
        // ShowMyForm depends on these values: with CurrentMag at -1, or with "master" as the
        // database, it can refuse and return null. Tests that change them do so after this set-up.
        G().CurrentUser = QStringLiteral("ADMIN");
        G().CurrentDB = QStringLiteral("kalvero_demo");
        G().CurrentMag = 1;
        G().IsSysAdmin = true;
    }
    // Widgets fetched before a restart belong to the old main window, so ask for them again
    // afterwards.
    void restart() { harness.RestartMainWindow(true); }
    test::ProgramHarness harness;
    // Has to stay below harness: members are initialised in the order of declaration, and this
    // reference refers into it.
    QStringList& dialogs = harness.dialogs;
};

// A window with unsaved work: it refuses to close until allowed.
class TF_Niezapisane : public QWidget {
public:
    bool allowClose = false;

protected:
    // An ignored close event leaves the widget open and makes Qt's close() return false. Code that
    // books a window as closed must therefore wait for the real outcome and not for the request.
    void closeEvent(QCloseEvent* e) override {
        if (allowClose)
            e->accept();
        else
            e->ignore();
    }
};

} // namespace

TEST_F(WinManagerTest, AWindowThatRefusesToCloseStaysOpenAndBooked) {
    // ShowMyForm creates windows by class name, so the test's own class has to be registered with
    // a factory first. The cast below relies on that factory returning this very type.
    RegisterFormClass({QStringLiteral("TF_Niezapisane"), QStringLiteral("F_Niezapisane"), QStringLiteral("NIEZAPISANE"),
                       QString(), false, true, [] { return new TF_Niezapisane; }});
    auto* w = static_cast<TF_Niezapisane*>(ShowMyForm(QStringLiteral("TF_Niezapisane")));
    ASSERT_NE(w, nullptr);
    // Remembered and compared later, because the value may already be set by a window closed
    // earlier in the same process.
    const QString before = LastClosedFormClass();
    // From the program and by its own close button: refused both times.
    CloseMyForm(w);
    SubWindowOf(w)->close();
    QApplication::processEvents();
    EXPECT_TRUE(IsFormOpen(QStringLiteral("TF_Niezapisane")));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(LastClosedFormClass(), before);
    EXPECT_FALSE(F_MDI->SelCurrMAG()->isEnabled()) << "the selectors stay locked while a window is open";
    RefreshWindowMenu();
    // The refused window is still listed, so the menu agrees with IsFormOpen.
    EXPECT_EQ(F_MDI->windowMenu()->actions().size(), 1);

    w->allowClose = true;
    SubWindowOf(w)->close();
    QApplication::processEvents();
    EXPECT_FALSE(IsFormOpen(QStringLiteral("TF_Niezapisane")));
    EXPECT_EQ(LastClosedFormClass(), QStringLiteral("TF_Niezapisane"));
    EXPECT_TRUE(F_MDI->SelCurrMAG()->isEnabled());
}

// Alt+letter in a work window presses the window's own button of that letter, not the main menu's item; a letter
// the window does not mark still opens the menu.
TEST_F(WinManagerTest, AltLetterPressesTheWorkWindowsButtonBeforeTheMenu) {
    int dodano = 0;
    // The factory keeps a reference to the local counter, so this class must not be opened once
    // the test has ended.
    RegisterFormClass({QStringLiteral("TF_ZKlawiszami"), QStringLiteral("F_ZKlawiszami"), QStringLiteral("KLAWISZE"),
                       QString(), false, true, [&dodano] {
                           auto* w = new QWidget;
                           auto* edit = new QLineEdit(w);
                           edit->setObjectName(QStringLiteral("edPole"));
                           auto* dodaj = new QPushButton(QStringLiteral("&Dodaj"), w);
                           // Moves the button below the edit field, as without a layout both would
                           // lie at the top left corner.
                           dodaj->move(0, 30);
                           QObject::connect(dodaj, &QPushButton::clicked, [&dodano] { ++dodano; });
                           return w;
                       }});
    // Focus and shortcuts work only in the active window, so the main window is made active before
    // the work window opens.
    F_MDI->activateWindow();
    QApplication::setActiveWindow(F_MDI);
    QWidget* w = ShowMyForm(QStringLiteral("TF_ZKlawiszami"));
    ASSERT_NE(w, nullptr);
    auto* edit = w->findChild<QLineEdit*>(QStringLiteral("edPole"));
    edit->setFocus();
    // Focus arrives through events, so this waits for it instead of checking once.
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    // The key goes to the main window's handle and not to the edit, so that the choice between
    // button and menu is made by the program itself.
    QTest::keyClick(F_MDI->windowHandle(), Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(dodano, 1) << "the window's \"&Dodaj\"";
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu's \"&Dokumenty\" stays shut";
    edit->setFocus();
    QTest::keyClick(F_MDI->windowHandle(), Qt::Key_K, Qt::AltModifier);
    EXPECT_EQ(dodano, 1);
    QTRY_VERIFY(QApplication::activePopupWidget() != nullptr); // "&Kartoteki" of the menu
    // An open popup takes keyboard and mouse input, so it is shut before the window is closed.
    QApplication::activePopupWidget()->close();
    CloseMyForm(w);
    QApplication::processEvents();
}

TEST_F(WinManagerTest, PositionAndStateComeBackAfterARestart) {
    QWidget* w = ShowMyForm(QStringLiteral("TF_tsl_Magazyn"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), QStringLiteral("F_tsl_Magazyn"));
    EXPECT_EQ(SubWindowOf(w)->pos(), QPoint(4, 4)) << "default position";
    // The position is stored when the window closes, so the move has to come before CloseMyForm.
    SubWindowOf(w)->move(120, 80);
    CloseMyForm(w);
    QApplication::processEvents();
    EXPECT_EQ(LastClosedFormClass(), QStringLiteral("TF_tsl_Magazyn"));

    // A window closed maximised keeps its last normal position and remembers the state.
    QWidget* s = ShowMyForm(QStringLiteral("TF_StanyMag"), true);
    ASSERT_NE(s, nullptr);
    // This first round stores the normal position, 30,40. The second one closes the window
    // maximised, which must not replace that position with the maximised frame's.
    SubWindowOf(s)->move(30, 40);
    CloseMyForm(s);
    QApplication::processEvents();
    s = ShowMyForm(QStringLiteral("TF_StanyMag"), true);
    ASSERT_NE(s, nullptr);
    SubWindowOf(s)->showMaximized();
    CloseMyForm(s);
    QApplication::processEvents();

    // The new main window can only know the positions from what was saved, so the checks below
    // cover writing and reading.
    restart();
    w = ShowMyForm(QStringLiteral("TF_tsl_Magazyn"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(SubWindowOf(w)->pos(), QPoint(120, 80));
    EXPECT_FALSE(SubWindowOf(w)->isMaximized());
    s = ShowMyForm(QStringLiteral("TF_StanyMag"), true);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(SubWindowOf(s)->isMaximized());
    // Only back in the normal state does the frame show the position that was kept beside the
    // maximised flag.
    SubWindowOf(s)->showNormal();
    EXPECT_EQ(SubWindowOf(s)->pos(), QPoint(30, 40));
}

TEST_F(WinManagerTest, OneWindowPerClassAndTheSessionChecks) {
    // The second call returns the window that is already open, so a caller must not take the
    // pointer as a new window of its own.
    QWidget* a = ShowMyForm(QStringLiteral("TF_DokList"));
    QWidget* b = ShowMyForm(QStringLiteral("TF_DokList"));
    EXPECT_EQ(a, b);
    EXPECT_EQ(F_MDI->mdiArea()->subWindowList().size(), 1);
    EXPECT_FALSE(F_MDI->SelCurrMAG()->isEnabled());
    // The window menu lists open windows, the active one ticked.
    RefreshWindowMenu();
    ASSERT_EQ(F_MDI->windowMenu()->actions().size(), 1);
    EXPECT_EQ(F_MDI->windowMenu()->actions()[0]->text(), QStringLiteral(" 1. DOKUMENTY MAGAZYNOWE"));
    // The window's own close button goes through the same bookkeeping.
    SubWindowOf(a)->close();
    QApplication::processEvents();
    EXPECT_FALSE(IsFormOpen(QStringLiteral("TF_DokList")));
    EXPECT_TRUE(F_MDI->SelCurrMAG()->isEnabled());
    EXPECT_EQ(LastClosedFormClass(), QStringLiteral("TF_DokList"));

    // Without a warehouse the call returns null after one dialog. Callers have to check the result
    // before using it.
    G().CurrentMag = -1;
    EXPECT_EQ(ShowMyForm(QStringLiteral("TF_DokList")), nullptr);
    EXPECT_EQ(dialogs.size(), 1);
    // The windows their floors install as needing no warehouse open without one.
    for (const char* free : {"TF_tsl_Magazyn", "TF_tsl_KartMag", "TF_tsl_Kraje", "TF_tool_Notes"}) {
        // Marks the class as not needing a warehouse. The dialog count stays at 1 after all four,
        // so none of them was refused.
        SetFormOpensWithoutWarehouse(QString::fromLatin1(free));
        EXPECT_NE(ShowMyForm(QString::fromLatin1(free)), nullptr) << free;
    }
    EXPECT_EQ(dialogs.size(), 1);
    // TF_tsl_Kraje is still open from the loop and null comes back all the same: the database is
    // checked before an open window is looked for.
    G().CurrentDB = QStringLiteral("master");
    EXPECT_EQ(ShowMyForm(QStringLiteral("TF_tsl_Kraje")), nullptr);
    EXPECT_EQ(dialogs.size(), 2);
}

TEST_F(WinManagerTest, EveryMenuWindowTakesItsRightFromAnItemOfTheMenu) {
    int windows = 0;
    // Menu items without a formClass open no work window and are skipped. For the others, the
    // registered class must name the very item that opens it, since its right is read from there.
    for (QAction* a : F_MDI->menuItemsDepthFirst()) {
        const QString cls = a->property("formClass").toString();
        if (cls.isEmpty())
            continue;
        ++windows;
        const FormClassInfo* info = FindFormClass(cls);
        ASSERT_NE(info, nullptr) << cls.toStdString();
        EXPECT_EQ(info->menuItem, a->objectName()) << cls.toStdString();
    }
    // Guards against an empty run: if the property were renamed, the loop would skip everything
    // and pass.
    EXPECT_GT(windows, 80);
    for (const QString& cls : RegisteredFormClasses()) {
        const FormClassInfo* info = FindFormClass(cls);
        EXPECT_TRUE(info->noMenuRight || F_MDI->menuItem(info->menuItem)) << cls.toStdString();
    }
    // A non-administrator gets the item's right, and nothing for a class no table names.
    G().IsSysAdmin = false;
    // The Tag of the menu item holds the right, and 2 comes out as read-only. TF_tsl_Waluta, whose
    // item is given no Tag here, yields no access to an ordinary user and full access to an
    // administrator.
    F_MDI->menuItem(QStringLiteral("miSL_VAT"))->setProperty("Tag", 2);
    EXPECT_EQ(GetFormAccessLevel(QStringLiteral("TF_tsl_VAT")), AccessReadOnly);
    EXPECT_EQ(GetFormAccessLevel(QStringLiteral("TF_tsl_Waluta")), AccessNone);
    EXPECT_EQ(GetFormAccessLevel(QStringLiteral("TfGminy")), AccessNone);
    EXPECT_EQ(GetFormAccessLevel(QStringLiteral("TF_Zmyslone")), AccessNone);
    G().IsSysAdmin = true;
    EXPECT_EQ(GetFormAccessLevel(QStringLiteral("TF_tsl_Waluta")), AccessFull);
}

TEST_F(WinManagerTest, CloseQueueClosesTheLatestFirstOnePerTick) {
    // The ticks are driven by hand here; the window's own timer must not tick in between on a slow machine.
    F_MDI->findChild<QTimer*>(QStringLiteral("CloseTimer"))->stop();
    QWidget* a = ShowMyForm(QStringLiteral("TF_tsl_VAT"));
    QWidget* b = ShowMyForm(QStringLiteral("TF_tsl_JM"));
    // Queued as a, then b. The first tick closes b and leaves a open, the second closes a, so each
    // tick takes one window from the end of the queue.
    F_MDI->QueueClose(a);
    F_MDI->QueueClose(b);
    F_MDI->CloseTimerTick();
    QApplication::processEvents();
    EXPECT_TRUE(IsFormOpen(QStringLiteral("TF_tsl_VAT")));
    EXPECT_FALSE(IsFormOpen(QStringLiteral("TF_tsl_JM")));
    F_MDI->CloseTimerTick();
    QApplication::processEvents();
    EXPECT_FALSE(IsFormOpen(QStringLiteral("TF_tsl_VAT")));
}

TEST_F(WinManagerTest, WindowCycleSkipsWhatCannotTakeTheFocus) {
    TFocusChg& f = *F_MDI->FocusChg;
    QWidget* db = F_MDI->SelCurrDB();
    QWidget* mag = F_MDI->SelCurrMAG();
    EXPECT_EQ(f.Next(), db);
    EXPECT_EQ(f.Next(), mag);
    EXPECT_EQ(f.Next(), db) << "after the last member the search starts again";
    // The position now stands on the database selector with nothing usable after it. Both calls
    // return null, so a search that finds nothing does not wrap round by itself.
    mag->setEnabled(false);
    EXPECT_EQ(f.Next(), nullptr) << "nothing after the database selector can take the focus";
    EXPECT_EQ(f.Next(), nullptr);
    mag->setEnabled(true);
    QWidget* w = ShowMyForm(QStringLiteral("TF_tsl_VAT"));
    // The count takes in the two selectors although they are disabled now; only Next() skips them.
    EXPECT_EQ(f.GetCount(), 3);
    EXPECT_EQ(f.Next(), w) << "disabled selectors are skipped while a window is open";
    CloseMyForm(w);
    QApplication::processEvents();
    // A closed window has to leave the cycle, or Next() could hand out a pointer to a destroyed
    // widget.
    EXPECT_EQ(f.GetCount(), 2);
}

TEST(CsvExport, QuotesOnlyWhatWouldBreakTheFile) {
    const QChar sep = QLatin1Char(';');
    // The comma in 12,50 needs no quotes while the separator is a semicolon, and the empty last
    // field leaves a trailing separator.
    EXPECT_EQ(CsvLine({QStringLiteral("a"), QStringLiteral("12,50"), QString()}, sep), QStringLiteral("a;12,50;"));
    // A field is quoted if it holds the separator, a quote or a line break, and inner quotes are
    // doubled: say "hi" becomes "say ""hi""".
    EXPECT_EQ(CsvLine({QStringLiteral("x;y"), QStringLiteral("say \"hi\""), QStringLiteral("two\nlines")}, sep),
              QStringLiteral("\"x;y\";\"say \"\"hi\"\"\";\"two\nlines\""));
    EXPECT_EQ(CsvLine({QStringLiteral("x;y")}, QLatin1Char(',')), QStringLiteral("x;y"));
}

TEST_F(WinManagerTest, GridExportWritesSelectedRowsInSelectionOrder) {
    QStandardItemModel model(3, 3);
    model.setHorizontalHeaderLabels({QStringLiteral("Indeks"), QStringLiteral("Ukryta"), QStringLiteral("Nazwa")});
    const char* rows[3][3] = {{"A1", "h", "Śruba; M6"}, {"B2", "h", "Nakrętka \"M6\""}, {"C3", "h", "Podkładka"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            model.setItem(r, c, new QStandardItem(QString::fromUtf8(rows[r][c])));
    QTableView grid;
    grid.setModel(&model);
    // A hidden column is left out of the header as well as of the rows.
    grid.setColumnHidden(1, true);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    // In this mode selectRow adds to the selection; with single selection the second call below
    // would replace the first.
    grid.setSelectionMode(QAbstractItemView::MultiSelection);
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("x.csv"));
    auto read = [&] {
        QFile f(file);
        // Opened without the Text flag, so the \r\n line ends reach the comparison unchanged.
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    };
    // The last argument supplies the file name in place of a dialog. Nothing is selected yet, so
    // all rows are written.
    ExportGridToCSV(&grid, QStringLiteral("x.csv"), nullptr, [&](const QString&, const QString&) { return file; });
    EXPECT_EQ(read(),
              QStringLiteral("Indeks;Nazwa\r\nA1;\"Śruba; M6\"\r\nB2;\"Nakrętka \"\"M6\"\"\"\r\nC3;Podkładka\r\n"));
    // Row 2 is selected before row 0, so C3 comes before A1 in the file.
    grid.selectRow(2);
    grid.selectRow(0);
    ExportGridToCSV(&grid, QStringLiteral("x.csv"), nullptr, [&](const QString&, const QString&) { return file; });
    EXPECT_EQ(read(), QStringLiteral("Indeks;Nazwa\r\nC3;Podkładka\r\nA1;\"Śruba; M6\"\r\n"));
    QStandardItemModel empty;
    grid.setModel(&empty);
    ExportGridToCSV(&grid, QStringLiteral("x.csv"), nullptr, [&](const QString&, const QString&) { return file; });
    // value(0) gives an empty text if no dialog came, so the check fails cleanly instead of
    // reading past the list.
    EXPECT_EQ(dialogs.value(0), QStringLiteral("Nie ma żadnych rekordów do wyeksportowania!"));
}

TEST_F(WinManagerTest, ProgressAndStatusWindows) {
    TF_Progress p;
    p.ShowProgress(10, 0);
    // The main window is disabled while progress shows, so each ShowProgress needs its
    // HideProgress or the program stays locked.
    EXPECT_FALSE(F_MDI->isEnabled());
    p.StepProgress();
    EXPECT_EQ(p.bar()->value(), 1);
    p.HideProgress();
    EXPECT_TRUE(F_MDI->isEnabled());
    EXPECT_FALSE(p.isVisible());

    TF_StatusWindow s;
    s.FormShow();
    s.ProgressBarValues(0, 50);
    EXPECT_TRUE(s.progressBar()->isVisible());
    s.FormHide();
    // A message set while the window is hidden is kept for the next showing, whereas the bar is
    // not.
    s.UpdateMsg(QStringLiteral("Import pozycji"));
    s.FormShow();
    EXPECT_FALSE(s.progressBar()->isVisible()) << "a new use starts without the bar";
    EXPECT_EQ(s.message(), QStringLiteral("Import pozycji"));
    EXPECT_TRUE(s.animating());
    s.FormHide();
    EXPECT_FALSE(s.animating());
}

TEST_F(WinManagerTest, TraceAndTimingCostNothingWhileHidden) {
    TF_DebugWin* dw = new TF_DebugWin;
    F_DebugWin = dw;
    Trace(QStringLiteral("pierwsza"));
    Trace(QStringLiteral("druga"));
    EXPECT_TRUE(dw->text().isEmpty());
    dw->show();
    Trace(QStringLiteral("trzecia"));
    const QString t = dw->text();
    EXPECT_TRUE(t.indexOf(QStringLiteral("pierwsza")) < t.indexOf(QStringLiteral("trzecia")));
    // The time in milliseconds stands before the text of each trace.
    EXPECT_TRUE(t.contains(QStringLiteral("ms. trzecia")));
    dw->close();
    QApplication::processEvents();
    // The global pointer goes back to null after closing, so Trace and others must test it and not
    // keep a copy.
    EXPECT_EQ(F_DebugWin, nullptr);

    TF_Benchmark b;
    // A timer started while the window is hidden adds no row.
    b.StartTimer(3, QStringLiteral("lista"));
    EXPECT_EQ(b.list()->topLevelItemCount(), 0);
    b.show();
    b.StartTimer(3, QStringLiteral("lista"));
    QTest::qWait(40);
    b.StepTimer(3, QStringLiteral("krok"));
    b.StepTimer(3, QStringLiteral("krok"));
    b.StopTimer(3);
    ASSERT_EQ(b.list()->topLevelItemCount(), 2);
    EXPECT_EQ(b.list()->topLevelItem(0)->text(0), QStringLiteral("3. Total: lista"));
    // Only a lower bound: the wait lasts at least about 40 ms, and a slow machine may add any
    // amount.
    EXPECT_GE(b.list()->topLevelItem(0)->text(1).toInt(), 40);
}

TEST_F(WinManagerTest, RememberedServersAndTexts) {
    // Names are stored in upper case, so the two spellings make one entry.
    SaveServerToRegistry(QStringLiteral("serwer-a"));
    SaveServerToRegistry(QStringLiteral("SERWER-A"));
    EXPECT_EQ(ReadServerList(), QStringList{QStringLiteral("SERWER-A")});
    // Together with SERWER-A these are 33 names for a list of 32. S33 no longer fits, yet
    // LastServer() still returns it, so the two are kept apart.
    for (int i = 2; i <= 33; ++i)
        SaveServerToRegistry(QStringLiteral("s%1").arg(i));
    EXPECT_EQ(ReadServerList().size(), 32);
    EXPECT_FALSE(ReadServerList().contains(QStringLiteral("S33")));
    EXPECT_EQ(LastServer(), QStringLiteral("S33"));

    // The precision pads with zeros: %4.4d turns 7 into 0007, and %.3d turns 0 into 000.
    EXPECT_EQ(FormatText(QStringLiteral("Użytkownik %s, magazyn %4.4d"), {QStringLiteral("JAN"), 7}),
              QStringLiteral("Użytkownik JAN, magazyn 0007"));
    EXPECT_EQ(FormatText(QStringLiteral("%d.%.3d.%.3d"), {1, 0, 3}), QStringLiteral("1.000.003"));
    ShowGreeting(true);
    EXPECT_TRUE(StatusText().startsWith(QStringLiteral("Witaj, dziś jest ")));
    EXPECT_TRUE(StatusText().contains(QStringLiteral(" , godzina ")));
    SetDBState(10);
    EXPECT_EQ(F_MDI->findChild<QWidget*>(QStringLiteral("StatusPan3"))->toolTip(),
              QStringLiteral("Wykonywanie zapytania SQL..."));
}
