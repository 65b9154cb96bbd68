// The line page's attributes and price tools driven by keys against the real server: items found by barcode and
// serial number, a serial number going out once, client prices and discounts, the margin setting the price,
// expiry dates carried from receipts to issues, packaging and the whole stock of an assortment node.
#include "DokListWindowFixture.h"
#include "FU_Cennik.h"
#include "FU_Search.h"
#include "FU_tbl_Cennik.h"
#include "ProgramHarness.h"
#include "StockFixture.h"
#include "U_Globals.h"
#include "U_LiniaDokumentu.h"
#include "U_MasterWindows.h"
#include "U_MyDB.h"
#include "U_RegPrefs.h"
#include "U_StockLinesDb.h"
#include "U_SysVars.h"
#include "U_UserPrefs.h"
#include "U_WinManager.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace kalvero;
using kalvero::test::DokListWindowTest;
using kalvero::test::ProgramHarness;
using kalvero::test::StockTest;

namespace {

// Tests drive the document window as a user would: fields are typed into, buttons and combo boxes
// fired, and the outcome is read from the line's record, from labels and from the database. A
// typical test first seeds rows with SQL, then calls otworz for a warehouse and document code,
// naglowek for the header and nav(navbADD) for a line, and ends the line with navbUPDATE or
// navbCANCEL. The window w, the harness with its recorded dialogs, and the database connection are
// shared by the helpers and the test bodies. Code settings changed by SQL are put in place before
// the window is opened on that code, and the dialog list is cleared before a step whose messages
// are counted.
class DokLinesTest : public DokListWindowTest {
protected:
    // StockTest::SetUp is called by its own name, past the direct base class, so that the
    // accounting period and the extra rows are in the database before startProgram() runs. A table
    // that the program reads at its start would otherwise lack them.
    void SetUp() override {
        StockTest::SetUp();
        addPeriod();
        // Client 5 is the one that the client prices, discounts, expiry limits and orders of the
        // tests are tied to. MAKA sits in node 50, which tracks expiry dates, and has a shelf life
        // of 100 days, so a receipt can date it without typing. It is measured in kilograms with
        // three decimals, which lets a quantity such as 3.5 be used.
        db().execScript(QStringLiteral(R"(
            INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy) VALUES (1, 'Firma własna'), (5, 'Hurtownia Łąka');
            INSERT INTO tslJednostkaMiary (JM, Nazwa, Precyzja) VALUES ('kg', 'kilogram', 3);
            INSERT INTO tslAsortyment (Asortyment, Typ, Nazwa, ProwadzDateWaznosci) VALUES
                (50, 'GŁÓWNY', 'Spożywcze', true);
            INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, JM, VAT, DniWaznosciTowaru) VALUES
                (1, 'MAKA', 'Mąka', 50, 'kg', '23', 100);
        )"));
        startProgram();
    }

    // The window at a warehouse, with a direction and code chosen: the code's documents.
    void otworz(int mag, bool rozchod, int kodDok) {
        // The qualified name is needed: this method hides the base one, and an unqualified
        // otworz(mag, 1150, 820) would match this signature again, with 1150 converted to true,
        // and recurse without end. The fixed size also gives the tests that compare positions and
        // heights the same window each time.
        DokListWindowTest::otworz(mag, 1150, 820);
        kod(rozchod, kodDok);
    }
    // The result is used without a check by the callers, so the name must exist in the window. A
    // failed look-up is reported with the name, but the method cannot stop the test: the ASSERT
    // macros need a function that returns void.
    QLineEdit* edit(const QString& name) {
        auto* e = w->findChild<QLineEdit*>(name);
        EXPECT_TRUE(e) << name.toStdString();
        return e;
    }
    // Reads the field of the current line's record, not the text on screen. Numbers therefore come
    // with a dot and without padding ("12.5"), while labels and edits show a comma ("87,5"). A
    // null is not told apart from an empty text here, so the tests that care ask the field for
    // isNull().
    QString pole(const char* f) { return w->PozDataSet()->fieldByName(QString::fromLatin1(f)).asString(); }
    // Presses a button from the keyboard.
    void nacisnij(const char* name) {
        // ASSERT_TRUE leaves only this helper, not the calling test, so a hidden button shows up
        // as a failure here followed by failures in the caller.
        auto* b = w->findChild<QPushButton*>(name);
        ASSERT_TRUE(b && b->isVisible()) << name;
        // Focus moves to the button first, as it would for a user at the keyboard, so the field
        // that had it is left before the button acts. Pending events are then processed so that
        // the window the button opens is up when the helper returns.
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Space);
        QApplication::processEvents();
    }
    // The search window answered: the typed key searched, the one row found chosen, the user back in the window.
    void wybierzWSzukaniu(const QString& klucz, const QString& wartosc) {
        // Expects the search window to be open already, with nacisnij as the usual way there.
        // Exactly one row must match, because SelectResult() takes the current row and a second
        // match would make the choice depend on the order of the result. The chosen value is not
        // yet in the line when this returns: the callers go on with wejdz, and entering the field
        // is what brings it in.
        TF_Search& s = harness->Search();
        ASSERT_TRUE(s.isVisible());
        s.SetKeyValue(klucz, wartosc, false);
        s.DoSearch(false);
        ASSERT_EQ(s.Result()->recordCount(), 1);
        s.SelectResult();
        EXPECT_FALSE(s.isVisible());
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
    }
    // Enters a field as Shift+Tab from its search button would.
    void wejdz(const QString& name) {
        // The focus reason is passed on to the field's focus event, so the field is entered by a
        // backward tab and not by a plain programmatic focus. This is the step after which the
        // tests expect a value chosen in the search window to be in the line.
        edit(name)->setFocus(Qt::BacktabFocusReason);
        QApplication::processEvents();
    }
    // Fires the menu action of a search mode by its number: 0 looks items up by their code, 2 by
    // serial number, 3 by barcode and 4 by batch. The mode outlives the line it was set on, so a
    // later navbADD starts in the same mode until another action is fired.
    void trybSzukania(int tryb) { w->findChild<QAction*>(QStringLiteral("miIndeksWg%1").arg(tryb))->trigger(); }
};

} // namespace

// Follows one serial number through its life: attached to a receipt line, issued from the window,
// refused a second time by both the window and the database, and released when the issue line is
// deleted. Item B is there for the barcode part, item A for the serial number.
TEST_F(DokLinesTest, ALineIsFoundByBarcodeAndBySerialNumberAndASerialNumberGoesOutOnce) {
    receipt(1, dzien(1, 10), QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("B"));
    const QString przyjecie = receipt(1, dzien(1, 10), QStringLiteral("3"), QStringLiteral("7"));
    db().exec(QStringLiteral("UPDATE tblKartOp SET KodKreskowy = '5901234123457' WHERE Indeks = 'B'"));
    // The serial number is hung on the receipt line: receipt() returns the UID of the line, and
    // the SELECT takes the document's UID from that row. UID_DokTrans_R stays null, which is how a
    // number still in stock looks; the later checks watch this column.
    db().exec(QStringLiteral("INSERT INTO tblKartSeria (UID, UID_DokTrans_P, UID_DokTransSzcz, NrSeryjnyWlasny) "
                             "SELECT '{SER-1}', UID_MainTab, UID, 'SN-100' FROM tblDokTransSzcz WHERE UID = ?"),
              {przyjecie});
    otworz(1, true, 201);
    naglowek();
    const QString wz = w->CurrDokUID();

    // By barcode: the line keeps its card and takes the item.
    nav(navbADD);
    trybSzukania(3);
    EXPECT_EQ(w->findChild<QToolButton*>("btnIndeksWg")->text(), QStringLiteral("&I. Indeks wg kodu kr."));
    wpiszDo(QStringLiteral("edIndeks"), QStringLiteral("5901234123457"));
    EXPECT_EQ(pole("Indeks"), QStringLiteral("B"));
    EXPECT_EQ(pole("WK"), QStringLiteral("1"));
    wpiszDo(QStringLiteral("edIloscBrutto"), QStringLiteral("2"));
    wpiszDo(QStringLiteral("edCena"), QStringLiteral("8"));
    nav(navbUPDATE);
    EXPECT_FALSE(w->PozDataSet()->updatesPending());

    // By serial number: one unit of the item, the quantity locked.
    nav(navbADD);
    trybSzukania(2);
    EXPECT_TRUE(edit(QStringLiteral("edNrSeryjny"))->isVisible());
    EXPECT_FALSE(edit(QStringLiteral("edIndeks"))->isVisible());
    // Typed in lower case although the number is stored as SN-100, so the look-up must not depend
    // on case.
    wpiszDo(QStringLiteral("edNrSeryjny"), QStringLiteral("sn-100"));
    EXPECT_EQ(pole("Indeks"), QStringLiteral("A"));
    EXPECT_EQ(pole("UID_KartSeria"), QStringLiteral("{SER-1}"));
    EXPECT_EQ(pole("IloscBrutto"), QStringLiteral("1"));
    edit(QStringLiteral("edIloscBrutto"))->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(edit(QStringLiteral("edIloscBrutto"))->isReadOnly());
    wpiszDo(QStringLiteral("edCena"), QStringLiteral("9"));
    nav(navbUPDATE);
    EXPECT_FALSE(w->PozDataSet()->updatesPending());
    // The issue is recorded on the serial number itself: UID_DokTrans_R now holds the UID of the
    // issuing document. The stock of A falls with it, from the 3 received to 2.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT UID_DokTrans_R FROM tblKartSeria WHERE UID = '{SER-1}'")).toString(),
              wz);
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("A")), QStringLiteral("2"));

    // The number is no longer in stock: the window does not find it, and the database refuses a second issue.
    nav(navbADD);
    // The serial-number mode is still on from the previous line, so it is not chosen again.
    // Nothing found must leave the line without an item, hence the check for a null field and not
    // for an empty text.
    wpiszDo(QStringLiteral("edNrSeryjny"), QStringLiteral("SN-100"));
    EXPECT_TRUE(w->PozDataSet()->fieldByName(QStringLiteral("Indeks")).isNull());
    EXPECT_EQ(w->Status(), QStringLiteral("Nie znaleziono numeru seryjnego w stanie magazynu"));
    nav(navbCANCEL);
    const QString drugi = doc(1, 201, dzien(3, 10));
    // The insert goes straight to the database, past the window that has just refused the number,
    // so the rule is proved to hold there too. refused() expects the statement to fail with KV030
    // and hands back the message, which must name the serial number for the user. The gross price
    // is consistent with the rest, 9 × 1.23 = 11.07, so that the serial number is the reason for
    // the refusal.
    const QString msg = refused(
        [&] {
            db().exec(QStringLiteral("INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, "
                                     "CenaBrutto, VAT, WybranaDostawaUID, UID_KartSeria) "
                                     "VALUES (?, 1, 'A', 1, 9, 11.07, '23', '', '{SER-1}')"),
                      {drugi});
        },
        QStringLiteral("KV030"));
    EXPECT_TRUE(msg.contains(QStringLiteral("SN-100"))) << msg.toStdString();
    // Deleting the issue line gives the number back to the stock.
    db().exec(QStringLiteral("DELETE FROM tblDokTransSzcz WHERE UID_KartSeria = '{SER-1}'"));
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT UID_DokTrans_R FROM tblKartSeria WHERE UID = '{SER-1}'")).isNull());
}

// Takes one line through the sources of a price and a discount in turn: the client's stored
// discount, the price list, the client's earlier sale, and finally typed values. Each step
// overwrites the one before, so the expected values hold only in this order.
TEST_F(DokLinesTest, ClientPricesPriceListAndTheClientDiscountReachTheLine) {
    // DefDokFoot names the line attributes that a document code uses, each name closed by a comma;
    // without UpustProcent in it the discount would not be part of this code's line. The list's
    // gross price agrees with its net one at 23 %: 9.99 × 1.23 = 12.2877, rounded to 12.29.
    db().execScript(QStringLiteral(R"(
        UPDATE tslKodyDok SET DefDokFoot = 'UpustProcent,' WHERE KodDok = 201;
        INSERT INTO tblUpustyKlienta (IDOdbiorcy, WK, Indeks, UpustProcent) VALUES (5, 1, 'A', 12.5);
        INSERT INTO tblCennik (Typ, WK, Indeks, WazneOd, CenaZbytuNetto, CenaZbytuBrutto)
            VALUES ('Centralny', 1, 'A', '2020-01-01', 9.99, 12.29);
    )"));
    receipt(1, dzien(1, 10), QStringLiteral("20"), QStringLiteral("5"));
    // The client's earlier sale of the item: 8.00 less 10 %.
    const QString stara = doc(1, 201, dzien(2, 1));
    // The document is created first and given to client 5 afterwards. The client-price menu
    // further down is built from this sale, so without the update it would have nothing to offer
    // for the client of the new document.
    db().exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = 5 WHERE UID = ?"), {stara});
    const QString l = line(stara, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("8"));
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET UpustProcent = 10 WHERE UID = ?"), {l});
    // Turns on the saving of a typed discount as the client's own. The check that 12.5 has become
    // 15 in tblUpustyKlienta depends on this switch.
    SysVars->SetValueI(QStringLiteral("SzFa"), QStringLiteral("ZapUpustKlienta"), 1);

    otworz(1, true, 201);
    naglowek();
    nav(navbADD);
    wpiszDo(QStringLiteral("edIndeks"), QStringLiteral("A"));
    // The client's discount on the item comes with it.
    EXPECT_EQ(pole("UpustProcent"), QStringLiteral("12.5"));
    wpiszDo(QStringLiteral("edIloscBrutto"), QStringLiteral("1"));
    wpiszDo(QStringLiteral("edCena"), QStringLiteral("100"));
    // The price after the discount: 100 × (1 − 0.125) = 87.5.
    EXPECT_EQ(w->findChild<QLabel*>("panCenaNettoPoUpuscie")->text(), QStringLiteral("87,5"));

    // A price-list item copies only the price.
    QMenu* cennik = w->MenuCennika();
    ASSERT_EQ(cennik->actions().size(), 1);
    EXPECT_TRUE(cennik->actions().first()->text().startsWith(QStringLiteral("9.99: Centralny")))
        << cennik->actions().first()->text().toStdString();
    cennik->actions().first()->trigger();
    EXPECT_EQ(pole("Cena"), QStringLiteral("9.99"));
    // The 12.5 that came with the item must survive the choice. The price list knows nothing of
    // the client's discount, so resetting it here would make the line dearer without the user
    // seeing why.
    EXPECT_EQ(pole("UpustProcent"), QStringLiteral("12.5"));
    EXPECT_EQ(pole("CenaBrutto"), QStringLiteral("12.29"));

    // A client-price item copies the price and the discount.
    QMenu* klienta = w->MenuCenKlienta();
    ASSERT_EQ(klienta->actions().size(), 1);
    EXPECT_TRUE(klienta->actions().first()->text().startsWith(QStringLiteral("8.00: ZŁ Up: 10%")))
        << klienta->actions().first()->text().toStdString();
    klienta->actions().first()->trigger();
    EXPECT_EQ(pole("Cena"), QStringLiteral("8"));
    EXPECT_EQ(pole("UpustProcent"), QStringLiteral("10"));
    EXPECT_EQ(w->findChild<QLabel*>("panCenaNettoPoUpuscie")->text(), QStringLiteral("7,2"));
    // The margin that price leaves over the delivery's 5.00 (margins on the selling price).
    EXPECT_EQ(w->findChild<QLabel*>("panMarzaPoUpuscie")->text(), QStringLiteral("30,56"));

    // A discount typed and left is remembered as the client's discount on the item.
    wpiszDo(QStringLiteral("edUpustProcent"), QStringLiteral("15"));
    EXPECT_EQ(w->findChild<QLabel*>("panCenaNettoPoUpuscie")->text(), QStringLiteral("6,8"));
    // trim_scale drops the trailing zeros, so the comparison does not depend on how many decimals
    // the column keeps. The row is the one seeded with 12.5, now overwritten by the typed 15; the
    // price after the discount follows too, 8 × 0.85 = 6.80.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT trim_scale(UpustProcent)::text FROM tblUpustyKlienta "
                                         "WHERE IDOdbiorcy = 5 AND Indeks = 'A'"))
                  .toString(),
              QStringLiteral("15"));
    // 6.72 less 3.2 % is the line's 6.50 (6.50496 to the grosz once, not 6.51 from a discount rounded first), and the
    // margin over the delivery's 5.00 is that price's.
    wpiszDo(QStringLiteral("edCena"), QStringLiteral("6.72"));
    wpiszDo(QStringLiteral("edUpustProcent"), QStringLiteral("3.2"));
    EXPECT_EQ(w->findChild<QLabel*>("panCenaNettoPoUpuscie")->text(), QStringLiteral("6,5"));
    // Shows that the margin starts from the rounded price: (6.50 − 5.00) / 6.50 = 23.08 %.
    // Reckoned from the unrounded 6.50496 it would come out as 23.14 %.
    EXPECT_EQ(w->findChild<QLabel*>("panMarzaPoUpuscie")->text(), QStringLiteral("23,08"));
    nav(navbUPDATE);
    EXPECT_FALSE(w->PozDataSet()->updatesPending());
    // The database works out the value of the stored line with its own function, and the result
    // must agree to the grosz with what the window showed. The price 6.72 picks out the new line,
    // as the earlier sale was made at 8.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Fn_Zest_WartoscLinii(IloscBrutto, Cena, UpustProcent, 1)::text "
                                         "FROM tblDokTransSzcz WHERE Cena = 6.72"))
                  .toString(),
              QStringLiteral("6.50"));

    // An item the client never bought offers nothing.
    nav(navbADD);
    wpiszDo(QStringLiteral("edIndeks"), QStringLiteral("B"));
    // The menu is never empty: with no sale to offer it still has one entry, a disabled one that
    // tells the user why.
    ASSERT_EQ(w->MenuCenKlienta()->actions().size(), 1);
    EXPECT_EQ(w->MenuCenKlienta()->actions().first()->text(), QStringLiteral("Brak sprzedaży towaru"));
    EXPECT_FALSE(w->MenuCenKlienta()->actions().first()->isEnabled());
    nav(navbCANCEL);
}

// Runs the margin field backwards, from a typed margin to the price, for both ways of reckoning
// it, then forwards once from a price to the margin, and finally checks that a receipt line does
// not show the field.
TEST_F(DokLinesTest, TheMarginTypedOnAnIssueLineSetsThePriceToTheGrosz) {
    struct Case {
        bool wStu; // margin on the selling price; false: mark-up on the cost
        const char* koszt;
        const char* marza;
        const char* cena;
    };
    // On the selling price the result is cost / (1 − margin): 7.33 / 0.75 = 9.7733, so 9.77. As a
    // mark-up it is cost × (1 + margin): 7.33 × 1.25 = 9.1625, so 9.16. The case 2.5 at 23 % gives
    // 3.075 and fixes that a half is rounded up. A margin of 150 % on the selling price has no
    // positive solution, and the expected 7.5 is the mark-up formula, 3 × 2.5. A negative margin
    // sells below cost: 10 × 0.9 = 9.
    const Case cases[] = {
        {true, "7.33", "25", "9.77"},   {false, "7.33", "25", "9.16"},   {false, "2.5", "23", "3.08"},
        {true, "1.99", "33.3", "2.98"}, {true, "3", "150", "7.5"},       {false, "10", "-10", "9"},
        {true, "4.99", "20", "6.24"},   {false, "0.07", "49.99", "0.1"},
    };
    int i = 0;
    for (const Case& c : cases) {
        // Each case has an item of its own with a single delivery, so the cost behind the margin
        // is exactly the one in the table and not an average with another case's. The second loop
        // counts i from 0 again and must visit the cases in the same order to arrive at the same
        // names, M1 to M8.
        const QString indeks = QStringLiteral("M%1").arg(++i);
        db().exec(QStringLiteral("INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT) "
                                 "VALUES (1, ?, ?, 1, 'Towary', 'szt', '23')"),
                  {indeks, indeks});
        receipt(1, dzien(1, 10), QStringLiteral("10"), QString::fromLatin1(c.koszt), indeks);
    }
    otworz(1, true, 201);
    naglowek();
    i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wStu << " " << c.koszt << " " << c.marza);
        // The setting changes while the window stays open, and the cases alternate between true
        // and false. The line must therefore take the setting as it stands for the new line; a
        // value kept from the opening of the window would fail at the second case.
        db().exec(QStringLiteral("UPDATE tslMagazyn SET LiczycWStu = ? WHERE Nr_Mag = 1"), {c.wStu});
        nav(navbADD);
        wpiszDo(QStringLiteral("edIndeks"), QStringLiteral("M%1").arg(++i));
        wpiszDo(QStringLiteral("edIloscBrutto"), QStringLiteral("1"));
        ASSERT_TRUE(w->findChild<QWidget*>("panMarzaR")->isVisible());
        // The table holds dots because the expected prices are compared with field texts; the
        // margin is typed with a comma, as a Polish user would.
        wpiszDo(QStringLiteral("edMarzaR"), QString::fromLatin1(c.marza).replace(QLatin1Char('.'), QLatin1Char(',')));
        EXPECT_EQ(pole("Cena"), QString::fromLatin1(c.cena));
        // The line is dropped and not saved, so the stock and cost of the items stay as seeded,
        // and M1 can be used again below.
        nav(navbCANCEL);
    }
    // A price typed shows the margin it leaves: 10.00 over 7.33 is 26.70 % of the price.
    db().exec(QStringLiteral("UPDATE tslMagazyn SET LiczycWStu = true WHERE Nr_Mag = 1"));
    nav(navbADD);
    wpiszDo(QStringLiteral("edIndeks"), QStringLiteral("M1"));
    wpiszDo(QStringLiteral("edIloscBrutto"), QStringLiteral("1"));
    wpiszDo(QStringLiteral("edCena"), QStringLiteral("10"));
    // The same relation read the other way: (10 − 7.33) / 10 = 26.70 %. The edit shows two
    // decimals, unlike the field texts.
    EXPECT_EQ(edit(QStringLiteral("edMarzaR"))->text(), QStringLiteral("26,70"));
    Shot(w, QStringLiteral("doklist_pozycja_marza"));
    nav(navbCANCEL);

    // No margin on receipts, nor for a service card.
    QTest::keyClick(w, Qt::Key_Escape);
    QTest::keyClick(w, Qt::Key_Escape);
    otworz(1, false, 101);
    naglowek();
    nav(navbADD);
    EXPECT_FALSE(w->findChild<QWidget*>("panMarzaR")->isVisible());
    nav(navbCANCEL);
}

// Follows an expiry date from a receipt line, where the item's shelf life supplies it, to an issue
// line, where it is picked from the stock. The received line is saved because the second half
// needs its 10 kg in stock.
TEST_F(DokLinesTest, AnExpiryDateIsCarriedFromTheReceiptToTheIssueAndCheckedAgainstTheClientsLimit) {
    // Both codes need the expiry attribute, the receipt to record the date and the issue to ask
    // for it. The limit says that client 5 accepts goods of node 50 only with at least 50 % of
    // their shelf life left.
    db().execScript(QStringLiteral(R"(
        UPDATE tslKodyDok SET DefDokFoot = 'TerminPrzydDoSpoz,' WHERE KodDok IN (101, 201);
        INSERT INTO tblLimityWaznosciTowaru (IDOdbiorcy, Asortyment, LimitProcent) VALUES (5, 50, 50);
    )"));
    // The receipt line dates the item by its shelf life of 100 days.
    otworz(1, false, 101);
    naglowek();
    nav(navbADD);
    wpiszDo(QStringLiteral("edIndeks"), QStringLiteral("MAKA"));
    EXPECT_EQ(w->PozDataSet()->fieldByName(QStringLiteral("TerminPrzydDoSpoz")).asDate(), dzis().addDays(100));
    wpiszDo(QStringLiteral("edIloscBrutto"), QStringLiteral("10"));
    wpiszDo(QStringLiteral("edCena"), QStringLiteral("5"));
    nav(navbUPDATE);
    ASSERT_FALSE(w->PozDataSet()->updatesPending());
    // An item without an expiry date leaves the field closed.
    nav(navbADD);
    wpiszDo(QStringLiteral("edIndeks"), QStringLiteral("A"));
    // Item A's assortment node does not track expiry dates. The field is closed and the date null
    // even though the document code has the attribute, so both the code and the item have to call
    // for it.
    EXPECT_FALSE(edit(QStringLiteral("edTermin"))->isEnabled());
    EXPECT_TRUE(w->PozDataSet()->fieldByName(QStringLiteral("TerminPrzydDoSpoz")).isNull());
    nav(navbCANCEL);

    // The issue lists the dates in stock; Enter takes the first with its stock.
    otworz(1, true, 201);
    naglowek();
    nav(navbADD);
    wpiszDo(QStringLiteral("edIndeks"), QStringLiteral("MAKA"));
    harness->dialogs.clear();
    // An empty text is the request for a choice. The date comes from the single delivery of 10 kg,
    // and the quantity is filled with what that date has in stock. The dialog list was cleared
    // just before, so its emptiness afterwards shows that 100 days left raises no warning.
    wpiszDo(QStringLiteral("edTermin"), QString());
    EXPECT_EQ(w->PozDataSet()->fieldByName(QStringLiteral("TerminPrzydDoSpoz")).asDate(), dzis().addDays(100));
    EXPECT_EQ(pole("IloscBrutto"), QStringLiteral("10"));
    EXPECT_TRUE(w->findChild<QComboBox*>("cbTerminy")->isVisible());
    EXPECT_TRUE(harness->dialogs.isEmpty());
    Shot(w, QStringLiteral("doklist_pozycja_termin"));

    // The client wants half of the 100 days left: 49 days on 10 March is one day short, 50 days is enough.
    w->PozDataSet()->fieldByName(QStringLiteral("TerminPrzydDoSpoz")).setValue(dzis().addDays(49));
    w->SprawdzTerminWaznosci();
    ASSERT_EQ(harness->dialogs.size(), 1);
    EXPECT_TRUE(harness->dialogs.first().contains(QStringLiteral("za krótki o 1 dni")))
        << harness->dialogs.first().toStdString();
    EXPECT_TRUE(harness->dialogs.first().contains(QStringLiteral("100 dni"))) << harness->dialogs.first().toStdString();
    harness->dialogs.clear();
    w->PozDataSet()->fieldByName(QStringLiteral("TerminPrzydDoSpoz")).setValue(dzis().addDays(50));
    w->SprawdzTerminWaznosci();
    EXPECT_TRUE(harness->dialogs.isEmpty());
    // The warning does not block the line.
    wpiszDo(QStringLiteral("edIloscBrutto"), QStringLiteral("4"));
    wpiszDo(QStringLiteral("edCena"), QStringLiteral("7"));
    nav(navbUPDATE);
    EXPECT_FALSE(w->PozDataSet()->updatesPending());
}

// Plain functions tested without a window or a database. The dates are fixed here, so the results
// do not depend on the day the test runs.
TEST(DokLinesRules, ShelfLifeShortfallAndOrderLineNumbers) {
    const QDate marzec(2027, 3, 1);
    struct Case {
        int dni;
        const char* limit;
        QDate termin;
        int brak;
    };
    // The days required are the shelf life times the limit. From 1 March 2027, 50 days end on 20
    // April, so 19 April is 1 day short. At 33.3 % the 33.3 days count as 33: 3 April is enough
    // and 2 April is 1 short, so the fraction is not rounded up against the goods. With a shelf
    // life of 0 nothing is required, and today's date passes.
    const Case cases[] = {
        {100, "50", QDate(2027, 4, 20), 0},  {100, "50", QDate(2027, 4, 19), 1},  {100, "100", QDate(2027, 6, 9), 0},
        {100, "33.3", QDate(2027, 4, 3), 0}, {100, "33.3", QDate(2027, 4, 2), 1}, {0, "100", marzec, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BrakWaznosci(c.dni, Currency::parse(QString::fromLatin1(c.limit)), marzec, c.termin), c.brak)
            << c.dni << " " << c.limit << " " << c.termin.toString(Qt::ISODate).toStdString();

    // No earlier number starts the count at 0001, and the leading zeros are kept from 0010 to
    // 0011. Past 9999 the text simply grows to five digits. A text that is not a number cannot be
    // counted on and comes back unchanged, with no error.
    const QPair<QString, QString> nry[] = {{QString(), QStringLiteral("0001")},
                                           {QStringLiteral("0010"), QStringLiteral("0011")},
                                           {QStringLiteral("9999"), QStringLiteral("10000")},
                                           {QStringLiteral("A1"), QStringLiteral("A1")}};
    for (const auto& n : nry)
        EXPECT_EQ(NastepnaPozZam(n.first), n.second) << n.first.toStdString();
}

// The quantity of a line can come from a number of packages times the content of one, or be typed
// directly. The test fixes which of the two wins, on a new line and on a stored one, and follows
// the order-line numbers from one line to the next.
TEST_F(DokLinesTest, PackagesGiveTheQuantityAndLinesAreNumberedForTheOrder) {
    db().execScript(QStringLiteral(R"(
        UPDATE tslKodyDok SET DefDokFoot = 'ID_OpakDef,NrZlecenia,CenaZbytuNetto,' WHERE KodDok = 201;
        INSERT INTO tblOpakDef (WK, Indeks, Nazwa, Ilosc) VALUES (1, 'A', 'Karton', 12);
    )"));
    receipt(1, dzien(1, 10), QStringLiteral("500"), QStringLiteral("5"));
    otworz(1, true, 201);
    naglowek();
    nav(navbADD);
    wpiszDo(QStringLiteral("edIndeks"), QStringLiteral("A"));
    auto* lista = w->findChild<QComboBox*>("listOpakowania");
    ASSERT_EQ(lista->count(), 1);
    EXPECT_TRUE(lista->isEnabled());
    // activated is the signal that Qt sends for a choice made by the user; changing the index from
    // code does not send it. It is emitted by hand so that the page reacts as it would to a real
    // choice. The carton holds 12, so 10 of them give 120 below.
    emit lista->activated(0);
    wpiszDo(QStringLiteral("edOpakowaniaIlosc"), QStringLiteral("10"));
    EXPECT_EQ(pole("IloscBrutto"), QStringLiteral("120"));
    EXPECT_EQ(pole("PozZam"), QStringLiteral("0001"));
    wpiszDo(QStringLiteral("edCena"), QStringLiteral("8"));
    wpiszDo(QStringLiteral("edCena"), QStringLiteral("8"));
    // A quantity the packages give keeps the typed price.
    wpiszDo(QStringLiteral("edOpakowaniaIlosc"), QStringLiteral("11"));
    EXPECT_EQ(pole("IloscBrutto"), QStringLiteral("132"));
    EXPECT_EQ(pole("Cena"), QStringLiteral("8"));
    // Puts the count back to 10 before saving. The edit of the stored line further down relies on
    // 10 being the stored count.
    wpiszDo(QStringLiteral("edOpakowaniaIlosc"), QStringLiteral("10"));
    // The sale prices follow each other through the line's VAT rate as they are typed.
    wpiszDo(QStringLiteral("edCenaZbytuNetto"), QStringLiteral("10,01"));
    EXPECT_EQ(pole("CenaZbytuBrutto"), QStringLiteral("12.31"));
    wpiszDo(QStringLiteral("edCenaZbytuBrutto"), QStringLiteral("24.6"));
    EXPECT_EQ(pole("CenaZbytuNetto"), QStringLiteral("20"));
    Shot(w, QStringLiteral("doklist_pozycja_opakowanie"));
    nav(navbUPDATE);
    ASSERT_FALSE(w->PozDataSet()->updatesPending());

    // A stored line keeps its quantity while its package count stays; a new count sets it again.
    nav(navbEDIT);
    // Breaks the tie between quantity and packages on purpose: 100 is not 10 × 12. Typing the same
    // count of 10 again must leave the 100 alone, or merely passing through the field would undo
    // the user's correction. A count of 5 is a real change and gives 60.
    wpiszDo(QStringLiteral("edIloscBrutto"), QStringLiteral("100"));
    wpiszDo(QStringLiteral("edOpakowaniaIlosc"), QStringLiteral("10"));
    EXPECT_EQ(pole("IloscBrutto"), QStringLiteral("100"));
    wpiszDo(QStringLiteral("edOpakowaniaIlosc"), QStringLiteral("5"));
    EXPECT_EQ(pole("IloscBrutto"), QStringLiteral("60"));
    nav(navbUPDATE);
    ASSERT_FALSE(w->PozDataSet()->updatesPending());

    // The next line takes the next order-line number; an item without packagings closes the look-up.
    nav(navbADD);
    // The number is there as soon as the line is added, before an item is chosen. It continues
    // from the saved line, whose 0001 gives 0002.
    EXPECT_EQ(pole("PozZam"), QStringLiteral("0002"));
    wpiszDo(QStringLiteral("edIndeks"), QStringLiteral("B"));
    EXPECT_EQ(lista->count(), 0);
    EXPECT_FALSE(lista->isEnabled());
    nav(navbCANCEL);
}

// One action issues the stock of a node and its child node. The test then checks the outcome in
// three places that must agree: the window's line list, the stock of both items and the rows in
// the database.
TEST_F(DokLinesTest, TheWholeStockOfAnAssortmentNodeIsIssuedAtOnce) {
    // Node 61 is placed under node 60 by its AsortRecPath, and the raw string keeps the single
    // backslash as it is written. A goes into the parent and B into the child, so B is issued only
    // if the child nodes are taken in. RozchodCalegoStanu is what makes the assortment row appear
    // for this code.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslAsortyment (Asortyment, Typ, Nazwa) VALUES (60, 'GŁÓWNY', 'Chemia');
        INSERT INTO tslAsortyment (Asortyment, AsortRecPath, Typ, Nazwa) VALUES (61, '0000003C\', 'PODRZĘDNY', 'Proszki');
        UPDATE tblKartOp SET Asortyment = 60 WHERE Indeks = 'A';
        UPDATE tblKartOp SET Asortyment = 61 WHERE Indeks = 'B';
        UPDATE tslKodyDok SET RozchodCalegoStanu = true WHERE KodDok = 213;
    )"));
    receipt(1, dzien(1, 10), QStringLiteral("7"), QStringLiteral("5"));
    receipt(1, dzien(1, 11), QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("B"));
    otworz(1, true, 213);
    naglowek();
    const QString rw = w->CurrDokUID();
    nav(navbADD);
    auto* wykonaj = w->findChild<QPushButton*>("btnAsortWykonaj");
    EXPECT_TRUE(w->findChild<QWidget*>("RowPan_Asort")->isVisible());
    EXPECT_FALSE(wykonaj->isEnabled());
    // Stands for picking the node in the assortment tree. Until a node is known the button is
    // disabled, as checked just before, so this has to come ahead of the click.
    w->WybranoAsortyment(60);
    EXPECT_EQ(w->findChild<QLabel*>("labAsort")->text(), QStringLiteral("Chemia"));
    w->findChild<QCheckBox*>("cbAsortPodrzedne")->setChecked(true);
    QTest::mouseClick(wykonaj, Qt::LeftButton);
    // The action writes the lines itself, so the line begun with navbADD must not stay open as a
    // third one. Each item has one delivery, which gives two lines in all.
    EXPECT_FALSE(w->PozDataSet()->isEditing());
    EXPECT_EQ(w->PozDataSet()->recordCount(), 2);
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("A")), QStringLiteral("0"));
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("B")), QStringLiteral("0"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzcz WHERE UID_MainTab = ?"), {rw}).toInt(),
              2);
    // "Wykonaj" without a chosen node does nothing.
    nav(navbADD);
    EXPECT_FALSE(wykonaj->isEnabled());
    // A disabled button cannot be clicked, so the method is called directly: it must stop by
    // itself when no node is chosen. The begun line stays in edit, and nothing of what the user
    // was doing is lost. This also shows that the node of the previous run is not remembered.
    w->RozchodAsortymentu();
    EXPECT_TRUE(w->PozDataSet()->isEditing());
    nav(navbCANCEL);
}

// Three colours are known, but only ROSE (5 pieces) and BLUE (3 pieces) are in stock. RED shares
// its first letter with ROSE and has no stock, so it would show up if the list came from the
// dictionary and not from the stock.
TEST_F(DokLinesTest, ColoursAreListedWithTheirStockAndTheChosenOneGivesTheQuantity) {
    db().execScript(QStringLiteral(R"(
        UPDATE tslKodyDok SET DefDokFoot = 'Kolor,' WHERE KodDok = 201;
        INSERT INTO tslKolory (NrKoloru, Nazwa) VALUES ('RED', 'czerwony'), ('ROSE', 'różowy'), ('BLUE', 'niebieski');
    )"));
    const QString pz = receipt(1, dzien(1, 10), QStringLiteral("5"), QStringLiteral("5"));
    // The receipt helper takes no colour, so it is written on the receipt line afterwards. The
    // list the issue shows must then find the 5 pieces under this colour.
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET Kolor = 'ROSE' WHERE UID = ?"), {pz});
    const QString pz2 = receipt(1, dzien(1, 11), QStringLiteral("3"), QStringLiteral("5"));
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET Kolor = 'BLUE' WHERE UID = ?"), {pz2});
    otworz(1, true, 201);
    naglowek();
    nav(navbADD);
    wpiszDo(QStringLiteral("edIndeks"), QStringLiteral("A"));
    // An issue offers only the colours in stock that begin with the text.
    wpiszDo(QStringLiteral("edKolor"), QStringLiteral("r"));
    auto* lista = w->findChild<QComboBox*>("cbKolory");
    ASSERT_EQ(lista->count(), 1);
    EXPECT_TRUE(lista->itemText(0).contains(QStringLiteral("stan 5"))) << lista->itemText(0).toStdString();
    // A single match is taken without a further choice, together with its whole stock as the
    // quantity. The lower-case "r" finds ROSE, so case does not matter.
    EXPECT_EQ(pole("Kolor"), QStringLiteral("ROSE"));
    EXPECT_EQ(pole("IloscBrutto"), QStringLiteral("5"));
    wpiszDo(QStringLiteral("edCena"), QStringLiteral("8"));
    nav(navbUPDATE);
    ASSERT_FALSE(w->PozDataSet()->updatesPending());
    // That colour is gone from the stock now.
    nav(navbADD);
    wpiszDo(QStringLiteral("edIndeks"), QStringLiteral("A"));
    wpiszDo(QStringLiteral("edKolor"), QStringLiteral("R"));
    // The issue above took the full 5 pieces, so no colour beginning with R has stock left. The
    // list must be read afresh for the new line; a list kept from the first one would still offer
    // ROSE.
    EXPECT_EQ(lista->count(), 0);
    // An empty text lists every colour in stock.
    edit(QStringLiteral("edKolor"))->clear();
    QTest::keyClick(edit(QStringLiteral("edKolor")), Qt::Key_Return);
    ASSERT_EQ(lista->count(), 1);
    EXPECT_EQ(pole("Kolor"), QStringLiteral("BLUE"));
    EXPECT_EQ(pole("IloscBrutto"), QStringLiteral("3"));
    nav(navbCANCEL);
}

// Opens the price-list editor from an issue line and checks the prices it is handed. A second
// click must not create a second price row, and the button must be off where the warehouse makes
// its own price lists.
TEST_F(DokLinesTest, ThePriceListOfALineOpensWithThePricesOfTheLine) {
    // The master-data windows are installed and the main window shown before the button is used,
    // because the button has to open one of those windows. The other tests that open a price list
    // start in the same way.
    InstallMasterDataWindows();
    harness->MainWindow(true);
    G().WywolujStaryCennik = false; // the price-list editor with its margin panel
    receipt(1, dzien(1, 10), QStringLiteral("10"), QStringLiteral("5"));
    otworz(1, true, 201);
    naglowek();
    nav(navbADD);
    wpiszDo(QStringLiteral("edIndeks"), QStringLiteral("A"));
    wpiszDo(QStringLiteral("edIloscBrutto"), QStringLiteral("2"));
    wpiszDo(QStringLiteral("edCena"), QStringLiteral("8"));
    // An issue line without a sale price: its price is the net sale price, its delivery's cost the purchase price.
    QTest::mouseClick(w->findChild<QPushButton*>("btnPokazCennik"), Qt::LeftButton);
    // qobject_cast gives null both when no such window is open and when it is of another type, so
    // the one assertion below covers both cases.
    auto* cennik = qobject_cast<TF_Cennik*>(FindOpenForm(QStringLiteral("TF_Cennik")));
    ASSERT_NE(cennik, nullptr);
    EXPECT_EQ(cennik->CenaZakupuPanelu, Currency::parse(QStringLiteral("5")));
    EXPECT_EQ(cennik->CenaNettoPanelu, Currency::parse(QStringLiteral("8")));
    // The item got its central price-list row, once.
    QTest::mouseClick(w->findChild<QPushButton*>("btnPokazCennik"), Qt::LeftButton);
    // string_agg joins the rows of item A into one text, so a row doubled by the second click
    // would read "Centralny 8,Centralny 8". The comparison thus checks the kind, the price and the
    // number of rows at once.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT string_agg(Typ || ' ' || trim_scale(CenaZbytuNetto), ',') "
                                         "FROM tblCennik WHERE Indeks = 'A'"))
                  .toString(),
              QStringLiteral("Centralny 8"));
    nav(navbCANCEL);
    // A warehouse that makes its price lists itself keeps the button off.
    G().ZakladacCennik = true;
    QTest::keyClick(w, Qt::Key_Escape);
    QTest::keyClick(w, Qt::Key_Escape);
    otworz(1, true, 201);
    EXPECT_FALSE(w->findChild<QPushButton*>("btnPokazCennik")->isEnabled());
}

// Covers the way from the search button to the line: the keys the search starts with, its limit to
// items in stock, and the handing over of the choice, which must happen a single time.
TEST_F(DokLinesTest, TheItemSearchPutsTheChosenItemIntoTheLineOnce) {
    receipt(1, dzien(1, 10), QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("B"));
    G().PokazWszystkieIndeksy = false;
    harness->Search();
    otworz(1, true, 201);
    naglowek();
    nav(navbADD);
    nacisnij("btnSzukaj");
    TF_Search& s = harness->Search();
    EXPECT_EQ(s.GetKeyValue(QStringLiteral("WK")), QStringLiteral("1"));
    // The card of the line is given to the search as a fixed key, since an item from another card
    // would not fit the line. The client in the order search is handled differently and may be
    // changed there.
    EXPECT_TRUE(s.IsFixedKey(QStringLiteral("WK")));
    // An issue from a stock-keeping card offers only the items in stock.
    EXPECT_TRUE(s.OnlyInStock);
    // Item A exists but has no stock in this test, as only B was received. Zero rows therefore
    // prove that the stock filter works and not that the item is unknown.
    s.SetKeyValue(QStringLiteral("Indeks"), QStringLiteral("A"), false);
    s.DoSearch(false);
    EXPECT_EQ(s.Result()->recordCount(), 0);
    wybierzWSzukaniu(QStringLiteral("Indeks"), QStringLiteral("B"));
    wejdz(QStringLiteral("edIndeks"));
    EXPECT_EQ(pole("Indeks"), QStringLiteral("B"));
    EXPECT_EQ(w->Status(), QStringLiteral("OK"));
    // A typed item is not replaced by the old choice when the field is entered again.
    wpiszDo(QStringLiteral("edIndeks"), QStringLiteral("A"));
    wejdz(QStringLiteral("edIndeks"));
    EXPECT_EQ(pole("Indeks"), QStringLiteral("A"));
    // The serial-number mode has no use for the search window.
    trybSzukania(2);
    EXPECT_FALSE(w->findChild<QPushButton*>("btnSzukaj")->isVisible());
    trybSzukania(0);
    nav(navbCANCEL);
}

// The same hand-over as for items, now for a colour. Item A is chosen before the search is opened
// because the quantity to be filled in is the stock of that item in the chosen colour.
TEST_F(DokLinesTest, TheColourSearchPutsTheChosenColourIntoTheLine) {
    db().execScript(QStringLiteral(R"(
        UPDATE tslKodyDok SET DefDokFoot = 'Kolor,' WHERE KodDok = 201;
        INSERT INTO tslKolory (NrKoloru, Nazwa) VALUES ('RED', 'czerwony'), ('BLUE', 'niebieski');
    )"));
    const QString pz = receipt(1, dzien(1, 10), QStringLiteral("4"), QStringLiteral("5"));
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET Kolor = 'BLUE' WHERE UID = ?"), {pz});
    harness->Search();
    otworz(1, true, 201);
    naglowek();
    nav(navbADD);
    wpiszDo(QStringLiteral("edIndeks"), QStringLiteral("A"));
    nacisnij("btnKolorSzukaj");
    wybierzWSzukaniu(QStringLiteral("NrKoloru"), QStringLiteral("BLUE"));
    wejdz(QStringLiteral("edKolor"));
    EXPECT_EQ(pole("Kolor"), QStringLiteral("BLUE"));
    // The colour's stock becomes the quantity, as for a colour picked from the list.
    EXPECT_EQ(pole("IloscBrutto"), QStringLiteral("4"));
    nav(navbCANCEL);
}

// With order control switched on, an order is either picked in the search or typed and checked.
// The two seeded orders differ in their client, so the search must give one row for client 5 and
// not both.
TEST_F(DokLinesTest, TheOrderSearchOffersTheClientsOrdersAndAnUnknownNumberLeadsToIt) {
    db().execScript(QStringLiteral(R"(
        UPDATE tslKodyDok SET DefDokFoot = 'NrZlecenia,' WHERE KodDok = 201;
        INSERT INTO tslNryZlecen (NrZlecenia, Nazwa, DataRozpoczecia, IDOdbiorcy, Waluta) VALUES
            ('Z/7', 'Regały', '2020-01-01', 5, 'PLN'), ('Z/8', 'Półki', '2020-01-01', 1, 'PLN');
    )"));
    receipt(1, dzien(1, 10), QStringLiteral("5"), QStringLiteral("5"));
    G().KontrolaZlecen = true;
    harness->Search();
    otworz(1, true, 201);
    naglowek();
    nav(navbADD);
    wpiszDo(QStringLiteral("edIndeks"), QStringLiteral("A"));
    nacisnij("btnSzukajNrZlecenia");
    TF_Search& s = harness->Search();
    EXPECT_EQ(s.GetKeyValue(QStringLiteral("IDOdbiorcy")), QStringLiteral("5"));
    EXPECT_FALSE(s.IsFixedKey(QStringLiteral("IDOdbiorcy"))) << "the client may be changed in the search";
    wybierzWSzukaniu(QStringLiteral("IDOdbiorcy"), QStringLiteral("5"));
    wejdz(QStringLiteral("edPozNrZlecenia"));
    EXPECT_EQ(pole("NrZlecenia"), QStringLiteral("Z/7"));
    // A number that is not an open order sends the user to the search.
    wpiszDo(QStringLiteral("edPozNrZlecenia"), QStringLiteral("Z/99"));
    EXPECT_EQ(w->Status(), QStringLiteral("Podane zlecenie nie istnieje lub zostało zakończone"));
    EXPECT_TRUE(w->findChild<QPushButton*>("btnSzukajNrZlecenia")->hasFocus());
    nav(navbCANCEL);
}

// A batch number belongs to a delivery, not to an item, so finding it settles two things: the item
// of the line and the delivery the issue is taken from. Item A has two deliveries in different
// batches, which makes the second part visible.
TEST_F(DokLinesTest, TheBatchSearchFindsTheItemAndStartsAtTheDeliveryOfThatBatch) {
    const QString d1 = receipt(3, dzien(1, 10), QStringLiteral("5"), QStringLiteral("5"));
    const QString d2 = receipt(3, dzien(1, 11), QStringLiteral("10"), QStringLiteral("7"));
    const QString d3 = receipt(3, dzien(1, 12), QStringLiteral("4"), QStringLiteral("6"), QStringLiteral("B"));
    // The batch numbers are written on the stock rows, whose UID_MainTab holds the UID of the
    // receipt line. After this X-1 and P-100 belong to item A and P-200 to item B; the text "P"
    // thus matches two rows, and "P-1" only the second delivery of A.
    db().exec(QStringLiteral("UPDATE tblKartStanB SET NrPartii = CASE UID_MainTab WHEN ? THEN 'X-1' WHEN ? THEN "
                             "'P-100' ELSE 'P-200' END WHERE UID_MainTab IN (?, ?, ?)"),
              {d1, d2, d1, d2, d3});
    otworz(3, true, 201);
    naglowek();
    nav(navbADD);
    trybSzukania(4);
    EXPECT_FALSE(w->findChild<QPushButton*>("btnSzukaj")->isVisible());
    // Two items carry a batch beginning with "P": the number must say more.
    wpiszDo(QStringLiteral("edIndeks"), QStringLiteral("P"));
    EXPECT_EQ(w->Status(), QStringLiteral("Znalezionych podobnych pozycji: 2"));
    EXPECT_TRUE(w->PozDataSet()->fieldByName(QStringLiteral("Indeks")).isNull());
    auto* partie = w->findChild<QComboBox*>("cbPartie");
    ASSERT_EQ(partie->count(), 2);
    EXPECT_TRUE(partie->isVisible());
    // The second entry is P-200, so item B comes into the line and the list closes again.
    emit partie->activated(1);
    EXPECT_EQ(pole("Indeks"), QStringLiteral("B"));
    EXPECT_FALSE(partie->isVisible());
    // A wildcard is a character of the number, not a pattern.
    wpiszDo(QStringLiteral("edIndeks"), QStringLiteral("%"));
    EXPECT_EQ(w->Status(), QStringLiteral("Znalezionych podobnych pozycji: 0"));
    wpiszDo(QStringLiteral("edIndeks"), QStringLiteral("P-1"));
    EXPECT_EQ(pole("Indeks"), QStringLiteral("A"));
    // Item A alone would leave two deliveries open. The batch P-100 came with d2, so the line
    // starts there and not at the older d1.
    EXPECT_EQ(pole("WybranaDostawaUID"), d2);
    nav(navbCANCEL);
    trybSzukania(0);
}

// With the older price list switched on, the same button opens a different window. The item and
// card are handed over through saved settings, and the test checks those settings as well as what
// the window shows.
TEST_F(DokLinesTest, TheOldPriceListOpensAtTheLinesItemWithAReceiptsPriceAsPurchasePrice) {
    InstallMasterDataWindows();
    harness->MainWindow(true);
    G().WywolujStaryCennik = true;
    otworz(1, false, 101);
    naglowek();
    nav(navbADD);
    // The code is typed in lower case; the settings and the window must carry the item's own
    // spelling, B.
    wpiszDo(QStringLiteral("edIndeks"), QStringLiteral("b"));
    wpiszDo(QStringLiteral("edIloscBrutto"), QStringLiteral("3"));
    wpiszDo(QStringLiteral("edCena"), QStringLiteral("5,5"));
    QTest::mouseClick(w->findChild<QPushButton*>("btnPokazCennik"), Qt::LeftButton);
    auto* cennik = qobject_cast<TF_tbl_Cennik*>(FindOpenForm(QStringLiteral("TF_tbl_Cennik")));
    ASSERT_NE(cennik, nullptr);
    // The two windows exclude each other: the flag decides which one opens, and the newer editor
    // must not appear beside the old one.
    EXPECT_EQ(FindOpenForm(QStringLiteral("TF_Cennik")), nullptr);
    EXPECT_EQ(ReadRegValue(QStringLiteral("WinPrefs\\F_tbl_Cennik"), QStringLiteral("Indeks")), QStringLiteral("B"));
    EXPECT_EQ(ReadRegValue(QStringLiteral("WinPrefs\\F_tbl_Cennik"), QStringLiteral("WK")), QStringLiteral("1"));
    EXPECT_EQ(cennik->IndeksEdit()->text(), QStringLiteral("B"));
    EXPECT_EQ(cennik->KartaBox()->currentData().toInt(), 1);
    // On a receipt the price of the line is what was paid, so it goes to the purchase price. On an
    // issue line, as the test of the newer editor shows, the same field of the line counts as the
    // sale price.
    EXPECT_EQ(cennik->CenaZakupuEdit()->text(), QStringLiteral("5,50"));
    // No central price row is made on this path.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblCennik WHERE Indeks = 'B'")).toInt(), 0);
    nav(navbCANCEL);
}

// Checks the layout of the line page: which rows are visible, how high they are and where the
// fields stand, depending on the document code and the search mode. The same window is used
// throughout, so a row changed for one code must also change back for another.
TEST_F(DokLinesTest, TheLinePageRowsFollowTheCodeTheNavigatorAndTheSearchMode) {
    db().execScript(QStringLiteral(R"(
        UPDATE tslKodyDok SET DefDokFoot = 'Opis,' WHERE KodDok = 201;
        UPDATE tslKodyDok SET DefDokFoot = 'Opis,', VatRyczalt = '23' WHERE KodDok = 213;
    )"));
    receipt(1, dzien(1, 10), QStringLiteral("10"), QStringLiteral("5"));
    otworz(1, true, 201);
    naglowek();
    nav(navbADD);
    // Only the quantity of the quantity row shows; kilometres and cubic metres are not typed.
    auto* rowIlosc = w->findChild<QWidget*>("DSRow_VISIBLE3");
    auto* panel43 = w->findChild<QWidget*>("Panel43");
    EXPECT_FALSE(w->findChild<QWidget*>("Panel11")->isVisible());
    EXPECT_FALSE(w->findChild<QWidget*>("DSRow_Ilosc_m3")->isVisible());
    EXPECT_FALSE(edit(QStringLiteral("edIloscKM"))->isEnabled());
    EXPECT_FALSE(edit(QStringLiteral("edIloscM3"))->isEnabled());
    // The row has to shrink to its one visible panel, with 2 pixels allowed for the frame. If it
    // kept the height of the hidden panels, a gap would be left on the page.
    EXPECT_LE(rowIlosc->height(), panel43->height() + 2);
    // A plain code describes the line in a memo.
    auto* opis = w->findChild<QWidget*>("DSRow_Opis");
    auto* memo = w->findChild<QPlainTextEdit*>("edOpisTowaru");
    EXPECT_EQ(opis->height(), 50);
    EXPECT_TRUE(memo->isVisible());
    EXPECT_FALSE(edit(QStringLiteral("edOpisGatunekTowaru"))->isVisible());

    // The item edit takes the search button's place when the mode has no use for the search window.
    QWidget* szukaj = w->findChild<QPushButton*>("btnSzukaj");
    QApplication::processEvents();
    ASSERT_TRUE(szukaj->isVisible());
    // The button's position is remembered while it is visible, for comparison with the edit later.
    // Events are processed before each reading of a position, because Qt lays out the widgets only
    // when it handles the pending layout request.
    const int xSzukaj = szukaj->x();
    EXPECT_LT(xSzukaj, edit(QStringLiteral("edIndeks"))->x());
    trybSzukania(3);
    QApplication::processEvents();
    EXPECT_FALSE(szukaj->isVisible());
    EXPECT_EQ(edit(QStringLiteral("edIndeks"))->x(), xSzukaj);
    trybSzukania(2);
    EXPECT_FALSE(edit(QStringLiteral("edIndeks"))->isVisible());
    EXPECT_TRUE(edit(QStringLiteral("edNrSeryjny"))->isVisible());
    trybSzukania(0);
    QApplication::processEvents();
    EXPECT_TRUE(szukaj->isVisible());
    EXPECT_GT(edit(QStringLiteral("edIndeks"))->x(), xSzukaj);

    wpiszDo(QStringLiteral("edIndeks"), QStringLiteral("A"));
    wpiszDo(QStringLiteral("edIloscBrutto"), QStringLiteral("1"));
    wpiszDo(QStringLiteral("edCena"), QStringLiteral("8"));
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("paleta"));
    // Return inside the memo must start a new line of text and not move on to the next field as in
    // the single-line edits. The stored text with "\n" between the two words proves it.
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("folia"));
    Shot(w, QStringLiteral("doklist_pozycja_wiersze"));
    nav(navbUPDATE);
    ASSERT_FALSE(w->PozDataSet()->updatesPending());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Opis FROM tblDokTransSzcz WHERE UID_MainTab = ?"), {w->CurrDokUID()})
                  .toString(),
              QStringLiteral("paleta\nfolia"));
    // Editing again: the row shrinks as before.
    nav(navbEDIT);
    EXPECT_FALSE(w->findChild<QWidget*>("Panel11")->isVisible());
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("paleta\nfolia"));
    nav(navbCANCEL);

    // A flat-rate VAT code takes the line's grade in one line.
    QTest::keyClick(w, Qt::Key_Escape);
    QTest::keyClick(w, Qt::Key_Escape);
    // Only the code is changed here, without opening the window again, so the widgets found
    // earlier in the test, opis and memo among them, are used further.
    kod(true, 213);
    naglowek();
    nav(navbADD);
    EXPECT_EQ(opis->height(), 25);
    Shot(w, QStringLiteral("doklist_pozycja_gatunek"));
    EXPECT_FALSE(memo->isVisible());
    EXPECT_TRUE(edit(QStringLiteral("edOpisGatunekTowaru"))->isVisible());
    EXPECT_EQ(opis->findChild<QLabel*>()->text(), QStringLiteral("Gatunek"));
    // The rate comes from the code's VatRyczalt and is in the line before an item is chosen.
    EXPECT_EQ(pole("VAT"), QStringLiteral("23"));
    nav(navbCANCEL);
}

// The box for the card stays enabled even when the code fixes the card; the refusal comes after
// the choice, with a message that says where the value is set.
TEST_F(DokLinesTest, ACodeThatFixesTheCardRefusesAnotherWithItsMessage) {
    db().exec(QStringLiteral("UPDATE tslKodyDok SET WymaganyWK = 1 WHERE KodDok = 213"));
    otworz(1, true, 213);
    naglowek();
    nav(navbADD);
    EXPECT_EQ(pole("WK"), QStringLiteral("1"));
    auto* wk = w->findChild<QComboBox*>("cbWK");
    ASSERT_TRUE(wk->isEnabled());
    harness->dialogs.clear();
    const int uslugi = wk->findText(QStringLiteral("2 Usługi"));
    ASSERT_GE(uslugi, 0);
    emit wk->activated(uslugi);
    EXPECT_EQ(pole("WK"), QStringLiteral("1"));
    EXPECT_EQ(wk->currentText(), QStringLiteral("1 Towary"));
    // The remembered card must not change either. If the refused 2 were saved, it could come back
    // as the starting value of a later line.
    EXPECT_EQ(prefs::ReadInt(QStringLiteral("WinPrefs\\F_DokList"), QStringLiteral("SavedValueOf_WK"), 0), 1);
    ASSERT_EQ(harness->dialogs.size(), 1);
    EXPECT_TRUE(harness->dialogs.first().contains(
        QStringLiteral("Nie można zmieniać wartości WK ustawionej w słowniku Kodów Dokumentu")));
    nav(navbCANCEL);
    // A code without a fixed card lets the user pick another one.
    QTest::keyClick(w, Qt::Key_Escape);
    QTest::keyClick(w, Qt::Key_Escape);
    kod(true, 201);
    naglowek();
    nav(navbADD);
    harness->dialogs.clear();
    // The index found earlier is used again, as the list of cards is the same under both codes.
    // The cleared dialog list shows that the change goes through without a message.
    emit wk->activated(uslugi);
    EXPECT_EQ(pole("WK"), QStringLiteral("2"));
    EXPECT_TRUE(harness->dialogs.isEmpty());
    nav(navbCANCEL);
}

// In warehouse 3 an issue names the delivery it is taken from. The test goes through the ways a
// delivery gets into the line: picked from the list, taken by itself when it is the only one,
// dropped with the item, and kept when a saved line is edited.
TEST_F(DokLinesTest, AnIssueByActualPricesTakesItsPriceAndDeliveryFromTheList) {
    const QString d1 = receipt(3, dzien(1, 10), QStringLiteral("5"), QStringLiteral("5"));
    const QString d2 = receipt(3, dzien(1, 11), QStringLiteral("10"), QStringLiteral("7"));
    const QString d3 = receipt(3, dzien(1, 12), QStringLiteral("4"), QStringLiteral("6"), QStringLiteral("B"));
    otworz(3, true, 201);
    naglowek();
    nav(navbADD);
    wpiszDo(QStringLiteral("edIndeks"), QStringLiteral("A"));
    // The delivery is to be chosen: the line names none until then.
    EXPECT_TRUE(w->PozDataSet()->fieldByName(QStringLiteral("WybranaDostawaUID")).isNull());
    wpiszDo(QStringLiteral("edIloscBrutto"), QStringLiteral("3"));
    ASSERT_EQ(w->Dostawy().size(), 2);
    EXPECT_FALSE(edit(QStringLiteral("edCena"))->isReadOnly()) << "an issue's price is typed";
    // Entering the price of a new line opens the deliveries to choose from.
    auto* dostawy = w->findChild<QComboBox*>("cbDostawy");
    edit(QStringLiteral("edCena"))->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(dostawy->view()->isVisible());
    // The open popup would take the keyboard and mouse input, so it is closed before the choice is
    // made through the signal. Index 1 is the newer of the two deliveries, as the list starts with
    // the oldest.
    dostawy->hidePopup();
    emit dostawy->activated(1);
    EXPECT_EQ(pole("WybranaDostawaUID"), d2);
    // Another item drops the delivery of the first; its only delivery is taken when the price is entered.
    wpiszDo(QStringLiteral("edIndeks"), QStringLiteral("B"));
    EXPECT_TRUE(w->PozDataSet()->fieldByName(QStringLiteral("WybranaDostawaUID")).isNull());
    ASSERT_EQ(w->Dostawy().size(), 1);
    edit(QStringLiteral("edCena"))->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(pole("WybranaDostawaUID"), d3);
    wpiszDo(QStringLiteral("edCena"), QStringLiteral("9"));
    nav(navbUPDATE);
    ASSERT_FALSE(w->PozDataSet()->updatesPending());
    // The quantity of 3 typed for A stayed in the line when the item changed to B, so 3 of the 4
    // pieces in d3 are gone.
    EXPECT_EQ(stan(d3), QStringLiteral("1"));

    // A line that gives units back takes its price only from the list: the delivery's price.
    nav(navbADD);
    wpiszDo(QStringLiteral("edIndeks"), QStringLiteral("A"));
    // A negative quantity returns goods to the delivery they came from, so the price has to be
    // that delivery's own and cannot be typed. Choosing d1 brings its 5. The lock depends on the
    // sign of the quantity, and cancelling the line takes it off again.
    wpiszDo(QStringLiteral("edIloscBrutto"), QStringLiteral("-2"));
    EXPECT_TRUE(edit(QStringLiteral("edCena"))->isReadOnly());
    EXPECT_TRUE(edit(QStringLiteral("edCenaBrutto"))->isReadOnly());
    emit w->findChild<QComboBox*>("cbDostawy")->activated(0);
    EXPECT_EQ(pole("WybranaDostawaUID"), d1);
    EXPECT_EQ(pole("Cena"), QStringLiteral("5"));
    nav(navbCANCEL);
    EXPECT_FALSE(edit(QStringLiteral("edCena"))->isReadOnly());

    // A line put into edit reads its item's deliveries as they stand now.
    receipt(3, dzien(2, 1), QStringLiteral("6"), QStringLiteral("6.5"), QStringLiteral("B"));
    ASSERT_TRUE(w->PozDataSet()->locate({QStringLiteral("Indeks")}, {QStringLiteral("B")}));
    nav(navbEDIT);
    EXPECT_EQ(w->Dostawy().size(), 2);
    EXPECT_EQ(pole("WybranaDostawaUID"), d3) << "the line keeps its delivery";
    // d3 is the older of the two and so stands first; the list is placed on the delivery that the
    // line already holds.
    EXPECT_EQ(w->findChild<QComboBox*>("cbDostawy")->currentIndex(), 0);
    nav(navbCANCEL);
}

// ------------------------------------------------------------------------------------------------ cached prices

TEST(DokLinesRules, TheDefaultPriceAndTheDifferenceFromTheCentralPrice) {
    // Prices are passed as optional values: c() gives a known price, brak an unknown one. The
    // difference matters below, because a price of 0 and a missing price are separate cases.
    const auto c = [](const char* t) { return std::optional<Currency>(Currency::parse(QString::fromLatin1(t))); };
    const std::optional<Currency> brak;
    struct Case {
        bool wypelnicCenaZak, walutaObca;
        std::optional<Currency> zakupu, dokumentu, sprzedazy, wynik;
    };
    // The switch decides first between the purchase and the sale price. Only when it is on does a
    // foreign currency matter: the receipt's price is then preferred, with the purchase price as
    // the fallback for 0 or an unknown value. In the last case the purchase price of 6 is known
    // but not used, so a missing sale price is not covered up by another one.
    const Case cases[] = {
        {true, false, c("6"), c("2"), c("10"), c("6")},  // the purchase price, whatever the receipt said
        {true, true, c("6"), c("2"), c("10"), c("2")},   // a foreign document: the receipt's own price
        {true, true, c("6"), c("0"), c("10"), c("6")},   // ... unless that is 0
        {true, true, c("6"), brak, c("10"), c("6")},     // ... or unknown
        {false, true, c("6"), c("2"), c("10"), c("10")}, // without the code's switch: the sale price
        {false, false, c("6"), c("2"), brak, brak},      // no sale price: no default
    };
    for (const Case& k : cases)
        EXPECT_EQ(DomyslnaCenaPozycji(k.wypelnicCenaZak, k.walutaObca, k.zakupu, k.dokumentu, k.sprzedazy), k.wynik);

    struct Roznica {
        const char* cena;
        const char* cy;
        const char* tekst;
    };
    // The difference is taken relative to the central price: (1 − 3) / 3 = −66.67 %. The number is
    // set to a width of seven characters, so that the texts line up whatever the sign. A central
    // price of 0 allows no percentage and gives an empty text, as does a missing price on either
    // side.
    const Roznica roznice[] = {
        {"110", "100", "  10.00 %"}, {"105.5", "100", "   5.50 %"}, {"90", "100", " -10.00 %"},
        {"100", "100", "   0.00 %"}, {"1", "3", " -66.67 %"},       {"12.3", "0", ""},
    };
    for (const Roznica& r : roznice)
        EXPECT_EQ(RoznicaOdCenyCentralnej(c(r.cena), c(r.cy)), QString::fromLatin1(r.tekst)) << r.cena << " " << r.cy;
    EXPECT_EQ(RoznicaOdCenyCentralnej(c("110"), brak), QString());
    EXPECT_EQ(RoznicaOdCenyCentralnej(brak, c("100")), QString());
}

// Calls the price queries directly, without the window. The sale price is checked by removing the
// strongest source step by step until only the central price is left; the purchase price and the
// receipt's price are then checked from deliveries.
TEST_F(DokLinesTest, TheSalePriceFollowsThePriceListKindsAndThePurchaseAndReceiptPricesTheDelivery) {
    const QString y = QString::number(m_year);
    // The placeholder %1 stands for the year of the tests and %2 for the one after. Two rows are
    // traps: the central price of 200 starts only next April, and the client's 50 ended in
    // February, so neither may be chosen for a document of 10 March. The promotion has 4 of its 10
    // pieces used and is still open.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslSegmenty (SymbolRynku, Nazwa) VALUES ('S1', 'Sklepy');
        UPDATE tblKlienci SET SymbolRynku = 'S1' WHERE IDOdbiorcy = 5;
        INSERT INTO tslPromocje (ID, NrMag, Nazwa, DataPoczatku, DataKonca) VALUES (7, 1, 'Wiosna', '%1-03-01', '%1-03-31');
        INSERT INTO tslPromocjeSzcz (ID_MainTab, WK, Indeks, IloscDlaPromocji, IloscWykorzystana) VALUES (7, 1, 'A', 10, 4);
        INSERT INTO tblCennik (Typ, WK, Indeks, IDOdbiorcy, Nr_Mag, SymbolRynku, Promocja, WazneOd, WazneDo,
                               CenaZbytuNetto, CenaZbytuBrutto) VALUES
            ('Centralny', 1, 'A', NULL, NULL, NULL, NULL, '2020-01-01', NULL, 100, 123),
            ('Centralny', 1, 'A', NULL, NULL, NULL, NULL, '%2-04-01', NULL, 200, 246),
            ('Oddziałowy', 1, 'A', NULL, 1, NULL, NULL, '2020-01-01', NULL, 90, 110.69),
            ('Segment rynkowy', 1, 'A', NULL, NULL, 'S1', NULL, '2020-01-01', NULL, 85, 104.55),
            ('Dla klienta', 1, 'A', 5, NULL, NULL, NULL, '2020-01-01', NULL, 80, 98.40),
            ('Dla klienta', 1, 'A', 5, NULL, NULL, NULL, '2020-01-01', '%1-02-28', 50, 61.50),
            ('Promocyjny', 1, 'A', NULL, NULL, NULL, 7, '%1-03-01', NULL, 70, 86.10);
        INSERT INTO tslWaluta (IDWaluty, Nazwa) VALUES ('EUR', 'euro') ON CONFLICT DO NOTHING;
    )")
                        .arg(y, QString::number(m_year + 1)));
    const QString dok = doc(1, 201, dzien(3, 10));
    db().exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = 5 WHERE UID = ?"), {dok});
    const auto s = [&](int mag) { return StockLinesDb::CenaSprzedazy(db(), mag, 1, QStringLiteral("A"), dok); };
    const auto c = [](const char* t) { return std::optional<Currency>(Currency::parse(QString::fromLatin1(t))); };

    // A running promotion first, with what it has sold; the central and warehouse prices beside it.
    TCenaSprzedazy r = s(1);
    EXPECT_EQ(r.cenaAktualna, c("70"));
    EXPECT_TRUE(r.promocja);
    EXPECT_EQ(r.iloscWykorzystana, QStringLiteral("4"));
    EXPECT_EQ(r.cenaCY, c("100")) << "the central price of the document's day";
    EXPECT_EQ(r.cenaOD, c("90"));
    // Then, step by step: the client's price (the promotion sold out), the segment's, the warehouse's, the central.
    struct Krok {
        const char* sql;
        int mag;
        const char* cena;
    };
    // The steps build on each other and cannot be reordered. With 10 of 10 pieces used the
    // promotion falls away and the client's 80 follows; the deletions then uncover 85 and 90. The
    // last step changes nothing in the database: it asks for warehouse 2, which has no price of
    // its own, and so arrives at the central 100.
    const Krok kroki[] = {
        {"UPDATE tslPromocjeSzcz SET IloscWykorzystana = 10", 1, "80"},
        {"DELETE FROM tblCennik WHERE Typ = 'Dla klienta'", 1, "85"},
        {"DELETE FROM tblCennik WHERE Typ = 'Segment rynkowy'", 1, "90"},
        {"SELECT 1", 2, "100"},
    };
    for (const Krok& k : kroki) {
        db().exec(QString::fromLatin1(k.sql));
        r = s(k.mag);
        EXPECT_EQ(r.cenaAktualna, c(k.cena)) << k.sql;
        EXPECT_FALSE(r.promocja);
        EXPECT_TRUE(r.iloscWykorzystana.isEmpty());
    }
    EXPECT_FALSE(r.cenaOD) << "warehouse 2 has no price of its own";
    // A retail line's gross price: the row's own at the item's rate, else grossed up at the line's rate.
    EXPECT_EQ(StockLinesDb::CenaBruttoCennika(db(), 1, 1, QStringLiteral("A"), dok, QStringLiteral("23")), c("110.69"));
    EXPECT_EQ(StockLinesDb::CenaBruttoCennika(db(), 1, 1, QStringLiteral("A"), dok, QStringLiteral("8")), c("97.2"));
    // A foreign document: the home price at its rate until the list has a price in its currency.
    db().exec(QStringLiteral("UPDATE tblDokTrans SET Waluta = 'EUR', Kurs = 4 WHERE UID = ?"), {dok});
    // The central price of 100 at a rate of 4 gives 25. Once the list has a price in euro, that
    // one is taken as it stands, 23.5. The central price shown for comparison stays at 100, in the
    // home currency.
    EXPECT_EQ(s(2).cenaAktualna, c("25"));
    db().exec(QStringLiteral("INSERT INTO tblCennik (Typ, WK, Indeks, WazneOd, CenaZbytuNetto, Waluta) "
                             "VALUES ('Centralny', 1, 'A', '2020-01-01', 23.5, 'EUR')"));
    EXPECT_EQ(s(2).cenaAktualna, c("23.5"));
    EXPECT_EQ(s(2).cenaCY, c("100"));
    // No price at all.
    EXPECT_FALSE(StockLinesDb::CenaSprzedazy(db(), 1, 1, QStringLiteral("B"), dok).cenaAktualna);

    // The purchase price: the chosen delivery's, else the average of the stock, else the latest delivery's.
    const QString d1 = receipt(1, dzien(1, 10), QStringLiteral("5"), QStringLiteral("5"));
    const QString d2 = receipt(1, dzien(1, 11), QStringLiteral("5"), QStringLiteral("7"));
    const auto zakupu = [&](int mag, const char* indeks, const QString& dostawa) {
        return StockLinesDb::CenaZakupu(db(), mag, 1, QString::fromLatin1(indeks), dostawa);
    };
    EXPECT_EQ(zakupu(1, "A", d1), c("5"));
    // The UID matches no delivery, so the stock is averaged: 5 pieces at 5 and 5 at 7 give 6.
    EXPECT_EQ(zakupu(1, "A", QStringLiteral("{BRAK}")), c("6"));
    EXPECT_EQ(zakupu(1, "A", d2), c("7"));
    receipt(2, dzien(1, 10), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("B"));
    // Sells the whole delivery of B in warehouse 2, leaving no stock to average. The price of the
    // latest delivery, 4, is then still known. Without any delivery the result is empty and not 0,
    // so a missing cost cannot be taken for goods that cost nothing.
    line(doc(2, 201, dzien(2, 1)), QStringLiteral("B"), QStringLiteral("3"), QStringLiteral("9"));
    ASSERT_EQ(stanIndeksu(2, QStringLiteral("B")), QStringLiteral("0"));
    EXPECT_EQ(zakupu(2, "B", QString()), c("4"));
    EXPECT_FALSE(zakupu(3, "B", QString())) << "no delivery ever";
    // The receipt's price of the delivery in the document's currency: 7.00 at 4 is 1.75.
    const auto dokumentu = [&](const QString& dostawa) {
        return StockLinesDb::CenaDokumentu(db(), dok, 1, QStringLiteral("A"), dostawa);
    };
    EXPECT_EQ(dokumentu(d2), c("1.75"));
    db().exec(QStringLiteral("UPDATE tblDokTrans SET Waluta = 'ZŁ', Kurs = NULL WHERE UID = ?"), {dok});
    EXPECT_EQ(dokumentu(d2), c("7"));
    EXPECT_FALSE(dokumentu(QStringLiteral("{BRAK}")));
}

// Typing a quantity is what gives a new line its default price. The cases cover its possible
// sources, and each one also checks that the price information appears with the quantity and goes
// away when the line is cancelled.
TEST_F(DokLinesTest, ANewQuantityGivesTheLineItsDefaultPriceWithThePriceInformation) {
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslWaluta (IDWaluty, Nazwa) VALUES ('EUR', 'euro') ON CONFLICT DO NOTHING;
        INSERT INTO tslPromocje (ID, NrMag, Nazwa) VALUES (7, 1, 'Wiosna');
        INSERT INTO tblCennik (Typ, WK, Indeks, WazneOd, CenaZbytuNetto) VALUES ('Centralny', 1, 'A', '2020-01-01', 10);
    )"));
    receipt(1, dzien(1, 10), QStringLiteral("5"), QStringLiteral("5"));
    receipt(1, dzien(1, 11), QStringLiteral("5"), QStringLiteral("7"));
    receipt(3, dzien(1, 10), QStringLiteral("5"), QStringLiteral("8"));
    struct Case {
        const char* opis;
        int mag;
        bool rozchod;
        int kod;
        bool wypelnicCenaZak;
        bool euro;    // the document is in euro at 4
        bool dostawa; // the first delivery is chosen, then the quantity typed again
        const char* sql;
        const char* cena;
        bool promocja;
    };
    // In warehouse 1 two lots at 5 and 7 give the purchase price of 6. In warehouse 3 the delivery
    // at 8 is 2 euro at a rate of 4. The promotion case must stay last: its SQL adds a price of 9
    // that remains in the database and would also replace the 10 of the case before it.
    const Case cases[] = {
        {"purchase price", 1, false, 101, true, false, false, "SELECT 1", "6", false},
        {"receipt's price in euro", 3, true, 201, true, true, true, "SELECT 1", "2", false},
        {"sale price", 1, true, 201, false, false, false, "SELECT 1", "10", false},
        {"promotion price", 1, true, 201, false, false, false,
         "INSERT INTO tblCennik (Typ, WK, Indeks, Promocja, WazneOd, CenaZbytuNetto) "
         "VALUES ('Promocyjny', 1, 'A', 7, '2020-01-01', 9)",
         "9", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.opis);
        db().exec(QString::fromLatin1(k.sql));
        // Only the row of the case's own warehouse and code is changed, and this happens before
        // the window opens on that code.
        db().exec(QStringLiteral("UPDATE tslKodyDok SET WypelnicCenaZak = ? WHERE Nr_Mag = ? AND KodDok = ?"),
                  {k.wypelnicCenaZak, k.mag, k.kod});
        if (k.euro) {
            // The header for this case needs a currency and a rate, so the document is prepared in
            // the database, found in the list and entered with the right-arrow button. The level
            // of 3 confirms that the window has reached the lines, where navbADD adds a line and
            // not a document.
            const QString dok = doc(k.mag, k.kod, dzien(3, 10));
            db().exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = 5, Waluta = 'EUR', Kurs = 4 WHERE UID = ?"),
                      {dok});
            otworz(k.mag, k.rozchod, k.kod);
            ASSERT_TRUE(w->DokDataSet()->locate({QStringLiteral("UID")}, {dok}));
            QTest::mouseClick(w->findChild<QPushButton*>("btnRight"), Qt::LeftButton);
            ASSERT_EQ(w->GetListLevel(), 3);
        } else {
            otworz(k.mag, k.rozchod, k.kod);
            naglowek();
        }
        nav(navbADD);
        EXPECT_FALSE(w->findChild<QWidget*>("panCenaInfo")->isVisible());
        wpiszDo(QStringLiteral("edIndeks"), QStringLiteral("A"));
        wpiszDo(QStringLiteral("edIloscBrutto"), QStringLiteral("2"));
        if (k.dostawa) {
            // The receipt's price can only be known once a delivery is chosen. The default price
            // is worked out when a quantity is typed, so the quantity is entered again after the
            // choice.
            emit w->findChild<QComboBox*>("cbDostawy")->activated(0);
            wpiszDo(QStringLiteral("edIloscBrutto"), QStringLiteral("2"));
        }
        EXPECT_EQ(pole("Cena"), QString::fromLatin1(k.cena));
        EXPECT_TRUE(w->findChild<QWidget*>("panCenaInfo")->isVisible());
        EXPECT_EQ(w->findChild<QWidget*>("panPromocja")->isVisible(), k.promocja);
        if (k.promocja) {
            EXPECT_EQ(w->findChild<QLabel*>("lblPromocja")->text(), QStringLiteral("P"));
            // The promotion has no sales recorded against it, and the label shows a 0 for that and
            // not an empty text.
            EXPECT_EQ(w->findChild<QLabel*>("lblIloscWykorzystana")->text(), QStringLiteral("0"));
            Shot(w, QStringLiteral("doklist_pozycja_ceny"));
        }
        nav(navbCANCEL);
        EXPECT_FALSE(w->findChild<QWidget*>("panCenaInfo")->isVisible());
        QTest::keyClick(w, Qt::Key_Escape);
        QTest::keyClick(w, Qt::Key_Escape);
    }
}

// Nothing is received in this test, so the prices of A and B come from the price list alone. A has
// a central price and B only one for warehouse 1, which gives the two cases with and without a
// comparison.
TEST_F(DokLinesTest, ThePriceShowsHowFarItIsFromTheCentralPriceAndARetailLineTakesTheListsGrossPrice) {
    InstallMasterDataWindows();
    harness->MainWindow(true);
    G().WywolujStaryCennik = false;
    // B's gross price is 12.49 although 10 × 1.23 would be 12.30. This lets the last part tell the
    // list's own gross price from one worked out from the net price.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tblCennik (Typ, WK, Indeks, Nr_Mag, WazneOd, CenaZbytuNetto, CenaZbytuBrutto) VALUES
            ('Centralny', 1, 'A', NULL, '2020-01-01', 100, 123),
            ('Oddziałowy', 1, 'B', 1, '2020-01-01', 10, 12.49);
    )"));
    otworz(1, true, 201);
    naglowek();
    nav(navbADD);
    wpiszDo(QStringLiteral("edIndeks"), QStringLiteral("A"));
    wpiszDo(QStringLiteral("edIloscBrutto"), QStringLiteral("1"));
    auto* roznica = w->findChild<QLabel*>("lblRoznicaCY");
    EXPECT_EQ(roznica->toolTip(), QStringLiteral("Różnica pomiędzy podaną ceną a ceną z cennika centralnego"));
    EXPECT_EQ(w->findChild<QLabel*>("lblCenaCY")->text(), QStringLiteral("100,00 ZŁ"));
    // The default price is the central price itself, so the difference starts at zero. It must be
    // shown as such, since an empty label means that there is no central price.
    EXPECT_EQ(roznica->text(), QStringLiteral("   0.00 %"));
    wpiszDo(QStringLiteral("edCena"), QStringLiteral("110"));
    EXPECT_EQ(roznica->text(), QStringLiteral("  10.00 %"));
    // "+" adds a sale price: the price-list editor opens at the line's prices.
    QTest::mouseClick(w->findChild<QPushButton*>("btnDodajCene"), Qt::LeftButton);
    auto* cennik = qobject_cast<TF_Cennik*>(FindOpenForm(QStringLiteral("TF_Cennik")));
    ASSERT_NE(cennik, nullptr);
    EXPECT_EQ(cennik->CenaNettoPanelu, Currency::parse(QStringLiteral("110")));
    // The price-list editor has become the active window; the document window must be active again
    // before its navigator is used.
    QApplication::setActiveWindow(w);
    nav(navbCANCEL);

    // No central price: nothing beside it.
    nav(navbADD);
    wpiszDo(QStringLiteral("edIndeks"), QStringLiteral("B"));
    wpiszDo(QStringLiteral("edIloscBrutto"), QStringLiteral("1"));
    EXPECT_EQ(pole("Cena"), QStringLiteral("10"));
    EXPECT_EQ(w->findChild<QLabel*>("lblCenaOD")->text(), QStringLiteral("10,00 ZŁ"));
    wpiszDo(QStringLiteral("edCena"), QStringLiteral("12"));
    EXPECT_EQ(roznica->text(), QString());
    EXPECT_EQ(w->findChild<QLabel*>("lblCenaCY")->text(), QString());
    // A typed price has no gross partner in the list, so the gross is worked out from the rate: 12
    // × 1.23 = 14.76.
    EXPECT_EQ(pole("CenaBrutto"), QStringLiteral("14.76"));
    nav(navbCANCEL);

    // A retail code prices its line gross from the list, keeping the list's own gross price.
    QTest::keyClick(w, Qt::Key_Escape);
    QTest::keyClick(w, Qt::Key_Escape);
    // The window is opened again after this change so that the code is chosen with its new
    // setting. The net price stays at 10, while the gross becomes the list's 12.49 and not 12.30.
    db().exec(QStringLiteral("UPDATE tslKodyDok SET Detal = true WHERE Nr_Mag = 1 AND KodDok = 201"));
    otworz(1, true, 201);
    naglowek();
    nav(navbADD);
    wpiszDo(QStringLiteral("edIndeks"), QStringLiteral("B"));
    wpiszDo(QStringLiteral("edIloscBrutto"), QStringLiteral("1"));
    EXPECT_EQ(pole("Cena"), QStringLiteral("10"));
    EXPECT_EQ(pole("CenaBrutto"), QStringLiteral("12.49"));
    nav(navbCANCEL);
}

// Item A has two deliveries and the serial number came with the newer one. Starting at the first
// entry of the list would point to the wrong delivery, so the position has to follow the number.
TEST_F(DokLinesTest, AUnitFoundByItsSerialNumberStartsAtTheDeliveryItCameWith) {
    const QString d1 = receipt(3, dzien(1, 10), QStringLiteral("5"), QStringLiteral("5"));
    const QString d2 = receipt(3, dzien(1, 11), QStringLiteral("3"), QStringLiteral("7"));
    db().exec(QStringLiteral("INSERT INTO tblKartSeria (UID, UID_DokTrans_P, UID_DokTransSzcz, NrSeryjnyWlasny) "
                             "SELECT '{SER-7}', UID_MainTab, UID, 'SN-7' FROM tblDokTransSzcz WHERE UID = ?"),
              {d2});
    otworz(3, true, 201);
    naglowek();
    nav(navbADD);
    trybSzukania(2);
    wpiszDo(QStringLiteral("edNrSeryjny"), QStringLiteral("SN-7"));
    EXPECT_EQ(pole("Indeks"), QStringLiteral("A"));
    ASSERT_EQ(w->Dostawy().size(), 2);
    EXPECT_EQ(w->Dostawy().first().uid, d1) << "the older delivery comes first";
    // Entering the price field opens the list of deliveries, and the position is checked after
    // that. The popup is closed straight away, as it would otherwise hold the input.
    edit(QStringLiteral("edCena"))->setFocus();
    QApplication::processEvents();
    auto* dostawy = w->findChild<QComboBox*>("cbDostawy");
    dostawy->hidePopup();
    ASSERT_GE(dostawy->currentIndex(), 0);
    EXPECT_EQ(w->Dostawy()[dostawy->currentIndex()].uid, d2);
    nav(navbCANCEL);
    trybSzukania(0);
}

// A client may order in a unit of its own. The test checks the conversion of quantity and price to
// that unit, the way back when the code is removed, and that a saved line is not converted again.
TEST_F(DokLinesTest, ClientItemCodeGivesTheQuantityAndPriceInTheClientsUnit) {
    // ObcyPrzelicznikJM over ObcyMianownikJM is the number of our units in one of the client's,
    // here 12 / 1. A line of 24 pieces is thus 2 units of "krt", and the list price of 0.99
    // becomes 0.99 × 12 = 11.88.
    db().execScript(QStringLiteral(R"(
        UPDATE tslKodyDok SET DefDokFoot = 'IndeksKlienta,' WHERE KodDok = 201;
        INSERT INTO tblCennik (Typ, WK, Indeks, WazneOd, CenaZbytuNetto, CenaZbytuBrutto)
            VALUES ('Centralny', 1, 'A', '2020-01-01', 0.99, 1.22);
        INSERT INTO tslObceIndeksy (IDOdbiorcy, WK, NaszIndeks, ObcyIndeks, ObcyIndeksNazwa, ObcyIndeksJM,
                                    ObcyPrzelicznikJM, ObcyMianownikJM)
            VALUES (5, 1, 'A', 'KA-12', 'Karton A', 'krt', 12, 1);
    )"));
    receipt(1, dzien(1, 10), QStringLiteral("100"), QStringLiteral("0.5"));
    otworz(1, true, 201);
    naglowek();
    nav(navbADD);
    wpiszDo(QStringLiteral("edIndeks"), QStringLiteral("A"));
    wpiszDo(QStringLiteral("edIloscBrutto"), QStringLiteral("24"));
    // The client's one code is taken: 24 pieces are 2 boxes of 12, the price is a box's.
    EXPECT_EQ(pole("IndeksKlienta"), QStringLiteral("KA-12"));
    EXPECT_EQ(pole("IloscKlienta"), QStringLiteral("2"));
    EXPECT_EQ(pole("Cena"), QStringLiteral("11.88"));
    auto* jm = w->findChild<QLabel*>("labJMKlienta");
    ASSERT_TRUE(jm);
    EXPECT_TRUE(jm->isVisible());
    EXPECT_EQ(jm->text(), QStringLiteral("krt"));
    EXPECT_EQ(w->findChild<QComboBox*>("cbIndeksyKlienta")->currentData().toString(), QStringLiteral("KA-12"));
    Shot(w, QStringLiteral("doklist_indeks_klienta"));

    // The code emptied: the line's own quantity and the price remembered at the quantity come back.
    auto* ed = w->findChild<QLineEdit*>("edIndeksKlienta");
    ASSERT_TRUE(ed);
    ed->setFocus();
    // The text is selected and deleted with keys, so the edit sees a change made by the user, and
    // Return then hands it in. Setting the text from code would not count as typing.
    ed->selectAll();
    QTest::keyClick(ed, Qt::Key_Backspace);
    QTest::keyClick(ed, Qt::Key_Return);
    EXPECT_EQ(pole("IndeksKlienta"), QString());
    EXPECT_EQ(pole("IloscKlienta"), QStringLiteral("24"));
    EXPECT_EQ(pole("Cena"), QStringLiteral("0.99"));
    EXPECT_FALSE(jm->isVisible());

    // Saved with its code; edited again, an emptied code leaves the price alone: no quantity gave one to restore.
    wpiszDo(QStringLiteral("edIloscBrutto"), QStringLiteral("24"));
    nav(navbUPDATE);
    ASSERT_FALSE(w->PozDataSet()->isEditing());
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT IndeksKlienta || '|' || trim_scale(IloscKlienta) || '|' || trim_scale(Cena) "
                                   "FROM tblDokTransSzcz WHERE UID_MainTab = ?"),
                    {w->CurrDokUID()})
            .toString(),
        QStringLiteral("KA-12|2|11.88"));
    nav(navbEDIT);
    ed->setFocus();
    ed->selectAll();
    QTest::keyClick(ed, Qt::Key_Backspace);
    QTest::keyClick(ed, Qt::Key_Return);
    // The values come from a stored line here, so they are compared as Currency and not as texts;
    // the number of decimals read from the database then makes no difference. The quantity goes
    // back to 24 pieces.
    EXPECT_EQ(Currency::tryParse(pole("IloscKlienta")).value_or(Currency()).toString(), QStringLiteral("24"));
    EXPECT_EQ(Currency::tryParse(pole("Cena")).value_or(Currency()).toString(), QStringLiteral("11.88"));
    nav(navbCANCEL);
    // A new quantity on the saved line keeps the box's price: it is not converted a second time.
    nav(navbEDIT);
    wpiszDo(QStringLiteral("edIloscBrutto"), QStringLiteral("36"));
    EXPECT_EQ(pole("IndeksKlienta"), QStringLiteral("KA-12"));
    EXPECT_EQ(pole("IloscKlienta"), QStringLiteral("3"));
    // Converted again, the 11.88 would become 142.56. Only the quantity is worked out anew, 36 /
    // 12 = 3.
    EXPECT_EQ(Currency::tryParse(pole("Cena")).value_or(Currency()).toString(), QStringLiteral("11.88"));
    nav(navbCANCEL);

    // An item the client keeps no code for: the client's quantity is the line's.
    nav(navbADD);
    wpiszDo(QStringLiteral("edIndeks"), QStringLiteral("MAKA"));
    wpiszDo(QStringLiteral("edIloscBrutto"), QStringLiteral("3.5"));
    EXPECT_EQ(pole("IndeksKlienta"), QString());
    EXPECT_EQ(pole("IloscKlienta"), QStringLiteral("3.5"));
    nav(navbCANCEL);

    // The client's quantity keeps three decimals and the price of a client unit is rounded to the grosz, either
    // sign.
    const QString dok = w->CurrDokUID();
    struct Przypadek {
        const char *ilosc, *cena, *iloscKlienta, *cenaKlienta;
    };
    // Quantities: 6 / 12 = 0.5, and 5 / 12 = 0.41667 becomes 0.417. Prices: 0.1713 × 12 = 2.0556
    // becomes 2.06, −0.1712 × 12 = −2.0544 becomes −2.05, and −0.1713 × 12 becomes −2.06. The
    // negative cases fix that rounding goes to the nearest grosz and not towards one side.
    for (const Przypadek& p :
         {Przypadek{"24", "0.99", "2", "11.88"}, Przypadek{"6", "0.1713", "0.5", "2.06"},
          Przypadek{"-12", "-0.1712", "-1", "-2.05"}, Przypadek{"5", "-0.1713", "0.417", "-2.06"}}) {
        const auto r =
            StockLinesDb::IndeksyKlienta(MyDB->AdoConn1(), dok, 1, QStringLiteral("A"), QString::fromLatin1(p.ilosc),
                                         Currency::tryParse(QString::fromLatin1(p.cena)));
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r.first().iloscKlienta, QString::fromLatin1(p.iloscKlienta)) << p.ilosc;
        ASSERT_TRUE(r.first().cenaKlienta);
        EXPECT_EQ(r.first().cenaKlienta->toString(), QString::fromLatin1(p.cenaKlienta)) << p.cena;
    }
}

// The line editor reads an item's deliveries once while a line is edited (the quantity and the price that follow ask
// again without a round trip); a line begun or edited anew reads them again, and another item is read at once.
TEST_F(DokLinesTest, TheLineReadsAnItemsDeliveriesOnceWhileItIsEdited) {
    const QString pierwsza = receipt(1, dzien(1, 10), QStringLiteral("5"), QStringLiteral("5"));
    receipt(1, dzien(1, 10), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("B"));
    // The line object is used here without a window. It is given a function that supplies the
    // connection, not the connection itself.
    TLiniaDokumentu linia([]() -> DbConnection& { return MyDB->AdoConn1(); });
    ASSERT_EQ(linia.ZaladujDostawy(1, 1, QStringLiteral("A")).size(), 1);
    // Dostawa() gives the position of a delivery in the loaded list, or -1. The UID is passed in
    // lower case, so the comparison must not depend on it.
    EXPECT_EQ(linia.Dostawa(pierwsza.toLower()), 0);
    const QString druga = receipt(1, dzien(1, 11), QStringLiteral("3"), QStringLiteral("7"));
    EXPECT_EQ(linia.ZaladujDostawy(1, 1, QStringLiteral("a")).size(), 1) << "the same item is not read again";
    EXPECT_EQ(linia.ZaladujDostawy(1, 1, QStringLiteral("B")).size(), 1) << "another item is read";
    // Reading B in between has replaced what was held for A, so this call goes to the database and
    // finds the second delivery. One item is remembered at a time, and going back to an earlier
    // one costs another read.
    ASSERT_EQ(linia.ZaladujDostawy(1, 1, QStringLiteral("A")).size(), 2);
    EXPECT_EQ(linia.Dostawa(druga), 1);
    linia.UkryjDostawy();
    EXPECT_EQ(linia.Dostawa(druga), -1) << "a hidden list offers no delivery";
    EXPECT_FALSE(linia.IloscDoDostawy(QStringLiteral("9"), druga));

    // Cut to the chosen delivery's stock, either sign; within it nothing changes.
    linia.ZaladujDostawy(1, 1, QStringLiteral("A"));
    EXPECT_EQ(linia.IloscDoDostawy(QStringLiteral("9"), druga), QStringLiteral("3"));
    EXPECT_EQ(linia.IloscDoDostawy(QStringLiteral("-9"), druga), QStringLiteral("-3"));
    EXPECT_FALSE(linia.IloscDoDostawy(QStringLiteral("3"), druga));

    // Drops what was read, so the third delivery is found although the item has not changed. The
    // list is ordered from the oldest, which puts the new delivery at position 2.
    linia.ZapomnijOdczyty();
    const QString trzecia = receipt(1, dzien(1, 12), QStringLiteral("1"), QStringLiteral("8"));
    EXPECT_EQ(linia.ZaladujDostawy(1, 1, QStringLiteral("A")).size(), 3) << "a line edited anew reads them again";
    EXPECT_EQ(linia.Dostawa(trzecia), 2);
}
