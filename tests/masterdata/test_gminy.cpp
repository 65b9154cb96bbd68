// The communes trees: add, rename, move and delete nodes through the database's routines, with errors shown.
#include "FU_Dialog.h"
#include "FU_Gminy.h"
#include "ProgramHarness.h"
#include "TestDb.h"
#include "U_MasterWindows.h"
#include "U_MyDB.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace kalvero;
using namespace kalvero::test;

// Logs the program in against a test database, opens one tree window and records what it says:
// warning boxes go to boxes, questions to questions. Tests set yes to choose the reply to a
// question.
class Gminy : public DbTest {
protected:
    void SetUp() override {
        // The base fixture goes first because the harness logs in with the connection parameters
        // it provides.
        DbTest::SetUp();
        harness = std::make_unique<ProgramHarness>();
        harness->Login(params(), 1);
        InstallMasterDataWindows();
        SetWarningBoxHook([this](const QString& caption, const QString& text) { boxes << caption + ": " + text; });
        // There is no 0201, so 020101 hangs directly under 02; adding 0201 later has to slip in
        // between. Client 7 points to 0202 to show what a renamed symbol does to its clients.
        db().execScript(QStringLiteral(R"(
            INSERT INTO tslGminyTerytoria (Symbol, Nazwa) VALUES ('T1', 'Północ'), ('T101', 'Pomorze');
            INSERT INTO tslGminy (Symbol, Nazwa, Widoczny, Podzial) VALUES
                ('02', 'Dolnośląskie', true, NULL), ('020101', 'Bolesławiec', true, 'T1'),
                ('0202', 'Powiat dzierżoniowski', false, NULL), ('04', 'Kujawsko-pomorskie', true, NULL);
            INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy, IDGminy) VALUES (7, 'Sklep', '0202');
        )"));
    }
    void TearDown() override {
        // Teardown runs backwards: the window goes while the login and the database still exist,
        // and the hook is cleared because it captures this fixture.
        window.reset();
        SetWarningBoxHook({});
        harness.reset();
        DbTest::TearDown();
    }
    // cls chooses the definition and must name an existing one, since the result is dereferenced
    // straight away. The returned reference lives as long as the window member, so a second call
    // would invalidate the first reference.
    TfGminy& open(const char* cls = "TfGminy") {
        window = std::make_unique<TfGminy>(*FindGminyDef(QString::fromLatin1(cls)));
        window->Pytanie = [this](const QString& caption, const QString& text) {
            // The reply is read when the question comes up, so a test can change yes after the
            // window is open.
            questions << caption + ": " + text;
            return yes;
        };
        window->show();
        QApplication::processEvents();
        return *window;
    }
    // The tree as "symbol>parent" lines in tree order.
    QStringList tree() const {
        QStringList out;
        QTreeWidget* t = window->Drzewo();
        // Walks depth first, parent before children, and has to be a std::function because it
        // calls itself. A node shown as "020101 - Bolesławiec (T1)" under 02 gives "020101>02"; a
        // root has nothing after the sign.
        std::function<void(QTreeWidgetItem*, const QString&)> walk = [&](QTreeWidgetItem* it, const QString& p) {
            const QString s = SymbolWezla(it->text(0));
            out << s + QLatin1Char('>') + p;
            for (int i = 0; i < it->childCount(); ++i)
                walk(it->child(i), s);
        };
        for (int i = 0; i < t->topLevelItemCount(); ++i)
            walk(t->topLevelItem(i), QString());
        return out;
    }
    void type(const QString& symbol, const QString& nazwa) {
        window->edSymbol()->setText(symbol);
        window->edNazwa()->setText(nazwa);
    }
    void shot(const QString& name) { SaveScreenshot(window.get(), name); }

    std::unique_ptr<ProgramHarness> harness;
    std::unique_ptr<TfGminy> window;
    QStringList boxes, questions;
    bool yes = true;
};

TEST_F(Gminy, LoadsAndAddsNodesInPlace) {
    TfGminy& w = open();
    EXPECT_EQ(tree(), (QStringList{"02>", "020101>02", "0202>02", "04>"}));
    EXPECT_EQ(w.Wezel(QStringLiteral("020101"))->text(0), QStringLiteral("020101 - Bolesławiec (T1)"));
    // A node between a parent and its child takes the child under itself.
    w.Dodaj();
    EXPECT_EQ(w.tryb(), TfGminy::Tryb::Dodawanie);
    EXPECT_TRUE(w.cbWidoczny()->isChecked());
    type(QStringLiteral("0201"), QStringLiteral("Powiat bolesławiecki"));
    // The entry is looked up by its stored symbol, not by its visible text, because that symbol is
    // what the saved row must hold.
    w.cmbPodzial()->setCurrentIndex(w.cmbPodzial()->findData(QStringLiteral("T101")));
    shot(QStringLiteral("gminy_dodawanie"));
    w.Zapisz();
    EXPECT_EQ(w.tryb(), TfGminy::Tryb::Przegladanie);
    // 0201 begins with 02 and is itself the beginning of 020101, so it takes that node over from
    // 02, while 0202 stays where it was.
    EXPECT_EQ(tree(), (QStringList{"02>", "0201>02", "020101>0201", "0202>02", "04>"}));
    EXPECT_EQ(w.Drzewo()->currentItem()->text(0), QStringLiteral("0201 - Powiat bolesławiecki (T101)"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Podzial FROM tslGminy WHERE Symbol = '0201'")).toString(),
              QStringLiteral("T101"));
    // A new root sorts among the roots; a node after every sibling goes last.
    for (const char* s : {"03", "05", "0401"}) {
        w.Dodaj();
        type(QString::fromLatin1(s), QStringLiteral("Nowa"));
        w.Zapisz();
    }
    // 03 lands between the roots 02 and 04, 05 goes after the last root, and 0401, although added
    // last, goes under 04.
    EXPECT_EQ(tree(), (QStringList{"02>", "0201>02", "020101>0201", "0202>02", "03>", "04>", "0401>04", "05>"}));
    // Empty fields: a warning, and the typed data stays.
    w.Dodaj();
    type(QStringLiteral("06"), QString());
    w.Zapisz();
    // Comparing the whole list also proves that the four successful saves before this one raised
    // no warning.
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Kalvero Magazynowy: Wypełnij Symbol i Nazwę obiektu")});
    EXPECT_EQ(w.tryb(), TfGminy::Tryb::Dodawanie);
    EXPECT_EQ(w.edSymbol()->text(), QStringLiteral("06"));
    // A symbol that exists: the database refuses, the error is shown and the tree stays as it was.
    type(QStringLiteral("0202"), QStringLiteral("Drugi raz"));
    w.Zapisz();
    // The database's refusal arrives through the harness dialogs, not through the warning box hook
    // that reported the empty fields.
    ASSERT_FALSE(harness->dialogs.isEmpty());
    EXPECT_TRUE(harness->dialogs.last().contains(QStringLiteral("już istnieje")));
    EXPECT_EQ(w.tryb(), TfGminy::Tryb::Dodawanie);
    EXPECT_EQ(w.Wezel(QStringLiteral("0202"))->text(0), QStringLiteral("0202 - Powiat dzierżoniowski"));
    EXPECT_TRUE(w.NotSavedShown()) << "a refused save never looks saved";
    shot(QStringLiteral("gminy_nie_zapisano"));
    // Closing asks before dropping the typed node; "Nie" keeps the window and what was typed.
    harness->answer = [](int, const QString&, int) { return int(mrNo); };
    // Clearing the earlier refusal lets the size check below count just the question asked on
    // closing.
    harness->dialogs.clear();
    // QWidget::close returns false when the window rejects the close event, which is how the reply
    // mrNo shows here.
    EXPECT_FALSE(w.close());
    ASSERT_EQ(harness->dialogs.size(), 1);
    EXPECT_TRUE(harness->dialogs.first().contains(u"niezapisane zmiany"));
    EXPECT_EQ(w.edSymbol()->text(), QStringLiteral("0202"));
    harness->answer = {};
    // Giving up the entry returns the window to browsing and takes the not-saved mark away,
    // without needing a successful save.
    w.Porzuc();
    EXPECT_EQ(w.tryb(), TfGminy::Tryb::Przegladanie);
    EXPECT_FALSE(w.NotSavedShown());
    shot(QStringLiteral("gminy"));
}

TEST_F(Gminy, RenamingMovesTheNodeAndKeepsItsChildren) {
    TfGminy& w = open();
    w.Drzewo()->setCurrentItem(w.Wezel(QStringLiteral("02")));
    w.Popraw();
    EXPECT_EQ(w.edSymbol()->text(), QStringLiteral("02"));
    EXPECT_EQ(w.edNazwa()->text(), QStringLiteral("Dolnośląskie"));
    w.edSymbol()->setText(QStringLiteral("05"));
    // Only the row of 02 gets a new symbol. 020101 and 0202 keep theirs, so with 02 gone neither
    // has a parent left and both show up as roots.
    w.Zapisz();
    // The former children stay at the former level; the node moves to its new place.
    EXPECT_EQ(tree(), (QStringList{"020101>", "0202>", "04>", "05>"}));
    // A name change only: text and picture of the node, read back from the row with its division.
    w.Drzewo()->setCurrentItem(w.Wezel(QStringLiteral("020101")));
    w.Popraw();
    EXPECT_EQ(w.edNazwa()->text(), QStringLiteral("Bolesławiec"));
    EXPECT_EQ(w.cmbPodzial()->currentData().toString(), QStringLiteral("T1"));
    w.edNazwa()->setText(QStringLiteral("Bolesławiec (miasto)"));
    w.cbWidoczny()->setChecked(false);
    w.Zapisz();
    // The division in brackets comes from the row and not from the name field, so it has to
    // survive a change of the name.
    EXPECT_EQ(w.Wezel(QStringLiteral("020101"))->text(0), QStringLiteral("020101 - Bolesławiec (miasto) (T1)"));
    // Clients follow their commune's new symbol.
    w.Drzewo()->setCurrentItem(w.Wezel(QStringLiteral("0202")));
    w.Popraw();
    // 0202 was inserted with Widoczny false, so the box must show the state of the selected row
    // instead of the checked default used when adding.
    EXPECT_FALSE(w.cbWidoczny()->isChecked());
    w.edSymbol()->setText(QStringLiteral("0203"));
    w.Zapisz();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT IDGminy FROM tblKlienci WHERE IDOdbiorcy = 7")).toString(),
              QStringLiteral("0203"));
    // Searching: the first node at or after the text, else the last one.
    w.PrzejdzDoSymbolu(QStringLiteral("03"));
    // The nodes are now 020101, 0203, 04 and 05. The first one not before "03" is 04, and nothing
    // reaches "99", so the search stops at the last node, 05.
    EXPECT_EQ(SymbolWezla(w.Drzewo()->currentItem()->text(0)), QStringLiteral("04"));
    w.PrzejdzDoSymbolu(QStringLiteral("99"));
    EXPECT_EQ(SymbolWezla(w.Drzewo()->currentItem()->text(0)), QStringLiteral("05"));
}

TEST_F(Gminy, DeletingAsksAndShowsARefusal) {
    TfGminy& w = open();
    w.Drzewo()->setCurrentItem(w.Wezel(QStringLiteral("02")));
    yes = false;
    w.Usun();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions.first(), QStringLiteral("Kalvero Magazynowy: Na pewno usunąć obiekt \r02 - Dolnośląskie\r"
                                                "i wszystkie jego pochodne?"));
    // A refused question must leave the tree with its four nodes and the window in browsing mode.
    EXPECT_EQ(tree().size(), 4);
    EXPECT_EQ(w.tryb(), TfGminy::Tryb::Przegladanie);
    yes = true;
    w.Usun();
    // Deleting 02 takes 020101 and 0202 with it, as the question announced. The query that follows
    // joins all remaining symbols into one string, so any leftover row would show.
    EXPECT_EQ(tree(), QStringList{"04>"});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT string_agg(Symbol, ',') FROM tslGminy")).toString(),
              QStringLiteral("04"));
    // A refused delete is shown and the tree stays as it was.
    db().execScript(QStringLiteral(R"(
        CREATE FUNCTION test_odmowa() RETURNS trigger LANGUAGE plpgsql AS $$
        BEGIN RAISE EXCEPTION 'Gmina ma klientów'; END; $$;
        CREATE TRIGGER test_odmowa BEFORE DELETE ON tslGminy FOR EACH ROW EXECUTE FUNCTION test_odmowa();
    )"));
    // The trigger makes the server itself refuse the delete after the user has agreed, so the node
    // must stay and the exception's text must reach the dialog.
    w.Drzewo()->setCurrentItem(w.Wezel(QStringLiteral("04")));
    w.Usun();
    EXPECT_EQ(tree(), QStringList{"04>"});
    ASSERT_FALSE(harness->dialogs.isEmpty());
    EXPECT_TRUE(harness->dialogs.last().contains(QStringLiteral("Gmina ma klientów")));
    // Closing recomputes the levels the changes left.
    db().exec(QStringLiteral("UPDATE tslGminy SET Poziom = 7"));
    // The level was set to a wrong 7 directly in the table, so reading 0 afterwards proves that
    // closing computed it anew; a root has level 0.
    window->close();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Poziom FROM tslGminy WHERE Symbol = '04'")).toInt(), 0);
}

TEST_F(Gminy, TheDivisionTreeIsTheSameWindow) {
    TfGminy& w = open("TfGmTerytoria");
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Dodatkowy podział terytorialny"));
    // This definition has no visibility box, so the accessor returns null and code shared by both
    // trees has to check before using it.
    EXPECT_EQ(w.cbWidoczny(), nullptr);
    EXPECT_EQ(tree(), (QStringList{"T1>", "T101>T1"}));
    w.Dodaj();
    type(QStringLiteral("T10"), QStringLiteral("Bałtyk"));
    w.Zapisz();
    // The same placement rule applies to other symbols: T10 begins with T1 and is the beginning of
    // T101, so it goes between them.
    EXPECT_EQ(tree(), (QStringList{"T1>", "T10>T1", "T101>T10"}));
    window->close();
    // Levels count from 0 at the root: T1 is 0, T10 is 1 and T101 is 2. Before the insertion T101
    // was only one step below the root.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Poziom FROM tslGminyTerytoria WHERE Symbol = 'T101'")).toInt(), 2);
    shot(QStringLiteral("gminy_terytoria"));
}
