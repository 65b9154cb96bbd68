// The price, recipe, promotion and standard-price windows as real widgets over the test database.
#include "FU_Cennik.h"
#include "FU_DBNav.h"
#include "FU_RozwiniecieReceptury.h"
#include "FU_SelectIndeksyCennika.h"
#include "FU_ZmianaCenyEW.h"
#include "FU_tbl_Cennik.h"
#include "FU_tbl_KartOp.h"
#include "FU_tbl_KartSeria.h"
#include "FU_tbl_PM_Prognoza.h"
#include "FU_tbl_RecepturySzcz.h"
#include "FU_tsl_Kolory.h"
#include "FU_tsl_Promocje.h"
#include "FU_tsl_SkladoweIndeksu.h"
#include "MasterFixture.h"
#include "U_DataSet.h"
#include "U_Globals.h"
#include "U_MyDB.h"
#include "U_NavButtons.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

using namespace kalvero;
using kalvero::test::MasterTest;

namespace {

// A null field becomes a negative amount, which none of the prices expected here equals, so a
// missing price fails the comparison with a readable value.
Currency money(TDataSet* ds, const char* field) {
    return ds->fieldByName(QString::fromLatin1(field)).asCurrency().value_or(Currency::fromUnits(-1));
}

// Expected amounts are given as text, so a figure such as 12.31 never passes through a double and
// picks up a binary rounding error.
Currency C(const char* s) {
    return Currency::parse(QString::fromLatin1(s));
}

// Adds a small price list to what MasterTest sets up. The tests count rows exactly, so each one
// relies on starting from this seed with no rows left by another test; further rows a test needs
// are inserted at its own start.
class CenyWindowsTest : public MasterTest {
protected:
    void SetUp() override {
        // Must come first: the prices below belong to MAKA-001 and CUKIER-007, which this script
        // does not insert itself.
        MasterTest::SetUp();
        // WODA-01 deliberately gets the non-numeric rate 'zw' and no price, while the other two
        // items get one central price each, with the gross at 23 %: 4.00 gives 4.92 and 3.50 gives
        // 4.305, stored as 4.31. ON CONFLICT covers only the currencies, which may already be
        // there.
        db().execScript(QStringLiteral(R"(
            INSERT INTO tslVAT (VAT) VALUES ('zw');
            INSERT INTO tslWaluta (IDWaluty, Nazwa) VALUES ('ZŁ', 'złoty'), ('EUR', 'euro') ON CONFLICT DO NOTHING;
            INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT, Aktualizacja) VALUES
                (1, 'WODA-01', 'Woda źródlana', 1, '', 'szt', 'zw', '2025-12-01');
            INSERT INTO tblCennik (UID, Typ, WK, Indeks, WazneOd, CenaZbytuNetto, CenaZbytuBrutto, Waluta) VALUES
                ('{C-1}', 'Centralny', 1, 'MAKA-001', '2026-01-01', 4.00, 4.92, 'ZŁ'),
                ('{C-2}', 'Centralny', 1, 'CUKIER-007', '2026-01-01', 3.50, 4.31, 'ZŁ');
        )"));
    }
};

// The price list of one item: opened on an item, a new row couples net and gross at the item's rate, a client row
// without its client is refused and a central row is saved.
TEST_F(CenyWindowsTest, PriceListOfOneItem) {
    auto w = open<TF_tbl_Cennik>();
    ASSERT_TRUE(w->ShowItemPrices(1, QStringLiteral("MAKA-001")));
    TDataSet* ds = w->Ceny();
    EXPECT_EQ(ds->recordCount(), 1);
    EXPECT_EQ(w->Status(), QStringLiteral("OK"));
    // Buttons() is a bit mask with one bit per navigator button, so the button's number has to be
    // shifted before it is tested.
    EXPECT_TRUE(w->Navigator()->Buttons() & (1 << navbADD));

    // The new row takes its item code from the item being shown and its currency as a default; the
    // test fills in neither.
    w->Navigator()->BtnClick(navbADD);
    ASSERT_EQ(ds->state(), DataSetState::Insert);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Indeks")).asString(), QStringLiteral("MAKA-001"));
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Waluta")).asString(), QStringLiteral("ZŁ"));
    // No client is given with this type, which is what makes the first save below fail.
    ds->fieldByName(QStringLiteral("Typ")).setValue(QStringLiteral("Dla klienta"));
    // At 23 % the gross is 12.31 whether the net is first rounded to 10.01 (12.3123) or used as it
    // stands (12.30615). Cutting the net to 10.00 would give 12.30 and be caught here.
    ds->fieldByName(QStringLiteral("CenaZbytuNetto")).setValue(QStringLiteral("10.005"));
    EXPECT_EQ(money(ds, "CenaZbytuBrutto"), C("12.31"));
    // The coupling works backwards too: 123 / 1.23 = 100. Writing either price recalculates the
    // other, so the last one written decides both.
    ds->fieldByName(QStringLiteral("CenaZbytuBrutto")).setValue(QStringLiteral("123"));
    EXPECT_EQ(money(ds, "CenaZbytuNetto"), C("100"));
    // Margin mode: 100.00 over a purchase price of 80.00 is 20 %; a margin of 150 % gives 200.00.
    G().LiczycWStu = true;
    w->CenaZakupuEdit()->setText(QStringLiteral("80"));
    // PrzeliczMarze works from the purchase price box and the row's net: (100 - 80) / 100 = 20 %.
    // Counted as a mark-up on 80 the same prices would show 25.
    w->PrzeliczMarze();
    EXPECT_EQ(w->MarzaEdit()->text(), QStringLiteral("20"));
    w->MarzaEdit()->setText(QStringLiteral("150"));
    // The reverse step writes the net from the purchase price and the percentage. Dividing by 1 -
    // 1.5 would give a negative price; the expected 200 equals 80 × (1 + 1.5).
    w->CenaZMarzy();
    EXPECT_EQ(money(ds, "CenaZbytuNetto"), C("200"));

    w->Navigator()->BtnClick(navbUPDATE);
    // The one row counted is the seeded {C-1}; the refused row must not have reached the table.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblCennik WHERE Indeks = 'MAKA-001'")), 1)
        << "a client price needs its client";
    ds->fieldByName(QStringLiteral("Typ")).setValue(QStringLiteral("Centralny"));
    // The test does not depend on whether a refused save leaves the row open for editing; it
    // reopens the row only if needed, so that the corrected type can be saved.
    if (!ds->isEditing())
        ds->edit();
    w->Navigator()->BtnClick(navbUPDATE);
    // The gross of 246 = 200 × 1.23 shows that a net written by CenaZMarzy goes through the same
    // coupling as one typed by the user.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblCennik WHERE Indeks = 'MAKA-001' "
                                   "AND CenaZbytuNetto = 200 AND CenaZbytuBrutto = 246")),
              1);

    // An unknown item lists nothing and offers no Add.
    ASSERT_TRUE(w->ShowItemPrices(1, QStringLiteral("BRAK")));
    // ShowItemPrices returns true for an unknown code as well, so the status text and the missing
    // Add button are what tell the user. The dataset fetched at the start is still the one in use.
    EXPECT_EQ(ds->recordCount(), 0);
    EXPECT_EQ(w->Status(), QStringLiteral("Podany indeks nie istnieje"));
    EXPECT_FALSE(w->Navigator()->Buttons() & (1 << navbADD));
    Shot(w.get(), QStringLiteral("cennik_indeksu"));
}

// The price list names the margin column and box as the firm counts it (margin or mark-up), and Tab from the
// search button goes on into the price rows, before the editing page's boxes.
TEST_F(CenyWindowsTest, PriceListNamesTheMarginAsCountedAndTabsIntoTheRows) {
    for (const bool wStu : {true, false}) {
        SCOPED_TRACE(wStu);
        // Set before the window is opened, because the captions are checked straight after opening
        // with no refresh in between.
        G().LiczycWStu = wStu;
        auto w = open<TF_tbl_Cennik>();
        const QString marza = wStu ? QStringLiteral("Marża %") : QStringLiteral("Narzut %");
        EXPECT_EQ(w->Informacje()->headerItem()->text(2), marza);
        const QList<QLabel*> labels = w->findChildren<QLabel*>();
        // The label is found through its buddy, the margin box, so the check needs no object name
        // and also proves that the caption is tied to the right edit.
        const auto label =
            std::find_if(labels.begin(), labels.end(), [&](QLabel* l) { return l->buddy() == w->MarzaEdit(); });
        ASSERT_NE(label, labels.end());
        EXPECT_EQ((*label)->text(), marza);

        QWidget* next = w->findChild<QPushButton*>(QStringLiteral("btnSzukaj"))->nextInFocusChain();
        // The focus chain also holds widgets that Tab passes over, such as labels and containers.
        // Skipping those without the TabFocus bit leaves the widget that Tab would reach by
        // policy.
        while (!(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        EXPECT_EQ(next->objectName(), QStringLiteral("dbgCennik"));
    }
}

// The price-list editor: a card lists its items with their prices; Add needs a card; a "zw" item's gross equals its
// net; the picker changes the ticked rows by a percentage read with a comma and limited to 100.
TEST_F(CenyWindowsTest, PriceListEditorAndPicker) {
    auto w = open<TF_Cennik>();
    TDataSet* ds = w->Lista();
    w->Filtruj(true);
    EXPECT_FALSE(w->Navigator()->Buttons() & (1 << navbADD)) << "no card: nothing to add to";
    // The card is chosen by the number stored as item data, not by its position in the box, so the
    // order of the cards does not matter.
    w->KartaBox()->setCurrentIndex(w->KartaBox()->findData(1));
    w->Filtruj(true);
    ASSERT_TRUE(ds->active());
    // The three rows are MAKA-001, CUKIER-007 and WODA-01. The last has no price yet, so a list
    // built from price rows alone would show two.
    EXPECT_EQ(ds->recordCount(), 3) << "every item of the card, with or without prices";
    // "uk" occurs inside CUKIER but not in the other two items, so a search anywhere in the text
    // leaves one row.
    w->TekstEdit()->setText(QStringLiteral("uk"));
    w->Filtruj(false);
    EXPECT_EQ(ds->recordCount(), 1);
    w->OdPoczatku()->setChecked(true);
    w->Filtruj(false);
    EXPECT_EQ(ds->recordCount(), 0) << "\"uk\" does not start any code or name";
    w->TekstEdit()->clear();
    // Narrows the list to one item and reloads it by itself; no Filtruj call follows. The row is
    // there although the item has no price, which gives Add something to work on.
    w->UstawFiltrIndeksu(1, QStringLiteral("WODA-01"));
    ASSERT_EQ(ds->recordCount(), 1);

    w->Navigator()->BtnClick(navbADD);
    ASSERT_EQ(ds->state(), DataSetState::Insert);
    ds->fieldByName(QStringLiteral("Typ")).setValue(QStringLiteral("Centralny"));
    ds->fieldByName(QStringLiteral("CenaZbytuNetto")).setValue(QStringLiteral("2.50"));
    EXPECT_EQ(money(ds, "CenaZbytuBrutto"), C("2.50")) << "no VAT number counts as 0 %";
    w->Navigator()->BtnClick(navbUPDATE);
    EXPECT_EQ(
        count(QStringLiteral("SELECT count(*) FROM tblCennik WHERE Indeks = 'WODA-01' AND CenaZbytuBrutto = 2.5")), 1);
    Shot(w.get(), QStringLiteral("kartoteka_cen"));

    // Goes back to the whole card, because the picker below is given this window's current filter,
    // which was still narrowed to WODA-01.
    w->KartaBox()->setCurrentIndex(w->KartaBox()->findData(1));
    w->Filtruj(true);
    TF_SelectIndeksyCennika picker;
    picker.show();
    picker.PokazZmianeCen(w->Filtr());
    // Two seeded prices and the one just saved for WODA-01. Unlike the editor, the picker would
    // leave out an item that has no price.
    ASSERT_EQ(picker.Lista()->topLevelItemCount(), 3) << "price rows only";
    picker.Procent()->setText(QStringLiteral("150"));
    // Setting text from code does not emit editingFinished, so the signal is sent by hand to run
    // the limiting step: 150 becomes 100,0.
    picker.Procent()->editingFinished();
    EXPECT_EQ(picker.Procent()->text(), QStringLiteral("100,0"));
    picker.Procent()->setText(QStringLiteral("12,5"));
    // Column 3 holds the item code and column 0 the tick. Only MAKA-001 is ticked, so the other
    // prices serve as a control.
    for (int i = 0; i < picker.Lista()->topLevelItemCount(); ++i)
        if (picker.Lista()->topLevelItem(i)->text(3) == QLatin1String("MAKA-001"))
            picker.Lista()->topLevelItem(i)->setCheckState(0, Qt::Checked);
    picker.Wykonaj();
    // 4.00 × 1.125 = 4.50, and 4.50 × 1.23 = 5.535 is rounded up to 5.54. The unticked {C-2} has
    // to keep 3.50.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblCennik WHERE UID = '{C-1}' AND CenaZbytuNetto = 4.50 "
                                   "AND CenaZbytuBrutto = 5.54")),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblCennik WHERE UID = '{C-2}' AND CenaZbytuNetto = 3.50")), 1);
}

// A change of more rows than one call takes is still one transaction: a row refused in a later part (its price
// would overflow) leaves every price as it was, and is shown; without it every row changes by the percentage,
// rounded to the grosz, net and gross.
TEST_F(CenyWindowsTest, PriceChangeOfManyRowsIsAllOrNothing) {
    // The net follows from the number in the code (row 1: 1 % 97 + 0.05 = 1.05), so SQL can work
    // out every expected price again. The gross starts at 0, which tells an untouched row from a
    // changed one. Padding to five digits makes text order match number order, so the huge price
    // in Z05200 comes last.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT)
            SELECT 1, 'Z' || lpad(g::text, 5, '0'), 'zmiana ' || g, 1, '', 'szt', '23' FROM generate_series(1, 5200) g;
        INSERT INTO tblCennik (UID, Typ, WK, Indeks, WazneOd, CenaZbytuNetto, CenaZbytuBrutto, Waluta)
            SELECT '{Z-' || g || '}', 'Centralny', 1, 'Z' || lpad(g::text, 5, '0'), '2026-01-01',
                   CASE WHEN g = 5200 THEN 600000000000000 ELSE g % 97 + 0.05 END, 0, 'ZŁ'
              FROM generate_series(1, 5200) g;
    )"));
    // Leaves out Z05200, whose net does not follow the formula, so a full match is 5199 rows.
    const QString unchanged =
        QStringLiteral("SELECT count(*) FROM tblCennik WHERE Indeks LIKE 'Z%' AND Indeks <> 'Z05200' "
                       "AND CenaZbytuNetto = substr(Indeks, 2)::int % 97 + 0.05 AND CenaZbytuBrutto = 0");
    TF_SelectIndeksyCennika picker;
    picker.show();
    // The filter is built by hand instead of being taken from the price-list window. The pattern
    // Z% keeps the seeded items out of the list.
    FiltrCennika f;
    f.nrMag = 1;
    f.wk = 1;
    f.wzorzec = QStringLiteral("Z%");
    picker.PokazZmianeCen(f);
    ASSERT_EQ(picker.Lista()->topLevelItemCount(), 5200);
    // Doubling is harmless for the small prices but takes Z05200 from 600000000000000 to twice
    // that, which is refused.
    picker.Procent()->setText(QStringLiteral("100"));
    picker.WybierzWszystko();
    picker.Wykonaj();
    EXPECT_EQ(dialogs.size(), 1) << "the refusal is shown";
    // Rows handled before the refused one must be back at their old net with a gross of 0; a
    // commit after each part would lower this count.
    EXPECT_EQ(count(unchanged), 5199);
    ASSERT_EQ(picker.Lista()->topLevelItemCount(), 5200) << "the list is read again";
    // Row 1 still shows its old net of 1.05; doubled it would read 2,10.
    EXPECT_EQ(picker.Lista()->topLevelItem(0)->text(4), QStringLiteral("1,05"));

    picker.Procent()->setText(QStringLiteral("12,5"));
    picker.WybierzWszystko();
    // Index 5199 is the last of the 5200 rows, Z05200, because the list is ordered by code.
    // Unticking it removes the only row that was refused.
    picker.Lista()->topLevelItem(5199)->setCheckState(0, Qt::Unchecked);
    picker.Wykonaj();
    // Still the one dialog from the first run, so the second run showed none.
    EXPECT_EQ(dialogs.size(), 1);
    // The gross is taken from the net already rounded. Row 1: 1.05 × 1.125 = 1.18125, stored as
    // 1.18, then 1.18 × 1.23 = 1.4514, stored as 1.45.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblCennik WHERE Indeks LIKE 'Z%' "
                                   "AND CenaZbytuNetto = round((substr(Indeks, 2)::int % 97 + 0.05) * 1.125, 2) "
                                   "AND CenaZbytuBrutto = round(CenaZbytuNetto * 1.23, 2)")),
              5199);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblCennik WHERE Indeks = 'Z05200' "
                                   "AND CenaZbytuNetto = 600000000000000")),
              1);
}

// Promotions: a new promotion belongs to the current warehouse; an item's price after its discount is exact to the
// grosz and a new item counts its discount as summed with the client's other discounts.
TEST_F(CenyWindowsTest, PromotionsWindow) {
    auto w = open<TF_tsl_Promocje>();
    TDataSet* p = w->Promocje();
    w->Navigator()->BtnClick(navbADD);
    p->fieldByName(QStringLiteral("Nazwa")).setValue(QStringLiteral("Lato"));
    // The promotion is saved before the second page is opened, because its items hang on the saved
    // row and the title there shows its generated ID.
    w->Navigator()->BtnClick(navbUPDATE);
    // The test typed only the name; the warehouse, the active flag and the user must be filled in
    // along the way.
    ASSERT_EQ(count(QStringLiteral("SELECT count(*) FROM tslPromocje WHERE NrMag = 1 AND Aktywna "
                                   "AND Uzytkownik_mod = 'admin'")),
              1);
    w->Strony()->setCurrentIndex(1);
    // count() is used here simply to read one number, the ID, since its value is not known
    // beforehand.
    EXPECT_EQ(w->Tytul(),
              QStringLiteral("%1. Lato").arg(count(QStringLiteral("SELECT ID FROM tslPromocje WHERE Nazwa = 'Lato'"))));
    TDataSet* s = w->Pozycje();
    // The items have a navigator of their own, separate from the one that saves the promotion.
    w->NawigatorPozycji()->BtnClick(navbADD);
    ASSERT_EQ(s->state(), DataSetState::Insert);
    EXPECT_EQ(s->fieldByName(QStringLiteral("LiczenieRabatu")).asInteger(), 1);
    s->fieldByName(QStringLiteral("WK")).setValue(1);
    s->fieldByName(QStringLiteral("Indeks")).setValue(QStringLiteral("MAKA-001"));
    s->fieldByName(QStringLiteral("CenaBazowa")).setValue(QStringLiteral("200"));
    s->fieldByName(QStringLiteral("Rabat")).setValue(QStringLiteral("12.5"));
    // 200 × (1 - 0.125) = 175. The second pair below needs rounding: 0.99 × (1 - 0.3333) =
    // 0.660033, kept as 0.66.
    EXPECT_EQ(money(s, "CenaPoRabacie"), C("175"));
    s->fieldByName(QStringLiteral("CenaBazowa")).setValue(QStringLiteral("0.99"));
    s->fieldByName(QStringLiteral("Rabat")).setValue(QStringLiteral("33.33"));
    EXPECT_EQ(money(s, "CenaPoRabacie"), C("0.66"));
    w->NawigatorPozycji()->BtnClick(navbUPDATE);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tslPromocjeSzcz WHERE CenaPoRabacie = 0.66")), 1);
    Shot(w.get(), QStringLiteral("promocje"));
    // A discount above the whole price is refused: the stored price stays.
    w->NawigatorPozycji()->BtnClick(navbEDIT);
    s->fieldByName(QStringLiteral("Rabat")).setValue(QStringLiteral("150"));
    w->NawigatorPozycji()->BtnClick(navbUPDATE);
    // A refused save may or may not leave the row in edit mode; cancelling when it does drops the
    // 150 so that only the stored row is judged.
    if (s->isEditing())
        w->NawigatorPozycji()->BtnClick(navbCANCEL);
    EXPECT_EQ(
        count(QStringLiteral("SELECT count(*) FROM tslPromocjeSzcz WHERE CenaPoRabacie = 0.66 AND Rabat = 33.33")), 1);
}

// Recipe lines without a recipe offer no Add; the explosion viewer lists the materials level by level.
TEST_F(CenyWindowsTest, RecipeLinesAndExplosion) {
    // WODA-01 is a material of {R-1} and has its own recipe {R-2}, which gives the explosion a
    // second level. The Typ 1 line of {R-1} is there to show that the types are kept apart.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tblReceptury (UID, WK, Indeks, Nazwa, NaIlosc) VALUES ('{R-1}', 1, 'CUKIER-007', 'Syrop', 1),
            ('{R-2}', 1, 'WODA-01', 'Woda', 1);
        INSERT INTO tblRecepturySzcz (UID_MainTab, Typ, WK, Indeks, Ilosc) VALUES ('{R-1}', 0, 1, 'WODA-01', 2),
            ('{R-2}', 0, 1, 'MAKA-001', 0.5), ('{R-1}', 1, 1, 'MAKA-001', 1);
    )"));
    auto lines = open<TF_tbl_RecepturySzcz>();
    lines->Wczytaj();
    EXPECT_EQ(lines->MainDataSet()->recordCount(), 0);
    lines->UstawRecepture(QStringLiteral("{R-1}"), QStringLiteral("Syrop"));
    // {R-1} has one Typ 0 line and one Typ 1 line, so a list that mixed them would count 2. The
    // single line is WODA-01, the material with a recipe of its own.
    EXPECT_EQ(lines->MainDataSet()->recordCount(), 1);
    EXPECT_EQ(lines->MainDataSet()->fieldByName(QStringLiteral("Rec")).asString(), QStringLiteral("R"));
    lines->TypBox()->setCurrentIndex(2);
    // isHidden() reports whether the panel itself was hidden, whereas isVisible() would also
    // depend on its parents being shown.
    EXPECT_TRUE(lines->PanelStawki()->isHidden());
    EXPECT_TRUE(lines->PanelWydajnosci()->isHidden());
    lines->TypBox()->setCurrentIndex(1);
    EXPECT_EQ(lines->MainDataSet()->recordCount(), 1);
    EXPECT_FALSE(lines->PanelStawki()->isHidden());

    auto tree = open<TF_RozwiniecieReceptury>();
    tree->Pokaz(QStringLiteral("{R-1}"), 1, QStringLiteral("CUKIER-007"), QStringLiteral("Syrop"));
    // WODA-01 and, beneath it, MAKA-001. The Typ 1 line of {R-1} would make a third row.
    ASSERT_EQ(tree->Lista()->rowCount(), 2);
    // Trimmed so that the comparison does not depend on any indent in front of the code.
    EXPECT_EQ(tree->Lista()->item(1, 2)->text().trimmed(), QStringLiteral("MAKA-001"));
    // Quantities multiply down the levels: 2 of WODA-01 at 0.5 of MAKA-001 each is 1,000.
    EXPECT_EQ(tree->Lista()->item(1, 3)->text(), QStringLiteral("1,000"));
}

// The item window's pages: stock, recipes with their value, substitutes and foreign names follow the item.
TEST_F(CenyWindowsTest, ItemWindowPages) {
    db().execScript(QStringLiteral(R"(
        INSERT INTO tblReceptury (UID, WK, Indeks, Nazwa, NaIlosc) VALUES ('{R-1}', 1, 'CUKIER-007', 'Syrop', 1);
        INSERT INTO tblZamienniki (keyWK, keyIndeks, WK, Indeks, Ilosc, NaIlosc) VALUES (1, 'CUKIER-007', 1, 'MAKA-001', 2, 1);
    )"));
    // No item is chosen here. The recipe and the substitute both belong to CUKIER-007, so the
    // checks below hold only while the window opens on that item.
    auto w = open<TF_tbl_KartOp>();
    QTabWidget* pages = w->Pages();
    ASSERT_GE(pages->count(), 7);
    // Pages are found by their full caption, including the & of the keyboard shortcut. A caption
    // that is not found gives -1, and the tab widget then stays on its current page.
    auto page = [&](const QString& caption) {
        for (int i = 0; i < pages->count(); ++i)
            if (pages->tabText(i) == caption)
                return i;
        return -1;
    };
    pages->setCurrentIndex(page(QStringLiteral("&6. Receptury")));
    // The page's dataset is looked up by name only after the page has been selected, and must be
    // open by then.
    TDataSet* rec = MyDB->DataSet(QStringLiteral("q_Receptury"));
    ASSERT_TRUE(rec && rec->active());
    EXPECT_EQ(rec->recordCount(), 1);
    // The recipe was inserted without any lines, so both valuations are 0,00. Only the start of
    // the text is compared.
    EXPECT_TRUE(w->findChild<QLabel*>(QStringLiteral("lbWartoscReceptury"))
                    ->text()
                    .startsWith(QStringLiteral("Dla cen wg ostatnich dostaw: 0,00. Dla cen średnich w roku: 0,00")));
    Shot(w.get(), QStringLiteral("indeks_receptury"));
    pages->setCurrentIndex(page(QStringLiteral("&7. Zamienniki")));
    TDataSet* zam = MyDB->DataSet(QStringLiteral("q_Zamienniki"));
    ASSERT_TRUE(zam && zam->active());
    // The tblZamienniki row holds only codes and quantities, so the name has to be looked up from
    // the substitute's own item card.
    EXPECT_EQ(zam->fieldByName(QStringLiteral("NazwaIndeksu")).asString(), QStringLiteral("Mąka tortowa"));
    Shot(w.get(), QStringLiteral("indeks_zamienniki"));
    pages->setCurrentIndex(page(QStringLiteral("&5. Stany magazynowe")));
    auto* lines = w->findChild<QListWidget*>(QStringLiteral("lbSzczegoly"));
    ASSERT_TRUE(lines);
    lines->setCurrentRow(4);
    Shot(w.get(), QStringLiteral("indeks_stany"));
    pages->setCurrentIndex(page(QStringLiteral("&8. Nazwy obce")));
    Shot(w.get(), QStringLiteral("indeks_nazwy_obce"));
}

// The standard-price change with "magazyny" changes the current warehouse once, then the other fixed-price one.
TEST_F(CenyWindowsTest, StandardPriceChangeRunsEachWarehouseOnce) {
    // The UPDATE has no WHERE, so all warehouses get the same method. Document kind 116 is defined
    // for both warehouses, since the change writes a document of that kind in each.
    db().execScript(QStringLiteral(R"(
        UPDATE tslMagazyn SET MetodaRozchodu = 4;
        INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok) VALUES
            (1, 116, 'ZC', 'Zmiana ceny', 1, 16), (2, 116, 'ZC', 'Zmiana ceny', 1, 16);
    )"));
    auto w = open<TF_ZmianaCenyEW>();
    w->WKBox()->setCurrentIndex(w->WKBox()->findData(1));
    w->IndeksEdit()->setText(QStringLiteral("MAKA-001"));
    w->CenaEdit()->setText(QStringLiteral("3.456"));
    // The price is typed with a point and comes back rounded to two places with a comma: 3.456
    // becomes 3,46.
    w->NormalizujCene();
    EXPECT_EQ(w->CenaEdit()->text(), QStringLiteral("3,46"));
    w->Magazyny()->setChecked(true);
    w->Zmien();
    // Exactly one document each: a run that took the current warehouse again among the others
    // would leave two here.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblDokTrans WHERE KodDok = 116 AND Nr_Mag = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblDokTrans WHERE KodDok = 116 AND Nr_Mag = 2")), 1);
    EXPECT_EQ(w->Log().last(), QStringLiteral("Zakończone"));
    // Text that is not a number is cleared rather than kept, and the change button is disabled
    // with it.
    w->CenaEdit()->setText(QStringLiteral("abc"));
    w->NormalizujCene();
    EXPECT_TRUE(w->CenaEdit()->text().isEmpty());
    EXPECT_FALSE(w->ZmienButton()->isEnabled());
}

// Components: an item without components shows its share sum as 0 with four decimals.
TEST_F(CenyWindowsTest, ComponentsShareSum) {
    // The mode is shared static state returned by reference. It is set before the window opens and
    // put back at the end, so that later tests in the same process do not inherit it. The checks
    // between are EXPECTs, which do not leave the test early.
    TF_tsl_SkladoweIndeksu::TrybSkladowych() = true;
    auto w = open<TF_tsl_SkladoweIndeksu>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("SKŁADOWE INDEKSU"));
    EXPECT_EQ(w->SumaProcent(), QStringLiteral("0,0000 %"));
    TF_tsl_SkladoweIndeksu::TrybSkladowych() = false;
}

// The serial register finds a serial number's document and line in the current warehouse only; colours filter by
// symbol or name; the forecast tree lists the card files.
TEST_F(CenyWindowsTest, SerialNumbersColoursAndForecasts) {
    // Two receipts alike but for warehouse and quantity, each with one serial number. Line {L-1}
    // is for 2 pieces but has only SN-1 registered, which gives the 1 / 2 checked below.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok) VALUES (1, 101, 'PZ', 'Zakup', 1, 1),
            (2, 101, 'PZ', 'Zakup', 1, 1);
        INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta) VALUES
            ('{D-1}', 1, 101, 0, current_date, 5, 'ZŁ'), ('{D-2}', 2, 101, 0, current_date, 5, 'ZŁ');
        INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT,
                                     WybranaDostawaUID) VALUES
            ('{L-1}', '{D-1}', 1, 'MAKA-001', 2, 3, 3, '23', '{L-1}'),
            ('{L-2}', '{D-2}', 1, 'MAKA-001', 1, 3, 3, '23', '{L-2}');
        INSERT INTO tblKartSeria (UID_DokTrans_P, UID_DokTransSzcz, NrSeryjnyWlasny) VALUES
            ('{D-1}', '{L-1}', 'SN-1'), ('{D-2}', '{L-2}', 'SN-2');
        INSERT INTO tslKolory (NrKoloru, Nazwa) VALUES ('K01', 'Czerwony'), ('K02', 'Zielony'), ('R07', 'Bordo');
    )"));
    auto s = open<TF_tbl_KartSeria>();
    s->Szukaj(QStringLiteral("sn-2"));
    EXPECT_TRUE(s->LiniaUID().isEmpty()) << "received in another warehouse";
    // The spaces around the number must be ignored by the search, as they are when a number is
    // typed in further down.
    s->Szukaj(QStringLiteral(" SN-1 "));
    EXPECT_EQ(s->DokumentUID(), QStringLiteral("{D-1}"));
    EXPECT_EQ(s->LiniaUID(), QStringLiteral("{L-1}"));
    EXPECT_EQ(s->MainDataSet()->fieldByName(QStringLiteral("NrSeryjnyWlasny")).asString(), QStringLiteral("SN-1"));
    EXPECT_EQ(s->IloscLabel()->text(), QStringLiteral("Ilość: 1 / 2"));
    // The chosen line is navy with white text; the serial edits take their colours while focused.
    auto* linie = s->findChild<QTableWidget*>(QStringLiteral("dbgLinie"));
    ASSERT_TRUE(linie);
    EXPECT_EQ(linie->item(0, 1)->text(), QStringLiteral("3,00")) << "the line's price with the decimal comma";
    // The Active group is asked for by name, so the result does not depend on whether the test
    // window really has the focus.
    EXPECT_EQ(linie->palette().color(QPalette::Active, QPalette::Highlight), QColor(0, 0, 128));
    EXPECT_EQ(linie->palette().color(QPalette::Active, QPalette::HighlightedText), QColor(Qt::white));
    // Opens a new row so that the text typed into the serial edits has somewhere to go.
    s->Navigator()->BtnClick(navbADD);
    const struct {
        const char* edit;
        QColor focused;
    } edits[] = {{"edNrSeryjnyWlasny", QColor(210, 245, 255)}, {"edNrSeryjnyDostawcy", QColor(255, 234, 247)}};
    for (const auto& e : edits) {
        auto* ed = s->findChild<QLineEdit*>(QString::fromLatin1(e.edit));
        ASSERT_TRUE(ed) << e.edit;
        // Focus events are sent straight to the edit, so the test does not need the window system
        // to grant focus. sendEvent delivers at once and does not take ownership, so the events
        // can live on the stack.
        QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
        QApplication::sendEvent(ed, &in);
        EXPECT_EQ(ed->palette().color(QPalette::Base), e.focused) << e.edit;
        ed->setText(QStringLiteral(" SN-9 "));
        // setText does not emit textEdited, so the signal is sent by hand to make the text count
        // as typed.
        emit ed->textEdited(ed->text());
        QApplication::sendEvent(ed, &out);
        EXPECT_EQ(ed->palette().color(QPalette::Base), QColor(Qt::white)) << e.edit;
    }
    // The number reaches the field without its spaces. The row is then cancelled, so SN-9 is never
    // stored.
    EXPECT_EQ(s->MainDataSet()->fieldByName(QStringLiteral("NrSeryjnyWlasny")).asString(), QStringLiteral("SN-9"));
    s->Navigator()->BtnClick(navbCANCEL);
    Shot(s.get(), QStringLiteral("kartoteka_serii"));

    auto k = open<TF_tsl_Kolory>();
    k->FiltrEdit()->setText(QStringLiteral("0"));
    k->Filtruj();
    // All three symbols, K01, K02 and R07, contain a 0.
    EXPECT_EQ(k->MainDataSet()->recordCount(), 3);
    k->FiltrEdit()->setText(QStringLiteral("on"));
    k->Filtruj();
    EXPECT_EQ(k->MainDataSet()->recordCount(), 2) << "Czerwony and Zielony by name";

    auto p = open<TF_tbl_PM_Prognoza>();
    // The card files come from the base fixture; this test adds none.
    EXPECT_EQ(p->Drzewo()->topLevelItemCount(), 2);
    EXPECT_EQ(p->BiezacaWK(), 1);
}

} // namespace
