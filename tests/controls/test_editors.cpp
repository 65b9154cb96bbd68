/*
 * Exercises the editors that sit between the keyboard and a dataset: text and date edits, a check
 * box, a key list and the page builder that creates them from a table. Most tests bind an editor
 * to the fixture's single row, send key events and compare three things: the text shown, the
 * field's value and the dataset's state. Tests about special column types create their own table
 * and dataset. Sounds go to a recording sink, and tests that need today's date fix the program's
 * clock and release it at the end.
 */
#include "TestDb.h"
#include "U_FormPage.h"
#include "U_Globals.h"
#include "U_Sounds.h"
#include "ZorvEditors.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <tuple>

using namespace kalvero;
using kalvero::test::DbTest;

namespace {

// Keeps the pitches in playing order and ignores their lengths. Pauses return at once, so the
// tests make no sound and do not wait.
struct ToneLog : SoundSink {
    QList<int> tones;
    void tone(int hz, int) override { tones << hz; }
    void recorded(const QString&) override {}
    void pause(int) override {}
};

class EditorsTest : public DbTest {
protected:
    // The row has one text, one date and one flag column, so an editor of each kind finds a filled
    // field. The dataset is opened but left browsing, and edits are started by the tests or by
    // typing.
    void SetUp() override {
        DbTest::SetUp();
        db().execScript(
            QStringLiteral("CREATE TABLE tblEdProba (UID text PRIMARY KEY, Nazwa text, Dzien date, Flaga text);"
                           "INSERT INTO tblEdProba VALUES ('1', 'abc', '2026-03-04', 'T')"));
        ds = std::make_unique<TDataSet>(&db());
        ds->setSQL(QStringLiteral("SELECT * FROM tblEdProba"));
        src = std::make_unique<TDataSource>(ds.get());
        ds->open();
        sink = std::make_shared<ToneLog>();
        // The sink is shared by the whole program, so the earlier one is kept and put back in
        // TearDown.
        previous = SetSoundSink(sink);
        G().MsgSoundOut = 0;
    }
    void TearDown() override {
        SetSoundSink(previous);
        DbTest::TearDown();
    }
    std::unique_ptr<TDataSet> ds;
    std::unique_ptr<TDataSource> src;
    std::shared_ptr<ToneLog> sink;
    std::shared_ptr<SoundSink> previous;
};

} // namespace

// Both edits have the option switched on, so the difference in behaviour comes from the column's
// type alone.
TEST_F(EditorsTest, DeleteClearsDateFieldsOnlyAndBeeps) {
    TZorv_DBEdit date, text;
    date.NullFieldOnDeleteKey = text.NullFieldOnDeleteKey = true;
    date.setDataSource(src.get());
    date.setDataField(QStringLiteral("Dzien"));
    text.setDataSource(src.get());
    text.setDataField(QStringLiteral("Nazwa"));
    EXPECT_EQ(date.text(), QStringLiteral("04-03-2026"));
    // With the cursor at the start, Delete has a character to remove, so the text field really
    // handles the key and still does not become null.
    text.setCursorPosition(0);
    QTest::keyClick(&text, Qt::Key_Delete);
    EXPECT_FALSE(ds->fieldByName(QStringLiteral("Nazwa")).isNull());
    EXPECT_TRUE(sink->tones.isEmpty());
    QTest::keyClick(&date, Qt::Key_Delete);
    EXPECT_TRUE(ds->fieldByName(QStringLiteral("Dzien")).isNull());
    EXPECT_EQ(sink->tones, (QList<int>{3000, 5000, 3000}));
}

TEST_F(EditorsTest, FirstLetterIsCapitalisedWhenTypedAtTheStart) {
    TZorv_DBEdit ed;
    ed.setDataSource(src.get());
    ed.setDataField(QStringLiteral("Nazwa"));
    // With everything selected the first key replaces "abc" and lands at position 0, the place
    // where a capital is made; "opata" then follows unchanged.
    ed.selectAll();
    // keyClicks passes characters through Latin-1, which has no "ł", so this letter is sent as the
    // text of a key event.
    QTest::sendKeyEvent(QTest::Click, &ed, Qt::Key_unknown, QStringLiteral("ł"), Qt::NoModifier);
    QTest::keyClicks(&ed, QStringLiteral("opata"));
    EXPECT_EQ(ed.text(), QStringLiteral("Łopata"));
    // No edit() was called: typing alone took the dataset out of browsing.
    EXPECT_EQ(ds->state(), DataSetState::Edit);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Nazwa")).asString(), QStringLiteral("Łopata"));
}

// Being empty is a state of its own, next to holding a date. Blank text, a null variant and Delete
// lead to it, while a filled but impossible text does not.
TEST_F(EditorsTest, DateEditorCanBeEmpty) {
    Clock::setFixedNow(QDateTime(QDate(2026, 5, 6), QTime(10, 0)));
    TZorv_DateTime dt;
    EXPECT_FALSE(dt.HasValue());
    EXPECT_TRUE(dt.ValueAsVariant().isNull());
    dt.setValueAsString(QStringLiteral("   "));
    EXPECT_FALSE(dt.HasValue());
    dt.setValueAsString(QStringLiteral("31-02-2020"));
    EXPECT_TRUE(dt.HasValue());
    EXPECT_EQ(dt.CtrlDate(), QDate(2026, 5, 6)) << "a date that does not exist gives today";
    dt.setValueAsVariant(QVariant());
    EXPECT_FALSE(dt.HasValue());
    dt.show();
    // The key only brings up today's date and is not taken as a day: 5 leaves 06-05-2026, not
    // 05-05-2026.
    QTest::keyClick(dt.EmptyEdit(), Qt::Key_5);
    EXPECT_TRUE(dt.HasValue());
    EXPECT_EQ(dt.ValueAsString(), QStringLiteral("06-05-2026"));
    QTest::keyClick(dt.Picker(), Qt::Key_Delete);
    EXPECT_FALSE(dt.HasValue());
    // Three tones in all, so only the Delete key beeped; emptying the editor from code above was
    // silent.
    EXPECT_EQ(sink->tones.size(), 3);
    // The fixed time is held outside the test, so it is cleared here to keep it from reaching
    // later ones.
    Clock::setFixedNow(QDateTime());
}

TEST_F(EditorsTest, CheckBoxChangesOnlyWhileEditing) {
    TZorv_DBCheckBox cb;
    cb.ValueChecked = QStringLiteral("T");
    cb.ValueUnchecked = QStringLiteral("N");
    cb.setDataSource(src.get());
    cb.setDataField(QStringLiteral("Flaga"));
    EXPECT_EQ(cb.State(), TCheckState::Checked);
    cb.show();
    cb.setFocus();
    QTest::keyClick(&cb, Qt::Key_Space);
    EXPECT_EQ(cb.State(), TCheckState::Checked) << "browsing: ignored";
    // The box now shows unchecked while the field still holds T. Nothing ties the two together
    // again until edit() makes the box read the field, which is why it is checked two lines on.
    cb.setState(TCheckState::Unchecked); // by code: allowed, writes nothing
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Flaga")).asString(), QStringLiteral("T"));
    ds->edit();
    EXPECT_EQ(cb.State(), TCheckState::Checked) << "the state follows the field when the record changes";
    QTest::keyClick(&cb, Qt::Key_Space);
    EXPECT_EQ(cb.State(), TCheckState::Unchecked);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Flaga")).asString(), QStringLiteral("N"));
    // A double click counts as a single change: N becomes T and does not flip back.
    QTest::mouseDClick(&cb, Qt::LeftButton);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Flaga")).asString(), QStringLiteral("T"));
    // The dataset is still in edit state here, so ReadOnly alone must be what stops the key.
    cb.ReadOnly = true;
    QTest::keyClick(&cb, Qt::Key_Space);
    EXPECT_EQ(cb.State(), TCheckState::Checked);
}

// Keys that only move the focus or cancel leave an empty date editor empty; typing starts today's date.
TEST_F(EditorsTest, EmptyDateEditorTakesTodayOnlyFromTypedKeys) {
    Clock::setFixedNow(QDateTime(QDate(2026, 5, 6), QTime(10, 0)));
    // A true in the last column means the key must leave the editor holding the fixed date; with
    // false it must stay empty.
    const struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool fills;
    } cases[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier, false},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, false},
        {"Esc", Qt::Key_Escape, Qt::NoModifier, false},
        {"Shift alone", Qt::Key_Shift, Qt::ShiftModifier, false},
        {"Ctrl alone", Qt::Key_Control, Qt::ControlModifier, false},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, false},
        {"a digit", Qt::Key_7, Qt::NoModifier, true},
        {"a letter", Qt::Key_D, Qt::NoModifier, true},
    };
    for (const Case& c : cases) {
        // A new window for each key, since a date filled in by one case would otherwise still be
        // there for the next. The window owns both editors.
        QWidget window;
        auto* dt = new TZorv_DateTime(&window);
        // Gives Tab and Shift+Tab another widget to move to, so the focus really leaves the date
        // editor.
        auto* next = new QLineEdit(&window);
        next->move(0, 40);
        window.show();
        dt->EmptyEdit()->setFocus();
        QTest::keyClick(dt->EmptyEdit(), c.key, c.mods);
        EXPECT_EQ(dt->HasValue(), c.fills) << c.what;
        EXPECT_EQ(dt->ValueAsString(), c.fills ? QStringLiteral("06-05-2026") : QString()) << c.what;
    }
    Clock::setFixedNow(QDateTime());
}

// The builder's edits capitalise and clear dates as an edit placed on a form does, unless the field asks not to.
TEST_F(EditorsTest, BuiltEditsHonourTheirOptions) {
    // The first flag of the options switches capitals, the second clearing by Delete; empty braces
    // leave both on, as the first case shows.
    const struct Case {
        const char* what;
        DBEditOptions options;
        const char* typed;
        bool dateCleared;
    } cases[] = {
        {"as on a form", {}, "Kowadło", true},
        {"no capitals", {false, true}, "kowadło", true},
        {"no clearing", {true, false}, "Kowadło", false},
    };
    for (const Case& c : cases) {
        QWidget panel;
        TZorv_DBEdit* name =
            MakeDBEdit(&panel, QStringLiteral("edNazwa"), src.get(), QStringLiteral("Nazwa"), c.options);
        TZorv_DBEdit* day =
            MakeDBEdit(&panel, QStringLiteral("edDzien"), src.get(), QStringLiteral("Dzien"), c.options);
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("kowad"));
        QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QStringLiteral("ł"), Qt::NoModifier);
        // The three steps together type "kowadło", split because "ł" needs an event of its own.
        // The field is compared without leaving the edit, so typed text must reach it at once.
        QTest::keyClick(name, Qt::Key_O);
        EXPECT_EQ(ds->fieldByName(QStringLiteral("Nazwa")).asString(), QString::fromUtf8(c.typed)) << c.what;
        day->setCursorPosition(0);
        QTest::keyClick(day, Qt::Key_Delete);
        EXPECT_EQ(ds->fieldByName(QStringLiteral("Dzien")).isNull(), c.dateCleared) << c.what;
        // Brings back "abc" and the date, so the next options start from the same row.
        ds->cancel();
    }
}

// A date is edited in the form the program shows dates in, without a time, and is taken back in that form or the
// ISO one; a date-and-time column shown as a date takes the date at midnight, one shown with its time is edited as it
// is.
TEST_F(EditorsTest, DatesAreEditedWithoutTheTime) {
    db().execScript(QStringLiteral("CREATE TABLE tblEdCzas (UID text PRIMARY KEY, Dzien timestamp, Chwila timestamp);"
                                   "INSERT INTO tblEdCzas VALUES ('1', '2026-03-04 00:00', '2026-03-04 10:20:30')"));
    TDataSet czas(&db());
    czas.setSQL(QStringLiteral("SELECT * FROM tblEdCzas"));
    TDataSource zrodlo(&czas);
    czas.open();
    // Only Dzien gets a format without a time. Chwila has the same column type but no format, so
    // it shows its time as well.
    czas.fieldByName(QStringLiteral("Dzien")).DisplayFormat = QStringLiteral("dd-MM-yyyy");
    // The third edit is bound to the fixture's true date column, so both column types are covered
    // in one run.
    TZorv_DBEdit dzien, chwila, data;
    for (auto [ed, s, f] :
         {std::tuple{&dzien, &zrodlo, "Dzien"}, {&chwila, &zrodlo, "Chwila"}, {&data, src.get(), "Dzien"}}) {
        ed->UCase1stLetter = false;
        ed->setDataSource(s);
        ed->setDataField(QString::fromLatin1(f));
    }
    czas.edit();
    ds->edit();
    EXPECT_EQ(dzien.text(), QStringLiteral("04-03-2026"));
    EXPECT_EQ(chwila.text(), QStringLiteral("04-03-2026 10:20:30"));
    EXPECT_EQ(data.text(), QStringLiteral("04-03-2026"));
    dzien.selectAll();
    // The year lacks its last digit. Were this taken as a date, the field would hold a wrong year
    // while the user is still typing.
    QTest::keyClicks(&dzien, QStringLiteral("15-04-202"));
    EXPECT_EQ(czas.fieldByName(QStringLiteral("Dzien")).asDateTime().date(), QDate(2026, 3, 4))
        << "the date stays until a whole one is typed";
    dzien.selectAll();
    QTest::keyClicks(&dzien, QStringLiteral("15-04-2026"));
    data.selectAll();
    // Typed in ISO order, although the edit shows day-month-year.
    QTest::keyClicks(&data, QStringLiteral("2026-05-06"));
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Dzien")).asDate(), QDate(2026, 5, 6));
    czas.post();
    // post() keeps the row in the dataset and updateBatch() sends it to the server, so the queries
    // below would find the old date without it.
    czas.updateBatch();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Dzien::text FROM tblEdCzas")).toString(),
              QStringLiteral("2026-04-15 00:00:00"));
    // Chwila was shown in an edit but not typed into, and must keep its time to the second.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Chwila::text FROM tblEdCzas")).toString(),
              QStringLiteral("2026-03-04 10:20:30"));
    ds->cancel();
}

TEST_F(EditorsTest, ANegativeNumberIsTypedSignFirst) {
    db().execScript(QStringLiteral("CREATE TABLE tblEdLiczba (UID text PRIMARY KEY, Ilosc numeric "
                                   "CHECK (Ilosc <> 'NaN'::numeric AND Ilosc NOT IN ('Infinity', '-Infinity')));"
                                   "INSERT INTO tblEdLiczba VALUES ('1', 5)"));
    TDataSet liczby(&db());
    liczby.setSQL(QStringLiteral("SELECT * FROM tblEdLiczba"));
    TDataSource zrodlo(&liczby);
    liczby.open();
    TZorv_DBEdit ed;
    ed.setDataSource(&zrodlo);
    ed.setDataField(QStringLiteral("Ilosc"));
    ed.selectAll();
    // The sign alone is no number yet: the field is empty meanwhile, and no error is raised.
    QTest::keyClick(&ed, Qt::Key_Minus);
    // The text stays "-" although the field is null: filling the edit again from the field at this
    // point would wipe the sign, and the next key would give 2 instead of -2.
    EXPECT_EQ(ed.text(), QStringLiteral("-"));
    EXPECT_TRUE(liczby.fieldByName(QStringLiteral("Ilosc")).isNull());
    QTest::keyClicks(&ed, QStringLiteral("2"));
    EXPECT_EQ(liczby.fieldByName(QStringLiteral("Ilosc")).asString(), QStringLiteral("-2"));
    // A text field takes the same characters as they are.
    TZorv_DBEdit nazwa;
    // With capitals off, the text edit adds no change of its own to what is typed.
    nazwa.UCase1stLetter = false;
    nazwa.setDataSource(src.get());
    nazwa.setDataField(QStringLiteral("Nazwa"));
    nazwa.selectAll();
    QTest::keyClick(&nazwa, Qt::Key_Minus);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Nazwa")).asString(), QStringLiteral("-"));
}

// A number in a row being edited is shown with the decimal comma, in the places of its field's format where they hide
// no digit; one worked out by the program (another field's change) is shown so at once; it is never grouped, so it is
// typed over as it stands, and what is typed keeps its value.
TEST_F(EditorsTest, NumbersBeingEditedShowTheDecimalComma) {
    db().execScript(
        QStringLiteral("CREATE TABLE tblEdKwoty (UID text PRIMARY KEY, Brutto numeric(19,4), Ilosc numeric);"
                       "INSERT INTO tblEdKwoty VALUES ('1', 1234.5, 2)"));
    TDataSet kwoty(&db());
    kwoty.setSQL(QStringLiteral("SELECT * FROM tblEdKwoty"));
    TDataSource zrodlo(&kwoty);
    kwoty.open();
    // Two decimal places and a grouping mark. An edit should take the places from this but not the
    // grouping.
    kwoty.fieldByName(QStringLiteral("Brutto")).DisplayFormat = QStringLiteral("#,##0.00");
    TZorv_DBEdit brutto, ilosc;
    for (auto [ed, f] : {std::pair{&brutto, "Brutto"}, {&ilosc, "Ilosc"}}) {
        ed->setDataSource(&zrodlo);
        ed->setDataField(QString::fromLatin1(f));
    }
    kwoty.edit();
    // Brutto follows its two places: 26.4600 loses its spare zeros, 1234.5 is padded to 1234,50,
    // and 0.1234 keeps all four digits because two places would hide some. Ilosc has no format and
    // is shown as it comes, so 24.50 keeps its zero.
    const struct {
        const char* pole;
        const char* wartosc;
        const char* pokazana;
    } cases[] = {{"Brutto", "26.4600", "26,46"}, {"Brutto", "1234.5", "1234,50"}, {"Brutto", "0.1234", "0,1234"},
                 {"Ilosc", "24.5", "24,5"},      {"Ilosc", "24.50", "24,50"},     {"Ilosc", "-3", "-3"}};
    for (const auto& c : cases) {
        // Set through the field and not the keyboard, as a calculation would do it; the edit has
        // to follow without being touched.
        kwoty.fieldByName(QString::fromLatin1(c.pole)).setValue(QString::fromLatin1(c.wartosc));
        EXPECT_EQ((QString::fromLatin1(c.pole) == QLatin1String("Brutto") ? brutto : ilosc).text(),
                  QString::fromLatin1(c.pokazana))
            << c.pole << " " << c.wartosc;
    }
    ilosc.selectAll();
    QTest::keyClicks(&ilosc, QStringLiteral("7,25"));
    // The comma belongs to the display alone: the field holds the number with a point.
    EXPECT_EQ(kwoty.fieldByName(QStringLiteral("Ilosc")).asString(), QStringLiteral("7.25"));
    EXPECT_EQ(ilosc.text(), QStringLiteral("7,25"));
    kwoty.cancel();
}

// The field-bound list shows the item of the field's key (numbers as numbers, codes without regard to case) and
// writes a picked key only into a row being edited, or starting the edit when asked to.
TEST_F(EditorsTest, KeyListShowsTheFieldsItemAndWritesOnlyIntoAnEditedRow) {
    db().execScript(QStringLiteral("CREATE TABLE tblKlProba (UID text PRIMARY KEY, Typ integer, Kod text);"
                                   "INSERT INTO tblKlProba VALUES ('1', 2, 'pln'), ('2', NULL, 'xyz')"));
    TDataSet rows(&db());
    rows.setSQL(QStringLiteral("SELECT * FROM tblKlProba ORDER BY UID"));
    TDataSource rowsSrc(&rows);
    rows.open();
    TZorv_DBKeyList typ, kod;
    // Keys are integers in one list and texts in the other, with 2 and "pln" in the first row as
    // the values to find.
    typ.setItems({{1, QStringLiteral("jeden")}, {2, QStringLiteral("dwa")}});
    kod.setItems({{QStringLiteral("EUR"), QStringLiteral("euro")}, {QStringLiteral("PLN"), QStringLiteral("złoty")}});
    typ.setDataField(QStringLiteral("Typ"));
    kod.setDataField(QStringLiteral("Kod"));
    typ.setDataSource(&rowsSrc);
    kod.setDataSource(&rowsSrc);
    EXPECT_EQ(typ.currentText(), QStringLiteral("dwa"));
    EXPECT_EQ(kod.currentText(), QStringLiteral("złoty")) << "codes compare without regard to case";

    // Picked while the row is only browsed: nothing is written and the list shows the field again.
    emit typ.activated(0);
    EXPECT_EQ(rows.fieldByName(QStringLiteral("Typ")).asInteger(), 2);
    EXPECT_EQ(typ.currentText(), QStringLiteral("dwa"));
    EXPECT_EQ(rows.state(), DataSetState::Browse);

    int chosen = 0;
    typ.OnChosen = [&chosen] { ++chosen; };
    // From here the same pick that was just ignored starts the edit by itself, writes key 1 and
    // calls OnChosen once.
    typ.StartsEdit = true;
    emit typ.activated(0);
    EXPECT_EQ(rows.state(), DataSetState::Edit);
    EXPECT_EQ(rows.fieldByName(QStringLiteral("Typ")).asInteger(), 1);
    EXPECT_EQ(chosen, 1);
    rows.cancel();
    EXPECT_EQ(typ.currentText(), QStringLiteral("dwa")) << "a cancelled edit shows the stored key again";

    // A row without a key and a key the list lacks show no item.
    rows.next();
    EXPECT_EQ(typ.currentIndex(), -1);
    EXPECT_EQ(kod.currentIndex(), -1);
    // StartsEdit was not set for this list, so the edit has to be opened before the pick. What is
    // written is the key EUR, not the text "euro" that is shown.
    rows.edit();
    emit kod.activated(0);
    EXPECT_EQ(rows.fieldByName(QStringLiteral("Kod")).asString(), QStringLiteral("EUR"));
    EXPECT_EQ(kod.currentText(), QStringLiteral("euro"));
    rows.cancel();
}

// An edit keeps showing its own column whatever the statement read again puts where, and nothing when the column
// is gone.
TEST_F(EditorsTest, EditFollowsItsColumnAcrossStatements) {
    const struct Case {
        const char* sql;
        const char* shown;
    } cases[] = {
        {"SELECT Flaga, Nazwa FROM tblEdProba", "abc"},
        {"SELECT Nazwa, Flaga FROM tblEdProba", "abc"},
        {"SELECT Nazwa AS Flaga, Flaga AS Nazwa FROM tblEdProba", "T"},
        {"SELECT UID FROM tblEdProba", ""},
        {"SELECT * FROM tblEdProba", "abc"},
    };
    QWidget panel;
    TZorv_DBEdit* name = MakeDBEdit(&panel, QStringLiteral("edNazwa"), src.get(), QStringLiteral("Nazwa"), {});
    ASSERT_EQ(name->text(), QStringLiteral("abc"));
    for (const Case& c : cases) {
        // With controls disabled the edit does not follow the close and the new statement step by
        // step; it has to find its column afresh once they are enabled.
        ds->disableControls();
        ds->close();
        ds->setSQL(QString::fromLatin1(c.sql));
        ds->open();
        ds->enableControls();
        EXPECT_EQ(name->text(), QString::fromLatin1(c.shown)) << c.sql;
    }
}

// A page table: Tab walks the cells in table order whatever their places, a row of widgets stands in its own order at
// its cell, data editors are bound to the page's source, and the flags reach their widgets.
TEST_F(EditorsTest, APageTableLaysItsCellsOutAndTabsInTableOrder) {
    // After the name and text come row, column, columns covered, flags and the place within a
    // shared cell. The edit and the button share row 1, column 1: the edit is listed first and so
    // comes first for Tab, but its place 1 puts it to the right of the button's 0.
    const TFormCell cells[] = {
        {TCell::DBEdit, "edNazwa", "Nazwa", 1, 1, 1, CellBox | CellStretch | CellAsTyped, 1},
        {TCell::Caption, nullptr, "Nazwa", 1, 0},
        {TCell::Button, "btnSzukaj", "&Szukaj", 1, 1, 1, CellBox, 0},
        {TCell::Edit, "edOpis", "stały", 0, 1, 2, CellReadOnly},
        {TCell::Label, "labSuma", "", 0, 0, 1, CellBold},
    };
    QWidget okno;
    QWidget* panel = MakeFormPanel(QStringLiteral("panEdycja"), cells, src.get());
    auto* v = new QVBoxLayout(&okno);
    v->addWidget(panel);
    okno.resize(400, 100);
    okno.show();
    // Positions and widths are compared below, and they are settled only after the layout has run
    // for a shown window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));

    QStringList tab;
    // The focus chain is a ring, so the walk ends on coming back to the window. Labels and
    // containers are in it too and are left out by their focus policy.
    for (QWidget* w = okno.nextInFocusChain(); w != &okno; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            tab << w->objectName();
    EXPECT_EQ(tab, QStringList({QStringLiteral("edNazwa"), QStringLiteral("btnSzukaj"), QStringLiteral("edOpis")}));

    auto* nazwa = FormWidget<TZorv_DBEdit>(panel, "edNazwa");
    auto* szukaj = FormWidget<QPushButton>(panel, "btnSzukaj");
    auto* opis = FormWidget<QLineEdit>(panel, "edOpis");
    EXPECT_LT(szukaj->geometry().right(), nazwa->geometry().left()) << "the button stands first in its row";
    EXPECT_EQ(opis->geometry().top(), FormWidget<QLabel>(panel, "labSuma")->geometry().top());
    EXPECT_LT(opis->geometry().bottom(), nazwa->geometry().top());
    // It covers columns 1 and 2, while the name edit shares column 1 with the button.
    EXPECT_GT(opis->width(), nazwa->width()) << "two columns wide";
    EXPECT_TRUE(opis->isReadOnly());
    EXPECT_EQ(opis->text(), QStringLiteral("stały"));
    // Qt makes the shortcut from the & in the button's text.
    EXPECT_EQ(szukaj->shortcut(), QKeySequence(QStringLiteral("Alt+S")));

    EXPECT_EQ(nazwa->text(), QStringLiteral("abc"));
    nazwa->selectAll();
    QTest::keyClicks(nazwa, QStringLiteral("kosz"));
    // CellAsTyped turns the capital off; without it the field would hold "Kosz".
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Nazwa")).asString(), QStringLiteral("kosz")) << "kept as typed";
    ds->cancel();
}
