// The transfer windows as real widgets on the test database: default names, the run with its protocol, the
// read-only refusal.
#include "FU_AlgTranFK.h"
#include "FU_DBNav.h"
#include "FU_Dialog.h"
#include "FU_ImportZFK.h"
#include "FU_TranFK.h"
#include "FU_tbl_DokSprzedazy.h"
#include "FakePrintService.h"
#include "FkFixture.h"
#include "PdfText.h"
#include "ProgramHarness.h"
#include "RU_TranFKProt.h"
#include "TypedDates.h"
#include "U_FkWindows.h"
#include "U_Globals.h"
#include "U_MyReport.h"
#include "U_NavButtons.h"
#include "U_PrintEntry.h"
#include "U_PrintService.h"
#include "U_WinManager.h"
#include "U_WordExport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QUrl>

namespace kalvero::test {
namespace {

// Joins the FkTest database fixture with a logged-in ProgramHarness, so the windows run against
// real tables while their output stays readable. Printouts arrive as text in previews and message
// boxes in harness->dialogs, and most tests judge a run by those two, by widget texts and by SQL
// queries.
class FkWindowTest : public FkTest {
protected:
    void SetUp() override {
        // The base fixture goes first because params() and db(), used below, come from it.
        FkTest::SetUp();
        harness = std::make_unique<ProgramHarness>();
        harness->Login(params(), 1);
        harness->ProgramHooks();
        RegisterFkReports();
        // The windows preview through the program's print service, as in the program.
        InstallPrintService();
        // MyReport is a global pointer to a member of this fixture, so TearDown has to clear it
        // before the fixture object goes away.
        MyReport = &rep;
        rep.Conn = &db();
        // One entry is added per previewed printout and it holds the text of page 0 only.
        // previews.size() therefore counts printouts, and a text expected in an entry must stand
        // on the first page.
        rep.Hooks.previewGraphic = [this](const report::TPreparedReport& p) { previews << p.pageText(0); };
        // The clock stands at 10:00 on 31 March of the current year. The expected file names build
        // on that day: in 2025, for example, the date part is 033125.
        Clock::setFixedNow(QDateTime(QDate(QDate::currentDate().year(), 3, 31), QTime(10, 0)));
    }
    // Takes down what SetUp put on top of the base, then the base itself. The print service and
    // the report pointer go while the database is still there, and the invalid QDateTime replaces
    // the fixed moment so that 31 March does not carry over into other tests.
    void TearDown() override {
        UninstallPrintService();
        MyReport = nullptr;
        Clock::setFixedNow(QDateTime());
        harness.reset();
        FkTest::TearDown();
    }
    // Looks a widget up by object name at any depth below w. A gtest ASSERT can only be used in a
    // function returning void, so a missing widget is recorded with its name by EXPECT and the
    // null goes back to the caller.
    template <class T> T* child(QWidget* w, const char* name) {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Picks an entry as a user would. Qt emits activated only for a user's choice, not for
    // setCurrentIndex, so the signal is emitted by hand; without it slots connected to activated
    // would not run.
    void choose(QComboBox* combo, int index) {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    std::unique_ptr<ProgramHarness> harness;
    TMyReport rep;
    QStringList previews;
};

TEST_F(FkWindowTest, NewTransferWritesTheFileShowsTheProtocolAndCloses) {
    // The window deletes itself on closing, so no smart pointer may own it. QPointer turns null
    // when that happens, which is how the end of the test sees that the window is gone.
    QPointer<TF_TranFK> w = new TF_TranFK(false);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    auto* btnDo = child<QPushButton>(w, "btnDo");
    // A fresh window has no folder and no kind of transfer chosen, so the run cannot start yet.
    EXPECT_FALSE(btnDo->isEnabled());
    child<QLineEdit>(w, "WSc")->setText(dir.path() + QLatin1Char('/'));
    child<QLineEdit>(w, "wPrzyrostek")->setText(QStringLiteral("a"));
    // Entry 0 is a new transfer and entry 1 a repeat of the last one, as the heading of the
    // protocol confirms.
    choose(child<QComboBox>(w, "listTransmisja"), 0);
    child<QComboBox>(w, "xCo")->setEditText(QStringLiteral("Całość"));
    // The names join a letter, month and day, two digits of the year and the suffix: for 2025 this
    // gives D033125a and R033125a.
    const QString yy = year().right(2);
    EXPECT_EQ(child<QLineEdit>(w, "WAlg")->text(), QStringLiteral("D0331") + yy + QStringLiteral("a"));
    EXPECT_EQ(child<QLineEdit>(w, "WRej")->text(), QStringLiteral("R0331") + yy + QStringLiteral("a"));
    // The previous layout is switched on only to see its panel of file names appear. It is
    // switched off again before the run, which must write the current layout.
    child<QCheckBox>(w, "xPoprz")->setChecked(true);
    EXPECT_TRUE(child<QWidget>(w, "panPliki")->isVisible());
    child<QCheckBox>(w, "xPoprz")->setChecked(false);
    EXPECT_TRUE(btnDo->isEnabled());
    EXPECT_EQ(child<QComboBox>(w, "WMag")->currentData().toInt(), 1);
    QLabel* suffixLabel = nullptr;
    // The window may hold several form layouts, and labelForField gives null for a layout that
    // does not contain the field. Each one is asked, and only a real label is kept.
    for (QFormLayout* form : w->findChildren<QFormLayout*>())
        if (auto* l = qobject_cast<QLabel*>(form->labelForField(child<QLineEdit>(w, "wPrzyrostek"))))
            suffixLabel = l;
    ASSERT_TRUE(suffixLabel);
    EXPECT_EQ(suffixLabel->text(), QStringLiteral("Przyrostek plików"));
    SaveScreenshot(w, QStringLiteral("TF_TranFK"));
    // A real mouse event does nothing on a disabled button, so this also needs the enabled state
    // checked above.
    QTest::mouseClick(btnDo, Qt::LeftButton);
    // ASSERT rather than EXPECT, because previews[0] is read next and an empty list must stop the
    // test here.
    ASSERT_EQ(previews.size(), 1);
    EXPECT_TRUE(previews[0].contains(QStringLiteral("Ogółem ilość dokumentów: 3"))) << previews[0].toStdString();
    EXPECT_TRUE(previews[0].contains(QStringLiteral("NOWA TRANSMISJA")));
    EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/D0331") + yy + QStringLiteral("a.txt")));
    // The deletion after closing happens in the event loop, so the check has to be retried while
    // events are processed.
    QTRY_VERIFY(w.isNull());
    // The run stamps TransmisjaFK on the documents it sent. The three stamped rows match the total
    // of 3 printed in the protocol.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTrans WHERE TransmisjaFK > '2001-01-01'")).toInt(),
              3);
}

// The transfer's closing day is typed as every date of the program and names the files by it; text that is no date
// is refused naming the field, stays typed, and the transfer cannot start until it is corrected.
TEST_F(FkWindowTest, TheClosingDayTakesTypedDatesAndRefusesOtherText) {
    auto w = std::make_unique<TF_TranFK>(false);
    w->show();
    auto* btnDo = child<QPushButton>(w.get(), "btnDo");
    child<QLineEdit>(w.get(), "WSc")->setText(dir.path() + QLatin1Char('/'));
    choose(child<QComboBox>(w.get(), "listTransmisja"), 0);
    child<QComboBox>(w.get(), "xCo")->setEditText(QStringLiteral("Całość"));
    auto* dzien = child<QLineEdit>(w.get(), "WDataDo");
    // The helper types a series of texts into the field and calls back with the outcome: the first
    // lambda for a text read as a date, together with that date, the second for a refused one.
    CheckTypedDates(
        dzien, QStringLiteral("Do dnia"), harness->dialogs,
        [&](const char* typed, QDate read) {
            // The name follows the date that was read, not the text as typed: 31 March 2025 gives
            // D033125. There is no letter at the end because this test types no suffix.
            EXPECT_EQ(child<QLineEdit>(w.get(), "WAlg")->text(),
                      QStringLiteral("D") + read.toString(QStringLiteral("MMddyy")))
                << typed;
            EXPECT_TRUE(btnDo->isEnabled()) << typed;
        },
        [&](const char* bad) { EXPECT_FALSE(btnDo->isEnabled()) << bad; });
}

// A run in the previous layout that had to cut a field lists the cut in the window's remarks and leaves the window
// open for them; a run whose section fails says which one and marks nothing.
TEST_F(FkWindowTest, PreviousLayoutRemarksAndFailedSection) {
    // The account has 20 characters and the previous layout keeps 18, so the last two are cut and
    // a remark is due.
    db().exec(
        QStringLiteral("UPDATE tblTransmisjaFK SET Konto = '201-5-0000-0000-0001' WHERE KodDok = 201 AND ID = 1"));
    auto w = std::make_unique<TF_TranFK>(false);
    w->show();
    child<QLineEdit>(w.get(), "WSc")->setText(dir.path() + QLatin1Char('/'));
    choose(child<QComboBox>(w.get(), "listTransmisja"), 0);
    child<QComboBox>(w.get(), "xCo")->setEditText(QStringLiteral("Całość"));
    child<QCheckBox>(w.get(), "xPoprz")->setChecked(true);
    // With its name cleared this file is not written, which leaves four files in the result. The
    // empty name does not block the run.
    child<QLineEdit>(w.get(), "W_ww")->clear();
    // Brings the state of the window up to date with the fields just set, before the button is
    // checked.
    w->UpdateState();
    ASSERT_TRUE(child<QPushButton>(w.get(), "btnDo")->isEnabled());
    SaveScreenshot(w.get(), QStringLiteral("TF_TranFK_poprzednia"));
    w->btnDoClick();
    ASSERT_EQ(previews.size(), 1);
    EXPECT_TRUE(previews[0].contains(QStringLiteral("plik rejestru sprzedaży:"))) << previews[0].toStdString();
    // With remarks to read the window stays open, unlike the run without remarks in the first
    // test.
    EXPECT_TRUE(w->isVisible());
    const QString remarks = child<QPlainTextEdit>(w.get(), "memUwagi")->toPlainText();
    EXPECT_EQ(remarks.count(QStringLiteral("pole Konto obcięte do 18")), 2) << remarks.toStdString();
    EXPECT_EQ(w->LastResult().written.size(), 4) << "no intra-Community name, no such file";

    // Takes the stamps of the first run off, so that the second new transfer has documents to send
    // and the final count of 0 speaks for the failed run alone.
    db().exec(QStringLiteral("UPDATE tblDokTrans SET TransmisjaFK = NULL WHERE TransmisjaFK > '2001-01-01'"));
    // The same name, argument type and result type make PostgreSQL replace the function instead of
    // adding an overload. From here on reading the contractors raises an error, which fails just
    // that section of the run.
    db().execScript(QStringLiteral(R"(
        CREATE OR REPLACE FUNCTION tr_TransmisjaOdbFK(p_NrMag smallint) RETURNS SETOF tblTransmisjaFK_K
        LANGUAGE plpgsql SET search_path = pg_catalog, public, pg_temp
        AS $$ BEGIN RAISE EXCEPTION 'kontrahenci niedostępni'; END; $$;
    )"));
    w->btnDoClick();
    EXPECT_EQ(child<QLabel>(w.get(), "P_Uwagi")->text(),
              QStringLiteral("Błąd odczytu danych: kontrahenci - powtórz transmisję !!!"));
    // The single entry is still the protocol of the first run.
    EXPECT_EQ(previews.size(), 1) << "no protocol after a failed run";
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTrans WHERE TransmisjaFK > '2001-01-01'")).toInt(),
              0);
}

TEST_F(FkWindowTest, ReadOnlyWindowRefusesTheRun) {
    // The constructor argument selects the payment transfer, whose file names start with WD and WK
    // where the document transfer has D and R.
    auto w = std::make_unique<TF_TranFK>(true);
    // The access level is a dynamic property on the window and is set before the window is shown
    // and used.
    w->setProperty("AccessLevel", AccessReadOnly);
    w->show();
    child<QLineEdit>(w.get(), "WSc")->setText(dir.path() + QLatin1Char('/'));
    choose(child<QComboBox>(w.get(), "listTransmisja"), 1);
    EXPECT_EQ(child<QLineEdit>(w.get(), "WAlg")->text(), QStringLiteral("WD0331") + year().right(2));
    EXPECT_EQ(child<QLineEdit>(w.get(), "WOdb")->text(), QStringLiteral("WK0331") + year().right(2));
    SaveScreenshot(w.get(), QStringLiteral("TF_TranFK_Wyc"));
    // Calling the handler directly passes by the state of the button, so the refusal has to come
    // from the handler itself: one dialog, no protocol and no file.
    w->btnDoClick();
    EXPECT_EQ(harness->dialogs.size(), 1);
    EXPECT_TRUE(previews.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/WD0331") + year().right(2) + QStringLiteral(".txt")));
}

// The menu's transfer items open the real windows, no longer the stand-ins.
TEST_F(FkWindowTest, MenuItemsOpenTheRealWindows) {
    harness->MainWindow(true);
    InstallTranFKWindows();
    // The six form names are served by three C++ classes, each built with false or true:
    // TF_TranFK, TF_AlgTranFK and TF_ImportZFK. FormClassOf therefore has to return the form name
    // asked for, not the C++ class.
    for (const char* cls :
         {"TF_TranFK", "TF_TranFK_Wyc", "TF_AlgTranFK", "TF_AlgTranFK_Wyc", "TF_NalezZFK", "TF_WplZFK"}) {
        EXPECT_TRUE(IsFormClassBuilt(QString::fromLatin1(cls))) << cls;
        QWidget* w = ShowMyForm(QString::fromLatin1(cls));
        ASSERT_NE(w, nullptr) << cls;
        EXPECT_EQ(FormClassOf(w), QString::fromLatin1(cls));
        EXPECT_NE(qobject_cast<TDataWindow*>(w), nullptr) << cls;
        CloseMyForm(w);
        // Waits until the form is no longer registered as open before the next one is shown. The
        // pointer w must not be used after CloseMyForm.
        QTRY_VERIFY(!IsFormOpen(QString::fromLatin1(cls)));
    }
}

// The sales windows' Word command makes the document of their invoice and hands it to the desktop.
TEST_F(FkWindowTest, WordCommandOfTheSalesWindowsExports) {
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    // On Linux Qt derives its data folder from this variable, so the exported document lands in
    // the test's own directory and not in the user's profile.
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("dane")).toUtf8());
    QStringList opened;
    // Stands in for the desktop: the path is recorded and true reports a successful opening, so no
    // word processor starts.
    DesktopAnswerHooks().openUrl = [&opened](const QUrl& url) {
        opened << url.toLocalFile();
        return true;
    };
    InstallTranFKWindows();
    // The sales window holds the export as a callable that is empty until the installation above
    // fills it, so it is tested before being called.
    ASSERT_TRUE(TF_tbl_DokSprzedazy::EksportujDoWorda);
    EXPECT_TRUE(TF_tbl_DokSprzedazy::EksportujDoWorda(fa, 1));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(QFile::exists(opened[0]));
    EXPECT_TRUE(harness->dialogs.isEmpty()) << harness->dialogs.join(QLatin1Char('|')).toStdString();
    // The hook captures the local list by reference and must not outlive this test.
    DesktopAnswerHooks().openUrl = nullptr;
    qputenv("XDG_DATA_HOME", oldData);
}

// The document rules: the grid over the table, the formula menu's token placed at the caret only while a row is
// edited, a malformed formula refused by the database when saved, the re-sort keeping the rule, the printout.
TEST_F(FkWindowTest, DocumentRulesWindow) {
    auto w = std::make_unique<TF_AlgTranFK>(false);
    w->show();
    TDataSet* ds = w->DataSet();
    // The data set opens some time after show(), so the test waits before counting rows.
    QTRY_VERIFY(ds->active());
    EXPECT_EQ(ds->recordCount(), 7);
    auto* alg = child<QLineEdit>(w.get(), "xAlg");
    ds->last();
    // The UID identifies the rule itself; its position in the grid changes with the sort order.
    const QVariant uid = ds->value(QStringLiteral("UID"));
    const QString before = alg->text();
    alg->setCursorPosition(2);
    w->WstawFunkcje(QStringLiteral("NCS()"));
    EXPECT_EQ(alg->text(), before) << "nothing changes outside editing";
    // The caret moves even though the text does not: from 2 over the five characters of NCS() to
    // 7, then one back to stand between the parentheses, at 6.
    EXPECT_EQ(alg->cursorPosition(), 6);
    w->Sortuj(2);
    EXPECT_EQ(ds->value(QStringLiteral("UID")), uid) << "the same rule stays current";
    EXPECT_EQ(ds->value(QStringLiteral("KodDok")).toInt(), 201);

    w->Navigator()->BtnClick(navbEDIT);
    ASSERT_TRUE(ds->isEditing());
    // The grid is locked during editing, so another row cannot be picked there while changes are
    // pending.
    EXPECT_FALSE(w->Grid()->isEnabled());
    alg->setText(QStringLiteral("VCS(23)+"));
    // VCS(23)+ has eight characters, so 8 is the end of the text. After the five characters of
    // VCB() the caret steps back inside the parentheses: 8 + 5 - 1 = 12.
    alg->setCursorPosition(8);
    w->WstawFunkcje(QStringLiteral("VCB()"));
    EXPECT_EQ(alg->text(), QStringLiteral("VCS(23)+VCB()"));
    EXPECT_EQ(alg->cursorPosition(), 12);
    SaveScreenshot(w.get(), QStringLiteral("TF_AlgTranFK"));
    w->Navigator()->BtnClick(navbUPDATE);
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT count(*) FROM tblTransmisjaFK WHERE Algorytm = 'VCS(23)+VCB()'")).toInt(),
        1);
    w->Navigator()->BtnClick(navbEDIT);
    // The formula ends in an operator with nothing after it. It is written straight into the
    // field, so the save is what has to meet it.
    ds->fieldByName(QStringLiteral("Algorytm")).setValue(QStringLiteral("VCS(23)+"));
    w->Navigator()->BtnClick(navbUPDATE);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblTransmisjaFK WHERE Algorytm = 'VCS(23)+'")).toInt(),
              0)
        << "a formula that does not read is refused";
    // A refused save can leave the row in editing; cancelling drops the malformed formula before
    // the printout is made.
    if (ds->isEditing())
        w->Navigator()->BtnClick(navbCANCEL);

    QTest::mouseClick(child<QPushButton>(w.get(), "btnDrukuj"), Qt::LeftButton);
    ASSERT_EQ(previews.size(), 1);
    EXPECT_TRUE(previews[0].contains(QStringLiteral("Algorytmy transmisji dokumentów do FK")));
    EXPECT_TRUE(previews[0].contains(QStringLiteral("NRZ()")));
}

// The payment rules: a new rule is a sale rule before the user touches it.
TEST_F(FkWindowTest, PaymentRulesWindow) {
    auto w = std::make_unique<TF_AlgTranFK>(true);
    w->show();
    TDataSet* ds = w->DataSet();
    QTRY_VERIFY(ds->active());
    w->Navigator()->BtnClick(navbADD);
    ASSERT_TRUE(ds->isEditing());
    // Nothing has been typed yet, so the sale type comes from the defaults of the new row.
    EXPECT_TRUE(child<QRadioButton>(w.get(), "rbSprzedaz")->isChecked());
    ds->fieldByName(QStringLiteral("ID")).setValue(1);
    ds->fieldByName(QStringLiteral("NrMag")).setValue(1);
    ds->fieldByName(QStringLiteral("Konto")).setValue(QStringLiteral("131"));
    ds->fieldByName(QStringLiteral("Strona")).setValue(true);
    auto* strona = child<QComboBox>(w.get(), "cmbStrona");
    // The field is boolean and the list translates it both ways: true is Wn and false is Ma.
    EXPECT_EQ(strona->currentText(), QStringLiteral("Wn")) << "the list shows the field";
    // Entry 1 is Ma. The activated signal sent by choose stands for the user's choice that writes
    // the field.
    choose(strona, 1);
    EXPECT_FALSE(ds->fieldByName(QStringLiteral("Strona")).asBoolean()) << "Ma writes false";
    // Changes the default sale type to purchase, which the saved row must show as Typ Z.
    QTest::mouseClick(child<QRadioButton>(w.get(), "rbZakup"), Qt::LeftButton);
    SaveScreenshot(w.get(), QStringLiteral("TF_AlgTranFK_Wyc"));
    w->Navigator()->BtnClick(navbUPDATE);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Typ FROM tblTransmisjaFK_Wyc WHERE Konto = '131'")).toString(),
              QStringLiteral("Z"));
    EXPECT_FALSE(db().scalar(QStringLiteral("SELECT Strona FROM tblTransmisjaFK_Wyc WHERE Konto = '131'")).toBool());
    EXPECT_EQ(strona->currentText(), QStringLiteral("Ma"));
}

// The payment import: the bank of the warehouse chosen, the file booked, the protocol shown, the window closed; a
// file that does not read rolls back and keeps the window open.
TEST_F(FkWindowTest, PaymentImportWindow) {
    // The window lists the banks of the warehouse, so this row has to exist before the window
    // opens; it becomes the only entry of wBank.
    db().exec(QStringLiteral("INSERT INTO tslBankiWlasne (NrMag, Konto, Nazwa) VALUES (1, '11 2222', 'Bank Polski')"));
    const QString y = year();
    QFile bad(dir.filePath(QStringLiteral("zle.txt")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The amount 12,x is not a number, which makes the whole file unreadable. The good file below
    // differs from it only in the amount, 120,00.
    bad.write(
        (QStringLiteral(";WB/7;") + y + QStringLiteral("0320;;x;") + faNumber + QStringLiteral(";12,x;0;;0;;\r\n"))
            .toLatin1());
    bad.close();
    QFile good(dir.filePath(QStringLiteral("wplaty.txt")));
    ASSERT_TRUE(good.open(QIODevice::WriteOnly));
    good.write(
        (QStringLiteral(";WB/7;") + y + QStringLiteral("0320;;x;") + faNumber + QStringLiteral(";120,00;0;;0;;\r\n"))
            .toLatin1());
    good.close();

    QPointer<TF_ImportZFK> w = new TF_ImportZFK(true);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    auto* btnDo = child<QPushButton>(w, "btnDo");
    QTRY_COMPARE(child<QComboBox>(w, "wBank")->count(), 1);
    child<QLineEdit>(w, "WZbior")->setText(bad.fileName());
    // A file name alone is not enough: the import needs a bank as well.
    EXPECT_FALSE(btnDo->isEnabled()) << "no bank chosen yet";
    choose(child<QComboBox>(w, "wBank"), 0);
    EXPECT_TRUE(btnDo->isEnabled());
    SaveScreenshot(w, QStringLiteral("TF_WplZFK"));
    w->btnDoClick();
    EXPECT_EQ(child<QLabel>(w, "P_Uwagi")->text(), QStringLiteral("Wystąpił błąd - powtórz !!!"));
    // No payment remains from the failed import, so the same window can go on with the good file.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblWplaty")).toInt(), 0);
    child<QLineEdit>(w, "WZbior")->setText(good.fileName());
    w->btnDoClick();
    ASSERT_EQ(previews.size(), 1);
    EXPECT_TRUE(previews[0].contains(QStringLiteral("Wczytane wpłaty za faktury")));
    EXPECT_TRUE(previews[0].contains(QStringLiteral("120,00"))) << previews[0].toStdString();
    QTRY_VERIFY(w.isNull());
    // The booked payment carries the ID of the bank chosen in the window. Each table holds one row
    // here, so the plain queries are unambiguous.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ID FROM tblWplaty")).toInt(),
              db().scalar(QStringLiteral("SELECT ID FROM tslBankiWlasne")).toInt());
}

// Each printout of the transfer windows is a request its window fills and hands to the print service, never the
// report object itself; its form reads that request and, through the transfer's typed unit, the database, and
// nothing the window keeps. Two runs of a window, their requests printed in the other order once their windows are
// gone, each show their own run and nothing of the other.
TEST_F(FkWindowTest, EachTransferPrintoutPrintsTheRequestItsWindowHandedOver) {
    const QString y = year();
    // A bank payment of the invoice, and the payment rules, for the payment transfer; a bank for the import.
    const QString wplata =
        db().scalar(QStringLiteral("INSERT INTO tblWplaty (Typ, NrMag, Data, NR) VALUES ('W', 1, ?, 'WB/3') "
                                   "RETURNING UID"),
                    {day(3, 20)})
            .toString();
    // The detail row ties 100 of the payment to the invoice through the UID returned by the insert
    // above. The payment protocol later shows it as 100,00 under WB/3.
    db().exec(QStringLiteral("INSERT INTO tblWplatySzcz (UID_MainTab, UID_DokSprzedazy, Zaplacono) VALUES (?, ?, 100)"),
              {wplata, fa});
    // One rule for each side: account 131-77 with true, printed as Wn, and account 201-5 with
    // false. Both are of the sale type.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tblTransmisjaFK_Wyc (ID, NrMag, Konto, Strona, Typ) VALUES (1, 1, '131-77', true, 'S'),
                                                                                (2, 1, '201-5', false, 'S');
        INSERT INTO tslBankiWlasne (NrMag, Konto, Nazwa) VALUES (1, '11 2222', 'Bank Polski');
    )"));
    // The protocol prints the path, so separate folders let the pages of the two runs be told
    // apart.
    const QString folder[2] = {dir.filePath(QStringLiteral("pierwsza")) + QLatin1Char('/'),
                               dir.filePath(QStringLiteral("druga")) + QLatin1Char('/')};
    // A transfer: new the first time, a repeat of it the second, each into a folder of its own.
    auto transfer = [&](bool platnosci, int run) {
        QPointer<TF_TranFK> w = new TF_TranFK(platnosci);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        child<QLineEdit>(w, "WSc")->setText(folder[run]);
        // The run number doubles as the list entry: run 0 is the new transfer and run 1 repeats
        // it, so run 0 has to come first.
        choose(child<QComboBox>(w, "listTransmisja"), run);
        if (!platnosci)
            child<QComboBox>(w, "xCo")->setEditText(QStringLiteral("Całość"));
        w->UpdateState();
        ASSERT_TRUE(child<QPushButton>(w, "btnDo")->isEnabled());
        w->btnDoClick();
        // The window is gone before its request is printed, so a request that still leaned on the
        // window could not pass.
        QTRY_VERIFY(w.isNull());
    };
    // An import of a payments file of one line: 12,00 the first time, 8,00 the second.
    auto import = [&](int run) {
        const QString file = dir.filePath(QStringLiteral("wplaty%1.txt").arg(run));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The statement number follows the run, WB/7 and then WB/8, so the second file is a
        // payment of its own and not the first one again.
        f.write((QStringLiteral(";WB/%1;").arg(7 + run) + y + QStringLiteral("0320;;x;") + faNumber +
                 (run == 0 ? QStringLiteral(";12,00;0;;0;;\r\n") : QStringLiteral(";8,00;0;;0;;\r\n")))
                    .toLatin1());
        f.close();
        QPointer<TF_ImportZFK> w = new TF_ImportZFK(true);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        QTRY_COMPARE(child<QComboBox>(w, "wBank")->count(), 1);
        choose(child<QComboBox>(w, "wBank"), 0);
        child<QLineEdit>(w, "WZbior")->setText(file);
        w->btnDoClick();
        QTRY_VERIFY(w.isNull());
    };
    auto rules = [&](bool platnosci) {
        auto w = std::make_unique<TF_AlgTranFK>(platnosci);
        w->show();
        QTRY_VERIFY(w->DataSet()->active());
        QTest::mouseClick(child<QPushButton>(w.get(), "btnDrukuj"), Qt::LeftButton);
    };
    // One row for each printout: the form expected, how often its window runs, the action that
    // runs it and the texts its page must show. A form with a single run leaves shows empty, since
    // there is no other run to compare with.
    struct Case {
        const char* form;
        int runs;
        std::function<void(int run)> act;
        std::array<QStringList, 2> shows; // what the page of each run shows and the other run's does not
        QStringList always;               // what each page shows
    };
    // The amounts 12,00 and 8,00 are chosen so that neither text occurs inside the other; with
    // 2,00 the search for what must be absent would hit 12,00.
    const Case cases[] = {
        {"TTranFK_Prot",
         2,
         [&](int run) { transfer(false, run); },
         {QStringList{QStringLiteral("ścieżka: ") + folder[0], QStringLiteral("NOWA TRANSMISJA")},
          QStringList{QStringLiteral("ścieżka: ") + folder[1], QStringLiteral("POWTÓRZENIE OSTATNIEJ TRANSMISJI")}},
         {QStringLiteral("Protokół z wykonania transmisji"), QStringLiteral("Ogółem ilość dokumentów: 3"),
          QStringLiteral("za okres od początku miesiąca do dnia 31-03-") + y}},
        {"TTranFK_Wyc_Prot",
         2,
         [&](int run) { transfer(true, run); },
         {QStringList{QStringLiteral("ścieżka: ") + folder[0], QStringLiteral("NOWA TRANSMISJA")},
          QStringList{QStringLiteral("ścieżka: ") + folder[1], QStringLiteral("POWTÓRZENIE OSTATNIEJ TRANSMISJI")}},
         {QStringLiteral("Protokół z wykonania transmisji zapłat"), QStringLiteral("WB/3"), QStringLiteral("100,00")}},
        {"TTranWplZFK_Prot",
         2,
         import,
         {QStringList{QStringLiteral("wplaty0.txt"), QStringLiteral("12,00")},
          QStringList{QStringLiteral("wplaty1.txt"), QStringLiteral("8,00")}},
         {QStringLiteral("Wczytane wpłaty za faktury"), faNumber}},
        {"TAlgTranFK_Wydr",
         1,
         [&](int) { rules(false); },
         {},
         {QStringLiteral("Algorytmy transmisji dokumentów do FK"), QStringLiteral("NRZ()")}},
        {"TAlgTranFK_Wyc_Wydr",
         1,
         [&](int) { rules(true); },
         {},
         {QStringLiteral("Algorytmy transmisji zapłat do FK"), QStringLiteral("131-77 Wn")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        // Declared outside the block below, because the requests must survive both the fake
        // printer and the windows that filled them.
        std::vector<TReportRequest> requests;
        {
            // While this object lives it receives the requests in place of the real service, so
            // nothing is rendered inside the block.
            FakePrintService printer;
            for (int run = 0; run < c.runs; ++run) {
                c.act(run);
                ASSERT_EQ(printer.previews.size(), run + 1) << "the window hands its printout to the print service";
                EXPECT_EQ(printer.previews.last().formClass, QString::fromLatin1(c.form));
                requests.push_back(printer.previews.last().request);
            }
        }
        // Only the report object's hook fills previews, so an entry here would mean that a window
        // had printed by itself.
        EXPECT_TRUE(previews.isEmpty()) << "the window previewed past the print service";
        // Run 1 is printed before run 0. If a form took its data from whatever ran last instead of
        // from the request, the page of run 0 would show the texts of run 1.
        for (int run = c.runs - 1; run >= 0; --run) {
            previews.clear();
            DoPreviewForm(QString::fromLatin1(c.form), requests[run]);
            ASSERT_EQ(previews.size(), 1) << harness->dialogs.join(QLatin1Char('|')).toStdString();
            const QString page = Squeeze(previews[0]);
            for (const QString& s : c.always + c.shows[run]) {
                EXPECT_TRUE(page.contains(s)) << s.toStdString() << "\n" << page.toStdString();
            }
            // With two runs, 1 - run is the other one, and its texts must be absent. The forms
            // with one run get an empty list and skip this check.
            for (const QString& s : c.runs == 2 ? c.shows[1 - run] : QStringList()) {
                EXPECT_FALSE(page.contains(s)) << s.toStdString() << "\n" << page.toStdString();
            }
        }
        // Emptied for the next form, whose check that no window printed by itself expects an empty
        // list.
        previews.clear();
    }
}

// The receivables import: an empty name and a missing file stop it before anything is read.
TEST_F(FkWindowTest, ReceivablesImportWindow) {
    auto w = std::make_unique<TF_ImportZFK>(false);
    w->show();
    // Called directly with no file name typed, so the handler's own check has to answer.
    w->btnDoClick();
    EXPECT_EQ(child<QLabel>(w.get(), "P_Uwagi")->text(), QStringLiteral("Musi być podany plik z należnościami"));
    // The path lies in the test's directory, but no such file was created, so the name passes the
    // first check and fails the second.
    child<QLineEdit>(w.get(), "WZbior")->setText(dir.filePath(QStringLiteral("brak.txt")));
    SaveScreenshot(w.get(), QStringLiteral("TF_NalezZFK"));
    w->btnDoClick();
    EXPECT_EQ(child<QLabel>(w.get(), "P_Uwagi")->text(), QStringLiteral("Podaj istniejący plik z należnościami"));
}

} // namespace
} // namespace kalvero::test
