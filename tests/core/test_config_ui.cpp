/*
 * Drives the settings window, the traced change dialog, the notes window and the desktop calendars
 * as a user would, against a real test database. The fixture starts the data module and the main
 * window, logs in, and records message boxes while answering them, so no test waits for a person.
 * Settings travel from the controls to two stores, registry values and the toolSysVars table, and
 * from there to the globals behind `G()`; the tests look at both ends of this path. The windows
 * are reached through global pointers such as `F_Config`, so opening a new settings window makes
 * pointers to the old one's controls invalid.
 */
#include "FU_Config.h"
#include "FU_Dialog.h"
#include "FU_MDI.h"
#include "FU_TraceChanges.h"
#include "FU_tool_Notes.h"
#include "FiscalDevice.h"
#include "ProgramHarness.h"
#include "SessionFixture.h"
#include "TestPaths.h"
#include "U_ColorCalendar.h"
#include "U_Dravolt.h"
#include "U_DravoltPrinter.h"
#include "U_FiscalBoxes.h"
#include "U_FiscalPrinter.h"
#include "U_Globals.h"
#include "U_Languages.h"
#include "U_MyConfig.h"
#include "U_MyDB.h"
#include "U_RegPrefs.h"
#include "U_SysVars.h"
#include "U_ToolNotes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kalvero;
using namespace kalvero::test;

namespace {

// The main window, the data module and the settings window over the test database, logged in as `user`.
class ConfigUiTest : public SessionDbTest {
protected:
    // The answer function is set before the windows are made and the login runs, so a box shown
    // during the start is answered too. The period is added before connecting, so that it is
    // already there when the login reads the database.
    void SetUp() override {
        SessionDbTest::SetUp();
        harness = std::make_unique<ProgramHarness>();
        // Each box is recorded before it is answered, which lets a test prove both that a message
        // came and that none did. Boxes offering `dbTak` are answered by `answerYes`; the others
        // get the one fixed answer 2.
        harness->answer = [this](int, const QString& text, int buttons) {
            dialogs << text.trimmed();
            return (buttons & dbTak) ? answerYes ? 6 : 7 : 2;
        };
        harness->DataModule();
        harness->MainWindow();
        addPeriod();
        connectAs(params());
    }
    // The harness goes first, while the database it works on still exists. The box hook is cleared
    // because a test may have installed one that refers to its own local variables, which are gone
    // by now.
    void TearDown() override {
        harness.reset();
        SetFiscalBoxHook({});
        FreeDravoltLibrary();
        SessionDbTest::TearDown();
    }
    // Also serves to change the user in the middle of a test; the tests close the current
    // connection before they call it for another login.
    void connectAs(const ConnectParams& p) { harness->Login(p); }
    // A new settings window, as after a restart of the program.
    TF_Config* openConfig() {
        // Deleting a null pointer is harmless, so this also works for the first window of a test.
        // Controls fetched before this call belong to the deleted window and have to be looked up
        // again.
        delete F_Config;
        F_Config = new TF_Config;
        F_Config->show();
        QApplication::processEvents();
        return F_Config;
    }
    // Looks a control up by object name and class, so a renamed control is reported with its name.
    // The result is used without a null check, so the name has to exist in the window that is open
    // now.
    template <class T> T* child(const char* name) {
        T* c = F_Config->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // QLineEdit sends editingFinished only for real user input, so it is sent by hand here.
    // Without it the checks that run when a field is left, and the values stored at that moment,
    // would be skipped.
    void setText(const char* name, const QString& text) {
        auto* e = child<QLineEdit>(name);
        e->setText(text);
        emit e->editingFinished();
    }
    std::unique_ptr<ProgramHarness> harness;
    QStringList dialogs;
    // Read at the moment a question appears, so a test may change it between two steps.
    bool answerYes = true;
};

// Nothing is saved in this test: the values seen are those a user without stored settings gets
// just by opening the window, and the CSV separator is already in the registry by then.
TEST_F(ConfigUiTest, NewUserGetsTheDefaultsAndTheSeparatorIsWrittenAtOnce) {
    openConfig();
    EXPECT_EQ(child<QKeySequenceEdit>("hkCTRL")->keySequence().toString(), QStringLiteral("F11"));
    EXPECT_EQ(child<QKeySequenceEdit>("hkSEARCH")->keySequence().toString(), QStringLiteral("F10"));
    EXPECT_EQ(child<QKeySequenceEdit>("hkNOTES")->keySequence().toString(), QStringLiteral("F9"));
    EXPECT_EQ(child<QKeySequenceEdit>("hkPRINT")->keySequence().toString(), QStringLiteral("F5"));
    EXPECT_EQ(child<QKeySequenceEdit>("hkPRINTPREVIEW")->keySequence().toString(), QStringLiteral("F8"));
    EXPECT_EQ(G().MsgSoundOut, 0);
    EXPECT_EQ(G().NoteTime, 3);
    EXPECT_EQ(G().NoteAlarm, 5);
    EXPECT_EQ(G().AdoTimeOut, 300);
    // The settings are in minutes and QTimer counts milliseconds, so a note time of 3 gives 180000
    // and an alarm of 5 gives 300000.
    EXPECT_EQ(F_MDI->noteCheckTimer()->interval(), 3 * 60000);
    EXPECT_EQ(F_MDI->noteAlarmTimer()->interval(), 5 * 60000);
    EXPECT_EQ(ReadRegValue(QStringLiteral("Config"), QStringLiteral("Separator CSV")), QStringLiteral("; - średnik"));
    // The language files are listed, the one in use chosen.
    auto* language = child<QComboBox>("cbLanguage");
    EXPECT_GE(language->findText(QStringLiteral("default.txt")), 0);
    EXPECT_EQ(language->currentText(), Languages().FileName);
    // Each page as the user sees it; the "wstaw" buttons show their whole caption beside the arrow of their menu,
    // which their plain size leaves out.
    auto* pages = F_Config->findChild<QTabWidget*>();
    ASSERT_TRUE(pages);
    int wstaw = 0;
    for (int i = 0; i < pages->count(); ++i) {
        // The page has to be the current one when its buttons are measured, since the layout of a
        // hidden page may not have been worked out yet.
        pages->setCurrentIndex(i);
        QApplication::processEvents();
        SaveScreenshot(F_Config, QStringLiteral("ustawienia_%1").arg(i));
        for (const char* name : {"btnWstawMaske", "btnWstawFaRR", "btnWstawNota"}) {
            auto* b = child<QToolButton>(name);
            // Each button sits on one page only, so it is skipped while another page is shown.
            if (!pages->widget(i)->isAncestorOf(b))
                continue;
            ++wstaw;
            // A fresh button with the same text gives the width the caption needs without a menu.
            // Adding the style's arrow width gives the least width at which nothing is cut off,
            // whatever the style and font.
            QToolButton plain;
            plain.setText(b->text());
            EXPECT_GE(b->width(),
                      plain.sizeHint().width() + b->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, b))
                << name;
        }
    }
    // Proves that all three buttons were really measured; without the count, a loop that skipped
    // them on every page would pass.
    EXPECT_EQ(wstaw, 3);
}

// Goes the whole way round: fill in the controls, save, look into the database, throw away the
// objects that hold settings, load them again and compare what a new window shows.
TEST_F(ConfigUiTest, SettingsAreSavedAndReadBackAfterARestart) {
    // A second period is needed so that the choice made below differs from the one already in use.
    db().exec(QStringLiteral("INSERT INTO tblOkresySpraw (Symbol, DataOd, DataDo) VALUES ('2001', '2001-01-01', "
                             "'2001-12-31')"));
    openConfig();
    child<QComboBox>("cbNewNoteAction")->setCurrentIndex(1);
    child<QCheckBox>("cbShowCalendarOnDesktop")->setChecked(true);
    child<QCheckBox>("cbZlecInHdr")->setChecked(true);
    child<QComboBox>("edDF_ComPort")->setEditText(QStringLiteral("COM2"));
    setText("edZakresOd", QStringLiteral("100"));
    setText("edZakresDo", QStringLiteral("500"));
    setText("edLimit", QStringLiteral("12,5"));
    setText("edFormatNoty", QStringLiteral("  NNNNN/YYYY  "));
    setText("edAdoTimeOut", QStringLiteral("45"));
    child<QComboBox>("cbOkresSpraw")->setCurrentText(QStringLiteral("2001"));
    child<QComboBox>("cbZrodNal")->setCurrentIndex(child<QComboBox>("cbZrodNal")->findText(QStringLiteral("Veltrum")));
    // The accounting unit is taken as soon as it is picked; the desk's default operation with the rest.
    auto* jednFK = child<QComboBox>("cbJednFK");
    const int jk = jednFK->findText(QStringLiteral("1 - Jednostka główna"));
    // Stops here if the entry is missing, since index -1 would clear the combo box and the later
    // checks would fail for an unclear reason.
    ASSERT_GE(jk, 0);
    jednFK->setCurrentIndex(jk);
    // setCurrentIndex does not send activated, which is reserved for a choice by the user, so it
    // is sent by hand to run the code that takes the unit over at once.
    emit jednFK->activated(jk);
    auto* typOp = child<QComboBox>("cbKasaDefTypOp");
    EXPECT_EQ(typOp->findText(QStringLiteral("Odprowadzenie do banku")), -1) << "a payout is no default operation";
    const int wplata = typOp->findText(QStringLiteral("Wpłata od kontrahenta"));
    ASSERT_GE(wplata, 0);
    typOp->setCurrentIndex(wplata);
    QTest::mouseClick(child<QPushButton>("btnZachowaj"), Qt::LeftButton);
    // A successful save closes the window, and the empty list of boxes on the next line shows that
    // it did so without a complaint.
    EXPECT_FALSE(F_Config->isVisible());
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(QLatin1Char('|')).toStdString();

    // What the database holds.
    auto valueI = [&](const char* g, const char* n) {
        return db()
            .scalar(QStringLiteral("SELECT VAR_ValueI FROM toolSysVars WHERE VAR_Group = ? AND VAR_Name = ?"),
                    {QString::fromLatin1(g), QString::fromLatin1(n)})
            .toInt();
    };
    // The limit is stored as a whole number of hundredths, so 12,5 becomes 1250.
    EXPECT_EQ(valueI("LmtWKlnt", "G"), 1250);
    EXPECT_EQ(valueI("ZakresOd", "IDOdbiorcy_Start"), 100);
    EXPECT_EQ(valueI("ZakresOd", "IDOdbiorcy_Stop"), 500);
    // string_agg joins the names of all rows marked as default, so a second marked row would show
    // up in the result and fail the comparison.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT string_agg(VAR_Name, ',') FROM toolSysVars WHERE VAR_Group = "
                                         "'ZrodNal' AND DefaultValue"))
                  .toString(),
              QStringLiteral("Veltrum"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Fn_BiezacyOkresSpraw()::text")).toString(), QStringLiteral("2001"));

    // A restart: fresh settings objects read everything again.
    delete SysVars;
    // The new object needs its connection before it can read anything, and the current period is
    // fetched before Init, in the order used here.
    SysVars = new TZorv_SysVars;
    SysVars->setConnection(&MyDB->AdoConn1());
    SysVars->PobierzBiezacyOkresSpraw();
    SysVars->Init();
    InitGlobals();
    // No login takes place in this restart, so the two values the window needs from one are set by
    // hand.
    G().CurrentDB = dbName();
    G().IsSysAdmin = true;
    openConfig();
    EXPECT_EQ(child<QComboBox>("cbNewNoteAction")->currentIndex(), 1);
    EXPECT_TRUE(child<QCheckBox>("cbShowCalendarOnDesktop")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("cbZlecInHdr")->isChecked());
    EXPECT_EQ(child<QComboBox>("edDF_ComPort")->currentText(), QStringLiteral("COM2"));
    EXPECT_EQ(child<QLineEdit>("edZakresOd")->text(), QStringLiteral("100"));
    EXPECT_EQ(child<QLineEdit>("edLimit")->text(), QStringLiteral("12,5"));
    // The blanks typed round the mask are gone: it is trimmed on the way to the store, so they
    // cannot end up in document numbers.
    EXPECT_EQ(child<QLineEdit>("edFormatNoty")->text(), QStringLiteral("NNNNN/YYYY"));
    EXPECT_EQ(child<QLineEdit>("edAdoTimeOut")->text(), QStringLiteral("45"));
    EXPECT_EQ(child<QComboBox>("cbOkresSpraw")->currentText(), QStringLiteral("2001"));
    EXPECT_EQ(child<QComboBox>("cbZrodNal")->currentText(), QStringLiteral("Veltrum"));
    EXPECT_EQ(child<QComboBox>("cbJednFK")->currentText(), QStringLiteral("1 - Jednostka główna"));
    EXPECT_EQ(child<QComboBox>("cbKasaDefTypOp")->currentText(), QStringLiteral("Wpłata od kontrahenta"));
    EXPECT_EQ(G().JednFK, 1);
    EXPECT_EQ(G().NewNoteAction, 1);
    EXPECT_TRUE(G().ShowCalendarOnDesktop);
    // The port is shown as COM2 but kept in the globals as the bare number 2.
    EXPECT_EQ(G().DF_ComPort, 2);
    EXPECT_EQ(G().AdoTimeOut, 45);
}

// Two permitted changes are saved together with one that is not. The refusal has to undo the
// permitted ones as well, in the database and in the registry, so that the user never ends up with
// half of the settings stored.
TEST_F(ConfigUiTest, ASaveTheDatabaseRefusesWritesNothingAndKeepsTheWindowOpen) {
    const QString clerk = createLogin(QStringLiteral("kasjer"), QStringLiteral("k1"));
    // The client limit belongs to the clients' window: the clerk has full rights to it, and to no other window
    // whose settings this one shows.
    db().exec(QStringLiteral("INSERT INTO toolSysMenuUz (IDMod, Login, Name, Typ) VALUES (-1, ?, 'miTB_Klienci', 1)"),
              {clerk});
    // The old connection belongs to another login and has to be closed before the clerk connects.
    MyDB->AdoConn1().close();
    connectAs(loginParams(clerk, QStringLiteral("k1")));
    ASSERT_FALSE(G().IsSysAdmin);
    openConfig();
    // Both discount options are on, as a new database has them, and the window shows them so.
    EXPECT_TRUE(child<QCheckBox>("cbUpust")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("cbZapUpustKlienta")->isChecked());
    // The receivables source is the administrator's; the window offers it greyed, a forced change is refused.
    EXPECT_FALSE(child<QComboBox>("cbZrodNal")->isEnabled());
    // Disabling a control stops only the user, and code can still change it. This makes the save
    // carry a value the clerk may not set, so that the refusal comes from the database and not
    // from the greyed control.
    child<QComboBox>("cbZrodNal")->setCurrentIndex(child<QComboBox>("cbZrodNal")->findText(QStringLiteral("Brantel")));
    setText("edLimit", QStringLiteral("7"));
    child<QComboBox>("cbNewNoteAction")->setCurrentIndex(2);
    EXPECT_FALSE(F_Config->Save());
    EXPECT_TRUE(F_Config->isVisible());
    // Stops the test if there is no box, because the next line reads the first one.
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(dialogs[0].contains(QStringLiteral("administrator"))) << dialogs[0].toStdString();
    // The clerk has the right to change this limit, and 7 would have been stored as 700. That it
    // is still 10000 shows that the save is taken whole or not at all.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT VAR_ValueI FROM toolSysVars WHERE VAR_Group = 'LmtWKlnt'")).toInt(),
              10000);
    EXPECT_NE(ReadRegValue(QStringLiteral("Config"), QStringLiteral("NewNoteAction")), QStringLiteral("2"));

    // Without the administrator's setting the clerk's save goes through.
    child<QComboBox>("cbZrodNal")->setCurrentIndex(child<QComboBox>("cbZrodNal")->findText(QStringLiteral("Kalvero")));
    // The window is the same one that was refused, so a failed save leaves it usable: the limit
    // typed earlier is still there and is now stored as 700.
    EXPECT_TRUE(F_Config->Save()) << dialogs.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT VAR_ValueI FROM toolSysVars WHERE VAR_Group = 'LmtWKlnt'")).toInt(),
              700);
    // The user interface lets only one discount option be ticked at a time, but a save that did
    // not touch them has to keep both as they were. The names sort as Upust, ZapUpustKlienta,
    // which fixes the order of the two values.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT string_agg(VAR_ValueI::text, ',' ORDER BY VAR_Name) FROM toolSysVars "
                                         "WHERE VAR_Group = 'SzFa' AND VAR_Name IN ('Upust', 'ZapUpustKlienta')"))
                  .toString(),
              QStringLiteral("1,1"));
}

TEST_F(ConfigUiTest, FieldsRefuseWhatTheirChecksDoNotAllow) {
    openConfig();
    // Hot keys: F1..F4 and a key already in use are cleared when the field is left.
    auto* search = child<QKeySequenceEdit>("hkSEARCH");
    // F3 lies in the reserved range, while F5 is free in itself but already belongs to printing by
    // default; the two keys stand for the two reasons to clear the field.
    for (const char* key : {"F3", "F5"}) {
        search->setKeySequence(QKeySequence::fromString(QString::fromLatin1(key)));
        emit search->editingFinished();
        EXPECT_TRUE(search->keySequence().isEmpty()) << key;
    }
    search->setKeySequence(QKeySequence::fromString(QStringLiteral("F12")));
    emit search->editingFinished();
    EXPECT_EQ(search->keySequence().toString(), QStringLiteral("F12"));

    // The port field as typed and as kept when left.
    const struct {
        const char* typed;
        const char* shown;
        const char* kept;
    } ports[] = {
        {"com3", "COM3", "COM3"}, {"COM0", "COM", ""}, {"CON", "CO", ""}, {"X", "", ""}, {"COM12", "COM1", "COM1"}};
    auto* port = child<QComboBox>("edDF_ComPort");
    // The keys are sent one by one because the field checks each as it is typed. COM0 stops at COM
    // since 0 is refused, and an unfinished COM is emptied on leaving; COM12 stays COM1 because
    // only one digit is taken.
    for (const auto& p : ports) {
        port->lineEdit()->clear();
        port->lineEdit()->setFocus();
        QTest::keyClicks(port->lineEdit(), QString::fromLatin1(p.typed));
        EXPECT_EQ(port->currentText(), QString::fromLatin1(p.shown)) << p.typed;
        EXPECT_EQ(ComPortOnLeave(port->currentText()), QString::fromLatin1(p.kept)) << p.typed;
    }

    // The client range: a start not below the end empties both; an empty end empties the start on saving.
    setText("edZakresOd", QStringLiteral("500"));
    // The start of 500 is accepted while the end is still empty. The comparison comes when the
    // second field is left, and then both are cleared, as it is not known which of them is wrong.
    setText("edZakresDo", QStringLiteral("100"));
    EXPECT_EQ(child<QLineEdit>("edZakresOd")->text(), QString());
    EXPECT_EQ(child<QLineEdit>("edZakresDo")->text(), QString());
    setText("edZakresOd", QStringLiteral("abc"));
    EXPECT_EQ(child<QLineEdit>("edZakresOd")->text(), QString());
    setText("edZakresOd", QStringLiteral("300"));
    // The control still shows 300 here; the start is dropped only when the controls are gathered
    // for saving, where -1 stands for no limit.
    EXPECT_EQ(F_Config->dbConfigFromControls().IDOdbiorcyStart, -1);

    // The time-out: a text that is no number becomes 120 at once.
    setText("edAdoTimeOut", QStringLiteral("dużo"));
    EXPECT_EQ(child<QLineEdit>("edAdoTimeOut")->text(), QStringLiteral("120"));
    EXPECT_EQ(G().AdoTimeOut, 120);

    // Ticking one discount option clears the other.
    child<QCheckBox>("cbUpust")->setChecked(false);
    child<QCheckBox>("cbZapUpustKlienta")->setChecked(false);
    child<QCheckBox>("cbUpust")->click();
    child<QCheckBox>("cbZapUpustKlienta")->click();
    EXPECT_FALSE(child<QCheckBox>("cbUpust")->isChecked());

    // Limit texts.
    const struct {
        const char* text;
        int stored;
    } limits[] = {{"12,5", 1250}, {"12.5", 1250}, {"100", 10000}, {"0,07", 7}, {"", -1}, {"abc", 10000}};
    // Comma and point both separate the decimals. An empty text gives -1, and a text that is no
    // number gives the default of 10000, that is 100.
    for (const auto& l : limits) {
        EXPECT_EQ(LimitFromText(QString::fromUtf8(l.text)), l.stored) << l.text;
        // A stored limit has to survive being shown and read again. The empty text is left out
        // because -1 is no amount, and abc because its text cannot come back.
        if (l.stored >= 0 && QByteArray(l.text) != "abc") {
            EXPECT_EQ(LimitFromText(LimitToText(l.stored)), l.stored) << l.text;
        }
    }
    // The tags are filled from the given date, <R4> with the year and <MC> with the month as two
    // digits, while the running number is shown as zeros because a preview has none yet.
    EXPECT_EQ(MaskPreview(QStringLiteral("<R4>/<MC>/<NNNN>/<MAG2>"), QDate(2026, 3, 9)),
              QStringLiteral("2026/03/0000/01"));
    // Six years make 24 characters, more than the mask may give, so the warning is added to the
    // end of the preview.
    EXPECT_TRUE(MaskPreview(QStringLiteral("<R4><R4><R4><R4><R4><R4>"), QDate(2026, 3, 9))
                    .endsWith(QStringLiteral(" (maska jest za długa!!!)")));
}

// Runs the connection test three times, with a pending transaction, with a wrong clock and with a
// port nobody answers, and then checks the cash drawer.
TEST_F(ConfigUiTest, PrinterTestTalksToTheFiscalPrinter) {
    // The printer library as the program loads it, with the test device on the far end of COM2.
    ASSERT_EQ(StartDravolt(kalvero::test::BuildPath(DRAVOLT_DIR)), QString());
    InstallFiscalPrinter();
    FiscalDevice printer;
    printer.bindAs(2);
    QStringList boxes;
    // Takes the place of the printer's message boxes, which have their own hook and do not pass
    // through the harness. Questions follow `answerYes`, plain messages are just confirmed.
    SetFiscalBoxHook([&](const QString& caption, const QString& text, FiscalIcon, bool question) {
        boxes << caption + QStringLiteral(": ") + text;
        return question ? answerYes : true;
    });
    // The transaction is opened before the test button is pressed, so the connection finds the
    // printer busy and has to ask what to do.
    printer.setTransactionOpen(true);
    openConfig();
    auto* port = child<QComboBox>("edDF_ComPort");
    EXPECT_GE(port->findText(QStringLiteral("COM2")), 0) << "the bound port is offered";
    port->setEditText(QStringLiteral("COM2"));
    QTest::mouseClick(child<QPushButton>("btnTest"), Qt::LeftButton);
    // The log can be read right after the click, since the whole test runs before the click
    // returns.
    const QString log = F_Config->printerLog()->toPlainText();
    EXPECT_TRUE(log.startsWith(QStringLiteral("Łączenie z drukarką...")));
    EXPECT_TRUE(log.contains(QStringLiteral("Połączone, transakcja w toku.")));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Stan drukarki fiskalnej: Drukarka właśnie znajduje się")));
    EXPECT_FALSE(printer.transactionOpen()) << "the user chose to cancel the pending transaction";
    EXPECT_TRUE(
        log.contains(QStringLiteral("Drukarka: Kasa testowa KT-1, nr unikatowy TST00000001 (nowa homologacja)")));
    EXPECT_TRUE(log.contains(QStringLiteral("drukarka jest w trybie fiskalnym (FSK)")));
    EXPECT_TRUE(log.contains(QStringLiteral(" czas jest zgodny z czasem komputera")));
    EXPECT_TRUE(log.contains(QStringLiteral(" A = 23")));
    EXPECT_TRUE(log.contains(QStringLiteral(" B = 8")));
    EXPECT_TRUE(log.endsWith(QStringLiteral("Połączenie zostało zakończone poprawnie.")));

    // The list is emptied so that the count below covers the second run only. The transaction was
    // cancelled in the first one, so the clock warning is the single box left.
    boxes.clear();
    printer.setClockOffsetDays(1);
    QTest::mouseClick(child<QPushButton>("btnTest"), Qt::LeftButton);
    EXPECT_TRUE(F_Config->printerLog()->toPlainText().contains(
        QStringLiteral(" UWAGA, czas drukarki NIE jest zgodny z czasem komputera !!!")));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Zgodność zegara drukarki i komputera: Data zegara drukarki (")));

    port->setEditText(QStringLiteral("COM7"));
    QTest::mouseClick(child<QPushButton>("btnTest"), Qt::LeftButton);
    EXPECT_TRUE(F_Config->printerLog()->toPlainText().endsWith(QStringLiteral("Połączenie nie powiodło się !")));

    // The drawer: only with a printer that has one.
    port->setEditText(QStringLiteral("COM2"));
    child<QCheckBox>("cbUzyjDrukarkiFiskalnej")->setChecked(true);
    child<QCheckBox>("cbDrukarkaMaSzuflade")->setChecked(true);
    QTest::mouseClick(child<QPushButton>("btnSzuflada"), Qt::LeftButton);
    EXPECT_EQ(printer.drawerOpenings(), 1);
    // The drawer depends on the printer: unticking the printer also unticks the drawer and
    // disables its button, so the drawer cannot be left on without a printer.
    child<QCheckBox>("cbUzyjDrukarkiFiskalnej")->setChecked(false);
    EXPECT_FALSE(child<QCheckBox>("cbDrukarkaMaSzuflade")->isChecked());
    EXPECT_FALSE(child<QPushButton>("btnSzuflada")->isEnabled());
}

// --- Traced change dialog -------------------------------------------------------------------------------------

TEST_F(ConfigUiTest, TracedChangeDialogConfirmsCancelsAndReportsFailure) {
    // The CHECK lets only 0 and 1 in, so setting 5 gives an update that the database itself
    // refuses after the user has confirmed.
    db().exec(QStringLiteral("CREATE TABLE tr_dok (id int PRIMARY KEY, st int NOT NULL CHECK (st IN (0, 1)))"));
    db().exec(QStringLiteral("INSERT INTO tr_dok VALUES (1, 1)"));
    // Runs one traced change from start to end: gives the SQL, plays the user in the dialog and
    // returns the result code. An empty reason means that nothing is typed.
    auto run = [&](const QString& sql, const QString& reason, bool confirm) {
        int result = -1;
        // MakeTracedChanges does not return while its dialog is open, so the user's steps are
        // queued first and run inside the dialog's own event loop. Capturing by reference is fine
        // because this function stays active until the dialog has closed.
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<TF_TraceChanges*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            auto* ok = dlg->findChild<QPushButton*>(QStringLiteral("btnZatwierdz"));
            // A change can't be confirmed without a reason, so the button starts disabled and is
            // enabled once the memo holds some text.
            EXPECT_FALSE(ok->isEnabled());
            // The first letter is typed; the rest (Polish letters the test keyboard lacks) is inserted.
            auto* memo = dlg->findChild<QPlainTextEdit*>(QStringLiteral("memoPrzyczyna"));
            if (!reason.isEmpty()) {
                QTest::keyClick(memo, reason.at(0).toLatin1());
                memo->insertPlainText(reason.mid(1));
            }
            EXPECT_EQ(ok->isEnabled(), !reason.isEmpty());
            QTest::mouseClick(confirm ? ok : dlg->findChild<QPushButton*>(QStringLiteral("btnAnuluj")), Qt::LeftButton);
        });
        result = MakeTracedChanges(QStringLiteral("tblDokTrans"), QStringLiteral("Zmiana statusu"), sql);
        return result;
    };
    auto state = [&] { return db().scalar(QStringLiteral("SELECT st FROM tr_dok")).toInt(); };
    auto logs = [&] { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM toolTraceChanges")).toInt(); };

    // The reason was filled in and the dialog cancelled all the same: neither the update nor an
    // entry in the trace table may remain.
    EXPECT_EQ(run(QStringLiteral("UPDATE tr_dok SET st = 0"), QStringLiteral("pomyłka"), false), TraceCancelled);
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(logs(), 0);

    // The update and its trace entry stand or fall together, so a refused update must not leave an
    // entry for a change that never happened.
    EXPECT_EQ(run(QStringLiteral("UPDATE tr_dok SET st = 5"), QStringLiteral("pomyłka"), true), TraceFailed);
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(logs(), 0);
    EXPECT_EQ(dialogs.size(), 1) << "the failure is shown";

    EXPECT_EQ(run(QStringLiteral("UPDATE tr_dok SET st = 0"), QStringLiteral("pomyłka klienta"), true), TraceDone);
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Przyczyna FROM toolTraceChanges")).toString(),
              QStringLiteral("pomyłka klienta"));
}

// --- Notes window and reminder --------------------------------------------------------------------------------

TEST_F(ConfigUiTest, NotesWindowShowsTheLoginsViewsAndTheReminderCountsUnread) {
    const QString anna = createLogin(QStringLiteral("anna"), QStringLiteral("a1"));
    const QString bolek = createLogin(QStringLiteral("bolek"), QStringLiteral("b1"));
    {
        // Anna writes the notes over her own connection, as herself; it is closed at the end of
        // the block, before Bolek logs in.
        DbConnection a;
        a.open(loginParams(anna, QStringLiteral("a1")));
        for (int i = 0; i < 3; ++i)
            a.exec(QStringLiteral("INSERT INTO toolNotes (Priorytet, Poufnosc, Tytul, PokazDla) VALUES (?, "
                                  "'PRYWATNA', ?, ?)"),
                   {i, QStringLiteral("Do Bolka %1").arg(i), bolek});
        // This note names no recipient, so it belongs to Anna alone and has to be missing from
        // both of Bolek's views.
        a.exec(QStringLiteral("INSERT INTO toolNotes (Priorytet, Poufnosc, Tytul) VALUES (5, 'PRYWATNA', 'Sekret')"));
    }
    MyDB->AdoConn1().close();
    connectAs(loginParams(bolek, QStringLiteral("b1")));
    TF_tool_Notes notes;
    notes.show();
    QApplication::processEvents();
    EXPECT_EQ(notes.View(), QStringLiteral("PRZYSŁANE"));
    EXPECT_EQ(notes.table()->recordCount(), 3);
    notes.SetView(QStringLiteral("PRYWATNE"));
    EXPECT_EQ(notes.table()->recordCount(), 0) << "Anna's secret never reaches Bolek";

    G().NewNoteAction = 0;
    ToolNotes().Check();
    EXPECT_TRUE(ToolNotes().Armed);
    // The first line of the reminder is cut off, as section counts from 0 and 1 starts at the
    // second one; the rest gives the number of unread notes and the text.
    EXPECT_EQ(ToolNotes().LastReminder.section(QStringLiteral("\r\n"), 1), QStringLiteral("3\r\nnieprzeczytane notki"));
    // Once the notes are marked as read, the next check has to disarm the reminder and stop its
    // timer, or the alarm would go on with nothing left to read.
    MyDB->AdoConn1().exec(QStringLiteral("UPDATE toolNotes SET Przeczytane = 1"));
    ToolNotes().Check();
    EXPECT_FALSE(ToolNotes().Armed);
    EXPECT_FALSE(F_MDI->noteAlarmTimer()->isActive());
    notes.close();
}

// --- Desktop --------------------------------------------------------------------------------------------------

TEST(ColorCalendar, MonthsStartOnTheMondayOnOrBeforeTheFirst) {
    TZorvColorCalendar c;
    c.SetDate(QDate(2024, 1, 15), QDate(2024, 1, 15)); // 1 January 2024 is a Monday
    EXPECT_EQ(c.Cells[0], QDate(2024, 1, 1));
    // A month that starts on a Sunday is the longest step back, six days to 25 September. The 42
    // cells are six full weeks, so the last one is 41 days later, on 5 November.
    c.SetDate(QDate(2023, 10, 2), QDate(2023, 10, 2)); // 1 October 2023 is a Sunday
    EXPECT_EQ(c.Cells[0], QDate(2023, 9, 25));
    EXPECT_EQ(c.Cells[41], QDate(2023, 11, 5));
    TZorvColorCalendar six[6];
    // The six calendars run from the month before the date to four months after it. The 31st is
    // chosen because February has no such day: adding months to the date carelessly could skip or
    // repeat a month.
    SetCalendarsDate(six, QDate(2024, 1, 31), QDate(2024, 1, 31));
    const int months[6][2] = {{2023, 12}, {2024, 1}, {2024, 2}, {2024, 3}, {2024, 4}, {2024, 5}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(six[i].ShownYear, months[i][0]) << i;
        EXPECT_EQ(six[i].ShownMonth, months[i][1]) << i;
    }
    // 1 February is a Thursday, three days after Monday 29 January, so the first cells show the
    // end of the month before.
    EXPECT_EQ(six[2].Cells[0], QDate(2024, 1, 29)); // February 2024 starts on a Thursday
}

TEST_F(ConfigUiTest, DesktopShowsCalendarsAndScreenshotsForAPerson) {
    // The value is stored before the settings are loaded, because loading is what brings it into
    // the globals the desktop draws from.
    WriteRegValue(QStringLiteral("Config"), QStringLiteral("ShowCalendarOnDesktop"), QStringLiteral("1"));
    F_Config = new TF_Config;
    F_Config->LoadMyCONFIG();
    F_MDI->setEnabled(true);
    F_MDI->resize(1180, 760);
    F_MDI->show();
    F_MDI->StatusLines[QStringLiteral("SetClockFromServer")] =
        QStringLiteral("Data/czas tego komputera nie jest zsynchronizowana z serwerem !");
    QApplication::processEvents();
    const QSize area = F_MDI->mdiArea()->viewport()->size();
    // The positions are worked out from the visible size of the desktop: the first and last
    // calendar have to fit its width, and the last one has to stand in a lower row.
    const QRect first = F_MDI->CalendarRect(0, area);
    const QRect last = F_MDI->CalendarRect(5, area);
    EXPECT_GT(first.x(), 0);
    EXPECT_LE(last.right(), area.width());
    EXPECT_GT(last.top(), first.bottom());
    // The calendars are painted: the title row's colour appears where calendar 2 stands.
    const QImage desktop = F_MDI->mdiArea()->viewport()->grab().toImage();
    const QRect second = F_MDI->CalendarRect(1, area);
    // The point lies three pixels below the top edge, in the middle of the title row. The colour
    // is compared exactly, so a change of the title colour has to be repeated here.
    EXPECT_EQ(desktop.pixelColor(second.center().x(), second.top() + 3), QColor(255, 255, 224));

    // Pictures are written only when the variable names a folder; in an ordinary run the test ends
    // with the checks above. The folder is created first because saving an image does not create
    // it.
    if (const QString dir = qEnvironmentVariable("KALVERO_SCREENSHOT_DIR"); !dir.isEmpty()) {
        QDir().mkpath(dir);
        F_MDI->grab().save(QDir(dir).filePath(QStringLiteral("desktop.png")));
        F_Config->show();
        F_Config->resize(700, 600);
        F_Config->findChild<QComboBox*>(QStringLiteral("edDF_ComPort"))->setEditText(QStringLiteral("COM1"));
        F_Config->TestPrinter();
        for (int page = 0; page < 5; ++page) {
            F_Config->findChild<QTabWidget*>(QStringLiteral("pcPages"))->setCurrentIndex(page);
            QApplication::processEvents();
            F_Config->grab().save(QDir(dir).filePath(QStringLiteral("config%1.png").arg(page + 1)));
        }
    }
}

} // namespace
