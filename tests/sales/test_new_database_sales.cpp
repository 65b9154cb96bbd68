// A new firm's database on its first days of selling: the quick invoice offers a code for each kind it issues and
// refuses a kind without one, its line tells the stock the database holds when shown, and the payments register
// finds the invoice by its number, or says that the number finds nothing.
#include "FU_DBNav.h"
#include "FU_DokList.h"
#include "FU_MDI.h"
#include "FU_Naleznosci.h"
#include "FU_Search.h"
#include "FU_SelectPozycje.h"
#include "FU_SzybkaFaktura.h"
#include "FU_WystawDokSprzedazy.h"
#include "FU_tbl_Wplaty.h"
#include "NewDatabaseFixture.h"
#include "U_DataSet.h"
#include "U_Globals.h"
#include "U_NavButtons.h"
#include "U_NavDispatch.h"
#include "U_SalesDb.h"
#include "U_StockWindows.h"
#include "U_SysVars.h"
#include "U_WinManager.h"
#include "U_WplatyDb.h"
#include "U_WplatyWindows.h"
#include "ZorvEditors.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace kalvero;
using kalvero::test::NewDatabaseSale;
using kalvero::test::SaveScreenshot;

namespace {

class NewFirmSales : public NewDatabaseSale {
protected:
    void SetUp() override {
        NewDatabaseSale::SetUp();
        // A buyer and an item with 100 pieces received.
        db().execScript(QStringLiteral(R"(
            INSERT INTO tblKlienci (IDOdbiorcy, Nr_Mag, Nazwa_Firmy, IDKraju, SposobZaplaty, IloscDniDoZaplaty)
                VALUES (2, 1, 'Piekarnia Kłos', 'PL', 'przelew', 7);
            INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT)
                VALUES (1, 'KAWA', 'Kawa mielona', 1, 'Towary i usługi', 'szt', '23');
            INSERT INTO tblCennik (Typ, WK, Indeks, WazneOd, CenaZbytuNetto) VALUES ('Centralny', 1, 'KAWA', '2000-01-01', 20);
            INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta)
                VALUES ('{PZ-1}', 1, 101, 0, current_date, 1, 'ZŁ');
            INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, WskaznikZmiany,
                                         WybranaDostawaUID)
                VALUES ('{PZ-1-1}', '{PZ-1}', 1, 'KAWA', 100, 12, 12, '23', 1, '{PZ-1-1}');
        )"));
    }
    std::unique_ptr<TF_SzybkaFaktura> szybkaFaktura() {
        auto w = std::make_unique<TF_SzybkaFaktura>();
        w->resize(1300, 740);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }
    static void rodzaj(TF_SzybkaFaktura& w, const char* typ) {
        auto* cb = w.findChild<QComboBox*>(QStringLiteral("cbTypDok"));
        cb->setCurrentIndex(cb->findData(QString::fromLatin1(typ)));
        w.cbTypDokChange();
    }
    static void klient(TF_SzybkaFaktura& w, int id) {
        auto* e = w.findChild<QLineEdit*>(QStringLiteral("edIDOdbiorcy"));
        e->setText(QString::number(id));
        w.edIDOdbiorcyExit();
    }
    // A document of the kind for client 2 with one line of `ilosc` coffees, the line saved; `faktura` saves the
    // invoice too.
    void sprzedaj(TF_SzybkaFaktura& w, const QString& ilosc, bool faktura) {
        rodzaj(w, "FaVat");
        klient(w, 2);
        w.NavDok()->BtnClick(navbADD);
        w.NavDok()->BtnClick(navbUPDATE);
        ASSERT_EQ(w.PozDataSet()->state(), DataSetState::Insert) << harness->dialogs.join(u'|').toStdString();
        w.findChild<QAction*>(QStringLiteral("miIndeks"))->trigger();
        auto* ind = w.findChild<QLineEdit*>(QStringLiteral("edIndeks"));
        QTest::keyClicks(ind, QStringLiteral("KAWA"));
        QTest::keyClick(ind, Qt::Key_Return);
        auto* il = w.findChild<QLineEdit*>(QStringLiteral("edIlosc"));
        il->selectAll();
        QTest::keyClicks(il, ilosc);
        QApplication::processEvents();
        w.NavPoz()->BtnClick(navbUPDATE);
        ASSERT_EQ(w.PozDataSet()->state(), DataSetState::Browse) << harness->dialogs.join(u'|').toStdString();
        if (!faktura)
            return;
        w.PageCtrl()->setCurrentIndex(2);
        w.NavFa()->BtnClick(navbADD);
        w.NavFa()->BtnClick(navbUPDATE);
        ASSERT_EQ(w.FaDataSet()->state(), DataSetState::Browse) << harness->dialogs.join(u'|').toStdString();
    }
    // The coffee invoiced to client 2 through the quick invoice: 5 at 20,00 net.
    QString faktura() {
        {
            auto fa = szybkaFaktura();
            sprzedaj(*fa, QStringLiteral("5"), true);
        }
        return db().scalar(QStringLiteral("SELECT UID FROM tblDokSprzedazy WHERE Typ = 'FaVat'")).toString();
    }
    // Types into an edit of the stock-document window and leaves it by Tab, as a user does.
    static void wpisz(QWidget* w, const QString& edit, const QString& text) {
        auto* e = w->findChild<QLineEdit*>(edit);
        ASSERT_TRUE(e) << edit.toStdString();
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // "Dokumenty magazynowe" at the corrections (code 204), a correction of the client's invoice saved: found by
    // "Szukaj", taken by "pobierz znaleziony".
    std::unique_ptr<TF_DokList> naglowekKorekty() {
        harness->MainWindow(true);
        InstallStockWindows();
        harness->Search();
        G().CurrentMag = 1;
        auto w = std::make_unique<TF_DokList>();
        w->resize(1300, 740);
        w->show();
        harness->active = w.get();
        QApplication::setActiveWindow(w.get());
        QTest::mouseClick(w->findChild<QToolButton*>(QStringLiteral("btnR")), Qt::LeftButton);
        auto* find = w->findChild<QLineEdit*>(QStringLiteral("edFind"));
        find->setText(QStringLiteral("204"));
        QTest::keyClick(find, Qt::Key_Return);
        EXPECT_EQ(w->CurrKodDok(), 204);
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnRight")), Qt::LeftButton);
        EXPECT_EQ(w->GetListLevel(), 2);
        QTest::mouseClick(w->Navigator()->Frame()->button(navbADD), Qt::LeftButton);
        EXPECT_TRUE(w->DokDataSet()->isEditing()) << harness->dialogs.join(u'|').toStdString();
        EXPECT_TRUE(w->WierszWidoczny(QStringLiteral("DNRow_"), QStringLiteral("DokSprz_NrDok")))
            << "the correction code's header names the corrected document";
        auto* klient = w->findChild<QLineEdit*>(QStringLiteral("edIDOdbiorcy"));
        klient->setFocus();
        QTest::keyClicks(klient, QStringLiteral("2"));
        QTest::keyClick(klient, Qt::Key_Return);
        pickThroughSearch(w->findChild<QPushButton*>(QStringLiteral("btnDokSprzSearch")));
        auto* wybor = w->findChild<QComboBox*>(QStringLiteral("cbTypKorekty"));
        wybor->setCurrentIndex(0);
        emit wybor->activated(0);
        EXPECT_EQ(w->DokDataSet()->fieldByName(QStringLiteral("DokSprz_Typ")).asString(), QStringLiteral("FaVat"));
        EXPECT_FALSE(w->DokDataSet()->fieldByName(QStringLiteral("DokSprz_NrDok")).asString().isEmpty());
        SaveScreenshot(w.get(), QStringLiteral("nowa_firma_korekta_naglowek"));
        harness->dialogs.clear();
        QTest::mouseClick(w->Navigator()->Frame()->button(navbUPDATE), Qt::LeftButton);
        if (w->DokDataSet()->isEditing()) {
            ADD_FAILURE() << harness->dialogs.join(u'|').toStdString();
            return nullptr;
        }
        return w;
    }
    // One coffee of the invoice returned by a correction made in "Dokumenty magazynowe": through "Pozycje do
    // korekty", or (`wpisana`) by a line typed into it; the bill, the receivables, the stock and the register after.
    void zwrot(bool wpisana) {
        db().exec(QStringLiteral("UPDATE tblCennik SET CenaZbytuNetto = 20 WHERE Indeks = 'KAWA'"));
        const QString fv = faktura();
        // The price list has moved on since: the return is priced as it was sold.
        db().exec(QStringLiteral("UPDATE tblCennik SET CenaZbytuNetto = 22 WHERE Indeks = 'KAWA'"));
        auto w = naglowekKorekty();
        ASSERT_TRUE(w);
        const QString kor = w->DokDataSet()->fieldByName(QStringLiteral("UID")).asString();
        // At its lines, "Pozycje do korekty" offers the invoice's lines to correct.
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnRight")), Qt::LeftButton);
        ASSERT_EQ(w->GetListLevel(), 3);
        if (!FindOpenForm(QStringLiteral("TF_SelectPozKor"))) {
            w->pmenuDTSZOptionsPopup();
            w->OpcjeMenu()->findChild<QAction*>(QStringLiteral("miPozycjeDoKorekty"))->trigger();
        }
        QTRY_VERIFY(FindOpenForm(QStringLiteral("TF_SelectPozKor")) != nullptr);
        auto* poz = qobject_cast<TF_SelectPozKor*>(FindOpenForm(QStringLiteral("TF_SelectPozKor")));
        QTRY_COMPARE(poz->Lista()->topLevelItemCount(), 1);
        if (!wpisana) {
            poz->Zapisz();
            QApplication::setActiveWindow(w.get());
            QApplication::processEvents();
            ASSERT_EQ(w->GetListLevel(), 3);
            RequeryKeepRow(w->PozDataSet());
            ASSERT_TRUE(w->PozDataSet()->locate({QStringLiteral("WskaznikZmiany")}, {1}));
            QTest::mouseClick(w->Navigator()->Frame()->button(navbEDIT), Qt::LeftButton);
            wpisz(w.get(), QStringLiteral("edIloscBrutto"), QStringLiteral("4"));
        } else {
            CloseMyForm(poz);
            QApplication::setActiveWindow(w.get());
            QApplication::processEvents();
            ASSERT_EQ(w->GetListLevel(), 3);
            QTest::mouseClick(w->Navigator()->Frame()->button(navbADD), Qt::LeftButton);
            ASSERT_EQ(w->PozDataSet()->state(), DataSetState::Insert);
            wpisz(w.get(), QStringLiteral("edIndeks"), QStringLiteral("KAWA"));
            wpisz(w.get(), QStringLiteral("edIloscBrutto"), QStringLiteral("-1"));
            EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("edIloscBrutto"))->text(), QStringLiteral("-1"));
            EXPECT_EQ(w->PozDataSet()->fieldByName(QStringLiteral("Cena")).asCurrency(), Currency::parse("20"))
                << "the price the invoice sold the coffee at";
            SaveScreenshot(w.get(), QStringLiteral("nowa_firma_korekta_wpisana"));
        }
        harness->dialogs.clear();
        QTest::mouseClick(w->Navigator()->Frame()->button(navbUPDATE), Qt::LeftButton);
        ASSERT_FALSE(w->PozDataSet()->isEditing()) << harness->dialogs.join(u'|').toStdString();

        db().exec(QStringLiteral("INSERT INTO tslBankiWlasne (NrMag, Nazwa, Konto, Domyslny) "
                                 "SELECT 1, 'Bank firmy', '11', true WHERE NOT EXISTS (SELECT 1 FROM tslBankiWlasne)"));
        ASSERT_TRUE(WystawDokSprzedazy(kor));
        auto* d = qobject_cast<TF_WystawDokSprzedazy*>(FindOpenForm(QStringLiteral("TF_WystawDokSprzedazy")));
        ASSERT_NE(d, nullptr);
        d->Wystaw();
        const QString fk = d->DokSprzedazyUID();
        ASSERT_FALSE(fk.isEmpty()) << harness->dialogs.join(u'|').toStdString();
        CloseMyForm(w.release());

        QStringList sumy;
        for (const DbRow& r : DokSprzedazySuma(db(), fk))
            sumy << QStringLiteral("%1:%2/%3/%4")
                        .arg(r.str(QStringLiteral("VAT")).trimmed(),
                             r.money(QStringLiteral("WartoscNetto"))->toFixed(2),
                             r.money(QStringLiteral("WartoscVAT"))->toFixed(2),
                             r.money(QStringLiteral("WartoscBrutto"))->toFixed(2));
        EXPECT_EQ(sumy, QStringList{QStringLiteral("23:-20.00/-4.60/-24.60")});
        EXPECT_EQ((*PozostaloDoZaplaty(db(), fv) + *PozostaloDoZaplaty(db(), fk)).toFixed(2), QStringLiteral("98.40"));
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT trim_scale(Ilosc) FROM Fn_StanMagazynuNaDzien(1, current_date) "
                                             "WHERE Indeks = 'KAWA'"))
                      .toString(),
                  QStringLiteral("96"));
        EXPECT_EQ(db().scalar(QStringLiteral(
                                  "SELECT to_char(Netto, 'FM999990.00') || '/' || to_char(Brutto, 'FM999990.00') FROM "
                                  "rp_RejestrVAT_zal(current_date - 1, current_date + 1, 1, 'WSZYSTKIE', "
                                  "0, 0) WHERE trim(VAT) = '23'"))
                      .toString(),
                  QStringLiteral("80.00/98.40"));
    }
    // Opens the search window with a work window's "Szukaj", searches (by `key` when given) and clicks the one row
    // found, which closes the search window.
    void pickThroughSearch(QPushButton* szukaj, const QString& key = {}, const QString& value = {}) {
        TF_Search& search = harness->Search();
        szukaj->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(szukaj, Qt::LeftButton);
        ASSERT_TRUE(search.isVisible());
        if (!key.isEmpty())
            search.SetKeyValue(key, value, false);
        QTest::mouseClick(search.findChild<QPushButton*>(QStringLiteral("btn_GO")), Qt::LeftButton);
        auto* grid = search.findChild<QAbstractItemView*>(QStringLiteral("dbGRID"));
        ASSERT_TRUE(grid && grid->model() && grid->model()->rowCount() == 1) << search.StatusText().toStdString();
        const QRect cell = grid->visualRect(grid->model()->index(0, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        ASSERT_FALSE(search.isVisible());
    }
};

} // namespace

// Each kind the quick invoice issues has its code on a new database; a kind left without one (its codes removed)
// takes no other kind's code: Dodaj stays greyed and says what to set up.
TEST_F(NewFirmSales, EachKindIssuesUnderItsOwnCodeAndAKindWithoutOneSaysWhatToSetUp) {
    for (const bool bezKodu : {false, true}) {
        SCOPED_TRACE(bezKodu ? "codes removed" : "new database");
        if (bezKodu)
            db().exec(QStringLiteral("DELETE FROM tslKodyDok WHERE TypDokSprz IN ('FaKor', 'KorPar')"));
        auto w = szybkaFaktura();
        klient(*w, 2);
        rodzaj(*w, "FaVat");
        auto* kod = w->findChild<QComboBox*>(QStringLiteral("listKodDok"));
        EXPECT_EQ(kod->currentData().toInt(), 202);
        for (const char* typ : {"FaKor", "KorPar"}) {
            rodzaj(*w, typ);
            QPushButton* dodaj = w->NavDok()->Frame()->button(navbADD);
            EXPECT_EQ(dodaj->isEnabled(), !bezKodu) << typ;
            if (!bezKodu) {
                EXPECT_EQ(kod->currentData(Qt::UserRole + 3).toString(), QString::fromLatin1(typ));
                continue;
            }
            EXPECT_EQ(kod->currentIndex(), -1) << typ;
            EXPECT_TRUE(dodaj->toolTip().contains(QStringLiteral("nie ma kodu dokumentu")) &&
                        dodaj->toolTip().contains(QStringLiteral("Kody dokumentów")))
                << dodaj->toolTip().toStdString();
            SaveScreenshot(w.get(), QStringLiteral("szybka_faktura_rodzaj_bez_kodu"));
        }
    }
}

// The line shown tells the item's stock as the database holds it when shown: after the sale is saved, and after
// another user's sale.
TEST_F(NewFirmSales, TheLineShowsTheStockTheDatabaseHoldsNow) {
    auto w = szybkaFaktura();
    sprzedaj(*w, QStringLiteral("7"), false);
    auto* info = w->findChild<QLabel*>(QStringLiteral("labDokTransSzczListInfo"));
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->text().endsWith(QStringLiteral("Stan: 93 szt"))) << info->text().toStdString();
    db().execScript(QStringLiteral(R"(
        INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta)
            VALUES ('{WZ-9}', 1, 201, 0, current_date, 2, 'ZŁ');
        INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, WskaznikZmiany,
                                     WybranaDostawaUID)
            VALUES ('{WZ-9-1}', '{WZ-9}', 1, 'KAWA', 2.5, 20, 24.6, '23', 1, '{WZ-9-1}');
    )"));
    RequeryKeepRow(w->PozDataSet()); // as when the window is activated again
    EXPECT_TRUE(info->text().endsWith(QStringLiteral("Stan: 90,5 szt"))) << info->text().toStdString();
}

// An invoice issued through the quick invoice is paid in the payments register by its kind and number; a number that
// finds no document says so.
TEST_F(NewFirmSales, APaymentFindsTheInvoiceByItsNumber) {
    {
        auto fa = szybkaFaktura();
        sprzedaj(*fa, QStringLiteral("5"), true);
    }
    ASSERT_EQ(db().scalar(QStringLiteral("SELECT NrDokumentu FROM tblDokSprzedazy WHERE Typ = 'FaVat'")).toInt(), 1);
    const QString fv = db().scalar(QStringLiteral("SELECT UID FROM tblDokSprzedazy WHERE Typ = 'FaVat'")).toString();
    InstallWplatyWindows();
    TF_tbl_Wplaty w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.NavMain()->BtnClick(navbADD);
    w.NavMain()->BtnClick(navbUPDATE);
    ASSERT_FALSE(w.WplDataSet()->isEditing()) << harness->dialogs.join(u'|').toStdString();
    w.PageCtrl()->setCurrentIndex(1);
    ASSERT_EQ(w.PageCtrl()->currentIndex(), 1);
    TDataSet* s = w.SzczDataSet();
    const struct {
        const char* nr;
        bool found;
    } cases[] = {{"77", false}, {"1", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nr);
        w.NavDetail()->BtnClick(navbADD);
        ASSERT_EQ(s->state(), DataSetState::Insert);
        w.CbTypDok()->setCurrentIndex(w.CbTypDok()->findText(QStringLiteral("Faktura Vat")));
        ASSERT_EQ(w.KodDokSprz(), QStringLiteral("FaVat"));
        w.EdDokNr()->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        QTest::keyClicks(w.EdDokNr(), QString::fromLatin1(c.nr));
        w.EdZaplacono()->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(s->fieldByName(QStringLiteral("UID_DokSprzedazy")).asString(), c.found ? fv : QString());
        if (c.found) {
            EXPECT_EQ(w.LabDokInfo()->text(), QStringLiteral("Piekarnia Kłos"));
            EXPECT_EQ(s->fieldByName(QStringLiteral("Zaplacono")).asCurrency()->toFixed(2), QStringLiteral("123.00"));
        } else {
            EXPECT_EQ(w.EdDokNr()->text(), QStringLiteral("77")) << "the typed number stays to be corrected";
            EXPECT_TRUE(w.LabDokInfo()->text().contains(QStringLiteral("nr 77")))
                << w.LabDokInfo()->text().toStdString();
            SaveScreenshot(&w, QStringLiteral("wplaty_brak_dokumentu"));
            w.NavDetail()->BtnClick(navbCANCEL);
        }
    }
    w.NavDetail()->BtnClick(navbUPDATE);
    ASSERT_FALSE(s->isEditing()) << harness->dialogs.join(u'|').toStdString();
    EXPECT_EQ(w.LabSumaZapl()->text(), QStringLiteral("123,00"));
}

// The invoice picked through "Szukaj" reaches the line: back from the search window the focus enters the number,
// which takes the picked number, and leaving it binds the line to the invoice.
TEST_F(NewFirmSales, AnInvoicePickedThroughTheSearchIsPaid) {
    {
        auto fa = szybkaFaktura();
        sprzedaj(*fa, QStringLiteral("5"), true);
    }
    const QString fv = db().scalar(QStringLiteral("SELECT UID FROM tblDokSprzedazy WHERE Typ = 'FaVat'")).toString();
    harness->MainWindow(true);
    InstallWplatyWindows();
    harness->Search();
    auto* w = qobject_cast<TF_tbl_Wplaty*>(ShowMyForm(QStringLiteral("TF_tbl_Wplaty")));
    ASSERT_NE(w, nullptr);
    harness->active = w;
    w->NavMain()->BtnClick(navbADD);
    w->NavMain()->BtnClick(navbUPDATE);
    ASSERT_FALSE(w->WplDataSet()->isEditing()) << harness->dialogs.join(u'|').toStdString();
    w->PageCtrl()->setCurrentIndex(1);
    w->NavDetail()->BtnClick(navbADD);
    TDataSet* s = w->SzczDataSet();
    ASSERT_EQ(s->state(), DataSetState::Insert);
    w->CbTypDok()->setCurrentIndex(w->CbTypDok()->findText(QStringLiteral("Faktura Vat")));

    pickThroughSearch(w->findChild<QPushButton*>(QStringLiteral("btnDokSprzSearch")));
    QTRY_COMPARE(w->EdDokNr()->text(), QStringLiteral("1"));
    EXPECT_TRUE(w->EdDokNr()->hasFocus());
    QTest::keyClick(w->EdDokNr(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(s->fieldByName(QStringLiteral("UID_DokSprzedazy")).asString(), fv);
    EXPECT_EQ(w->LabDokInfo()->text(), QStringLiteral("Piekarnia Kłos"));
}

// The receivables window takes the client picked through "Szukaj": back from the search window the focus enters the
// client's number, which takes the pick, and leaving it lists what the client owes.
TEST_F(NewFirmSales, TheReceivablesTakeTheClientPickedThroughTheSearch) {
    {
        auto fa = szybkaFaktura();
        sprzedaj(*fa, QStringLiteral("5"), true);
    }
    harness->MainWindow(true);
    InstallWplatyWindows();
    harness->Search();
    PokazNaleznosci(1, 1, 0);
    auto* w = qobject_cast<TF_Naleznosci*>(FindOpenForm(QStringLiteral("TF_Naleznosci")));
    ASSERT_NE(w, nullptr);
    harness->active = w;
    pickThroughSearch(w->findChild<QPushButton*>(QStringLiteral("btn_IDplatnik")), QStringLiteral("IDOdbiorcy"),
                      QStringLiteral("2"));
    QTRY_COMPARE(w->EdIdOdbiorcy()->text(), QStringLiteral("2"));
    EXPECT_TRUE(w->EdIdOdbiorcy()->hasFocus());
    QTest::keyClick(w->EdIdOdbiorcy(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(w->LabNazwa()->text(), QStringLiteral("Piekarnia Kłos"));
    EXPECT_EQ(w->Lista()->recordCount(), 1) << harness->dialogs.join(u'|').toStdString();
}

// A correction of a new firm's invoice made in "Dokumenty magazynowe": the correction code's header names the
// corrected document, "Szukaj" finds the client's invoice, "pobierz znaleziony" takes it, and once the header is
// saved "Pozycje do korekty" lists the invoice's lines to correct.
TEST_F(NewFirmSales, ACorrectionIsMadeInTheStockDocumentsWindow) {
    const QString fv = faktura();
    auto w = naglowekKorekty();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->DokDataSet()->fieldByName(QStringLiteral("DokSprz_UID")).asString(), fv);
    ASSERT_TRUE(w->JestKorekta());
    // Saved, "Pozycje do korekty" of the options menu is offered and lists what the invoice sold.
    w->pmenuDTSZOptionsPopup();
    QAction* pozycje = w->OpcjeMenu()->findChild<QAction*>(QStringLiteral("miPozycjeDoKorekty"));
    ASSERT_NE(pozycje, nullptr);
    ASSERT_TRUE(pozycje->isEnabled());
    if (!FindOpenForm(QStringLiteral("TF_SelectPozKor")))
        pozycje->trigger();
    QTRY_VERIFY(FindOpenForm(QStringLiteral("TF_SelectPozKor")) != nullptr);
    auto* poz = qobject_cast<TF_SelectPozKor*>(FindOpenForm(QStringLiteral("TF_SelectPozKor")));
    ASSERT_NE(poz, nullptr);
    QTRY_COMPARE(poz->Lista()->topLevelItemCount(), 1);
    EXPECT_EQ(poz->Lista()->topLevelItem(0)->text(1), QStringLiteral("Kawa mielona"));
    QStringList naglowki;
    for (int c = 0; c < poz->Lista()->columnCount(); ++c)
        if (!poz->Lista()->isColumnHidden(c))
            naglowki << poz->Lista()->headerItem()->text(c);
    EXPECT_EQ(naglowki, (QStringList{QStringLiteral("Wybierz"), QStringLiteral("Nazwa"), QStringLiteral("Indeks"),
                                     QStringLiteral("Cena"), QStringLiteral("Ilość"), QStringLiteral("Magazyn"),
                                     QStringLiteral("Ilość brutto")}));
    SaveScreenshot(poz, QStringLiteral("nowa_firma_pozycje_do_korekty"));
    CloseMyForm(poz);
}

// One coffee of the five invoiced comes back, corrected once through "Pozycje do korekty" (the invoice's line taken
// from 5 to 4) and once by a line typed into the correction (-1, at the price the invoice sold it): each on a new
// firm of its own, both lower the bill by 20,00 + 4,60 = 24,60 and put the coffee back into stock, and the register,
// the receivables and the stock agree to the grosz: 5 x 20,00 = 100,00 + 23,00 = 123,00 invoiced, 80,00 / 98,40
// left, 100 - 5 + 1 = 96 in stock.
TEST_F(NewFirmSales, AReturnedUnitIsCorrectedThroughThePicker) {
    zwrot(false);
}

TEST_F(NewFirmSales, AReturnedUnitIsCorrectedByALineTypedIntoTheCorrection) {
    zwrot(true);
}
