/*
 * Drives the master-data windows through their navigators, editors and public methods, then reads
 * the result back from both the window's dataset and the database. Each test starts from the rows
 * its fixture prepares, opens a window, changes fields on the current row, presses navigator
 * buttons and checks which saves went through. Message boxes do not stop a run: their texts gather
 * in a shared list, so a test counts refusals there and clears the list when it wants a fresh
 * count. Process-wide state, such as the clock, the file dialog hooks and the assortment tree, is
 * put back by the tests that change it.
 */
#include "FU_DBNav.h"
#include "FU_Dialog.h"
#include "FU_MDI.h"
#include "FU_MDWindow.h"
#include "FU_tbl_FormatIndeksu.h"
#include "FU_tbl_KartOp.h"
#include "FU_tsl_Asortyment.h"
#include "FU_tsl_FnDok.h"
#include "FU_tsl_Grupy.h"
#include "FU_tsl_KodyDok.h"
#include "FU_tsl_Magazyn.h"
#include "FU_tsl_Slownik.h"
#include "MasterFixture.h"
#include "U_AsortTreeUi.h"
#include "U_DataSet.h"
#include "U_FormatIndeksu.h"
#include "U_Globals.h"
#include "U_MasterDataDb.h"
#include "U_MyDB.h"
#include "U_NavDispatch.h"
#include "U_Slowniki.h"
#include "Waits.h"
#include "ZorvEditors.h"
#include "ZorvFormatedEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QValidator>
#include <atomic>

using namespace kalvero;
using kalvero::test::MasterTest;

namespace {

// Writes straight to the dataset field, not through an editor, so rules that hang on field changes
// are tested without any typing. The name is read as Latin-1, which suits the plain ASCII column
// names; text with Polish letters has to come in through the value as a QString.
void set(TDataSet* ds, const char* field, const QVariant& v) {
    ds->fieldByName(QString::fromLatin1(field)).setValue(v);
}

// A page laid out from its table: Tab walks the rows in the table's order whatever their places in the grid, each
// caption stands before its editor and names it, and each kind of row gets the editor it asks for.
TEST_F(MasterTest, APageTableLaysOutItsRowsInTableOrder) {
    using namespace mdrow;
    // The entries are out of grid order on purpose for the checks below: a layout that sorted them
    // by position would give another Tab order. The Opis row also spans two caption and editor
    // pairs, which exercises the column arithmetic.
    const TMDRowDef rows[] = {
        Digits(1, 0, "Numer", "Nr", 4),
        Own(0, 1, "Własny", "Wlasny"),
        Upper(0, 0, "Nazwa", "Nazwa", 20),
        Edit(3, 0, "Opis", "Opis", 30, 2),
        Check(2, 1, "Wycofany", "Wycofany"),
        Lookup(2, 0, "Kraj", "IDKraju", "kraje", "IDKraju", "Nazwa", "TF_tsl_Kraje"),
    };
    QWidget page;
    auto* g = new QGridLayout(&page);
    // Records which lists the layout asks for. Only the Lookup row may ask, once, so the expected
    // content is the single name "kraje"; a null source is enough because the test looks at the
    // layout and never at list contents.
    QStringList lists;
    MDRows(
        &page, g, rows, nullptr,
        [&](const char* list) -> TDataSource* {
            lists << QString::fromLatin1(list);
            return nullptr;
        },
        [&](const char* field) -> QWidget* {
            // An Own row leaves the making of its editor to this callback. The object name is the
            // bare field name, which is why Wlasny stands without a prefix among names such as
            // edNr and cbWycofany.
            auto* e = new QLineEdit(&page);
            e->setObjectName(QString::fromLatin1(field));
            return e;
        });
    EXPECT_EQ(lists, QStringList{QStringLiteral("kraje")});

    QStringList tab;
    // Qt's focus chain is a ring, so the walk ends when it comes back to the page. Widgets that
    // Tab does not stop at, such as the captions, are in the chain too and are filtered out by
    // their focus policy.
    for (QWidget* w = page.nextInFocusChain(); w && w != &page; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            tab << w->objectName();
    EXPECT_EQ(tab.join(QLatin1Char(' ')).toStdString(), "edNr Wlasny edNazwa edOpis cbWycofany lkpIDKraju");

    const char* editors[] = {"edNr", "Wlasny", "edNazwa", "edOpis", "cbWycofany", "lkpIDKraju"};
    for (size_t i = 0; i < std::size(rows); ++i) {
        const TMDRowDef& r = rows[i];
        // Each pair takes two grid columns, the caption at pair * 2 and its editor right after it.
        // Pair 1 therefore has its caption in column 2 and its editor in column 3.
        QLayoutItem* caption = g->itemAtPosition(r.row, r.pair * 2);
        QLayoutItem* editor = g->itemAtPosition(r.row, r.pair * 2 + 1);
        ASSERT_TRUE(caption && editor) << r.caption;
        auto* label = qobject_cast<QLabel*>(caption->widget());
        ASSERT_TRUE(label) << r.caption;
        EXPECT_EQ(label->text(), QString::fromUtf8(r.caption));
        EXPECT_EQ(editor->widget()->objectName(), QString::fromLatin1(editors[i]));
        EXPECT_EQ(label->buddy(), editor->widget()) << r.caption;
        int row, col, rowSpan, colSpan;
        g->getItemPosition(g->indexOf(editor->widget()), &row, &col, &rowSpan, &colSpan);
        // A span counts pairs, and the editor gives up one column to its own caption: span 1
        // covers 1 column, and span 2 covers 3, running over the caption and editor columns of the
        // next pair.
        EXPECT_EQ(colSpan, r.span * 2 - 1) << r.caption;
    }

    auto* nr = page.findChild<TZorv_DBEdit*>(QStringLiteral("edNr"));
    EXPECT_EQ(nr->maxLength(), 4);
    ASSERT_NE(nr->validator(), nullptr) << "digits only";
    // QValidator::validate takes its text by non-const reference, so a named string is needed. The
    // second check only rules out Invalid, because a validator may also call a partly typed text
    // Intermediate.
    QString typed = QStringLiteral("12a");
    int pos = 0;
    EXPECT_EQ(nr->validator()->validate(typed, pos), QValidator::Invalid) << "digits only";
    typed = QStringLiteral("12");
    EXPECT_NE(nr->validator()->validate(typed, pos), QValidator::Invalid);
    EXPECT_TRUE(page.findChild<TZorv_DBEdit*>(QStringLiteral("edNazwa"))->UCase1stLetter);
    EXPECT_FALSE(page.findChild<TZorv_DBEdit*>(QStringLiteral("edOpis"))->UCase1stLetter);
    EXPECT_EQ(page.findChild<TZorv_DBEdit*>(QStringLiteral("edOpis"))->maxLength(), 30);
}

// Takes one item through adding, two refused saves, a good save, editing, copying and deleting.
// The table starts with 2 items, stays at 2 through both refusals, reaches 3 with the good save
// and is back at 2 after the delete, so the steps depend on their order.
TEST_F(MasterTest, ItemAddedEditedAndDeletedWithItsChecks) {
    auto w = open<TF_tbl_KartOp>();
    TDataSet* ds = w->KartOpDataSet();
    ASSERT_TRUE(ds->active());
    EXPECT_EQ(ds->recordCount(), 1) << "the window opens on the most recently changed item only";
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Indeks")).asString(), QStringLiteral("CUKIER-007"));
    w->GetAllRecords();
    EXPECT_EQ(ds->recordCount(), 2);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Indeks")).asString(), QStringLiteral("CUKIER-007")) << "row kept";
    // The item printouts read the current item.
    TReportRequest request;
    // The request is filled from the row the dataset stands on, so the UID must match even after
    // the wider query has reloaded the rows.
    w->FillReportParams(request);
    EXPECT_EQ(request.Params.GetValue(QStringLiteral("KartOp_UID")).toString(),
              ds->fieldByName(QStringLiteral("UID")).asString());

    TZorv_DBNav* nav = w->Navigator();
    nav->BtnClick(navbADD);
    // A new item proposes the last changed code with its number incremented.
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Indeks")).asString(), QStringLiteral("CUKIER-008"));
    EXPECT_TRUE(ds->fieldByName(QStringLiteral("BezPartii")).asBoolean());
    // The new item's sales unit is its own unit until the user names another one.
    struct UnitStep {
        const char* field;
        const char* value;
        const char* salesUnit;
    } steps[] = {{"JM", "szt", "szt"},  {"JM", "kg", "kg"},       {"JM_sprzedazy", "opak", "opak"},
                 {"JM", "szt", "opak"}, {"JM_sprzedazy", "", ""}, {"JM", "kg", "kg"}};
    // The steps share one new row, and each builds on the one before. JM carries JM_sprzedazy
    // along (szt, then kg) until opak is set by hand; then JM = szt leaves opak alone. Emptying
    // JM_sprzedazy ends the user's choice, so the next JM = kg is copied again.
    for (const UnitStep& u : steps) {
        set(ds, u.field, QString::fromUtf8(u.value));
        EXPECT_EQ(ds->fieldByName(QStringLiteral("JM_sprzedazy")).asString(), QString::fromUtf8(u.salesUnit))
            << u.field << "=" << u.value;
    }
    EXPECT_TRUE(ds->fieldByName(QStringLiteral("UID")).asString().startsWith(QLatin1Char('{')));
    set(ds, "WK", 1);
    set(ds, "Indeks", QStringLiteral("MAKA-001"));
    set(ds, "Nazwa", QStringLiteral("Mąka razowa"));
    set(ds, "JM", QStringLiteral("kg"));
    set(ds, "VAT", QStringLiteral("23"));
    // Stands in for a choice in the assortment tree. The path holds the ancestors only and ends
    // with a backslash, so the label is simply path plus name; the two parts are saved in separate
    // columns, which the query after the good save checks.
    w->AsortPicked(
        TNodeData{2, QStringLiteral("Mąki"), QStringLiteral("00000001\\"), QStringLiteral("Artykuły spożywcze\\")});
    EXPECT_EQ(w->AsortLabel(), QStringLiteral("Artykuły spożywcze\\Mąki"));

    // The code is taken in this card file: refused, the proposal replaces it, nothing is written.
    nav->BtnClick(navbUPDATE);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(ds->isEditing());
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Indeks")).asString(), QStringLiteral("CUKIER-008"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblKartOp")), 2);
    // A missing required field is refused by the database; the row stays in edit and nothing is written.
    ds->fieldByName(QStringLiteral("Nazwa")).clear();
    nav->BtnClick(navbUPDATE);
    // A save refused by the database may leave the row still in edit or posted with its update
    // pending. Both count as unsaved, so the test accepts either.
    EXPECT_TRUE(ds->isEditing() || ds->updatesPending());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblKartOp")), 2);
    // Fields can be changed only in an editing row, so edit is entered again when the refusal left
    // the row merely pending. Without this the name could not be put back for the next try.
    if (!ds->isEditing())
        ds->edit();
    set(ds, "Nazwa", QStringLiteral("Mąka razowa"));
    nav->BtnClick(navbUPDATE);
    ASSERT_FALSE(ds->isEditing());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblKartOp WHERE Indeks = 'CUKIER-008' AND "
                                   "AsortNamePath = 'Artykuły spożywcze\\' AND AsortymentNazwa = 'Mąki'")),
              1);
    EXPECT_EQ(w->KartOpUID(), ds->fieldByName(QStringLiteral("UID")).asString());

    // Editing a saved item never enables its key.
    nav->BtnClick(navbEDIT);
    EXPECT_FALSE(w->findChild<TZorv_DBLookupComboBox*>(QStringLiteral("lkpWK"))->isEnabled());
    EXPECT_FALSE(w->CodeEdit()->isEnabled());
    set(ds, "Nazwa", QStringLiteral("Mąka razowa typ 2000"));
    set(ds, "JM", QStringLiteral("szt"));
    // The copying of JM into JM_sprzedazy holds for a new item only. Here JM has just become szt
    // while the sales unit keeps the kg it was saved with.
    EXPECT_EQ(ds->fieldByName(QStringLiteral("JM_sprzedazy")).asString(), QStringLiteral("kg")) << "a saved item";
    set(ds, "JM", QStringLiteral("kg"));
    nav->BtnClick(navbUPDATE);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblKartOp WHERE Nazwa = 'Mąka razowa typ 2000'")), 1);

    // F4 brings the last saved item's values into the next new one.
    nav->BtnClick(navbADD);
    // The key goes to the window itself, not to an editor. The values expected are those of the
    // latest save, so the name is the edited "Mąka razowa typ 2000" and not the one the item was
    // first saved under. The copy is then cancelled and never reaches the table.
    QTest::keyClick(w.get(), Qt::Key_F4);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Nazwa")).asString(), QStringLiteral("Mąka razowa typ 2000"));
    EXPECT_EQ(ds->fieldByName(QStringLiteral("VAT")).asString(), QStringLiteral("23"));
    nav->BtnClick(navbCANCEL);

    // Sets the reply given to the question the delete asks. With it the row is removed, which the
    // count shows by falling from 3 to 2.
    answer = 6;
    nav->BtnClick(navbDELETE);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblKartOp")), 2);
}

TEST_F(MasterTest, SameNameWithAnotherVatIsRefusedOnlyForTheFiscalPrinter) {
    // The rate 8 asks for the classification symbol.
    db().exec(QStringLiteral("INSERT INTO tslKWIU (KWiU, Nazwa) VALUES ('10.61.21', 'Mąka')"));
    auto w = open<TF_tbl_KartOp>();
    TDataSet* ds = w->KartOpDataSet();
    // The refused case comes first, so the only namesake it meets is the item already in the
    // table. Each pass uses its own code, MK-1 and then MK-0, so a clash of codes cannot be what
    // decides the outcome.
    struct Case {
        bool fiscal;
        bool saved;
    } cases[] = {{true, false}, {false, true}};
    for (const Case& c : cases) {
        G().UzyjDrukarkiFiskalnej = c.fiscal;
        // The list gathers over the whole test, so it is emptied in each pass for the count of 0
        // or 1 below to speak for that pass alone.
        dialogs.clear();
        w->Navigator()->BtnClick(navbADD);
        set(ds, "WK", 2);
        set(ds, "Indeks", QStringLiteral("MK-%1").arg(c.fiscal));
        set(ds, "Nazwa", QStringLiteral("Mąka tortowa"));
        set(ds, "JM", QStringLiteral("kg"));
        set(ds, "VAT", QStringLiteral("8"));
        set(ds, "KWiU", QStringLiteral("10.61.21"));
        set(ds, "Asortyment", 1);
        set(ds, "AsortymentNazwa", QStringLiteral("x"));
        w->Navigator()->BtnClick(navbUPDATE);
        EXPECT_EQ(!ds->isEditing(), c.saved);
        EXPECT_EQ(dialogs.size(), c.saved ? 0 : 1);
        // The refused row is still in edit. It is dropped here so that the next pass begins with a
        // new row of its own.
        if (ds->isEditing())
            w->Navigator()->BtnClick(navbCANCEL);
    }
    // One item of this name was there from the start and only the second pass adds another, which
    // gives 2. A first pass that had saved after all would make it 3.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblKartOp WHERE Nazwa = 'Mąka tortowa'")), 2);
}

TEST_F(MasterTest, FormattedCodeNumbersItsSpanFromTheDatabase) {
    // Position 1 takes a value from a list, shown by its width of 0, and position 5 begins a
    // four-digit number. A code is thus laid out by position: in "A   0041" the letter stands at
    // 1, blanks fill 2 to 4 and the number fills 5 to 8.
    UstawNazwePolaFormatuIndeksu(db(), 1, QStringLiteral("Rodzaj"), 0, QStringLiteral("admin"));
    UstawNazwePolaFormatuIndeksu(db(), 5, QStringLiteral("Numer"), 4, QStringLiteral("admin"));
    db().exec(QStringLiteral("INSERT INTO tblFormatIndeksuLista (IDPole, Wartosc, Nazwa) VALUES (1, 'A', 'Artykuł')"));
    db().exec(QStringLiteral("INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT) "
                             "VALUES (1, 'A   0041', 'Stary', 1, '', 'kg', '23')"));
    // The format is already in the database when the window opens, and the window then shows the
    // formatted editor in place of the plain code edit.
    auto w = open<TF_tbl_KartOp>();
    ASSERT_TRUE(w->FormattedCode());
    EXPECT_TRUE(w->FormattedEdit()->isVisible());
    EXPECT_FALSE(w->CodeEdit()->isVisible());
    TDataSet* ds = w->KartOpDataSet();
    w->Navigator()->BtnClick(navbADD);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Indeks")).asString(), QString()) << "no proposal under a format";
    set(ds, "WK", 1);
    w->FormattedEdit()->setText(QStringLiteral("A"));
    // Asks for a number for the span that begins at position 5, under what stands before it. The
    // stored "A   0041" makes the next one 42, padded to the span's four digits, and the blanks at
    // 2 to 4 are kept.
    w->NumerGrupy(5);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Indeks")).asString(), QStringLiteral("A   0042"));
    // Letters cannot be typed into the span.
    w->FormattedEdit()->setFocus();
    // Puts the cursor on the first digit of the number, so the key that follows is aimed at a
    // place that takes digits only. The code must come out unchanged, neither overwritten nor
    // cleared.
    w->FormattedEdit()->SelectCell(5);
    QTest::keyClick(w->FormattedEdit(), Qt::Key_Q);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Indeks")).asString(), QStringLiteral("A   0042"));
    // Another item took the code meanwhile: the check before saving finds it, blanks and all, and the span's next
    // number is offered in its place.
    db().exec(QStringLiteral("INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT) "
                             "VALUES (1, 'A   0042', 'Cudzy', 1, '', 'kg', '23')"));
    set(ds, "Nazwa", QStringLiteral("Nowy"));
    set(ds, "JM", QStringLiteral("kg"));
    set(ds, "VAT", QStringLiteral("23"));
    // The item still holds 0042, which the row inserted just above now owns. One message is shown,
    // nothing is saved and the row stays in edit with 0043, ready for another try.
    w->Navigator()->BtnClick(navbUPDATE);
    EXPECT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(ds->isEditing());
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Indeks")).asString(), QStringLiteral("A   0043"));
    Shot(w.get(), QStringLiteral("indeksy_format"));
    w->Navigator()->BtnClick(navbCANCEL);
}

// The user's way through a two-digit span: the list of the span's first cell opened again and again proposes the
// same number and uses nothing up; another clerk saves that number while this one saves it too: the save waits, is
// refused in the database's words, and the item is offered the next number, under which it saves.
TEST_F(MasterTest, ListOpeningProposesAndARefusedSaveOffersTheNextNumber) {
    UstawNazwePolaFormatuIndeksu(db(), 1, QStringLiteral("Rodzaj"), 0, QStringLiteral("admin"));
    // The number starts right after the letter and has two digits, so codes such as A41 carry no
    // blanks and the span ends at 99.
    UstawNazwePolaFormatuIndeksu(db(), 2, QStringLiteral("Numer"), 2, QStringLiteral("admin"));
    db().exec(QStringLiteral("INSERT INTO tblFormatIndeksuLista (IDPole, Wartosc, Nazwa) VALUES (1, 'A', 'Artykuł')"));
    db().exec(QStringLiteral("INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT) "
                             "VALUES (1, 'A41', 'Stary', 1, '', 'kg', '23')"));
    auto w = open<TF_tbl_KartOp>();
    ASSERT_TRUE(w->FormattedCode());
    TDataSet* ds = w->KartOpDataSet();
    w->Navigator()->BtnClick(navbADD);
    set(ds, "WK", 1);
    set(ds, "Nazwa", QStringLiteral("Nowy"));
    set(ds, "JM", QStringLiteral("kg"));
    set(ds, "VAT", QStringLiteral("23"));
    set(ds, "Asortyment", 1);
    set(ds, "AsortymentNazwa", QStringLiteral("x"));
    TZorv_FormatedEdit* code = w->FormattedEdit();
    code->setText(QStringLiteral("A"));
    // The point has x = 25 and falls in the editor's second cell, where the number span begins. It
    // is tied to the editor's cell geometry and has to move with it if the cell width changes.
    const QPoint spanCell(1 + 16 + 8, 9);
    // If each opening used up a number, 120 of them could not fit: counting on from 41, the 59th
    // would already need 100 in a span of two digits. Reaching A42 with no message shows that
    // opening the list only proposes.
    for (int i = 0; i < 120; ++i)
        QTest::mouseClick(code, Qt::LeftButton, {}, spanCell);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Indeks")).asString(), QStringLiteral("A42"));
    EXPECT_EQ(FormatIndeksuNextIDGrupy(db(), 1, QStringLiteral("A"), 2), 42) << "the lists opened used nothing up";
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(QLatin1Char('|')).toStdString();
    Shot(w.get(), QStringLiteral("indeksy_numer_proponowany"));

    // The other clerk saves A42 and keeps the transaction open until this clerk's save waits for it.
    const int windowPid = test::BackendPid(MyDB->AdoConn1());
    // Shared between the two threads, hence atomic. It turns true only after the other connection
    // has inserted A42, so this clerk's save cannot get in first and win the number.
    std::atomic<bool> saving{false};
    test::Workstation other;
    // Runs on a connection and thread of its own, because the window's save below blocks the test
    // thread. The insert stays uncommitted until the window's own backend is seen waiting for a
    // lock; that makes the clash certain without relying on sleeps. The lambda uses local
    // variables by reference, so it has to end before they do.
    other.start(params(), [&](DbConnection& c) {
        c.exec(QStringLiteral("BEGIN"));
        c.exec(QStringLiteral("INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT) "
                              "VALUES (1, 'A42', 'Cudzy', 1, '', 'kg', '23')"));
        saving = true;
        test::WaitForLockWait(params(), windowPid);
        c.exec(QStringLiteral("COMMIT"));
    });
    ASSERT_TRUE(test::PollUntil([&] { return saving.load(); }));
    // Does not return until the other transaction commits and the database has decided. Only then
    // is the window's save refused, and A43 is put into the still open row.
    w->Navigator()->BtnClick(navbUPDATE);
    // The other side's state and message are read only after its thread has ended.
    other.join();
    EXPECT_TRUE(other.sqlState.isEmpty()) << other.message.toStdString();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(dialogs.first().contains(QStringLiteral("W kartotece 1 jest już indeks A42.")))
        << dialogs.first().toStdString();
    EXPECT_TRUE(ds->isEditing());
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Indeks")).asString(), QStringLiteral("A43"));
    EXPECT_EQ(code->Text(), QStringLiteral("A43"));
    // The row never left edit, so a second press is enough to save it under A43. The message count
    // staying at 1 shows that this save met no further refusal.
    w->Navigator()->BtnClick(navbUPDATE);
    EXPECT_FALSE(ds->isEditing());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblKartOp WHERE Indeks = 'A43' AND Nazwa = 'Nowy'")), 1);
    EXPECT_EQ(dialogs.size(), 1);
}

TEST_F(MasterTest, WarehouseWindowPreviewsMasksAndGuardsItsParameters) {
    // The year marks in the masks follow the program's clock, so it is held at 2026 to make the
    // previews predictable. It is released at the end of the test.
    Clock::setFixedNow(QDateTime(QDate(2026, 3, 9), QTime(12, 0)));
    auto w = open<TF_tsl_Magazyn>();
    TDataSet* ds = w->DataSet();
    ASSERT_TRUE(FindRowByValue(ds, QStringLiteral("Nr_Mag"), 1));
    TZorv_DBNav* nav = w->Navigator();

    nav->BtnClick(navbADD);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("MetodaRozchodu")).asInteger(), 1);
    EXPECT_TRUE(ds->fieldByName(QStringLiteral("LiczycWStu")).asBoolean());
    set(ds, "Nr_Mag", 7);
    set(ds, "Nazwa", QStringLiteral("Siódemka"));
    set(ds, "Miasto", QStringLiteral("Kraków"));
    set(ds, "IDKraju", QStringLiteral("PL"));
    w->Pages()->setCurrentIndex(2);
    w->WstawZnacznik(QStringLiteral("Prefix"), QStringLiteral("R4"));
    auto* prefix = w->findChild<QLineEdit*>(QStringLiteral("edPrefix"));
    // Replaces the whole text, so the preview does not depend on where the marker was inserted.
    // With warehouse 7 in 2026, <R4> gives 2026 and <MAG2> gives the number padded to two digits:
    // FV/2026/07/.
    prefix->setText(QStringLiteral("FV/<R4>/<MAG2>/"));
    set(ds, "Prefix", prefix->text());
    auto* partii = w->findChild<QLineEdit*>(QStringLiteral("edMaskaPartii"));
    // A preview has no real number yet and shows zeros, one for each N: <R2> gives 26 and <NNNN>
    // gives 0000, together 260000.
    partii->setText(QStringLiteral("<R2><NNNN>"));
    EXPECT_EQ(w->PodgladPrefix(), QStringLiteral(" podgląd: FV/2026/07/"));
    EXPECT_EQ(w->PodgladPartii(), QStringLiteral(" podgląd: 260000"));
    // This mask grows to 2026-000000, 11 characters, which is more than a batch number may have.
    // The prefix has room for the same text, so the limit belongs to the field and not to the mask
    // language.
    partii->setText(QStringLiteral("<R4>-<NNNNNN>"));
    EXPECT_TRUE(w->PodgladPartii().endsWith(QStringLiteral(" (maska jest za długa!!!)")));
    prefix->setText(QStringLiteral("<R4>-<NNNNNN>"));
    EXPECT_FALSE(w->PodgladPrefix().contains(QStringLiteral("za długa"))) << "the same text is fine as a prefix";
    // The usual prefix is put back because the saved row is looked up by exactly this text further
    // down.
    prefix->setText(QStringLiteral("FV/<R4>/<MAG2>/"));

    // Fixed prices leave no batches.
    auto* metoda = w->findChild<QComboBox*>(QStringLiteral("cmbMetodaRozchodu"));
    auto* partie = w->findChild<TZorv_DBCheckBox*>(QStringLiteral("cbProwadzicPartie"));
    set(ds, "ProwadzicPartie", true);
    // The items carry the method number as their data, so the row is found by value and not by its
    // place in the list. QComboBox sends activated only for a user's choice, never for
    // setCurrentIndex, so the signal is emitted by hand for the window to react.
    metoda->setCurrentIndex(metoda->findData(4));
    emit metoda->activated(metoda->currentIndex());
    EXPECT_FALSE(partie->isEnabled());
    EXPECT_FALSE(ds->fieldByName(QStringLiteral("ProwadzicPartie")).asBoolean());
    metoda->setCurrentIndex(metoda->findData(1));
    emit metoda->activated(metoda->currentIndex());
    EXPECT_TRUE(partie->isEnabled());
    // Going back to method 1 opens the batch box again, but the setting was cleared under method 4
    // and the test has not ticked it since, so the box that depends on it stays closed.
    EXPECT_FALSE(w->findChild<TZorv_DBCheckBox*>(QStringLiteral("cbPartiaStan"))->isEnabled());

    // The logo is kept in the database and shown from there; its name stays a base name.
    QTemporaryDir dir;
    QImage img(16, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString file = dir.filePath(QStringLiteral("logo.png"));
    img.save(file);
    // Answers the open-file dialog without showing it. The path is captured by value, so the hook
    // does not lean on the local variable.
    DesktopAnswerHooks().openFiles = [file](const QString&) { return QStringList{file}; };
    w->DodajLogo();
    EXPECT_EQ(ds->fieldByName(QStringLiteral("FileName")).asString(), QStringLiteral("logo.png"));
    EXPECT_TRUE(w->LogoShown());
    // Two files at once are turned down with a status text. The logo taken before must outlive
    // this, which the later check for a non-empty FileData on the saved row confirms.
    DesktopAnswerHooks().openFiles = [file](const QString&) { return QStringList{file, file}; };
    w->DodajLogo();
    EXPECT_EQ(w->LogoStatus(), QStringLiteral("Można dodać tylko jeden zbiór obrazka"));
    nav->BtnClick(navbUPDATE);
    ASSERT_FALSE(ds->isEditing());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tslMagazyn WHERE Nr_Mag = 7 AND Prefix = 'FV/<R4>/<MAG2>/' "
                                   "AND length(FileData) > 0")),
              1);
    QString offered;
    // The save dialog is answered here too: the name the window suggests is noted, and the copy
    // goes to another name inside the temporary directory.
    DesktopAnswerHooks().saveFile = [&](const QString& base) {
        offered = base;
        return dir.filePath(QStringLiteral("kopia.png"));
    };
    // The name is changed behind the window's back, so the dataset has to be read again with the
    // same row kept current. Of the stored path only the last part, passwd, may be suggested as
    // the file name.
    db().exec(QStringLiteral("UPDATE tslMagazyn SET FileName = '../../etc/passwd' WHERE Nr_Mag = 7"));
    RequeryKeepRow(ds);
    w->ZapiszLogo();
    EXPECT_EQ(offered, QStringLiteral("passwd"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("kopia.png"))));
    w->Pages()->setCurrentIndex(2);
    Shot(w.get(), QStringLiteral("magazyn"));
    // The hooks outlive the test, and the save hook holds references to its local variables, so
    // leaving it in place would leave later tests with dangling ones. The null date on the next
    // line lets the clock run again.
    DesktopAnswerHooks() = {};
    Clock::setFixedNow(QDateTime());
}

TEST_F(MasterTest, ChangingTheIssueMethodOfAStockedWarehouseIsRefusedAtSave) {
    // A stock row in warehouse 2 is what makes the change of method refusable; the database turns
    // it down when the row is saved, not when the field is set.
    db().exec(QStringLiteral("INSERT INTO tblKartStanB (UID_MainTab, Nr_Mag, WK, Indeks, Data_wystawienia, PR) "
                             "VALUES ('{D1}', 2, 1, 'MAKA-001', now(), 5)"));
    auto w = open<TF_tsl_Magazyn>();
    TDataSet* ds = w->DataSet();
    ASSERT_TRUE(FindRowByValue(ds, QStringLiteral("Nr_Mag"), 2));
    w->Navigator()->BtnClick(navbEDIT);
    set(ds, "MetodaRozchodu", 4);
    w->Navigator()->BtnClick(navbUPDATE);
    EXPECT_TRUE(ds->isEditing() || ds->updatesPending()) << "the refusal leaves the change unsaved";
    // Here count fetches a value and not a number of rows: the method stored for the warehouse,
    // which must still be 2.
    EXPECT_EQ(count(QStringLiteral("SELECT MetodaRozchodu FROM tslMagazyn WHERE Nr_Mag = 2")), 2);
    w->Navigator()->BtnClick(navbCANCEL);
}

TEST_F(MasterTest, DocumentCodesDefinitionsAndCopies) {
    // Warehouse 1 gets one receipt code. Warehouse 2 gets an issue code and a receipt code, so the
    // copy below can show that both kinds are taken. The field lists are stored as names with a
    // comma after each one, the last included.
    db().exec(
        QStringLiteral("INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok, DefDokHead) VALUES "
                       "(1, 101, 'PZ', 'Zakup', 1, 1, 'Nr_Faktury,Opis,'), (2, 210, 'WZ', 'Sprzedaż', 2, 2, 'Opis,'),"
                       "(2, 111, 'PW', 'Przyjęcie', 1, 14, 'Zamowienie,')"));
    auto w = open<TF_tsl_KodyDok>();
    TDataSet* ds = w->DataSet();
    ASSERT_EQ(ds->recordCount(), 1) << "receipts of the current warehouse";
    // The comma that closes the stored list must not produce an empty third name.
    EXPECT_EQ(w->Wybrane(0), (QStringList{QStringLiteral("Nr_Faktury"), QStringLiteral("Opis")}));
    // The available list leaves out what is already chosen: 18 fields in all less the 2 chosen
    // make 16. A new code, which has none chosen, shows all 18 further down.
    EXPECT_EQ(w->Wszystkie(0).size(), 16);
    // The copy menu never lists the current warehouse.
    ASSERT_EQ(w->MenuKopiowania()->actions().size(), 1);
    EXPECT_EQ(w->MenuKopiowania()->actions().first()->text(), QStringLiteral("2. Hurtownia Łódź"));

    // True switches the window to issue codes. Warehouse 1 has none yet, so what appears after the
    // copy can have come only from warehouse 2.
    w->UstawTryb(true);
    EXPECT_EQ(ds->recordCount(), 0);
    w->KopiujKody(2);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(dialogs.first().contains(QStringLiteral("z wybranego magazynu (2)")));
    EXPECT_EQ(ds->recordCount(), 1) << "the issue code of warehouse 2 was copied";
    // The original 101 plus both codes of warehouse 2, though the window shows only the issue
    // code. The copy does not stop at the kind on view.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tslKodyDok WHERE Nr_Mag = 1")), 3);

    // A new code: defaults, function rules, definitions moved between the lists and saved.
    w->UstawTryb(false);
    w->Navigator()->BtnClick(navbADD);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Rodzaj")).asInteger(), 1);
    EXPECT_EQ(w->Wszystkie(0).size(), 18);
    set(ds, "KodDok", 120);
    set(ds, "Symbol", QStringLiteral("PZ"));
    set(ds, "Nazwa", QStringLiteral("Zakup krajowy"));
    // The two functions are chosen one after the other to tell set rules from kept values.
    // Function 16 turns numbering on and price filling off; function 1 turns price filling on and
    // leaves numbering as it found it.
    w->WybierzFunkcje(16);
    EXPECT_TRUE(ds->fieldByName(QStringLiteral("AutoNum")).asBoolean());
    EXPECT_FALSE(ds->fieldByName(QStringLiteral("WypelnicCenaZak")).asBoolean());
    w->WybierzFunkcje(1);
    EXPECT_TRUE(ds->fieldByName(QStringLiteral("WypelnicCenaZak")).asBoolean());
    EXPECT_TRUE(ds->fieldByName(QStringLiteral("AutoNum")).asBoolean()) << "the numbering stays as it was";
    // The box takes a mouse click once the function no longer locks it.
    auto* autoNum = w->findChild<TZorv_DBCheckBox*>(QStringLiteral("cbAutoNum"));
    ASSERT_NE(autoNum, nullptr);
    w->Pages()->setCurrentIndex(1);
    QTest::mouseClick(autoNum, Qt::LeftButton);
    EXPECT_FALSE(ds->fieldByName(QStringLiteral("AutoNum")).asBoolean());
    // The second click brings the value back, so the code is saved with numbering on.
    QTest::mouseClick(autoNum, Qt::LeftButton);
    EXPECT_TRUE(ds->fieldByName(QStringLiteral("AutoNum")).asBoolean());
    dialogs.clear();
    w->KopiujDefinicje(QStringLiteral("21x"));
    ASSERT_EQ(dialogs.size(), 1) << "a code typed as text is refused before any query";
    // A well-formed code that does not exist brings a message of its own. The list was not cleared
    // after the text case, so the count is now 2.
    w->KopiujDefinicje(QStringLiteral("999"));
    EXPECT_EQ(dialogs.size(), 2);
    w->KopiujDefinicje(QStringLiteral("111"));
    EXPECT_EQ(w->Wybrane(0), QStringList{QStringLiteral("Zamowienie")}) << "a code of another warehouse";
    // The first argument picks the section, 0 for the head and 1 for the foot; the second picks
    // the available list (false) or the chosen one (true).
    QListWidget* all = w->Lista(0, false);
    all->setCurrentRow(0);
    // The field name is kept as item data, and it is this name that gets saved. It is read before
    // the move, while the item is still in the list and current.
    const QString moved = all->currentItem()->data(Qt::UserRole).toString();
    w->PrzeniesPole(all, w->Lista(0, true));
    QListWidget* chosen = w->Lista(0, true);
    chosen->setCurrentRow(0);
    // The chosen list held Zamowienie and then the field just moved in. Sending the first one back
    // leaves the moved field alone, so the head is saved as that one name and its comma.
    w->PrzeniesPole(chosen, all);
    w->Lista(1, false)->setCurrentRow(0);
    w->PrzeniesPole(w->Lista(1, false), w->Lista(1, true));
    w->Pages()->setCurrentIndex(2);
    Shot(w.get(), QStringLiteral("kody_dokumentow"));
    w->Navigator()->BtnClick(navbUPDATE);
    ASSERT_FALSE(ds->isEditing());
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT DefDokHead FROM tslKodyDok WHERE Nr_Mag = 1 AND KodDok = 120")).toString(),
        moved + QLatin1Char(','));
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT DefDokFoot FROM tslKodyDok WHERE Nr_Mag = 1 AND KodDok = 120")).toString(),
        QStringLiteral("IloscNetto,"));
}

TEST_F(MasterTest, ReadOnlyAccessStopsChangesOutsideTheNavigator) {
    auto w = open<TF_tsl_KodyDok>();
    // The access level is read from a window property, and 2 makes the window read-only. The
    // methods are called directly here, so the navigator's disabled buttons cannot be what stops
    // them: each method has to check the level itself.
    w->setProperty("AccessLevel", 2);
    w->KopiujKody(2);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(dialogs.first().contains(QStringLiteral("tylko do odczytu")) || dialogs.first() == "MSGBOX_2");
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tslKodyDok WHERE Nr_Mag = 1")), 0);
    auto f = open<TF_tbl_FormatIndeksu>();
    f->setProperty("AccessLevel", 2);
    f->NazwaPola()->setText(QStringLiteral("Grupa"));
    f->Zapisz();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblFormatIndeksu")), 0);
}

TEST_F(MasterTest, FormatWindowSavesPositionsAndPaintsThem) {
    auto w = open<TF_tbl_FormatIndeksu>();
    w->WybierzPole(16);
    w->NazwaPola()->setText(QStringLiteral("Kolejny"));
    w->Szerokosc()->setText(QStringLiteral("5"));
    // The code format ends at position 18, so a number starting at 16 has room for 18 - 16 + 1 = 3
    // digits. The 5 typed here would reach position 20 and is cut down to 3.
    w->SprawdzSzerokosc();
    EXPECT_EQ(w->Szerokosc()->text(), QStringLiteral("3"));
    w->Zapisz();
    EXPECT_EQ(count(QStringLiteral("SELECT AutoNumPrecyzja FROM tblFormatIndeksu WHERE ID = 16")), 3);
    EXPECT_TRUE(w->Przycisk(17)->toolTip().startsWith(QStringLiteral("Pole liczby automatycznego numeru")));
    w->Szerokosc()->setText(QStringLiteral("2"));
    w->SprawdzSzerokosc();
    EXPECT_EQ(w->Szerokosc()->text(), QStringLiteral("0")) << "its own span counts as an overlap";
    w->WybierzPole(1);
    // Buttons is a set of bits, one for each button, so this says that exit is the only one on
    // offer. List values belong to a saved position, and position 1 has not been saved yet.
    EXPECT_EQ(w->Navigator()->Buttons(), TZorvNavButtons(1u << navbEXIT)) << "no values before the position exists";
    w->NazwaPola()->setText(QStringLiteral("Rodzaj"));
    // No width means a position that takes its values from a list and carries no number.
    w->Szerokosc()->clear();
    w->Zapisz();
    w->Navigator()->BtnClick(navbADD);
    set(w->DataSet(), "Wartosc", QStringLiteral("A"));
    set(w->DataSet(), "Nazwa", QStringLiteral("Artykuł"));
    w->Navigator()->BtnClick(navbUPDATE);
    EXPECT_TRUE(w->Przycisk(1)->font().bold());
    // The hint is made of the position's name and then one line for each value with its name, and
    // every line ends with a carriage return and a line feed.
    EXPECT_EQ(w->Przycisk(1)->toolTip(), QStringLiteral("Rodzaj\r\nA: Artykuł\r\n"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblFormatIndeksuLista WHERE IDPole = 1")), 1);

    // The spans are framed above their buttons: 16..18, and a span of one at position 5 as a 2-pixel mark.
    w->WybierzPole(5);
    w->NazwaPola()->setText(QStringLiteral("Znacznik"));
    w->Szerokosc()->setText(QStringLiteral("1"));
    w->Zapisz();
    // Lets the pending layout and paint events run, so that the frames and button positions
    // measured below are the current ones.
    QApplication::processEvents();
    TRamkiSpanow* ramki = w->RamkiSpanow();
    const QList<QRect> r = ramki->Ramki();
    ASSERT_EQ(r.size(), 2);
    // The frames lie behind the buttons, over the same panel.
    auto inFrames = [&](int p, const QPoint& at) {
        // The buttons and the frames do not contain one another, so a point goes up from the
        // button to the shared parent and from there down into the frame widget's own coordinates.
        return ramki->mapFrom(ramki->parentWidget(), w->Przycisk(p)->mapTo(ramki->parentWidget(), at));
    };
    auto middle = [&](int p) { return inFrames(p, w->Przycisk(p)->rect().center()); };
    const int buttonsTop = inFrames(5, QPoint(0, 0)).y();
    // A frame runs from the middle of its first button to the middle of its last. For a span of
    // one these are the same point and the width would be 0, so a mark 2 pixels wide is drawn
    // instead. Frames start 8 pixels above the buttons.
    EXPECT_EQ(r[0], QRect(middle(5).x(), buttonsTop - 8, 2, 20));
    EXPECT_EQ(r[1], QRect(middle(16).x(), buttonsTop - 8, middle(18).x() - middle(16).x(), 20));
    // Drawn in the span colour where the frame's top runs between two buttons, and nowhere over a position
    // without a span.
    const QImage shot = ramki->grab().toImage();
    const QRgb span = WinColor(0x004080FF).rgb();
    // Looks one pixel above and below the expected top edge as well, so the check does not hang on
    // how thick the line is or how it is rounded.
    auto spanAt = [&](int x) {
        for (int y = buttonsTop - 9; y <= buttonsTop - 7; ++y)
            if (shot.pixel(x, y) == span)
                return true;
        return false;
    };
    EXPECT_TRUE(spanAt(middle(17).x()));
    EXPECT_FALSE(spanAt(middle(10).x()));
    Shot(w.get(), QStringLiteral("format_indeksu"));
}

TEST_F(MasterTest, GroupedFormatIsTheSameWindowOverGroups) {
    // Built by hand because this form of the window needs a definition passed to its constructor,
    // so the test also has to show it and wait for it to appear.
    auto w = std::make_unique<TF_tbl_FormatIndeksu>(FormatIndeksuDef(TFormatKlucz::Grupa));
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Format indeksu ZSLP"));
    EXPECT_EQ(w->objectName(), QStringLiteral("F_tbl_FormatIndeksuZSLP"));
    // The grouped form has no positions and so no spans to frame; code that shares the window has
    // to reckon with a null here.
    EXPECT_EQ(w->RamkiSpanow(), nullptr);
    // The four groups of a forestry code are there; no group chosen, no list.
    QStringList groups;
    for (int i = 0; i < w->Grupy()->count(); ++i)
        groups << w->Grupy()->itemText(i);
    EXPECT_EQ(groups, (QStringList{QStringLiteral("GATUNEK"), QStringLiteral("GRUBOSC"), QStringLiteral("KLASA"),
                                   QStringLiteral("SORTYMENT")}));
    EXPECT_FALSE(w->DataSet()->active());
    EXPECT_EQ(w->Navigator()->Buttons(), TZorvNavButtons(1u << navbEXIT));

    w->WybierzGrupe(QStringLiteral("GATUNEK"));
    EXPECT_EQ(w->NazwaPola()->text(), QStringLiteral("Gatunek"));
    w->Navigator()->BtnClick(navbADD);
    set(w->DataSet(), "Wartosc", QStringLiteral("SO"));
    set(w->DataSet(), "WartoscNazwa", QStringLiteral("Sosna"));
    set(w->DataSet(), "RodzajDrewna", QStringLiteral("I"));
    w->Navigator()->BtnClick(navbUPDATE);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblFormatIndeksuZSLPLista WHERE Grupa = 'GATUNEK' "
                                   "AND Wartosc = 'SO'")),
              1);
    // Each group has its own list: the value just saved under GATUNEK must not show up here.
    w->WybierzGrupe(QStringLiteral("KLASA"));
    EXPECT_EQ(w->DataSet()->recordCount(), 0);

    // Renaming: an empty name and a read-only user change nothing.
    auto* zapisz = w->findChild<QPushButton*>(QStringLiteral("btnZapisz"));
    ASSERT_NE(zapisz, nullptr);
    // The blanks around the name are dropped before it is saved, as the stored text shows. A name
    // of blanks alone therefore counts as empty and is refused below.
    w->NazwaPola()->setText(QStringLiteral("  Klasa jakości "));
    QTest::mouseClick(zapisz, Qt::LeftButton);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Nazwa FROM tblFormatIndeksuZSLP WHERE Grupa = 'KLASA'")).toString(),
              QStringLiteral("Klasa jakości"));
    dialogs.clear();
    w->NazwaPola()->setText(QStringLiteral("   "));
    QTest::mouseClick(zapisz, Qt::LeftButton);
    EXPECT_EQ(dialogs.size(), 1);
    w->setProperty("AccessLevel", 2);
    w->NazwaPola()->setText(QStringLiteral("Inna"));
    QTest::mouseClick(zapisz, Qt::LeftButton);
    // One message came from the empty name and a second from the read-only level. The stored name
    // is still the one from the only save that was allowed.
    EXPECT_EQ(dialogs.size(), 2);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Nazwa FROM tblFormatIndeksuZSLP WHERE Grupa = 'KLASA'")).toString(),
              QStringLiteral("Klasa jakości"));
    // The grouped format does not feed the position format the item window reads.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblFormatIndeksu")), 0);
    Shot(w.get(), QStringLiteral("format_indeksu_zslp"));
}

TEST_F(MasterTest, FunctionNamesSetCodeAndDirections) {
    auto w = open<TF_tsl_FnDok>();
    EXPECT_EQ(w->ListaNazw()->count(), 16);
    // Frees code 7 so that it can be added again without a clash; the requery takes the deleted
    // row out of the dataset before the new one is begun.
    db().exec(QStringLiteral("DELETE FROM tslFunkcjeDok WHERE Kod = 7"));
    RequeryKeepRow(w->DataSet());
    w->Navigator()->BtnClick(navbADD);
    // The names start with their two-digit code, so the item is found by its beginning. Choosing
    // it fills the code and both direction flags, and the test sets none of them itself.
    w->WybierzNazwe(w->ListaNazw()->findText(QStringLiteral("07."), Qt::MatchStartsWith));
    EXPECT_EQ(w->DataSet()->fieldByName(QStringLiteral("Kod")).asInteger(), 7);
    EXPECT_FALSE(w->DataSet()->fieldByName(QStringLiteral("P")).asBoolean());
    EXPECT_TRUE(w->DataSet()->fieldByName(QStringLiteral("R")).asBoolean());
    w->Navigator()->BtnClick(navbUPDATE);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tslFunkcjeDok WHERE Kod = 7 AND R AND NOT P")), 1);
}

TEST_F(MasterTest, GroupPickerReadsAndWritesTheMask) {
    auto dict = open<TF_tsl_Grupy>();
    EXPECT_EQ(dict->DataSet()->recordCount(), 0) << "empty until a table is chosen";
    dict->WybierzTabele(QStringLiteral("Indeksy własne"));
    // One row for each bit of a 64-bit mask, numbered 0 to 63.
    EXPECT_EQ(dict->DataSet()->recordCount(), 64);
    // A weight is 2 to the power of its bit, the last one too, never shown negative.
    dict->DataSet()->last();
    // The weight of bit 63 is 2 to the power of 63, one more than a signed 64-bit integer can
    // hold. It has to be shown as unsigned, otherwise it would come out negative.
    EXPECT_EQ(dict->DataSet()->fieldByName(QStringLiteral("Waga")).displayText(),
              QStringLiteral("9223372036854775808"));
    dict->DataSet()->first();
    dict->Navigator()->BtnClick(navbEDIT);
    set(dict->DataSet(), "Opis", QStringLiteral("Promocja"));
    dict->Navigator()->BtnClick(navbUPDATE);
    dict->DataSet()->last();
    dict->Navigator()->BtnClick(navbEDIT);
    set(dict->DataSet(), "Opis", QStringLiteral("Wyprzedaż"));
    dict->Navigator()->BtnClick(navbUPDATE);

    auto item = open<TF_tbl_KartOp>();
    TDataSet* ds = item->KartOpDataSet();
    TF_SelectGrupy picker;
    // The named groups are offered, and a nameless one only while the value holds it (bit 2 of 5): nothing the
    // value holds is lost, and 61 nameless groups are no choice to read through.
    picker.Ustaw(QStringLiteral("tblKartOp"), nullptr, false, 5);
    ASSERT_EQ(picker.Lista()->topLevelItemCount(), 3);
    picker.resize(420, 520);
    picker.show();
    Shot(&picker, QStringLiteral("wybierz_grupy"));
    Shot(dict.get(), QStringLiteral("grupy"));
    QStringList shown;
    for (int i = 0; i < 3; ++i)
        shown << picker.Lista()->topLevelItem(i)->text(0) + QLatin1Char(' ') + picker.Lista()->topLevelItem(i)->text(1);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("0 Promocja"), QStringLiteral("2 "), QStringLiteral("63 Wyprzedaż")}));
    EXPECT_EQ(picker.Lista()->topLevelItem(2)->text(2), QStringLiteral("9223372036854775808"));
    EXPECT_EQ(picker.Lista()->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(picker.Lista()->topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(picker.Lista()->topLevelItem(2)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(picker.Wynik(), 5) << "the nameless group the value holds is kept";
    item->Navigator()->BtnClick(navbEDIT);
    set(ds, "Grupy", 5);
    // With a dataset the value comes from the row's Grupy field and not from the last argument.
    // Had the 0 been used, nameless group 2 would be missing and there would be no third row to
    // tick.
    picker.Ustaw(QStringLiteral("tblKartOp"), ds, true, 0);
    picker.Lista()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    picker.Lista()->topLevelItem(2)->setCheckState(0, Qt::Checked);
    picker.Zamknij();
    // Unticking bit 0 turns 5 into 4, and ticking bit 63 adds the sign bit. In a signed column
    // that reads as the smallest 64-bit value plus 4, so a negative number is a valid mask here.
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Grupy")).asInteger(), std::numeric_limits<qint64>::min() + 4);
    EXPECT_EQ(item->GroupLabel(), QStringLiteral("Wybrane"));
    item->Navigator()->BtnClick(navbUPDATE);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Grupy FROM tblKartOp WHERE Indeks = 'CUKIER-007'")).toLongLong(),
              std::numeric_limits<qint64>::min() + 4);
    // A picker over a row in browse state changes nothing.
    picker.Ustaw(QStringLiteral("tblKartOp"), ds, true, 0);
    picker.Lista()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    picker.Zamknij();
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Grupy")).asInteger(), std::numeric_limits<qint64>::min() + 4);
}

TEST_F(MasterTest, AssortmentTreeEditsPicksAndKeepsItemPaths) {
    auto w = open<TF_tsl_Asortyment>();
    // The tree is a single instance shared by the windows that use it, so what is set on it here
    // would still be there for the next user.
    TMyAsortTree* tree = TMyAsortTree::Instance();
    EXPECT_TRUE(tree->PanelVisible()) << dialogs.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(tree->Model()->rowCount(), 1);
    TDataSet* ds = w->DataSet();
    ASSERT_TRUE(FindRowByValue(ds, QStringLiteral("Asortyment"), 2));
    // Runs the scroll handler explicitly, so the window has taken in row 2 before the add; the new
    // subordinate node is placed under that row.
    ds->AfterScroll(*ds);
    w->Navigator()->BtnClick(navbADD);
    EXPECT_TRUE(w->Typ()->isEnabled());
    w->UstawTyp(QStringLiteral("PODRZĘDNY"));
    set(ds, "Nazwa", QStringLiteral("Mąki razowe"));
    w->Navigator()->BtnClick(navbUPDATE);
    ASSERT_FALSE(ds->isEditing());
    // A path lists the ancestors and leaves out the node itself: the new node under 2, which lies
    // under 1, gets both their numbers, padded to eight digits and each closed by a backslash. The
    // name path is built in the same way.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tslAsortyment WHERE Nazwa = 'Mąki razowe' AND "
                                   "AsortRecPath = '00000001\\00000002\\' AND "
                                   "AsortNamePath = 'Artykuły spożywcze\\Mąki\\'")),
              1);
    const int id = count(QStringLiteral("SELECT Asortyment FROM tslAsortyment WHERE Nazwa = 'Mąki razowe'"));
    EXPECT_TRUE(tree->Model()->indexOfId(id).isValid()) << "the tree reloads after a save";

    // Renaming the root carries the new name to the items.
    ASSERT_TRUE(FindRowByValue(ds, QStringLiteral("Asortyment"), 1));
    w->Navigator()->BtnClick(navbEDIT);
    // The kind of a node can be chosen only while it is being added; on an existing node the
    // choice is locked.
    EXPECT_FALSE(w->Typ()->isEnabled());
    set(ds, "Nazwa", QStringLiteral("Żywność"));
    w->Navigator()->BtnClick(navbUPDATE);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT AsortNamePath FROM tblKartOp WHERE Indeks = 'MAKA-001'")).toString(),
              QStringLiteral("Żywność\\"));

    // The picker hands the node to its receiver with the caller's tag; no node, no pick.
    TNodeData got;
    // Writes into a local variable by reference, so the receiver has to be taken off the shared
    // tree before the test ends, as the last line does.
    tree->OnSelect = [&](TMyAsortTree*, const TNodeData& n) { got = n; };
    tree->HidePanel();
    // The 2 is the caller's own tag. It has nothing to do with a node number and comes back
    // unchanged in the picked data, so that one receiver can serve several callers.
    tree->ShowTree(nullptr, 2);
    tree->SelectById(id);
    QTest::keyClick(tree->Tree(), Qt::Key_Return);
    EXPECT_EQ(got.Asortyment, id);
    EXPECT_EQ(got.Tag, 2);
    EXPECT_EQ(got.AsortNamePath, QStringLiteral("Żywność\\Mąki\\"));
    EXPECT_TRUE(tree->PanelVisible()) << "the dictionary window keeps the panel";
    tree->Tree()->setCurrentIndex(QModelIndex());
    // Resetting the record first makes the check meaningful: -1 is what an empty record holds, so
    // finding it after Choose shows that the receiver was not called.
    got = TNodeData();
    tree->Choose();
    EXPECT_EQ(got.Asortyment, -1);
    tree->Tree()->expandAll();
    Shot(w.get(), QStringLiteral("asortyment_okno"));
    Shot(tree->Panel(), QStringLiteral("asortyment_drzewo"));
    tree->OnSelect = nullptr;
}

// A tree made while no main window stood (by a tool, or a test before) gives way to one docked in the main window
// made since, where the item window shows it beside the area.
TEST_F(MasterTest, TheMainWindowMadeAfterTheTreeGetsItsOwn) {
    // The test is about order, so it must begin with no main window. The first call to Instance
    // then has nothing to dock in and makes a tree that stands alone.
    ASSERT_EQ(F_MDI, nullptr);
    QWidget* alone = TMyAsortTree::Instance()->Panel();
    ASSERT_NE(alone, nullptr);
    harness->MainWindow(true);
    // Instance has to be asked again: the pointer taken earlier belongs to the tree that has been
    // given up and is not used from here on.
    QWidget* docked = TMyAsortTree::Instance()->Panel();
    ASSERT_NE(docked, nullptr);
    EXPECT_TRUE(F_MDI->isAncestorOf(docked));
}

// A new database without demonstration data: the administrator makes the first warehouse, its codes and an item.
TEST_F(MasterTest, FirstWarehouseOfANewDatabaseIsMadeInTheseWindows) {
    // Items go before warehouses. The assortment tree is kept, so the item made at the end can
    // still be placed under node 1.
    db().execScript(QStringLiteral("DELETE FROM tblKartOp; DELETE FROM tslMagazyn;"));
    {
        auto w = open<TF_tsl_Magazyn>();
        EXPECT_EQ(w->DataSet()->recordCount(), 0);
        w->Navigator()->BtnClick(navbADD);
        set(w->DataSet(), "Nr_Mag", 1);
        set(w->DataSet(), "Nazwa", QStringLiteral("Magazyn główny"));
        set(w->DataSet(), "Miasto", QStringLiteral("Gniezno"));
        set(w->DataSet(), "IDKraju", QStringLiteral("PL"));
        w->Navigator()->BtnClick(navbUPDATE);
        ASSERT_FALSE(w->DataSet()->isEditing());
    }
    // The codes window works on the current warehouse, so the new one is made current before that
    // window is opened.
    G().CurrentMag = 1;
    {
        auto w = open<TF_tsl_KodyDok>();
        // One receipt code and one issue code, each added in its own mode with the function that
        // goes with it. The mode is set before the add, so the new row starts with the right kind.
        for (const auto& [rozchod, kod, symbol, fn] :
             {std::tuple{false, 101, "PZ", 1}, std::tuple{true, 201, "WZ", 2}}) {
            w->UstawTryb(rozchod);
            w->Navigator()->BtnClick(navbADD);
            set(w->DataSet(), "KodDok", kod);
            set(w->DataSet(), "Symbol", QString::fromLatin1(symbol));
            set(w->DataSet(), "Nazwa", QStringLiteral("Kod %1").arg(kod));
            w->WybierzFunkcje(fn);
            // A new code is numbered by the database; choosing its function keeps that.
            w->Navigator()->BtnClick(navbUPDATE);
            ASSERT_FALSE(w->DataSet()->isEditing()) << kod;
        }
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tslKodyDok WHERE Nr_Mag = 1 AND AutoNum")), 2);
    auto item = open<TF_tbl_KartOp>();
    item->Navigator()->BtnClick(navbADD);
    TDataSet* ds = item->KartOpDataSet();
    set(ds, "WK", 1);
    set(ds, "Indeks", QStringLiteral("PIERWSZY"));
    set(ds, "Nazwa", QStringLiteral("Pierwszy towar"));
    set(ds, "JM", QStringLiteral("szt"));
    set(ds, "VAT", QStringLiteral("23"));
    // The node is a root, so both of its paths are empty.
    item->AsortPicked(TNodeData{1, QStringLiteral("Artykuły spożywcze"), QString(), QString()});
    item->Navigator()->BtnClick(navbUPDATE);
    ASSERT_FALSE(ds->isEditing());
    Shot(item.get(), QStringLiteral("indeksy"));
    // A receipt under the new code gets its number from the database.
    db().execScript(QStringLiteral("INSERT INTO tblOkresySpraw (Symbol, DataOd, DataDo, Domyslny) VALUES "
                                   "('R', date_trunc('year', current_date), current_date + 1, true);"));
    // The document goes in with number 0 and the database replaces it with 1, the first under this
    // code. The period inserted above covers today and is the default one; the query below reads
    // the number itself, not a count of rows.
    db().exec(QStringLiteral("INSERT INTO tblDokTrans (Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta) "
                             "VALUES (1, 101, 0, now(), 5, 'ZŁ')"));
    EXPECT_EQ(count(QStringLiteral("SELECT Nr_dokum FROM tblDokTrans WHERE Nr_Mag = 1")), 1);
}

} // namespace

// A position the database refuses (a span past the last position) keeps what was typed, says it is not saved, and
// closing asks before dropping it; a saved position closes without a question.
TEST_F(MasterTest, FormatWindowARefusedPositionIsKeptAndClosingAsks) {
    auto w = open<TF_tbl_FormatIndeksu>();
    w->WybierzPole(16);
    w->NazwaPola()->setText(QStringLiteral("Kolejny"));
    // The width check is not called this time, so the 5 reaches the database, which refuses it:
    // the number would run to position 20 and the format ends at 18. What was typed must stay as
    // it is, not be cut to 3.
    w->Szerokosc()->setText(QStringLiteral("5"));
    dialogs.clear();
    w->findChild<QPushButton*>(QStringLiteral("btnZapisz"))->click();
    EXPECT_EQ(dialogs.size(), 1) << "the refusal is shown";
    EXPECT_TRUE(w->NotSavedShown());
    EXPECT_EQ(w->Szerokosc()->text(), QStringLiteral("5"));
    Shot(w.get(), QStringLiteral("format_nie_zapisano"));
    // With this reply to the question the window stays open, which close reports by returning
    // false, and the typed values are not lost.
    answer = 7;
    dialogs.clear();
    EXPECT_FALSE(w->close());
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(dialogs.first().contains(u"niezapisane zmiany"));
    answer = 6;
    // A width of 3 fills positions 16 to 18 exactly, so the same button now saves and the unsaved
    // mark goes away.
    w->Szerokosc()->setText(QStringLiteral("3"));
    w->findChild<QPushButton*>(QStringLiteral("btnZapisz"))->click();
    EXPECT_FALSE(w->NotSavedShown());
    dialogs.clear();
    // The message list was emptied just before, so its staying empty shows that the window closed
    // without asking and the reply set above was not needed.
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(u'|').toStdString();
}
