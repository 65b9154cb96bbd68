/*
 * Opens three windows of the program over a test database, works them as a user would and checks
 * both what their grids show and what reaches the tables. The fixture prepares the database,
 * starts the program, adds a period and logs in, in that order, and tears down in reverse. Each
 * test inserts its rows by SQL, shows its window, lets pending events run and then finds child
 * widgets by object name. Changes go through the navigator and the window's dataset, and saved
 * values are read back with separate SQL. Column titles are compared again after filters, view
 * changes and re-reads, because each of these could disturb the grid's set-up.
 */
#include "FU_DBNav.h"
#include "FU_Dialog.h"
#include "FU_tbl_OkresySpraw.h"
#include "FU_tbl_Wzorce.h"
#include "FU_tool_Notes.h"
#include "ProgramHarness.h"
#include "SessionFixture.h"
#include "U_DataSetModel.h"
#include "U_Globals.h"
#include "U_MyDB.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace kalvero;
using namespace kalvero::test;

namespace {

// The core's work windows over the test database, logged in as its administrator.
class CoreWindowsTest : public SessionDbTest {
protected:
    // The base set-up must come first, since the steps after it need the database. The period
    // added here is in place before the login, and it is also the extra row that the periods test
    // counts.
    void SetUp() override {
        SessionDbTest::SetUp();
        harness = std::make_unique<ProgramHarness>();
        harness->MainWindow();
        addPeriod();
        harness->Login(params());
    }
    // The harness goes before the base class tears down, so the program's objects are destroyed
    // while the fixture under them still stands.
    void TearDown() override {
        harness.reset();
        SessionDbTest::TearDown();
    }
    // The titles of the columns a grid shows.
    static QStringList titles(QTableView* grid) {
        // Texts come from the model, but order and visibility come from the view: each place on
        // screen is mapped to its model column before either is asked for. A hidden column keeps
        // its place in the header, so the loop covers the model's whole column count and skips the
        // hidden ones.
        QStringList out;
        // In the order the user sees them.
        for (int v = 0; v < grid->model()->columnCount(); ++v)
            if (const int c = grid->horizontalHeader()->logicalIndex(v); !grid->isColumnHidden(c))
                out << grid->model()->headerData(c, Qt::Horizontal).toString();
        return out;
    }
    // A cell by the column's place on screen.
    static QString cell(QTableView* grid, int row, int column) {
        // The place counts hidden columns too, so it matches an index into titles() only when no
        // hidden column stands before it.
        const int c = grid->horizontalHeader()->logicalIndex(column);
        return grid->model()->data(grid->model()->index(row, c)).toString();
    }
    // Writes a picture only when KALVERO_SCREENSHOT_DIR is set; otherwise it returns at once and a
    // plain run leaves no files behind.
    static void screenshot(QWidget* w, const QString& name) {
        const QString dir = qEnvironmentVariable("KALVERO_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }
    // Held by pointer so that TearDown can choose the moment of destruction; a plain member would
    // live until after the base class had torn down.
    std::unique_ptr<ProgramHarness> harness;
};

// A dictionary-like list: grid, navigator and edit panel over one table of the data module.
TEST_F(CoreWindowsTest, PeriodsListShowsPolishTitlesAfterEveryReRead) {
    db().exec(QStringLiteral("INSERT INTO tblOkresySpraw (Symbol, DataOd, DataDo) VALUES ('2001', '2001-01-01', "
                             "'2001-12-31')"));
    TF_tbl_OkresySpraw w;
    w.resize(760, 520);
    w.show();
    QApplication::processEvents();
    auto* grid = w.findChild<QTableView*>(QStringLiteral("dbgOkresy"));
    ASSERT_NE(grid, nullptr);
    const QStringList expected = {QStringLiteral("Symbol"), QStringLiteral("Data od"), QStringLiteral("Data do"),
                                  QStringLiteral("Data blokady"), QStringLiteral("Domyślny")};
    EXPECT_EQ(titles(grid), expected);
    // One row comes from SetUp and one from the insert above.
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(cell(grid, 1, 0), QStringLiteral("2001")) << "newest period first";

    // Adding a period through the navigator: the new row's defaults, and the grid stays as it was.
    w.navigator()->BtnClick(navbADD);
    EXPECT_TRUE(w.findChild<QWidget*>(QStringLiteral("panEdit"))->isEnabled());
    TDataSet* ds = w.table();
    // The test sets none of these three fields, so their values can only come from the program's
    // defaults for a new row.
    EXPECT_EQ(ds->fieldByName(QStringLiteral("KolejnoscNaFa")).asInteger(), 1);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("FakturyEksportowe")).asInteger(), 1);
    EXPECT_TRUE(ds->fieldByName(QStringLiteral("NumeracjaCiagla")).asBoolean());
    ds->fieldByName(QStringLiteral("Symbol")).setValue(QStringLiteral("2002"));
    ds->fieldByName(QStringLiteral("DataOd")).setValue(QDate(2002, 1, 1));
    ds->fieldByName(QStringLiteral("DataDo")).setValue(QDate(2002, 12, 31));
    w.navigator()->BtnClick(navbUPDATE);
    EXPECT_FALSE(ds->isEditing());
    // Counted by the server, not by the dataset: the 2 earlier rows plus the new one. A row that
    // was only queued on the client would leave this at 2.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblOkresySpraw")).toInt(), 3);
    EXPECT_EQ(titles(grid), expected);
    ds->requery();
    EXPECT_EQ(titles(grid), expected);
    screenshot(&w, QStringLiteral("F_tbl_OkresySpraw"));
}

// A master window with an edit panel and views: the notes.
TEST_F(CoreWindowsTest, NotesShowTheirColumnsByViewAndKeepThemAcrossReReads) {
    const QString me = G().CurrentUser;
    // The first note is addressed to the logged-in user through the parameter, the second is
    // public and addressed to nobody. Their priorities, 5 and 12, tell the tests below which note
    // a view is showing.
    db().exec(QStringLiteral("INSERT INTO toolNotes (Priorytet, Poufnosc, Tytul, Tresc, PokazDla, Uzytkownik) VALUES "
                             "(5, 'PRYWATNA', 'Zadzwoń do hurtowni', 'długa treść', ?, 'anna'), "
                             "(12, 'PUBLICZNA', 'Inwentaryzacja w piątek', NULL, NULL, 'anna')"),
              {me});
    TF_tool_Notes w;
    w.resize(620, 520);
    w.show();
    QApplication::processEvents();
    auto* grid = w.findChild<QTableView*>(QStringLiteral("dbgNotes"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(w.View(), QStringLiteral("PRZYSŁANE"));
    const QStringList received = {QStringLiteral("P"), QStringLiteral("Pri"), QStringLiteral("Tytuł"),
                                  QStringLiteral("Zapisane przez"), QStringLiteral("Data")};
    EXPECT_EQ(titles(grid), received);
    ASSERT_EQ(grid->model()->rowCount(), 1);
    // Priority 5 is shown padded to three digits.
    EXPECT_EQ(cell(grid, 0, 1), QStringLiteral("005"));
    screenshot(&w, QStringLiteral("F_tool_Notes"));

    // Drops the first title, P, which only the received view shows; the other four stay in the
    // same order.
    const QStringList others = received.mid(1);
    w.SetView(QStringLiteral("PUBLICZNE"));
    EXPECT_EQ(titles(grid), others);
    w.table()->requery();
    EXPECT_EQ(titles(grid), others) << "the read mark stays hidden after a re-read";
    // Place 0 must now be the priority, so a hidden P may not stand in front of it.
    EXPECT_EQ(cell(grid, 0, 0), QStringLiteral("012"));
    w.SetView(QStringLiteral("PRZYSŁANE"));
    w.table()->requery();
    EXPECT_EQ(titles(grid), received);
    w.close();
}

TEST_F(CoreWindowsTest, TemplatesListByTypeWithTheirOwnColumns) {
    db().exec(QStringLiteral("INSERT INTO tblWzorce (Typ, Nazwa, Opis, FileData) VALUES ('EMAIL', 'Potwierdzenie', "
                             "'Potwierdzenie zamówienia', 'Dzień dobry'), ('FAX', 'Oferta', 'Oferta handlowa', 'x')"));
    TF_tbl_Wzorce w;
    w.resize(520, 520);
    w.show();
    QApplication::processEvents();
    auto* grid = w.findChild<QTableView*>(QStringLiteral("dbgWzorce"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(titles(grid), (QStringList{QStringLiteral("Typ"), QStringLiteral("Nazwa"), QStringLiteral("Opis")}));
    EXPECT_EQ(grid->model()->rowCount(), 2);
    // The filter is given in lower case while the row holds EMAIL, so the match must ignore case:
    // 2 rows become 1.
    w.ApplyFilter(QStringLiteral("email"));
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(titles(grid), (QStringList{QStringLiteral("Typ"), QStringLiteral("Nazwa"), QStringLiteral("Opis")}));

    // A new template takes the type the list shows; the data module stamps the login (main data).
    auto* filter = w.findChild<QComboBox*>(QStringLiteral("cbTyp"));
    filter->setCurrentText(QStringLiteral("EMAIL"));
    w.navigator()->BtnClick(navbADD);
    EXPECT_EQ(w.table()->fieldByName(QStringLiteral("Typ")).asString(), QStringLiteral("EMAIL"));
    w.table()->fieldByName(QStringLiteral("Nazwa")).setValue(QStringLiteral("Przypomnienie"));
    w.navigator()->BtnClick(navbUPDATE);
    // The test never fills Uzytkownik, so the stored name must have been added on the way to the
    // server.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Uzytkownik FROM tblWzorce WHERE Nazwa = 'Przypomnienie'")).toString(),
              G().CurrentUser);
    screenshot(&w, QStringLiteral("F_tbl_Wzorce"));
}

TEST_F(CoreWindowsTest, TemplateTextIsReadFromTheFileTheDesktopSeamAnswers) {
    db().exec(QStringLiteral("INSERT INTO tblWzorce (Typ, Nazwa, Opis, FileData) VALUES ('EMAIL', 'Potwierdzenie', "
                             "'Potwierdzenie zamówienia', 'Dzień dobry')"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("wzorzec.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The Polish letters take more than one byte each in UTF-8, so reading the file in another
    // encoding would fail the comparison below.
    file.write(QStringLiteral("Zażółć gęślą jaźń").toUtf8());
    file.close();
    QList<FileQuestion> asked;
    QString answer = path;
    // Replaces the file dialog: it records each question and returns the current answer. Both
    // variables are captured by reference, so the test can change the answer later, but the hook
    // must not outlive them.
    DesktopAnswerHooks().chooseFile = [&](const FileQuestion& q, QString*) {
        asked << q;
        return answer;
    };
    // Also runs when an ASSERT leaves the test early. It is declared after the captured variables
    // and before the window, so the window goes first, then the hook, then what the hook refers
    // to.
    const auto restore = qScopeGuard([] { DesktopAnswerHooks().chooseFile = nullptr; });

    TF_tbl_Wzorce w;
    w.show();
    QApplication::processEvents();
    auto* open = w.findChild<QPushButton*>(QStringLiteral("btnOtworz"));
    auto* text = w.findChild<QPlainTextEdit*>(QStringLiteral("memoFileData"));
    ASSERT_NE(open, nullptr);
    ASSERT_NE(text, nullptr);
    open->click();
    EXPECT_TRUE(asked.isEmpty()) << "nothing is asked while the template is not edited";

    w.navigator()->BtnClick(navbEDIT);
    open->click();
    // ASSERT, because first() below needs a non-empty list.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().kind, TPytanieOPlik::Otworz);
    EXPECT_EQ(asked.first().title, QStringLiteral("Otwórz plik"));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Zażółć gęślą jaźń"));

    answer.clear(); // cancelled: the text stays
    open->click();
    // The second question proves that the click did reach the dialog, so the unchanged text is the
    // result of the empty answer.
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Zażółć gęślą jaźń"));
    w.navigator()->BtnClick(navbCANCEL);
    w.close();
}

} // namespace
