// A working day of a new user in the master windows: saves the server refuses, edits given up, the row picked.
#include "FU_DBNav.h"
#include "FU_tbl_Cennik.h"
#include "FU_tbl_KartOp.h"
#include "FU_tbl_OkresySpraw.h"
#include "FU_tsl_Slownik.h"
#include "MasterFixture.h"
#include "U_DataSet.h"
#include "U_NavButtons.h"
#include "U_Slowniki.h"
#include "ZorvEditors.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace kalvero;
using kalvero::test::MasterTest;

namespace {

class WorkdayTest : public MasterTest {
protected:
    std::unique_ptr<TF_tsl_Slownik> units() {
        auto w = std::make_unique<TF_tsl_Slownik>(*SlownikKlasy(QStringLiteral("TF_tsl_JM")));
        w->resize(700, 500);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }
    static QTableView* grid(QWidget* w) { return w->findChild<QTableView*>(QStringLiteral("dbGrid")); }
    // A click on a row of the grid, as the user makes it.
    static void clickRow(QTableView* g, int row) {
        const QRect cell = g->visualRect(g->model()->index(row, 0));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    }
    static QString unitAt(QTableView* g, int row) { return g->model()->index(row, 0).data().toString(); }
};

TEST_F(WorkdayTest, ARefusedSaveShowsAsNotSavedAndClosingAsksBeforeDroppingIt) {
    auto w = units();
    TDataSet* ds = w->DataSet();
    TZorv_DBNav* nav = w->Navigator();
    const int rows = ds->recordCount();
    nav->BtnClick(navbADD);
    ds->fieldByName(QStringLiteral("JM")).setValue(QStringLiteral("szt")); // the code is taken
    ds->fieldByName(QStringLiteral("Nazwa")).setValue(QStringLiteral("sztuki"));
    nav->BtnClick(navbUPDATE);
    ASSERT_EQ(dialogs.size(), 1) << "the refusal is shown";
    // The row is back for correcting and nothing says it was saved.
    EXPECT_TRUE(ds->isEditing());
    EXPECT_TRUE(nav->Text().contains(QStringLiteral("Nie zapisano"))) << nav->Text().toStdString();
    EXPECT_TRUE(nav->RecordInfo().contains(QStringLiteral("nie zapisano"))) << nav->RecordInfo().toStdString();
    EXPECT_TRUE(nav->Frame()->button(navbUPDATE)->isEnabled());

    // Closing asks; "Nie" keeps the window and the row.
    answer = 7;
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(dialogs.size(), 2);
    EXPECT_TRUE(dialogs.last().contains(QStringLiteral("niezapisane zmiany"))) << dialogs.last().toStdString();
    EXPECT_TRUE(ds->isEditing());
    // "Tak" drops it: the dataset the next window finds holds only what the server has.
    answer = 6;
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(ds->isEditing());
    EXPECT_FALSE(ds->updatesPending());
    w.reset();
    auto again = units();
    EXPECT_EQ(again->DataSet()->recordCount(), rows);
    EXPECT_EQ(again->Navigator()->Text(), QStringLiteral("OK"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tslJednostkaMiary")), rows);
}

TEST_F(WorkdayTest, AnEditGivenUpByEscapeOrOnClosingNeverComesBack) {
    auto w = units();
    TDataSet* ds = w->DataSet();
    TZorv_DBNav* nav = w->Navigator();
    auto* name = w->findChild<QLineEdit*>(QStringLiteral("edNazwa"));
    ASSERT_NE(name, nullptr);
    const QString before = ds->fieldByName(QStringLiteral("Nazwa")).asString();

    nav->BtnClick(navbEDIT);
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("zmieniona"));
    // Typed text is given up only when the user says so, by Esc as by Porzuć.
    answer = 6;
    QTest::keyClick(name, Qt::Key_Escape);
    EXPECT_FALSE(ds->isEditing()) << "Esc gives the edit up";
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Nazwa")).asString(), before);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(dialogs.value(0).contains(QStringLiteral("porzucić"))) << dialogs.value(0).toStdString();
    dialogs.clear();

    // Closed in the middle of an edit: the question first, then nothing of the edit is left.
    nav->BtnClick(navbEDIT);
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("zmieniona"));
    answer = 6;
    EXPECT_TRUE(w->close());
    ASSERT_EQ(dialogs.size(), 1);
    w.reset();
    auto again = units();
    EXPECT_FALSE(again->DataSet()->isEditing());
    EXPECT_FALSE(again->DataSet()->updatesPending());
    EXPECT_EQ(again->DataSet()->fieldByName(QStringLiteral("Nazwa")).asString(), before);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tslJednostkaMiary WHERE Nazwa = 'Zmieniona' "
                                   "OR Nazwa = 'zmieniona'")),
              0);
}

TEST_F(WorkdayTest, TheClickedRowIsTheOneEditedAndDeleted) {
    auto w = units();
    TDataSet* ds = w->DataSet();
    TZorv_DBNav* nav = w->Navigator();
    QTableView* g = grid(w.get());
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->model()->rowCount(), 2);
    ds->first();
    const QString second = unitAt(g, 1);
    clickRow(g, 1);
    EXPECT_EQ(ds->recNo(), 2);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("JM")).asString(), second);
    EXPECT_TRUE(nav->RecordInfo().startsWith(QStringLiteral("2 / 2"))) << nav->RecordInfo().toStdString();

    // Popraw edits the row picked, and a click elsewhere while editing leaves the edited row current.
    nav->BtnClick(navbEDIT);
    ds->fieldByName(QStringLiteral("Nazwa")).setValue(QStringLiteral("poprawiona"));
    clickRow(g, 0);
    EXPECT_TRUE(ds->isEditing());
    EXPECT_EQ(ds->fieldByName(QStringLiteral("JM")).asString(), second);
    QTRY_COMPARE(g->currentIndex().row(), 1);
    nav->BtnClick(navbUPDATE);
    EXPECT_EQ(
        count(QStringLiteral("SELECT count(*) FROM tslJednostkaMiary WHERE JM = ? AND Nazwa = 'poprawiona'"), {second}),
        1);

    // The navigator's move shows in the grid; Usuń deletes the row picked.
    nav->BtnClick(navbFIRST);
    EXPECT_EQ(g->currentIndex().row(), 0);
    clickRow(g, 1);
    answer = 6;
    nav->BtnClick(navbDELETE);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tslJednostkaMiary WHERE JM = ?"), {second}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tslJednostkaMiary")), 1);
}

} // namespace

namespace {

// A price typed with the decimal comma is stored; letters in it are told once, in the program's words.
TEST_F(WorkdayTest, PricesTakeTheDecimalCommaAndRefuseLettersOnce) {
    db().execScript(QStringLiteral("INSERT INTO tslWaluta (IDWaluty, Nazwa) VALUES ('ZŁ', 'złoty') "
                                   "ON CONFLICT DO NOTHING"));
    auto w = open<TF_tbl_Cennik>();
    ASSERT_TRUE(w->ShowItemPrices(1, QStringLiteral("MAKA-001")));
    TDataSet* ds = w->Ceny();
    w->Navigator()->BtnClick(navbADD);
    ds->fieldByName(QStringLiteral("Typ")).setValue(QStringLiteral("Centralny"));
    auto* netto = w->findChild<QLineEdit*>(QStringLiteral("edCenaZbytuNetto"));
    ASSERT_NE(netto, nullptr);
    netto->setFocus();
    QTest::keyClicks(netto, QStringLiteral("12x5y"));
    EXPECT_TRUE(dialogs.isEmpty()) << "no message a key";
    w->findChild<QLineEdit*>(QStringLiteral("edCenaZbytuBrutto"))->setFocus();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(dialogs[0].contains(QStringLiteral("nie jest liczbą"))) << dialogs[0].toStdString();
    EXPECT_TRUE(dialogs[0].contains(QStringLiteral("12x"))) << dialogs[0].toStdString();

    netto->setFocus();
    netto->selectAll();
    QTest::keyClicks(netto, QStringLiteral("12,50"));
    EXPECT_EQ(ds->fieldByName(QStringLiteral("CenaZbytuNetto")).asString(), QStringLiteral("12.50"));
    w->Navigator()->BtnClick(navbUPDATE);
    EXPECT_FALSE(ds->isEditing()) << dialogs.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblCennik WHERE Indeks = 'MAKA-001' "
                                   "AND CenaZbytuNetto = 12.5")),
              1);
    EXPECT_EQ(dialogs.size(), 1);
}

// A required field left empty is named as the window names it: one typed into an editor by the window itself before
// the row is written, one the list does not show (the assortment, chosen with its button) by the server's refusal;
// the server's own wording stays in the log.
TEST_F(WorkdayTest, ARequiredFieldLeftEmptyIsNamedInPolish) {
    auto w = open<TF_tbl_KartOp>();
    TDataSet* ds = w->KartOpDataSet();
    const std::pair<const char*, const char*> cases[] = {{"Nazwa", "Pole \"Nazwa\" musi mieć wartość."},
                                                         {"Asortyment", "Pole: Asortyment"}};
    for (const auto& [pole, told] : cases) {
        SCOPED_TRACE(pole);
        dialogs.clear();
        w->Navigator()->BtnClick(navbEDIT);
        ds->fieldByName(QString::fromLatin1(pole)).clear();
        w->Navigator()->BtnClick(navbUPDATE);
        ASSERT_EQ(dialogs.size(), 1);
        EXPECT_TRUE(dialogs[0].endsWith(QString::fromUtf8(told))) << dialogs[0].toStdString();
        EXPECT_FALSE(dialogs[0].contains(QStringLiteral("null value"))) << dialogs[0].toStdString();
        EXPECT_FALSE(dialogs[0].contains(QStringLiteral("violates"))) << dialogs[0].toStdString();
        w->Navigator()->BtnClick(navbCANCEL);
    }
}

TEST(NumbersTyped, TheDecimalCommaAndGroupingSpacesAreTakenMixedSeparatorsAreNot) {
    const struct {
        const char* typed;
        const char* stored; // null: refused
    } cases[] = {
        {"12,50", "12.50"}, {"1 234,5", "1234.5"}, {"-0,25", "-0.25"},    {",5", "0.5"},    {"+7", "7"},
        {"3,", "3"},        {"10.005", "10.005"},  {"1.234,50", nullptr}, {"12a", nullptr}, {"1,2,3", nullptr},
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        if (c.stored) {
            EXPECT_EQ(NormalizedNumber(typed, QStringLiteral("Cena")), QString::fromLatin1(c.stored)) << c.typed;
        } else {
            try {
                NormalizedNumber(typed, QStringLiteral("Cena"));
                ADD_FAILURE() << c.typed << " taken";
            } catch (const EFieldValueError& e) {
                EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Pole \"Cena\""))) << e.what();
            }
        }
    }
}

} // namespace

namespace {

// The code proposed for a new item is typed over, whether the user tabs or clicks into it.
TEST_F(WorkdayTest, TheProposedItemCodeIsReplacedByWhatIsTyped) {
    auto w = open<TF_tbl_KartOp>();
    TDataSet* ds = w->KartOpDataSet();
    w->Navigator()->BtnClick(navbADD);
    QLineEdit* code = w->CodeEdit();
    ASSERT_EQ(code->text(), QStringLiteral("CUKIER-008"));
    QTest::mouseClick(code, Qt::LeftButton, {}, QPoint(code->width() - 4, code->height() / 2));
    QTRY_COMPARE(code->selectedText(), QStringLiteral("CUKIER-008"));
    QTest::keyClicks(code, QStringLiteral("SOL-001"));
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Indeks")).asString(), QStringLiteral("SOL-001"));
    // Once typed, the text is the user's: a second click places the cursor as usual.
    QTest::mouseClick(code, Qt::LeftButton, {}, QPoint(code->width() - 4, code->height() / 2));
    QApplication::processEvents();
    EXPECT_TRUE(code->selectedText().isEmpty());
    w->Navigator()->BtnClick(navbCANCEL);
}

} // namespace

namespace {

// A date that is no date is refused with a word when the editor is left, and the field keeps its date.
TEST_F(WorkdayTest, AnInvalidDateIsRefusedWithAMessage) {
    TF_tbl_OkresySpraw w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    TDataSet* ds = w.table();
    w.navigator()->BtnClick(navbADD);
    const QVariant before = ds->fieldByName(QStringLiteral("DataOd")).value();
    auto* od = w.findChild<QLineEdit*>(QStringLiteral("edDataOd"));
    ASSERT_NE(od, nullptr);
    od->setFocus();
    od->selectAll();
    QTest::keyClicks(od, QStringLiteral("31-02-2026"));
    w.findChild<QLineEdit*>(QStringLiteral("edDataDo"))->setFocus();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(dialogs[0].contains(QStringLiteral("nie jest prawidłową datą"))) << dialogs[0].toStdString();
    EXPECT_EQ(ds->fieldByName(QStringLiteral("DataOd")).value(), before);
    // A whole date is taken without a word.
    od->setFocus();
    od->selectAll();
    QTest::keyClicks(od, QStringLiteral("28-02-2026"));
    w.findChild<QLineEdit*>(QStringLiteral("edDataDo"))->setFocus();
    EXPECT_EQ(dialogs.size(), 1);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("DataOd")).asDate(), QDate(2026, 2, 28));
    w.navigator()->BtnClick(navbCANCEL);
}

} // namespace
