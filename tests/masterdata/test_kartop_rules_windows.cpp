// The item window's rules a review found loose: the classification symbol its VAT rate asks for, and copying
// another item's data into a saved item.
#include "FU_DBNav.h"
#include "FU_KopiujIndeks.h"
#include "FU_Search.h"
#include "FU_tbl_KartOp.h"
#include "MasterFixture.h"
#include "U_DataSet.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

using namespace kalvero;
using kalvero::test::MasterTest;

namespace {

// Writes straight to the data set's field, without typing into an editor.
void put(TDataSet* ds, const char* field, const QVariant& v) {
    ds->fieldByName(QString::fromLatin1(field)).setValue(v);
}

} // namespace

TEST_F(MasterTest, ItemWithoutTheSymbolItsVatRateNeedsIsRefusedOnSave) {
    // The last case uses this symbol, so it is put into the dictionary before the window opens.
    db().exec(QStringLiteral("INSERT INTO tslKWIU (KWiU, Nazwa) VALUES ('10.61.21', 'Mąka')"));
    auto w = open<TF_tbl_KartOp>();
    w->LoadMainTab(QStringLiteral("SELECT * FROM tblKartOp WHERE WK = 1 AND Indeks = 'MAKA-001'"), false);
    TDataSet* ds = w->KartOpDataSet();
    TZorv_DBNav* nav = w->Navigator();
    // Rate 8 needs a symbol, and blanks count as none; rate 23 does without. The order matters:
    // the case that stores rate 8 comes last, because the refused cases expect no row with that
    // rate.
    const struct {
        const char* vat;
        const char* kwiu;
        bool saved;
    } cases[] = {{"8", "", false}, {"8", "  ", false}, {"23", "", true}, {"8", "10.61.21", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.vat) + " '" + c.kwiu + "'");
        dialogs.clear();
        nav->BtnClick(navbEDIT);
        ASSERT_TRUE(ds->isEditing());
        put(ds, "VAT", QString::fromLatin1(c.vat));
        // An empty string becomes a null value, while two spaces are written as they are, so both
        // kinds of missing symbol are tried.
        put(ds, "KWiU", *c.kwiu ? QVariant(QString::fromLatin1(c.kwiu)) : QVariant());
        nav->BtnClick(navbUPDATE);
        EXPECT_EQ(!ds->isEditing(), c.saved);
        EXPECT_EQ(dialogs.size(), c.saved ? 0 : 1);
        if (!c.saved) {
            EXPECT_TRUE(dialogs.value(0).contains(QStringLiteral("PKWiU"))) << dialogs.value(0).toStdString();
            // The refusal has to come before anything reaches the table, so the stored item must
            // not have the new rate.
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblKartOp WHERE Indeks = 'MAKA-001' AND VAT = '8'")),
                      0);
            Shot(w.get(), QStringLiteral("indeks_wymagane_pkwiu"));
            // A refused row is still in edit. Cancelling brings back the stored data, so the next
            // case can start its own edit.
            nav->BtnClick(navbCANCEL);
        }
        // Checks the table and not just the window: one row with the rate after a save, none after
        // a refusal.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblKartOp WHERE Indeks = 'MAKA-001' AND VAT = ?"),
                        {QString::fromLatin1(c.vat)}),
                  c.saved ? 1 : 0);
    }
}

TEST_F(MasterTest, CopyingAnotherItemIntoASavedItemKeepsItsKeyAndUid) {
    // Gives the source item values beyond its name, so that the copy can be proved on a text and
    // on a number.
    db().exec(
        QStringLiteral("UPDATE tblKartOp SET Opis = 'Do wypieków', Zapas_Min = 12.5 WHERE Indeks = 'CUKIER-007'"));
    auto w = open<TF_tbl_KartOp>();
    w->LoadMainTab(QStringLiteral("SELECT * FROM tblKartOp WHERE WK = 1 AND Indeks = 'MAKA-001'"), false);
    TDataSet* ds = w->KartOpDataSet();
    // Kept from before the copy, because the row must still carry this UID after it.
    const QString uid = ds->fieldByName(QStringLiteral("UID")).asString();
    w->Navigator()->BtnClick(navbEDIT);
    ASSERT_TRUE(ds->isEditing());
    Tf_KopiujIndeks dlg(w.get());
    dlg.Setup(1, QLatin1Char('I'), QString(), ds);
    dlg.KodEdit()->setText(QStringLiteral("CUKIER-007"));
    // Sprawdz looks up the typed code, and Kopiuj then fills the data set handed to Setup. Nothing
    // is in the table until the navigator saves.
    dlg.Sprawdz();
    ASSERT_TRUE(dlg.Kopiuj());
    // The target keeps its own key and UID and takes over the name. Copying the key as well would
    // make the row collide with the source item.
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Indeks")).asString(), QStringLiteral("MAKA-001"));
    EXPECT_EQ(ds->fieldByName(QStringLiteral("UID")).asString(), uid);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Nazwa")).asString(), QStringLiteral("Cukier biały"));
    w->Navigator()->BtnClick(navbUPDATE);
    EXPECT_FALSE(ds->isEditing());
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(QLatin1Char('|')).toStdString();
    // Asking by the old UID proves that the existing row was changed in place, and not replaced by
    // a new one with the same code.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblKartOp WHERE Indeks = 'MAKA-001' AND UID = ? AND "
                                   "Nazwa = 'Cukier biały' AND Opis = 'Do wypieków' AND Zapas_Min = 12.5"),
                    {uid}),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblKartOp")), 2) << "no row added, none lost";

    // A new item still gets a UID of its own while the source's data comes in.
    w->Navigator()->BtnClick(navbADD);
    const QString fresh = ds->fieldByName(QStringLiteral("UID")).asString();
    Tf_KopiujIndeks dlg2(w.get());
    dlg2.Setup(1, QLatin1Char('I'), QString(), ds);
    dlg2.KodEdit()->setText(QStringLiteral("CUKIER-007"));
    dlg2.Sprawdz();
    ASSERT_TRUE(dlg2.Kopiuj());
    EXPECT_NE(ds->fieldByName(QStringLiteral("UID")).asString(), uid);
    // On an unsaved row the copy sets yet another UID, different from the one present right after
    // Add. Code that remembers the UID before copying would hold a stale value.
    EXPECT_NE(ds->fieldByName(QStringLiteral("UID")).asString(), fresh);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Nazwa")).asString(), QStringLiteral("Cukier biały"));
    // The added row was there just for this check and is dropped without being saved.
    w->Navigator()->BtnClick(navbCANCEL);
}

TEST_F(MasterTest, ItemPagesCarryTheirCaptions) {
    auto w = open<TF_tbl_KartOp>();
    // The ampersand marks the shortcut key of a tab in Qt. The order matters as well, since other
    // tests reach pages by index, such as 3 for the documents and 4 for the stock.
    const char* const captions[] = {"&1. Asortyment",       "&2. Opis",      "&3. Opakowania", "&4. Dokumenty opisowe",
                                    "&5. Stany magazynowe", "&6. Receptury", "&7. Zamienniki", "&8. Nazwy obce"};
    // Stops the test on a different page count, because the loop below reads the pages by
    // position.
    ASSERT_EQ(w->Pages()->count(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(w->Pages()->tabText(i), QString::fromUtf8(captions[i])) << i;
}

TEST_F(MasterTest, CopyDialogFindsTheSourceThroughTheSearchWindow) {
    // This item's name also contains the searched word, but it sits on card 2. If the search
    // ignored the card it would find two rows instead of one.
    db().exec(QStringLiteral("INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT) VALUES "
                             "(2, 'CUKIER-USL', 'Cukier usługa', 1, '', 'kg', '23')"));
    TF_Search& search = harness->Search();
    Tf_KopiujIndeks dlg;
    // No target data set is given, so this dialog is used just for finding and checking the
    // source.
    dlg.Setup(1, QLatin1Char('I'), QString(), nullptr);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(dlg.ZnajdzButton()->text(), QStringLiteral("Znajdź"));
    QTest::mouseClick(dlg.ZnajdzButton(), Qt::LeftButton);
    ASSERT_TRUE(search.isVisible());
    EXPECT_EQ(search.GetKeyValue(QStringLiteral("WK")), QStringLiteral("1")) << "the dialog's card is fixed";
    search.SetKeyValue(QStringLiteral("Nazwa"), QStringLiteral("cukier"), false);
    search.DoSearch(true);
    ASSERT_EQ(search.Result()->recordCount(), 1) << "only the items of card 1";
    search.hide();
    // The code found by the search is picked up once the dialog is active again, which goes
    // through the event loop. The check below therefore retries until the text arrives or the time
    // runs out.
    dlg.activateWindow();
    dlg.KodEdit()->setFocus();
    QTRY_VERIFY((dlg.KodEdit()->text()) == (QStringLiteral("CUKIER-007")));
    EXPECT_EQ(dlg.KodEdit()->text(), QStringLiteral("CUKIER-007"));
    // Checking the code enables the copy button and shows the item's name, so the user sees which
    // item will be copied.
    dlg.Sprawdz();
    EXPECT_TRUE(dlg.KopiujButton()->isEnabled());
    EXPECT_EQ(dlg.Info(), QStringLiteral("Cukier biały"));
    Shot(&dlg, QStringLiteral("kopiuj_indeks"));
    dlg.reject();
    // The harness owns the search window and it outlives the dialog, so a modality left behind
    // would affect whoever uses it next.
    EXPECT_EQ(search.windowModality(), Qt::NonModal) << "the search window is left as it was";
}

TEST_F(MasterTest, StockSummaryUsesTheDecimalComma) {
    // The amount is inserted before the window loads the item, so the summary must show it without
    // a refresh.
    db().exec(QStringLiteral("INSERT INTO tblKartStanB (UID_MainTab, Nr_Mag, WK, Indeks, Data_wystawienia, PR) "
                             "VALUES ('{D1}', 1, 1, 'MAKA-001', now(), 12.5)"));
    auto w = open<TF_tbl_KartOp>();
    w->LoadMainTab(QStringLiteral("SELECT * FROM tblKartOp WHERE WK = 1 AND Indeks = 'MAKA-001'"), false);
    w->Pages()->setCurrentIndex(4);
    auto* stan = w->findChild<QLabel*>(QStringLiteral("lbStan"));
    ASSERT_TRUE(stan);
    // Quantities have three decimals and the price two, so 12.5 is shown as 12,500. Sums without
    // any rows show as zero and not as empty text.
    EXPECT_EQ(stan->text(), QStringLiteral(" Stan: 12,500, aktualna cena: 0,00, zamówienie: 0,000, oczekujące: 0,000"));
}

// Saving a colour's stock on the item's stock page: every way it ends without writing says why, and the typed value
// is never dropped in silence, not even when another user removed the row meanwhile.
TEST_F(MasterTest, TheStockDetailSaveSaysWhyItWroteNothing) {
    // Kept as a string because the row is inserted again after the case that deletes it.
    const QString kolor = QStringLiteral("INSERT INTO tblKartPom (Nr_Mag, WK, Indeks, Data_wystawienia, WKP, Symbol, "
                                         "Ilosc, Uzytkownik) VALUES (1, 1, 'MAKA-001', current_date, 'K', 'ZIELONY', "
                                         "5, 'test')");
    db().exec(kolor);
    auto w = open<TF_tbl_KartOp>();
    w->LoadMainTab(QStringLiteral("SELECT * FROM tblKartOp WHERE WK = 1 AND Indeks = 'MAKA-001'"), false);
    w->Pages()->setCurrentIndex(4);
    auto* linie = w->findChild<QListWidget*>(QStringLiteral("lbSzczegoly"));
    auto* tabela = w->findChild<QTableWidget*>(QStringLiteral("dbgSzczegoly"));
    auto* stan = w->findChild<QLineEdit*>(QStringLiteral("edStan"));
    auto* zapisz = w->findChild<QPushButton*>(QStringLiteral("btnZapiszStan"));
    ASSERT_TRUE(linie && tabela && stan && zapisz);
    // The details of this line list the item's colours, and the inserted one is the only row. The
    // current cell is then cleared, so that the first case starts with nothing chosen.
    linie->setCurrentRow(6);
    ASSERT_EQ(tabela->rowCount(), 1);
    tabela->setCurrentCell(-1, -1);
    // A row of -1 leaves the table without a choice. No text in said means that the save must
    // succeed silently, and no text in stored means that the row no longer exists.
    struct Case {
        int row;
        const char* typed;
        bool removed;
        const char* said;
        const char* stored;
    } cases[] = {
        {-1, "3", false, "Wybierz pozycję", "5"},
        {0, "x", false, "musi być liczbą", "5"},
        {0, "3", true, "już nie ma", nullptr},
        {0, "4,5", false, nullptr, "4.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.clear();
        if (c.row >= 0)
            tabela->setCurrentCell(c.row, 0);
        stan->setText(QString::fromUtf8(c.typed));
        // The row is deleted after it was chosen and the value typed, but before the save, as
        // another user might do. The window still shows it and has to find out while saving.
        if (c.removed)
            db().exec(QStringLiteral("DELETE FROM tblKartPom WHERE Symbol = 'ZIELONY'"));
        zapisz->click();
        if (c.said) {
            ASSERT_EQ(dialogs.size(), 1);
            EXPECT_TRUE(dialogs.first().contains(QString::fromUtf8(c.said))) << dialogs.first().toStdString();
        } else {
            EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(u'|').toStdString();
        }
        // trim_scale drops trailing zeros, so the result does not depend on the column's scale:
        // 4.500 reads as "4.5". After the deletion the value is null and is compared as an empty
        // string.
        const QVariant v =
            db().scalar(QStringLiteral("SELECT trim_scale(Ilosc)::text FROM tblKartPom WHERE Symbol = 'ZIELONY'"));
        EXPECT_EQ(v.isNull() ? std::string() : v.toString().toStdString(), std::string(c.stored ? c.stored : ""));
        if (c.removed) {
            db().exec(kolor);
            linie->setCurrentRow(5);
            linie->setCurrentRow(6);
        }
    }
}

// A new item the database refuses stays whole to correct: the refused row comes back in edit with its key open to
// typing, so the corrected row saves; or Porzuć gives up that row alone, after asking whether to give up what was
// typed.
TEST_F(MasterTest, ARefusedNewItemIsCorrectedInEveryFieldOrGivenUp) {
    auto w = open<TF_tbl_KartOp>();
    w->LoadMainTab(QStringLiteral("SELECT * FROM tblKartOp WHERE WK = 1 AND Indeks = 'MAKA-001'"), false);
    TDataSet* ds = w->KartOpDataSet();
    TZorv_DBNav* nav = w->Navigator();
    auto* wk = w->findChild<QWidget*>(QStringLiteral("lkpWK"));
    auto* indeks = w->findChild<QWidget*>(QStringLiteral("edIndeks"));
    ASSERT_TRUE(wk && indeks);
    // The corrected round comes first and stores NOWY-1. The second round enters the same code, so
    // a count that is still 1 shows that the given-up row was not written.
    for (const bool poprawia : {true, false}) {
        SCOPED_TRACE(poprawia ? "corrected" : "given up");
        dialogs.clear();
        nav->BtnClick(navbADD);
        ASSERT_EQ(ds->state(), DataSetState::Insert);
        // The empty card number is the one thing wrong with this row. The other fields get usable
        // values, taken from the dictionaries where needed, so that the refusal can be cured by
        // filling in WK alone.
        put(ds, "WK", QVariant());
        put(ds, "Indeks", QStringLiteral("NOWY-1"));
        put(ds, "Nazwa", QStringLiteral("Nowy towar"));
        put(ds, "VAT", QStringLiteral("23"));
        put(ds, "Asortyment", db().scalar(QStringLiteral("SELECT min(Asortyment) FROM tslAsortyment")));
        put(ds, "JM", db().scalar(QStringLiteral("SELECT min(JM) FROM tslJednostkaMiary")));
        nav->BtnClick(navbUPDATE);
        ASSERT_TRUE(ds->isEditing()) << "the refused row comes back to correct";
        EXPECT_EQ(dialogs.size(), 1) << dialogs.join(u'|').toStdString();
        // Both key fields must be open to typing, or a row refused because of its key could not be
        // corrected.
        EXPECT_TRUE(wk->isEnabled());
        EXPECT_TRUE(indeks->isEnabled());
        Shot(w.get(), QStringLiteral("indeks_odrzucony_nowy"));
        dialogs.clear();
        if (poprawia) {
            // Nothing but the card number is entered again, so the save succeeds under NOWY-1 only
            // if the rest of the typed data survived the refusal.
            put(ds, "WK", 1);
            nav->BtnClick(navbUPDATE);
            EXPECT_FALSE(ds->isEditing()) << dialogs.join(u'|').toStdString();
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblKartOp WHERE WK = 1 AND Indeks = 'NOWY-1'")), 1);
        } else {
            nav->BtnClick(navbCANCEL);
            // The typed row is given up only after the one question.
            ASSERT_EQ(dialogs.size(), 1);
            EXPECT_TRUE(dialogs.value(0).contains(QStringLiteral("porzucić"))) << dialogs.value(0).toStdString();
            EXPECT_FALSE(ds->isEditing());
            // Leaving the edit is not enough: a row still waiting in the data set could be sent
            // with a later save.
            EXPECT_FALSE(ds->updatesPending());
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblKartOp WHERE Indeks = 'NOWY-1'")), 1);
        }
    }
}
