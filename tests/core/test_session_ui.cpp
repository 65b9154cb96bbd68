#include "FU_ChangePswrd.h"
#include "FU_Dialog.h"
#include "FU_DialogForm.h"
#include "FU_MDI.h"
#include "FU_Progress.h"
#include "FU_ServerLogin.h"
#include "ProgramHarness.h"
#include "SessionFixture.h"
#include "U_AnsiText.h"
#include "U_ConnectionWatch.h"
#include "U_DateField.h"
#include "U_FocusChg.h"
#include "U_Globals.h"
#include "U_Languages.h"
#include "U_LoginCore.h"
#include "U_MyDB.h"
#include "U_Schema.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"
#include "U_UserPrefs.h"
#include "U_WinManager.h"
#include "U_WinRegistrations.h"
#include "Waits.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kalvero;
using namespace kalvero::test;

namespace {

// The main window, the data module and the login window as the program makes them, against the test server.
class SessionUiTest : public SessionDbTest {
protected:
    void SetUp() override {
        SessionDbTest::SetUp();
        // Messages answer Tak when offered, else Porzuć (the harness's default).
        harness = std::make_unique<ProgramHarness>();
        harness->DataModule();
        harness->MainWindow();
        F_ServerLogin = new TF_ServerLogin;
        F_ServerLogin->setLocalBaseDir(TestServer::clusterDir());
        F_MDI->show();
        F_ServerLogin->show();
        addWarehouse(1, QStringLiteral("Magazyn główny"));
        addWarehouse(2, QStringLiteral("Filia"), false);
        addPeriod();
    }
    void TearDown() override {
        delete F_Progress;
        F_Progress = nullptr;
        delete F_ServerLogin;
        F_ServerLogin = nullptr;
        harness.reset();
        SessionDbTest::TearDown();
    }
    template <class T> T* child(QWidget* w, const char* name) {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void typeLogin(const QString& server, const QString& user, const QString& password) {
        auto* srv = child<QComboBox>(F_ServerLogin, "edServer");
        srv->setEditText(server);
        auto* u = child<QLineEdit>(F_ServerLogin, "edUSER");
        u->clear();
        QTest::keyClicks(u, user);
        auto* p = child<QLineEdit>(F_ServerLogin, "edPWD");
        p->clear();
        QTest::keyClicks(p, password);
    }
    void login(const QString& user, const QString& password) {
        typeLogin(QStringLiteral("(local)"), user, password);
        QTest::mouseClick(child<QPushButton>(F_ServerLogin, "btnCONNECT"), Qt::LeftButton);
    }
    void chooseDatabase() {
        QComboBox* sel = F_MDI->SelCurrDB();
        const int i = sel->findData(dbName());
        ASSERT_GE(i, 0) << "the test database is listed";
        EXPECT_EQ(sel->itemText(i), dbName().toUpper());
        sel->setCurrentIndex(i);
        emit sel->activated(i);
    }
    void chooseWarehouse(int nr) {
        QComboBox* sel = F_MDI->SelCurrMAG();
        int row = -1;
        for (int i = 0; i < sel->count(); ++i)
            if (sel->model()->index(i, 0).data().toInt() == nr)
                row = i;
        ASSERT_GE(row, 0) << "warehouse " << nr << " listed";
        sel->setCurrentIndex(row);
        emit sel->activated(row);
    }
    QAction* item(const char* name) { return F_MDI->menuItem(QString::fromLatin1(name)); }
    std::unique_ptr<ProgramHarness> harness;
    QStringList& dialogs() { return harness->dialogs; }
};

} // namespace

TEST_F(SessionUiTest, AdministratorLogsInPicksDatabaseAndWarehouse) {
    const ConnectParams admin = TestServer::adminParams();
    login(admin.user, admin.password);
    ASSERT_FALSE(F_ServerLogin->isVisible()) << F_MDI->statusText().toStdString();
    EXPECT_TRUE(F_MDI->isEnabled());
    EXPECT_EQ(G().CurrentUser, admin.user.toUpper());
    EXPECT_EQ(child<QLabel>(F_MDI, "StatusPan2")->text().trimmed(), admin.user.toUpper());
    EXPECT_EQ(prefs::Read(QStringLiteral("LoginPrefs"), QStringLiteral("ServerName")), QStringLiteral("(LOCAL)"));
    EXPECT_EQ(F_MDI->SelCurrDB()->findText(QStringLiteral("POSTGRES")), -1);
    EXPECT_EQ(F_MDI->SelCurrDB()->findText(QStringLiteral("TEMPLATE1")), -1);

    chooseDatabase();
    EXPECT_EQ(G().CurrentDB, dbName());
    EXPECT_TRUE(G().IsSysAdmin);
    EXPECT_TRUE(F_MDI->statusText().startsWith(QStringLiteral("Witaj, dziś jest ")))
        << F_MDI->statusText().toStdString();
    EXPECT_EQ(SysVars->Items.size(), 98);
    EXPECT_EQ(child<QLabel>(F_MDI, "statOkresSpraw")->text().trimmed(), QString::number(QDate::currentDate().year()));
    EXPECT_EQ(G().CurrentMag, -1) << "no warehouse remembered yet";
    EXPECT_EQ(F_MDI->SelCurrMAG()->count(), 2);

    chooseWarehouse(2);
    EXPECT_EQ(G().CurrentMag, 2);
    EXPECT_FALSE(G().PozwolNaFa);
    EXPECT_FALSE(item("miTB_DokSprzedazy")->isEnabled()) << "no invoicing in this warehouse";
    EXPECT_EQ(MyDB->AdoConn1().sessionVar(QStringLiteral("Magazyn")), QStringLiteral("2"));
    chooseWarehouse(1);
    EXPECT_EQ(G().CurrentMag, 1);
    EXPECT_TRUE(item("miTB_DokSprzedazy")->isEnabled());
    EXPECT_EQ(prefs::Read(QStringLiteral("Magazyn"), QStringLiteral("Current")), QStringLiteral("1"));
    for (QAction* a : F_MDI->menuItemsDepthFirst())
        EXPECT_TRUE(a->isEnabled() || !a->isVisible()) << a->objectName().toStdString();
    EXPECT_TRUE(item("miTB_KartOp")->isEnabled());

    // A picture of the session for a person to look at, when asked for.
    if (const QString shot = qEnvironmentVariable("KALVERO_SCREENSHOT"); !shot.isEmpty()) {
        F_MDI->resize(1180, 760);
        ShowMyForm(QStringLiteral("TF_DokList"));
        QApplication::processEvents();
        F_MDI->grab().save(shot);
        CloseMyForm(FindOpenForm(QStringLiteral("TF_DokList")));
        QApplication::processEvents();
        ShowGreeting(true);
    }
    // An administrator opens any window with full rights; the selectors wait until the last one closes.
    QWidget* w = ShowMyForm(QStringLiteral("TF_tbl_KartOp"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->property("AccessLevel").toInt(), AccessFull);
    EXPECT_FALSE(F_MDI->SelCurrDB()->isEnabled());
    EXPECT_TRUE(dialogs().isEmpty()) << dialogs().join(QLatin1Char('|')).toStdString();
    // Opening the discounts window while the item window is open names the open window.
    item("miTB_UpustyKlienta")->trigger();
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_TRUE(dialogs()[0].contains(QStringLiteral("'INDEKSY WŁASNE'")));
    EXPECT_FALSE(IsFormOpen(QStringLiteral("TF_tbl_UpustyKlienta")));
    CloseMyForm(w);
    QApplication::processEvents();
    EXPECT_TRUE(F_MDI->SelCurrDB()->isEnabled());

    // The next start re-selects the database and the warehouse by itself; the login window offers the last
    // server and login and waits for the password, which is never kept.
    MyDB->AdoConn1().close();
    harness->RestartMainWindow().show();
    delete F_ServerLogin;
    F_ServerLogin = new TF_ServerLogin;
    F_ServerLogin->setLocalBaseDir(TestServer::clusterDir());
    F_ServerLogin->show();
    EXPECT_EQ(child<QComboBox>(F_ServerLogin, "edServer")->currentText(), QStringLiteral("(LOCAL)"));
    EXPECT_EQ(child<QLineEdit>(F_ServerLogin, "edUSER")->text(), admin.user.toUpper());
    EXPECT_TRUE(child<QLineEdit>(F_ServerLogin, "edPWD")->text().isEmpty());
    login(admin.user, admin.password);
    EXPECT_EQ(G().CurrentDB, dbName());
    EXPECT_EQ(G().CurrentMag, 1);
}

TEST_F(SessionUiTest, EachFailedLoginSaysWhyAndTheWindowStaysUsable) {
    const ConnectParams admin = TestServer::adminParams();
    QTemporaryDir noCluster;
    struct Case {
        const char* what;
        QString server;
        QString user;
        QString password;
        QString expected;
    } cases[] = {
        {"wrong password", QStringLiteral("(local)"), admin.user, QStringLiteral("zle-haslo"),
         GetMsg(QStringLiteral("MSGTXT_9"))},
        {"unknown login", QStringLiteral("(local)"), QStringLiteral("nikt_taki"), QStringLiteral("x"),
         GetMsg(QStringLiteral("MSGTXT_9"))},
        {"nothing answers", QStringLiteral("127.0.0.1:1"), admin.user, admin.password,
         GetMsg(QStringLiteral("MSGTXT_8"))},
        {"unknown host", QStringLiteral("no-such-host.invalid"), admin.user, admin.password,
         GetMsg(QStringLiteral("MSGTXT_8"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        F_MDI->setStatusText(QString());
        typeLogin(c.server, c.user, c.password);
        QTest::mouseClick(child<QPushButton>(F_ServerLogin, "btnCONNECT"), Qt::LeftButton);
        EXPECT_EQ(F_MDI->statusText(), c.expected);
        EXPECT_EQ(F_ServerLogin->info(), c.expected) << "the login window itself says why";
        EXPECT_TRUE(F_ServerLogin->isVisible());
        EXPECT_FALSE(F_MDI->isEnabled());
        EXPECT_TRUE(child<QPushButton>(F_ServerLogin, "btnCONNECT")->isEnabled());
        EXPECT_TRUE(child<QLineEdit>(F_ServerLogin, "edPWD")->isEnabled());
        EXPECT_FALSE(F_ServerLogin->animRunning());
        EXPECT_FALSE(MyDB->AdoConn1().isOpen());
    }
    // No private server set up: its own reason.
    F_ServerLogin->setLocalBaseDir(noCluster.path());
    typeLogin(QStringLiteral("(local)"), admin.user, admin.password);
    QTest::mouseClick(child<QPushButton>(F_ServerLogin, "btnCONNECT"), Qt::LeftButton);
    EXPECT_TRUE(
        F_MDI->statusText().startsWith(QStringLiteral("Lokalny serwer bazy danych nie został jeszcze utworzony")))
        << F_MDI->statusText().toStdString();
    // An empty login does nothing; an empty server fails at once.
    F_MDI->setStatusText(QStringLiteral("przed"));
    typeLogin(QStringLiteral("(local)"), QString(), QString());
    QTest::mouseClick(child<QPushButton>(F_ServerLogin, "btnCONNECT"), Qt::LeftButton);
    EXPECT_EQ(F_MDI->statusText(), QStringLiteral("przed"));
    typeLogin(QString(), admin.user, admin.password);
    QTest::mouseClick(child<QPushButton>(F_ServerLogin, "btnCONNECT"), Qt::LeftButton);
    EXPECT_TRUE(F_ServerLogin->isVisible());
    EXPECT_TRUE(ReadServerList().isEmpty()) << "failed servers are not remembered";
    // And then the right password gets in.
    F_ServerLogin->setLocalBaseDir(TestServer::clusterDir());
    login(admin.user, admin.password);
    EXPECT_FALSE(F_ServerLogin->isVisible());
    EXPECT_TRUE(F_MDI->isEnabled());
}

TEST_F(SessionUiTest, ClerkSeesOnlyWhatTheRightsGiveAndHotKeysOpenNothingElse) {
    const QString pw = QStringLiteral("Sprzedawca1");
    const QString role = createLogin(QStringLiteral("clerk"), pw);
    db().exec(QStringLiteral("INSERT INTO toolSysMagUz (IDMod, Login, Nr_mag) VALUES (-1, ?, 1)"), {role});
    db().exec(QStringLiteral("INSERT INTO toolSysMenuUz (IDMod, Login, Name, Typ) VALUES "
                             "(-1, ?, 'miTB_DokList', 1), (-1, ?, 'miSL_Magazyn', 2), (-1, ?, 'miPRINT', 0)"),
              {role, role, role});
    prefs::Write(QStringLiteral("Magazyn"), QStringLiteral("Current"), QStringLiteral("2")); // not the clerk's
    login(role, pw);
    ASSERT_FALSE(F_ServerLogin->isVisible()) << F_MDI->statusText().toStdString();
    chooseDatabase();
    EXPECT_FALSE(G().IsSysAdmin);
    EXPECT_EQ(F_MDI->SelCurrMAG()->count(), 1);
    EXPECT_EQ(G().CurrentMag, 1) << "a remembered warehouse outside the clerk's list is not chosen; the clerk's only "
                                    "warehouse is, with nothing to choose between";
    EXPECT_EQ(F_MDI->SelCurrMAG()->currentIndex(), 0);
    chooseWarehouse(1);
    ASSERT_EQ(G().CurrentMag, 1);

    EXPECT_TRUE(item("miTB_DokList")->isEnabled());
    EXPECT_EQ(TF_MDI::itemRight(item("miTB_DokList")), 1);
    EXPECT_EQ(TF_MDI::itemRight(item("miSL_Magazyn")), 2);
    for (const char* n : {"miTB_KartOp", "miNotes", "miPRINT", "miPreview", "miPREFS", "miTB_Klienci"}) {
        EXPECT_FALSE(item(n)->isEnabled()) << n;
        EXPECT_TRUE(item(n)->isVisible()) << n << ": the menu stays visible by default";
    }
    EXPECT_TRUE(item("miEXIT")->isEnabled());
    EXPECT_FALSE(child<QWidget>(F_MDI, "btnPRINT")->isEnabled());

    EXPECT_EQ(GetFormAccessLevel(QStringLiteral("TF_tbl_KartOp")), AccessNone);
    EXPECT_EQ(GetFormAccessLevel(QStringLiteral("TF_NieznaneOkno")), AccessNone);
    EXPECT_EQ(ShowMyForm(QStringLiteral("TF_tbl_KartOp")), nullptr);
    QWidget* mag = ShowMyForm(QStringLiteral("TF_tsl_Magazyn"));
    ASSERT_NE(mag, nullptr);
    EXPECT_EQ(mag->property("AccessLevel").toInt(), AccessReadOnly);
    CloseMyForm(mag);
    QApplication::processEvents();

    // Hot keys reach no window the rights keep closed: F9 (notes), F5 (print), F8 (preview).
    F_MDI->activateWindow();
    QApplication::setActiveWindow(F_MDI);
    for (int k : {3, 4, 5}) {
        emit F_MDI->hotKey(k)->activated();
        QTest::keyClick(F_MDI, F_MDI->hotKey(k)->key()[0].key());
    }
    QApplication::processEvents();
    EXPECT_TRUE(F_MDI->mdiArea()->subWindowList().isEmpty());
    EXPECT_FALSE(IsFormOpen(QStringLiteral("TF_tool_Notes")));

    // With the menu not always visible, refused items disappear.
    prefs::Write(QStringLiteral("Config"), QStringLiteral("MenuZawszeWidoczne"), QStringLiteral("0"));
    chooseDatabase();
    EXPECT_FALSE(item("miTB_KartOp")->isVisible());
    EXPECT_TRUE(item("miTB_DokList")->isVisible());
}

TEST_F(SessionUiTest, ClockDifferenceIsShownAndNeverSet) {
    const ConnectParams admin = TestServer::adminParams();
    Clock::setFixedNow(QDateTime::currentDateTime().addSecs(3600));
    login(admin.user, admin.password);
    EXPECT_EQ(F_MDI->StatusLines.value(QStringLiteral("SetClockFromServer")),
              QStringLiteral("Data/czas tego komputera nie jest zsynchronizowana z serwerem !"));
    Clock::setFixedNow(QDateTime());
    EXPECT_TRUE(F_MDI->SetClockFromServer());
}

// One rule for passwords: blanks at their ends belong to them, at the login as at the change.
TEST_F(SessionUiTest, PasswordWithBlanksAtItsEndsIsTakenAsTyped) {
    const QString role = createLogin(QStringLiteral("blanks"), QStringLiteral(" z odstepami "));
    login(role, QStringLiteral("z odstepami"));
    EXPECT_TRUE(F_ServerLogin->isVisible()) << "the trimmed password is another password";
    login(role, QStringLiteral(" z odstepami "));
    ASSERT_FALSE(F_ServerLogin->isVisible()) << F_ServerLogin->info().toStdString();

    // Changed in the program, with blanks again; Enter in the last field presses the change button.
    TF_ChangePswrd change;
    change.show();
    child<QLineEdit>(&change, "edOldPwd")->setText(QStringLiteral(" z odstepami "));
    child<QLineEdit>(&change, "edNewPwd")->setText(QStringLiteral("  Nowe haslo  "));
    QLineEdit* repeat = child<QLineEdit>(&change, "edNewPwd2");
    repeat->setText(QStringLiteral("  Nowe haslo  "));
    repeat->setFocus();
    QTest::keyClick(repeat, Qt::Key_Return);
    ASSERT_FALSE(dialogs().isEmpty());
    EXPECT_EQ(dialogs().last(), QStringLiteral("Hasło zostało zmienione."))
        << dialogs().join(QLatin1Char('|')).toStdString();

    DbConnection probe;
    EXPECT_NO_THROW(probe.open(loginParams(role, QStringLiteral("  Nowe haslo  "))));
    EXPECT_THROW(probe.open(loginParams(role, QStringLiteral("Nowe haslo"))), EDatabaseError);
}

// Choosing a database opens its datasets under the wait bar: one step per dataset, the main window disabled
// until the bar goes.
TEST_F(SessionUiTest, ChoosingADatabaseShowsTheWaitBarOverADisabledMainWindow) {
    harness->ProgramHooks();
    F_Progress = new TF_Progress;
    struct Seen {
        int value;
        int maximum;
        bool mainEnabled;
        bool barShown;
    };
    QList<Seen> seen;
    QObject::connect(F_Progress->bar(), &QProgressBar::valueChanged, [&seen](int v) {
        if (v > 0)
            seen.append({v, F_Progress->bar()->maximum(), F_MDI->isEnabled(), F_Progress->isVisible()});
    });
    const ConnectParams admin = TestServer::adminParams();
    login(admin.user, admin.password);
    seen.clear();
    chooseDatabase();
    const int datasets = int(MyDB->DataSets().size());
    ASSERT_GT(datasets, 1);
    // Closing the former database's datasets and opening the new one's each walk the bar from 1 to its end.
    ASSERT_EQ(seen.size(), 2 * datasets);
    for (int i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].value, i % datasets + 1) << i;
        EXPECT_EQ(seen[i].maximum, datasets) << i;
        EXPECT_FALSE(seen[i].mainEnabled) << i;
        EXPECT_TRUE(seen[i].barShown) << i;
    }
    EXPECT_EQ(G().CurrentDB, dbName());
    EXPECT_TRUE(F_MDI->isEnabled());
    EXPECT_FALSE(F_Progress->isVisible());
}

namespace {
// What the screen shows of the wait bar: the width of its filled part along a line above the caption, read back
// from the screen (not drawn afresh), so only what has been painted and flushed counts.
int FilledWidthOnScreen() {
    const QRect bar = F_Progress->bar()->geometry();
    const QImage img = F_Progress->screen()->grabWindow(F_Progress->winId()).toImage();
    int filled = 0;
    for (int x = bar.left(); x <= bar.right(); ++x)
        if (qRed(img.pixel(x, bar.top() + 3)) > 160)
            ++filled;
    return filled;
}
} // namespace

// While a table of the chosen database is locked by another workstation the load waits in the server; the bar is on
// the screen meanwhile and its filled part has grown with every step taken.
TEST_F(SessionUiTest, TheWaitBarIsPaintedWithItsProgressAtEveryStepOfALongLoad) {
    harness->ProgramHooks();
    F_Progress = new TF_Progress;
    const ConnectParams admin = TestServer::adminParams();
    login(admin.user, admin.password);
    chooseDatabase(); // the database is brought up to date once; choosing it again only loads it
    // Another workstation holds the table until the load has come to wait for it.
    std::atomic<bool> loadWaited = false;
    Workstation holder;
    holder.start(params(), [&loadWaited](DbConnection& c) {
        c.beginTransaction();
        c.exec(QStringLiteral("LOCK TABLE toolNotes IN ACCESS EXCLUSIVE MODE"));
        loadWaited = PollUntil([&c] {
            return c.scalar(QStringLiteral("SELECT count(*) FROM pg_locks WHERE NOT granted AND "
                                           "relation = 'toolnotes'::regclass"))
                       .toInt() > 0;
        });
        c.commit();
    });
    ASSERT_TRUE(holder.started());
    struct Shot {
        int value;
        int filled;
    };
    QList<Shot> shots;
    MyDBFeedback fb = MyDB->feedback();
    fb.progressStep = [step = fb.progressStep, &shots] {
        step();
        shots.append({F_Progress->bar()->value(), FilledWidthOnScreen()});
    };
    MyDB->setFeedback(fb);
    chooseDatabase();
    holder.join();
    EXPECT_TRUE(holder.done) << holder.message.toStdString();
    EXPECT_TRUE(loadWaited) << "the load waited for the locked table";
    EXPECT_EQ(G().CurrentDB, dbName());
    // Closing the former datasets and opening the new ones: two walks of the bar, each step on the screen.
    const int steps = F_Progress->bar()->maximum();
    ASSERT_EQ(shots.size(), 2 * steps + 1);
    const int width = F_Progress->bar()->width();
    QStringList wrong;
    for (const Shot& s : shots)
        if (std::abs(s.filled - width * s.value / steps) > 2)
            wrong << QStringLiteral("step %1: %2 px").arg(s.value).arg(s.filled);
    EXPECT_TRUE(wrong.isEmpty()) << "of " << width << " px at " << steps
                                 << " steps: " << wrong.join(QStringLiteral(", ")).toStdString();
}

// A new database without a warehouse: its administrator chooses it and is told where to make one.
TEST_F(SessionUiTest, AdministratorChoosesADatabaseWithoutAWarehouse) {
    db().exec(QStringLiteral("DELETE FROM tslMagazyn"));
    const ConnectParams admin = TestServer::adminParams();
    login(admin.user, admin.password);
    chooseDatabase();
    EXPECT_EQ(G().CurrentDB, dbName()) << "the database is chosen";
    EXPECT_EQ(G().CurrentMag, -1);
    ASSERT_EQ(dialogs().size(), 1) << dialogs().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialogs()[0].contains(QStringLiteral("nie ma jeszcze żadnego magazynu")));
    EXPECT_FALSE(dialogs()[0].contains(GetMsg(QStringLiteral("MSGDLG_27")).trimmed()));
    // Windows that need no warehouse open; the notes, for one, as their floor installs them.
    SetFormOpensWithoutWarehouse(QStringLiteral("TF_tool_Notes"));
    EXPECT_NE(ShowMyForm(QStringLiteral("TF_tool_Notes")), nullptr);
}

// A database of an older version whose production orders read alike ("<tab>PA/1" and " PA/1") is upgraded when the
// administrator chooses it: the upgrade ends, the database is chosen, and the message tells which numbers changed.
TEST_F(SessionUiTest, ChoosingADatabaseWhoseUpgradeChangedNumbersSaysWhich) {
    const ConnectParams admin = TestServer::adminParams();
    const EmptyDatabase stara;
    const QString name = stara.name();
    {
        DbConnection db;
        db.open(stara.params());
        ASSERT_EQ(Schema::upgrade(db, 48), 48);
        db.execScript(QStringLiteral(R"(
            INSERT INTO tslMagazyn (Nr_Mag, Nazwa, Miasto) VALUES (1, 'Magazyn', 'Łódź');
            INSERT INTO tslNryZlecen (UID, NrMag, NrZlecenia, Nazwa, DataRozpoczecia, IDOdbiorcy, Waluta) VALUES
                ('{PA-SP}', 1, ' PA/1', 'Szafy', '2026-03-01', 5, 'ZŁ'),
                ('{PA-TAB}', 1, E'\tPA/1', 'Stoły', '2026-03-01', 5, 'ZŁ');
        )"));
    }
    login(admin.user, admin.password);
    QComboBox* sel = F_MDI->SelCurrDB();
    const int i = sel->findData(name);
    ASSERT_GE(i, 0);
    sel->setCurrentIndex(i);
    emit sel->activated(i);
    EXPECT_EQ(G().CurrentDB, name);
    ASSERT_FALSE(dialogs().isEmpty());
    EXPECT_EQ(dialogs().first(),
              QStringLiteral("Baza danych została zaktualizowana. Zmieniono:\r\n"
                             "Zlecenie produkcyjne „<TAB>PA/1” ma teraz numer „PA/1” (bez odstępów i tabulatorów na "
                             "końcach).\r\n"
                             "Zlecenie produkcyjne „ PA/1” ma teraz numer „PA/1 (2)”: jego numer czytał się tak samo "
                             "jak numer zlecenia „PA/1”. Dokumentów przeniesionych z nim: 0."));
    // The program goes back to its own test database before the old one goes.
    MyDB->AdoConn1().useDatabase(dbName());
}

// The work date is typed as every date of the program: in its own form or the database's, shown back in the
// program's form. Other text is refused naming "Data pracy" and stays to be corrected, the work date unchanged; a
// date outside the period is refused as before and the period's last day taken.
TEST_F(SessionUiTest, TheWorkDateTakesTypedDatesAndRefusesOtherTextKeepingIt) {
    const ConnectParams admin = TestServer::adminParams();
    login(admin.user, admin.password);
    chooseDatabase();
    chooseWarehouse(1);
    auto* field = child<TDateField>(F_MDI, "dtDataPracy");
    ASSERT_NE(field, nullptr) << "the work date is the program's date field";
    QLineEdit* e = field->edit();
    const auto type = [e](const QString& text) {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    };
    const int y = QDate::currentDate().year();
    const QString ys = QString::number(y);
    const std::pair<QString, QDate> good[] = {{QStringLiteral("15-12-") + ys, QDate(y, 12, 15)},
                                              {QStringLiteral("5-1-") + ys, QDate(y, 1, 5)},
                                              {ys + QStringLiteral("-12-20"), QDate(y, 12, 20)}};
    for (const auto& [typed, read] : good) {
        dialogs().clear();
        type(typed);
        EXPECT_TRUE(dialogs().isEmpty()) << typed.toStdString() << ": " << dialogs().join(u'|').toStdString();
        EXPECT_EQ(G().DataPracy, read) << typed.toStdString();
        EXPECT_EQ(e->text(), read.toString(QStringLiteral("dd-MM-yyyy"))) << typed.toStdString();
    }
    for (const QString& bad : {QStringLiteral("16-12--"), QStringLiteral("31-02-") + ys, QStringLiteral("15.12.") + ys,
                               QStringLiteral("15-12-26"), QStringLiteral("jutro")}) {
        dialogs().clear();
        type(bad);
        ASSERT_EQ(dialogs().size(), 1) << bad.toStdString();
        EXPECT_EQ(dialogs().first(),
                  QStringLiteral("Pole \"Data pracy\": \"%1\" nie jest prawidłową datą (dd-mm-rrrr)").arg(bad));
        EXPECT_EQ(e->text(), bad) << "the typed text stays";
        EXPECT_EQ(G().DataPracy, QDate(y, 12, 20)) << bad.toStdString();
    }
    dialogs().clear();
    type(QStringLiteral("5-1-") + QString::number(y + 1));
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_TRUE(dialogs().first().startsWith(QStringLiteral("Data pracy musi zawierać się w roku obrotowym")));
    EXPECT_EQ(G().DataPracy, QDate(y, 12, 31));
    EXPECT_EQ(e->text(), QStringLiteral("31-12-") + ys);
    F_MDI->resize(1366, 768);
    SaveScreenshot(F_MDI, QStringLiteral("data_pracy"));
}

// The main window: its caption, its log records, buttons of windows not built yet, new windows cascading and the
// cash-desk warning.
TEST_F(SessionUiTest, MainWindowCaptionLogButtonsCascadeAndCashDeskWarning) {
    EXPECT_EQ(F_MDI->windowTitle(),
              QStringLiteral("Kalvero. v%1 (Client/Server for PostgreSQL). ").arg(ProgramVersion()));

    // A log of this test's own: test processes run side by side.
    QTemporaryDir logDir;
    const QString keptLog = SysExceptions().LogFileName;
    const QString logFile = logDir.filePath(QStringLiteral("log.txt"));
    SysExceptions().LogFileName = logFile;
    auto logText = [&] {
        QFile f(logFile);
        return f.open(QIODevice::ReadOnly) ? DecodeAnsi(f.readAll()) : QString();
    };
    const int startsBefore = logText().count(QStringLiteral(".INFO.Program START. Version:"));
    const ConnectParams admin = TestServer::adminParams();
    login(admin.user, admin.password);
    EXPECT_EQ(logText().count(QStringLiteral(".INFO.Program START. Version:")), startsBefore + 1);
    EXPECT_TRUE(logText().contains(QStringLiteral("User:") + admin.user.toUpper()));
    EXPECT_EQ(startsBefore, 0);

    // Buttons whose windows the program does not have yet are disabled; a window that exists enables its button.
    for (const char* b : {"btnGetAllRecords", "btnNaleznosci", "btnExport", "btnWord", "btnKodKreskowy"})
        EXPECT_FALSE(child<QToolButton>(F_MDI, b)->isEnabled()) << b;
    for (const char* b : {"btnNOTE", "btnPREFS", "btnEXIT"})
        EXPECT_TRUE(child<QToolButton>(F_MDI, b)->isEnabled()) << b;
    const FormClassInfo placeholder = *FindFormClass(QStringLiteral("TF_DrukEtykiet"));
    FormClassInfo real = placeholder;
    real.factory = [] { return new QWidget; };
    RegisterFormClass(real);
    F_MDI->UpdateToolButtons();
    EXPECT_TRUE(child<QToolButton>(F_MDI, "btnKodKreskowy")->isEnabled());
    RegisterPlaceholderClass(placeholder);
    F_MDI->UpdateToolButtons();
    EXPECT_FALSE(child<QToolButton>(F_MDI, "btnKodKreskowy")->isEnabled());

    // Windows without a remembered place open one step down and right of each other.
    chooseDatabase();
    chooseWarehouse(1);
    QWidget* first = ShowMyForm(QStringLiteral("TF_tbl_KartOp"));
    QWidget* second = ShowMyForm(QStringLiteral("TF_tbl_Klienci"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(SubWindowOf(second)->pos() - SubWindowOf(first)->pos(), QPoint(24, 24));
    CloseMyForm(second);
    CloseMyForm(first);

    // A warehouse that works with cash desks and no cash desk chosen: the platform's warning box.
    QStringList boxes;
    SetWarningBoxHook([&](const QString& caption, const QString& text) { boxes << caption << text; });
    G().UzywajKase = true;
    SysVars->NrKasy = -1;
    EXPECT_TRUE(F_MDI->KasaNieWybrana(F_MDI));
    EXPECT_EQ(boxes, (QStringList{GetMsg(QStringLiteral("MSGBOX_1a")), GetMsg(QStringLiteral("MSGBOX_1"))}));
    G().UzywajKase = false;
    EXPECT_FALSE(F_MDI->KasaNieWybrana(F_MDI));
    EXPECT_EQ(boxes.size(), 2);
    SetWarningBoxHook({});
    // Closing the program writes its stop record.
    delete F_MDI;
    F_MDI = nullptr;
    EXPECT_TRUE(logText().endsWith(QStringLiteral(".INFO.Program STOP.")));
    SysExceptions().LogFileName = keptLog;
}

// The server drops the connection (as when the private server restarts): the loss is noticed, said once, shown
// truthfully, and the session comes back with the server.
TEST_F(SessionUiTest, LostConnectionIsSaidOnceAndRepaired) {
    const ConnectParams admin = TestServer::adminParams();
    login(admin.user, admin.password);
    chooseDatabase();
    chooseWarehouse(1);
    dialogs().clear();
    DbConnection& conn = MyDB->AdoConn1();
    const int pid = BackendPid(conn);
    db().exec(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
    ASSERT_TRUE(WaitForBackendGone(TestServer::adminParams(), pid)) << "the server ended the session's backend";

    ConnectionWatch().check();
    EXPECT_TRUE(ConnectionLost());
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_TRUE(dialogs()[0].contains(QStringLiteral("Utracono połączenie z serwerem bazy danych")));
    EXPECT_EQ(child<QLabel>(F_MDI, "StatusPan3")->toolTip(), QStringLiteral("Brak połączenia z serwerem bazy danych"));
    SetDBState(0);
    EXPECT_EQ(child<QLabel>(F_MDI, "StatusPan3")->toolTip(), QStringLiteral("Brak połączenia z serwerem bazy danych"))
        << "no step shows a lost connection as good";
    // Every further failing step is no new dialog.
    for (int i = 0; i < 3; ++i)
        RunGuarded(F_MDI, [&] { conn.exec(QStringLiteral("SELECT 1")); });
    EXPECT_EQ(dialogs().size(), 1) << dialogs().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(F_MDI->statusText().startsWith(QStringLiteral("Brak połączenia z serwerem")));

    // The server answers again: the session is back, with its session variables.
    ASSERT_TRUE(ConnectionWatch().retry());
    EXPECT_FALSE(ConnectionLost());
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    EXPECT_EQ(conn.sessionVar(QStringLiteral("Magazyn")), QStringLiteral("1"));
    EXPECT_EQ(child<QLabel>(F_MDI, "StatusPan3")->toolTip(), DBStateText(0));
    EXPECT_EQ(F_MDI->statusText(), QStringLiteral("Połączenie z serwerem bazy danych zostało przywrócone"));
    EXPECT_EQ(dialogs().size(), 1);
}

// The connection is lost in the middle of a transaction the program still holds open (an import between its lines,
// the lost-connection dialog's own event loop letting the watch's timers run): the watch does not connect again
// until the transaction has ended, so the transaction's later statements fail with it instead of running one by one
// on a new connection and leaving part of its work written as if it were whole.
TEST_F(SessionUiTest, AConnectionLostInsideATransactionComesBackOnlyAfterTheTransactionEnds) {
    const ConnectParams admin = TestServer::adminParams();
    login(admin.user, admin.password);
    chooseDatabase();
    chooseWarehouse(1);
    db().exec(QStringLiteral("CREATE TABLE tstPolowaPracy (Nr int)"));
    dialogs().clear();
    DbConnection& conn = MyDB->AdoConn1();
    {
        DbTransaction tx(conn);
        conn.exec(QStringLiteral("INSERT INTO tstPolowaPracy VALUES (1)"));
        const int pid = BackendPid(conn);
        db().exec(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
        ASSERT_TRUE(WaitForBackendGone(TestServer::adminParams(), pid)) << "the server ended the session's backend";
        ConnectionWatch().check();
        EXPECT_TRUE(ConnectionLost());
        EXPECT_FALSE(ConnectionWatch().retry()) << "connected again while the transaction is still open";
        EXPECT_TRUE(ConnectionLost());
        EXPECT_ANY_THROW(conn.exec(QStringLiteral("INSERT INTO tstPolowaPracy VALUES (2)")));
        EXPECT_ANY_THROW(tx.commit());
    }
    ASSERT_TRUE(ConnectionWatch().retry()) << "the transaction ended: the session comes back";
    EXPECT_FALSE(ConnectionLost());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tstPolowaPracy")).toInt(), 0)
        << "no part of the lost transaction is written";
}

// Pictures of the first steps in a new database made without the demonstration data, for a person to look at:
// written only when KALVERO_SCREENSHOT_DIR names a folder.
TEST_F(SessionUiTest, FirstStepsInANewDatabasePictures) {
    const QString dir = qEnvironmentVariable("KALVERO_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "KALVERO_SCREENSHOT_DIR not set";
    // The test database as --create-database leaves it without --demo.
    db().exec(QStringLiteral("DELETE FROM tslMagazyn"));
    db().exec(QStringLiteral("DELETE FROM tblOkresySpraw"));
    Schema::loadStarterData(db());
    QStringList shown;
    SetDialogAnswerHook([&](int kind, const QString& text, int buttons) {
        shown << text;
        // The message as the user sees it, in its own picture.
        TF_Dialog* d = DialogWindow();
        d->ShowMessage(kind, text, buttons, nullptr, 6, QStringLiteral("NO BEEP"), false);
        QApplication::processEvents();
        d->grab().save(QDir(dir).filePath(QStringLiteral("dialog_%1.png").arg(shown.size())));
        d->hide();
        return (buttons & dbTak) ? 6 : 2;
    });
    auto shot = [&](QWidget* w, const char* name) {
        QApplication::processEvents();
        w->grab().save(QDir(dir).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
    };
    F_MDI->resize(1180, 760);
    const ConnectParams admin = TestServer::adminParams();
    typeLogin(QStringLiteral("(local)"), admin.user, admin.password);
    shot(F_ServerLogin, "01_logowanie");
    QTest::mouseClick(child<QPushButton>(F_ServerLogin, "btnCONNECT"), Qt::LeftButton);
    shot(F_MDI, "02_po_zalogowaniu");
    chooseDatabase();
    shot(F_MDI, "03_baza_wybrana");
    chooseWarehouse(1);
    shot(F_MDI, "04_magazyn_wybrany");
    for (const char* cls : {"TF_tool_Notes", "TF_tbl_OkresySpraw", "TF_tsl_Magazyn", "TF_tbl_Wzorce"}) {
        QWidget* w = ShowMyForm(QString::fromLatin1(cls));
        ASSERT_NE(w, nullptr) << cls;
        shot(F_MDI, (QStringLiteral("05_") + QString::fromLatin1(cls)).toLatin1().constData());
    }
    SetDialogAnswerHook({});
}

// A database made while the program runs (from the command line) is offered as soon as the list is opened.
TEST_F(SessionUiTest, ANewDatabaseShowsInTheListWithoutARestart) {
    const ConnectParams admin = TestServer::adminParams();
    login(admin.user, admin.password);
    ASSERT_FALSE(F_ServerLogin->isVisible());
    chooseDatabase();
    const QString fresh = UniqueName(QStringLiteral("nowa"));
    DbConnection server;
    server.open(admin);
    server.exec(QStringLiteral("CREATE DATABASE %1").arg(fresh));
    QComboBox* sel = F_MDI->SelCurrDB();
    EXPECT_EQ(sel->findData(fresh), -1) << "read at login";
    sel->showPopup();
    EXPECT_GE(sel->findData(fresh), 0);
    EXPECT_EQ(sel->currentData().toString(), dbName()) << "the database in use stays chosen";
    sel->hidePopup();
    server.exec(QStringLiteral("DROP DATABASE %1").arg(fresh));
}
