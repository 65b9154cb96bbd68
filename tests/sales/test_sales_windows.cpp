// The sales windows as real widgets over the test database: the sales-documents window with its pages, the sales
// document made from a stock document, the correcting note and the side dialogs.
#include "FU_DBNav.h"
#include "FU_KopiujNotatkeFaktury.h"
#include "FU_ListaUpustowKlienta.h"
#include "FU_Nota.h"
#include "FU_PodgladFaktury.h"
#include "FU_WystawDokSprzedazy.h"
#include "FU_tbl_DokSprzedazy.h"
#include "FakePrintService.h"
#include "SalesWindowFixture.h"
#include "TypedDates.h"
#include "U_Globals.h"
#include "U_NavButtons.h"
#include "U_RegPrefs.h"
#include "U_SalesWindows.h"
#include "U_SearchInfo.h"
#include "U_SearchSql.h"
#include "U_SysVars.h"
#include "U_WinManager.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace kalvero;
using kalvero::test::kRefusedDates;
using kalvero::test::RefusedDateText;
using kalvero::test::SalesWindowTest;
using kalvero::test::SaveScreenshot;

namespace {

class SalesWindows : public SalesWindowTest {
protected:
    void SetUp() override {
        SalesWindowTest::SetUp();
        G().PozwolNaFa = true;
    }
    // The stock-documents window's "Dokument sprzedaży" dialog, opened on a new issue (`wz`) of one line for a
    // warehouse that has its own bank; null when it does not open.
    TF_WystawDokSprzedazy* salesDialogOfAnIssue(QString& wz) {
        harness->MainWindow(true);
        wz = issue(5, day(3, 15));
        saleLine(wz, QStringLiteral("V23"), QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("12.30"),
                 QStringLiteral("23"));
        db().exec(QStringLiteral(
            "INSERT INTO tslBankiWlasne (NrMag, Nazwa, Konto, Domyslny) VALUES (1, 'Bank', '11', true)"));
        EXPECT_TRUE(WystawDokSprzedazy(wz));
        return qobject_cast<TF_WystawDokSprzedazy*>(FindOpenForm(QStringLiteral("TF_WystawDokSprzedazy")));
    }
    QStringList column(QTableWidget* t, int col) {
        QStringList out;
        for (int r = 0; r < t->rowCount(); ++r)
            out << (t->item(r, col) ? t->item(r, col)->text() : QString());
        return out;
    }
};

// Answers the traced-change dialog when it shows: a reason, then "Zatwierdź".
void answerTrace(const QString& reason) {
    QTimer::singleShot(0, [reason] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("F_TraceChanges") && w->isVisible()) {
                w->findChild<QPlainTextEdit*>(QStringLiteral("memoPrzyczyna"))->setPlainText(reason);
                w->findChild<QPushButton*>(QStringLiteral("btnZatwierdz"))->click();
                return;
            }
        answerTrace(reason);
    });
}

} // namespace

// A new invoice entered in the window: the client typed, the candidates fetched by client and ticked, the save numbers
// and binds them; pages 3 and 4 show the lines and totals of the saved document. A next document fetches by typed
// numbers, which must be numbers.
TEST_F(SalesWindows, NewInvoiceFromTwoStockDocumentsThroughTheWindow) {
    const QString wz1 = issue(5, day(3, 10));
    saleLine(wz1, QStringLiteral("V23"), QStringLiteral("3"), QStringLiteral("10.00"), QStringLiteral("12.30"),
             QStringLiteral("23"));
    const QString wz2 = issue(5, day(3, 11));
    saleLine(wz2, QStringLiteral("V8"), QStringLiteral("2"), QStringLiteral("5.55"), QStringLiteral("5.99"),
             QStringLiteral("8"));
    TF_tbl_DokSprzedazy w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.SetTypDok(QStringLiteral("Faktura VAT")); // matched ignoring case
    EXPECT_EQ(w.GetTypDok(), QStringLiteral("FaVat"));
    TDataSet* ds = w.DokDataSet();
    w.Navigator()->BtnClick(navbADD);
    ASSERT_EQ(ds->state(), DataSetState::Insert);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("NrDokumentu")).asInteger(), 0);
    ds->fieldByName(QStringLiteral("IDOdbiorcy")).setValue(5);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("SposobZaplaty")).asString(), QStringLiteral("przelew"));
    EXPECT_EQ(ds->fieldByName(QStringLiteral("TerminZaplaty")).asDate(), G().DataPracy.addDays(14));
    w.PageCtrl()->setCurrentIndex(1);
    w.CbPobierzDokumenty()->setCurrentIndex(3); // "nie wystawione dla podanego odbiorcy"
    w.PobierzListeDokTrans();
    ASSERT_EQ(w.GridDokTrans()->rowCount(), 2);
    EXPECT_EQ(w.PanListaInfo()->text(), QStringLiteral("Lista (pozycji: 2)"));
    EXPECT_EQ(ds->fieldByName(QStringLiteral("DataSprzedazy")).asDate(), QDate::fromString(day(3, 11), Qt::ISODate));
    EXPECT_TRUE(w.ZaznaczWiersz(0, true));
    EXPECT_TRUE(w.ZaznaczWiersz(1, true));
    SaveScreenshot(&w, QStringLiteral("sprzedaz_2_dokumenty"));
    w.Navigator()->BtnClick(navbUPDATE);
    ASSERT_EQ(ds->state(), DataSetState::Browse) << harness->dialogs.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ds->fieldByName(QStringLiteral("NrDokumentu")).asInteger(), 1) << "the row re-read after the save";
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTrans WHERE UID_DokSprzedazy = ?"), {w.DokUID()})
                  .toInt(),
              2);
    w.PageCtrl()->setCurrentIndex(2);
    EXPECT_EQ(column(w.GridSzcz(), 0), (QStringList{QStringLiteral("Towar 23"), QStringLiteral("Towar 8")}));
    EXPECT_EQ(column(w.GridSzcz(), 9), (QStringList{QStringLiteral("W"), QStringLiteral("W")}));
    SaveScreenshot(&w, QStringLiteral("sprzedaz_3_szczegoly"));
    w.PageCtrl()->setCurrentIndex(3);
    EXPECT_EQ(column(w.GridSuma(), 0), (QStringList{QStringLiteral("23"), QStringLiteral("8")}));
    EXPECT_EQ(w.LabDoZap()->text(), QStringLiteral("48,89 zł"));
    EXPECT_EQ(w.LabWagaTowaru()->text(), QStringLiteral("2,500 kg"));
    SaveScreenshot(&w, QStringLiteral("sprzedaz_4_podsumowanie"));
    w.PageCtrl()->setCurrentIndex(1);
    EXPECT_EQ(w.GridDokTrans()->rowCount(), 2) << "the bound documents of the saved invoice";
    w.PageCtrl()->setCurrentIndex(0);
    SaveScreenshot(&w, QStringLiteral("sprzedaz_1_dane"));
    w.PageCtrl()->setCurrentIndex(4);
    SaveScreenshot(&w, QStringLiteral("sprzedaz_5_handlowy"));
    w.PageCtrl()->setCurrentIndex(5);
    SaveScreenshot(&w, QStringLiteral("sprzedaz_6_notatka"));
    EXPECT_EQ(kalvero::test::FilledRequest(w).SalesUid, w.DokUID());

    // A criterion that needs a client refuses without one.
    w.Navigator()->BtnClick(navbADD);
    w.CbPobierzDokumenty()->setCurrentIndex(3);
    harness->dialogs.clear();
    w.PobierzListeDokTrans();
    EXPECT_EQ(harness->dialogs.size(), 1);

    // By typed numbers: a text that is no number is not taken into the list; a number is, and finds its document.
    const QString wz3 = issue(5, day(3, 12));
    saleLine(wz3, QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("10.00"), QStringLiteral("12.30"),
             QStringLiteral("23"));
    ds->fieldByName(QStringLiteral("IDOdbiorcy")).setValue(5);
    w.CbPobierzDokumenty()->setCurrentIndex(0); // "wg podanych numerów"
    auto* numery = w.findChild<QComboBox*>(QStringLiteral("CbListaNrDok"));
    auto* dodaj = w.findChild<QPushButton*>(QStringLiteral("btnNrKodAdd"));
    numery->setEditText(QStringLiteral("3 OR 1=1"));
    dodaj->click();
    EXPECT_EQ(numery->count(), 0);
    numery->setEditText(
        db().scalar(QStringLiteral("SELECT Nr_dokum FROM tblDokTrans WHERE UID = ?"), {wz3}).toString());
    dodaj->click();
    EXPECT_EQ(numery->count(), 1);
    w.PobierzListeDokTrans();
    ASSERT_EQ(w.GridDokTrans()->rowCount(), 1);
    EXPECT_EQ(w.GridDokTrans()->item(0, 10)->text(), wz3);
    w.Navigator()->BtnClick(navbCANCEL);
}

// The status indicators: a traced change toggles approval; a read-only window refuses with MSGBOX_2. Loading the list
// leaves the user's clipboard alone, and a document found by the search window is taken in.
TEST_F(SalesWindows, StatusIndicatorsAreTracedAndReadOnlyIsRefused) {
    const QString wz = issue(5, day(3, 12));
    saleLine(wz, QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1.23"),
             QStringLiteral("23"));
    choose(QStringLiteral("{SW}"), QStringLiteral("FaVat"), 5, {wz});
    saveHeader(QStringLiteral("{SW}"), QStringLiteral("FaVat"), 5, day(3, 12));
    TF_tbl_DokSprzedazy w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.SetTypDok(QStringLiteral("Faktura Vat"));
    QGuiApplication::clipboard()->setText(QStringLiteral("schowek użytkownika"));
    w.GetAllRecords();
    ASSERT_EQ(w.DokDataSet()->recordCount(), 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("schowek użytkownika")) << "loading leaves it";
    answerTrace(QStringLiteral("Sprawdzone"));
    w.KliknijStatus(QChar('Z'));
    EXPECT_EQ(w.DokDataSet()->fieldByName(QStringLiteral("FaZatw")).asString(), QStringLiteral("Tak"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Przyczyna FROM toolTraceChanges")).toString(),
              QStringLiteral("Sprawdzone"));

    // A document the search window found is taken into the list by the statement the search builds for this
    // window from its definition of sales documents, status columns included.
    SearchRequest r;
    r.def = FindSearchInfo(QString(), QStringLiteral("tblDokSprzedazy"));
    ASSERT_NE(r.def, nullptr);
    r.keys << qMakePair(QStringLiteral("IDOdbiorcy"), QStringLiteral("5"));
    r.periodSymbol = SysVars->OkresSpraw.Symbol;
    const SearchStatement st =
        BuildSearchStatement(r, ReadColumnTypes(db(), r.def->Table),
                             r.def->JoinTable.isEmpty() ? ColumnTypes() : ReadColumnTypes(db(), r.def->JoinTable));
    ASSERT_FALSE(st.windowSql.isEmpty());
    w.LoadSearchResult(w.DokDataSet(), st.windowSql, st.windowParams);
    ASSERT_EQ(w.DokDataSet()->recordCount(), 1);
    EXPECT_EQ(w.DokUID(), QStringLiteral("{SW}"));
    EXPECT_EQ(w.DokDataSet()->fieldByName(QStringLiteral("FaZatw")).asString(), QStringLiteral("Tak"));

    w.setProperty("AccessLevel", AccessReadOnly);
    harness->dialogs.clear();
    w.KliknijStatus(QChar('Z'));
    EXPECT_EQ(harness->dialogs.size(), 1) << "the read-only message";
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM toolTraceChanges")).toInt(), 1);
}

// The stock-documents window's command: a sales document of an allowed kind made on the server, then opened in the
// sales-documents window at that document alone; a second call opens the existing one without making another.
TEST_F(SalesWindows, SalesDocumentFromAStockDocument) {
    QString wz;
    auto* d = salesDialogOfAnIssue(wz);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->CbTypDok()->count(), 3) << "FaVat, FaVatPar, Paragon";
    EXPECT_EQ(d->ListSposobZap()->currentText(), QStringLiteral("przelew"));
    EXPECT_EQ(d->EdTermin()->text(), QStringLiteral("14"));
    d->CbTypDok()->setCurrentIndex(0);
    d->EdTermin()->setText(QStringLiteral("abc"));
    d->Wystaw();
    EXPECT_EQ(d->StatusLabel()->text(), QStringLiteral("Wprowadź prawidłowe dane do wystawienia dokumentu sprzedaży"));
    EXPECT_TRUE(d->DokSprzedazyUID().isEmpty());
    d->EdTermin()->setText(QStringLiteral("14"));
    // A typed date that is no date is refused, never taken as today.
    auto* wyst = d->findChild<QLineEdit*>(QStringLiteral("edFaDataWystawienia"));
    const QString wpisana = wyst->text();
    wyst->setText(QStringLiteral("31-02-2026"));
    d->Wystaw();
    EXPECT_EQ(d->StatusLabel()->text(),
              QStringLiteral("Pole \"Data wystawienia\": \"31-02-2026\" nie jest prawidłową datą (dd-mm-rrrr)"));
    EXPECT_TRUE(d->DokSprzedazyUID().isEmpty());
    wyst->setText(wpisana);
    SaveScreenshot(d, QStringLiteral("wystaw_dok_sprzedazy"));
    d->Wystaw();
    const QString uid = d->DokSprzedazyUID();
    ASSERT_FALSE(uid.isEmpty());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT UID_DokSprzedazy FROM tblDokTrans WHERE UID = ?"), {wz}).toString(),
              uid);
    auto* s = qobject_cast<TF_tbl_DokSprzedazy*>(FindOpenForm(QStringLiteral("TF_tbl_DokSprzedazy")));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->DokDataSet()->recordCount(), 1);
    EXPECT_EQ(s->DokUID(), uid);
    EXPECT_TRUE(WystawDokSprzedazy(wz));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokSprzedazy")).toInt(), 1);
}

// The dialog's dates are typed as every date of the program; text that is no date in any of them is refused naming
// the caption beside it and makes nothing, and the document takes the dates in whichever form they were typed.
TEST_F(SalesWindows, TheSalesDocumentsDatesAreTypedInEveryFormAndOtherTextIsRefused) {
    QString wz;
    auto* d = salesDialogOfAnIssue(wz);
    ASSERT_NE(d, nullptr);
    d->CbTypDok()->setCurrentIndex(0);
    const std::pair<const char*, const char*> fields[] = {{"edFaDataWystawienia", "Data wystawienia"},
                                                          {"edFaDataSprzedazy", "sprzedaży"},
                                                          {"edFaDataZaliczki", "data zaliczki"}};
    for (const auto& [name, caption] : fields) {
        auto* e = d->findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_NE(e, nullptr) << name;
        const QString was = e->text();
        for (const char* bad : kRefusedDates) {
            e->setText(QString::fromLatin1(bad));
            d->Wystaw();
            EXPECT_EQ(d->StatusLabel()->text(), RefusedDateText(QString::fromUtf8(caption), QString::fromLatin1(bad)));
            EXPECT_TRUE(d->DokSprzedazyUID().isEmpty()) << name << " " << bad;
            EXPECT_EQ(e->text(), QString::fromLatin1(bad)) << "the typed text stays";
        }
        e->setText(was);
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokSprzedazy")).toInt(), 0);
    // Typed as a user types: the database's form, and the program's with a one-digit month.
    const QDate issued = QDate::fromString(day(3, 15), Qt::ISODate);
    const auto type = [d](const char* name, const QString& text) {
        auto* e = d->findChild<QLineEdit*>(QString::fromLatin1(name));
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
    };
    type("edFaDataWystawienia", issued.addDays(1).toString(Qt::ISODate));
    type("edFaDataSprzedazy", QStringLiteral("%1-%2-%3").arg(issued.day()).arg(issued.month()).arg(issued.year()));
    type("edFaDataZaliczki", QString());
    d->Wystaw();
    const QString uid = d->DokSprzedazyUID();
    ASSERT_FALSE(uid.isEmpty()) << d->StatusLabel()->text().toStdString();
    const DbRow r = db().exec(QStringLiteral("SELECT DataWystawienia::date AS w, DataSprzedazy::date AS s, "
                                             "DataZaliczki FROM tblDokSprzedazy WHERE UID = ?"),
                              {uid})
                        .value(0);
    EXPECT_EQ(r.value(QStringLiteral("w")).toDate(), issued.addDays(1));
    EXPECT_EQ(r.value(QStringLiteral("s")).toDate(), issued);
    EXPECT_TRUE(r.value(QStringLiteral("DataZaliczki")).isNull());
}

// A new firm's first invoice: the warehouse has no own bank yet, so the window says what is missing and where it is
// set instead of asking for valid data; a bank added meanwhile is taken at the next try.
TEST_F(SalesWindows, ANewFirmsFirstInvoiceNamesTheMissingOwnBank) {
    harness->MainWindow(true);
    const QString wz = issue(5, day(3, 15));
    saleLine(wz, QStringLiteral("V23"), QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("12.30"),
             QStringLiteral("23"));
    ASSERT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tslBankiWlasne")).toInt(), 0);
    ASSERT_TRUE(WystawDokSprzedazy(wz));
    auto* d = qobject_cast<TF_WystawDokSprzedazy*>(FindOpenForm(QStringLiteral("TF_WystawDokSprzedazy")));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->EdBankWlasny()->count(), 0);
    d->CbTypDok()->setCurrentIndex(d->CbTypDok()->findText(QStringLiteral("Faktura Vat")));
    ASSERT_GE(d->CbTypDok()->currentIndex(), 0);
    harness->dialogs.clear();
    d->Wystaw();
    ASSERT_EQ(harness->dialogs.size(), 1);
    const QString said = harness->dialogs.first();
    EXPECT_TRUE(said.contains(QStringLiteral("Magazyn nr 1 nie ma jeszcze banku własnego"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Słowniki > 2. GŁÓWNE > 4. Banki własne"))) << said.toStdString();
    EXPECT_TRUE(d->DokSprzedazyUID().isEmpty());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokSprzedazy")).toInt(), 0);
    SaveScreenshot(d, QStringLiteral("wystaw_dok_sprzedazy_bez_banku"));

    const int bank = db().scalar(QStringLiteral("INSERT INTO tslBankiWlasne (NrMag, Nazwa, Konto, Domyslny) VALUES "
                                                "(1, 'Bank firmy', '11', true) RETURNING ID"))
                         .toInt();
    harness->dialogs.clear();
    d->Wystaw();
    const QString uid = d->DokSprzedazyUID();
    ASSERT_FALSE(uid.isEmpty()) << harness->dialogs.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT IDBanku FROM tblDokSprzedazy WHERE UID = ?"), {uid}).toInt(), bank);
    // The invoice made, the window goes and does not come back over the windows opened after it.
    QTRY_VERIFY(FindOpenForm(QStringLiteral("TF_WystawDokSprzedazy")) == nullptr);
}

// The note: the recipient checked, the texts inserted from the menus, the note stored with its number.
TEST_F(SalesWindows, CorrectingNoteDialog) {
    saveHeader(QStringLiteral("{NOTA}"), QStringLiteral("FaVat"), 7, day(3, 1));
    db().exec(QStringLiteral("UPDATE tblDokSprzedazy SET TerminZaplaty = DataWystawienia + interval '14 days' "
                             "WHERE UID = '{NOTA}'"));
    TF_Nota n;
    n.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&n));
    n.UstawFakture(QStringLiteral("{NOTA}"), 7);
    EXPECT_EQ(n.LblInfoOFa()->text(), QStringLiteral("FaVat1"));
    EXPECT_EQ(n.LabNazwaFirmy()->text(), QStringLiteral("Sklep Oddział"));
    EXPECT_FALSE(n.BtnWystaw()->isEnabled());
    n.Wstaw(0, QStringLiteral("Nazwa firmy"));
    n.Wstaw(0, QStringLiteral("Termin i forma płatności"));
    EXPECT_EQ(n.EdTrescPrzed()->toPlainText(),
              QStringLiteral("Hurt Płatnik przelew %1tj. (14 dni)")
                  .arg(QDate::fromString(day(3, 15), Qt::ISODate).toString(QStringLiteral("dd-MM-yyyy"))));
    n.EdTrescPo()->setPlainText(QStringLiteral("Hurt Płatnik Sp. z o.o."));
    EXPECT_TRUE(n.BtnWystaw()->isEnabled());
    n.DbEdIDOdbiorcy()->setText(QStringLiteral("999"));
    n.SprawdzOdbiorce();
    EXPECT_FALSE(n.BtnWystaw()->isEnabled()) << "no such recipient";
    n.DbEdIDOdbiorcy()->setText(QStringLiteral("6"));
    n.SprawdzOdbiorce();
    SaveScreenshot(&n, QStringLiteral("nota"));
    const int id = n.Wystaw();
    EXPECT_GT(id, 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT IDODbiorcy FROM tblNoty WHERE ID = ?"), {id}).toInt(), 6);
}

// The discount list: 10 and 15 per cent of a document worth 1000,00 take 100,00 and 150,00; applying them gives the
// lines 25 per cent; the note copy and the preview.
TEST_F(SalesWindows, SideDialogs) {
    const QString wz = issue(5, day(3, 5));
    saleLine(wz, QStringLiteral("V23"), QStringLiteral("100"), QStringLiteral("10.00"), QStringLiteral("12.30"),
             QStringLiteral("23"));
    choose(QStringLiteral("{UP}"), QStringLiteral("FaVat"), 5, {wz});
    saveHeader(QStringLiteral("{UP}"), QStringLiteral("FaVat"), 5, day(3, 5));
    db().exec(QStringLiteral("UPDATE tblDokSprzedazy SET OpisDokum = 'Dostawa do magazynu B' WHERE UID = '{UP}'"));
    db().exec(
        QStringLiteral("INSERT INTO tslUpusty (ID, Nazwa, Procent) VALUES (1, 'Stały', 10), (2, 'Sezonowy', 15)"));
    // The declared limit is read for the current month, whichever it is.
    db().exec(
        QStringLiteral("INSERT INTO tblUpustyKlientaSzcz (IDOdbiorcy, IDUpustu, L_1, L_2, L_3, L_4, L_5, L_6, L_7, "
                       "L_8, L_9, L_10, L_11, L_12) VALUES (5, 1, 200, 200, 200, 200, 200, 200, 200, 200, 200, "
                       "200, 200, 200), (5, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"));
    TF_tbl_DokSprzedazy w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.GetAllRecords();
    w.Navigator()->BtnClick(navbEDIT);
    ASSERT_EQ(w.DokDataSet()->state(), DataSetState::Edit);
    TF_ListaUpustowKlienta l(&w);
    l.show();
    l.Wczytaj();
    ASSERT_EQ(l.Pozycje().size(), 2);
    EXPECT_EQ(l.Pozycje()[0].Kwota.toFixed(2), QStringLiteral("100.00"));
    EXPECT_EQ(l.Pozycje()[1].Kwota.toFixed(2), QStringLiteral("150.00"));
    EXPECT_EQ(l.Pozycje()[0].MaxProcent.toFixed(2), QStringLiteral("20.00"));
    EXPECT_EQ(l.LabPodUpust()->text(), QStringLiteral("25,00"));
    EXPECT_EQ(l.LabPodUpust()->palette().color(QPalette::Window), QColor(Qt::yellow));
    l.UstawProcent(1, QStringLiteral("20"));
    EXPECT_EQ(l.LabPodUpust()->palette().color(QPalette::Window), QColor(255, 160, 160));
    l.UstawProcent(1, QStringLiteral("-3"));
    EXPECT_EQ(l.Pozycje()[1].Procent.toFixed(2), QStringLiteral("0.00"));
    l.UstawProcent(1, QStringLiteral("15"));
    SaveScreenshot(&l, QStringLiteral("lista_upustow"));
    l.Aktualizuj();
    EXPECT_EQ(totals(QStringLiteral("{UP}")), QStringList{QStringLiteral("23:750.00/172.50/922.50")});

    // The note copy writes the chosen document's note into the edited one.
    Tf_KopiujNotatkeFaktury k;
    k.UstawOdbiorce(5, 1);
    ASSERT_EQ(k.ListDokument()->count(), 1);
    k.Wykonaj();
    EXPECT_FALSE(k.Notatka()) << "nothing chosen: the dialog stays";
    k.ListDokument()->setCurrentIndex(0);
    k.Wykonaj();
    EXPECT_EQ(k.Notatka().value_or(QString()), QStringLiteral("Dostawa do magazynu B"));
    w.Navigator()->BtnClick(navbCANCEL);

    TF_PodgladFaktury p;
    p.show();
    p.PokazFakture(QStringLiteral("{UP}"));
    EXPECT_TRUE(p.MemInfo()->toPlainText().startsWith(QStringLiteral("Odbiorca:\nPiekarnia Kłos")));
    EXPECT_EQ(p.Grid()->rowCount(), 1);
    SaveScreenshot(&p, QStringLiteral("podglad_faktury"));
}

// A line repriced in the window while the document is edited: a price that is no number brings the old one back; the
// change reaches the line by the firm's own item code even when the client has its own code for the item.
TEST_F(SalesWindows, LineRepricedByItsOwnItemCode) {
    const QString wz = issue(5, day(3, 6));
    const QString line = saleLine(wz, QStringLiteral("V23"), QStringLiteral("2"), QStringLiteral("10.00"),
                                  QStringLiteral("12.30"), QStringLiteral("23"));
    saleLine(wz, QStringLiteral("V8"), QStringLiteral("1"), QStringLiteral("5.00"), QStringLiteral("5.40"),
             QStringLiteral("8"));
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET IndeksKlienta = 'KL-77' WHERE UID = ?"), {line});
    choose(QStringLiteral("{RW}"), QStringLiteral("FaVat"), 5, {wz});
    saveHeader(QStringLiteral("{RW}"), QStringLiteral("FaVat"), 5, day(3, 6));
    TF_tbl_DokSprzedazy w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.GetAllRecords();
    w.PageCtrl()->setCurrentIndex(2); // the lines stay in view when editing starts
    w.Navigator()->BtnClick(navbEDIT);
    ASSERT_EQ(w.DokDataSet()->state(), DataSetState::Edit);
    ASSERT_EQ(column(w.GridSzcz(), 7), (QStringList{QStringLiteral("V23"), QStringLiteral("V8")}));
    w.GridSzcz()->setCurrentCell(0, 0);
    auto* cena = w.findChild<QLineEdit*>(QStringLiteral("EdUpdateCena"));
    const QString old = cena->text();
    cena->setText(QStringLiteral("abc"));
    emit cena->editingFinished();
    EXPECT_EQ(cena->text(), old);
    cena->setText(QStringLiteral("12,5"));
    emit cena->editingFinished();
    harness->dialogs.clear();
    w.findChild<QPushButton*>(QStringLiteral("btnSzczUpdate"))->click();
    EXPECT_TRUE(harness->dialogs.isEmpty()) << harness->dialogs.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(totals(QStringLiteral("{RW}")),
              (QStringList{QStringLiteral("23:25.00/5.75/30.75"), QStringLiteral("8:5.00/0.40/5.40")}));
    w.Navigator()->BtnClick(navbCANCEL);
}

// A document command that cannot act says why instead of doing nothing: with no document chosen, and while the
// document is being edited.
TEST_F(SalesWindows, DocumentCommandsThatCannotActSayWhy) {
    TF_tbl_DokSprzedazy w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.SetTypDok(QStringLiteral("Faktura VAT"));
    ASSERT_TRUE(w.DokUID().isEmpty());
    const auto klik = [&](const char* przycisk) {
        harness->dialogs.clear();
        auto* b = w.findChild<QPushButton*>(QString::fromLatin1(przycisk));
        EXPECT_TRUE(b && b->isEnabled()) << przycisk;
        if (b)
            b->click();
        return harness->dialogs.join(u'|');
    };
    for (const char* b : {"btnNota", "btnRozliczenieZaliczek", "btnFakturaZParagonu"})
        EXPECT_TRUE(klik(b).contains(u"Nie wybrano dokumentu")) << b;
    w.Navigator()->BtnClick(navbADD);
    ASSERT_EQ(w.DokDataSet()->state(), DataSetState::Insert);
    EXPECT_TRUE(klik("btnNota").contains(u"Najpierw zapisz albo porzuć")) << "a document being entered";
}
