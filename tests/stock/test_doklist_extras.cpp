// The stock-document window's header extras, side panels and list tools as a clerk uses them against the real
// server: shipping, intra-community, payment and employee data saved and read back; the client filter, the finder's
// kinds and the row colours; the side panels remembered per user; a pallet registered on a line with its label; and
// the item window's stock page opening the documents of its period lines.
#include "DokListWindowFixture.h"
#include "FU_DokList_Naglowek.h"
#include "FU_DrukEtykiet.h"
#include "FU_tbl_KartOp.h"
#include "ProgramHarness.h"
#include "StockFixture.h"
#include "U_Common.h"
#include "U_DateField.h"
#include "U_DokListPalety.h"
#include "U_Globals.h"
#include "U_LabelsDb.h"
#include "U_MasterWindows.h"
#include "U_MyDB.h"
#include "U_StockExtrasDb.h"
#include "U_StockWindowHooks.h"
#include "U_StockWindows.h"
#include "U_SysVars.h"
#include "U_WinManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

using namespace kalvero;
using kalvero::test::DokListWindowTest;
using kalvero::test::ProgramHarness;
using kalvero::test::StockTest;

namespace {

// Adds client 5 with its people and vehicles, an employee and a temporary program directory to the
// window fixture. The program is already running when a test body begins; each test opens the
// window itself.
class DokExtrasTest : public DokListWindowTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        addPeriod();
        // The rows come in pairs so that a list which fails to filter shows one too many: driver
        // {OS-2} is no longer valid, and TypPoj tells the trailer {PJ-2} from the vehicle {PJ-1}.
        // Client 1 has no payment days, client 5 has 14.
        db().execScript(QStringLiteral(R"(
            INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy, IloscDniDoZaplaty) VALUES (1, 'Firma własna', NULL),
                (5, 'Hurtownia Łąka', 14);
            INSERT INTO tblUprawnioneOsoby (UID, IDOdbiorcy, Imie, Nazwisko, Wazne) VALUES
                ('{OS-1}', 5, 'Jan', 'Nowak', true), ('{OS-2}', 5, 'Adam', 'Dawny', false);
            INSERT INTO tblUprawnionePojazdy (UID, IDOdbiorcy, NrRej, TypPoj, Wazne) VALUES
                ('{PJ-1}', 5, 'EL 12345', false, true), ('{PJ-2}', 5, 'EL 9N', true, true);
            INSERT INTO tblPracownicy (UID, Nazwisko, Imie) VALUES ('{PR-1}', 'Kowalska', 'Anna');
        )"));
        // The directory is set and the rows are written before the program starts, because
        // startProgram expects its data to be in place.
        SetProgramDir(m_program.path());
        startProgram();
    }
    void TearDown() override {
        // The window goes first, while the hooks and the program it was opened under still exist.
        // The base TearDown deletes `w` again, which does nothing once it is null.
        delete w;
        w = nullptr;
        // These hooks and the program directory are process-wide, so a value left behind would
        // reach the next test. The send hook also holds a path inside m_program, which is removed
        // together with this fixture.
        RejestracjaPaletHook() = nullptr;
        EtykietaPozycjiHook() = nullptr;
        TF_DrukEtykiet::SetSendHook({});
        SetProgramDir(QString());
        DokListWindowTest::TearDown();
    }

    // Types into an edit and leaves it with Enter.
    void wpisz(QLineEdit* e, const QString& text) {
        ASSERT_TRUE(e);
        e->setFocus();
        // Clearing matters for an empty `text`: no key is typed then, so text that was merely
        // selected would stay in the edit. The client filter test relies on this to lift its
        // filter.
        e->clear();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    }
    // A name that is not found gives null, which the overload above reports; being a fatal check
    // in a helper, it ends only the helper and not the test.
    void wpisz(const char* name, const QString& text) { wpisz(w->findChild<QLineEdit*>(name), text); }
    // Picks the row of a drop-down list whose text begins with `text`.
    void wybierz(const char* name, const QString& text) {
        auto* c = w->findChild<QComboBox*>(name);
        ASSERT_TRUE(c) << name;
        // The first match wins, so the prefix must be long enough to be unique: "EL 1" finds "EL
        // 12345", and the space in "3 " keeps out a code such as 30.
        const int i = c->findText(text, Qt::MatchStartsWith);
        ASSERT_GE(i, 0) << name << " " << text.toStdString();
        // Qt sends `activated` only for a user's choice, so the test sends it itself. The signal
        // alone does not move the list's current row; that is left to the window's handlers.
        emit c->activated(i);
    }
    QString pole(TDataSet* ds, const char* f) { return ds->fieldByName(QString::fromLatin1(f)).asString(); }
    // NULL comes back as an empty string and a boolean as "true" or "false", which the
    // expectations below compare with.
    QString sql(const QString& s, const QVariantList& a = {}) { return db().scalar(s, a).toString(); }

    QTemporaryDir m_program;
};

} // namespace

// The rules the window leans on, without the database.
TEST(DokListExtrasRules, ColumnsFilterDaysAndInvoiceSeries) {
    // Each row gives the code's extra fields, whether the name column is hidden, whether the code
    // receives, and the expected columns. " NrZlecenia " is trimmed and not added twice. On a
    // receipt Z_UID_DokTrans, in either letter case, turns into four columns describing the other
    // document; on an issue it stays one column.
    const struct {
        QStringList pola;
        bool ukryj, przychod;
        const char* wynik;
    } kolumny[] = {
        {{}, false, false, "Nazwa Nr_dokum Data_wystawienia IDOdbiorcy Waluta ZamNr NrZlecenia"},
        {{"Opis", " NrZlecenia "}, true, false, "Nr_dokum Data_wystawienia IDOdbiorcy Waluta ZamNr NrZlecenia Opis"},
        {{"z_uid_doktrans", "Opis"},
         false,
         true,
         "Nazwa Nr_dokum Data_wystawienia IDOdbiorcy Waluta ZamNr NrZlecenia Z_Nr_Mag Z_KodDok Z_Nr_dokum "
         "Z_DataWystawienia Opis"},
        {{"Z_UID_DokTrans"},
         false,
         false,
         "Nazwa Nr_dokum Data_wystawienia IDOdbiorcy Waluta ZamNr NrZlecenia Z_UID_DokTrans"},
    };
    for (const auto& k : kolumny)
        EXPECT_EQ(KolumnyListyDokumentow(k.pola, k.ukryj, k.przychod).join(QLatin1Char(' ')),
                  QString::fromLatin1(k.wynik));

    // Blank text means no filter and gives "null". Text that is not wholly a number gives "-1", so
    // "12x" is not read as client 12.
    const struct {
        const char* tekst;
        const char* filtr;
    } filtry[] = {{"", "null"}, {"  ", "null"}, {" 5 ", "5"}, {"abc", "-1"}, {"12x", "-1"}};
    for (const auto& f : filtry)
        EXPECT_EQ(FiltrOdbiorcyZTekstu(QString::fromLatin1(f.tekst)), QString::fromLatin1(f.filtr)) << f.tekst;

    // Eleven days to the end of December and three in January make 14. A missing invoice date
    // gives 0 days.
    EXPECT_EQ(DniDoTerminu(QDate(2012, 12, 20), QDate(2013, 1, 3)), 14);
    EXPECT_EQ(DniDoTerminu(QDate(), QDate(2013, 1, 3)), 0);
    // Without an earlier invoice the series counts on from the seed "000001/----"; otherwise from
    // the last number. The expected values come from NextNumberFromMask itself, so what is checked
    // here is the choice of starting number, not the arithmetic of the mask.
    EXPECT_EQ(NastepnyNrFaRR(QStringLiteral("NNNNNN/YYYY"), std::nullopt),
              NextNumberFromMask(QStringLiteral("NNNNNN/YYYY"), QStringLiteral("000001/----")));
    EXPECT_EQ(NastepnyNrFaRR(QStringLiteral("NNNNNN/YYYY"), QStringLiteral("000041/2026")),
              NextNumberFromMask(QStringLiteral("NNNNNN/YYYY"), QStringLiteral("000041/2026")));
}

TEST_F(DokExtrasTest, HeaderExtrasAreSavedAndReadBack) {
    // The code's settings are changed before the window opens, so the window meets them on its
    // first read.
    db().exec(QStringLiteral("UPDATE tslKodyDok SET DNW = true, DefDokHead = "
                             "'Data_Faktury,Termin_Zaplaty,DataZaladunku,UID_tblPracownicy,NrZlecenia' "
                             "WHERE Nr_Mag = 1 AND KodDok = 201"));
    otworz(1);
    kod(true, 201);
    nav(navbADD);
    // The dataset and the controls fetched below belong to this window. The second otworz deletes
    // it, so none of these pointers may be used after that call.
    TDataSet* d = w->DokDataSet();
    wpisz("edIDOdbiorcy", QStringLiteral("5"));
    // The client's payment days set the payment date from the invoice date.
    EXPECT_EQ(w->findChild<QLineEdit*>("edTerminDni")->text(), QStringLiteral("14"));
    // The new header's invoice date is the fixed day, so 10 March plus 14 days gives 24 March.
    EXPECT_EQ(d->fieldByName(QStringLiteral("Termin_Zaplaty")).asDate(), dzis().addDays(14));
    // Only the client's valid drivers, its vehicles and its trailers are offered.
    auto* kierowca = w->findChild<QComboBox*>("listWysylka_kierowca");
    ASSERT_EQ(kierowca->count(), 1);
    EXPECT_EQ(kierowca->itemText(0), QStringLiteral("Jan Nowak"));
    EXPECT_EQ(w->findChild<QComboBox*>("listWysylka_pojazd")->itemText(0), QStringLiteral("EL 12345"));
    EXPECT_EQ(w->findChild<QComboBox*>("listWysylka_Naczepa")->itemText(0), QStringLiteral("EL 9N"));
    wybierz("listWysylka_kierowca", QStringLiteral("Jan"));
    wybierz("listWysylka_pojazd", QStringLiteral("EL 1"));
    wybierz("listWysylka_Naczepa", QStringLiteral("EL 9"));
    wybierz("listKodRodzajuTransportu", QStringLiteral("3 "));
    wybierz("listKodWarunkowDostaw", QStringLiteral("EXW"));
    // Delete in a header list clears its choice while the header is edited.
    auto* warunki = w->findChild<QComboBox*>("listKodWarunkowDostaw");
    // Checked before the key is pressed, so that the null found afterwards can only come from
    // Delete.
    ASSERT_FALSE(d->fieldByName(QStringLiteral("KodWarunkowDostaw")).isNull());
    warunki->setFocus();
    QTest::keyClick(warunki, Qt::Key_Delete);
    EXPECT_TRUE(d->fieldByName(QStringLiteral("KodWarunkowDostaw")).isNull());
    EXPECT_EQ(warunki->currentIndex(), -1);
    // Chosen again because the saved row is expected to hold EXW.
    wybierz("listKodWarunkowDostaw", QStringLiteral("EXW"));

    // 14 days from an invoice of 20-12-2012 fall on 03-01-2013; a text that is no number changes nothing, stays, and
    // is told naming the field.
    d->fieldByName(QStringLiteral("Data_Faktury")).setValue(QDate(2012, 12, 20).startOfDay());
    // The invoice date was written straight into the dataset; typing the days is what moves the
    // payment date to match it.
    wpisz("edTerminDni", QStringLiteral("14"));
    EXPECT_EQ(d->fieldByName(QStringLiteral("Termin_Zaplaty")).asDate(), QDate(2013, 1, 3));
    // Earlier messages are dropped so that the joined text below holds just those of the next
    // entry. A second message would show up after a "|" and fail the comparison.
    harness->dialogs.clear();
    wpisz("edTerminDni", QStringLiteral("x"));
    EXPECT_EQ(d->fieldByName(QStringLiteral("Termin_Zaplaty")).asDate(), QDate(2013, 1, 3));
    EXPECT_EQ(w->findChild<QLineEdit*>("edTerminDni")->text(), QStringLiteral("x"));
    EXPECT_EQ(harness->dialogs.join(u'|'), QStringLiteral("Pole \"Termin zapłaty\": \"x\" nie jest liczbą całkowitą"));

    // The loading date: the box shows the pickers, which write date and time together.
    auto* cb = w->findChild<QCheckBox*>("cbDataZaladunku");
    auto* data = w->findChild<TDateField*>("edDataZaladunku_date");
    auto* czas = w->findChild<QTimeEdit*>("edDataZaladunku_time");
    // The new header has no loading date yet, so the box starts unticked. isHidden reads the
    // widget's own flag, so the answer does not depend on whether the page around it is showing.
    EXPECT_FALSE(cb->isChecked());
    EXPECT_TRUE(data->isHidden());
    cb->click();
    ASSERT_TRUE(cb->isChecked());
    EXPECT_FALSE(data->isHidden());
    data->setDate(dzis().addDays(1));
    // The field is read only after both pickers are set, which shows that changing the time keeps
    // the date chosen just before.
    czas->setTime(QTime(8, 30));
    EXPECT_EQ(d->fieldByName(QStringLiteral("DataZaladunku")).value().toDateTime(),
              QDateTime(dzis().addDays(1), QTime(8, 30)));

    // The employee found by the search, shown by name; Delete in the box clears it.
    w->Dodatki()->UstawPracownika(QStringLiteral("{PR-1}"));
    // The header stores the employee's UID while the box shows surname and first name looked up
    // from it.
    EXPECT_EQ(w->findChild<QLineEdit*>("edObslPracownik")->text(), QStringLiteral("Kowalska Anna"));
    QTest::keyClick(w->findChild<QLineEdit*>("edObslPracownik"), Qt::Key_Delete);
    EXPECT_TRUE(d->fieldByName(QStringLiteral("UID_tblPracownicy")).isNull());
    // Set once more after the clearing, because {PR-1} must be in the saved row.
    w->Dodatki()->UstawPracownika(QStringLiteral("{PR-1}"));
    Shot(w, QStringLiteral("doklist_naglowek_dodatki"));
    nav(navbUPDATE);
    ASSERT_FALSE(d->isEditing());
    const QString uid = w->CurrDokUID();
    // concat_ws skips NULLs, so a field that was not saved shortens the text and the comparison
    // fails. The payment date is still 2013-01-03 because the rejected "x" left it alone.
    EXPECT_EQ(sql(QStringLiteral("SELECT concat_ws('|', Kierowca, Pojazd, Naczepa, KodRodzajuTransportu, "
                                 "KodWarunkowDostaw, UID_tblPracownicy, to_char(DataZaladunku, 'YYYY-MM-DD HH24:MI'), "
                                 "Termin_Zaplaty::date) FROM tblDokTrans WHERE UID = ?"),
                  {uid}),
              QStringLiteral("{OS-1}|{PJ-1}|{PJ-2}|3|EXW|{PR-1}|%1 08:30|2013-01-03")
                  .arg(dzis().addDays(1).toString(Qt::ISODate)));

    // Read back by a new window.
    otworz(1);
    kod(true, 201);
    // This header is the one document under the code, so a fresh window stands on it without a
    // search.
    ASSERT_EQ(w->CurrDokUID(), uid);
    EXPECT_TRUE(w->findChild<QCheckBox*>("cbDataZaladunku")->isChecked());
    EXPECT_EQ(w->findChild<QTimeEdit*>("edDataZaladunku_time")->time(), QTime(8, 30));
    EXPECT_EQ(w->findChild<QLineEdit*>("edTerminDni")->text(), QStringLiteral("14"));
    EXPECT_EQ(w->findChild<QLineEdit*>("edObslPracownik")->text(), QStringLiteral("Kowalska Anna"));
    nav(navbEDIT);
    EXPECT_EQ(w->findChild<QComboBox*>("listWysylka_kierowca")->currentText(), QStringLiteral("Jan Nowak"));
    EXPECT_EQ(w->findChild<QComboBox*>("listWysylka_Naczepa")->currentText(), QStringLiteral("EL 9N"));
    EXPECT_TRUE(w->findChild<QComboBox*>("listKodRodzajuTransportu")->currentText().startsWith(QStringLiteral("3 ")));
    // Unticking the box clears the loading date.
    w->findChild<QCheckBox*>("cbDataZaladunku")->click();
    nav(navbUPDATE);
    EXPECT_EQ(sql(QStringLiteral("SELECT DataZaladunku IS NULL FROM tblDokTrans WHERE UID = ?"), {uid}),
              QStringLiteral("true"));
}

TEST_F(DokExtrasTest, NewHeaderOfAnInvoicingCodeTakesTheNextNumberOfItsSeries) {
    // The code gets OplataSk and the invoice number among its header fields before the window
    // opens. Code 114 receives goods, hence the `false` passed to kod.
    db().exec(QStringLiteral("UPDATE tslKodyDok SET OplataSk = true, DefDokHead = 'Nr_Faktury' "
                             "WHERE Nr_Mag = 1 AND KodDok = 114"));
    const QString mask = SysVars->GetValueT(QStringLiteral("FaRR"), QStringLiteral("FormatNru"));
    otworz(1);
    kod(false, 114);
    nav(navbADD);
    // No document carries an invoice number yet, so the series begins at its seed. The mask is
    // read from the system variables instead of being written out here.
    const QString first = NextNumberFromMask(mask, QStringLiteral("000001/----"));
    EXPECT_EQ(pole(w->DokDataSet(), "Nr_Faktury"), first);
    wpisz("edIDOdbiorcy", QStringLiteral("5"));
    // The first header has to be saved before the second is added, because the second number is
    // counted on from the one stored.
    nav(navbUPDATE);
    nav(navbADD);
    EXPECT_EQ(pole(w->DokDataSet(), "Nr_Faktury"), NextNumberFromMask(mask, first));
    // Cancelled so that the window is not torn down with a header still being edited.
    nav(navbCANCEL);
}

TEST_F(DokExtrasTest, ClientFilterFinderKindsColoursAndInformationLine) {
    const QString d1 = doc(1, 201, dzien(3, 10));
    const QString d2 = doc(1, 201, dzien(3, 10));
    const QString d3 = doc(1, 201, dzien(3, 10));
    // doc() writes client 1, so after this update d2 is the one document of client 5, and the one
    // with an order and a job number.
    db().exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = 5, Zamowienie = 'ZAM/77', NrZlecenia = 'ZL-9' "
                             "WHERE UID = ?"),
              {d2});
    db().exec(QStringLiteral("UPDATE tblDokTrans SET UID_DokSprzedazy = '{FV-1}' WHERE UID = ?"), {d3});
    otworz(1);
    kod(true, 201);
    ASSERT_EQ(w->DokDataSet()->recordCount(), 3);
    auto* panel = w->findChild<QWidget*>("panFilter");
    // The filter panel has its width only at the documents level; further down the same panel is
    // expected at 0 on the code level.
    EXPECT_EQ(panel->width(), 214);

    // Each text replaces the one before. "abc" becomes client -1 and matches nothing. The empty
    // text comes last and must stay last, as the finder below needs all three documents listed.
    const struct {
        const char* tekst;
        int wierszy;
        const char* status;
    } filtry[] = {{"5", 1, "OK"}, {"abc", 0, "Brak pozycji"}, {"", 3, "OK"}};
    for (const auto& f : filtry) {
        SCOPED_TRACE(f.tekst);
        wpisz("edFilterOdbiorca", QString::fromLatin1(f.tekst));
        EXPECT_EQ(w->DokDataSet()->recordCount(), f.wierszy);
        EXPECT_EQ(w->Status(), QString::fromLatin1(f.status));
    }

    // The finder looks for the kind of number chosen in its popup.
    const struct {
        // The search accepts the beginning of a number in either letter case: "zam/7" finds ZAM/77
        // and "ZL" finds ZL-9. The document number is read from the database because doc() inserts
        // 0 and the real number is assigned on the server.
        int rodzaj;
        const char* etykieta;
        QString szukane;
        QString dokument;
    } szukania[] = {
        {2, "Zamówie&nie", QStringLiteral("zam/7"), d2},
        {4, "Numer zlecenia", QStringLiteral("ZL"), d2},
        {0, "&Numer dokumentu", sql(QStringLiteral("SELECT Nr_dokum FROM tblDokTrans WHERE UID = ?"), {d1}), d1}};
    for (const auto& s : szukania) {
        SCOPED_TRACE(s.rodzaj);
        w->Dodatki()->UstawRodzajSzukania(s.rodzaj);
        // The ampersands are part of the expected text, since a QLabel returns its mnemonic marker
        // with the text.
        EXPECT_EQ(w->findChild<QLineEdit*>("edFind")->parentWidget()->findChild<QLabel*>()->text(),
                  QString::fromUtf8(s.etykieta));
        wpisz("edFind", s.szukane);
        EXPECT_EQ(w->CurrDokUID(), s.dokument);
        EXPECT_EQ(w->Status(), QStringLiteral("OK"));
    }

    // A document with a sales document is yellow; a missing purchase-register entry (code keeping the register)
    // makes every row red, which wins.
    auto row = [&](const QString& uid) {
        // Scans by row without moving the current record. Call it anew after each reload, because
        // a document's row may have changed; -1 means the document is not listed.
        for (int r = 0; r < w->DokDataSet()->recordCount(); ++r)
            if (w->DokDataSet()->valueAt(r, w->DokDataSet()->fieldByName(QStringLiteral("UID")).index()).toString() ==
                uid)
                return r;
        return -1;
    };
    // KolorWiersza returns 0 for a plain row, 1 for yellow and 2 for red.
    EXPECT_EQ(w->Dodatki()->KolorWiersza(row(d3)), 1);
    EXPECT_EQ(w->Dodatki()->KolorWiersza(row(d1)), 0);
    Shot(w, QStringLiteral("doklist_kolory"));
    // The window has already loaded its codes, so this change reaches it only through the reload
    // of the code list below.
    db().exec(QStringLiteral("UPDATE tslKodyDok SET RejestrZakupu = true WHERE Nr_Mag = 1 AND KodDok = 201"));
    QTest::keyClick(w->findChild<QTableView*>("dbG2"), Qt::Key_Escape);
    ASSERT_EQ(w->GetListLevel(), 1);
    // The filter panel is closed and emptied at the code level.
    EXPECT_EQ(panel->width(), 0);
    EXPECT_TRUE(w->findChild<QLineEdit*>("edFilterOdbiorca")->text().isEmpty());
    w->KodyDataSet()->close();
    w->SetFilter(1);
    // The reload does not promise to stand on the same code, so 201 is looked up again before its
    // documents are opened.
    ASSERT_TRUE(w->KodyDataSet()->locate({QStringLiteral("KodDok")}, {201}));
    QTest::mouseClick(w->findChild<QPushButton*>("btnRight"), Qt::LeftButton);
    // d3 still has its sales document and was yellow a moment ago; now red takes precedence.
    EXPECT_EQ(w->Dodatki()->KolorWiersza(row(d3)), 2);

    // The information line follows the level.
    w->DokDataSet()->locate({QStringLiteral("UID")}, {d2});
    EXPECT_EQ(w->findChild<QLabel*>("labInfo")->text(),
              QStringLiteral("Rozchód, WZ (201). Dokument nr %1 z dnia 10-03-%2. ")
                  .arg(pole(w->DokDataSet(), "Nr_dokum"))
                  .arg(m_year));
}

TEST_F(DokExtrasTest, SidePanelsAreRememberedPerUser) {
    otworz(1);
    kod(true, 201);
    auto* btn = w->findChild<QToolButton*>("btnShowPanel_DN");
    auto* panel = w->findChild<QWidget*>("panSzczView_DokInfo");
    EXPECT_FALSE(btn->isChecked());
    EXPECT_TRUE(panel->isHidden());
    QTest::mouseClick(btn, Qt::LeftButton);
    EXPECT_TRUE(btn->isChecked());
    EXPECT_FALSE(panel->isHidden());
    auto* split = w->findChild<QSplitter*>("Splitter_DN");
    // The panel is asked for 280 pixels, but a splitter honours minimum sizes, so the width it
    // really got is measured once events are processed and kept for the comparison.
    split->setSizes({split->width() - 280, 280});
    QApplication::processEvents();
    const int width = panel->width();
    Shot(w, QStringLiteral("doklist_panel_boczny"));
    // Closing sends a close event, which the plain delete in otworz would not.
    w->close();

    otworz(1);
    kod(true, 201);
    // The old button and panel died with the first window, so both are looked up again.
    btn = w->findChild<QToolButton*>("btnShowPanel_DN");
    panel = w->findChild<QWidget*>("panSzczView_DokInfo");
    EXPECT_TRUE(btn->isChecked());
    EXPECT_FALSE(panel->isHidden());
    QApplication::processEvents();
    // Two pixels of tolerance leave room for rounding when the splitter shares out its width.
    EXPECT_NEAR(panel->width(), width, 2);
    // The lines' panel was never opened and stays closed.
    EXPECT_FALSE(w->findChild<QToolButton*>("btnShowPanel_DS")->isChecked());
    // The reverse is checked too: a panel that was closed stays closed in the next window, already
    // at the code level.
    QTest::mouseClick(btn, Qt::LeftButton);
    w->close();
    otworz(1);
    EXPECT_FALSE(w->findChild<QToolButton*>("btnShowPanel_DN")->isChecked());
}

TEST_F(DokExtrasTest, PalletRegisteredOnALineAndItsLabelPrintedToAFile) {
    InstallDokListPrinting();
    harness->MainWindow(true);
    RegisterDrukEtykietWindow();
    db().execScript(QStringLiteral(R"(
        UPDATE tslMagazyn SET bRejestracjaPalet = true, NrJednKodujacej = '1061414123' WHERE Nr_Mag = 1;
        UPDATE tblKartOp SET Nazwa = 'Mąka żytnia' WHERE Indeks = 'A';
    )"));
    // Pallet registration is switched on for the program here and for the warehouse in the script
    // above, both before the window opens.
    G().RejestracjaPalet = true;
    const QString dostawa = receipt(1, dzien(3, 2), QStringLiteral("40"), QStringLiteral("2.50"));
    // Puts pallet 7 with ten packages on the delivery; these ten are the limit the registrations
    // below draw on.
    ASSERT_EQ(TakePalletNumber(db(), dostawa, 7, 10, QStringLiteral("250")), 7);
    const QString wz = doc(1, 201, dzien(3, 10));
    // The issue names the receipt's delivery, so its 8 pieces come off those 40 and leave the 32
    // that the side panel must show.
    const QString poz = line(wz, QStringLiteral("A"), QStringLiteral("8"), QStringLiteral("3"), 1, dostawa);
    const QString wzorce = m_program.path() + QStringLiteral("/WzorceEtykiet/DokMagSzcz");
    QDir().mkpath(wzorce);
    QFile t(wzorce + QStringLiteral("/pozycja.zpl"));
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    // The label window replaces the field name in angle brackets with the item's name, the only
    // part of this template that varies.
    t.write("^XA^FD<Nazwa>^FS^XZ");
    t.close();
    const QString plik = m_program.path() + QStringLiteral("/etykieta.prn");
    // Takes the place of the printer. The path is captured by value because the hook outlives this
    // statement, and the file is opened for appending so that several jobs end up one after
    // another.
    TF_DrukEtykiet::SetSendHook([plik](const QString&, const QByteArray& job) {
        QFile f(plik);
        if (f.open(QIODevice::Append))
            f.write(job);
    });

    otworz(1);
    // Goes straight to the document's lines, without passing through the code and document lists.
    ASSERT_TRUE(w->ShowDocument(wz, true, 201));
    ASSERT_EQ(w->GetListLevel(), 3);
    QTest::mouseClick(w->findChild<QToolButton*>("btnShowPanel_DS"), Qt::LeftButton);
    auto* zakladki = w->findChild<QTabWidget*>("pctrlIndeksSzcz");
    EXPECT_TRUE(w->findChild<QLabel*>("labIndeksInfo")->text().contains(QStringLiteral("Stan: 32,000 szt")));
    zakladki->setCurrentIndex(1);
    QWidget* palety = w->Dodatki()->RejestracjaPalet();
    ASSERT_TRUE(palety);
    auto* grid = palety->findChild<QTableWidget*>("gridRejestracjaPalet");
    // Add appends an empty row at the bottom, which is why the last row is filled: the pallet
    // number in column 0, the packages in column 1. Nothing is stored until Update is pressed.
    auto zarejestruj = [&](const QString& ean, const QString& ilosc) {
        QTest::mouseClick(palety->findChild<QPushButton*>("btnRejPaletAdd"), Qt::LeftButton);
        grid->item(grid->rowCount() - 1, 0)->setText(ean);
        grid->item(grid->rowCount() - 1, 1)->setText(ilosc);
        QTest::mouseClick(palety->findChild<QPushButton*>("btnRejPaletUpdate"), Qt::LeftButton);
    };
    zarejestruj(QStringLiteral("7"), QStringLiteral("6"));
    // string_agg over no rows is NULL and so reads as an empty string, which is how the deletion
    // is recognised below.
    auto zarejestrowane = [&] {
        return sql(QStringLiteral("SELECT string_agg(EAN || ':' || IloscOpakowan, ',' ORDER BY NrPalety) FROM "
                                  "tblEtykietaPaletyLog WHERE UID_DokTransSzcz = ?"),
                   {poz});
    };
    EXPECT_EQ(zarejestrowane(), QStringLiteral("7:6"));
    EXPECT_EQ(palety->findChild<QGroupBox*>("TabSheet2")->title(), QStringLiteral("Rejestracja palet (1)"));
    Shot(w, QStringLiteral("doklist_palety"));
    // Esc while typing a registration cancels it and leaves the window where it is.
    QTest::mouseClick(palety->findChild<QPushButton*>("btnRejPaletAdd"), Qt::LeftButton);
    // In the document list Escape goes up a level. Here the grid must use the key up itself: the
    // unsaved row goes, the stored one stays, and the level is still 3.
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(w->GetListLevel(), 3);

    // Deleting the registration gives its packages back: all ten can be registered again.
    grid->setCurrentCell(0, 0);
    QTest::mouseClick(palety->findChild<QPushButton*>("btnRejPaletDelete"), Qt::LeftButton);
    EXPECT_TRUE(zarejestrowane().isEmpty());
    // If the 6 deleted packages still counted, only 4 would be free and this registration of 10
    // could not be stored.
    zarejestruj(QStringLiteral("7"), QStringLiteral("10"));
    EXPECT_EQ(zarejestrowane(), QStringLiteral("7:10"));

    // The line's label through the label window, written where the printer's job goes.
    QTest::mouseClick(w->findChild<QPushButton*>("btnDrukujEtykiete"), Qt::LeftButton);
    // The label window is found among the open forms by its class name, as the button hands
    // nothing back to the test.
    auto* etykieta = qobject_cast<TF_DrukEtykiet*>(FindOpenForm(QStringLiteral("TF_DrukEtykiet")));
    ASSERT_TRUE(etykieta);
    EXPECT_EQ(etykieta->windowTitle(), QStringLiteral("Etykieta: Mąka żytnia"));
    ASSERT_TRUE(etykieta->Drukuj());
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Every copy the window prints is the line's label.
    const QByteArray job = QByteArrayLiteral("^XA^FDM\xb9ka \xbfytnia^FS^XZ");
    const QByteArray printed = f.readAll();
    ASSERT_FALSE(printed.isEmpty());
    // The number of copies is left open. The division rounds down, so a job cut short or any extra
    // byte makes the two sides differ.
    EXPECT_EQ(printed, job.repeated(int(printed.size() / job.size())));
}

TEST_F(DokExtrasTest, ItemWindowStockPageOpensTheDocumentsOfItsLines) {
    harness->MainWindow(true);
    InstallMasterDataWindows();
    InstallStockWindows();
    // receipt returns the line's UID, not the document's. The issue below uses it as its delivery,
    // and the header is looked up from it near the end.
    const QString pz = receipt(1, dzien(2, 5), QStringLiteral("5"), QStringLiteral("2"));
    const QString wz = doc(1, 201, dzien(3, 10));
    line(wz, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("3"), 1, pz);
    // The item window lives on the stack and is gone before TearDown. The fixture's own `w` stays
    // null in this test.
    TF_tbl_KartOp item;
    item.resize(1000, 600);
    item.show();
    item.LoadMainTab(QStringLiteral("SELECT * FROM tblKartOp WHERE WK = 1 AND Indeks = 'A'"), false);
    QTabWidget* pages = item.Pages();
    pages->setCurrentIndex(4);
    ASSERT_EQ(pages->tabText(4), QStringLiteral("&5. Stany magazynowe"));
    auto* linie = item.findChild<QListWidget*>("lbSzczegoly");
    auto* tabela = item.findChild<QTableWidget*>("dbgSzczegoly");
    // Finds a cell by the heading of a visible column, so the test does not depend on column
    // order. An absent column gives "?", which cannot be mistaken for an empty cell.
    auto komorka = [&](int r, const QString& naglowek) {
        for (int c = 0; c < tabela->columnCount(); ++c)
            if (!tabela->isColumnHidden(c) && tabela->horizontalHeaderItem(c)->text() == naglowek)
                return tabela->item(r, c) ? tabela->item(r, c)->text() : QString();
        return QStringLiteral("?");
    };
    // Month by month over the period: February brings 5 in, March takes 2 out.
    linie->setCurrentRow(2);
    // One row for each month, counted from 0, so row 1 is February and row 2 is March.
    ASSERT_EQ(tabela->rowCount(), 12);
    const struct {
        int row;
        const char *poczatek, *przychod, *rozchod, *koniec;
    } miesiace[] = {{0, "0,000", "0,000", "0,000", "0,000"},
                    {1, "0,000", "5,000", "0,000", "5,000"},
                    {2, "5,000", "0,000", "2,000", "3,000"}};
    for (const auto& m : miesiace) {
        SCOPED_TRACE(m.row);
        EXPECT_EQ(komorka(m.row, QStringLiteral("Początek")), QString::fromLatin1(m.poczatek));
        EXPECT_EQ(komorka(m.row, QStringLiteral("Przychód")), QString::fromLatin1(m.przychod));
        EXPECT_EQ(komorka(m.row, QStringLiteral("Rozchód")), QString::fromLatin1(m.rozchod));
        EXPECT_EQ(komorka(m.row, QStringLiteral("Koniec")), QString::fromLatin1(m.koniec));
    }
    // A double-click on March lists March's documents.
    emit tabela->cellDoubleClicked(2, 0);
    ASSERT_EQ(linie->currentRow(), 3);
    EXPECT_EQ(item.findChild<QLabel*>("lbMiesiac")->text(), QStringLiteral("(marzec %1)").arg(m_year));
    ASSERT_EQ(tabela->rowCount(), 1);
    EXPECT_EQ(komorka(0, QStringLiteral("Rozchód")), QStringLiteral("2,000"));
    Shot(&item, QStringLiteral("indeks_stany_okres"));

    // A double-click on a document opens the stock-document window at it, whichever line lists it.
    const struct {
        // Each case names the line of the list, the row in its table, the document expected and
        // its direction, 2 for an issue and 1 for a receipt.
        int linia;
        int row;
        QString dokument;
        int rodzaj;
    } dokumenty[] = {{3, 0, wz, 2},
                     {5, 0, sql(QStringLiteral("SELECT UID_MainTab FROM tblDokTransSzcz WHERE UID = ?"), {pz}), 1}};
    // The order a document was written for shows beside it.
    db().exec(QStringLiteral("UPDATE tblDokTrans SET Zamowienie = 'ZAM/7'"));
    for (const auto& d : dokumenty) {
        SCOPED_TRACE(d.linia);
        if (d.linia != 3)
            linie->setCurrentRow(d.linia);
        ASSERT_GT(tabela->rowCount(), d.row);
        if (d.linia == 5) {
            EXPECT_EQ(komorka(d.row, QStringLiteral("Zamówienie")), QStringLiteral("ZAM/7"));
        }
        emit tabela->cellDoubleClicked(d.row, 0);
        // The stock-document window is opened by the program and so is looked up among its open
        // forms in each round.
        auto* dok = qobject_cast<TF_DokList*>(FindOpenForm(QStringLiteral("TF_DokList")));
        ASSERT_TRUE(dok);
        EXPECT_EQ(dok->CurrDokUID(), d.dokument);
        EXPECT_EQ(dok->CurrRodzaj(), d.rodzaj);
        // Level 3 shows that the document's lines were opened, not just its row in the list.
        EXPECT_EQ(dok->GetListLevel(), 3);
    }
}
