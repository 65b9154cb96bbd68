/*
 * Exercises the common base of the work windows through two small ones, TF_Proba over a single
 * dataset and TF_Formularz with many fields. DataWindowTest fills the database, then starts a
 * harness with a data module on it and sets the current user. Some tests make the window directly;
 * others ask for a main window, register a class and open it with ShowMyForm, after setting the
 * database and administrator rights in G(). Together they cover set-up errors, columns, events,
 * keys, refused saves, activation, the search and the opening size.
 */
#include "FU_DBNav.h"
#include "FU_MDI.h"
#include "FU_Search.h"
#include "ProgramHarness.h"
#include "SearchFixture.h"
#include "U_DataSetModel.h"
#include "U_DataWindow.h"
#include "U_Globals.h"
#include "U_MyDB.h"
#include "U_RegPrefs.h"
#include "U_WinManager.h"

#include <QApplication>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

using namespace kalvero;
using kalvero::test::ProgramHarness;
using kalvero::test::SearchFixture;

namespace {

// A small work window over one dataset of the data module: grid, navigator, an edit box and a button.
class TF_Proba : public TDataWindow {
public:
    // The dataset is taken first, since the grid and the navigator made below work on it. By
    // default, activation causes no re-read; a test asks for one through the second argument.
    explicit TF_Proba(const QString& dataSet, Refresh onActivate = Refresh::None)
        : TDataWindow(QStringLiteral("F_Proba"), QStringLiteral("PRÓBA")) {
        ds = UseDataSet(dataSet, Refresh::Open, onActivate);
        auto* v = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("edProba"));
        memo = new QPlainTextEdit(this);
        ok = new QPushButton(QStringLiteral("OK"), this);
        v->addWidget(MakeGrid(QStringLiteral("dbgProba")));
        v->addWidget(edit);
        v->addWidget(memo);
        v->addWidget(ok);
        v->addWidget(MakeNavigator());
    }
    // Walks the visual positions and maps each to its model column, leaving hidden ones out. A
    // moved, hidden or renamed column therefore changes the result.
    QStringList titles() const {
        QStringList out;
        // In the order the user sees them.
        for (int v = 0; v < Model()->columnCount(); ++v)
            if (const int c = Grid()->horizontalHeader()->logicalIndex(v); !Grid()->isColumnHidden(c))
                out << Model()->headerData(c, Qt::Horizontal).toString();
        return out;
    }
    // Presets the client as a key that isn't fixed, which the last argument, false, stands for.
    void SetSearchDefaults(TF_Search& search) override {
        search.SetKeyValue(QStringLiteral("IDOdbiorcy"), client, false);
    }
    // Notes the statement before the base class loads it, so a test can tell that the result came
    // through the window while the list is still really loaded.
    void LoadSearchResult(TDataSet* target, const QString& sql, const QVariantList& params) override {
        loadedSql = sql;
        TDataWindow::LoadSearchResult(target, sql, params);
    }
    TDataSet* ds = nullptr;
    QLineEdit* edit = nullptr;
    QPlainTextEdit* memo = nullptr;
    QPushButton* ok = nullptr;
    QString client;
    QString loadedSql;
    int activations = 0;

protected:
    // Counts activations, so a test can tell activation from mere showing.
    void Activated() override { ++activations; }
};

class DataWindowTest : public SearchFixture {
protected:
    void SetUp() override {
        SearchFixture::SetUp();
        // The harness comes after the base set-up, because its data module is given the parameters
        // of the database filled there.
        harness = std::make_unique<ProgramHarness>();
        harness->DataModule(params());
        G().CurrentUser = QStringLiteral("operator1");
    }
    void TearDown() override {
        // Taken down in reverse order: the harness goes before the database its data module was
        // set up on.
        harness.reset();
        SearchFixture::TearDown();
    }
    std::unique_ptr<ProgramHarness> harness;
};

TEST_F(DataWindowTest, AMisspeltDataSetFailsAtCreationNamingWindowAndDataSet) {
    try {
        // The name ends in v instead of w, so the constructor must throw before any window exists.
        // The message has to carry both names, as only they lead to the wrong line.
        TF_Proba w(QStringLiteral("tbl_OkresySprav"));
        FAIL() << "the window was made";
    } catch (const EWindowSetup& e) {
        const QString text = QString::fromUtf8(e.what());
        EXPECT_TRUE(text.contains(QStringLiteral("F_Proba"))) << e.what();
        EXPECT_TRUE(text.contains(QStringLiteral("tbl_OkresySprav"))) << e.what();
    }

    // Opened from the menu, the failure reaches the caller and leaves the main window as it was.
    harness->MainWindow(true);
    G().CurrentDB = dbName();
    G().IsSysAdmin = true;
    RegisterFormClass({QStringLiteral("TF_Proba"), QStringLiteral("F_Proba"), QStringLiteral("PRÓBA"), QString(), false,
                       true, [] { return new TF_Proba(QStringLiteral("q_Brak")); }});
    F_MDI->setSelectorsEnabled(true);
    // The factory throws inside ShowMyForm. The two checks after it make sure that no empty
    // subwindow stays behind and that the warehouse selector, enabled just before, isn't left
    // disabled.
    EXPECT_THROW(ShowMyForm(QStringLiteral("TF_Proba")), EWindowSetup);
    EXPECT_TRUE(F_MDI->mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(F_MDI->findChild<QWidget*>(QStringLiteral("SelCurrMAG"))->isEnabled());
}

TEST_F(DataWindowTest, ColumnSetUpSurvivesEveryReRead) {
    TF_Proba w(QStringLiteral("tbl_OkresySpraw"));
    w.show();
    ASSERT_TRUE(w.ds->active());
    const QStringList expected = {QStringLiteral("Symbol"), QStringLiteral("Data od"), QStringLiteral("Data do"),
                                  QStringLiteral("Data blokady"), QStringLiteral("Domyślny")};
    EXPECT_EQ(w.titles(), expected);
    const int width = w.Grid()->columnWidth(1);
    // The column must be at least as wide as a written date, measured in the grid's own font.
    EXPECT_GE(width, QFontMetrics(w.Grid()->font()).horizontalAdvance(QStringLiteral("0000-00-00")));

    // The window's own set-up over the module's: a column shown, a caption and an alignment changed.
    w.SetColumns(w.ds, {{"Symbol", "Rok", 0, {}, false, Qt::AlignHCenter}, {"NumeracjaCiagla", "Ciągła"}});
    const QStringList mine = {QStringLiteral("Rok"),          QStringLiteral("Data od"),  QStringLiteral("Data do"),
                              QStringLiteral("Data blokady"), QStringLiteral("Domyślny"), QStringLiteral("Ciągła")};
    EXPECT_EQ(w.titles(), mine);
    // Read twice, so that a set-up restored only after the first re-read would be noticed.
    for (int round = 0; round < 2; ++round) {
        w.ds->requery();
        EXPECT_EQ(w.titles(), mine) << round;
        EXPECT_EQ(w.Grid()->columnWidth(1), width) << round;
        EXPECT_EQ(w.ds->fieldByName(QStringLiteral("Symbol")).Alignment, Qt::AlignHCenter) << round;
    }
    // Closing and opening is checked separately from requery; the window's set-up must outlast
    // both.
    w.ds->close();
    w.ds->open();
    EXPECT_EQ(w.titles(), mine);
    w.SetColumnVisible(w.ds, QStringLiteral("NumeracjaCiagla"), false);
    w.ds->requery();
    // Hiding the added column leaves the first five titles, and that too must hold after a
    // re-read.
    EXPECT_EQ(w.titles(), mine.mid(0, 5));
}

TEST_F(DataWindowTest, EventsRunAfterTheModulesAndAreReleasedWhenTheWindowGoes) {
    // The dataset belongs to the data module and outlives the window made in the block below. A
    // handler left behind would be called with a window that no longer exists.
    TDataSet* ds = MyDB->DataSet(QStringLiteral("q_Wzorce"));
    ASSERT_TRUE(IsBitSet(ds->Tag, DataSetTag::MainData)) << "templates are main data";
    int posts = 0;
    {
        TF_Proba w(QStringLiteral("q_Wzorce"));
        // Runs inside post. Finding the user's name already in the row proves the order: the
        // module's handler first, then the window's.
        w.SetEvent(ds, &TDataSet::BeforePost, [&](TDataSet& d) {
            ++posts;
            EXPECT_EQ(d.fieldByName(QStringLiteral("Uzytkownik")).asString(), QStringLiteral("operator1"))
                << "the module's stamp ran first";
        });
        w.show();
        ds->append();
        ds->fieldByName(QStringLiteral("Typ")).setValue(QStringLiteral("EMAIL"));
        ds->fieldByName(QStringLiteral("Nazwa")).setValue(QStringLiteral("Pierwszy"));
        ds->post();
        EXPECT_EQ(posts, 1);
        // A post only leaves the row pending; this call sends it to the database.
        ds->updateBatch();
    }
    // The window is gone: its handler is not called, the module's stamp still is.
    G().CurrentUser = QStringLiteral("operator2");
    ds->append();
    ds->fieldByName(QStringLiteral("Typ")).setValue(QStringLiteral("EMAIL"));
    ds->fieldByName(QStringLiteral("Nazwa")).setValue(QStringLiteral("Drugi"));
    ds->post();
    ds->updateBatch();
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Uzytkownik FROM tblWzorce WHERE Nazwa = 'Drugi'")).toString(),
              QStringLiteral("operator2"));
}

TEST_F(DataWindowTest, EnterPressesTheDefaultButtonAndEscRunsItsAction) {
    TF_Proba w(QStringLiteral("tsl_Vat"));
    int clicks = 0, escapes = 0;
    QObject::connect(w.ok, &QPushButton::clicked, [&] { ++clicks; });
    w.SetEnterButton(w.ok);
    w.SetEscAction([&] { ++escapes; });
    w.show();
    // The counters aren't reset between cases, so each case gives running totals. Enter in the
    // memo leaves the clicks at 2, the grid raises them to 3, and Esc changes only the second
    // counter.
    struct Case {
        QWidget* target;
        Qt::Key key;
        int clicks;
        int escapes;
    } cases[] = {
        {w.edit, Qt::Key_Return, 1, 0},   {w.edit, Qt::Key_Enter, 2, 0},  {w.memo, Qt::Key_Return, 2, 0},
        {w.Grid(), Qt::Key_Return, 3, 0}, {w.edit, Qt::Key_Escape, 3, 1},
    };
    for (const Case& c : cases) {
        QTest::keyClick(c.target, c.key);
        EXPECT_EQ(clicks, c.clicks) << c.target->metaObject()->className() << " " << c.key;
        EXPECT_EQ(escapes, c.escapes) << c.target->metaObject()->className() << " " << c.key;
    }
    EXPECT_EQ(w.memo->toPlainText(), QStringLiteral("\n")) << "a multi-line text keeps its Enter";
    // A disabled default button must not be pressed by Enter, so the count stays at 3.
    w.ok->setEnabled(false);
    QTest::keyClick(w.edit, Qt::Key_Return);
    EXPECT_EQ(clicks, 3);
}

// A save the server refuses leaves the navigator's buttons where they were ("Zapisz", "Porzuć"), the row in edit
// under them, also while the message shows; giving typed data up then asks first, and "Nie" keeps it. An edit with
// nothing typed is given up without a question.
TEST_F(DataWindowTest, ARefusedSaveKeepsTheButtonsAndGivingUpTypedDataAsksFirst) {
    TF_Proba w(QStringLiteral("tsl_Vat"));
    w.show();
    TZorv_DBNav* nav = w.findChild<TZorv_DBNav*>();
    ASSERT_TRUE(nav);
    auto saveAndCancelShown = [nav] {
        return nav->Frame()->button(navbUPDATE)->isVisible() && nav->Frame()->button(navbCANCEL)->isVisible();
    };
    int answer = 7; // Nie
    QList<bool> shownAtMessage;
    // Called while a message shows, so it records whether both buttons are visible at that very
    // moment and not after the answer. It reads the variable at each call, which lets the test
    // change its reply later.
    harness->answer = [&](int, const QString&, int) {
        shownAtMessage << saveAndCancelShown();
        return answer;
    };
    // Counted before anything is typed, to show at the end that neither the refused save nor the
    // cancel changed the table.
    const int rows = db().scalar(QStringLiteral("SELECT count(*) FROM tslVAT")).toInt();
    nav->BtnClick(navbADD);
    // The fixture already holds the rate 23, so the server refuses the second one as a duplicate
    // key.
    w.ds->fieldByName(QStringLiteral("VAT")).setValue(QStringLiteral("23")); // the key of a stored rate
    nav->BtnClick(navbUPDATE);
    ASSERT_EQ(harness->dialogs.size(), 1) << "the refusal";
    // Checked before the next cancel, whose question adds another entry to the list.
    EXPECT_EQ(shownAtMessage, QList<bool>{true}) << "the buttons under the pointer while the message shows";
    EXPECT_TRUE(w.ds->isEditing());
    EXPECT_TRUE(saveAndCancelShown());

    nav->BtnClick(navbCANCEL);
    ASSERT_EQ(harness->dialogs.size(), 2);
    EXPECT_TRUE(harness->dialogs.last().contains(QStringLiteral("Czy porzucić wprowadzone zmiany?")))
        << harness->dialogs.last().toStdString();
    EXPECT_TRUE(w.ds->isEditing()) << "\"Nie\" keeps the typed row";
    EXPECT_EQ(w.ds->fieldByName(QStringLiteral("VAT")).asString(), QStringLiteral("23"));

    answer = 6; // Tak
    nav->BtnClick(navbCANCEL);
    EXPECT_FALSE(w.ds->isEditing());
    // Leaving the edit isn't enough: the refused row must not stay pending either, or a later save
    // would send it again.
    EXPECT_FALSE(w.ds->updatesPending());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tslVAT")).toInt(), rows);

    harness->dialogs.clear();
    // The row is opened for editing and nothing is typed, so giving it up must raise no dialog.
    // The list was cleared above to make that visible.
    nav->BtnClick(navbEDIT);
    ASSERT_TRUE(w.ds->isEditing());
    nav->BtnClick(navbCANCEL);
    EXPECT_FALSE(w.ds->isEditing());
    EXPECT_TRUE(harness->dialogs.isEmpty()) << harness->dialogs.join(QLatin1Char('|')).toStdString();
}

TEST_F(DataWindowTest, ActivationReReadsAndAccessLevelComesFromTheWindowManager) {
    harness->MainWindow(true);
    G().CurrentDB = dbName();
    G().IsSysAdmin = true;
    G().CurrentMag = 1;
    RegisterFormClass({QStringLiteral("TF_Proba"), QStringLiteral("F_Proba"), QStringLiteral("PRÓBA"), QString(), false,
                       true, [] { return new TF_Proba(QStringLiteral("tsl_Kolory"), TDataWindow::Refresh::Requery); }});
    // A second window is needed only to take the activation away, so that the first one can be
    // activated again.
    RegisterFormClass({QStringLiteral("TF_Inne"), QStringLiteral("F_Inne"), QStringLiteral("INNE"), QString(), false,
                       true, [] { return new TF_Proba(QStringLiteral("tsl_Vat")); }});
    auto* w = static_cast<TF_Proba*>(ShowMyForm(QStringLiteral("TF_Proba")));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->AccessLevel(), AccessFull);
    EXPECT_FALSE(w->ReadOnly());
    EXPECT_EQ(w->activations, 0) << "showing is no activation";
    // The fixture's three colours. One more is inserted below past the window's dataset, so the
    // count reaches 4 only if activation reads the table again.
    EXPECT_EQ(w->ds->recordCount(), 3);
    ASSERT_NE(ShowMyForm(QStringLiteral("TF_Inne")), nullptr);

    db().exec(QStringLiteral("INSERT INTO tslKolory (NrKoloru, Nazwa) VALUES ('K04', 'Błękit')"));
    QApplication::processEvents();
    F_MDI->mdiArea()->setActiveSubWindow(SubWindowOf(w));
    EXPECT_EQ(w->activations, 1);
    EXPECT_EQ(w->ds->recordCount(), 4) << "read again on activation";

    // A row posted but not saved is never thrown away by the re-read.
    w->ds->append();
    w->ds->fieldByName(QStringLiteral("NrKoloru")).setValue(QStringLiteral("K05"));
    // Posted without updateBatch, so the row exists only in the dataset. Activation still counts,
    // rising to 2, but the re-read must leave the one pending row alone.
    w->ds->post();
    ASSERT_NE(ShowMyForm(QStringLiteral("TF_Inne")), nullptr);
    QApplication::processEvents();
    F_MDI->mdiArea()->setActiveSubWindow(SubWindowOf(w));
    EXPECT_EQ(w->activations, 2);
    EXPECT_EQ(w->ds->pendingCount(), 1);
    // Drops the pending row, so the window closes without unsaved changes.
    w->ds->cancelBatch();
    CloseMyForm(w);
    QApplication::processEvents();
}

TEST_F(DataWindowTest, TheSearchPresetsKeysAndLoadsItsResultThroughTheWindow) {
    harness->MainWindow(true);
    G().CurrentDB = dbName();
    G().IsSysAdmin = true;
    G().CurrentMag = 1;
    RegisterFormClass({QStringLiteral("TF_tsl_NryZlecen"), QStringLiteral("F_tsl_NryZlecen"),
                       QStringLiteral("ZLECENIA"), QString(), false, true,
                       [] { return new TF_Proba(QStringLiteral("q_NryZlecen")); }});
    auto* w = static_cast<TF_Proba*>(ShowMyForm(QStringLiteral("TF_tsl_NryZlecen")));
    ASSERT_NE(w, nullptr);
    // Set before the search is shown, as SetSearchDefaults reads it to preset the key.
    w->client = QStringLiteral("13");
    harness->active = w;
    TF_Search& search = harness->Search();
    search.ShowSearch(QString(), true, nullptr);
    ASSERT_TRUE(search.isVisible());
    EXPECT_EQ(search.GetKeyValue(QStringLiteral("IDOdbiorcy")), QStringLiteral("13"));
    EXPECT_FALSE(search.IsFixedKey(QStringLiteral("IDOdbiorcy"))) << "the window's keys are not fixed";
    search.DoSearch(false);
    ASSERT_TRUE(search.Result()->active());
    // Of the two jobs in the fixture, Z/1/2026 belongs to client 12 and Z/2/2026 to client 13. A
    // single result shows that the preset key really narrowed the search.
    ASSERT_EQ(search.Result()->recordCount(), 1);
    search.SelectResult();
    EXPECT_FALSE(search.isVisible());
    EXPECT_FALSE(w->loadedSql.isEmpty()) << "the window reloaded its list";
    EXPECT_EQ(w->ds->fieldByName(QStringLiteral("NrZlecenia")).asString(), QStringLiteral("Z/2/2026"));
}

} // namespace

namespace {

// A window of many captioned fields whose own default size is far too small for them.
class TF_Formularz : public TDataWindow {
public:
    // Twelve rows with long captions can't fit in 200 by 120, so opening at that size would show
    // that the default wasn't enlarged.
    TF_Formularz() : TDataWindow(QStringLiteral("F_Formularz"), QStringLiteral("FORMULARZ")) {
        auto* f = new QFormLayout(this);
        for (int i = 1; i <= 12; ++i)
            f->addRow(QStringLiteral("Pole opisane długim podpisem nr %1").arg(i), new QLineEdit(this));
        RememberSize(200, 120);
    }
};

// A window opens large enough to be read: its default grows to what its fields ask for, a size the user chose is
// kept, and the main window's area bounds both.
TEST_F(DataWindowTest, AWindowOpensLargeEnoughToReadItsFields) {
    harness->MainWindow(true);
    // Gives the main window a known size, well below the 4000 by 3000 of the last case.
    F_MDI->resize(1366, 768);
    G().CurrentDB = dbName();
    G().IsSysAdmin = true;
    G().CurrentMag = 1;
    RegisterFormClass({QStringLiteral("TF_Formularz"), QStringLiteral("F_Formularz"), QStringLiteral("FORMULARZ"),
                       QString(), false, true, [] { return new TF_Formularz(); }});
    const QString sekcja = QStringLiteral("WinPrefs\\F_Formularz");
    // The order matters: the second case works out its size from the hint measured in the first.
    struct Case {
        const char* what;
        QSize stored; // invalid: nothing remembered yet
        bool fitsHint;
    } cases[] = {{"nothing remembered", QSize(), true},
                 {"the user's own smaller size", QSize(-1, -1), false},
                 {"a size from a larger screen", QSize(4000, 3000), false}};
    QSize hint;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QSize stored = c.stored;
        if (stored == QSize(-1, -1)) // narrower than the window would choose, yet wide enough for its layout
            stored = QSize(hint.width() - 20, hint.height() + 40);
        // Only a valid size is written, so the first case opens with nothing remembered.
        if (stored.isValid()) {
            WriteRegValue(sekcja, QStringLiteral("Width"), QString::number(stored.width()));
            WriteRegValue(sekcja, QStringLiteral("Height"), QString::number(stored.height()));
        }
        QWidget* w = ShowMyForm(QStringLiteral("TF_Formularz"));
        ASSERT_NE(w, nullptr);
        QApplication::processEvents();
        QMdiSubWindow* sub = SubWindowOf(w);
        const QSize area = F_MDI->mdiArea()->viewport()->size();
        hint = sub->sizeHint();
        EXPECT_GE(sub->width(), sub->minimumSizeHint().width());
        EXPECT_GE(sub->height(), sub->minimumSizeHint().height());
        EXPECT_LE(sub->width(), area.width());
        EXPECT_LE(sub->height(), area.height());
        // Each case ends differently. With nothing remembered the window takes its hint, cut to
        // the area; a stored size narrower than the area is kept exactly; one 4000 wide has to
        // meet only the limits checked above.
        if (c.fitsHint) {
            EXPECT_EQ(sub->size(), hint.boundedTo(area));
        } else if (stored.width() < area.width()) {
            EXPECT_EQ(sub->size(), stored);
        }
        // Closed in each round, so that the next one opens the window anew with the size stored
        // for it.
        CloseMyForm(w);
        QApplication::processEvents();
    }
}

} // namespace
