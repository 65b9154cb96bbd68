// The stock-document window as a clerk uses it: receipts, issues, transfers and corrections typed into it and
// saved through its navigator, with the stock and costs the engine keeps afterwards.
#include "DokListWindowFixture.h"
#include "FU_DokPoprawKursyWalut.h"
#include "FU_TraceChanges.h"
#include "FakePrintService.h"
#include "ProgramHarness.h"
#include "StockFixture.h"
#include "U_Globals.h"
#include "U_KursDokumentu.h"
#include "U_MyDB.h"
#include "U_StockWindowHooks.h"
#include "U_SysVars.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace kalvero;
using kalvero::test::DokListWindowTest;
using kalvero::test::ProgramHarness;
using kalvero::test::StockTest;

namespace {

// Drives the stock-document window from the outside and checks what reaches the database. Most
// tests follow one path: open a warehouse with otworz(), enter a document code with kod(), make a
// header with naglowek() or the navigator, go to its lines and type them with pozycja(). Results
// are then read from the window's two datasets, its widgets and the tables themselves, so a value
// that merely looks saved is told apart from one that is. The window has three levels: 1 lists the
// codes, 2 the documents of a code, 3 the lines of a document.
class DokListTest : public DokListWindowTest {
protected:
    // The rows go in before startProgram(), so the program already finds them when it starts.
    // Tests that change document codes do so before otworz() or reopen the code afterwards.
    void SetUp() override {
        StockTest::SetUp();
        addPeriod();
        // MAKA is kept in kilograms with three decimals and taxed at 8, which sets it apart from
        // item A, counted in whole pieces and taxed at 23. Client 5 is the usual counterparty,
        // client 1 stands on transfers. ON CONFLICT leaves an EUR row that is already there as it
        // is.
        db().execScript(QStringLiteral(R"(
            INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy) VALUES (1, 'Firma własna'), (5, 'Hurtownia Łąka');
            INSERT INTO tslWaluta (IDWaluty, Nazwa) VALUES ('EUR', 'euro') ON CONFLICT DO NOTHING;
            INSERT INTO tslJednostkaMiary (JM, Nazwa, Precyzja) VALUES ('kg', 'kilogram', 3);
            INSERT INTO tslVAT (VAT) VALUES ('8');
            INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT) VALUES
                (1, 'MAKA', 'Mąka', 1, 'Towary', 'kg', '8');
        )"));
        startProgram();
    }

    // Types into a field's edit and leaves it with Enter.
    void wpisz(const QString& field, const QString& text) { wpiszDo(QStringLiteral("ed") + field, text); }
    // Plays the user's choice from a combo box by its zero-based index. The signal is emitted by
    // hand because Qt sends activated() for a user's choice and not for setCurrentIndex(). The
    // box's own current index is not moved here. A failed ASSERT leaves this helper, not the test
    // that called it.
    void wybierz(const QString& name, int index) {
        auto* c = w->findChild<QComboBox*>(name);
        ASSERT_TRUE(c) << name.toStdString();
        ASSERT_LT(index, c->count()) << name.toStdString();
        emit c->activated(index);
    }
    // Compares fields as text, so the scale shows: a quantity just typed reads "10", while one
    // read back from the server may read "6.000".
    QString pole(TDataSet* ds, const char* f) { return ds->fieldByName(QString::fromLatin1(f)).asString(); }
    // Types one line and saves it, with the line level of the window already shown. The item and
    // quantity come before the delivery, and the price last. The result of the save is not checked
    // here, because some tests expect a refusal; the caller looks at the dataset or the tables.
    void pozycja(const QString& indeks, const QString& ilosc, const QString& cena, int dostawa = -1) {
        nav(navbADD);
        wpisz(QStringLiteral("Indeks"), indeks);
        wpisz(QStringLiteral("IloscBrutto"), ilosc);
        // Index 0 is a real choice, the first delivery in the list, so a negative number stands
        // for leaving the list alone.
        if (dostawa >= 0)
            wybierz(QStringLiteral("cbDostawy"), dostawa);
        wpisz(QStringLiteral("Cena"), cena);
        nav(navbUPDATE);
    }
    // 20 A received, then an issue (WZ) of `ilosc` A at `cena` saved through the window, its lines shown.
    void wydanieA(const char* ilosc, const char* cena) {
        // The stock of 20 is larger than any issue the callers make, so the save is not held back
        // by a shortage.
        receipt(1, dzien(1, 10), QStringLiteral("20"), QStringLiteral("5"));
        otworz(1);
        kod(true, 201);
        naglowek();
        pozycja(QStringLiteral("A"), QString::fromLatin1(ilosc), QString::fromLatin1(cena));
    }
    // Counts the saved rows in the table, not the dataset's records, so a line still waiting in
    // the window is not counted.
    int lines(const QString& docUid) {
        return db()
            .scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzcz WHERE UID_MainTab = ?"), {docUid})
            .toInt();
    }
    // Gives one "quantity@cost" text for each delivery share an issue took, in the order the
    // shares were written. Issued quantities are stored negative, hence the minus, and trim_scale
    // drops trailing zeros: a share of -4.000 at 5.00 becomes "4@5".
    QStringList costs(const QString& docUid) {
        QStringList out;
        for (const DbRow& r :
             db().exec(QStringLiteral("SELECT trim_scale(-a.Ilosc) || '@' || trim_scale(a.CenaZakupu) AS s "
                                      "FROM tblDokTransSzczDostawy a JOIN tblDokTransSzcz l ON l.UID = a.UID_Linii "
                                      "WHERE l.UID_MainTab = ? ORDER BY a.ID"),
                       {docUid}))
            out << r.str(QStringLiteral("s"));
        return out;
    }
};

} // namespace

// Follows ten pieces through the whole window: a receipt at 5 puts them in stock, then an issue
// takes four of them and leaves six, valued at the receipt's cost and not at the selling price of
// 8.
TEST_F(DokListTest, AReceiptThenAnIssueTypedIntoTheWindowMoveTheStock) {
    otworz(1);
    // The first argument tells the direction, false for receipts and true for issues; the second
    // is the document code.
    kod(false, 101);
    nav(navbADD);
    // The defaults of a new header under an auto-numbered code.
    EXPECT_EQ(pole(w->DokDataSet(), "Nr_dokum"), QStringLiteral("0"));
    // Under an auto-numbered code the number is the database's to give, so the edit is locked and
    // holds 0 until the save.
    EXPECT_TRUE(w->findChild<QLineEdit*>("edNr_dokum")->isReadOnly());
    EXPECT_EQ(w->DokDataSet()->fieldByName(QStringLiteral("Data_wystawienia")).asDate(), dzis());
    EXPECT_EQ(pole(w->DokDataSet(), "Waluta"), QStringLiteral("ZŁ"));
    EXPECT_EQ(pole(w->DokDataSet(), "KodDok"), QStringLiteral("101"));
    EXPECT_EQ(pole(w->DokDataSet(), "Nr_Mag"), QStringLiteral("1"));
    // Leaving the client's number with Enter also looks the client up, which is why the name label
    // can be checked before anything is saved.
    wpisz(QStringLiteral("IDOdbiorcy"), QStringLiteral("5"));
    EXPECT_EQ(w->findChild<QLabel*>("labNazwaOdbiorcy")->text(), QStringLiteral("Hurtownia Łąka"));
    Shot(w, QStringLiteral("doklist_naglowek"));
    nav(navbUPDATE);
    // The database numbered it and the list stays on it.
    EXPECT_EQ(pole(w->DokDataSet(), "Nr_dokum"), QStringLiteral("1"));
    // The UID is read after the save, when the list stands on the new row. The request filled from
    // the window must carry this same UID.
    const QString pz = w->CurrDokUID();
    EXPECT_EQ(kalvero::test::FilledRequest(*w).Params.GetString(QStringLiteral("DokTrans_UID"), QString()), pz);
    QTest::mouseClick(w->findChild<QPushButton*>("btnRight"), Qt::LeftButton);
    // The right-arrow button leads from the documents (level 2) to the lines of the current one
    // (level 3). ASSERT is used because everything typed next would otherwise land in the header.
    ASSERT_EQ(w->GetListLevel(), 3);

    nav(navbADD);
    // The symbol is typed in lower case on purpose: the lookup finds item A, writes its own
    // spelling into the line and brings its VAT rate along.
    wpisz(QStringLiteral("Indeks"), QStringLiteral("a"));
    EXPECT_EQ(pole(w->PozDataSet(), "Indeks"), QStringLiteral("A"));
    EXPECT_EQ(pole(w->PozDataSet(), "VAT"), QStringLiteral("23"));
    // The unit "szt" has no decimals: 10.7 is cut to 10.
    wpisz(QStringLiteral("IloscBrutto"), QStringLiteral("10.7"));
    EXPECT_EQ(pole(w->PozDataSet(), "IloscBrutto"), QStringLiteral("10"));
    wpisz(QStringLiteral("Cena"), QStringLiteral("5"));
    // The gross price follows the net one at once: 5 x 1.23 = 6.15.
    EXPECT_EQ(pole(w->PozDataSet(), "CenaBrutto"), QStringLiteral("6.15"));
    Shot(w, QStringLiteral("doklist_pozycja"));
    nav(navbUPDATE);
    // No pending updates means the line went to the server and is not just posted in the window's
    // cache.
    EXPECT_FALSE(w->PozDataSet()->updatesPending());
    EXPECT_EQ(stanIndeksu(1), QStringLiteral("10"));
    EXPECT_EQ(w->PozDataSet()->recordCount(), 1);
    // The totals are refreshed explicitly before the labels are read. Ten pieces at 6.15 gross
    // give 61.50, shown with a decimal comma.
    w->OdswiezPodsumowanie();
    EXPECT_EQ(w->findChild<QLabel*>("labBrutto")->text(), QStringLiteral("61,50"));
    Shot(w, QStringLiteral("doklist_zawartosc"));

    // The issue draws from that delivery at its cost.
    QTest::keyClick(w, Qt::Key_Escape);
    // One Escape goes up one level, so two are needed to get from the lines back to the codes,
    // where another code can be entered.
    QTest::keyClick(w, Qt::Key_Escape);
    ASSERT_EQ(w->GetListLevel(), 1);
    Shot(w, QStringLiteral("doklist_kody"));
    kod(true, 201);
    naglowek();
    pozycja(QStringLiteral("A"), QStringLiteral("4"), QStringLiteral("8"));
    // 10 received less 4 issued leaves 6.
    EXPECT_EQ(stanIndeksu(1), QStringLiteral("6"));
    EXPECT_EQ(costs(w->CurrDokUID()), QStringList{"4@5"});
    QTest::keyClick(w, Qt::Key_Escape);
    Shot(w, QStringLiteral("doklist_dokumenty"));
}

// Runs the same two deliveries and the same issue through four warehouses that differ in how they
// value an issue. Seven pieces are more than the first delivery's five, so the way the quantity is
// split, and at what cost, tells the methods apart.
TEST_F(DokListTest, AnIssueUnderEachMethodTakesTheCostItsWarehouseKeeps) {
    struct Case {
        int mag;
        int dostawa; // the delivery chosen from the list (-1: the window offers none)
        const char* koszt;
    } cases[] = {{1, -1, "5@5 2@7"},
                 {2, -1, "7@7"},
                 {3, 1, "7@7"},
                 // fixed prices: the oldest units first, each at the book price (the latest delivery's without a
                 // standard-price change)
                 {4, -1, "5@7 2@7"}};
    // Warehouse 1 takes the oldest units first: all 5 at 5, then 2 at 7. Warehouse 2 starts from
    // the latest delivery, whose 10 cover all 7. Warehouse 3 takes what the user picks, here index
    // 1, the second delivery.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mag);
        receipt(c.mag, dzien(1, 10), QStringLiteral("5"), QStringLiteral("5"));
        receipt(c.mag, dzien(2, 10), QStringLiteral("10"), QStringLiteral("7"));
        // The window is opened anew for each warehouse, after its receipts are in place.
        otworz(c.mag);
        kod(true, 213);
        naglowek();
        nav(navbADD);
        wpisz(QStringLiteral("Indeks"), QStringLiteral("A"));
        wpisz(QStringLiteral("IloscBrutto"), QStringLiteral("7"));
        if (c.dostawa >= 0)
            wybierz(QStringLiteral("cbDostawy"), c.dostawa);
        wpisz(QStringLiteral("Cena"), QStringLiteral("10"));
        nav(navbUPDATE);
        // The expected text is split at the blanks into a list, so both the shares and their order
        // must match.
        EXPECT_EQ(costs(w->CurrDokUID()), QString::fromLatin1(c.koszt).split(QLatin1Char(' ')));
        // Whatever the method, the quantity is the same: 5 + 10 - 7 = 8.
        EXPECT_EQ(stanIndeksu(c.mag), QStringLiteral("8"));
    }
}

// Asks for 8 from a delivery that holds 5 while the warehouse has 15 in all, so it is the chosen
// delivery, not the total stock, that limits the line.
TEST_F(DokListTest, ANewLineIsCutToTheChosenDeliverysStock) {
    const QString d1 = receipt(3, dzien(1, 10), QStringLiteral("5"), QStringLiteral("5"));
    receipt(3, dzien(2, 10), QStringLiteral("10"), QStringLiteral("7"));
    otworz(3);
    kod(true, 201);
    naglowek();
    nav(navbADD);
    wpisz(QStringLiteral("Indeks"), QStringLiteral("A"));
    wpisz(QStringLiteral("IloscBrutto"), QStringLiteral("8"));
    // Both deliveries must be on offer before one is chosen by its index; index 0 is the older
    // one, as the UID check after the choice confirms.
    ASSERT_EQ(w->Dostawy().size(), 2);
    wybierz(QStringLiteral("cbDostawy"), 0);
    EXPECT_EQ(pole(w->PozDataSet(), "WybranaDostawaUID"), d1);
    wpisz(QStringLiteral("Cena"), QStringLiteral("9"));
    // The quantity is read after the price has been entered: the 8 typed has become 5, and the
    // status line says so instead of a dialog.
    EXPECT_EQ(pole(w->PozDataSet(), "IloscBrutto"), QStringLiteral("5"));
    EXPECT_EQ(w->Status(),
              QStringLiteral("Stan w wybranej pozycji jest mniejszy niż żądana ilość. Ilość została dopasowana"));
    nav(navbUPDATE);
    // The cut quantity is what gets saved: the delivery goes from 5 to exactly 0.
    EXPECT_EQ(stan(d1), QStringLiteral("0"));

    // A quantity of an item kept in kilograms keeps three decimals.
    nav(navbADD);
    wpisz(QStringLiteral("Indeks"), QStringLiteral("MAKA"));
    // The fourth decimal tells cutting from rounding: 2.5678 becomes 2.567, where rounding would
    // give 2.568.
    wpisz(QStringLiteral("IloscBrutto"), QStringLiteral("2.5678"));
    EXPECT_EQ(pole(w->PozDataSet(), "IloscBrutto"), QStringLiteral("2.567"));
    nav(navbCANCEL);
}

// Fifty pieces are asked for when ten are there. The refusal must leave the tables untouched and
// the typed line in the window, so that correcting the quantity alone is enough to save it.
TEST_F(DokListTest, AnIssueBeyondTheStockIsRefusedAndWritesNothing) {
    receipt(1, dzien(1, 10), QStringLiteral("10"), QStringLiteral("5"));
    otworz(1);
    kod(true, 201);
    naglowek();
    // The header is already saved at this point, so its UID can be used to count lines whatever
    // happens to the line itself.
    const QString uid = w->CurrDokUID();
    // Emptied right before the step under test, so that a message from an earlier step cannot pass
    // for the refusal.
    harness->dialogs.clear();
    pozycja(QStringLiteral("A"), QStringLiteral("50"), QStringLiteral("8"));
    EXPECT_FALSE(harness->dialogs.isEmpty());
    EXPECT_EQ(lines(uid), 0);
    EXPECT_EQ(stanIndeksu(1), QStringLiteral("10"));
    // The typed line is back in edit, to be corrected, and nothing says it was saved.
    EXPECT_TRUE(w->PozDataSet()->updatesPending());
    EXPECT_TRUE(w->PozDataSet()->isEditing());
    EXPECT_TRUE(w->Navigator()->RecordInfo().contains(QStringLiteral("nie zapisano")));
    // Only the quantity is typed again; the item and price are still in the line from the first
    // attempt. The save then takes 3 from 10 and leaves 7.
    wpisz(QStringLiteral("IloscBrutto"), QStringLiteral("3"));
    nav(navbUPDATE);
    EXPECT_EQ(lines(uid), 1);
    EXPECT_EQ(stanIndeksu(1), QStringLiteral("7"));
}

// Moves six pieces from warehouse 1 to warehouse 2 with two documents: an issue naming the target
// warehouse, and a receipt there that picks this issue from a list and takes over its lines.
TEST_F(DokListTest, ATransferIsIssuedInOneWarehouseAndTakenInByTheOther) {
    // DefDokHead is a comma-separated list of header fields a code uses. Here it gives code 213
    // the target warehouse and code 114 the link to the transfer being received.
    db().execScript(QStringLiteral(R"(
        UPDATE tslKodyDok SET DefDokHead = 'Nr_MagPMM,' WHERE KodDok = 213;
        UPDATE tslKodyDok SET DefDokHead = 'Z_UID_DokTrans,' WHERE KodDok = 114;
    )"));
    receipt(1, dzien(1, 10), QStringLiteral("10"), QStringLiteral("5"));
    otworz(1);
    kod(true, 213);
    // The row appears because the code's list names the field; the script therefore has to run
    // before the code is entered.
    EXPECT_TRUE(w->WierszWidoczny(QStringLiteral("DNRow_"), QStringLiteral("Nr_MagPMM")));
    nav(navbADD);
    wpisz(QStringLiteral("IDOdbiorcy"), QStringLiteral("1"));
    wybierz(QStringLiteral("cbNr_MagPMM"), 0); // warehouse 2
    EXPECT_EQ(pole(w->DokDataSet(), "Nr_MagPMM"), QStringLiteral("2"));
    nav(navbUPDATE);
    // Kept until the end, to check that the transfer is no longer offered once it has been
    // received.
    const QString mm = w->CurrDokUID();
    QTest::mouseClick(w->findChild<QPushButton*>("btnRight"), Qt::LeftButton);
    pozycja(QStringLiteral("A"), QStringLiteral("6"), QStringLiteral("5"));
    EXPECT_EQ(stanIndeksu(1), QStringLiteral("4"));

    otworz(2);
    kod(false, 114);
    nav(navbADD);
    auto* lista = w->findChild<QComboBox*>("cbZ_UID_DokTrans");
    // Just one transfer waits for warehouse 2, so index 0 in the next step is certain to be it.
    ASSERT_EQ(lista->count(), 1);
    wybierz(QStringLiteral("cbZ_UID_DokTrans"), 0);
    // Choosing the transfer fills in the source warehouse, its code and the client; none of the
    // three is typed on this side.
    EXPECT_EQ(pole(w->DokDataSet(), "Z_Nr_Mag"), QStringLiteral("1"));
    EXPECT_EQ(pole(w->DokDataSet(), "Z_KodDok"), QStringLiteral("213"));
    EXPECT_EQ(pole(w->DokDataSet(), "IDOdbiorcy"), QStringLiteral("1"));
    nav(navbUPDATE);
    ASSERT_FALSE(w->DokDataSet()->updatesPending());
    QTest::mouseClick(w->findChild<QPushButton*>("btnRight"), Qt::LeftButton);
    ASSERT_EQ(w->GetListLevel(), 3);
    // No line was typed in this document: saving the header brought the transfer's line over, and
    // the quantity matches the six pieces sent.
    ASSERT_EQ(w->PozDataSet()->recordCount(), 1);
    EXPECT_EQ(pole(w->PozDataSet(), "IloscBrutto"), QStringLiteral("6.000"));
    // The units keep the cost of the delivery they left.
    EXPECT_EQ(stanNaDzien(2, dzien(3, 10)), QStringList{"2/A:6@30"});
    EXPECT_TRUE(db().exec(QStringLiteral("SELECT 1 FROM sp_PrzesuniecieMM_ListaDokDoPobrania(2) WHERE UID = ?"), {mm})
                    .isEmpty());
}

// Corrects an issue of 10 that should have been 8. A correction is written as two lines, one that
// takes back the old quantity and one that issues the right one, so the stock rises by the
// difference.
TEST_F(DokListTest, ACorrectionGivesBackWhatTheIssueTookTooMuch) {
    // With this field in its list the code offers the correction panel, which the new header
    // needs.
    db().exec(QStringLiteral("UPDATE tslKodyDok SET DefDokHead = 'DokSprz_NrDok,' WHERE KodDok = 201"));
    wydanieA("10", "20");
    EXPECT_EQ(stanIndeksu(1), QStringLiteral("10"));

    QTest::keyClick(w, Qt::Key_Escape);
    nav(navbADD);
    wpisz(QStringLiteral("IDOdbiorcy"), QStringLiteral("5"));
    // Index 1 lets the corrected document's number be typed, which the next line does; under index
    // 0 that edit is disabled.
    wybierz(QStringLiteral("cbTypKorekty"), 1); // typed by hand
    wpisz(QStringLiteral("DokSprz_NrDok"), QStringLiteral("FV 1"));
    nav(navbUPDATE);
    ASSERT_TRUE(w->JestKorekta());
    QTest::mouseClick(w->findChild<QPushButton*>("btnRight"), Qt::LeftButton);
    const QString kor = w->CurrDokUID();

    // "było": the 10 issued; "winno być": the 8 that should have gone.
    for (const auto& [wsk, ilosc] : {std::pair{1, "10"}, std::pair{0, "8"}}) {
        // The first number of the pair is the index in the change-indicator box: 1 for the old
        // state, 0 for the state that should have been. The old state is entered first.
        nav(navbADD);
        EXPECT_TRUE(w->WierszWidoczny(QStringLiteral("DSRow_"), QStringLiteral("CenaZakupu")));
        wpisz(QStringLiteral("Indeks"), QStringLiteral("A"));
        wybierz(QStringLiteral("cbWskaznikZmiany"), wsk);
        // The corrected issue has a single line, so index 0 is the line that both halves of the
        // correction refer to.
        wybierz(QStringLiteral("cbPozycjaKorygowana"), 0);
        wpisz(QStringLiteral("IloscBrutto"), QString::fromLatin1(ilosc));
        wpisz(QStringLiteral("Cena"), QStringLiteral("20"));
        nav(navbUPDATE);
        // Stops at once if a half was not saved, since the stock check below makes sense only with
        // both lines in place.
        ASSERT_FALSE(w->PozDataSet()->updatesPending());
    }
    EXPECT_EQ(lines(kor), 2);
    // Of the 20 received, 10 were left after the issue. The correction returns 10 and takes 8: 10
    // + 10 - 8 = 12.
    EXPECT_EQ(stanIndeksu(1), QStringLiteral("12"));

    // The "było" line cannot be edited.
    harness->dialogs.clear();
    // In the table the old-state line is marked by -1, unlike the index 1 used to choose it in the
    // box. Locating it by this value makes sure that the edit is tried on the right line.
    ASSERT_TRUE(w->PozDataSet()->locate({QStringLiteral("WskaznikZmiany")}, {-1}));
    QTest::mouseClick(w->Navigator()->Frame()->button(navbEDIT), Qt::LeftButton);
    EXPECT_FALSE(w->PozDataSet()->isEditing());
    ASSERT_FALSE(harness->dialogs.isEmpty());
    EXPECT_TRUE(harness->dialogs.last().contains(QStringLiteral("było")));
}

// Goes through approval three ways: cancelled at the reason dialog, given with a reason, and
// refused by the server for an issue. The counts of approved lines and of logged reasons are
// compared after each step that could change them.
TEST_F(DokListTest, ApprovalMarksEveryLineWithItsReasonAndLocksThem) {
    otworz(1);
    kod(false, 101);
    naglowek();
    pozycja(QStringLiteral("A"), QStringLiteral("3"), QStringLiteral("5"));
    pozycja(QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("4"));
    const QString uid = w->CurrDokUID();
    QTest::keyClick(w, Qt::Key_Escape);
    // Counts reason records over the whole table, not for one document, so a stray record from any
    // step would show.
    auto traced = [&] { return db().scalar(QStringLiteral("SELECT count(*) FROM toolTraceChanges")).toInt(); };
    auto approved = [&] {
        return db()
            .scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzcz WHERE UID_MainTab = ? AND Zatwierdzone"),
                    {uid})
            .toInt();
    };
    // Prepares the reply to a modal dialog that is not open yet. It must be called before the
    // action that opens the dialog, because that call does not return until the dialog closes; the
    // zero timer fires inside the dialog's own event loop. An empty reason presses the cancel
    // button. The text is captured by value because the timer runs after this lambda has returned.
    auto answer = [](const QString& reason) {
        QTimer::singleShot(0, [reason] {
            auto* dlg = qobject_cast<TF_TraceChanges*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dlg);
            if (reason.isEmpty()) {
                dlg->findChild<QPushButton*>("btnAnuluj")->click();
                return;
            }
            dlg->findChild<QPlainTextEdit*>("memoPrzyczyna")->setPlainText(reason);
            dlg->findChild<QPushButton*>("btnZatwierdz")->click();
        });
    };
    // Cancelling the reason cancels the approval as a whole: no line is marked and nothing is
    // logged.
    answer(QString());
    w->ZmienZatwierdzenie(false);
    EXPECT_EQ(approved(), 0);
    EXPECT_EQ(traced(), 0);

    answer(QStringLiteral("Dostawa sprawdzona"));
    w->ZmienZatwierdzenie(false);
    // Both lines are marked in one go, while the reason is logged once for the document and not
    // once for each line.
    EXPECT_EQ(approved(), 2);
    EXPECT_EQ(traced(), 1);
    // The reason's record names the document's date in the program's date format.
    const QString zapis =
        db().scalar(QStringLiteral("SELECT Przyczyna || ' ' || Komunikat FROM toolTraceChanges")).toString();
    EXPECT_TRUE(zapis.contains(QStringLiteral("z dnia ") + dzis().toString(QStringLiteral("dd-MM-yyyy"))))
        << zapis.toStdString();
    // The header's own flag in the window follows its lines, without the document being reopened.
    // Approval moves no stock, so item A still stands at 3.
    EXPECT_TRUE(w->DokDataSet()->fieldByName(QStringLiteral("Zatw")).asBoolean());
    EXPECT_EQ(stanIndeksu(1), QStringLiteral("3"));

    // An approved line is not edited.
    QTest::mouseClick(w->findChild<QPushButton*>("btnRight"), Qt::LeftButton);
    harness->dialogs.clear();
    // The refusal has to come when the edit is attempted: the dataset must not enter edit at all,
    // and the message says the line is approved.
    QTest::mouseClick(w->Navigator()->Frame()->button(navbEDIT), Qt::LeftButton);
    EXPECT_FALSE(w->PozDataSet()->isEditing());
    ASSERT_FALSE(harness->dialogs.isEmpty());
    EXPECT_TRUE(harness->dialogs.last().contains(QStringLiteral("zatwierdzona")));

    // The server approves receipts only: an issue is refused and no reason is logged.
    QTest::keyClick(w, Qt::Key_Escape);
    QTest::keyClick(w, Qt::Key_Escape);
    kod(true, 201);
    naglowek();
    pozycja(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("5"));
    const QString wz = w->CurrDokUID();
    harness->dialogs.clear();
    // Sent straight to the database, past the window, to show that the rule holds on the server
    // itself. The count that follows stays at 1, so the refused approval left no reason behind.
    EXPECT_THROW(db().exec(StockDb::ZatwierdzenieSql(), {wz, true}), EDatabaseError);
    EXPECT_EQ(traced(), 1);
}

// Opens a new header under three codes and cancels each one, since the defaults can be judged
// before any save.
TEST_F(DokListTest, NewHeadersTakeTheirCodesDefaults) {
    // Code 112 loses automatic numbering. Code 114 gets a default client and three header fields,
    // one spelled in lower case to show that case does not matter. The document inserted under 114
    // is the source of the prefix "PW/", which the next header takes over.
    db().execScript(QStringLiteral(R"(
        UPDATE tslKodyDok SET AutoNum = false WHERE KodDok = 112;
        UPDATE tslKodyDok SET IDOdbiorcy = 5, DefDokHead = 'Data_Faktury,termin_zaplaty,Prefix' WHERE KodDok = 114;
        INSERT INTO tblDokTrans (Nr_Mag, KodDok, Prefix, Suffix, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta)
            VALUES (1, 114, 'PW/', '/X', 0, now(), 5, 'ZŁ');
    )"));
    struct Case {
        int kod;
        const char* nr;
        bool nrReadOnly;
        const char* klient;
        bool faktura;
        const char* prefix;
    } cases[] = {{101, "0", true, "", false, ""}, {112, "", false, "", false, ""}, {114, "0", true, "5", true, "PW/"}};
    otworz(1);
    // An auto-numbered code shows a locked 0, a hand-numbered one an empty edit open for typing.
    // For code 114 the single flag covers two things: the invoice date is filled in and the
    // payment-term row is shown.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kod);
        kod(false, c.kod);
        nav(navbADD);
        EXPECT_EQ(pole(w->DokDataSet(), "Nr_dokum"), QString::fromLatin1(c.nr));
        EXPECT_EQ(w->findChild<QLineEdit*>("edNr_dokum")->isReadOnly(), c.nrReadOnly);
        EXPECT_EQ(pole(w->DokDataSet(), "IDOdbiorcy"), QString::fromLatin1(c.klient));
        // An empty field gives an invalid QDate, so validity tells a proposed date from none.
        EXPECT_EQ(w->DokDataSet()->fieldByName(QStringLiteral("Data_Faktury")).asDate().isValid(), c.faktura);
        EXPECT_EQ(w->WierszWidoczny(QStringLiteral("DNRow_"), QStringLiteral("Termin_Zaplaty")), c.faktura);
        EXPECT_EQ(pole(w->DokDataSet(), "Prefix"), QString::fromLatin1(c.prefix));
        // The header is dropped unsaved and Escape returns to the codes, so the next case starts
        // from the same place.
        nav(navbCANCEL);
        QTest::keyClick(w, Qt::Key_Escape);
    }
}

// Takes one header through three states: in euro without a rate, which is refused; in euro with a
// rate, which is saved; and back in the home currency, where the stored rate must be cleared.
TEST_F(DokListTest, AForeignCurrencyHeaderNeedsItsRateAndNothingIsSavedWithout) {
    otworz(1);
    kod(false, 101);
    nav(navbADD);
    wpisz(QStringLiteral("IDOdbiorcy"), QStringLiteral("5"));
    // The euro is found by its name because its place in the list depends on which currencies the
    // database holds.
    const int euro = w->findChild<QComboBox*>("cbWaluta")->findText(QStringLiteral("EUR"));
    wybierz(QStringLiteral("cbWaluta"), euro);
    // isHidden() looks at the panel's own flag, so the result does not depend on whether its
    // parents are on screen.
    EXPECT_FALSE(w->findChild<QWidget*>("panKurs")->isHidden());
    harness->dialogs.clear();
    // The rate's three fields are still empty. The header must stay in edit with no row written,
    // so that the clerk can complete it and save again.
    nav(navbUPDATE);
    EXPECT_TRUE(w->DokDataSet()->isEditing());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTrans")).toInt(), 0);
    ASSERT_FALSE(harness->dialogs.isEmpty());
    wpisz(QStringLiteral("DzienTabeli"), dzien(3, 9));
    wpisz(QStringLiteral("NrTabeli"), QStringLiteral("047/A/NBP"));
    wpisz(QStringLiteral("Kurs"), QStringLiteral("4.2512"));
    nav(navbUPDATE);
    EXPECT_FALSE(w->DokDataSet()->isEditing());
    // Read as text, so the decimal is compared digit for digit and not through a floating-point
    // value.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Kurs::text FROM tblDokTrans")).toString(), QStringLiteral("4.2512"));
    // Back to the home currency: the rate goes.
    nav(navbEDIT);
    wybierz(QStringLiteral("cbWaluta"), 0);
    nav(navbUPDATE);
    // The column must be NULL and not zero; an old rate left behind would still look like a
    // foreign-currency document's.
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT Kurs FROM tblDokTrans")).isNull());
}

// Every date of the header is typed as the program shows dates ("15-03-2026") and reaches the server as a date; a
// text that names no date is refused in the user's words, stays typed to be corrected, and refuses the save.
TEST_F(DokListTest, HeaderDatesTypedAsTheProgramShowsThemAreSavedAndOthersRefusedWithTheTextKept) {
    otworz(1, 1366, 768);
    kod(false, 101);
    nav(navbADD);
    wpisz(QStringLiteral("IDOdbiorcy"), QStringLiteral("5"));
    // A foreign currency is chosen so that the rate's own date takes part along with the other
    // header dates. The rate after it is typed with a decimal comma.
    wybierz(QStringLiteral("cbWaluta"), w->findChild<QComboBox*>("cbWaluta")->findText(QStringLiteral("EUR")));
    wpisz(QStringLiteral("NrTabeli"), QStringLiteral("047/A/NBP"));
    wpisz(QStringLiteral("Kurs"), QStringLiteral("4,2512"));
    const QStringList pola = {QStringLiteral("Data_wystawienia"), QStringLiteral("DzienTabeli"),
                              QStringLiteral("Data_Faktury"),     QStringLiteral("Termin_Zaplaty"),
                              QStringLiteral("ZamowienieZDnia"),  QStringLiteral("ZamowienieNaDzien"),
                              QStringLiteral("DataZaladunku")};
    for (int i = 0; i < pola.size(); ++i) {
        // This local name hides the helper pole() within the loop, so the field's value is read
        // through fieldByName() further down.
        const QString& pole = pola[i];
        // Three ways of being no date: a day the month does not have, a year of two digits, and a
        // plain word.
        for (const QString& zla : {QStringLiteral("31-02-2026"), QStringLiteral("15-12-20"), QStringLiteral("jutro")}) {
            harness->dialogs.clear();
            wpisz(pole, zla);
            ASSERT_FALSE(harness->dialogs.isEmpty()) << pole.toStdString() << " " << zla.toStdString();
            EXPECT_TRUE(harness->dialogs.last().contains(QStringLiteral("nie jest prawidłową datą (dd-mm-rrrr)")))
                << harness->dialogs.last().toStdString();
            // The issue date stands after "z dnia:" and is named so.
            if (pole == QLatin1String("Data_wystawienia")) {
                EXPECT_TRUE(harness->dialogs.last().startsWith(QStringLiteral("Pole \"z dnia\":")))
                    << harness->dialogs.last().toStdString();
            }
            EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("ed") + pole)->text(), zla) << "the typed text stays";
            if (pole == QLatin1String("DzienTabeli") && zla == QLatin1String("31-02-2026"))
                Shot(w, QStringLiteral("doklist_dzien_tabeli_odrzucony"));
            // The save is tried with the wrong text still in the edit. It must be refused with the
            // text unchanged and the table still empty, even though other fields are in order.
            nav(navbUPDATE);
            EXPECT_TRUE(w->DokDataSet()->isEditing()) << pole.toStdString() << ": the save is refused";
            EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("ed") + pole)->text(), zla);
            EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTrans")).toInt(), 0);
        }
        // Each field gets a day of its own, from 1 March for the first to 7 March for the seventh,
        // so two dates stored in each other's columns would be noticed.
        const QDate d(m_year, 3, 1 + i);
        wpisz(pole, d.toString(QStringLiteral("dd-MM-yyyy")));
        const QVariant v = w->DokDataSet()->fieldByName(pole).value();
        // The type is checked as well as the value, since a text that looks like the date would
        // also convert to the right day.
        EXPECT_EQ(v.typeId(), QMetaType::QDateTime) << pole.toStdString() << ": held as a date, not as text";
        EXPECT_EQ(v.toDate(), d) << pole.toStdString();
    }
    Shot(w, QStringLiteral("doklist_daty_wpisane"));
    harness->dialogs.clear();
    nav(navbUPDATE);
    ASSERT_FALSE(w->DokDataSet()->isEditing()) << harness->dialogs.join(QLatin1Char('|')).toStdString();
    // The table was empty until this save, so the first row is the document just written.
    const DbRow h = db().exec(QStringLiteral("SELECT * FROM tblDokTrans")).first();
    for (int i = 0; i < pola.size(); ++i)
        EXPECT_EQ(h.value(pola[i]).toDate(), QDate(m_year, 3, 1 + i)) << pola[i].toStdString();
}

// "Popraw kurs" of a foreign-currency document opens the rate window at the document and waits for the user's
// choice; the rate chosen is the document's from then on.
TEST_F(DokListTest, CorrectingTheRateOpensTheRateWindowAndTheChosenRateReachesTheDocument) {
    // The window reaches the rate window through a function registered here; without it the button
    // would have nothing from this test to open.
    SetPoprawKursDokumentu(PokazPoprawKursuDokumentu);
    // Rates up to the document's day, so the window downloads nothing.
    for (int d = 2; d <= 10; ++d)
        db().exec(QStringLiteral("INSERT INTO tslKursyWalut (IDWaluty, Kurs, Przelicznik, Dzien, Rok, NrTabeli) "
                                 "VALUES ('EUR', ?::numeric, 1, ?::date, ?, ?)"),
                  {QStringLiteral("4.30%1").arg(d, 2, 10, QLatin1Char('0')), dzien(3, d), dzis().year(),
                   QStringLiteral("%1/A/NBP").arg(d)});
    // The document starts with a rate of 4.2512 from table "STARY", which matches none of the
    // rates inserted above (4.3002 to 4.3010). Any rate chosen from the list therefore shows up as
    // a change.
    const QString doc =
        db().scalar(QStringLiteral("INSERT INTO tblDokTrans (Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, "
                                   "Waluta, Kurs, DzienTabeli, NrTabeli) VALUES (1, 101, 0, ?::date, 5, 'EUR', "
                                   "4.2512, ?::date, 'STARY') RETURNING UID"),
                    {dzien(3, 10), dzien(3, 1)})
            .toString();
    otworz(1);
    kod(false, 101);
    auto* btn = w->findChild<QPushButton*>("btnPoprawKurs");
    ASSERT_TRUE(btn->isEnabled());
    std::optional<int> chosen;
    bool shown = false;
    TF_DokPoprawKursyWalut* rates = DokPoprawKursyWalut();
    // Queued before the click because the click returns only after the user has chosen. The steps
    // run while the rate window waits: it reports being ready, the preselected rate is noted, then
    // the change button is pressed.
    QTimer::singleShot(0, rates, [&] {
        QTRY_VERIFY(rates->Gotowy());
        shown = rates->isVisible();
        // Noted before the button is pressed, while the choice can still be read from the open
        // window.
        chosen = rates->WybranyKurs();
        rates->btnZmien()->click();
    });
    harness->dialogs.clear();
    QTest::mouseClick(btn, Qt::LeftButton);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(harness->dialogs.isEmpty()) << harness->dialogs.join(QLatin1Char('|')).toStdString();
    // Without this stop, the lookup below would read an empty optional if the queued steps had not
    // run.
    ASSERT_TRUE(chosen.has_value());
    // The expected values come from the rate row the window had selected, so the test does not fix
    // which day's rate is proposed.
    const DbRow kurs = db().exec(QStringLiteral("SELECT Kurs::text AS Kurs, Dzien, NrTabeli FROM tslKursyWalut "
                                                "WHERE ID = ?"),
                                 {*chosen})
                           .first();
    const DbRow h = db().exec(QStringLiteral("SELECT Kurs::text AS Kurs, DzienTabeli, NrTabeli FROM tblDokTrans "
                                             "WHERE UID = ?"),
                              {doc})
                        .first();
    EXPECT_EQ(h.str(QStringLiteral("Kurs")), kurs.str(QStringLiteral("Kurs")));
    EXPECT_EQ(h.date(QStringLiteral("DzienTabeli")), kurs.date(QStringLiteral("Dzien")));
    EXPECT_EQ(h.str(QStringLiteral("NrTabeli")), kurs.str(QStringLiteral("NrTabeli")));
    EXPECT_EQ(pole(w->DokDataSet(), "Kurs"), kurs.str(QStringLiteral("Kurs"))) << "the list shows the new rate";
}

// The limit is 100 and the issue is worth 123.00 gross, so it is exceeded by 23. An authorisation
// for 50 more turns that into 100 + 50 - 123 = 27 left to use.
TEST_F(DokListTest, TheCreditLimitShowsWhatTheDocumentLeavesAndAnAuthorisationRaisesIt) {
    db().exec(QStringLiteral("UPDATE tblKlienci SET LimitKredytowy = 100 WHERE IDOdbiorcy = 5"));
    receipt(1, dzien(1, 10), QStringLiteral("20"), QStringLiteral("5"));
    otworz(1);
    kod(true, 201);
    naglowek();
    pozycja(QStringLiteral("A"), QStringLiteral("10"), QStringLiteral("10")); // 123.00 gross
    w->OdswiezPodsumowanie();
    EXPECT_EQ(w->findChild<QLabel*>("labLimitKredytowy")->text(), QStringLiteral("100,00"));
    EXPECT_EQ(w->findChild<QLabel*>("labRoznica")->text(), QStringLiteral("-23,00"));
    EXPECT_EQ(w->findChild<QLabel*>("panLimitInfo")->text(), QStringLiteral("Limit przekroczony !"));

    db().exec(QStringLiteral("INSERT INTO tblAutoryzacjaKredytu (IDOdbiorcy, KwotaMax, DniMax) VALUES (5, 50, 14)"));
    // The authorisation was added directly to the database, so the summary has to be refreshed
    // before its list can show it.
    w->OdswiezPodsumowanie();
    auto* lista = w->findChild<QComboBox*>("listAutoryzacjaKredytu");
    ASSERT_FALSE(lista->isHidden());
    // Selecting the entry is not enough; the button next to the list applies it to the document.
    lista->setCurrentIndex(0);
    QTest::mouseClick(w->findChild<QPushButton*>("btnWybierzKluczAutoryzacjiKredytu"), Qt::LeftButton);
    EXPECT_EQ(w->findChild<QLabel*>("labRoznica")->text(), QStringLiteral("27,00"));
    EXPECT_EQ(w->findChild<QLabel*>("panLimitInfo")->text(), QStringLiteral("Zostało do wykorzystania"));
    EXPECT_EQ(w->findChild<QLabel*>("panAutoryzacjaKredytu")->text(),
              QStringLiteral("Autoryzacja - kwota: 50,00 / dni: 14"));
}

// Two users change the same description. The first save to arrive wins, the later one is refused,
// and the text typed in the window is kept so that it is not lost with the refusal.
TEST_F(DokListTest, ASecondUsersChangeIsNotOverwrittenAndTheTypedOneStays) {
    db().exec(QStringLiteral("UPDATE tslKodyDok SET DefDokHead = 'Opis,' WHERE KodDok = 101"));
    otworz(1);
    kod(false, 101);
    nav(navbADD);
    wpisz(QStringLiteral("IDOdbiorcy"), QStringLiteral("5"));
    nav(navbUPDATE);
    const QString uid = w->CurrDokUID();
    nav(navbEDIT);
    // This change must fall between the start of the edit and the save, as the window has then
    // already read the old row. The row's time stamp is pushed a second ahead so that it differs
    // from the one read, however fast the test runs.
    db().exec(QStringLiteral("UPDATE tblDokTrans SET Opis = 'drugi', Aktualizacja = localtimestamp(3) + "
                             "interval '1 second' WHERE UID = ?"),
              {uid});
    wpisz(QStringLiteral("Opis"), QStringLiteral("pierwszy"));
    harness->dialogs.clear();
    nav(navbUPDATE);
    EXPECT_FALSE(harness->dialogs.isEmpty());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Opis FROM tblDokTrans WHERE UID = ?"), {uid}).toString(),
              QStringLiteral("drugi"));
    // The refused change is still pending with the typed text, while the table keeps the other
    // user's "drugi".
    EXPECT_TRUE(w->DokDataSet()->updatesPending());
    EXPECT_EQ(pole(w->DokDataSet(), "Opis"), QStringLiteral("pierwszy"));
}

// Types the same invoice number twice for one client: first in the document that already holds it,
// where nothing may be said, then in a new document, where exactly one warning must come.
TEST_F(DokListTest, TheRepeatedInvoiceWarningIgnoresTheDocumentsOwnRow) {
    db().exec(QStringLiteral("UPDATE tslKodyDok SET DefDokHead = 'Nr_Faktury,' WHERE KodDok = 101"));
    otworz(1);
    kod(false, 101);
    nav(navbADD);
    wpisz(QStringLiteral("IDOdbiorcy"), QStringLiteral("5"));
    wpisz(QStringLiteral("Nr_Faktury"), QStringLiteral("F/1"));
    nav(navbUPDATE);
    harness->dialogs.clear();
    nav(navbEDIT);
    // The number is entered again unchanged, so the check runs while the only matching row is the
    // document being edited.
    wpisz(QStringLiteral("Nr_Faktury"), QStringLiteral("F/1"));
    EXPECT_TRUE(harness->dialogs.isEmpty());
    nav(navbCANCEL);
    nav(navbADD);
    wpisz(QStringLiteral("IDOdbiorcy"), QStringLiteral("5"));
    wpisz(QStringLiteral("Nr_Faktury"), QStringLiteral("F/1"));
    ASSERT_EQ(harness->dialogs.size(), 1);
    EXPECT_EQ(harness->dialogs.first(), QStringLiteral("Powtórzony numer faktury dla danego odbiorcy/dostawcy!!!"));
    nav(navbCANCEL);
}

// The sales library is stood in for by a function put into its hook; the button must pass it the
// UID of the current issue.
TEST_F(DokListTest, TheSalesDocumentButtonCallsTheSalesLibraryWhenItIsThere) {
    otworz(1);
    kod(true, 201);
    naglowek();
    QTest::keyClick(w, Qt::Key_Escape);
    QString called;
    WystawDokSprzedazyHook() = [&called](const QString& uid) {
        called = uid;
        return true;
    };
    QTest::mouseClick(w->findChild<QPushButton*>("btnDokSprz"), Qt::LeftButton);
    // The function holds a reference to a local variable, so it is taken out of the hook before
    // the test ends.
    WystawDokSprzedazyHook() = nullptr;
    EXPECT_EQ(called, w->CurrDokUID());
}

// Opens the window directly at the lines of a known document, then asks for a code that does not
// exist to see where a failed jump ends.
TEST_F(DokListTest, OpeningAtADocumentShowsItsLines) {
    const QString r = receipt(1, dzien(3, 10), QStringLiteral("4"), QStringLiteral("5"));
    // receipt() returns the UID of the line, so the document's own UID is looked up through it.
    const QString doc =
        db().scalar(QStringLiteral("SELECT UID_MainTab FROM tblDokTransSzcz WHERE UID = ?"), {r}).toString();
    otworz(1);
    EXPECT_TRUE(w->ShowDocument(doc, false, 101));
    EXPECT_EQ(w->GetListLevel(), 3);
    EXPECT_EQ(w->CurrDokUID(), doc);
    EXPECT_EQ(w->DokDataSet()->recordCount(), 1);
    EXPECT_EQ(w->PozDataSet()->recordCount(), 1);
    // A code the warehouse does not have leaves the window at the codes.
    EXPECT_FALSE(w->ShowDocument(doc, false, 999));
    EXPECT_EQ(w->GetListLevel(), 1);
}

// Checks the grid's text as the user reads it, with thousands points, decimal commas and rounding,
// first for saved lines and then for one still unsaved.
TEST_F(DokListTest, TheLineGridShowsTheNameMoneyAndTotalsOfASavedLine) {
    otworz(1);
    kod(false, 101);
    naglowek();
    pozycja(QStringLiteral("maka"), QStringLiteral("20"), QStringLiteral("1617"));
    pozycja(QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("24.5"));
    ASSERT_EQ(w->PozDataSet()->recordCount(), 2);
    auto* grid = w->findChild<QTableView*>("dbG3");
    ASSERT_TRUE(grid);
    // Finds a cell by its column's title, because the order of the price columns is not fixed. A
    // missing column yields a text that cannot match, so the failure names the title.
    auto cellOf = [grid](int row, const QString& title) {
        QAbstractItemModel* m = grid->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == title)
                return m->index(row, c).data().toString();
        return QStringLiteral("<no column %1>").arg(title);
    };
    struct Case {
        int row;
        const char* nazwa;
        const char* cena;
        const char* brutto;
    };
    // Gross prices use each item's own VAT: 1617 x 1.08 = 1746.36, and 24.5 x 1.23 = 30.135, shown
    // as 30,14.
    for (const Case& c : {Case{0, "Mąka", "1.617,00", "1.746,36"}, Case{1, "Towar A", "24,50", "30,14"}}) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(cellOf(c.row, QStringLiteral("Nazwa")), QString::fromUtf8(c.nazwa));
        EXPECT_EQ(cellOf(c.row, QStringLiteral("Cena")), QString::fromUtf8(c.cena));
        EXPECT_EQ(cellOf(c.row, QStringLiteral("Cena brutto")), QString::fromUtf8(c.brutto));
    }
    // The totals under the lines follow the saved lines at once.
    EXPECT_EQ(w->findChild<QLabel*>("labIlosc")->text(), QStringLiteral("22"));
    EXPECT_EQ(w->findChild<QLabel*>("labNetto")->text(), QStringLiteral("32.389,00"));
    Shot(w, QStringLiteral("doklist_siatka_pozycji"));

    // A line typed by its code and not saved yet shows its name too.
    nav(navbADD);
    wpisz(QStringLiteral("Indeks"), QStringLiteral("b"));
    wpisz(QStringLiteral("IloscBrutto"), QStringLiteral("1"));
    wpisz(QStringLiteral("Cena"), QStringLiteral("3"));
    // post() keeps the row in the dataset without sending it to the server, unlike the navigator's
    // save, which the pending check confirms. cancelBatch() drops it at the end.
    w->PozDataSet()->post();
    ASSERT_TRUE(w->PozDataSet()->updatesPending());
    QStringList nazwy;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        nazwy << cellOf(r, QStringLiteral("Nazwa"));
    EXPECT_TRUE(nazwy.contains(QStringLiteral("Towar B"))) << nazwy.join(QLatin1Char('|')).toStdString();
    w->PozDataSet()->cancelBatch();
}

// Enter searches by symbol in mode 0 and by name in mode 1. A single match is taken at once,
// several open a list, and none clears the item and says so in the status.
TEST_F(DokListTest, EnterInTheItemFieldListsTheItemsLikeTheTypedSymbolOrName) {
    otworz(1);
    kod(false, 101);
    naglowek();
    auto* lista = w->findChild<QComboBox*>("cbIndeksy");
    ASSERT_TRUE(lista);
    struct Case {
        int tryb;
        const char* tekst;
        int wierszy;        // rows offered in the list (0: none, 1: taken at once)
        const char* indeks; // the line's item afterwards (none while the list waits)
        const char* status; // the status label, when the list or its absence decides it
    };
    const Case cases[] = {
        {0, "ma", 1, "MAKA", nullptr},
        {0, "a", 1, "A", nullptr},
        {1, "towar", 2, nullptr, "Znalezionych podobnych pozycji: 2"},
        {1, "mąk", 1, "MAKA", nullptr},
        {0, "zzz", 0, "", "Brak pozycji dla podanego indeksu"},
    };
    // A null item means the line is not checked yet because the list is still waiting; an empty
    // text demands that the field is empty. "towar" matches both Towar A and Towar B, so it is the
    // case that opens the list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tekst);
        nav(navbADD);
        w->WybranoTrybSzukania(c.tryb);
        auto* ed = w->findChild<QLineEdit*>("edIndeks");
        ed->setFocus();
        ed->setText(QString::fromUtf8(c.tekst)); // Polish letters cannot be typed key by key here
        QTest::keyClick(ed, Qt::Key_Return);
        if (c.indeks) {
            EXPECT_EQ(pole(w->PozDataSet(), "Indeks"), QString::fromUtf8(c.indeks));
        }
        if (c.status) {
            EXPECT_EQ(w->Status(), QString::fromUtf8(c.status));
        }
        EXPECT_EQ(lista->isVisible(), c.wierszy > 1);
        if (c.wierszy > 1) {
            ASSERT_EQ(lista->count(), c.wierszy);
            Shot(w, QStringLiteral("doklist_lista_indeksow"));
            // The popup is closed and the choice is sent by signal; index 1 is item B, after A at
            // index 0.
            lista->hidePopup();
            emit lista->activated(1);
            EXPECT_EQ(pole(w->PozDataSet(), "Indeks"), QStringLiteral("B"));
            EXPECT_FALSE(lista->isVisible());
            // Ctrl+"-" brings the last list back at the item the field's text begins with.
            auto* ed = w->findChild<QLineEdit*>("edIndeks");
            ed->setFocus();
            ed->setText(QStringLiteral("b"));
            // With "b" in the field the list must reopen standing on index 1. Choosing index 0
            // afterwards shows that the recalled list still works and replaces B with A.
            QTest::keyClick(ed, Qt::Key_Minus, Qt::ControlModifier);
            EXPECT_TRUE(lista->isVisible());
            EXPECT_EQ(lista->currentIndex(), 1);
            lista->hidePopup();
            emit lista->activated(0);
            EXPECT_EQ(pole(w->PozDataSet(), "Indeks"), QStringLiteral("A"));
        }
        nav(navbCANCEL);
    }
    w->WybranoTrybSzukania(0);
}

// The same two date edits serve different purposes, so their captions change with the kind of
// correction, and so do the fields that may be filled in.
TEST_F(DokListTest, TheCorrectionPanelNamesItsDatesByTheKindOfCorrection) {
    db().exec(QStringLiteral("UPDATE tslKodyDok SET DefDokHead = 'DokSprz_NrDok,' WHERE KodDok = 201"));
    otworz(1);
    kod(true, 201);
    nav(navbADD);
    struct Case {
        int wybor;
        const char* od;
        const char* do_;
        bool numer; // kind and number typed
        bool daty;
    };
    // Kind 2 covers a period: its dates can be typed but no number. Kind 1 is entered by hand,
    // with number and dates open. Kind 0 has both locked. The index chosen is also the value
    // stored in TypKorekty.
    for (const Case& c :
         {Case{2, "Za okres od", "Za okres do", false, true}, Case{1, "Data wystawienia", "Data sprzedaży", true, true},
          Case{0, "Data wystawienia", "Data sprzedaży", false, false}}) {
        SCOPED_TRACE(c.wybor);
        wybierz(QStringLiteral("cbTypKorekty"), c.wybor);
        EXPECT_EQ(w->findChild<QLabel*>("labDokSprz_DataWyst")->text(), QString::fromUtf8(c.od));
        EXPECT_EQ(w->findChild<QLabel*>("labDokSprz_DataSprz")->text(), QString::fromUtf8(c.do_));
        EXPECT_EQ(w->findChild<QLineEdit*>("edDokSprz_NrDok")->isEnabled(), c.numer);
        EXPECT_EQ(w->findChild<QLineEdit*>("edDokSprz_DataWyst")->isEnabled(), c.daty);
        EXPECT_EQ(pole(w->DokDataSet(), "TypKorekty"), QString::number(c.wybor));
        if (c.wybor == 2)
            Shot(w, QStringLiteral("doklist_korekta_za_okres"));
    }
    nav(navbCANCEL);
}

// Looks at the panel of one issue before and after a sales document is linked to it. The button
// must stay without effect in the first state and open the right document in the second.
TEST_F(DokListTest, TheSalesDocumentPanelShowsTheLinkedDocumentsValuesAndOpensIt) {
    wydanieA("4", "8");
    const QString wz = w->CurrDokUID();
    QTest::keyClick(w, Qt::Key_Escape);
    ASSERT_EQ(w->GetListLevel(), 2);
    auto* panel = w->findChild<QWidget*>("panDokSprzedazy");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    auto* netto = w->findChild<QLabel*>("labDWartNetto");
    auto* brutto = w->findChild<QLabel*>("labDWartBrutto");
    // No sales document yet: nothing to show, and "&B" says so.
    w->OdswiezPodsumowanie();
    EXPECT_TRUE(netto->text().isEmpty());
    // A text no UID can equal, so that a call with an empty UID would also be noticed.
    QString shown = QStringLiteral("<none>");
    PokazDokumentSprzedazyHook() = [&shown](const QString& uid) {
        shown = uid;
        return true;
    };
    QTest::mouseClick(w->findChild<QPushButton*>("btnPokazDokSprz"), Qt::LeftButton);
    EXPECT_EQ(shown, QStringLiteral("<none>"));

    db().execScript(QStringLiteral(R"(
        INSERT INTO tblDokSprzedazy (UID, NrMag, Typ, DataWystawienia, DataSprzedazy, IDOdbiorcy, SposobZaplaty,
                                     TerminZaplaty)
        VALUES ('{FV-1}', 1, 'FaVat', '%1', '%1', 5, 'gotówka', '%1');
    )")
                        .arg(dzien(3, 10)));
    // The link is what makes the panel show values; the sales document alone would not be
    // connected with this issue.
    db().exec(QStringLiteral("UPDATE tblDokTrans SET UID_DokSprzedazy = '{FV-1}' WHERE UID = ?"), {wz});
    w->SetFilter(2);
    // The amounts are read for the current row, so the list has to stand on the issue again before
    // the summary is refreshed.
    ASSERT_TRUE(w->DokDataSet()->locate({QStringLiteral("UID")}, {wz}, loCaseInsensitive));
    w->OdswiezPodsumowanie();
    // The inserted sales document names no amounts. The figures agree with the issue's line: 4 x 8
    // = 32.00 net and 32 x 1.23 = 39.36 gross.
    EXPECT_EQ(netto->text(), QStringLiteral("32,00 ZŁ"));
    EXPECT_EQ(brutto->text(), QStringLiteral("39,36 ZŁ"));
    QTest::mouseClick(w->findChild<QPushButton*>("btnPokazDokSprz"), Qt::LeftButton);
    EXPECT_EQ(shown.toUpper(), QStringLiteral("{FV-1}"));
    PokazDokumentSprzedazyHook() = nullptr;
    // The purchase register's button belongs to receipt codes that keep the register.
    EXPECT_FALSE(w->findChild<QPushButton*>("btnRejZakupu")->isVisible());
    Shot(w, QStringLiteral("doklist_panel_sprzedazy"));
}

// A new header that names a production order offers the order's items as soon as its lines are shown, once; a
// header without one, or going back to the lines later, offers nothing.
TEST_F(DokListTest, SavingAHeaderWithAProductionOrderOffersItsItemsOnce) {
    auto& ops = OperacjeDokumentuZewnetrzne();
    // The registry outlives this test, so the entry being replaced is kept and put back at the
    // end; it is empty if there was none.
    const auto dawna = ops.value(QStringLiteral("miPozycjeZlecenia"));
    QStringList zaoferowane;
    ops.insert(QStringLiteral("miPozycjeZlecenia"),
               [&zaoferowane](QWidget*, const QString& uid) { zaoferowane << uid; });
    otworz(1);
    kod(true, 201);
    nav(navbADD);
    wpiszDo(QStringLiteral("edIDOdbiorcy"), QStringLiteral("5"));
    // The order number is set in the dataset directly, while the header is still in edit, so it is
    // saved together with the client.
    w->DokDataSet()->fieldByName(QStringLiteral("NrZlecenia")).setValue(QStringLiteral("ZL/1"));
    nav(navbUPDATE);
    ASSERT_FALSE(w->DokDataSet()->isEditing());
    // Saving alone offers nothing yet; the offer comes with the step to the lines.
    EXPECT_TRUE(zaoferowane.isEmpty());
    QTest::mouseClick(w->findChild<QPushButton*>("btnRight"), Qt::LeftButton);
    ASSERT_EQ(w->GetListLevel(), 3);
    EXPECT_EQ(zaoferowane, QStringList{w->CurrDokUID()});

    QTest::keyClick(w, Qt::Key_Escape);
    ASSERT_EQ(w->GetListLevel(), 2);
    QTest::mouseClick(w->findChild<QPushButton*>("btnRight"), Qt::LeftButton);
    ASSERT_EQ(w->GetListLevel(), 3);
    QTest::keyClick(w, Qt::Key_Escape);
    // A second header, this time without an order, must not add to the count any more than the
    // return to the lines did.
    naglowek();
    EXPECT_EQ(zaoferowane.size(), 1);
    // An empty old entry means the key was not there, so it is removed rather than stored empty.
    if (dawna)
        ops.insert(QStringLiteral("miPozycjeZlecenia"), dawna);
    else
        ops.remove(QStringLiteral("miPozycjeZlecenia"));
}

// The sales panel's kind box offers what the issue may become (by retail code and by the corrected document's
// kind), only its own kind once it became one; the chosen kind puts the line grid's net or gross price first.
TEST_F(DokListTest, TheSalesPanelsKindBoxOffersTheAllowedKindsAndOrdersThePriceColumns) {
    db().exec(QStringLiteral("UPDATE tslKodyDok SET DefDokHead = 'DokSprz_NrDok,' WHERE KodDok = 201"));
    wydanieA("4", "8");
    const QString wz = w->CurrDokUID();
    auto* typ = w->findChild<QComboBox*>("cbTypDok");
    ASSERT_TRUE(typ);
    auto* grid = w->findChild<QTableView*>("dbG3");
    // Reads the three price columns, the fifth to the seventh of the grid, whose order is what the
    // chosen kind changes.
    auto kolumny = [grid] {
        QStringList out;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            out << grid->model()->headerData(c, Qt::Horizontal).toString();
        return out.mid(4, 3).join(QLatin1Char('|'));
    };
    // Uses the data behind the entries, not their captions, since that is the kind as it is
    // stored.
    auto rodzaje = [typ] {
        QStringList out;
        for (int i = 0; i < typ->count(); ++i)
            out << typ->itemData(i).toString();
        return out.join(QLatin1Char('|'));
    };
    EXPECT_EQ(kolumny(), QStringLiteral("Cena brutto|VAT|Cena")) << "no kind chosen: gross first";
    EXPECT_EQ(rodzaje(), QStringLiteral("FaVat|FaVatPar|Paragon"));
    EXPECT_EQ(typ->currentIndex(), -1);
    EXPECT_TRUE(typ->isVisible());
    // Entering the box proposes the client's default kind.
    db().exec(QStringLiteral("UPDATE tblKlienci SET DomyslnyTypDokSprz = 'favat' WHERE IDOdbiorcy = 5"));
    // Focus triggers the proposal, and the check waits because focus is handled by the event loop.
    // The client's "favat" in lower case still finds the entry FaVat.
    typ->setFocus();
    QTRY_COMPARE(typ->currentData().toString(), QStringLiteral("FaVat"));
    EXPECT_EQ(kolumny(), QStringLiteral("Cena|VAT|Cena brutto"));
    struct Wybor {
        const char* rodzaj;
        const char* kolumny;
    };
    for (const Wybor& c : {Wybor{"FaVat", "Cena|VAT|Cena brutto"}, Wybor{"Paragon", "Cena brutto|VAT|Cena"},
                           Wybor{"FaVatPar", "Cena brutto|VAT|Cena"}}) {
        SCOPED_TRACE(c.rodzaj);
        const int i = typ->findData(QString::fromLatin1(c.rodzaj));
        ASSERT_GE(i, 0);
        // The index is set first and the signal sent after it, since setting it in code does not
        // count as a user's choice.
        typ->setCurrentIndex(i);
        emit typ->activated(i);
        EXPECT_EQ(kolumny(), QString::fromLatin1(c.kolumny));
    }
    Shot(w, QStringLiteral("doklist_typ_dok_sprzedazy"));

    // A retail code, and corrections by the kind of what they correct.
    QTest::keyClick(w, Qt::Key_Escape);
    ASSERT_EQ(w->GetListLevel(), 2);
    struct Przypadek {
        bool detal;
        const char* korygowany;
        int typKorekty;
        const char* rodzaje;
    };
    // A retail code leaves out the plain FaVat. A correction of a known kind offers only what may
    // correct that kind. A correction for a period (kind 2) names no document, so all three
    // correcting kinds are offered.
    for (const Przypadek& c :
         {Przypadek{true, nullptr, 0, "FaVatPar|Paragon"}, Przypadek{false, "FaVat", 0, "FaKor"},
          Przypadek{false, "Paragon", 0, "KorPar"}, Przypadek{false, "FaVatPar", 0, "FaKorPar|KorPar"},
          Przypadek{false, nullptr, 2, "FaKor|FaKorPar|KorPar"}}) {
        SCOPED_TRACE(c.rodzaje);
        db().exec(QStringLiteral("UPDATE tslKodyDok SET Detal = ? WHERE KodDok = 201"), {c.detal});
        // Without a corrected document both the number and the kind are sent as NULL, which clears
        // what the previous case wrote.
        db().exec(QStringLiteral("UPDATE tblDokTrans SET DokSprz_NrDok = ?, DokSprz_Typ = ?, TypKorekty = ? "
                                 "WHERE UID = ?"),
                  {c.korygowany ? QVariant(QStringLiteral("FV 1")) : QVariant(),
                   c.korygowany ? QVariant(QString::fromLatin1(c.korygowany)) : QVariant(), c.typKorekty, wz});
        // The code is entered again after the updates, so that its changed retail flag and the
        // changed document are what the window works with.
        kod(true, 201);
        w->SetFilter(2);
        ASSERT_TRUE(w->DokDataSet()->locate({QStringLiteral("UID")}, {wz}, loCaseInsensitive));
        EXPECT_EQ(rodzaje(), QString::fromLatin1(c.rodzaje));
        QTest::keyClick(w, Qt::Key_Escape);
    }

    // Once made, the box shows the sales document's own kind, chosen.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tblDokSprzedazy (UID, NrMag, Typ, DataWystawienia, DataSprzedazy, IDOdbiorcy, SposobZaplaty,
                                     TerminZaplaty)
        VALUES ('{FV-1}', 1, 'FaVat', '%1', '%1', 5, 'gotówka', '%1');
        UPDATE tblDokTrans SET UID_DokSprzedazy = '{FV-1}', DokSprz_NrDok = NULL, TypKorekty = 0 WHERE UID = '%2';
    )")
                        .arg(dzien(3, 10), wz));
    kod(true, 201);
    ASSERT_TRUE(w->DokDataSet()->locate({QStringLiteral("UID")}, {wz}, loCaseInsensitive));
    EXPECT_EQ(rodzaje(), QStringLiteral("FaVat"));
    EXPECT_EQ(typ->currentData().toString(), QStringLiteral("FaVat"));

    // Receipts have no kind box.
    QTest::keyClick(w, Qt::Key_Escape);
    kod(false, 101);
    EXPECT_FALSE(typ->isVisible());
}

// Every value a field of the window refuses stays in its edit as typed, and the refusal names the field by the
// caption the page shows beside it and says why. A save meanwhile is refused naming the field, the text still
// there. Swept over the header's and the line's typed fields.
TEST_F(DokListTest, ARefusedValueStaysTypedAndIsToldWithItsCaption) {
    receipt(1, dzien(1, 10), QStringLiteral("20"), QStringLiteral("5"));
    otworz(1);
    kod(true, 201);
    // A well-formed date, typed without leading zeros, but in the following year: it is refused
    // for its period and not for its form.
    const QString poRoku = QDate(m_year + 1, 1, 5).toString(QStringLiteral("d-M-yyyy"));
    struct Case {
        bool pozycja; // a line's field, else the header's
        const char* edit;
        QString wpisane;
        const char* podpis;
        const char* dlaczego;
    };
    const Case cases[] = {
        {false, "edData_wystawienia", poRoku, "z dnia", "spoza okresu sprawozdawczego"},
        {false, "edData_wystawienia", QStringLiteral("32-13-2026"), "z dnia", "nie jest prawidłową datą"},
        {false, "edIDOdbiorcy", QStringLiteral("abc"), "ID odbiorcy", "nie jest liczbą"},
        {false, "edIDOdbiorcy", QStringLiteral("999"), "ID odbiorcy", "nie istnieje"},
        {true, "edIloscBrutto", QStringLiteral("dwa"), "Ilość", "nie jest liczbą"},
        {true, "edCena", QStringLiteral("1,2.5"), "Cena", "przecinek"},
        {true, "edCenaBrutto", QStringLiteral("abc"), "Cena brutto", "nie jest liczbą"},
    };
    // Header cases come first and run at the document level. The first line case saves a header to
    // reach the lines; the later ones find the window already there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        if (c.pozycja && w->GetListLevel() == 2)
            naglowek();
        nav(navbADD);
        // Everything else the row needs is there, so that only the refused value stands in the save's way.
        if (c.pozycja) {
            wpisz(QStringLiteral("Indeks"), QStringLiteral("A"));
            // The field under test is left out here, so it receives its wrong value straight away.
            // The std::string makes this a comparison of texts, not of pointers.
            if (c.edit != std::string("edIloscBrutto"))
                wpisz(QStringLiteral("IloscBrutto"), QStringLiteral("1"));
            if (c.edit == std::string("edCenaBrutto"))
                wpisz(QStringLiteral("Cena"), QStringLiteral("5"));
        } else if (c.edit != std::string("edIDOdbiorcy"))
            wpisz(QStringLiteral("IDOdbiorcy"), QStringLiteral("5"));
        auto* e = w->findChild<QLineEdit*>(QString::fromLatin1(c.edit));
        ASSERT_TRUE(e);
        TDataSet* ds = c.pozycja ? w->PozDataSet() : w->DokDataSet();
        harness->dialogs.clear();
        e->setFocus();
        e->selectAll();
        // Sent key by key and left with Tab, as a user would, so the edit goes through its normal
        // check on leaving.
        QTest::keyClicks(e, c.wpisane);
        QTest::keyClick(e, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(e->text(), c.wpisane) << "the typed text stays";
        // Exactly one message is allowed: leaving the field must not report the same refusal
        // twice.
        ASSERT_EQ(harness->dialogs.size(), 1) << harness->dialogs.join(u'|').toStdString();
        const QString said = harness->dialogs.first();
        EXPECT_TRUE(said.contains(QStringLiteral("Pole \"%1").arg(QString::fromUtf8(c.podpis)))) << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.dlaczego))) << said.toStdString();
        if (!c.pozycja && c.edit == std::string("edData_wystawienia"))
            Shot(w, QStringLiteral("doklist_data_spoza_roku"));
        // Saving with the refused text in the edit is refused naming the field, the text still there.
        harness->dialogs.clear();
        QTest::mouseClick(w->Navigator()->Frame()->button(navbUPDATE), Qt::LeftButton);
        QApplication::processEvents();
        // The row must remain in edit after the refused save, with the message naming the field
        // and the wrong text still there to be corrected. Cancelling then clears the way for the
        // next case.
        EXPECT_TRUE(ds->isEditing());
        EXPECT_TRUE(harness->dialogs.join(u'|').contains(QString::fromUtf8(c.podpis)))
            << harness->dialogs.join(u'|').toStdString();
        EXPECT_EQ(e->text(), c.wpisane);
        nav(navbCANCEL);
    }
}
