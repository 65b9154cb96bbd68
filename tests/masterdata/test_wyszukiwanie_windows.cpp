// Item codes of recipe lines and promotion items found by code or name on Enter, and the recipe lines' sorting.
#include "FU_DBNav.h"
#include "FU_Search.h"
#include "FU_tbl_Cennik.h"
#include "FU_tbl_KartOp.h"
#include "FU_tbl_RecepturySzcz.h"
#include "FU_tsl_Promocje.h"
#include "FU_tsl_SkladoweIndeksu.h"
#include "MasterFixture.h"
#include "U_DataSet.h"
#include "U_IndeksSzukaj.h"
#include "U_KartOpPages.h"
#include "ZorvDBEditListBox.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

using namespace kalvero;
using kalvero::test::MasterTest;

namespace {

// Adds to the base data what the searches need: MAKA-002 in card 1, MAKA-USL in card 2, and recipe
// {R-1} without lines. The tests then pick a search mode from the menu, send Enter to a code edit
// and check what reached the field of the line being edited.
class SzukanieTest : public MasterTest {
protected:
    void SetUp() override {
        MasterTest::SetUp();
        // MAKA-USL sits in card 2 on purpose: a search in card 1 that ignored the card would find
        // it too and break the expected counts. MAKA-002 is the one added row whose name contains
        // "żytnia", so a search for that word gives a single match.
        db().execScript(QStringLiteral(R"(
            INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT) VALUES
                (1, 'MAKA-002', 'Mąka żytnia', 2, '', 'kg', '23'), (2, 'MAKA-USL', 'Mielenie mąki', 1, '', 'kg', '23');
            INSERT INTO tblReceptury (UID, WK, Indeks, Nazwa, NaIlosc) VALUES ('{R-1}', 1, 'CUKIER-007', 'Syrop', 1);
        )"));
    }
    // Types into the code edit of the line being edited and presses Enter; the line's code afterwards.
    static void enter(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        // setText replaces the whole text, so a case does not build on what the previous one left
        // in the edit.
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
};

// One table of cases serves both the recipe lines and the promotion items, so the two windows are
// held to the same search rules.
struct SearchCase {
    int choice; // 1 by code, 2 by name
    const char* typed;
    // Expected size of Znalezione() after Enter; it is checked even when no code is put in.
    int found;
    const char* code; // the line's code afterwards; empty when not put in
};

// Matching is by part of the text and ignores case: "cukier-0" finds CUKIER-007, which is then put
// in the line. "maka" matches MAKA-001 and MAKA-002, so there are two results and no code is
// expected. Were "%" taken as a pattern it would match codes of the card, while the case expects
// 0.
const SearchCase kCases[] = {
    {2, "żytnia", 1, "MAKA-002"},     {1, "maka", 2, ""}, // two codes of card 1, the one of card 2 not among them
    {1, "cukier-0", 1, "CUKIER-007"}, {2, "brak", 0, ""}, {1, "%", 0, ""}, // a wildcard is a plain character
};

} // namespace

TEST_F(SzukanieTest, RecipeLineCodeIsFoundByCodeOrNameOnEnter) {
    auto w = open<TF_tbl_RecepturySzcz>();
    w->UstawRecepture(QStringLiteral("{R-1}"), QStringLiteral("Syrop"));
    auto* edit = w->findChild<QLineEdit*>(QStringLiteral("edIndeks"));
    ASSERT_TRUE(edit);
    TDataSet* ds = w->MainDataSet();
    for (const SearchCase& c : kCases) {
        SCOPED_TRACE(c.typed);
        // Each case works on a new line and cancels it at the end, so no case sees the code put in
        // by the one before and nothing is stored.
        w->Navigator()->BtnClick(navbADD);
        // The card has to be in the line before Enter, as the search keeps to that card: "maka"
        // gives 2 here, not 3.
        ds->fieldByName(QStringLiteral("WK")).setValue(1);
        // The menu entry sets what the next Enter searches by, so it is triggered before the text
        // is entered.
        w->Szukanie()->Menu()->Choice(c.choice)->trigger();
        enter(edit, QString::fromUtf8(c.typed));
        EXPECT_EQ(w->Szukanie()->Znalezione().size(), c.found);
        // An empty expected code skips this check; such cases are judged by the number found
        // alone.
        if (*c.code) {
            EXPECT_EQ(ds->fieldByName(QStringLiteral("Indeks")).asString(), QString::fromLatin1(c.code));
        }
        w->Navigator()->BtnClick(navbCANCEL);
    }
}

TEST_F(SzukanieTest, RecipeLinesSortByTheClickedTitle) {
    auto w = open<TF_tbl_RecepturySzcz>();
    w->UstawRecepture(QStringLiteral("{R-1}"), QStringLiteral("Syrop"));
    // The recipe has no lines yet, so sorting must answer with a message instead of touching the
    // list.
    w->SortujWg(0);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs.first(), QStringLiteral("Nie ma żadnych rekordów do sortowania!"));
    db().exec(QStringLiteral("INSERT INTO tblRecepturySzcz (UID_MainTab, Typ, WK, Indeks, Ilosc) VALUES "
                             "('{R-1}', 0, 1, 'MAKA-001', 1), ('{R-1}', 0, 1, 'MAKA-002', 2)"));
    // The two lines went in by SQL, past the dataset, which shows them only after a reload.
    w->Wczytaj();
    TDataSet* ds = w->MainDataSet();
    ASSERT_EQ(ds->recordCount(), 2);
    // The column is looked up by its title, so the test does not depend on the order of columns;
    // -1 left after the loop means the title is missing.
    int col = -1;
    for (int c = 0; c < w->Grid()->model()->columnCount(); ++c)
        if (w->Grid()->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Indeks"))
            col = c;
    ASSERT_GE(col, 0);
    // Reads the codes in the dataset's own row order, which is what the sorting is expected to
    // change.
    auto codes = [&] {
        QStringList out;
        for (int r = 0; r < ds->recordCount(); ++r)
            out << ds->valueAt(r, ds->fieldByName(QStringLiteral("Indeks")).index()).toString();
        return out;
    };
    // The same column sorted again turns the order round: ascending, descending, ascending. The
    // lines were inserted in ascending order already, so it is the second call that proves the
    // sorting works.
    w->SortujWg(col);
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("MAKA-001"), QStringLiteral("MAKA-002")}));
    w->SortujWg(col);
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("MAKA-002"), QStringLiteral("MAKA-001")}));
    w->SortujWg(col);
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("MAKA-001"), QStringLiteral("MAKA-002")}));
    // Still the one message from the empty list: sorting with rows present says nothing.
    EXPECT_EQ(dialogs.size(), 1);
    MasterTest::Shot(w.get(), QStringLiteral("receptury_szczegoly"));
}

TEST_F(SzukanieTest, PromotionItemCodeIsFoundByCodeOrNameOnEnter) {
    auto w = open<TF_tsl_Promocje>();
    w->Navigator()->BtnClick(navbADD);
    w->Promocje()->fieldByName(QStringLiteral("Nazwa")).setValue(QStringLiteral("Jesień"));
    // The promotion is saved before its items are added, so the items belong to a row that is
    // already stored.
    w->Navigator()->BtnClick(navbUPDATE);
    w->Strony()->setCurrentIndex(1);
    auto* edit = w->findChild<QLineEdit*>(QStringLiteral("edIndeks"));
    ASSERT_TRUE(edit);
    TDataSet* s = w->Pozycje();
    for (const SearchCase& c : kCases) {
        SCOPED_TRACE(c.typed);
        // Items have a navigator of their own; the window's main one works on the promotion.
        w->NawigatorPozycji()->BtnClick(navbADD);
        s->fieldByName(QStringLiteral("WK")).setValue(1);
        w->Szukanie()->Menu()->Choice(c.choice)->trigger();
        enter(edit, QString::fromUtf8(c.typed));
        EXPECT_EQ(w->Szukanie()->Znalezione().size(), c.found);
        if (*c.code) {
            EXPECT_EQ(s->fieldByName(QStringLiteral("Indeks")).asString(), QString::fromLatin1(c.code));
        }
        w->NawigatorPozycji()->BtnClick(navbCANCEL);
    }
}

TEST_F(SzukanieTest, ComponentsOfferOnlyTheIssueCodesOfTheirWarehouse) {
    // Warehouse 1 gets an issue code 301 and a receipt code 101, and only 301 may be offered.
    // Warehouse 2 has two issue codes, and warehouse 3 has none, so its list must come out empty.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok) VALUES
            (1, 301, 'RW', 'Rozchód', 2, 2), (1, 101, 'PZ', 'Przyjęcie', 1, 1), (2, 302, 'RW', 'Rozchód', 2, 2),
            (2, 303, 'WZ', 'Wydanie', 2, 2);
        INSERT INTO tslSkladoweIndeksu (ID, WK, Indeks, RodzajWydruku, Wydajnosc) VALUES (1, 1, 'CUKIER-007', 1, 100);
        INSERT INTO tslMagazyn (Nr_Mag, Nazwa, Miasto, MetodaRozchodu) VALUES (3, 'Bez rozchodów', 'Łódź', 1)
            ON CONFLICT DO NOTHING;
    )"));
    // The mode is shared by the class and is set before the window is opened; the title checked
    // below confirms which mode it came up in.
    TF_tsl_SkladoweIndeksu::TrybSkladowych() = false;
    auto w = open<TF_tsl_SkladoweIndeksu>();
    ASSERT_EQ(w->windowTitle(), QStringLiteral("RECEPTURA"));
    w->Strony()->setCurrentIndex(1);
    TDataSet* parts = w->Szczegoly();
    auto* nav = w->findChild<TZorv_DBNav*>(QStringLiteral("DBNavSzczegoly"));
    ASSERT_TRUE(nav);
    nav->BtnClick(navbADD);
    EXPECT_TRUE(w->KodyDoWyboru().isEmpty()) << "no warehouse, no codes";
    const struct {
        int mag;
        QStringList codes;
    } cases[] = {{1, {QStringLiteral("301")}}, {2, {QStringLiteral("302"), QStringLiteral("303")}}, {3, {}}};
    auto* magBox = w->findChild<QComboBox*>(QStringLiteral("dblcNrMag"));
    ASSERT_TRUE(magBox);
    for (const auto& c : cases) {
        // The user picks the warehouse in the box, which writes the component's field.
        auto* box = qobject_cast<TZorv_DBLookupComboBox*>(magBox);
        ASSERT_TRUE(box);
        box->setKeyValue(c.mag);
        // QComboBox emits activated only for a choice made by the user, so after setting the value
        // in code the signal has to be sent by hand.
        emit box->activated(box->currentIndex());
        // Polls with the event loop running, so a list refilled a moment later still passes.
        QTRY_COMPARE(w->KodyDoWyboru(), c.codes);
        EXPECT_EQ(parts->fieldByName(QStringLiteral("Nr_mag")).asInteger(), c.mag);
    }
    // The component's code is found by name on Enter too.
    parts->fieldByName(QStringLiteral("WK")).setValue(1);
    // The loop ended on warehouse 3, which has no codes, so the component is put back to warehouse
    // 1 and its code 301 before saving.
    parts->fieldByName(QStringLiteral("Nr_mag")).setValue(1);
    parts->fieldByName(QStringLiteral("KodDok")).setValue(301);
    w->SzukanieSzczegolu()->Menu()->Choice(2)->trigger();
    enter(w->findChild<QLineEdit*>(QStringLiteral("edIndeksSzcz")), QStringLiteral("żytnia"));
    EXPECT_EQ(parts->fieldByName(QStringLiteral("Indeks")).asString(), QStringLiteral("MAKA-002"));
    parts->fieldByName(QStringLiteral("Ilosc")).setValue(2);
    nav->BtnClick(navbUPDATE);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tslSkladoweIndeksuSzcz WHERE Indeks = 'MAKA-002' AND "
                                   "Nr_mag = 1 AND KodDok = 301")),
              1);
    MasterTest::Shot(w.get(), QStringLiteral("skladowe_receptura"));
}

TEST_F(SzukanieTest, SubstitutesTakeACardFromTheListAndACodeFoundOnEnter) {
    auto w = open<TF_tbl_KartOp>();
    // The item loaded here owns the substitutes: its code is the one expected in keyIndeks after
    // the save, though the test never enters it there.
    w->LoadMainTab(QStringLiteral("SELECT * FROM tblKartOp WHERE WK = 1 AND Indeks = 'CUKIER-007'"), false);
    auto* pages = w->findChild<TKartOpPages*>();
    ASSERT_TRUE(pages);
    // Pages count from 0, so index 6 is the tab numbered 7; the title check catches a page
    // inserted before it.
    w->Pages()->setCurrentIndex(6);
    ASSERT_EQ(w->Pages()->tabText(6), QStringLiteral("&7. Zamienniki"));
    TDataSet* zam = pages->Zamienniki();
    auto* nav = w->findChild<TZorv_DBNav*>(QStringLiteral("DBNavZamienniki"));
    auto* wk = w->findChild<QComboBox*>(QStringLiteral("dblcZamWK"));
    ASSERT_TRUE(nav && wk);
    EXPECT_EQ(wk->count(), 2) << "the two cards";
    nav->BtnClick(navbADD);
    zam->fieldByName(QStringLiteral("WK")).setValue(1);
    pages->SzukanieZamiennika()->Menu()->Choice(2)->trigger();
    enter(w->findChild<QLineEdit*>(QStringLiteral("edZamIndeks")), QStringLiteral("żytnia"));
    EXPECT_EQ(zam->fieldByName(QStringLiteral("Indeks")).asString(), QStringLiteral("MAKA-002"));
    zam->fieldByName(QStringLiteral("Ilosc")).setValue(2);
    zam->fieldByName(QStringLiteral("NaIlosc")).setValue(1);
    nav->BtnClick(navbUPDATE);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblZamienniki WHERE keyIndeks = 'CUKIER-007' AND "
                                   "Indeks = 'MAKA-002'")),
              1);
    Shot(w.get(), QStringLiteral("indeks_zamienniki_szukanie"));
    // A code missing from the substitute's card is cleared on leaving.
    nav->BtnClick(navbADD);
    zam->fieldByName(QStringLiteral("WK")).setValue(1);
    // MAKA-USL does exist, but in card 2. With card 1 in the line it counts as missing, which
    // shows that the check goes by card and code together.
    zam->fieldByName(QStringLiteral("Indeks")).setValue(QStringLiteral("MAKA-USL"));
    // Called directly in place of moving the focus out of the edit.
    pages->SprawdzZamiennik();
    EXPECT_TRUE(zam->fieldByName(QStringLiteral("Indeks")).isNull());
    nav->BtnClick(navbCANCEL);

    // A recipe is given for the product's unit or for its kilogram.
    auto* typ = w->findChild<QComboBox*>(QStringLiteral("dblcTypJM"));
    ASSERT_TRUE(typ);
    QStringList units;
    for (int i = 0; i < typ->count(); ++i)
        units << typ->itemText(i);
    EXPECT_EQ(units, (QStringList{QStringLiteral("JM wyrobu"), QStringLiteral("kg wyrobu")}));
}

TEST_F(SzukanieTest, PriceListTakesTheItemFoundInItsCard) {
    TF_Search& search = harness->Search();
    auto w = open<TF_tbl_Cennik>();
    // The button opens the shared search window with the price list's card already filled in.
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnSzukaj")), Qt::LeftButton);
    ASSERT_TRUE(search.isVisible());
    EXPECT_EQ(search.GetKeyValue(QStringLiteral("WK")), QStringLiteral("1")) << "the chosen card is fixed";
    search.SetKeyValue(QStringLiteral("Nazwa"), QStringLiteral("żytnia"), false);
    search.DoSearch(true);
    ASSERT_EQ(search.Result()->recordCount(), 1);
    search.hide();
    // The focus goes to the code edit once the search window is hidden and this one is active
    // again; the found code is expected to appear there without being typed.
    w->activateWindow();
    w->IndeksEdit()->setFocus();
    QTRY_COMPARE(w->IndeksEdit()->text(), QStringLiteral("MAKA-002"));
    EXPECT_EQ(w->IndeksEdit()->text(), QStringLiteral("MAKA-002"));
}

TEST_F(SzukanieTest, RecipeLinesOutOfStockStandOut) {
    // Only MAKA-002 is to be marked: warehouse 1 holds 0.4 of it, and the 50 in warehouse 2 do not
    // help. SOL has 1 in stock and its line asks for 3, yet it is not marked, so the amount in the
    // recipe line is not what decides.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT) VALUES
            (1, 'SOL', 'Sól', 1, '', 'kg', '23');
        INSERT INTO tblKartStanB (UID_MainTab, Nr_Mag, WK, Indeks, Data_wystawienia, PR) VALUES
            ('{D1}', 1, 1, 'MAKA-001', now(), 5), ('{D2}', 1, 1, 'MAKA-002', now(), 0.4),
            ('{D3}', 1, 1, 'SOL', now(), 1), ('{D4}', 2, 1, 'MAKA-002', now(), 50);
        INSERT INTO tblRecepturySzcz (UID_MainTab, Typ, WK, Indeks, Ilosc) VALUES
            ('{R-1}', 0, 1, 'MAKA-001', 1), ('{R-1}', 0, 1, 'MAKA-002', 2), ('{R-1}', 0, 1, 'SOL', 3);
    )"));
    auto w = open<TF_tbl_RecepturySzcz>();
    w->resize(640, 640);
    w->UstawRecepture(QStringLiteral("{R-1}"), QStringLiteral("Syrop"));
    TDataSet* ds = w->MainDataSet();
    ASSERT_EQ(ds->recordCount(), 3);
    const struct {
        const char* indeks;
        bool brak;
    } cases[] = {{"MAKA-001", false}, {"MAKA-002", true}, {"SOL", false}};
    // Rows are matched by code, so the order in which the lines load does not matter.
    for (const auto& c : cases)
        for (int r = 0; r < ds->recordCount(); ++r)
            if (ds->valueAt(r, ds->fieldByName(QStringLiteral("Indeks")).index()).toString() ==
                QLatin1String(c.indeks)) {
                EXPECT_EQ(w->BrakNaStanie(r), c.brak) << c.indeks;
                if (c.brak) {
                    // The colour reaches the screen on a row that is not the current one.
                    w->Grid()->setCurrentIndex(w->Grid()->model()->index(r == 0 ? 1 : 0, 0));
                    // The cell must be scrolled into view and the pending events handled before
                    // the grab, or the picture might not contain it as finally drawn.
                    w->Grid()->scrollTo(w->Grid()->model()->index(r, 1));
                    QApplication::processEvents();
                    const QImage cells = w->Grid()->viewport()->grab().toImage();
                    const QRect rect = w->Grid()->visualRect(w->Grid()->model()->index(r, 1));
                    // The sample is taken just inside the cell's right edge at half its height,
                    // clear of the border.
                    EXPECT_EQ(cells.pixelColor(rect.right() - 2, rect.center().y()),
                              TF_tbl_RecepturySzcz::KolorBraku());
                }
            }
    MasterTest::Shot(w.get(), QStringLiteral("receptury_braki"));
}
