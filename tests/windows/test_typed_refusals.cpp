// What a user types into a field of a document window and the window cannot take stays in the field as typed, and
// the user is told why in words that name the field by the caption the window shows beside it.
#include "FU_DBNav.h"
#include "FU_Dialog.h"
#include "FU_Inw.h"
#include "FU_MDI.h"
#include "FU_Nota.h"
#include "FU_SzybkaFaktura.h"
#include "FU_WystawDokSprzedazy.h"
#include "FU_tbl_DokSprzedazy.h"
#include "FU_tbl_RecepturySzcz.h"
#include "FU_tbl_Wplaty.h"
#include "FakePrintService.h"
#include "SalesWindowFixture.h"
#include "U_DataWindow.h"
#include "U_DateField.h"
#include "U_NavButtons.h"
#include "U_Program.h"
#include "U_SysVars.h"
#include "U_WinManager.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace kalvero;
using kalvero::test::SalesWindowTest;

namespace {

// Opens document windows one at a time, types a value the window must refuse, and checks that the
// text is still in the field and that the message names the caption and the reason. The fixture
// first seeds the rows the windows will show; a table of cases then gives a window, a preparing
// step, a field, the text and the words expected. One loop takes each case along the same path:
// open, prepare, show the field's page, type, leave, check, save where the case asks for it,
// cancel and close. Messages collect in the shared harness, so its list is cleared before each
// step whose messages are judged. The second test repeats a few refusals with the real dialog and
// saves pictures of them.
class TypedRefusals : public SalesWindowTest {
protected:
    // Set in the constructor because the test framework builds the fixture before it calls SetUp,
    // so the base class finds the flag already there. SetUp and both tests use F_MDI and need the
    // main window to exist.
    TypedRefusals() { withMainWindow = true; }
    // Builds the rows in order of dependence: the issue, its invoice, then the correction that
    // points at the invoice. The base SetUp comes first because the database is used right after
    // it. A failed assertion here keeps the test body from running, so the cases can rely on the
    // stored UIDs.
    void SetUp() override {
        SalesWindowTest::SetUp();
        InstallProgram();
        G().CurrentMag = 1;
        wz = issue(5, day(3, 10));
        // One piece at 10.00 net and 23% tax gives 12.30 gross, the price the note case later
        // quotes as "Cena 12,30".
        saleLine(wz, QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("10.00"), QStringLiteral("12.30"),
                 QStringLiteral("23"));
        fa = invoiceOf(wz, day(3, 10));
        ASSERT_FALSE(fa.isEmpty());
        // Each row serves a preparing step below: code 201 is the one the quick invoice selects,
        // {ZAM-1} and {REC-1} are looked up by UID, and the stocktaking and the promotion are put
        // into editing. The %1 is filled with the symbol of the current period before the script
        // runs.
        db().execScript(QStringLiteral(R"(
            UPDATE tslKodyDok SET SzybkaFaktura = true WHERE KodDok = 201;
            INSERT INTO tblZamowienia (UID, Nr, IDOdbiorcy, Data, TerminRealizacji, Dok_NrMag, Waluta)
                VALUES ('{ZAM-1}', 1, 5, current_date, 14, 1, 'ZŁ');
            INSERT INTO tblInwWykaz (NrInw, NrMag, Symbol, DataInw) VALUES (1, 1, '%1', current_date);
            INSERT INTO tslPromocje (NrMag, Nazwa) VALUES (1, 'Lato');
            INSERT INTO tblReceptury (UID, WK, Indeks, Nazwa, NaIlosc) VALUES ('{REC-1}', 1, 'V23', 'Zestaw', 1);
        )")
                            .arg(SysVars ? SysVars->OkresSpraw.Symbol : QString()));
        // Inserted apart from the script because the database makes the UID and RETURNING is how
        // the test learns it. The type 'C' has to match the one the payments window is switched to
        // before this row is looked up.
        wpl = db().scalar(QStringLiteral("INSERT INTO tblWplaty (Typ, NrMag, Data, NrRap) VALUES ('C', 1, ?, 1) "
                                         "RETURNING UID"),
                          {QDate::fromString(day(3, 1), Qt::ISODate)})
                  .toString();
        // An issue not invoiced yet and a correction of the invoice, returning goods, for the sales document
        // dialog to issue.
        wz2 = issue(5, day(3, 11));
        saleLine(wz2, QStringLiteral("V8"), QStringLiteral("2"), QStringLiteral("5.00"), QStringLiteral("5.40"),
                 QStringLiteral("8"));
        kor = issue(5, day(3, 12));
        // Copies the invoice's identity, kind, number and dates into the correction's header in
        // one statement. The two UIDs pin one row on each side, the invoice first and the
        // correction second in the parameters; if the invoice were not found, the join would be
        // empty and the correction would stay unlinked.
        db().exec(QStringLiteral("UPDATE tblDokTrans h SET IDOdbiorcy = 5, DokSprz_UID = s.UID, DokSprz_Typ = s.Typ, "
                                 "DokSprz_NrDok = s.NrDokumentu, DokSprz_DataWyst = s.DataWystawienia, "
                                 "DokSprz_DataSprz = s.DataSprzedazy FROM tblDokSprzedazy s WHERE s.UID = ? AND "
                                 "h.UID = ?"),
                  {fa, kor});
        // Qt gives keyboard focus only inside the active window, and the refusals depend on a
        // field gaining and then losing focus. Without the wait the first keystrokes could come
        // before the window system has activated the window.
        F_MDI->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(F_MDI));
    }
    // Runs even when an assertion in SetUp failed. The order mirrors SetUp: the program is taken
    // down while what the base class set up is still there.
    void TearDown() override {
        UninstallProgram();
        SalesWindowTest::TearDown();
    }

    // Presses a button of the window's navigator named `nav`.
    static void nav(QWidget* w, const char* name, int button) {
        // A failed assertion ends only this helper, not the test that called it, and it needs a
        // function returning void. The name is part of the failure text because one window can
        // hold several navigators.
        auto* n = w->findChild<TZorv_DBNav*>(QString::fromLatin1(name));
        ASSERT_NE(n, nullptr) << name;
        // The button is pressed through the navigator's own method, and the events it queues are
        // run before returning, so the caller's next step meets the window after they have been
        // handled.
        n->BtnClick(button);
        QApplication::processEvents();
    }

    // A new invoice of the purchase register numbered `nr`, all its header but the payment method filled.
    static void nowaFakturaRejestru(QWidget* w, const QString& nr) {
        // The row is added first, since the fields set below belong to it. Choosing an entry in
        // code does not emit activated, which Qt keeps for a user's choice, so the signal is
        // emitted by hand. The remaining values go straight into the data set, and the payment
        // method is left out so that a save has something to refuse.
        nav(w, "navMain", navbADD);
        auto* typ = w->findChild<QComboBox*>(QStringLiteral("listTypDok"));
        typ->setCurrentIndex(0);
        emit typ->activated(0);
        TDataSet* d = static_cast<TDataWindow*>(w)->MainDataSet();
        d->fieldByName(QStringLiteral("NrFaktury")).setValue(nr);
        d->fieldByName(QStringLiteral("IDOdbiorcy")).setValue(6);
        d->fieldByName(QStringLiteral("Kwota")).setValue(QStringLiteral("553.50"));
        QApplication::processEvents();
    }

    // Counts the rows of a table, so that two calls around a save show whether anything was
    // stored. A table's name cannot be a bound parameter and is put into the statement as text, so
    // pass only fixed names.
    int rows(const char* table) {
        return db().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromLatin1(table))).toInt();
    }

    // UIDs stored by SetUp for the preparing steps: the invoiced issue, its invoice, a cash-type
    // payment row, the issue still to be invoiced and the correction of the invoice.
    QString wz, fa, wpl, wz2, kor;
};

// One field of one window: how the window is brought to the field, what is typed, and what the user is told.
struct Case {
    const char* window;
    // Runs once the window is open and must leave the field ready for typing without raising a
    // message; the loop checks that before it types.
    std::function<void(QWidget*)> start;
    // The object name of a line edit, an editable list or a date field; the loop tries them in
    // that order.
    const char* edit;
    // Compared with the field's text character for character afterwards. An empty text means that
    // the field is cleared instead of typed into.
    QString typed;
    // Must match in full, because the message is searched for Pole "caption" with its quotation
    // marks, while the reason below may be any fragment of the message.
    const char* caption;
    const char* why;
    Qt::Key key = Qt::Key_Tab; // what ends the typing
    // Where the refusal comes when the row is saved: the save, giving what the window told, and the table that
    // must not gain a row. Without it the value is refused as the typing ends.
    std::function<QString(QWidget*)> save = {};
    // Required whenever a save is given, as the loop counts this table's rows before and after it.
    const char* table = nullptr;
};

// All the cases run in one test on one database, so each must leave the rows as it found them for
// the next. An assertion failing in the loop itself stops the cases that follow, while an
// expectation only records the failure.
TEST_F(TypedRefusals, ARefusedValueStaysInItsFieldAndIsToldWithItsCaption) {
    // The fifth of January of the year after the fixture's: were the fixture dated in 2024, this
    // would read "5-1-2025". It carries no leading zeros, and the field must still show it in just
    // that form after the refusal.
    const QString poRoku = QDate(QDate::fromString(day(1, 1), Qt::ISODate).year() + 1, 1, 5).toString("d-M-yyyy");
    const auto faktura = [this](QWidget* w) {
        auto* d = static_cast<TF_tbl_DokSprzedazy*>(w);
        d->SetTypDok(QStringLiteral("Faktura VAT"));
        ASSERT_TRUE(d->DokDataSet()->locate({QStringLiteral("UID")}, {fa}));
        d->DokDataSet()->edit();
        QApplication::processEvents();
    };
    // A new invoice made from the documents of the numbers typed.
    const auto numery = [](QWidget* w) {
        static_cast<TF_tbl_DokSprzedazy*>(w)->SetTypDok(QStringLiteral("Faktura VAT"));
        nav(w, "dbNav", navbADD);
        auto* k = w->findChild<QComboBox*>(QStringLiteral("CbPobierzDokumenty"));
        ASSERT_NE(k, nullptr);
        // Clearing the choice first makes the next line a real change. Qt does not emit
        // currentIndexChanged when the index stays the same, so an entry already selected would
        // otherwise trigger nothing.
        k->setCurrentIndex(-1);
        k->setCurrentIndex(k->findData(1));
        QApplication::processEvents();
    };
    // Fills the quick invoice's filter from the top: document type, document code, then client.
    // The choices and the text are set in code, so each handler is called by hand after its
    // control. Finding the issue in the list at the end proves that the filter let it through.
    const auto lista = [this](QWidget* w) {
        auto* s = static_cast<TF_SzybkaFaktura*>(w);
        auto* typ = s->findChild<QComboBox*>(QStringLiteral("cbTypDok"));
        typ->setCurrentIndex(typ->findData(QStringLiteral("FaVat")));
        s->cbTypDokChange();
        auto* kod = s->findChild<QComboBox*>(QStringLiteral("listKodDok"));
        kod->setCurrentIndex(kod->findData(201));
        s->listKodDokClick();
        s->findChild<QLineEdit*>(QStringLiteral("edIDOdbiorcy"))->setText(QStringLiteral("5"));
        s->edIDOdbiorcyExit();
        ASSERT_TRUE(s->ListaDataSet()->locate({QStringLiteral("UID_DokTrans")}, {wz}));
        QApplication::processEvents();
    };
    // Goes one step further than the list: with the issue found, it starts editing the sales
    // document.
    const auto szybka = [lista](QWidget* w) {
        lista(w);
        nav(w, "dbNav_DokSprz", navbEDIT);
    };
    const auto wplata = [this](QWidget* w) {
        auto* p = static_cast<TF_tbl_Wplaty*>(w);
        p->UstawTyp(QStringLiteral("C"));
        ASSERT_TRUE(p->WplDataSet()->locate({QStringLiteral("UID")}, {wpl}));
        p->PageCtrl()->setCurrentIndex(1);
        QApplication::processEvents();
        nav(w, "dbNavDetail", navbADD);
    };
    // Adds a counted line to the stocktaking SetUp inserted. The next step, despite its name,
    // edits the stocktaking's own header through the other navigator.
    const auto inwentaryzacja = [](QWidget* w) {
        auto* i = static_cast<TF_Inw*>(w);
        ASSERT_FALSE(i->InwDataSet()->isEmpty());
        nav(w, "DBNavSpis", navbADD);
    };
    const auto spis = [](QWidget* w) {
        ASSERT_FALSE(static_cast<TF_Inw*>(w)->InwDataSet()->isEmpty());
        nav(w, "DBNavInw", navbEDIT);
    };
    // The stocktaking started on 10 March.
    const auto spisOdMarca = [spis, this](QWidget* w) {
        // With the start set to 10 March at 8:00, the end typed by its case, 1 March, falls before
        // it and must be refused.
        spis(w);
        static_cast<TF_Inw*>(w)
            ->InwDataSet()
            ->fieldByName(QStringLiteral("DataRozp"))
            .setValue(QDateTime(QDate::fromString(day(3, 10), Qt::ISODate), QTime(8, 0)));
    };
    // The promotion that ends on 10 March, and a new item of it.
    const auto promocja = [this](QWidget* w) {
        // The end is set to 10 March in the row being edited, so the start typed by its case, 11
        // March, is one day too late.
        nav(w, "DBNavPromocje", navbEDIT);
        static_cast<TDataWindow*>(w)
            ->MainDataSet()
            ->fieldByName(QStringLiteral("DataKonca"))
            .setValue(QDateTime(QDate::fromString(day(3, 10), Qt::ISODate), QTime(0, 0)));
        QApplication::processEvents();
    };
    const auto pozycjaPromocji = [](QWidget* w) {
        w->findChild<QTabWidget*>(QStringLiteral("pcPromocje"))->setCurrentIndex(1);
        QApplication::processEvents();
        nav(w, "DBNavPozycje", navbADD);
    };
    const auto wystaw = [this](QWidget* w) {
        ASSERT_TRUE(static_cast<TF_WystawDokSprzedazy*>(w)->UstawDokument(wz));
        QApplication::processEvents();
    };
    const auto zamowienie = [](QWidget* w) {
        ASSERT_TRUE(
            static_cast<TDataWindow*>(w)->MainDataSet()->locate({QStringLiteral("UID")}, {QStringLiteral("{ZAM-1}")}));
        QApplication::processEvents();
        nav(w, "dbNavDetail", navbADD);
    };
    // The dialog issuing a sales document for an issue not invoiced yet, and for a correction of the invoice.
    const auto dokument = [](const QString& uid, const QString& kind) {
        // Returns a preparing step for the given document and kind. Both are captured by value
        // because the step runs later, from the table of cases, when the references passed in are
        // gone.
        return [uid, kind](QWidget* w) {
            auto* d = static_cast<TF_WystawDokSprzedazy*>(w);
            ASSERT_TRUE(d->UstawDokument(uid));
            QStringList kinds;
            for (int i = 0; i < d->CbTypDok()->count(); ++i)
                kinds << d->CbTypDok()->itemText(i);
            // The entry is found by the caption the system variables hold for this kind. If the
            // dialog does not offer it, the index becomes -1 and the assertion below fails,
            // listing the kinds that were offered.
            d->CbTypDok()->setCurrentIndex(d->CbTypDok()->findText(SysVars->GetValueT(QStringLiteral("DokSp"), kind)));
            ASSERT_GE(d->CbTypDok()->currentIndex(), 0) << kind.toStdString() << ": " << kinds.join(u'|').toStdString();
            emit d->CbTypDok()->activated(d->CbTypDok()->currentIndex());
            QApplication::processEvents();
        };
    };
    const auto sprzedaz = dokument(wz2, QStringLiteral("FaVat"));
    const auto korekta = dokument(kor, QStringLiteral("FaKor"));
    // "Sprzedaż" pressed: what the status line says. A document made would be printed: it goes to a stand-in.
    const auto wystawienie = [this](QWidget* w) {
        auto* d = static_cast<TF_WystawDokSprzedazy*>(w);
        IPrintService* druk = PrintService();
        {
            test::FakePrintService zamiast;
            d->Wystaw();
        }
        SetPrintService(druk);
        // The dialog may speak through its status line or through a message, so both are joined
        // and searched together.
        return (QStringList{d->StatusLabel()->text()} + harness->dialogs).join(u'|');
    };
    // A note to the invoice, and its issue.
    const auto nota = [this](QWidget* w) {
        // The invoice and both texts are given beforehand, so that the date typed later is the
        // value under test.
        static_cast<TF_Nota*>(w)->UstawFakture(fa, 5);
        w->findChild<QPlainTextEdit*>(QStringLiteral("edTrescPrzed"))->setPlainText(QStringLiteral("Cena 12,30"));
        w->findChild<QPlainTextEdit*>(QStringLiteral("edTrescPo"))->setPlainText(QStringLiteral("Cena 11,30"));
        QApplication::processEvents();
    };
    // "Wystaw": a note issued would be shown in a preview: it goes to a stand-in.
    const auto notaWystaw = [this](QWidget* w) {
        IPrintService* druk = PrintService();
        {
            test::FakePrintService zamiast;
            static_cast<TF_Nota*>(w)->Wystaw();
        }
        SetPrintService(druk);
        return harness->dialogs.join(u'|');
    };
    // A new line of a recipe, its item chosen.
    const auto receptura = [](QWidget* w) {
        auto* r = static_cast<TF_tbl_RecepturySzcz*>(w);
        // The recipe is chosen before the line is added, and the line gets an item at once. A
        // quantity of -1 can then be judged on a line that is otherwise begun properly; the other
        // case types over the item.
        r->UstawRecepture(QStringLiteral("{REC-1}"), QStringLiteral("Zestaw"));
        nav(w, "DBNav", navbADD);
        r->MainDataSet()->fieldByName(QStringLiteral("WK")).setValue(1);
        r->MainDataSet()->fieldByName(QStringLiteral("Indeks")).setValue(QStringLiteral("V8"));
        QApplication::processEvents();
    };
    const auto rejestr = [](QWidget* w) { nowaFakturaRejestru(w, QStringLiteral("F/78")); };
    // Makes a save step for the named navigator. The loop clears the messages just before calling
    // it, so what it returns was said during the save alone.
    const auto zapisz = [this](const char* navigator) {
        return [this, navigator](QWidget* w) {
            nav(w, navigator, navbUPDATE);
            return harness->dialogs.join(u'|');
        };
    };
    const auto nowy = [](const char* navigator) { return [navigator](QWidget* w) { nav(w, navigator, navbADD); }; };
    // For fields that can be typed into as soon as the window opens.
    const auto nic = [](QWidget*) {};
    const auto cennik = [](QWidget* w) {
        auto* d = static_cast<TDataWindow*>(w);
        ASSERT_TRUE(d->ShowItemPrices(1, QStringLiteral("V23")));
        d->Navigator()->BtnClick(navbADD);
        auto* typ = w->findChild<QComboBox*>(QStringLiteral("dbComboBoxTyp"));
        ASSERT_NE(typ, nullptr);
        const int kl = typ->findData(QStringLiteral("KL"));
        typ->setCurrentIndex(kl);
        emit typ->activated(kl);
        QApplication::processEvents();
    };

    // Entries are filled by position, so one that has a save must also spell out the key before
    // it, even when it is the default Tab. For example, the recipe's quantity is typed as "-1",
    // refused on Tab, refused again on saving, and tblRecepturySzcz must keep its row count.
    const Case cases[] = {
        {"TF_tbl_DokSprzedazy", faktura, "EdDataWystawienia", poRoku, "Data wystawienia", "spoza okresu"},
        {"TF_tbl_DokSprzedazy", faktura, "EdDataSprzedazy", poRoku, "dostawy", "spoza okresu"},
        {"TF_tbl_DokSprzedazy", faktura, "EdIdOdbiorcy", QStringLiteral("999"), "ID klienta", "nie istnieje"},
        {"TF_tbl_DokSprzedazy", faktura, "EdTerminDni", QStringLiteral("abc"), "Termin zapłaty", "nie jest liczbą"},
        {"TF_tbl_DokSprzedazy", numery, "CbListaNrDok", QStringLiteral("12a"), "numery dokumentów", "nie jest liczbą",
         Qt::Key_Return},
        {"TF_SzybkaFaktura", lista, "edFindNrDokSprz", QStringLiteral("x1"), "Szukaj nr", "nie jest liczbą",
         Qt::Key_Return},
        {"TF_SzybkaFaktura", nic, "edIDOdbiorcy", QStringLiteral("999"), "Odbiorca", "nie istnieje"},
        {"TF_Sprzedaz", nic, "edIDOdbiorcy", QStringLiteral("999"), "Odbiorca", "nie istnieje"},
        {"TF_Sprzedaz", nic, "edTerminDni", QStringLiteral("abc"), "Termin", "nie jest liczbą"},
        {"TF_WystawDokSprzedazy", wystaw, "edSposobZapTermin", QStringLiteral("abc"), "Termin dni", "nie jest liczbą",
         Qt::Key_Return},
        {"TF_SzybkaFaktura", szybka, "edTerminDni", QStringLiteral("abc"), "termin", "nie jest liczbą"},
        {"TF_tbl_Wplaty", wplata, "edDokNr", QStringLiteral("999"), "Nr dokumentu", "brak dokumentu"},
        {"TF_tbl_RejZakupu", nowy("navMain"), "dbEdIDOdbiorcy", QStringLiteral("999"), "ID odbiorcy", "nie istnieje"},
        {"TF_tbl_RejZakupu", nic, "edIDOdbiorcy", QStringLiteral("abc"), "Odbiorca", "nie jest liczbą"},
        {"TF_tbl_Zamowienia", nowy("dbNavMain"), "dbEdIDOdbiorcy", QStringLiteral("999"), "ID odbiorcy",
         "nie istnieje"},
        {"TF_tbl_Zamowienia", zamowienie, "EdIndeks", QStringLiteral("NIEMA"), "Indeks", "nie istnieje"},
        {"Tf_ZamowieniaWlasne", nowy("dbNavMain"), "edIdDostawcy", QStringLiteral("999"), "ID dostawcy",
         "nie istnieje"},
        {"TF_tbl_Cennik", cennik, "edIDOdbiorcy", QStringLiteral("999"), "ID klienta", "nie istnieje"},
        {"TF_Inw", spis, "edDataRozp", poRoku, "Początek inw.", "spoza okresu"},
        {"TF_Inw", spisOdMarca, "edDataZak", QStringLiteral("1-3-") + year(), "koniec inw.",
         "przed początkiem inwentaryzacji"},
        {"TF_tsl_Promocje", nowy("DBNavPromocje"), "edIDOdbiorcy", QStringLiteral("999"), "ID klienta", "nie istnieje"},
        {"TF_tsl_Promocje", promocja, "edDataPoczatku", QStringLiteral("11-3-") + year(), "Data rozpoczęcia",
         "po dacie zakończenia"},
        {"TF_tsl_Promocje", pozycjaPromocji, "edIndeks", QStringLiteral("NIEMA"), "Indeks", "nie istnieje"},
        {"TF_tsl_NryZlecen", nowy("navMain"), "edDataZak",
         Clock::today().addDays(-1).toString(QStringLiteral("d-M-yyyy")), "Data zakończenia", "przed datą rozpoczęcia"},
        {"TF_Inw", inwentaryzacja, "edIndeks", QStringLiteral("NIEMA"), "Indeks", "nie istnieje"},
        {"TF_WystawDokSprzedazy", sprzedaz, "edFaDataWystawienia", poRoku, "Data wystawienia", "spoza okresu",
         Qt::Key_Tab, wystawienie, "tblDokSprzedazy"},
        {"TF_WystawDokSprzedazy", sprzedaz, "edFaDataSprzedazy", poRoku, "sprzedaży", "spoza okresu", Qt::Key_Tab,
         wystawienie, "tblDokSprzedazy"},
        {"TF_WystawDokSprzedazy", korekta, "edFaDataWystawienia", poRoku, "Data wystawienia", "spoza okresu",
         Qt::Key_Tab, wystawienie, "tblDokSprzedazy"},
        {"TF_SzybkaFaktura", szybka, "edDataWystawienia", poRoku, "Data wystawienia", "spoza okresu"},
        {"TF_Nota", nota, "dtpDataWystawienia", poRoku, "Data wystawienia", "spoza okresu", Qt::Key_Tab, notaWystaw,
         "tblNoty"},
        {"TF_SelectPozDoDok", nic, "edDataDok", poRoku, "Data", "spoza okresu"},
        {"TF_KopiowanieFaktur", nic, "Zorv_DataWyst", poRoku, "Data wystawienia", "spoza okresu"},
        {"TF_tbl_RecepturySzcz", receptura, "edIlosc", QStringLiteral("-1"), "Ilość", "nie mniejsza od zera",
         Qt::Key_Tab, zapisz("DBNav"), "tblRecepturySzcz"},
        {"TF_tbl_RecepturySzcz", receptura, "edIndeks", QStringLiteral("NIEMA"), "Indeks", "nie istnieje"},
        {"TF_tbl_RejZakupu", rejestr, "edSposobZap", QString(), "Sposób zapłaty", "musi mieć wartość", Qt::Key_Tab,
         zapisz("navMain"), "tblRejZakupu"},
        {"TF_tbl_RejZakupu", nowy("navMain"), "edTermin", QStringLiteral("abc"), "Termin dni", "\"abc\""},
        {"TF_tbl_RejZakupu", rejestr, "edPodatek", QStringLiteral("13"), "Podatek w m-cu", "nie jest dozwoloną",
         Qt::Key_Tab, zapisz("navMain"), "tblRejZakupu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.edit);
        QWidget* w = ShowMyForm(QString::fromLatin1(c.window));
        ASSERT_NE(w, nullptr);
        QApplication::processEvents();
        QApplication::setActiveWindow(w->window());
        // Cleared before the preparing step, so the check after it catches only what the
        // preparation raised. An assertion inside that step returns from the step alone, and the
        // loop carries on.
        harness->dialogs.clear();
        c.start(w);
        EXPECT_TRUE(harness->dialogs.isEmpty()) << harness->dialogs.join(u'|').toStdString();
        // The page that holds the field is shown.
        for (QWidget* p = w->findChild<QWidget*>(QString::fromLatin1(c.edit)); p && p != w; p = p->parentWidget())
            if (auto* pages =
                    qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr);
                pages && pages->indexOf(p) >= 0 && pages->currentWidget() != p) {
                // A tab widget keeps its pages in an inner stack, so a page's grandparent is the
                // tab widget. The walk goes outwards from the field and so also turns the pages of
                // tabs nested in other tabs.
                pages->setCurrentWidget(p);
                QApplication::processEvents();
            }
        // An editable list is typed into as a user does: its keys reach the list, which hands them to its edit.
        auto* e = w->findChild<QLineEdit*>(QString::fromLatin1(c.edit));
        // Two pointers are kept: one receives the keys, the other is the edit whose text is
        // compared. They differ only for an editable list.
        QWidget* keys = e;
        if (auto* list = w->findChild<QComboBox*>(QString::fromLatin1(c.edit)); !e && list) {
            e = list->lineEdit();
            keys = list;
        }
        // A date field is typed into its edit.
        if (auto* date = w->findChild<TDateField*>(QString::fromLatin1(c.edit)); !e && date)
            keys = e = date->edit();
        ASSERT_NE(e, nullptr);
        // Tells a field that could not be typed into at all from one that lost what was typed.
        EXPECT_TRUE(e->isEnabled() && e->isVisible() && !e->isReadOnly());
        harness->dialogs.clear();
        e->setFocus();
        // The typed text replaces what the field held. With nothing to type, the Delete key below
        // removes the selection and leaves the field empty.
        e->selectAll();
        if (c.typed.isEmpty())
            QTest::keyClick(keys, Qt::Key_Delete);
        QTest::keyClicks(keys, c.typed);
        // Ends the typing, by leaving the field or by Return, and this is where the window judges
        // the value.
        QTest::keyClick(keys, c.key);
        QApplication::processEvents();
        EXPECT_EQ(e->text(), c.typed) << "the typed text stays";
        // Looks for the quoted caption and the reason separately, so their order and the words
        // around them are free: for client 999 the message needs Pole "ID klienta" and "nie
        // istnieje".
        const auto told = [&c](const QString& said) {
            EXPECT_TRUE(said.contains(QStringLiteral("Pole \"%1\"").arg(QString::fromUtf8(c.caption))))
                << said.toStdString();
            EXPECT_TRUE(said.contains(QString::fromUtf8(c.why))) << said.toStdString();
        };
        // Nothing typed is refused only when the row is saved.
        if (!c.typed.isEmpty()) {
            // One message and no more, since a value judged twice would tell the user twice. This
            // holds for cases with a save too: their text is refused here and then again when the
            // row is saved.
            EXPECT_EQ(harness->dialogs.size(), 1) << harness->dialogs.join(u'|').toStdString();
            told(harness->dialogs.join(u'|'));
        }
        if (c.save) {
            const int before = rows(c.table);
            harness->dialogs.clear();
            // Turns null if the window is destroyed during the save. It has to be checked before
            // the edit is read again, because the edit belongs to the window and would go with it.
            const QPointer<QWidget> open(w);
            told(c.save(w));
            EXPECT_EQ(rows(c.table), before) << "nothing is saved";
            QApplication::processEvents();
            ASSERT_FALSE(open.isNull()) << "the window stays open at the refused value";
            EXPECT_EQ(e->text(), c.typed) << "the typed text stays after the save";
        }
        // Drops every unfinished row of the window's navigators, so that closing meets no pending
        // edit and the next case starts from stored data. A navigator may have no source or data
        // set, hence the checks.
        for (TZorv_DBNav* n : w->findChildren<TZorv_DBNav*>())
            if (n->DataSource() && n->DataSource()->dataSet() && n->DataSource()->dataSet()->isEditing())
                n->DataSource()->dataSet()->cancel();
        CloseMyForm(w);
        QApplication::processEvents();
    }
}

// Pictures of the refusals on a 1366×768 screen, the dialog over the window that refused, for a person to look at:
// written only when KALVERO_SCREENSHOTS names a folder.
TEST_F(TypedRefusals, PicturesOfTheRefusals) {
    const QString dir = qEnvironmentVariable("KALVERO_SCREENSHOTS");
    // An unset and an empty variable both skip the test.
    if (dir.isEmpty())
        GTEST_SKIP() << "KALVERO_SCREENSHOTS not set";
    F_MDI->resize(1366, 768);
    db().exec(QStringLiteral("INSERT INTO tblRejZakupu (UID, NrMag, Typ, NrFaktury, DataWystawienia, TerminDni, "
                             "SposobZaplaty, Kwota, Zaplacono, IDOdbiorcy) VALUES ('{RZ-1}', 1, 'FaVat', 'F/78', "
                             "current_date, 14, 'przelew', 553.50, 0, 6)"));
    // The real dialog is shown; its picture is taken over the main window and it is closed.
    SetDialogAnswerHook({});
    // Shared with the timer below, which reads it at the moment a dialog is found, so it must be
    // set before the step that raises the dialog. It is declared ahead of the timer and therefore
    // outlives it.
    QString name;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&name, &dir] {
        // A modal dialog holds up the test's own code but runs an event loop, so the timer still
        // fires. A tick with no dialog open does nothing.
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d)
            return;
        // Grabbing the main window leaves out the dialog, a window of its own, so it is painted on
        // top at its offset: a dialog at (500, 300) over a main window at (100, 50) lands at (400,
        // 250).
        QPixmap shot = F_MDI->grab();
        QPainter p(&shot);
        p.drawPixmap(d->mapToGlobal(QPoint()) - F_MDI->mapToGlobal(QPoint()), d->grab());
        p.end();
        shot.save(QDir(dir).filePath(name + QStringLiteral(".png")));
        // Closing the dialog ends its event loop and lets the blocked test step return.
        d->reject();
    });
    closer.start(200);
    // Types into the window's edit as a user does and leaves it: the refusal's picture is `picture`.
    const auto typeAndLeave = [&name](QWidget* w, const char* edit, const QString& text, const QString& picture) {
        auto* e = w->findChild<QLineEdit*>(QString::fromLatin1(edit));
        ASSERT_NE(e, nullptr) << edit;
        // Set before any key is sent, because the dialog opens inside the key press and its
        // picture is taken before that call returns.
        name = picture;
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Tab);
        QApplication::processEvents();
    };

    QWidget* w = ShowMyForm(QStringLiteral("TF_tbl_RejZakupu"));
    ASSERT_NE(w, nullptr);
    w->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
    nav(w, "navSzcz", navbADD);
    name = QStringLiteral("1366x768_refusal_rejestr_zakupu_grupa");
    nav(w, "navSzcz", navbUPDATE);
    // The unfinished row belongs to the detail navigator, so its data set is cancelled, not the
    // window's main one.
    static_cast<TDataWindow*>(w)->findChild<TZorv_DBNav*>(QStringLiteral("navSzcz"))->DataSource()->dataSet()->cancel();
    CloseMyForm(w);
    QApplication::processEvents();

    // A new invoice of the register without its payment method, saved.
    w = ShowMyForm(QStringLiteral("TF_tbl_RejZakupu"));
    ASSERT_NE(w, nullptr);
    nowaFakturaRejestru(w, QStringLiteral("F/79"));
    name = QStringLiteral("1366x768_refusal_rejestr_zakupu_sposob_zaplaty");
    nav(w, "navMain", navbUPDATE);
    static_cast<TDataWindow*>(w)->MainDataSet()->cancel();
    CloseMyForm(w);
    QApplication::processEvents();

    // A recipe's line of -1.
    w = ShowMyForm(QStringLiteral("TF_tbl_RecepturySzcz"));
    ASSERT_NE(w, nullptr);
    static_cast<TF_tbl_RecepturySzcz*>(w)->UstawRecepture(QStringLiteral("{REC-1}"), QStringLiteral("Zestaw"));
    nav(w, "DBNav", navbADD);
    // The edit must get real focus for leaving it to count, so the main window is activated again
    // before the typing.
    F_MDI->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(F_MDI));
    typeAndLeave(w, "edIlosc", QStringLiteral("-1"), QStringLiteral("1366x768_refusal_receptura_ilosc"));
    static_cast<TDataWindow*>(w)->MainDataSet()->cancel();
    CloseMyForm(w);
    QApplication::processEvents();

    // The sales document dialog's issue date a year on.
    w = ShowMyForm(QStringLiteral("TF_WystawDokSprzedazy"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(static_cast<TF_WystawDokSprzedazy*>(w)->UstawDokument(wz2));
    F_MDI->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(F_MDI));
    typeAndLeave(w, "edFaDataWystawienia",
                 QStringLiteral("5-1-%1").arg(QDate::fromString(day(1, 1), Qt::ISODate).year() + 1),
                 QStringLiteral("1366x768_refusal_dokument_sprzedazy_data"));
    CloseMyForm(w);
    QApplication::processEvents();

    w = ShowMyForm(QStringLiteral("TF_tbl_Zamowienia"));
    ASSERT_NE(w, nullptr);
    nav(w, "dbNavMain", navbADD);
    F_MDI->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(F_MDI));
    // The same client number that the cases above expect to be told does not exist.
    typeAndLeave(w, "dbEdIDOdbiorcy", QStringLiteral("999"), QStringLiteral("1366x768_refusal_zamowienie_odbiorca"));
    static_cast<TDataWindow*>(w)->MainDataSet()->cancel();
    CloseMyForm(w);
    QApplication::processEvents();
}

} // namespace
