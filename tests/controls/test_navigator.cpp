/*
 * Drives a database navigator the way a user would and checks the outcome in three places: the
 * dataset's state, what the navigator shows, and the rows stored in the table. The fixture joins a
 * data module, one batch dataset and a window holding the navigator, and a click travels from a
 * button through the navigator to the module's handler, or to the navigator's own actions when the
 * handler is taken away. Questions to the user are answered by a hook, which also records their
 * texts, so a test sets its answers before the click and counts the texts afterwards. Edits
 * collect as pending rows in the dataset, so tests read the table separately to see what was
 * really saved.
 */
#include "FU_DBNav.h"
#include "FU_Dialog.h"
#include "TestDb.h"
#include "U_Globals.h"
#include "U_MyDB.h"
#include "U_NavDispatch.h"
#include "ZorvEditors.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

using namespace kalvero;
using kalvero::test::DbTest;

namespace {

// The key is citext, so the server compares it without regard to case: 'nowy-1' finds 'NOWY-1',
// and 'u005' collides with U005. The zero padding makes text order equal to number order, so under
// ORDER BY UID record 3 is U003 and the last of the 120 is U120. Uzytkownik stays null in these
// rows, so a value there can only come from a save.
const char* kSchema = R"(
CREATE TABLE tblNavProba (
    UID citext PRIMARY KEY,
    Nazwa varchar(60) NOT NULL,
    Aktualizacja timestamp NOT NULL DEFAULT clock_timestamp(),
    Uzytkownik varchar(30));
INSERT INTO tblNavProba (UID, Nazwa) SELECT 'U' || lpad(g::text, 3, '0'), 'pozycja ' || g FROM generate_series(1, 120) g;
)";

// A window with a navigator over one dataset of the data module, clicks handled by the module's handler.
class NavTest : public DbTest {
protected:
    // The table is created before the dataset can be opened on it, and the module is connected
    // before it declares the dataset. The dataset is left closed: each test opens it, which lets
    // the first test see the counter of a closed one. CurrentUser is set here because the save
    // writes it into the row.
    void SetUp() override {
        DbTest::SetUp();
        db().execScript(QString::fromUtf8(kSchema));
        module = std::make_unique<TMyDB>();
        module->AdoConn1().open(params());
        MyDB = module.get();
        G().CurrentUser = QStringLiteral("kasia");
        ds = module->Declare({QStringLiteral("q_NavProba"), QString(),
                              QStringLiteral("SELECT * FROM tblNavProba ORDER BY UID"), SetBit(0, 2), QString(),
                              LockType::BatchOptimistic});
        form = std::make_unique<QWidget>();
        form->setObjectName(QStringLiteral("F_Proba"));
        nav = new TZorv_DBNav(form.get());
        nav->DBNavHandler = module->DBNavHandler();
        nav->setDataSource(module->DataSource(QStringLiteral("ds_NavProba")));
        form->resize(704, 200);
        form->show();
        dialogs.clear();
        // One click can raise two different questions, so the answer is picked by the text: the
        // question about typed changes gets typedAnswer, every other one gets answer. Each text is
        // recorded before it is answered, so the size of dialogs tells how many questions and
        // messages came up. The hook holds this, which is why TearDown has to remove it.
        SetDialogAnswerHook([this](int, const QString& text, int) {
            dialogs << text;
            return text.contains(QStringLiteral("wprowadzone zmiany")) ? typedAnswer : answer;
        });
        SetNavHooks({});
    }
    // Takes things down in the reverse order of their use. The hook points at this fixture, so it
    // goes first. The navigator belongs to the form, so its pointer is dropped and the form
    // deletes it. The form must go before the module, whose handler and data source the navigator
    // uses, and MyDB is cleared before the module so that the global never points at a destroyed
    // object.
    void TearDown() override {
        SetDialogAnswerHook(nullptr);
        SetNavHooks({});
        nav = nullptr;
        form.reset();
        MyDB = nullptr;
        module.reset();
        DbTest::TearDown();
    }
    QPushButton* btn(const char* name) { return form->findChild<QPushButton*>(QString::fromLatin1(name)); }
    // Reads the counter from the label itself, so tests see what the user sees. The label is found
    // by its object name, which therefore must not change without this helper.
    QString counter() { return form->findChild<QLabel*>(QStringLiteral("labRecInfo"))->text(); }
    // Reads the stored name past the dataset, so rows still pending there do not show. Nazwa is
    // NOT NULL and the tests store no empty names, so an empty result means that there is no such
    // row.
    QString nameOf(const QString& uid) {
        return db().scalar(QStringLiteral("SELECT Nazwa FROM tblNavProba WHERE UID = ?"), {uid}).toString();
    }

    // The module owns the dataset and the form owns the navigator, so ds and nav are plain
    // pointers that must not be deleted here.
    std::unique_ptr<TMyDB> module;
    TDataSet* ds = nullptr;
    std::unique_ptr<QWidget> form;
    TZorv_DBNav* nav = nullptr;
    QStringList dialogs;
    // 6 stands for "Tak" and 7 for "Nie". Both answers start as "Tak", so a test that needs a
    // refusal sets it before its click.
    int answer = 6;
    int typedAnswer = 6; // to "Czy porzucić wprowadzone zmiany?"
};

// The expected enabled state of the ten buttons. The values are given by position, so a change in
// the order of these members changes the meaning of each list passed to check.
struct Enabled {
    bool add, update, edit, cancel, del, exit, first, prev, next, last;
};

} // namespace

TEST_F(NavTest, ButtonsAndCounterFollowTheDatasetState) {
    EXPECT_EQ(counter(), QStringLiteral("? / ?"));
    ds->open();
    ds->fetchAll();
    // Record 3 of 120 has rows on both sides, so the four movement buttons are all expected to be
    // enabled.
    ds->setRecNo(3);
    EXPECT_EQ(counter(), QStringLiteral("3 / 120"));
    // The trace names the dataset state in a failure, because the same ten lines run for each
    // state and the line number alone would not tell them apart.
    auto check = [&](const Enabled& e, const char* where) {
        SCOPED_TRACE(where);
        EXPECT_EQ(btn("nbtnAdd")->isEnabled(), e.add);
        EXPECT_EQ(btn("nbtnUpdate")->isEnabled(), e.update);
        EXPECT_EQ(btn("nbtnEdit")->isEnabled(), e.edit);
        EXPECT_EQ(btn("nbtnCancel")->isEnabled(), e.cancel);
        EXPECT_EQ(btn("nbtnDelete")->isEnabled(), e.del);
        EXPECT_EQ(btn("nbtnExit")->isEnabled(), e.exit);
        EXPECT_EQ(btn("nbtnFirst")->isEnabled(), e.first);
        EXPECT_EQ(btn("nbtnPrev")->isEnabled(), e.prev);
        EXPECT_EQ(btn("nbtnNext")->isEnabled(), e.next);
        EXPECT_EQ(btn("nbtnLast")->isEnabled(), e.last);
    };
    check({true, false, true, false, true, true, true, true, true, true}, "browse");
    EXPECT_TRUE(btn("nbtnAdd")->isVisible());
    EXPECT_FALSE(btn("nbtnUpdate")->isVisible());

    // A row being inserted has no number yet, so the counter shows "?" while the total stays 120.
    // Only Update and Cancel are enabled: the user has to finish or give up the row before moving
    // or leaving. Add and Update also swap places, one visible and the other hidden.
    QTest::mouseClick(btn("nbtnAdd"), Qt::LeftButton);
    EXPECT_EQ(ds->state(), DataSetState::Insert);
    EXPECT_EQ(counter(), QStringLiteral("? / 120"));
    EXPECT_EQ(nav->Text(), QStringLiteral("Dodawanie nowej pozycji"));
    check({false, true, false, true, false, false, false, false, false, false}, "insert");
    EXPECT_TRUE(btn("nbtnUpdate")->isVisible());
    EXPECT_FALSE(btn("nbtnAdd")->isVisible());
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("labRecInfo"))->palette().color(QPalette::Window),
              QColor(255, 210, 210));
    QTest::mouseClick(btn("nbtnCancel"), Qt::LeftButton);
    EXPECT_EQ(ds->state(), DataSetState::Browse);

    // A Buttons mask without Delete keeps it disabled.
    nav->setButtons(AllNavButtons & ~(1 << navbDELETE));
    // The dataset is back in Browse on a row, where Delete was enabled a moment ago, so the mask
    // alone turns it off. A button's bit in the mask is 1 shifted by its navb number.
    EXPECT_FALSE(btn("nbtnDelete")->isEnabled());
    nav->setButtons(AllNavButtons);

    // Empty dataset.
    ds->close();
    // The condition gives an open dataset with its columns but no rows. That differs from a closed
    // one: the counter reads "? / 0" here and "? / ?" before the first open.
    ds->setSQL(QStringLiteral("SELECT * FROM tblNavProba WHERE false"));
    ds->open();
    EXPECT_EQ(counter(), QStringLiteral("? / 0"));
    check({true, false, false, false, false, true, false, false, false, false}, "empty");
    // Alt+Down still runs Last.
    btn("nbtnExit")->setFocus();
    QTest::keyClick(btn("nbtnExit"), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(nav->Text(), QStringLiteral("OK"));
}

// Follows one new row through Add, typing and Update. The click posts the row, stamps the user,
// writes the batch and re-reads, and must end in Browse on the row just saved. The row is looked
// up as 'nowy-1' on purpose: the citext key finds it although it was typed in capitals.
TEST_F(NavTest, SaveWritesTheBatchAndComesBackOnTheSameRow) {
    ds->open();
    QTest::mouseClick(btn("nbtnAdd"), Qt::LeftButton);
    ds->fieldByName(QStringLiteral("UID")).setValue(QStringLiteral("NOWY-1"));
    ds->fieldByName(QStringLiteral("Nazwa")).setValue(QStringLiteral("Nowa pozycja"));
    QTest::mouseClick(btn("nbtnUpdate"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(nameOf(QStringLiteral("nowy-1")), QStringLiteral("Nowa pozycja"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Uzytkownik FROM tblNavProba WHERE UID = 'NOWY-1'")).toString(),
              QStringLiteral("kasia"))
        << "main data is stamped before post";
    EXPECT_EQ(ds->fieldByName(QStringLiteral("UID")).asString(), QStringLiteral("NOWY-1"));
    EXPECT_EQ(ds->state(), DataSetState::Browse);
    // The bit marks a re-read in progress, so it must be down again when the click returns.
    EXPECT_FALSE(IsBitSet(ds->Tag, DataSetTag::Requerying));
}

// Two kinds of unsaved work meet here: U001, already posted into the batch, and U002, still being
// typed. Cancel asks about each separately, so the user can lose one and keep the other.
TEST_F(NavTest, CancelDoesNotSilentlyDropOtherPostedRows) {
    ds->open();
    ds->edit();
    ds->fieldByName(QStringLiteral("Nazwa")).setValue(QStringLiteral("zmiana A"));
    ds->next(); // posted into the batch, not saved
    QTest::mouseClick(btn("nbtnEdit"), Qt::LeftButton);
    ds->fieldByName(QStringLiteral("Nazwa")).setValue(QStringLiteral("zmiana B"));

    // The typed row is given up only when the user says so; "Nie" keeps it as it is.
    typedAnswer = 7;
    // With typedAnswer "Nie" the click stops at the first question: one text is recorded, the
    // typed value stays, and the question about the other rows never comes up.
    QTest::mouseClick(btn("nbtnCancel"), Qt::LeftButton);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Nazwa")).asString(), QStringLiteral("zmiana B"));
    typedAnswer = 6;
    answer = 7; // "Nie": keep the other rows
    QTest::mouseClick(btn("nbtnCancel"), Qt::LeftButton);
    // The list is not cleared between the clicks: one question from the refused cancel plus two
    // from this one make 3, so dialogs[2] is the one about the other pending rows.
    ASSERT_EQ(dialogs.size(), 3);
    EXPECT_TRUE(dialogs[2].contains(QStringLiteral("niezapisane zmiany")));
    EXPECT_EQ(ds->pendingCount(), 1);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Nazwa")).asString(), QStringLiteral("pozycja 2"));
    QTest::mouseClick(btn("nbtnEdit"), Qt::LeftButton);
    // Nothing is typed in U002 this time. Update still writes the whole batch, which is how the
    // kept change to U001 reaches the table.
    QTest::mouseClick(btn("nbtnUpdate"), Qt::LeftButton);
    EXPECT_EQ(nameOf(QStringLiteral("U001")), QStringLiteral("zmiana A")) << "the kept row is saved later";

    // "Tak" drops them as the user asked.
    ds->first();
    ds->edit();
    ds->fieldByName(QStringLiteral("Nazwa")).setValue(QStringLiteral("zmiana C"));
    ds->next();
    QTest::mouseClick(btn("nbtnEdit"), Qt::LeftButton);
    answer = 6;
    QTest::mouseClick(btn("nbtnCancel"), Qt::LeftButton);
    EXPECT_FALSE(ds->updatesPending());
    EXPECT_EQ(nameOf(QStringLiteral("U001")), QStringLiteral("zmiana A"));
}

// The batch holds a valid change to U001 and a new row whose key is taken. The server's refusal of
// one row must leave neither stored, both still pending, and the refused row current so that its
// key can be corrected.
TEST_F(NavTest, FailedSaveIsReportedAndLeavesThePendingRows) {
    ds->open();
    ds->edit();
    ds->fieldByName(QStringLiteral("Nazwa")).setValue(QStringLiteral("dobra zmiana"));
    ds->next();
    QTest::mouseClick(btn("nbtnAdd"), Qt::LeftButton);
    ds->fieldByName(QStringLiteral("UID")).setValue(QStringLiteral("u005")); // exists
    ds->fieldByName(QStringLiteral("Nazwa")).setValue(QStringLiteral("dubel"));
    QTest::mouseClick(btn("nbtnUpdate"), Qt::LeftButton);
    ASSERT_EQ(dialogs.size(), 1) << "the server's refusal is shown";
    EXPECT_EQ(ds->pendingCount(), 2);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Nazwa")).asString(), QStringLiteral("dubel"));
    EXPECT_EQ(nameOf(QStringLiteral("U001")), QStringLiteral("pozycja 1"));
    // The user corrects the key and saves again.
    QTest::mouseClick(btn("nbtnEdit"), Qt::LeftButton);
    // The seeded keys end at U120, so U999 is free. The next Update then saves both pending rows
    // with one click.
    ds->fieldByName(QStringLiteral("UID")).setValue(QStringLiteral("U999"));
    QTest::mouseClick(btn("nbtnUpdate"), Qt::LeftButton);
    EXPECT_EQ(nameOf(QStringLiteral("U001")), QStringLiteral("dobra zmiana"));
    EXPECT_EQ(nameOf(QStringLiteral("U999")), QStringLiteral("dubel"));
}

// Without a handler the navigator acts itself; on a batch dataset its Save and Delete write the batch before
// the re-read, which would otherwise drop what the user did.
TEST_F(NavTest, DefaultActionsSaveTheBatchBeforeTheReRead) {
    nav->DBNavHandler = nullptr;
    ds->open();
    // The cases share one table and run in this order, so the counts carry over: 120 rows plus the
    // new one make 121, the edit leaves 121, and the delete brings it back to 120.
    const struct Case {
        const char* what;
        std::function<void()> act;
        const char* uid;
        const char* stored; // empty: no such row
        int rows;
    } cases[] = {
        {"new row",
         [&] {
             QTest::mouseClick(btn("nbtnAdd"), Qt::LeftButton);
             ds->fieldByName(QStringLiteral("UID")).setValue(QStringLiteral("D-NEW"));
             ds->fieldByName(QStringLiteral("Nazwa")).setValue(QStringLiteral("dodana"));
             QTest::mouseClick(btn("nbtnUpdate"), Qt::LeftButton);
         },
         "D-NEW", "dodana", 121},
        {"edited row",
         [&] {
             // ASSERT_TRUE leaves only this lambda when it fails. The loop below goes on to its
             // checks, which then fail as well.
             ASSERT_TRUE(ds->locate({QStringLiteral("UID")}, {QStringLiteral("U003")}));
             QTest::mouseClick(btn("nbtnEdit"), Qt::LeftButton);
             ds->fieldByName(QStringLiteral("Nazwa")).setValue(QStringLiteral("poprawiona"));
             QTest::mouseClick(btn("nbtnUpdate"), Qt::LeftButton);
         },
         "U003", "poprawiona", 121},
        {"deleted row",
         [&] {
             ASSERT_TRUE(ds->locate({QStringLiteral("UID")}, {QStringLiteral("U004")}));
             answer = 6;
             QTest::mouseClick(btn("nbtnDelete"), Qt::LeftButton);
         },
         "U004", "", 120},
    };
    for (const Case& c : cases) {
        c.act();
        // Qt treats a null and an empty QString as equal, so the deleted row's missing name
        // matches the empty stored text.
        EXPECT_EQ(nameOf(QString::fromLatin1(c.uid)), QString::fromUtf8(c.stored)) << c.what;
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblNavProba")).toInt(), c.rows) << c.what;
        EXPECT_FALSE(ds->updatesPending()) << c.what;
        EXPECT_EQ(ds->recordCount(), c.rows) << c.what << ": the re-read shows the server's rows";
        EXPECT_EQ(ds->state(), DataSetState::Browse) << c.what;
    }
}

TEST_F(NavTest, DeleteAsksAndReadOnlyWindowsRefuseChanges) {
    ds->open();
    answer = 7;
    QTest::mouseClick(btn("nbtnDelete"), Qt::LeftButton);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblNavProba")).toInt(), 120);
    EXPECT_EQ(nav->Text(), QStringLiteral("OK"));
    answer = 6;
    // Record 2 is U002, the row whose absence is checked after the "Tak".
    ds->setRecNo(2);
    QTest::mouseClick(btn("nbtnDelete"), Qt::LeftButton);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblNavProba")).toInt(), 119);
    EXPECT_TRUE(nameOf(QStringLiteral("U002")).isEmpty());

    NavHooks h;
    h.formAccessLevel = [](QWidget*) { return 2; };
    SetNavHooks(h);
    dialogs.clear();
    // BtnClick is called directly because Update and Cancel are disabled in Browse and would
    // ignore a mouse click. Each of the five changing commands must be refused with its own
    // message, hence 5 dialogs.
    for (int b : {navbADD, navbUPDATE, navbEDIT, navbCANCEL, navbDELETE})
        nav->BtnClick(b);
    EXPECT_EQ(dialogs.size(), 5);
    EXPECT_EQ(ds->state(), DataSetState::Browse);
    // Moving is still allowed at this access level. One of the 120 rows was deleted above, so the
    // last record is 119.
    nav->BtnClick(navbLAST);
    EXPECT_EQ(ds->recNo(), 119);
}

// Each stage of a click writes its name and the button's number into the log: 8 is Next, 9 is Last
// and 5 is Exit. The log thus shows both the order of the stages and the point at which a click
// was stopped.
TEST_F(NavTest, ClickPipelineOrderAndItsEscapes) {
    ds->open();
    QStringList log;
    nav->OnBeforeClick = [&](QObject*, int b, bool& cont) {
        log << QStringLiteral("before%1").arg(b);
        cont = b != navbLAST;
    };
    nav->OnClick = [&](QObject*, int b) { log << QStringLiteral("click%1").arg(b); };
    // The module's own handler is wrapped rather than replaced, so the click is logged and still
    // does its work. Without the call to previous, Next would not move the record.
    const auto previous = module->DBNavHandler()->OnNavClick;
    module->DBNavHandler()->OnNavClick = [&](QObject* s, int b, QWidget* f, TDataSet* d) {
        log << QStringLiteral("handler%1").arg(b);
        previous(s, b, f, d);
    };
    nav->OnAfterClick = [&](QObject*, int b) {
        log << QStringLiteral("after%1").arg(b);
        if (b == navbADD)
            throw std::runtime_error("after-click failure");
    };
    nav->BtnClick(navbNEXT);
    EXPECT_EQ(log, (QStringList{"before8", "click8", "handler8", "after8"}));
    log.clear();
    nav->BtnClick(navbLAST); // stopped before the click
    EXPECT_EQ(log, QStringList{"before9"});
    EXPECT_EQ(nav->Text(), QStringLiteral("OK"));
    // Next moved from record 1 to 2. Last would have gone to 120, so 2 shows that clearing cont in
    // the before-click event stopped the move itself and not only the later events.
    EXPECT_EQ(ds->recNo(), 2);
    log.clear();
    nav->BtnClick(navbADD); // the after-click error cancels the insert silently
    EXPECT_EQ(ds->state(), DataSetState::Browse);
    EXPECT_TRUE(dialogs.isEmpty());
    log.clear();
    nav->ExitClose = false;
    nav->BtnClick(navbEXIT);
    EXPECT_EQ(log, QStringList{"before5"}) << "no click, handler or after-click for a disabled Exit";

    // A navigator whose owner is not a form does nothing with a handler.
    TZorv_DBNav orphan;
    // The logging handler is shared with this navigator, so an empty log proves that it was not
    // called. First would have moved the record from 2 to 1.
    orphan.DBNavHandler = module->DBNavHandler();
    orphan.setDataSource(module->DataSource(QStringLiteral("ds_NavProba")));
    log.clear();
    orphan.BtnClick(navbFIRST);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(ds->recNo(), 2);
}

TEST_F(NavTest, CaptionsLayoutAndLanguageLabels) {
    nav->setButtonLabels({QStringLiteral("Exit="), QStringLiteral("Add=Nowy")});
    EXPECT_EQ(btn("nbtnExit")->text(), QString());
    EXPECT_EQ(btn("nbtnExit")->toolTip(), QStringLiteral("Zamknij okno"));
    EXPECT_EQ(btn("nbtnAdd")->text(), QStringLiteral("Nowy"));
    EXPECT_EQ(btn("nbtnPrev")->toolTip(), QStringLiteral("Poprzednia pozycja  (ALT + strzałka LEWO)"));
    // An entry is named NAV_ plus the button's object name. The empty one differs from "Exit="
    // above: in the button labels an empty value clears the caption, while in the language list it
    // leaves the designed caption in place.
    NavLanguageLabels() = {QStringLiteral("NAV_nbtnAdd=Dopisz"), QStringLiteral("NAV_nbtnEdit=")};
    nav->setButtonLabels(TZorv_DBNav::DesignButtonLabels());
    EXPECT_EQ(btn("nbtnAdd")->text(), QStringLiteral("Dopisz"));
    EXPECT_EQ(btn("nbtnEdit")->text(), QStringLiteral("P&opraw")) << "an empty entry does not override";
    // The list is shared by the whole program, so entries left in it would change the captions in
    // later tests.
    NavLanguageLabels().clear();

    QWidget* pan = nav->Frame()->BtnPan();
    pan->setFixedWidth(704);
    QTRY_COMPARE(btn("nbtnDelete")->x(), 224); // once the panel's posted layout has run
    EXPECT_EQ(btn("nbtnDelete")->width(), 112);
    // At a width of 704, Delete starts after two widths of 112 (224) and ends at 336, so a gap of
    // 16 comes before First at 352. Exit at 592 begins 112 before the right edge.
    EXPECT_EQ(btn("nbtnFirst")->x(), 352);
    EXPECT_EQ(btn("nbtnFirst")->width(), 48);
    EXPECT_EQ(btn("nbtnExit")->x(), 592);

    // A message longer than its line is cut on screen; the pointer shows the whole of it.
    const QString dlugi = QStringLiteral("Brak kodu dokumentu do szybkiej faktury w tym magazynie - dodaj go w oknie "
                                         "\"Kody dokumentów\" (znacznik \"Szybka faktura\")");
    nav->setText(dlugi);
    EXPECT_EQ(nav->Frame()->MsgPan()->toolTip(), dlugi);
}

TEST_F(NavTest, RequeryKeepRowAndRefreshOnActivate) {
    ds->open();
    ASSERT_TRUE(ds->locate({QStringLiteral("UID")}, {QStringLiteral("U050")}));
    // The new key sorts before U001, so every row moves down by one and U050 goes from record 50
    // to 51. Keeping the record number instead of the key would land on U049.
    db().exec(QStringLiteral("INSERT INTO tblNavProba (UID, Nazwa) VALUES ('U000', 'pierwsza')"));
    RequeryKeepRow(ds);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("UID")).asString(), QStringLiteral("U050"));
    EXPECT_EQ(ds->recNo(), 51);

    // The search window handed back a row: the next activation does not re-read.
    ds->Tag = SetBit(ds->Tag, DataSetTag::SkipRefresh);
    db().exec(QStringLiteral("UPDATE tblNavProba SET Nazwa = 'inna' WHERE UID = 'U050'"));
    // The bit holds for one activation: this call skips the re-read, so the old name still shows,
    // and clears the bit. The second call finds it cleared and fetches 'inna'.
    RefreshOnActivate(ds, nullptr);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Nazwa")).asString(), QStringLiteral("pozycja 50"));
    EXPECT_FALSE(IsBitSet(ds->Tag, DataSetTag::SkipRefresh));
    RefreshOnActivate(ds, nullptr);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Nazwa")).asString(), QStringLiteral("inna"));

    EXPECT_EQ(CountRows(QStringLiteral("tblNavProba")), 121);
    EXPECT_EQ(CountRows(QStringLiteral("tblNavProba"), QStringLiteral("WHERE Nazwa = ?"), {QStringLiteral("brak")}), 0);
    // A hit moves the dataset to the row found. A miss returns false and leaves the current row
    // alone, which is why U007 is checked twice.
    EXPECT_TRUE(FindRowByValue(ds, QStringLiteral("Nazwa"), QStringLiteral("pozycja 7")));
    EXPECT_EQ(ds->fieldByName(QStringLiteral("UID")).asString(), QStringLiteral("U007"));
    EXPECT_FALSE(FindRowByValue(ds, QStringLiteral("Nazwa"), QStringLiteral("nie ma")));
    EXPECT_EQ(ds->fieldByName(QStringLiteral("UID")).asString(), QStringLiteral("U007"));
}

// A re-read list is shown to its controls once, on the row kept (or the first row when it is gone), and lets no
// event through meanwhile.
TEST_F(NavTest, ReopenQueryShowsTheListOnceOnTheKeptRow) {
    // The second query turns the order round, so U050 goes from record 50 to 71 (U120 down to
    // U050) and must be found by its key. The third leaves it out, so the first row, U101, is
    // shown instead.
    const struct Case {
        const char* sql;
        const char* shown; // the UID the controls show
    } cases[] = {
        {"SELECT * FROM tblNavProba ORDER BY UID", "U050"},
        {"SELECT * FROM tblNavProba WHERE UID >= 'U040' ORDER BY UID DESC", "U050"},
        {"SELECT * FROM tblNavProba WHERE UID > 'U100' ORDER BY UID", "U101"},
    };
    TFieldLink link;
    link.DataField = QStringLiteral("UID");
    link.setDataSource(module->DataSource(QStringLiteral("ds_NavProba")));
    QStringList shown;
    // Each notice adds one entry, so comparing with a list of one checks both the row shown and
    // that it was shown once. A notice without a field would add "-" and fail. The list is cleared
    // after the dataset is set up, because opening and locating may send notices of their own.
    link.OnDataChange = [&] { shown << (link.field() ? link.field()->asString() : QStringLiteral("-")); };
    for (const Case& c : cases) {
        ds->close();
        ds->setSQL(QStringLiteral("SELECT * FROM tblNavProba ORDER BY UID"));
        ds->open();
        ASSERT_TRUE(ds->locate({QStringLiteral("UID")}, {QStringLiteral("U050")}));
        shown.clear();
        bool eventRan = false;
        // A zero timer fires as soon as the event loop runs. If eventRan is still false after
        // ReopenQuery, no events were processed during it. The wait at the end of the loop body
        // then lets the timer fire while eventRan, which it holds by reference, still exists.
        QTimer::singleShot(0, form.get(), [&] { eventRan = true; });
        ReopenQuery(ds, QString::fromLatin1(c.sql));
        EXPECT_EQ(shown, QStringList{QString::fromLatin1(c.shown)}) << c.sql;
        EXPECT_EQ(ds->fieldByName(QStringLiteral("UID")).asString(), QString::fromLatin1(c.shown)) << c.sql;
        EXPECT_FALSE(eventRan) << c.sql;
        QTRY_VERIFY(eventRan);
    }
}
