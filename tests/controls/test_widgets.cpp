/*
 * Drives the custom controls the way a user would, with synthesized key presses and wheel turns,
 * and compares the outcome with expected cell text, dataset fields, stored settings and counted
 * pixels. The tests that need data share a fixture that creates tables in a test database and
 * opens datasets on them; the others build their widgets directly. Widgets are shown and events
 * processed before focus or geometry matters. Painting is checked by grabbing an image and
 * counting pixels of colours chosen to be distinct. Tests that touch settings or the dialog hook
 * undo that themselves, because both outlive a single test.
 */
#include "FU_Dialog.h"
#include "TestDb.h"
#include "U_FieldColumns.h"
#include "U_WheelAsArrows.h"
#include "ZorvDBEditListBox.h"
#include "ZorvFormatedEdit.h"
#include "ZorvGrids.h"

#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QSettings>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>

using namespace kalvero;
using kalvero::test::DbTest;

namespace {

// Supplies a one-row document dataset and a three-row lookup dataset, both already open. The
// result grid tests derive from it too, though they use just db() and create tables of their own.
class ListBoxTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The document row starts with a NULL Indeks, so any value found there later was written
        // by the control under test.
        db().execScript(QStringLiteral("CREATE TABLE tblLbDok (UID text PRIMARY KEY, Indeks text);"
                                       "CREATE TABLE tblLbTow (Indeks text PRIMARY KEY, Nazwa text);"
                                       "INSERT INTO tblLbDok VALUES ('1', NULL);"
                                       "INSERT INTO tblLbTow VALUES ('A1', 'alfa'), ('B2', 'beta'), ('C3', 'gamma')"));
        doc = std::make_unique<TDataSet>(&db());
        doc->setSQL(QStringLiteral("SELECT * FROM tblLbDok"));
        list = std::make_unique<TDataSet>(&db());
        list->setSQL(QStringLiteral("SELECT * FROM tblLbTow ORDER BY Indeks"));
        docSrc = std::make_unique<TDataSource>(doc.get());
        listSrc = std::make_unique<TDataSource>(list.get());
        doc->open();
        list->open();
    }
    // Members are destroyed in reverse order, so the data sources go before the datasets they were
    // built on. Keep the datasets declared first.
    std::unique_ptr<TDataSet> doc, list;
    std::unique_ptr<TDataSource> docSrc, listSrc;
};

} // namespace

TEST_F(ListBoxTest, DownDownUpTakesRowsAndWritesTheKey) {
    QWidget w;
    auto* ed = new TZorv_DBEditListBox(&w);
    ed->setDataSource(docSrc.get());
    ed->setDataField(QStringLiteral("Indeks"));
    ed->setListSource(listSrc.get());
    ed->KeyField = QStringLiteral("Indeks");
    ed->Titles = true;
    w.show();
    QStringList seen;
    // Attached after the set-up and before the first key, so the list holds just the values caused
    // by the key presses.
    ed->OnDataChange = [&](QObject*, TDataSet* ds, TDataSet*) {
        seen << ds->fieldByName(QStringLiteral("Indeks")).asString();
    };
    // The first Down both opens the list and takes its first row, A1. The second moves on to B2
    // and Up returns to A1, so three keys give three reports.
    QTest::keyClick(ed->Edit(), Qt::Key_Down);
    EXPECT_TRUE(ed->ListOpen());
    QTest::keyClick(ed->Edit(), Qt::Key_Down);
    QTest::keyClick(ed->Edit(), Qt::Key_Up);
    EXPECT_EQ(seen, (QStringList{"A1", "B2", "A1"}));
    // Taking a row writes the key into the document and leaves the record in edit state; posting
    // it is not part of the selection.
    EXPECT_EQ(doc->state(), DataSetState::Edit);
    // 3 rows, ShowRows 12, titles: 4 rows high.
    const int rowH = ed->List()->verticalHeader()->defaultSectionSize();
    // Each row counts its section height plus one pixel of grid line, and one more pixel closes
    // the frame: with sections of 20 pixels, 4 * 21 + 1 = 85.
    EXPECT_EQ(ed->ListSize().height(), 4 * (rowH + 1) + 1);
    QTest::keyClick(ed->Edit(), Qt::Key_Escape);
    EXPECT_FALSE(ed->ListOpen());
    // Near the bottom of the screen the list opens above the editor.
    const QRect screen(0, 0, 800, ed->mapToGlobal(QPoint(0, 0)).y() + ed->height() + 10);
    EXPECT_EQ(ed->ListPosition(QSize(100, 50), screen).y(), ed->mapToGlobal(QPoint(0, 0)).y() - 50);

    // Only from the list: typing is refused, a list row is written.
    ed->setListSelectOnly(true);
    EXPECT_TRUE(ed->Edit()->isReadOnly());
    list->last();
    // With the list dataset on its last record, row 0 yields C3 and not A1, so the argument does
    // not count from the first record of the dataset here.
    ed->SelectListRow(0);
    EXPECT_EQ(doc->fieldByName(QStringLiteral("Indeks")).asString(), QStringLiteral("C3"));
}

// The choice is kept under WinPrefs, then the window's object name, then the name given to Attach.
// The window therefore needs its object name before Attach is called.
TEST(SearchMenu, RemembersTheChoicePerWindow) {
    QWidget form;
    form.setObjectName(QStringLiteral("F_MenuProba"));
    TIndeksFindPopUpMenu menu;
    // Neither value has been given yet, and CheckSetup reports that by throwing.
    EXPECT_THROW(menu.CheckSetup(), EPopUpError);
    menu.SymbolValue = QStringLiteral("Indeks");
    menu.SeriaValue = QStringLiteral("Seria");
    // Stored before Attach, because Attach already reads the saved choice and checks the matching
    // entry.
    QSettings().setValue(QStringLiteral("WinPrefs/F_MenuProba/IndeksFindType"), QStringLiteral("3"));
    menu.Attach(&form, QStringLiteral("IndeksFindType"));
    EXPECT_TRUE(menu.Choice(3)->isChecked()) << "serii is chosen even while hidden";
    EXPECT_EQ(menu.GetValue(), QStringLiteral("Seria"));
    // A stored number that matches no entry is tolerated: loading it leaves GetValue empty instead
    // of keeping the earlier choice.
    QSettings().setValue(QStringLiteral("WinPrefs/F_MenuProba/IndeksFindType"), QStringLiteral("9"));
    menu.LoadChoice();
    EXPECT_EQ(menu.GetValue(), QString());
    // Triggering an entry saves it at once, with no separate call to store it.
    menu.Choice(1)->trigger();
    EXPECT_EQ(QSettings().value(QStringLiteral("WinPrefs/F_MenuProba/IndeksFindType")).toString(), QStringLiteral("1"));
    // QSettings persists between runs, so the key is removed to keep this test's choice out of the
    // next run.
    QSettings().remove(QStringLiteral("WinPrefs/F_MenuProba"));
}

TEST(FormatedEdit, CellsTypingAndText) {
    TZorv_FormatedEdit ed;
    EXPECT_EQ(ed.width(), 290);
    EXPECT_EQ(ed.height(), 19);
    ed.show();
    ed.setFocus();
    // Typing fills one cell per character, turns letters to upper case and, with the default
    // ChageMidSpaces, stores the space as an underscore: "ab c" becomes "AB_C".
    QTest::keyClicks(&ed, QStringLiteral("ab c"));
    EXPECT_EQ(ed.Cell(2), QStringLiteral("_"));
    EXPECT_EQ(ed.Text(), QStringLiteral("AB_C"));
    // With ChageMidSpaces empty, a typed space stays a space.
    ed.ChageMidSpaces.clear();
    ed.setText(QStringLiteral("x"));
    ed.SelectCell(0);
    QTest::keyClick(&ed, Qt::Key_Space);
    EXPECT_EQ(ed.Cell(0), QStringLiteral(" "));
    // Delete without DeleteCurrentChar shifts the cells left.
    ed.DeleteCurrentChar = false;
    ed.setText(QStringLiteral("ABC"));
    ed.SelectCell(0);
    // Removing A from "ABC" moves B to cell 0 and C to cell 1, and leaves cell 2 empty.
    QTest::keyClick(&ed, Qt::Key_Delete);
    EXPECT_EQ(ed.Cell(0), QStringLiteral("B"));
    EXPECT_EQ(ed.Cell(1), QStringLiteral("C"));
    EXPECT_EQ(ed.Cell(2), QString());
    ed.setText(QString());
    // End goes by the text and not by the number of cells, so with no text the cursor stays on
    // cell 0.
    QTest::keyClick(&ed, Qt::Key_End);
    EXPECT_EQ(ed.CurrentCell(), 0);
    // A refused character changes nothing.
    ed.OnCheckChar = [](QObject*, int, QChar c, bool& allow) { allow = c.isDigit(); };
    QTest::keyClick(&ed, Qt::Key_Q);
    EXPECT_EQ(ed.Text(), QString());
}

// Backspace empties the current cell and steps left; on the first cell it is dropped.
TEST(FormatedEdit, BackspaceStepsLeftAndIsDroppedOnTheFirstCell) {
    // Emptying a cell does not close the gap: "ABC" at cell 1 reads "A C", with the cursor on cell
    // 0. At cell 2 the emptied cell is at the end and does not show in the text, which reads "AB".
    const struct Case {
        const char* text;
        int cell;
        const char* after;
        int cursor;
    } cases[] = {
        {"ABC", 2, "AB", 1},
        {"ABC", 1, "A C", 0},
        {"ABC", 0, "ABC", 0},
        {"", 0, "", 0},
    };
    for (const Case& c : cases) {
        TZorv_FormatedEdit ed;
        ed.ChageMidSpaces.clear();
        ed.show();
        ed.setFocus();
        ed.setText(QString::fromLatin1(c.text));
        ed.SelectCell(c.cell);
        int changes = 0;
        // Hooked up after setText and SelectCell so that the counter sees the key press alone. The
        // count is 1 even where Backspace is dropped.
        ed.OnChange = [&](QObject*) { ++changes; };
        QTest::keyClick(&ed, Qt::Key_Backspace);
        EXPECT_EQ(ed.Text(), QString::fromLatin1(c.after)) << c.text << " at " << c.cell;
        EXPECT_EQ(ed.CurrentCell(), c.cursor) << c.text << " at " << c.cell;
        EXPECT_EQ(changes, 1) << "every key but a refused character reports a change";
    }
}

TEST(RollPanel, GroupsRollLikeAnAccordion) {
    QWidget parent;
    // The panels share one parent, and opening one affects its siblings. Here p0 keeps its default
    // GroupIndex, while p2 and p2b form one group.
    TZorv_RollPanel p0(&parent), p1(&parent), p2(&parent), p3(&parent), p2b(&parent);
    p1.GroupIndex = 1;
    p2.GroupIndex = 2;
    p3.GroupIndex = 3;
    p2b.GroupIndex = 2;
    // Without animation the panels reach their final height inside setRollState, so the heights
    // can be checked without running an event loop.
    for (auto* p : {&p0, &p1, &p2, &p3, &p2b})
        p->AnimatedRoll = false;
    p2.setRollState(TRollPanelState::rollMax);
    // Opening p2 rolls up the panels of the other numbered groups, 1 and 3. The panel without a
    // group and the one in the same group stay open.
    EXPECT_TRUE(p1.RolledUp);
    EXPECT_TRUE(p3.RolledUp);
    EXPECT_FALSE(p0.RolledUp);
    EXPECT_FALSE(p2b.RolledUp);
    EXPECT_EQ(p1.RollState(), TRollPanelState::rollMin);
    EXPECT_EQ(p1.height(), 16);
    EXPECT_EQ(p2.height(), 64);
}

TEST(CheckBoxGrid, LinesTicksAndLimits) {
    TQM_CheckBoxGrid g;
    g.setGridRows(3);
    g.ClearCells();
    g.AddLine({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    EXPECT_EQ(g.Lines[0][2].Caption.Text, QStringLiteral("c"));
    EXPECT_EQ(g.LineCounter, 1);
    g.Lines[1][0].CheckBox.State = 1;
    g.Lines[1][1].CheckBox.State = 3;
    QList<int> after;
    g.AfterCheckBoxChange = [&](QObject*, int, int, TQM_CheckBoxState s) { after << s; };
    g.show();
    g.setFocus();
    g.setCurrentIndex(g.model()->index(0, 0));
    QTest::keyClick(&g, Qt::Key_Space);
    EXPECT_EQ(g.Lines[1][0].CheckBox.State, 1) << "locked";
    g.setCurrentIndex(g.model()->index(0, 1));
    QTest::keyClick(&g, Qt::Key_Space);
    QTest::keyClick(&g, Qt::Key_Space);
    // Two entries for three key presses: the locked box reports no change.
    EXPECT_EQ(after, (QList<int>{2, 3}));
    QStringList shown;
    // The hook answers the message in place of a user, so no modal dialog stops the test. It
    // captures a local by reference and must be taken off before this function ends.
    SetDialogAnswerHook([&](int, const QString& t, int) {
        shown << t;
        return 2;
    });
    g.setGridCols(129);
    SetDialogAnswerHook(nullptr);
    // A count above 128 is refused as a whole and not cut to the limit, so the grid keeps its 3
    // columns.
    EXPECT_EQ(g.GridCols(), 3);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Można dodać maksymalnie 128 kolumn")});
}

TEST(ResultGrid, RowFormats) {
    // C0C0C0 reads the same in either byte order, so the order is settled by the check on 0000FF
    // below, which must come out as pure red.
    const auto f = TZorv_ResultGrid::ParseFormat(QStringLiteral("color=C0C0C0;fontstyle=BI;line=up"));
    EXPECT_EQ(f.background, QColor(192, 192, 192));
    EXPECT_TRUE(f.bold);
    EXPECT_TRUE(f.italic);
    EXPECT_FALSE(f.underline);
    EXPECT_TRUE(f.lineUp);
    EXPECT_EQ(TZorv_ResultGrid::ParseFormat(QStringLiteral("color=0000FF")).background, QColor(255, 0, 0))
        << "the lowest byte is red";
    // A colour that is not a hexadecimal number leaves the background as an invalid QColor, which
    // callers can test for.
    EXPECT_FALSE(TZorv_ResultGrid::ParseFormat(QStringLiteral("color=zielony")).background.isValid());
}

TEST_F(ListBoxTest, ResultGridSortsAndTicks) {
    db().execScript(QStringLiteral("CREATE TABLE tblRg (Wybrany boolean, Kod text, Nazwa text);"
                                   "INSERT INTO tblRg VALUES (false, 'K1', 'b'), (false, 'K2', 'a')"));
    TDataSet ds(&db());
    ds.setSQL(QStringLiteral("SELECT * FROM tblRg ORDER BY Kod"));
    TDataSource src(&ds);
    ds.open();
    TZorv_ResultGrid g;
    g.setDataSource(&src);
    g.CheckBoxes = true;
    g.KeyField = QStringLiteral("Kod");
    QList<bool> ticks;
    g.OnCheckItem = [&](QObject*, const QString&, bool on) { ticks << on; };
    g.show();
    g.setCurrentIndex(g.model()->index(0, 0));
    g.ToggleCheck();
    g.ToggleCheck();
    EXPECT_EQ(ticks, (QList<bool>{true, false}));
    // The field name is matched without regard to case. Nazwa is column 2, counting Wybrany as 0
    // and Kod as 1.
    g.SortByField(QStringLiteral("NAZWA"), true);
    EXPECT_EQ(g.GetSortColumn(), 2);
    // Sorting reorders the dataset itself and not just the view: the first record becomes K2,
    // whose Nazwa is 'a'.
    ds.first();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("Kod")).asString(), QStringLiteral("K2"));
    // An unknown field name is ignored and the earlier sort column stays in force.
    g.SortByField(QStringLiteral("Brak"), false);
    EXPECT_EQ(g.GetSortColumn(), 2);
}

namespace {
// How many pixels of `colour` an area of an image holds.
int CountPixels(const QImage& img, const QRect& area, const QColor& colour) {
    int n = 0;
    // Clipping to the image keeps pixelColor within valid coordinates; an area wholly outside
    // gives 0. Colours must match exactly, so blended edge pixels of smoothed text are not
    // counted.
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += img.pixelColor(x, y).rgb() == colour.rgb();
    return n;
}
} // namespace

// The title line (line 0) is drawn in the grid's fixed row above the data lines, with its captions and boxes.
TEST(CheckBoxGrid, DrawsItsTitleLine) {
    TQM_CheckBoxGrid g;
    g.setGridRows(2);
    g.setGridCols(2);
    g.ClearCells();
    g.AddLine({QStringLiteral("Wybór"), QStringLiteral("Dokument")});
    g.AddLine({QString(), QStringLiteral("FV 1/2026")});
    // Each drawn item gets a colour of its own, so a pixel count tells which item was painted and
    // in which area.
    const QColor blue(0, 0, 255), red(255, 0, 0), green(0, 160, 0);
    g.Lines[0][0].CheckBox.State = 2;
    g.Lines[0][0].CheckBox.MarkColor = blue;
    g.Lines[0][1].Caption.FontColor = red;
    g.Lines[1][1].Caption.FontColor = green;
    g.resize(300, 120);
    g.show();
    QApplication::processEvents();
    const QImage img = g.grab().toImage();
    const QHeaderView* title = g.horizontalHeader();
    ASSERT_TRUE(title->isVisible());
    EXPECT_EQ(title->height(), 17);
    const QRect titleRow(title->geometry());
    // Section positions are relative to the header, while the grabbed image uses the grid's
    // coordinates, hence the shift by the title row's left edge.
    const QRect firstCell(title->sectionViewportPosition(0) + titleRow.left(), titleRow.top(), title->sectionSize(0),
                          titleRow.height());
    const QRect secondCell(title->sectionViewportPosition(1) + titleRow.left(), titleRow.top(), title->sectionSize(1),
                           titleRow.height());
    // The tick has a fixed shape and can be counted exactly. Captions depend on the font, so for
    // them it is enough that some pixels are found.
    EXPECT_EQ(CountPixels(img, firstCell, blue), 21) << "the title's tick";
    EXPECT_GT(CountPixels(img, secondCell, red), 0) << "the title's caption";
    EXPECT_EQ(CountPixels(img, titleRow, green), 0) << "line 1 is not drawn in the title row";
    const QRect dataArea(g.viewport()->geometry());
    EXPECT_GT(CountPixels(img, dataArea, green), 0) << "line 1 is the first data row";
    EXPECT_EQ(CountPixels(img, dataArea, red), 0);
}

// A row marked "line=up" has a navy line on the grid line above it, also after the row above is repainted alone.
TEST_F(ListBoxTest, ResultGridDrawsTheLineAboveARow) {
    // The row's format comes from the Zorv_Eksporter_FORMAT column of the data itself; NULL means
    // no special format.
    db().execScript(QStringLiteral("CREATE TABLE tblRgLinia (Kod text, Zorv_Eksporter_FORMAT text);"
                                   "INSERT INTO tblRgLinia VALUES ('K1', NULL), ('K2', 'line=up'), ('K3', NULL)"));
    TDataSet ds(&db());
    ds.setSQL(QStringLiteral("SELECT * FROM tblRgLinia ORDER BY Kod"));
    TDataSource src(&ds);
    ds.open();
    TZorv_ResultGrid g;
    g.setDataSource(&src);
    g.resize(300, 150);
    g.show();
    g.setCurrentIndex(g.model()->index(0, 0));
    QApplication::processEvents();
    const QColor navy(0, 0, 128);
    // The line lies one pixel above the cell's top, on the grid line that belongs to the row
    // before. Repainting that row can therefore wipe it out, which the second pass of the loop
    // checks.
    const auto lineAbove = [&](int row) {
        const QRect cell = g.visualRect(g.model()->index(row, 0));
        return QRect(cell.left(), cell.top() - 1, cell.width(), 1);
    };
    for (const bool partial : {false, true}) {
        QImage img;
        if (partial) {
            // Only the row above is repainted, as when the selection moves onto it; what the window shows is
            // read back from the screen.
            const QRect above = g.visualRect(g.model()->index(0, 0));
            // The extra pixel of height takes in the grid line under row 0, exactly where the navy
            // line has to survive.
            g.viewport()->repaint(QRect(0, above.top(), g.viewport()->width(), above.height() + 1));
            const QPoint at = g.viewport()->mapTo(&g, QPoint(0, 0));
            // Grabbing the widget would paint everything afresh and hide the effect of the partial
            // repaint. The window's picture is cut to the viewport so that the cell rectangles
            // still fit it.
            img = g.screen()->grabWindow(g.winId()).toImage().copy(QRect(at, g.viewport()->size()));
        } else {
            img = g.viewport()->grab().toImage();
        }
        const QRect line = lineAbove(1);
        EXPECT_EQ(CountPixels(img, line, navy), line.width()) << (partial ? "after a partial repaint" : "drawn");
        EXPECT_EQ(CountPixels(img, lineAbove(2), navy), 0);
    }
}

namespace {
// Counts the arrow keys that reach it.
class ArrowCounter : public QWidget {
public:
    int up = 0, down = 0, wheels = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        up += e->key() == Qt::Key_Up;
        down += e->key() == Qt::Key_Down;
    }
    void wheelEvent(QWheelEvent* e) override {
        // Counts wheel turns that arrive as wheel events; while the filter is active this must
        // stay at 0.
        ++wheels;
        e->accept();
    }
};

void turnWheel(QWidget* w, int dy) {
    // The angle is in eighths of a degree, so 120 is one notch of a usual wheel, and a positive
    // value turns away from the user. sendEvent delivers at once and takes no ownership, so the
    // event can live on the stack.
    QWheelEvent e(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}
} // namespace

// While a window owns the filter, a wheel turn anywhere is an arrow key in the focused control; without it the wheel
// is the wheel again.
TEST(WheelAsArrows, TheWheelPressesArrowsInTheFocusedControlWhileItsOwnerLives) {
    ArrowCounter focused, other;
    focused.setFocusPolicy(Qt::StrongFocus);
    focused.show();
    QApplication::setActiveWindow(&focused);
    focused.setFocus();
    // Focus may arrive only after the window system has answered, so this waits for it instead of
    // checking once.
    QTRY_VERIFY(focused.hasFocus());
    {
        QObject owner;
        // The filter belongs to owner, so leaving this block destroys it and ends the translation
        // of wheel turns.
        new kalvero::TWheelAsArrows(&owner);
        turnWheel(&other, 120);
        turnWheel(&other, -120);
        turnWheel(&focused, -120);
        // One turn up and two down were sent, two of the three to the other widget, yet all arrive
        // as keys in the focused one.
        EXPECT_EQ(focused.up, 1);
        EXPECT_EQ(focused.down, 2);
        EXPECT_EQ(other.wheels + focused.wheels, 0);
    }
    turnWheel(&other, 120);
    EXPECT_EQ(other.wheels, 1);
    EXPECT_EQ(focused.up, 1);
}

// A plain grid takes its columns from the same set-up as a dataset grid, whichever widget shows them: titles (the
// field's name when there is no caption, none when there is neither), the field kept with each title, a width in
// pixels as given, one in characters never narrower than its title, hidden columns hidden.
TEST(FieldColumns, PlainGridsAreLaidOutFromTheFieldSetUp) {
    // The entries cover the separate cases in order: neither field nor caption with a pixel width,
    // a number format, a title wider than its one character, a hidden column, and an explicit
    // alignment.
    const QList<FieldSetup> columns = {
        FieldSetup::InPixels({}, {}, 40),
        {QStringLiteral("Kwota"), QStringLiteral("Zapłacono"), 12, QStringLiteral("0.00")},
        {QStringLiteral("Lp"), {}, 1},
        {QStringLiteral("UID"), {}, 0, {}, true},
        {QStringLiteral("Data"), QStringLiteral("Data"), 10, QStringLiteral("dd-mm-yyyy"), false, Qt::AlignHCenter},
    };
    QTableWidget table;
    QTreeWidget tree;
    LayOutColumns(&table, columns);
    LayOutColumns(&tree, columns);
    // Reduces both widgets to a header and a model, so the same checks run on the table and the
    // tree.
    const struct {
        const char* name;
        QHeaderView* header;
        QAbstractItemModel* model;
    } grids[] = {{"table", table.horizontalHeader(), table.model()}, {"tree", tree.header(), tree.model()}};
    for (const auto& g : grids) {
        SCOPED_TRACE(g.name);
        ASSERT_EQ(g.model->columnCount(), columns.size());
        QStringList titles, fields;
        for (int c = 0; c < columns.size(); ++c) {
            titles << g.model->headerData(c, Qt::Horizontal).toString();
            // The header keeps the field name under Qt::UserRole, apart from the visible title:
            // "Kwota" behind "Zapłacono".
            fields << g.model->headerData(c, Qt::Horizontal, Qt::UserRole).toString();
        }
        EXPECT_EQ(titles, (QStringList{"", "Zapłacono", "Lp", "UID", "Data"}));
        EXPECT_EQ(fields, (QStringList{"", "Kwota", "Lp", "UID", "Data"}));
        EXPECT_EQ(g.header->sectionSize(0), 40);
        const int charW = QFontMetrics(table.font()).horizontalAdvance(QLatin1Char('0'));
        // The wider of the two wins: with digits 7 pixels wide, 12 characters need 12 * 7 + 10 =
        // 94 pixels, unless the title plus 16 is more.
        EXPECT_EQ(g.header->sectionSize(1),
                  qMax(12 * charW + 10, g.header->fontMetrics().horizontalAdvance(QStringLiteral("Zapłacono")) + 16));
        EXPECT_GT(g.header->sectionSize(2), g.header->fontMetrics().horizontalAdvance(QStringLiteral("Lp")))
            << "a one-character column still shows its title";
        EXPECT_EQ(QList<bool>({g.header->isSectionHidden(0), g.header->isSectionHidden(3)}),
                  QList<bool>({false, true}));
    }
    // A second layout replaces the first: a column shown again, the count cut.
    LayOutColumns(&table, {columns[3]});
    EXPECT_EQ(table.columnCount(), 1);
    LayOutColumns(&table, {{QStringLiteral("UID")}});
    EXPECT_FALSE(table.isColumnHidden(0));
    // A cell stands as its column says; a number column without a word to the right.
    const struct {
        FieldSetup column;
        int alignment; // 0: none, the grid's own
    } cells[] = {{columns[1], int(Qt::AlignRight | Qt::AlignVCenter)},
                 {columns[4], int(Qt::AlignHCenter | Qt::AlignVCenter)},
                 {columns[2], 0}};
    for (const auto& c : cells) {
        // The item is not put into a table here, so the test owns it and has to delete it.
        std::unique_ptr<QTableWidgetItem> item(ColumnItem(c.column, QStringLiteral("x")));
        EXPECT_EQ(item->text(), QStringLiteral("x"));
        EXPECT_EQ(int(item->textAlignment()), c.alignment) << c.column.field.toStdString();
    }
}
