// A database made without the demonstration data sells from the first day: an invoice through the quick invoice.
#include "FU_DBNav.h"
#include "FU_DokList.h"
#include "FU_SzybkaFaktura.h"
#include "NewDatabaseFixture.h"
#include "U_DataSet.h"
#include "U_Globals.h"
#include "U_MyDB.h"
#include "U_NavButtons.h"
#include "U_SalesDb.h"
#include "U_SalesWindows.h"
#include "U_Schema.h"
#include "U_StockDb.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace kalvero;
using kalvero::test::NewDatabaseSale;

namespace {

// The exact counts fail on a missing row as well as on a doubled one; only the units of measure
// are free to be more than one.
TEST_F(NewDatabaseSale, TheStartingRowsAreThereAndTheFirmIsClientOne) {
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT count(*) FROM tslVAT WHERE VAT IN ('23', '8', '5', '0', 'zw')")).toInt(), 5);
    EXPECT_GE(db().scalar(QStringLiteral("SELECT count(*) FROM tslJednostkaMiary")).toInt(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT WK FROM tslMagazyn WHERE Nr_Mag = 1")).toInt(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tslAsortyment WHERE Typ = 'GŁÓWNY'")).toInt(), 1);
    // The symbols are joined in the order of their code numbers, so the expected text also fixes
    // that order: PZ has the lowest number, then WZ, then FV. A missing or repeated symbol changes
    // the text too.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT string_agg(Symbol, ',' ORDER BY KodDok) FROM tslKodyDok "
                                         "WHERE Nr_Mag = 1 AND Symbol IN ('PZ', 'WZ', 'FV')"))
                  .toString(),
              QStringLiteral("PZ,WZ,FV"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblKlienci WHERE IDOdbiorcy = 1")).toInt(), 1);
    // Loading it again adds nothing.
    const int codes = db().scalar(QStringLiteral("SELECT count(*) FROM tslKodyDok")).toInt();
    Schema::loadStarterData(db());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tslKodyDok")).toInt(), codes);
}

// Works through one window in the order it demands: document type and code, buyer, header, line,
// then the sales document. Each stage is checked before the next begins, because the later ones
// build on the saved rows.
TEST_F(NewDatabaseSale, AnInvoiceIsIssuedThroughTheQuickInvoice) {
    // What the user adds on the first day: a buyer and a service with its price.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tblKlienci (IDOdbiorcy, Nr_Mag, Nazwa_Firmy, IDKraju, SposobZaplaty, IloscDniDoZaplaty)
            VALUES (2, 1, 'Piekarnia Kłos', 'PL', 'przelew', 7);
        INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT)
            VALUES (2, 'MONTAZ', 'Układanie wykładziny', 1, 'Towary i usługi', 'm', '23');
        INSERT INTO tblCennik (Typ, WK, Indeks, WazneOd, CenaZbytuNetto) VALUES ('Centralny', 2, 'MONTAZ', '2000-01-01', 100);
    )"));
    TF_SzybkaFaktura w;
    w.resize(1300, 740);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto* typ = w.findChild<QComboBox*>(QStringLiteral("cbTypDok"));
    // The type is found by the data stored with the entry, not by its visible text. The window's
    // handler is then called directly, so the step does not depend on which signal a change made
    // from code emits.
    typ->setCurrentIndex(typ->findData(QStringLiteral("FaVat")));
    w.cbTypDokChange();
    auto* kod = w.findChild<QComboBox*>(QStringLiteral("listKodDok"));
    // A combo box with nothing selected has index -1, so this also stops the test when the list of
    // codes is empty.
    ASSERT_GE(kod->currentIndex(), 0) << "the new database has an invoice code";
    w.listKodDokClick();
    QPushButton* dodaj = w.NavDok()->Frame()->button(navbADD);
    EXPECT_FALSE(dodaj->isEnabled()) << "no buyer yet";
    EXPECT_EQ(dodaj->toolTip(), QStringLiteral("Wpisz numer odbiorcy")) << "the greyed button says why";
    auto* id = w.findChild<QLineEdit*>(QStringLiteral("edIDOdbiorcy"));
    // keyClicks types into whatever the field already holds, so it is emptied first. The exit
    // handler is called by hand in place of a real loss of focus, and the add button must be
    // enabled after it.
    id->clear();
    QTest::keyClicks(id, QStringLiteral("2"));
    w.edIDOdbiorcyExit();
    ASSERT_TRUE(dodaj->isEnabled());

    // Add starts the header and update saves it. The save must leave the line data set already
    // inserting, which is why no add is pressed on the line navigator below.
    w.NavDok()->BtnClick(navbADD);
    w.NavDok()->BtnClick(navbUPDATE);
    ASSERT_EQ(w.PozDataSet()->state(), DataSetState::Insert) << harness->dialogs.join(u'|').toStdString();
    w.findChild<QAction*>(QStringLiteral("miIndeks"))->trigger();
    auto* ind = w.findChild<QLineEdit*>(QStringLiteral("edIndeks"));
    QTest::keyClicks(ind, QStringLiteral("MONTAZ"));
    QTest::keyClick(ind, Qt::Key_Return);
    auto* il = w.findChild<QLineEdit*>(QStringLiteral("edIlosc"));
    // Selecting the present text makes the typed quantity replace it. The quantity is typed with a
    // decimal comma and is read back from the database as 1.50.
    il->selectAll();
    QTest::keyClicks(il, QStringLiteral("1,5"));
    // Lets the events still queued from typing be handled before the line is saved.
    QApplication::processEvents();
    w.NavPoz()->BtnClick(navbUPDATE);
    ASSERT_EQ(w.PozDataSet()->state(), DataSetState::Browse) << harness->dialogs.join(u'|').toStdString();
    w.PageCtrl()->setCurrentIndex(2);
    w.NavFa()->BtnClick(navbADD);
    w.NavFa()->BtnClick(navbUPDATE);
    ASSERT_EQ(w.FaDataSet()->state(), DataSetState::Browse) << harness->dialogs.join(u'|').toStdString();
    // The inner joins lead from the line through its stock document to the sales document. One row
    // therefore proves that all three are linked; without the link in UID_DokSprzedazy the result
    // would be empty.
    const DbRows r = db().exec(QStringLiteral("SELECT d.NrDokumentu, d.IDOdbiorcy, s.IloscBrutto, s.Cena "
                                              "FROM tblDokTransSzcz s JOIN tblDokTrans h ON h.UID = s.UID_MainTab "
                                              "JOIN tblDokSprzedazy d ON d.UID = h.UID_DokSprzedazy"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].integer(QStringLiteral("NrDokumentu")), 1);
    EXPECT_EQ(r[0].integer(QStringLiteral("IDOdbiorcy")), 2);
    EXPECT_EQ(r[0].money(QStringLiteral("IloscBrutto"))->toFixed(2), QStringLiteral("1.50"));
    // The price was never typed: 100.00 is the net price from the price list row inserted above.
    EXPECT_EQ(r[0].money(QStringLiteral("Cena"))->toFixed(2), QStringLiteral("100.00"));
}

} // namespace

// Enters a receipt with real clicks and key presses: choose the document code, save a header, go
// down to its lines and save one. The item's name and the gross price are not typed, so the grid
// must show them worked out by the program.
TEST_F(NewDatabaseSale, AReceiptTypedByItemCodeShowsItsNameAndTotals) {
    db().execScript(QStringLiteral(R"(
        INSERT INTO tblKlienci (IDOdbiorcy, Nr_Mag, Nazwa_Firmy, IDKraju) VALUES (2, 1, 'Palarnia Ziarno', 'PL');
        INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT)
            VALUES (1, 'KAWA-250', 'Kawa mielona 250 g', 1, 'Towary i usługi', 'szt', '23');
    )"));
    G().CurrentMag = 1;
    TF_DokList w;
    w.resize(1300, 740);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Clicks the real button, and Qt ignores a click on a disabled one. A step that was not
    // available therefore shows up in a later assertion, not here.
    auto nav = [&w](int button) {
        QTest::mouseClick(w.Navigator()->Frame()->button(button), Qt::LeftButton);
        QApplication::processEvents();
    };
    // Return confirms each typed value. A failed ASSERT leaves only this lambda, so the test
    // itself would carry on with its next step.
    auto wpisz = [&w](const char* name, const QString& text) {
        auto* e = w.findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_TRUE(e) << name;
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    };
    QTest::mouseClick(w.findChild<QToolButton*>("btnP"), Qt::LeftButton);
    auto* find = w.findChild<QLineEdit*>("edFind");
    find->setText(QStringLiteral("101"));
    QTest::keyClick(find, Qt::Key_Return);
    // Everything after this is written under the selected code, so the test stops unless the
    // search really landed on 101.
    ASSERT_EQ(w.CurrKodDok(), 101);
    QTest::mouseClick(w.findChild<QPushButton*>("btnRight"), Qt::LeftButton);
    nav(navbADD);
    wpisz("edIDOdbiorcy", QStringLiteral("2"));
    nav(navbUPDATE);
    // The header must be out of editing before the next move to the right, which has to end on
    // level 3, where the line is added.
    ASSERT_FALSE(w.DokDataSet()->isEditing());
    QTest::mouseClick(w.findChild<QPushButton*>("btnRight"), Qt::LeftButton);
    ASSERT_EQ(w.GetListLevel(), 3);
    nav(navbADD);
    // Typed in small letters on purpose: the grid must show the code as the item card holds it,
    // KAWA-250, together with its name.
    wpisz("edIndeks", QStringLiteral("kawa-250"));
    wpisz("edIloscBrutto", QStringLiteral("20"));
    wpisz("edCena", QStringLiteral("16.17"));
    nav(navbUPDATE);
    ASSERT_FALSE(w.PozDataSet()->updatesPending());
    auto* grid = w.findChild<QTableView*>("dbG3");
    ASSERT_TRUE(grid);
    QStringList row;
    // Each cell of the first row becomes "heading=value", so the checks below do not depend on the
    // order of the columns.
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        row << grid->model()->headerData(c, Qt::Horizontal).toString() + QLatin1Char('=') +
                   grid->model()->index(0, c).data().toString();
    // The gross price follows from the item's 23 % rate: 16.17 × 1.23 = 19.8891, shown as 19,89.
    // The price was typed with a point and is displayed with a comma.
    for (const char* cell : {"Indeks=KAWA-250", "Nazwa=Kawa mielona 250 g", "Cena=16,17", "Cena brutto=19,89"})
        EXPECT_TRUE(row.contains(QString::fromUtf8(cell)))
            << cell << " in " << row.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w.findChild<QLabel*>("labIlosc")->text(), QStringLiteral("20"));
    // 20 × 16.17 = 323.40 net.
    EXPECT_EQ(w.findChild<QLabel*>("labNetto")->text(), QStringLiteral("323,40"));
}

// The seller's block of an invoice comes from client 1; until the firm fills it in, the quick invoice says what is
// missing and where to fill it in, and says nothing once it is complete.
TEST_F(NewDatabaseSale, TheInvoiceWindowSaysWhatTheFirmsOwnDataLacks) {
    // The cases build on one another: each statement runs on the rows left by the one before, so
    // their order matters. The first changes nothing and shows the starting state, the second
    // fills in street and town, the third the rest.
    struct Case {
        const char* sql;
        const char* missing; // empty: the notice is hidden
    } cases[] = {
        {"SELECT 1", "brak: ulica, kod pocztowy, miasto, NIP."},
        {"UPDATE tblKlienci SET Ulica = 'ul. Lipowa 5', Miasto = 'Kalisz' WHERE IDOdbiorcy = 1",
         "brak: kod pocztowy, NIP."},
        {"UPDATE tblKlienci SET Kod_Pocztowy = '62-800', NIP = '618-000-00-01' WHERE IDOdbiorcy = 1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        db().exec(QString::fromUtf8(c.sql));
        // A new window is opened for each case, after the update, so that it meets the changed
        // client row when it starts.
        TF_SzybkaFaktura w;
        w.resize(1300, 740);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        auto* notice = w.findChild<QLabel*>(QStringLiteral("labDaneFirmy"));
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->isVisible(), *c.missing != 0);
        if (*c.missing) {
            EXPECT_TRUE(notice->text().contains(QString::fromUtf8(c.missing))) << notice->text().toStdString();
            EXPECT_TRUE(notice->text().contains(QStringLiteral("\"Kontrahenci\""))) << notice->text().toStdString();
            // A picture is saved only when the variable names a folder. Both cases with a notice
            // use the same file name, so the picture of the second one remains.
            if (const QString dir = qEnvironmentVariable("KALVERO_SCREENSHOTS"); !dir.isEmpty())
                w.grab().save(dir + QStringLiteral("/szybka_faktura_dane_firmy.png"));
        }
    }
}

// The rates read as numbers in every list of them: the look-ups of the windows, the dictionary and the lists the
// sales and stock windows fill their rate boxes from.
TEST_F(NewDatabaseSale, VatRatesAreListedInNumericOrder) {
    // Sorted as text, 23 would come before 5; the words belong after the numbers.
    const QStringList expected = {QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("8"), QStringLiteral("23"),
                                  QStringLiteral("zw")};
    auto kolumna = [](const DbRows& rows) {
        QStringList out;
        for (const DbRow& r : rows)
            out << r.str(QStringLiteral("VAT"));
        return out;
    };
    // The dictionary is read row by row through its data set, the other two lists through their
    // own functions; all three must agree with the same expected order.
    TDataSet* slownik = MyDB->DataSet(QStringLiteral("tsl_Vat"));
    ASSERT_TRUE(slownik);
    slownik->open();
    QStringList zeSlownika;
    for (slownik->first(); !slownik->eof(); slownik->next())
        zeSlownika << slownik->fieldByName(QStringLiteral("VAT")).asString();
    EXPECT_EQ(zeSlownika, expected);
    EXPECT_EQ(StawkiVAT(db()), expected);
    EXPECT_EQ(kolumna(StockDb::StawkiVat(db())), expected);
    // A rate added later takes its place among the numbers, a new word goes after them.
    db().exec(QStringLiteral("INSERT INTO tslVAT (VAT) VALUES ('np'), ('7,5')"));
    // 7,5 must land between 5 and 8 although it is written with a comma, which a plain PostgreSQL
    // cast to numeric rejects. The words keep alphabetical order between themselves, np before zw.
    EXPECT_EQ(StawkiVAT(db()),
              (QStringList{QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("7,5"), QStringLiteral("8"),
                           QStringLiteral("23"), QStringLiteral("np"), QStringLiteral("zw")}));
}

// Production works on a new database: its issue dialog offers an auto-numbered internal issue (RW) beside the sale
// issue, and the finished goods have their receipt (PW).
TEST_F(NewDatabaseSale, ProductionHasItsDocumentCodesFromTheFirstDay) {
    struct Case {
        int rodzaj;
        int fnDok;
        const char* symbol;
    } cases[] = {{2, 13, "RW"}, {1, 14, "PW"}};
    // The symbols of all matching codes are joined, so a second match would give a longer text and
    // no match an empty one. Automatic numbering is part of the condition: a code numbered by hand
    // does not count.
    for (const Case& c : cases)
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT string_agg(Symbol, ',') FROM tslKodyDok WHERE Nr_Mag = 1 AND "
                                             "Rodzaj = ? AND FnDok = ? AND AutoNum"),
                              {c.rodzaj, c.fnDok})
                      .toString(),
                  QString::fromLatin1(c.symbol));
}
