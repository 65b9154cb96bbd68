#include "FU_Dialog.h"
#include "FU_MDI.h"
#include "FU_ServerLogin.h"
#include "SessionFixture.h"
#include "U_FocusChg.h"
#include "U_Globals.h"
#include "U_Languages.h"
#include "U_LoginCore.h"
#include "U_MyDB.h"
#include "U_SysVars.h"
#include "U_UserPrefs.h"
#include "U_WinManager.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <gtest/gtest.h>

using namespace kalvero;
using namespace kalvero::test;

namespace {

// The main window, the data module and the login window as the program makes them, against the test server.
class SessionUiTest : public SessionDbTest {
protected:
    void SetUp() override {
        SessionDbTest::SetUp();
        InitGlobals();
        SetDialogAnswerHook([this](int, const QString& text, int buttons) {
            dialogs << text.trimmed();
            return (buttons & dbTak) ? 6 : 2;
        });
        MyDB = new TMyDB;
        F_MDI = new TF_MDI;
        F_ServerLogin = new TF_ServerLogin;
        F_ServerLogin->setLocalBaseDir(TestServer::clusterDir());
        F_MDI->show();
        F_ServerLogin->show();
        addWarehouse(1, QStringLiteral("Magazyn główny"));
        addWarehouse(2, QStringLiteral("Filia"), false);
        addPeriod();
    }
    void TearDown() override {
        delete F_ServerLogin;
        F_ServerLogin = nullptr;
        delete F_MDI;
        F_MDI = nullptr;
        delete MyDB;
        MyDB = nullptr;
        SetDialogAnswerHook({});
        Clock::setFixedNow(QDateTime());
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
    QStringList dialogs;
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
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(QLatin1Char('|')).toStdString();
    // Opening the discounts window while the item window is open names the open window.
    item("miTB_UpustyKlienta")->trigger();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(dialogs[0].contains(QStringLiteral("'INDEKSY WŁASNE'")));
    EXPECT_FALSE(IsFormOpen(QStringLiteral("TF_tbl_UpustyKlienta")));
    CloseMyForm(w);
    QApplication::processEvents();
    EXPECT_TRUE(F_MDI->SelCurrDB()->isEnabled());

    // The next start re-selects the database and the warehouse by itself.
    MyDB->AdoConn1().close();
    delete F_MDI;
    F_MDI = new TF_MDI;
    F_MDI->show();
    F_ServerLogin->show();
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
        EXPECT_EQ(F_ServerLogin->info(), GetMsg(QStringLiteral("MSGTXT_6b")));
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
    EXPECT_EQ(G().CurrentMag, -1) << "a remembered warehouse outside the clerk's list is not chosen";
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
