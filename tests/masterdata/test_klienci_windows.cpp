/*
 * Drives the client windows the way a user would and then checks the outcome with SQL. Most tests
 * follow one path: open a window, choose a client, press Add or Edit on its navigator, set fields
 * on the data set or type into the editors, press Update, and see that the data set has left edit
 * mode and the row is in the database. The fixture's dialogs list collects the messages shown and
 * answer holds the reply given to them, so tests that depend on either set them just before the
 * step in question. The first test needs neither a window nor a database.
 */
#include "FU_DBNav.h"
#include "FU_Dialog.h"
#include "FU_KlientLista.h"
#include "FU_tbl_Klienci.h"
#include "FU_tbl_UpOdbioru.h"
#include "FU_tsl_Akwizytorzy.h"
#include "MasterFixture.h"
#include "U_DataSet.h"
#include "U_DataSetModel.h"
#include "U_KlienciDb.h"
#include "U_KlientDetail.h"
#include "U_KlientEditors.h"
#include "U_MyDB.h"
#include "U_NavDispatch.h"
#include "U_SysVars.h"
#include "U_WinPrefs.h"
#include "ZorvEditors.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace kalvero;
using kalvero::test::MasterTest;

namespace {

// Shows the window, waits until it is exposed and then loads the clients; the caller owns the
// result. It uses EXPECT because the fatal ASSERT macros work only in functions that return void.
std::unique_ptr<TF_tbl_Klienci> openClients() {
    auto w = std::make_unique<TF_tbl_Klienci>();
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    w->GetAllRecords();
    return w;
}

// Makes the client with this number the current row, which the detail lists follow. A failed
// ASSERT here leaves only this helper, and the calling test goes on.
void goTo(TF_tbl_Klienci& w, int id) {
    ASSERT_TRUE(FindRowByValue(w.KlienciDataSet(), QStringLiteral("IDOdbiorcy"), id));
}

QString field(TDataSet* ds, const char* name) {
    return ds->fieldByName(QString::fromLatin1(name)).asString();
}

TEST(KlienciLinks, OnlyWebPagesAndMailAddressesAreOpened) {
    const struct {
        const char* typed;
        const char* www;
        const char* mail;
    } cases[] = {
        {"www.piekarnia.pl", "http://www.piekarnia.pl", ""},
        {"https://piekarnia.pl/kontakt", "https://piekarnia.pl/kontakt", ""},
        {"biuro@piekarnia.pl", "", "mailto:biuro@piekarnia.pl"},
        {"javascript:alert(1)", "", ""},
        {"file:///etc/passwd", "", ""},
        {"ftp://piekarnia.pl", "", ""},
        {"a@b.pl?subject=x&attach=/etc/passwd", "", ""},
        {"", "", ""},
        {"xterm -e rm", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AdresWWW(QString::fromLatin1(c.typed)).toString(), QString::fromLatin1(c.www)) << c.typed;
        EXPECT_EQ(AdresEMail(QString::fromLatin1(c.typed)).toString(), QString::fromLatin1(c.mail)) << c.typed;
    }
    // Surrounding spaces are dropped before the number is read, but the rest must be digits:
    // neither "17a" nor "-3" gives a number.
    EXPECT_EQ(ParseNumerKlienta(QStringLiteral(" 17 ")), 17);
    EXPECT_FALSE(ParseNumerKlienta(QStringLiteral("17a")).has_value());
    EXPECT_FALSE(ParseNumerKlienta(QStringLiteral("-3")).has_value());
    EXPECT_EQ(NipBezKresek(QStringLiteral(" 123-45-67-890 ")), QStringLiteral("1234567890"));
    EXPECT_EQ(PoleSzukaniaIndeksu(QStringLiteral("Nazwa")), QStringLiteral("Nazwa"));
    EXPECT_EQ(PoleSzukaniaIndeksu(QString()), QStringLiteral("Indeks")) << "a choice naming no field";
}

TEST_F(MasterTest, ClientAddedWithItsDefaultsNumberPayerAndTown) {
    // Client 5 plays the payer: its tax number is what the copy must bring over, and its postal
    // code and town are the pair expected later for 60-001.
    db().exec(QStringLiteral("UPDATE tblKlienci SET NIP = '777-000-11-22', Kod_Pocztowy = '60-001', Miasto = 'Poznań' "
                             "WHERE IDOdbiorcy = 5"));
    auto w = openClients();
    TDataSet* ds = w->KlienciDataSet();
    EXPECT_EQ(ds->recordCount(), 2);
    TZorv_DBNav* nav = w->Navigator();
    nav->BtnClick(navbADD);
    // A new row shows 0 until it is saved; the database then gives the real number, which is read
    // back further down.
    EXPECT_EQ(field(ds, "IDOdbiorcy"), QStringLiteral("0"));
    EXPECT_TRUE(ds->fieldByName(QStringLiteral("Aktualny")).asBoolean());
    EXPECT_FALSE(ds->fieldByName(QStringLiteral("PobierzLimitZPlatnika")).asBoolean());
    EXPECT_EQ(field(ds, "Nr_Mag"), QStringLiteral("1"));
    EXPECT_TRUE(field(ds, "UID").startsWith(QLatin1Char('{')));
    EXPECT_TRUE(w->findChild<QLineEdit*>(QStringLiteral("edIDOdbiorcy"))->isEnabled()) << "a new client's number";

    auto* payer = w->findChild<QLineEdit*>(QStringLiteral("edIDPlatnika"));
    // The keys are sent one by one instead of using setText, so the field can turn down each wrong
    // character: of "5x'" only the 5 remains.
    QTest::keyClicks(payer, QStringLiteral("5x'"));
    EXPECT_EQ(payer->text(), QStringLiteral("5")) << "the payer field takes digits only";
    // Called directly in place of moving the focus out of the field. It copies the name and tax
    // number of client 5 into the new row.
    w->PayerLeft();
    EXPECT_EQ(field(ds, "Nazwa_Firmy"), QStringLiteral("Piekarnia „Kłos”"));
    EXPECT_EQ(field(ds, "NIP"), QStringLiteral("777-000-11-22"));
    ds->fieldByName(QStringLiteral("Kod_Pocztowy")).setValue(QStringLiteral("60-001"));
    w->PostalCodeLeft();
    EXPECT_EQ(field(ds, "Miasto"), QStringLiteral("Poznań"));
    // The copied name is changed before saving, because the new row is looked up by name below and
    // would otherwise share it with the payer.
    ds->fieldByName(QStringLiteral("Nazwa_Firmy")).setValue(QStringLiteral("Oddział Kłosa"));
    nav->BtnClick(navbUPDATE);
    // Leaving edit mode is the sign that the save succeeded; a refused save would leave the row
    // open and make the checks below pointless.
    ASSERT_FALSE(ds->isEditing());
    const int id = count(QStringLiteral("SELECT IDOdbiorcy FROM tblKlienci WHERE Nazwa_Firmy = 'Oddział Kłosa'"));
    EXPECT_GT(id, 0);
    // The payer's data was copied, but its number must not be.
    EXPECT_NE(id, 5);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblKlienci WHERE IDPlatnika = 5 AND NIP_BEZ = '7770001122'")),
              1);
    EXPECT_EQ(w->IDOdbiorcy(), id) << "the window follows the saved row";

    // On an existing client leaving the payer field copies nothing.
    nav->BtnClick(navbEDIT);
    // Client 1 would bring another name, so an unchanged name shows that the copy is limited to
    // new rows.
    payer->setText(QStringLiteral("1"));
    w->PayerLeft();
    EXPECT_EQ(field(ds, "Nazwa_Firmy"), QStringLiteral("Oddział Kłosa"));
    nav->BtnClick(navbCANCEL);

    // A new client whose number is emptied is numbered by the database: the window does not ask for the number.
    nav->BtnClick(navbADD);
    auto* nr = w->findChild<QLineEdit*>(QStringLiteral("edIDOdbiorcy"));
    // Clearing the field by keyboard leaves the number null, a different state from the 0 that Add
    // puts there. Both must end in a number given by the database, here one higher than the
    // previous client's.
    nr->setFocus();
    nr->selectAll();
    QTest::keyClick(nr, Qt::Key_Delete);
    EXPECT_TRUE(ds->fieldByName(QStringLiteral("IDOdbiorcy")).isNull());
    ds->fieldByName(QStringLiteral("Nazwa_Firmy")).setValue(QStringLiteral("Filia bez numeru"));
    nav->BtnClick(navbUPDATE);
    ASSERT_FALSE(ds->isEditing());
    EXPECT_GT(count(QStringLiteral("SELECT IDOdbiorcy FROM tblKlienci WHERE Nazwa_Firmy = 'Filia bez numeru'")), id);
    MasterTest::Shot(w.get(), QStringLiteral("klienci_tab1"));
}

// The address keeps what was typed: a street starts with its lower-case "ul.", while the firm's name and the town
// get their capital first letter.
TEST_F(MasterTest, TheStreetKeepsWhatWasTypedAndTheNameAndTownAreCapitalised) {
    auto w = openClients();
    TDataSet* ds = w->KlienciDataSet();
    w->Navigator()->BtnClick(navbADD);
    const struct {
        const char* pole;
        const char* wpisane;
        const char* zapisane;
    } cases[] = {{"Ulica", "ul. Lipowa 5", "ul. Lipowa 5"},
                 {"Nazwa_Firmy", "piekarnia", "Piekarnia"},
                 {"Miasto", "gniezno", "Gniezno"}};
    for (const auto& c : cases) {
        // The editors are found by name: "ed" followed by the field name.
        auto* e = w->findChild<QLineEdit*>(QStringLiteral("ed") + QString::fromLatin1(c.pole));
        ASSERT_TRUE(e) << c.pole;
        e->setFocus();
        QTest::keyClicks(e, QString::fromUtf8(c.wpisane));
        // Asks the editors to hand their text to the data set now, so the field can be read
        // without first leaving the editor.
        emit ds->updateRecordRequested();
        EXPECT_EQ(field(ds, c.pole), QString::fromUtf8(c.zapisane)) << c.pole;
    }
    // Only the text in the open row matters here, so nothing is saved.
    w->Navigator()->BtnClick(navbCANCEL);
}

TEST_F(MasterTest, ChangingATaxNumberWithPostingsAsksFirst) {
    // The same period goes into the account row and into the look-up, so the posting is found
    // whether or not a current period is set.
    const QString okres = SysVars && !SysVars->BiezacyOkres.isEmpty() ? SysVars->BiezacyOkres : QStringLiteral("");
    // The test creates the two ledger tables itself, with just the columns that link a posting to
    // an account, a period and a client.
    db().exec(QStringLiteral("CREATE TABLE fktPlanKont (UID varchar(40) PRIMARY KEY, RokObr varchar(10));"
                             "CREATE TABLE fktDowodyKsSzcz (UID_fktPlanKont varchar(40), IDKontrahenta integer)"));
    db().exec(QStringLiteral("INSERT INTO fktPlanKont VALUES ('K1', ?)"), {okres});
    db().exec(QStringLiteral("INSERT INTO fktDowodyKsSzcz VALUES ('K1', 5)"));
    // There is no WHERE, so both clients start from the same number. The first case then differs
    // from the stored value by its hyphens alone.
    db().exec(QStringLiteral("UPDATE tblKlienci SET NIP = '1234567890'"));
    ASSERT_EQ(KlientObrotyFK(db(), 5, okres), 1);
    EXPECT_EQ(KlientObrotyFK(db(), 1, okres), 0);
    auto w = openClients();
    TDataSet* ds = w->KlienciDataSet();
    auto* nip = w->findChild<QLineEdit*>(QStringLiteral("edNIP"));
    // The rows run one after another on the same data. In the last one the prepared answer is No,
    // yet the save must go through: that shows no question was asked, since a No would have
    // stopped it, as it does in the second row.
    const struct {
        const char* what;
        int klient;
        const char* typed;
        int answer;
        bool asked;
        bool saved;
    } cases[] = {
        {"only the hyphens moved", 5, "123-456-78-90", mrYes, false, true},
        {"a new number, the user keeps the old one", 5, "999-999-99-99", mrNo, true, false},
        {"a new number, confirmed", 5, "888-888-88-88", mrYes, true, true},
        {"a client without postings", 1, "555-555-55-55", mrNo, false, true},
    };
    for (const auto& c : cases) {
        goTo(*w, c.klient);
        // Messages of the previous case are cleared first, because an empty list is what proves
        // that nothing was asked.
        dialogs.clear();
        answer = c.answer;
        w->Navigator()->BtnClick(navbEDIT);
        // Editor and field are given the same text, so they agree when Update runs.
        nip->setText(QString::fromLatin1(c.typed));
        ds->fieldByName(QStringLiteral("NIP")).setValue(QString::fromLatin1(c.typed));
        w->Navigator()->BtnClick(navbUPDATE);
        EXPECT_EQ(!dialogs.isEmpty(), c.asked) << c.what;
        if (c.asked && !dialogs.isEmpty()) {
            EXPECT_TRUE(dialogs.first().contains(QStringLiteral("Dany kontrahent ma obroty w FK"))) << c.what;
        }
        // After a No the row stays in edit mode with the typed number, so the user can correct it
        // or cancel.
        EXPECT_EQ(ds->isEditing(), !c.saved) << c.what;
        // The number is compared exactly as typed, hyphens included, so the first case also proves
        // that the moved hyphens were stored.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblKlienci WHERE IDOdbiorcy = ? AND NIP = ?"),
                        {c.klient, QString::fromLatin1(c.typed)}),
                  c.saved ? 1 : 0)
            << c.what;
        // The declined case leaves its edit open; it is cancelled so that the next case can change
        // client from a clean row.
        if (ds->isEditing())
            w->Navigator()->BtnClick(navbCANCEL);
    }
}

TEST_F(MasterTest, LinksAndTheAccessWordAreHandledSafely) {
    db().exec(QStringLiteral("UPDATE tblKlienci SET WWW = 'javascript:alert(1)', EMAIL = 'biuro@klos.pl', "
                             "Aktualizacja = clock_timestamp() WHERE IDOdbiorcy = 5"));
    QList<QUrl> opened;
    // Records each address instead of passing it to the desktop, and returns true as if it had
    // been opened. The lambda refers to the local list.
    DesktopAnswerHooks().openUrl = [&opened](const QUrl& u) {
        opened << u;
        return true;
    };
    auto w = openClients();
    goTo(*w, 5);
    // Both commands run, but the stored web address is a script, so the single recorded address
    // must come from the mail command.
    w->OpenWWW();
    w->OpenEMail();
    ASSERT_EQ(opened.size(), 1) << "an address that is no web page is never opened";
    EXPECT_EQ(opened.first().toString(), QStringLiteral("mailto:biuro@klos.pl"));
    EXPECT_EQ(w->Tytul(), QStringLiteral("'Piekarnia „Kłos”'"));
    auto* haslo = w->findChild<QLineEdit*>(QStringLiteral("edHasloDostepu"));
    ASSERT_NE(haslo, nullptr);
    EXPECT_EQ(haslo->echoMode(), QLineEdit::Password);
    DesktopAnswerHooks() = {};
}

TEST_F(MasterTest, TwoUsersEditingOneClientTheSecondIsRefusedAndNothingIsLost) {
    auto w = openClients();
    TDataSet* ds = w->KlienciDataSet();
    goTo(*w, 5);
    w->Navigator()->BtnClick(navbEDIT);
    ds->fieldByName(QStringLiteral("Ulica")).setValue(QStringLiteral("Polna 1"));
    // Meanwhile another user saves the same client.
    auto other = openSecond();
    // This save lands between the first user's Edit and Update, so the window is working on a row
    // that has since changed, with a newer Aktualizacja.
    other->exec(QStringLiteral("UPDATE tblKlienci SET Ulica = 'Leśna 2', Aktualizacja = clock_timestamp() "
                               "WHERE IDOdbiorcy = 5"));
    w->Navigator()->BtnClick(navbUPDATE);
    // The change may be kept either as an open edit or as a pending update; both count as not
    // lost.
    EXPECT_TRUE(ds->isEditing() || ds->updatesPending()) << "the refused change stays with its user";
    EXPECT_FALSE(dialogs.isEmpty()) << "the refusal is reported";
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Ulica FROM tblKlienci WHERE IDOdbiorcy = 5")).toString(),
              QStringLiteral("Leśna 2"))
        << "the other user's save is kept";
}

// Tabs are numbered from 1 in the texts but from 0 in Pages(), so tab 7 is index 6. Detail() has
// its own numbering: 0 is tab 5, 2 is tab 7 and 3 is tab 8.
TEST_F(MasterTest, DetailTabsFollowTheClientAndStartWithTheirDefaults) {
    // The older issue has no document line and the newer one has, so the same two rows check both
    // the order by date and the Wz mark.
    db().exec(QStringLiteral("INSERT INTO tblKlienciIndeksyWydane (IDODbiorcy, WK, Indeks, Ilosc, DataWydania, "
                             "UID_DokTransSzcz) VALUES (5, 1, 'MAKA-001', 2, '2026-01-10', NULL), "
                             "(5, 1, 'CUKIER-007', 1, '2026-02-10', '{LINIA}')"));
    auto w = openClients();
    goTo(*w, 5);
    // Tab 8: newest issue first; the one put on a stock document is marked.
    TDataSet* wydane = w->Detail(3)->DataSet();
    ASSERT_EQ(wydane->recordCount(), 2);
    wydane->first();
    EXPECT_EQ(field(wydane, "Indeks"), QStringLiteral("CUKIER-007"));
    EXPECT_TRUE(wydane->fieldByName(QStringLiteral("Wz")).asBoolean());
    EXPECT_EQ(field(wydane, "Nazwa"), QStringLiteral("Cukier biały"));

    // Tab 7: a new credit limit is current, in the home currency, valid from today.
    w->Pages()->setCurrentIndex(6);
    TKlientDetail* limity = w->Detail(2);
    limity->Navigator()->BtnClick(navbADD);
    TDataSet* lk = limity->DataSet();
    EXPECT_FALSE(lk->fieldByName(QStringLiteral("Nieaktualny")).asBoolean());
    // The expected currency follows the system settings when they name one and is PLN otherwise.
    EXPECT_EQ(field(lk, "Waluta"), SysVars && !SysVars->WAL.isEmpty() ? SysVars->WAL : QStringLiteral("PLN"));
    EXPECT_EQ(lk->fieldByName(QStringLiteral("DataOd")).asDate(), QDate::currentDate());
    lk->fieldByName(QStringLiteral("LimitKredytowy")).setValue(QStringLiteral("1500.5"));
    limity->Navigator()->BtnClick(navbUPDATE);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblKlienciLimityKredytowe WHERE IDOdbiorcy = 5 AND "
                                   "LimitKredytowy = 1500.5")),
              1);
    // The value is set with a decimal point but shown with a comma, two decimals and the currency:
    // 1500.5 becomes "1500,50 PLN".
    EXPECT_EQ(lk->fieldByName(QStringLiteral("LimitKredytowy")).displayText(), QStringLiteral("1500,50 PLN"));
    MasterTest::Shot(w.get(), QStringLiteral("klienci_tab7"));

    // A row posted on tab 7 but not saved is not dropped silently when the client changes.
    lk->append();
    lk->fieldByName(QStringLiteral("LimitKredytowy")).setValue(QStringLiteral("99"));
    lk->post();
    // post() ends the editing of the row but leaves it as a pending update. This is the state in
    // which a change of client could lose it unnoticed.
    ASSERT_TRUE(lk->updatesPending());
    dialogs.clear();
    answer = mrNo;
    // Moving away asks once and names the tab that holds the unsaved row. With No the row stays
    // pending.
    goTo(*w, 1);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(dialogs.first().contains(QStringLiteral("7. Limity kredytowe")));
    EXPECT_TRUE(lk->updatesPending()) << "kept when the user says no";
    answer = mrYes;
    // With Yes the same kind of move drops the row. Ending on client 1, which has no limits, gives
    // the empty list checked below.
    goTo(*w, 5);
    goTo(*w, 1);
    EXPECT_FALSE(lk->updatesPending()) << "dropped when the user agrees";
    EXPECT_EQ(lk->recordCount(), 0);
    goTo(*w, 5);

    // Tab 5: a new fixed item takes the card file chosen last; the item code is looked up.
    w->Pages()->setCurrentIndex(4);
    // Stores 1 as the last WK chosen in this window, kept under the window's object name; Add must
    // pick it up as the default.
    SaveFieldValue(w->objectName(), QStringLiteral("WK"), QStringLiteral("1"));
    TKlientDetail* stale = w->Detail(0);
    stale->Navigator()->BtnClick(navbADD);
    TDataSet* si = stale->DataSet();
    EXPECT_EQ(field(si, "WK"), QStringLiteral("1"));
    // LookUpItem returns the number of matches and fills in the code only when there is exactly
    // one. "maka" finds MAKA-001, while "-00" finds both MAKA-001 and CUKIER-007.
    EXPECT_EQ(stale->Editors()->LookUpItem(QStringLiteral("maka")), 1);
    EXPECT_EQ(field(si, "Indeks"), QStringLiteral("MAKA-001")) << "one match fills the code";
    // A value that matches no item, so any overwriting by the next two look-ups would show.
    si->fieldByName(QStringLiteral("Indeks")).setValue(QStringLiteral("X"));
    EXPECT_EQ(stale->Editors()->LookUpItem(QStringLiteral("-00")), 2) << "several matches are offered";
    EXPECT_EQ(field(si, "Indeks"), QStringLiteral("X"));
    EXPECT_EQ(stale->Editors()->LookUpItem(QStringLiteral("zzz")), 0);
    EXPECT_EQ(field(si, "Indeks"), QStringLiteral("X")) << "none leaves the text";
    MasterTest::Shot(w.get(), QStringLiteral("klienci_tab5"));

    // Moving to another client while a detail row is edited leaves that list as it was.
    goTo(*w, 1);
    // The list with the open edit keeps its row, while the issued items, all belonging to client
    // 5, give way to client 1's empty list.
    EXPECT_TRUE(si->isEditing());
    EXPECT_EQ(wydane->recordCount(), 0) << "the other lists follow the client";
    // The edit is ended before the note steps, so that no open row is left behind.
    stale->Navigator()->BtnClick(navbCANCEL);

    // Tab 9: the first "Popraw" of a client without a note creates it.
    w->Pages()->setCurrentIndex(8);
    EXPECT_TRUE(w->NotesMemo()->toPlainText().isEmpty());
    // Popraw unlocks the memo for typing and Zapisz writes its text; the result is then read from
    // the database, not from the window.
    w->NotatkaPopraw();
    EXPECT_TRUE(w->NotesMemo()->isEnabled());
    w->NotesMemo()->setPlainText(QStringLiteral("Płaci zawsze w terminie"));
    w->NotatkaZapisz();
    EXPECT_EQ(Notatka(db(), 1).value_or(QString()), QStringLiteral("Płaci zawsze w terminie"));
    MasterTest::Shot(w.get(), QStringLiteral("klienci_tab9"));

    // A read-only user changes no note.
    w->setProperty("AccessLevel", 2);
    // With access level 2 the same command leaves the memo locked and shows one message instead.
    dialogs.clear();
    w->NotatkaPopraw();
    EXPECT_FALSE(w->NotesMemo()->isEnabled());
    ASSERT_EQ(dialogs.size(), 1);
    // These tabs have not been pictured yet. The comma expression switches the page before the
    // window is handed to Shot, and the name uses the number from 1, so index 1 becomes
    // klienci_tab2.
    for (int tab : {1, 2, 3, 5, 7})
        MasterTest::Shot((w->Pages()->setCurrentIndex(tab), w.get()), QStringLiteral("klienci_tab%1").arg(tab + 1));
}

// The list windows share one class; klasa selects the description that gives each its table and
// rules. It must name a known list, because the result of the look-up is dereferenced. The caller
// owns the window.
std::unique_ptr<TF_KlientLista> openList(const char* klasa) {
    auto w = std::make_unique<TF_KlientLista>(*KlientListaKlasy(QString::fromLatin1(klasa)));
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    return w;
}

TEST_F(MasterTest, ClientDiscountsListNodesFirstAndFixTheirKey) {
    // Two discounts on items and one on node 2 give the three rows expected later, with the node's
    // row sorted in front although it is inserted last.
    db().exec(QStringLiteral("INSERT INTO tblUpustyKlienta (IDOdbiorcy, WK, Indeks, UpustProcent) VALUES "
                             "(5, 1, 'CUKIER-007', 2), (5, 1, 'MAKA-001', 3)"));
    db().exec(QStringLiteral("INSERT INTO tblUpustyKlienta (IDOdbiorcy, Asortyment, UpustProcent) VALUES (5, 2, 4)"));
    auto w = openList("TF_tbl_UpustyKlienta");
    TDataSet* ds = w->Lista();
    // Buttons() is a bit mask in which the button's number gives the position of its bit, so the
    // test picks out the bit for Add.
    EXPECT_FALSE(w->Navigator()->Buttons() & (1 << navbADD)) << "no client, no Add";
    // Text that is not a number sets the client to -1 and does not keep an earlier choice.
    w->KlientWpisany(QStringLiteral("abc"));
    EXPECT_EQ(w->IDOdbiorcy(), -1) << "a text that is no number is an unknown client";
    w->KlientWpisany(QStringLiteral("5"));
    ASSERT_EQ(w->IDOdbiorcy(), 5);
    EXPECT_EQ(w->NazwaKlienta(), QStringLiteral("Piekarnia „Kłos”"));
    ASSERT_EQ(ds->recordCount(), 3);
    ds->first();
    EXPECT_EQ(field(ds, "Nazwa"), QStringLiteral("Artykuły spożywcze\\Mąki")) << "node discounts first";
    ds->next();
    EXPECT_EQ(field(ds, "Indeks"), QStringLiteral("CUKIER-007")) << "then items by name";
    w->Navigator()->BtnClick(navbEDIT);
    // WK is part of what the discount applies to, so it is locked once the row is saved, and only
    // the percentage can be changed. On a new row, added below, it is open again.
    EXPECT_FALSE(w->Editors()->Editor(QStringLiteral("WK"))->isEnabled()) << "a saved discount keeps its item";
    EXPECT_TRUE(w->Editors()->Editor(QStringLiteral("UpustProcent"))->isEnabled());
    ds->fieldByName(QStringLiteral("UpustProcent")).setValue(QStringLiteral("2.5"));
    w->Navigator()->BtnClick(navbUPDATE);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblUpustyKlienta WHERE Indeks = 'CUKIER-007' AND "
                                   "UpustProcent = 2.5")),
              1);
    w->Navigator()->BtnClick(navbADD);
    EXPECT_TRUE(ds->fieldByName(QStringLiteral("Asortyment")).isNull());
    EXPECT_EQ(field(ds, "IDOdbiorcy"), QStringLiteral("5"));
    EXPECT_TRUE(w->Editors()->Editor(QStringLiteral("WK"))->isEnabled());
    w->Navigator()->BtnClick(navbCANCEL);
    MasterTest::Shot(w.get(), QStringLiteral("upusty_klienta"));
    // Closing is what the second window depends on: it must start with client 5 without being
    // told.
    w->close();
    // The client typed last comes back with the window.
    auto again = openList("TF_tbl_UpustyKlienta");
    EXPECT_EQ(again->IDOdbiorcy(), 5);
}

TEST_F(MasterTest, DeclaredDiscountsEditTheChosenMonth) {
    // The kind of discount that the new row refers to through IDUpustu.
    db().exec(QStringLiteral("INSERT INTO tslUpusty (ID, Nazwa, Procent) VALUES (1, 'Roczny', 3)"));
    auto w = openList("TF_tbl_UpustyKlientaSzcz");
    EXPECT_EQ(w->Miesiac(), QDate::currentDate().month());
    w->UstawKlienta(5);
    // The month decides which pair of columns is edited: for 3 these are L_3 and W_3. The window
    // starts on the current month, so the test sets it to a fixed one.
    w->UstawMiesiac(3);
    w->Navigator()->BtnClick(navbADD);
    TDataSet* ds = w->Lista();
    // Add puts zeros in the opening amount and the chosen month, and leaves other months null, as
    // L_4 shows.
    EXPECT_EQ(field(ds, "W_3"), QStringLiteral("0"));
    EXPECT_EQ(field(ds, "L_BO"), QStringLiteral("0"));
    EXPECT_TRUE(ds->fieldByName(QStringLiteral("L_4")).isNull());
    EXPECT_FALSE(w->findChild<QLineEdit*>(QStringLiteral("edWykorzystanie"))->isEnabled())
        << "the used amount is not typed for a new row";
    auto* grid = w->Grid();
    auto* model = grid->model();
    // Counts the columns that are not hidden, since the model still holds the other months while
    // they are out of sight.
    int shown = 0;
    for (int c = 0; c < model->columnCount(); ++c)
        shown += grid->isColumnHidden(c) ? 0 : 1;
    EXPECT_EQ(shown, 4) << "while editing: the kind, the opening amount and the month's two columns";
    ds->fieldByName(QStringLiteral("IDUpustu")).setValue(1);
    auto* limit = w->findChild<QLineEdit*>(QStringLiteral("edLimit"));
    limit->setText(QStringLiteral("1200"));
    // setText does not emit textEdited, the signal Qt sends only for typing, so it is sent by hand
    // to let the window take the text over.
    emit limit->textEdited(limit->text());
    w->Navigator()->BtnClick(navbUPDATE);
    ASSERT_FALSE(ds->isEditing());
    // The limit editor is not tied to one column: with month 3 chosen its 1200 must arrive in L_3.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblUpustyKlientaSzcz WHERE IDOdbiorcy = 5 AND L_3 = 1200")),
              1);
    EXPECT_TRUE(MaUpustyDeklarowane(db(), 5));
    // The chosen month's limit is light green, its used amount light blue, other months plain.
    auto background = [model](const QString& field) {
        // Searches the model for the column showing the field, ignoring letter case, and returns
        // the background colour of its first row. A field with no column gives black, which is
        // none of the expected colours, so the check fails instead of passing by accident.
        for (int c = 0; c < model->columnCount(); ++c)
            if (auto* m = qobject_cast<TDataSetModel*>(model);
                m && m->fieldOfColumn(c) && m->fieldOfColumn(c)->FieldName.compare(field, Qt::CaseInsensitive) == 0)
                return model->index(0, c).data(Qt::BackgroundRole).value<QColor>();
        return QColor(Qt::black);
    };
    // An invalid QColor stands for a plain cell, which is what the variant yields when the model
    // gives no background.
    const struct {
        const char* field;
        QColor color;
    } colours[] = {
        {"L_3", QColor(192, 255, 192)}, {"W_3", QColor(192, 224, 255)}, {"L_4", QColor()}, {"L_BO", QColor()}};
    for (const auto& c : colours)
        EXPECT_EQ(background(QString::fromLatin1(c.field)), c.color) << c.field;
    // Brings the coloured columns into view and removes the selection, which would otherwise be
    // drawn over them in the picture.
    if (auto* m = qobject_cast<TDataSetModel*>(model))
        grid->scrollTo(model->index(0, m->columnOfField(QStringLiteral("W_3"))));
    grid->clearSelection();
    MasterTest::Shot(w.get(), QStringLiteral("upusty_deklarowane"));
}

TEST_F(MasterTest, ItemCodesAreCopiedToTheClientChosenInTheWindow) {
    db().exec(QStringLiteral("INSERT INTO tslObceIndeksy (IDOdbiorcy, WK, NaszIndeks, ObcyIndeks, ObcyIndeksNazwa, "
                             "ObcyIndeksJM) VALUES (5, 1, 'MAKA-001', 'KL-1', 'Mąka', 'kg'), "
                             "(5, 1, 'CUKIER-007', 'KL-2', 'Cukier', 'kg')"));
    // Client 9 is there only to show later that nothing is copied to it by mistake.
    db().exec(QStringLiteral("INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy) VALUES (9, 'Trzeci')"));
    auto w = openList("TF_tsl_ObceIndeksy");
    w->KopiujOdEdit()->setText(QStringLiteral("5"));
    dialogs.clear();
    // The source is filled in but no target is chosen, so the copy returns false and says so in
    // one message.
    EXPECT_FALSE(w->Kopiuj()) << "no client chosen";
    EXPECT_EQ(dialogs.size(), 1);
    w->UstawKlienta(1);
    EXPECT_FALSE(w->Navigator()->Buttons() & (1 << navbADD)) << "no card file, no Add";
    // A code mapping needs both a client and a card file, so Add appears only after the second
    // choice.
    w->UstawWK(1);
    EXPECT_TRUE(w->Navigator()->Buttons() & (1 << navbADD));
    // What the box holds now is not the chosen client: the copy still goes to the chosen one.
    w->KlientEdit()->setText(QStringLiteral("9"));
    ASSERT_TRUE(w->Kopiuj());
    // Both of client 5's codes must reach client 1. Had the text in the box been used, they would
    // be under client 9.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tslObceIndeksy WHERE IDOdbiorcy = 1")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tslObceIndeksy WHERE IDOdbiorcy = 9")), 0);
    EXPECT_EQ(w->Lista()->recordCount(), 2);

    // Our code typed on a new mapping fills the client's code and name while they are empty.
    w->Navigator()->BtnClick(navbADD);
    TDataSet* ds = w->Lista();
    ds->fieldByName(QStringLiteral("NaszIndeks")).setValue(QStringLiteral("CUKIER-007"));
    // Sent by hand as if the user had left the item editor, which is when the empty fields are
    // filled in.
    emit w->Editors()->ItemEdit()->editingFinished();
    EXPECT_EQ(field(ds, "ObcyIndeks"), QStringLiteral("CUKIER-007"));
    EXPECT_EQ(field(ds, "ObcyIndeksNazwa"), QStringLiteral("Cukier biały"));
    w->Navigator()->BtnClick(navbCANCEL);
    MasterTest::Shot(w.get(), QStringLiteral("indeksy_klienta"));
}

TEST_F(MasterTest, PermitsAndCreditAuthorisationsOfOneClient) {
    auto w = openList("TF_tsl_ZezwoleniaKlienta");
    w->UstawKlienta(5);
    w->Navigator()->BtnClick(navbADD);
    TDataSet* ds = w->Lista();
    EXPECT_TRUE(ds->fieldByName(QStringLiteral("Asortyment")).isNull()) << "a new permit starts without a node";
    // Node 2 is the one MAKA-001 belongs to, so the saved permit must cover that item in the
    // checks below.
    ds->fieldByName(QStringLiteral("Asortyment")).setValue(2);
    ds->fieldByName(QStringLiteral("NrZezwolenia")).setValue(QStringLiteral("ZK/7/2026"));
    ds->fieldByName(QStringLiteral("DataWydania")).setValue(QStringLiteral("2026-01-01"));
    ds->fieldByName(QStringLiteral("DataWaznosci")).setValue(QStringLiteral("2026-06-30"));
    w->Navigator()->BtnClick(navbUPDATE);
    ASSERT_FALSE(ds->isEditing());
    // The expiry day itself is still valid and the next day is not, the same rule the database
    // tests check, here for a permit entered through the window.
    EXPECT_TRUE(ZezwolenieWazne(db(), 5, 1, QStringLiteral("MAKA-001"), QDate(2026, 6, 30)));
    EXPECT_FALSE(ZezwolenieWazne(db(), 5, 1, QStringLiteral("MAKA-001"), QDate(2026, 7, 1)));
    // The window shows the node as its full path from the root, not just its own name.
    EXPECT_EQ(w->Editors()->AsortName()->text(), QStringLiteral("Artykuły spożywcze\\Mąki"));
    MasterTest::Shot(w.get(), QStringLiteral("zezwolenia"));

    auto a = openList("TF_tbl_AutoryzacjaKredytu");
    EXPECT_EQ(a->Navigator()->Buttons(), 32) << "without a client only Close";
    a->UstawKlienta(5);
    a->Navigator()->BtnClick(navbADD);
    TDataSet* q = a->Lista();
    EXPECT_EQ(field(q, "DniMax"), QStringLiteral("0"));
    q->fieldByName(QStringLiteral("KwotaMax")).setValue(QStringLiteral("2500"));
    q->fieldByName(QStringLiteral("TerminWaznosci")).setValue(QStringLiteral("2026-05-10"));
    a->Navigator()->BtnClick(navbUPDATE);
    ASSERT_FALSE(q->isEditing());
    // Saved through the window, the authorisation is offered on its last day, 10 May, and no
    // longer on the next.
    EXPECT_EQ(ListaAutoryzacjaKredytu(db(), 5, QDate(2026, 5, 10)).size(), 1);
    EXPECT_TRUE(ListaAutoryzacjaKredytu(db(), 5, QDate(2026, 5, 11)).isEmpty());
    MasterTest::Shot(a.get(), QStringLiteral("autoryzacja"));
}

TEST_F(MasterTest, ReceivingAuthorisationsKeepOnlyTheVisibleListsChanges) {
    // The route is needed by the last part of the test, which refers to it by number and expects
    // its name back.
    db().exec(QStringLiteral("INSERT INTO tslTrasy (Nr, Nazwa) VALUES (3, 'Trasa północna')"));
    EXPECT_EQ(TF_tbl_UpOdbioru::PokazUprawnieniaOdbioru(Qt::Key_F3, 5), nullptr) << "a key other than F2 opens nothing";
    auto w = std::make_unique<TF_tbl_UpOdbioru>();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    EXPECT_EQ(w->Lista(0)->Navigator()->Buttons(), 1 << navbEXIT) << "without a client only Close";
    w->UstawOdbiorce(5);
    EXPECT_EQ(w->Lista(0)->Navigator()->Buttons(), AllNavButtons);
    TKlientDetail* osoby = w->Lista(0);
    osoby->Navigator()->BtnClick(navbADD);
    TDataSet* o = osoby->DataSet();
    // A new person starts as valid but not as the default one, with both dates set to today.
    EXPECT_TRUE(o->fieldByName(QStringLiteral("Wazne")).asBoolean());
    EXPECT_FALSE(o->fieldByName(QStringLiteral("Domyslny")).asBoolean());
    EXPECT_EQ(o->fieldByName(QStringLiteral("DataUp")).asDate(), QDate::currentDate());
    EXPECT_EQ(o->fieldByName(QStringLiteral("TerminWaznosci")).asDate(), QDate::currentDate());
    o->fieldByName(QStringLiteral("Nazwisko")).setValue(QStringLiteral("Nowak"));
    // Showing the trailers drops the unsaved person.
    w->Pages()->setCurrentIndex(2);
    // Changing the page ends the edit and empties the list, so the name typed above is not carried
    // along. The count at the end confirms that it never reached the database.
    EXPECT_FALSE(o->isEditing());
    EXPECT_EQ(o->recordCount(), 0);
    TKlientDetail* naczepy = w->Lista(2);
    naczepy->Navigator()->BtnClick(navbADD);
    naczepy->DataSet()->fieldByName(QStringLiteral("NrRej")).setValue(QStringLiteral("EL 12345"));
    naczepy->Navigator()->BtnClick(navbUPDATE);
    // Trailers are stored in the vehicle table and told apart by TypPoj, which the test never
    // sets: the list fills it in, as it does the client and Wazne.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblUprawnionePojazdy WHERE IDOdbiorcy = 5 AND TypPoj AND "
                                   "NrRej = 'EL 12345' AND Wazne")),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblUprawnioneOsoby")), 0);
    MasterTest::Shot(w.get(), QStringLiteral("uprawnienia_odbioru"));

    // Representatives: a route added on tab 2 belongs to the representative current on tab 1.
    auto a = std::make_unique<TF_tsl_Akwizytorzy>();
    a->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(a.get()));
    a->Navigator()->BtnClick(navbADD);
    // While a representative is being edited the routes tab is locked; during the edit of a route
    // below, the first tab is locked in turn.
    EXPECT_FALSE(a->Pages()->isTabEnabled(1)) << "one level at a time";
    a->Akwizytorzy()->fieldByName(QStringLiteral("IDAkwizytora")).setValue(QStringLiteral("AB"));
    a->Akwizytorzy()->fieldByName(QStringLiteral("Nazwisko")).setValue(QStringLiteral("Kowalski"));
    a->Navigator()->BtnClick(navbUPDATE);
    ASSERT_FALSE(a->Akwizytorzy()->isEditing());
    // Loads the routes of the representative now current, so that tab 2 is tied to AB before a
    // route is added.
    a->PobierzTrasy();
    EXPECT_EQ(a->Biezacy(), QStringLiteral("AB"));
    EXPECT_EQ(a->Trasy()->DataSet()->recordCount(), 0);
    a->Pages()->setCurrentIndex(1);
    a->Trasy()->Navigator()->BtnClick(navbADD);
    EXPECT_FALSE(a->Pages()->isTabEnabled(0));
    a->Trasy()->DataSet()->fieldByName(QStringLiteral("Trasa")).setValue(3);
    a->Trasy()->Navigator()->BtnClick(navbUPDATE);
    // MainID was not set by the test, so AB shows that the window linked the route to its
    // representative.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tslAkwizytorzySzcz WHERE MainID = 'AB' AND Trasa = 3")), 1);
    // The name is not typed either; it comes from the route with number 3 inserted at the start.
    EXPECT_EQ(a->Trasy()->DataSet()->fieldByName(QStringLiteral("Nazwa")).asString(), QStringLiteral("Trasa północna"));
    MasterTest::Shot(a.get(), QStringLiteral("akwizytorzy"));
}

} // namespace

// A note the database refuses (another user removed the client meanwhile) never looks saved: the typed text stays
// open, the window says it is not saved, and closing asks before dropping it.
TEST_F(MasterTest, ARefusedNoteStaysOpenAndClosingAsks) {
    db().exec(QStringLiteral("INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy) VALUES (77, 'Na chwilę')"));
    auto w = openClients();
    w->KlienciDataSet()->requery();
    goTo(*w, 77);
    w->Pages()->setCurrentIndex(8);
    w->NotatkaPopraw();
    w->NotesMemo()->setPlainText(QStringLiteral("Dzwonić przed dostawą"));
    // The client disappears while its note is being typed, which is what makes the save below
    // fail.
    db().exec(QStringLiteral("DELETE FROM tblKlienci WHERE IDOdbiorcy = 77"));
    dialogs.clear();
    // The real button is clicked, so the whole path from the click to the message is covered.
    w->findChild<QPushButton*>(QStringLiteral("btnZapisz"))->click();
    EXPECT_EQ(dialogs.size(), 1) << "the refusal is shown";
    EXPECT_TRUE(w->NotesMemo()->isEnabled());
    EXPECT_EQ(w->NotesMemo()->toPlainText(), QStringLiteral("Dzwonić przed dostawą"));
    EXPECT_TRUE(w->NotSavedShown());
    EXPECT_TRUE(w->Navigator()->Text().startsWith(u"Nie zapisano")) << w->Navigator()->Text().toStdString();
    MasterTest::Shot(w.get(), QStringLiteral("klienci_notatka_nie_zapisano"));
    answer = 7; // "Nie": the window stays with the note
    dialogs.clear();
    // close() returns false when the window refuses to close, so the note is still open after this
    // line.
    EXPECT_FALSE(w->close());
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(dialogs.first().contains(u"niezapisane zmiany"));
    // Cancelling gives the text up on purpose: the mark goes away and the navigator shows OK
    // again.
    w->findChild<QPushButton*>(QStringLiteral("btnAnuluj"))->click();
    EXPECT_FALSE(w->NotSavedShown());
    EXPECT_EQ(w->Navigator()->Text(), QStringLiteral("OK"));
    answer = 6;
}
