// The client window's serving employee, its commune look-up and its bank accounts when the client changes.
#include "FU_DBNav.h"
#include "FU_Search.h"
#include "FU_tbl_Klienci.h"
#include "MasterFixture.h"
#include "U_DataSet.h"
#include "U_Globals.h"
#include "U_IndeksSzukaj.h"
#include "U_KlientDetail.h"
#include "U_KlientEditors.h"
#include "U_NavDispatch.h"
#include "U_WinManager.h"
#include "U_WinPrefs.h"
#include "ZorvDBEditListBox.h"
#include "ZorvEditors.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace kalvero;
using kalvero::test::MasterTest;

namespace {

// Shows the window and waits until it is on screen before loading the records, because the tests
// send it focus and key events. EXPECT is used because gtest's ASSERT macros need a function that
// returns void. The caller owns the window, which is destroyed when the test's pointer goes out of
// scope.
std::unique_ptr<TF_tbl_Klienci> clients() {
    auto w = std::make_unique<TF_tbl_Klienci>();
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    w->GetAllRecords();
    return w;
}

} // namespace

TEST_F(MasterTest, ServingEmployeeIsTakenFromTheSearchAndCleared) {
    // Client 7 is inserted without UID_tblPracownicy, so a value found there later can only come
    // from the steps below.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tblPracownicy (UID, Nazwisko, Imie) VALUES ('{P1}', 'Wiśniewska', 'Anna'), ('{P2}', 'Nowak', 'Jan');
        INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy, UID) VALUES (7, 'Bar Mleczny', '{K7}');
    )"));
    auto w = clients();
    TDataSet* ds = w->KlienciDataSet();
    ASSERT_TRUE(FindRowByValue(ds, QStringLiteral("IDOdbiorcy"), 7));
    TF_Search& search = harness->Search();
    auto* box = w->findChild<QLineEdit*>(QStringLiteral("edPracownik"));
    ASSERT_TRUE(box);
    // Runs a search and hides its window again. The shared search object still holds the found row
    // after hide(), and the employee box picks it up when it gets the focus.
    auto find = [&](const QString& table, const QString& key, const QString& value) {
        search.ShowSearch(table, false, nullptr);
        search.SetKeyValue(key, value, false);
        search.DoSearch(true);
        search.hide();
    };

    // A client found in the search is no employee: nothing is taken.
    w->Navigator()->BtnClick(navbEDIT);
    // The page is switched before setFocus, since Qt gives no focus to a widget on a hidden page.
    w->findChild<QTabWidget*>()->setCurrentIndex(1);
    find(QStringLiteral("tblKlienci"), QStringLiteral("Nazwa_Firmy"), QStringLiteral("Bar"));
    w->activateWindow();
    box->setFocus();
    QApplication::processEvents();
    // The events were processed first, so a value taken late would show here. Polling would be no
    // use for a value that must stay null, as it would succeed at once.
    EXPECT_TRUE(ds->fieldByName(QStringLiteral("UID_tblPracownicy")).isNull());

    // The box may still have the focus from the first try, and setFocus on a focused widget sends
    // no new focus event, so the focus is dropped first.
    box->clearFocus();
    // Typed in lower case although the row holds 'Wiśniewska': the search must ignore case, Polish
    // letters included.
    find(QStringLiteral("tblPracownicy"), QStringLiteral("Nazwisko"), QStringLiteral("wiśniewska"));
    w->activateWindow();
    box->setFocus();
    // Polled, because the window's activation and the focus event may arrive only through the
    // event loop.
    QTRY_VERIFY((ds->fieldByName(QStringLiteral("UID_tblPracownicy")).asString()) == (QStringLiteral("{P1}")));
    EXPECT_EQ(ds->fieldByName(QStringLiteral("UID_tblPracownicy")).asString(), QStringLiteral("{P1}"));
    EXPECT_EQ(w->EmployeeName(), QStringLiteral("Wiśniewska Anna"));
    w->Navigator()->BtnClick(navbUPDATE);
    // A post that failed would leave the data set in edit mode. The query after it reads the table
    // itself, so the value is known to be stored and not just shown.
    ASSERT_FALSE(ds->isEditing());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblKlienci WHERE IDOdbiorcy = 7 AND "
                                   "UID_tblPracownicy = '{P1}'")),
              1);
    MasterTest::Shot(w.get(), QStringLiteral("klienci_pracownik"));

    // Delete in the box while editing clears the employee; outside editing it does nothing.
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("UID_tblPracownicy")).asString(), QStringLiteral("{P1}"));
    w->Navigator()->BtnClick(navbEDIT);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_TRUE(ds->fieldByName(QStringLiteral("UID_tblPracownicy")).isNull());
    EXPECT_EQ(w->EmployeeName(), QString());
    w->Navigator()->BtnClick(navbUPDATE);
    // The cleared employee must be stored as NULL; an empty string would not be counted.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblKlienci WHERE IDOdbiorcy = 7 AND "
                                   "UID_tblPracownicy IS NULL")),
              1);
}

TEST_F(MasterTest, CommuneSymbolIsPickedFromTheVisibleCommunes) {
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslGminy (Symbol, Nazwa, Widoczny, Poziom) VALUES
            ('3064', 'Poznań', true, 0), ('306401', 'Jeżyce', true, 1), ('9999', 'Ukryta', false, 0);
    )"));
    harness->MainWindow(true); // the dictionary windows open in it
    G().CurrentDB = QStringLiteral("kalvero");
    G().IsSysAdmin = true;
    auto w = clients();
    auto* gmina = w->findChild<TZorv_DBLookupComboBox*>(QStringLiteral("lkpIDGminy"));
    ASSERT_TRUE(gmina) << "the commune is a look-up";
    QStringList shown;
    for (int i = 0; i < gmina->count(); ++i)
        shown << gmina->itemText(i);
    EXPECT_TRUE(shown.contains(QStringLiteral("Poznań")));
    // contains() compares whole items, so the two leading spaces matter: level 1 ('306401') is
    // indented by two, level 0 ('3064') by none.
    EXPECT_TRUE(shown.contains(QStringLiteral("  Jeżyce"))) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Ukryta")));
    TDataSet* ds = w->KlienciDataSet();
    ASSERT_TRUE(FindRowByValue(ds, QStringLiteral("IDOdbiorcy"), 5));
    w->Navigator()->BtnClick(navbEDIT);
    // The symbol is set on the field directly, so this part covers saving it and not the choice in
    // the list.
    ds->fieldByName(QStringLiteral("IDGminy")).setValue(QStringLiteral("306401"));
    w->Navigator()->BtnClick(navbUPDATE);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblKlienci WHERE IDOdbiorcy = 5 AND IDGminy = '306401'")), 1);
    // F2 opens the communes window.
    w->Navigator()->BtnClick(navbEDIT);
    w->findChild<QTabWidget*>()->setCurrentIndex(1);
    gmina->setFocus();
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    // sendEvent delivers the key before it returns and does not take ownership, so the event can
    // live on the stack and the window can be checked on the next line.
    QApplication::sendEvent(gmina, &f2);
    EXPECT_TRUE(IsFormOpen(QStringLiteral("TfGminy")));
    // Not an ASSERT, so that the edit below is cancelled even when the window did not open.
    if (QWidget* g = FindOpenForm(QStringLiteral("TfGminy")))
        CloseMyForm(g);
    w->Navigator()->BtnClick(navbCANCEL);
}

TEST_F(MasterTest, ChangingTheClientClosesTheBankAccountsWindow) {
    // Must come before clients(), which loads the records: the row in the window then already
    // carries the UID.
    db().exec(QStringLiteral("UPDATE tblKlienci SET UID = '{K5}' WHERE IDOdbiorcy = 5"));
    harness->MainWindow(true); // the dictionary windows open in it
    G().CurrentDB = QStringLiteral("kalvero");
    G().IsSysAdmin = true;
    auto w = clients();
    TDataSet* ds = w->KlienciDataSet();
    ASSERT_TRUE(FindRowByValue(ds, QStringLiteral("IDOdbiorcy"), 5));
    w->findChild<QTabWidget*>()->setCurrentIndex(2);
    w->findChild<QPushButton*>(QStringLiteral("btnBanki"))->click();
    ASSERT_TRUE(IsFormOpen(QStringLiteral("TF_tsl_Banki")));
    // Staying on the client keeps the window; moving to another closes it.
    QApplication::processEvents();
    // Checked again after the events have run, so a close that was merely queued would be noticed.
    EXPECT_TRUE(IsFormOpen(QStringLiteral("TF_tsl_Banki")));
    Shot(w.get(), QStringLiteral("klienci_banki"));
    ASSERT_TRUE(FindRowByValue(ds, QStringLiteral("IDOdbiorcy"), 1));
    QTRY_VERIFY(!IsFormOpen(QStringLiteral("TF_tsl_Banki")));
}

TEST_F(MasterTest, ClientFixedItemsAreFoundByNameToo) {
    auto w = clients();
    ASSERT_TRUE(FindRowByValue(w->KlienciDataSet(), QStringLiteral("IDOdbiorcy"), 5));
    w->Pages()->setCurrentIndex(4);
    SaveFieldValue(w->objectName(), QStringLiteral("WK"), QStringLiteral("1"));
    TKlientDetail* stale = w->Detail(0);
    // Opens a new row for the look-up to write into. The cancel at the end of the test drops it,
    // so no item is stored.
    stale->Navigator()->BtnClick(navbADD);
    TDataSet* si = stale->DataSet();
    stale->Editors()->Szukanie()->Menu()->Choice(2)->trigger();
    // The order of the rows matters, since they share one data set. 'biały' puts in CUKIER-007 and
    // 'mąka' replaces it with MAKA-001. Typing the code CUKIER-007 then finds nothing in this
    // search mode, and the field must keep MAKA-001 from the row before.
    const struct {
        const char* typed;
        int found;
        const char* code;
    } cases[] = {{"biały", 1, "CUKIER-007"}, {"mąka", 1, "MAKA-001"}, {"CUKIER-007", 0, "MAKA-001"}};
    for (const auto& c : cases) {
        EXPECT_EQ(stale->Editors()->LookUpItem(QString::fromUtf8(c.typed)), c.found) << c.typed;
        EXPECT_EQ(si->fieldByName(QStringLiteral("Indeks")).asString(), QString::fromLatin1(c.code)) << c.typed;
    }
    stale->Navigator()->BtnClick(navbCANCEL);
}
