// The own-orders window and the picker's receipt and production-order modes as widgets against the real server: a
// new order typed with its supplier's terms and a line priced from the last purchase, the "usuń" link, archiving,
// the receipt from an own order and production-order items written into the stock window's document.
#include "FU_DBNav.h"
#include "FU_MDI.h"
#include "FU_SelectPozDoDok.h"
#include "FU_SelectPozDoZam.h"
#include "FU_ZamowieniaWlasne.h"
#include "OrdersWindowsFixture.h"
#include "ProgramHarness.h"
#include "U_Globals.h"
#include "U_OrdersWindows.h"
#include "U_WinManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <initializer_list>

using namespace kalvero;
using namespace kalvero::test;

class OwnOrdersWindows : public OrdersWindowsTest {
protected:
    // Own order {ZW-1} to supplier 1: 10 A at 4.00 with 4 received (before documents were counted into orders, so by
    // no document), 8 C at 2.50 with nothing received (no figure).
    void start() { start(params()); }
    void start(const ConnectParams& login) {
        WriteRealisedFigures(db(), QStringLiteral(R"(
            UPDATE tblKlienci SET SposobZaplaty = 'przelew', IloscDniDoZaplaty = 21 WHERE IDOdbiorcy = 1;
            INSERT INTO tblZamowieniaWlasne (UID, IDDostawcy, NrMagDostawy, DataZam, DataDost, SposobZaplaty,
                                             TerminZaplaty)
                VALUES ('{ZW-1}', 1, 1, current_date, current_date, 'przelew', current_date + 14);
            INSERT INTO tblZamowieniaWlasneSzcz (UID, UIDMain, WK, Indeks, IlZam, IlZreal, ZrealizowanoBO, VAT,
                                                 CenaReal, Aktualizacja)
                VALUES ('{ZW-1-A}', '{ZW-1}', 1, 'A', 10, 4, 4, '23', 4.00, localtimestamp - interval '1 minute'),
                       ('{ZW-1-C}', '{ZW-1}', 1, 'C', 8, NULL, 0, '8', 2.50, localtimestamp);
        )"));
        OrdersWindowsTest::start(login);
    }
    // The program started for a purchaser holding only the own-orders right, in warehouses `magazyny`, with the main
    // window's menu set for that login.
    void startZakupy(std::initializer_list<int> magazyny) {
        const QString role = createLogin(QStringLiteral("zakupy"), QStringLiteral("Haslo-1"));
        for (const int m : magazyny)
            db().exec(QStringLiteral("INSERT INTO toolSysMagUz (IDMod, Login, Nr_mag) VALUES (-1, ?, ?)"), {role, m});
        db().exec(QStringLiteral("INSERT INTO toolSysMenuUz (IDMod, Login, Name, Typ) "
                                 "VALUES (-1, ?, 'miTB_ZamowieniaWlasne', 1)"),
                  {role});
        start(loginParams(role, QStringLiteral("Haslo-1")));
        harness->MainWindow(true);
        F_MDI->SetMenuForLogin(-1, role);
    }
    QString przyjeto(const QString& uid) {
        return db()
            .scalar(QStringLiteral("SELECT trim_scale(coalesce(IlZreal, 0))::text FROM tblZamowieniaWlasneSzcz "
                                   "WHERE UID = ?"),
                    {uid})
            .toString();
    }
};

TEST_F(OwnOrdersWindows, ANewOrderTakesTheSupplierTermsAndALineItsLastPurchasePrice) {
    start();
    auto* w = new Tf_ZamowieniaWlasne;
    show(w);
    ASSERT_EQ(w->ZamWlDataSet()->recordCount(), 1);
    EXPECT_EQ(w->ZamWlUID(), QStringLiteral("{ZW-1}"));
    EXPECT_EQ(w->TerminDni()->text(), QStringLiteral("14"));
    EXPECT_EQ(w->Strony()->tabText(1), QStringLiteral("Szczegóły (pozycji: 2)"));
    EXPECT_EQ(w->ZamWlDataSet()->fieldByName(QStringLiteral("Firma")).asString(), QStringLiteral("Hurtownia Łąka"));
    EXPECT_EQ(w->ZamWlDataSet()->fieldByName(QStringLiteral("WartoscZam")).asCurrency()->toFixed(2),
              QStringLiteral("60.00"));
    SaveScreenshot(w, QStringLiteral("zamowienia_wlasne"));
    w->StronyNaglowka()->setCurrentIndex(1);
    EXPECT_TRUE(w->PanGenerowanie()->isVisible()) << "the generator in browse mode";
    SaveScreenshot(w, QStringLiteral("zamowienia_wlasne_edycja"));

    // A new order: the supplier brings its payment method and days; the payment date follows the delivery date.
    w->NavMain()->BtnClick(navbADD);
    ASSERT_TRUE(w->ZamWlDataSet()->isEditing());
    EXPECT_EQ(w->StronyNaglowka()->currentIndex(), 1);
    EXPECT_FALSE(w->PanGenerowanie()->isVisible());
    TDataSet* z = w->ZamWlDataSet();
    EXPECT_EQ(z->fieldByName(QStringLiteral("DataDost")).asDate(), day(3, 10));
    // An unknown supplier typed is not taken: it stays typed, and the user is told why.
    auto* dostawca = w->findChild<QLineEdit*>(QStringLiteral("edIdDostawcy"));
    ASSERT_NE(dostawca, nullptr);
    harness->dialogs.clear();
    dostawca->setFocus();
    QTest::keyClicks(dostawca, QStringLiteral("77"));
    QTest::keyClick(dostawca, Qt::Key_Tab);
    EXPECT_TRUE(z->fieldByName(QStringLiteral("IDDostawcy")).isNull()) << "unknown supplier";
    EXPECT_EQ(dostawca->text(), QStringLiteral("77"));
    EXPECT_EQ(harness->dialogs,
              QStringList{QStringLiteral("Pole \"ID dostawcy\": podany dostawca (nr 77) nie istnieje")});
    z->fieldByName(QStringLiteral("IDDostawcy")).setValue(QStringLiteral("1"));
    w->SprawdzDostawce();
    EXPECT_EQ(z->fieldByName(QStringLiteral("SposobZaplaty")).asString(), QStringLiteral("przelew"));
    EXPECT_EQ(z->fieldByName(QStringLiteral("TerminZaplaty")).asDate(), day(3, 31));
    EXPECT_EQ(w->TerminDni()->text(), QStringLiteral("21"));
    // A line while the header is edited is refused.
    w->NavDetail()->BtnClick(navbADD);
    EXPECT_FALSE(w->SzczDataSet()->isEditing());
    w->NavMain()->BtnClick(navbUPDATE);
    ASSERT_FALSE(z->isEditing());
    ASSERT_EQ(z->recordCount(), 2);
    const QString nowy = w->ZamWlUID();
    EXPECT_NE(nowy, QStringLiteral("{ZW-1}")) << "the newest order first";

    w->Strony()->setCurrentIndex(1);
    EXPECT_EQ(w->Strony()->tabText(1), QStringLiteral("Szczegóły (brak pozycji)"));
    TDataSet* s = w->SzczDataSet();
    w->NavDetail()->BtnClick(navbADD);
    ASSERT_TRUE(s->isEditing());
    s->fieldByName(QStringLiteral("Indeks")).setValue(QStringLiteral("A"));
    w->SprawdzIndeks();
    EXPECT_EQ(s->fieldByName(QStringLiteral("VAT")).asString(), QStringLiteral("23"));
    EXPECT_EQ(s->fieldByName(QStringLiteral("CenaReal")).asCurrency()->toFixed(2), QStringLiteral("5.00"));
    s->fieldByName(QStringLiteral("IlZam")).setValue(QStringLiteral("12"));
    w->NavDetail()->BtnClick(navbUPDATE);
    ASSERT_FALSE(s->isEditing());
    EXPECT_EQ(w->Strony()->tabText(1), QStringLiteral("Szczegóły (pozycji: 1)")) << "the saved line is counted";
    w->PobierzPozycje();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT trim_scale(IlZam)::text || '@' || trim_scale(CenaReal)::text "
                                         "FROM tblZamowieniaWlasneSzcz WHERE UIDMain = ?"),
                          {nowy})
                  .toString(),
              QStringLiteral("12@5"));
    EXPECT_EQ(w->Strony()->tabText(1), QStringLiteral("Szczegóły (pozycji: 1)"));
    delete w;
}

TEST_F(OwnOrdersWindows, TheDeleteLinkArchiveAndGeneratorNeedAnOrder) {
    start();
    auto* w = new Tf_ZamowieniaWlasne;
    show(w);
    w->Strony()->setCurrentIndex(1);
    w->GridDetail()->setCurrentIndex(w->GridDetail()->model()->index(1, 2));
    QApplication::processEvents();
    EXPECT_TRUE(w->LinkUsun()->isVisible());
    EXPECT_EQ(w->LinkUsun()->text(), QStringLiteral("usuń"));
    SaveScreenshot(w, QStringLiteral("zamowienia_wlasne_pozycje"));
    w->UsunPozycje();
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT string_agg(Indeks::text, ',') FROM tblZamowieniaWlasneSzcz")).toString(),
        QStringLiteral("A"));
    EXPECT_EQ(w->Strony()->tabText(1), QStringLiteral("Szczegóły (pozycji: 1)"));

    // Not received in full: stays; received: goes to the archive and off the list.
    w->ArchiwizujZrealizowane();
    EXPECT_EQ(w->ZamWlDataSet()->recordCount(), 1);
    asEngine(QStringLiteral("UPDATE tblZamowieniaWlasneSzcz SET IlZreal = IlZam"));
    w->ArchiwizujZrealizowane();
    EXPECT_EQ(w->ZamWlDataSet()->recordCount(), 0);
    w->CbArchiwalne()->setChecked(true);
    EXPECT_EQ(w->ZamWlDataSet()->recordCount(), 1);
    w->CbArchiwalne()->setChecked(false);
    w->Generuj();
    w->WygenerujPZ();
    EXPECT_EQ(harness->dialogs.join('|'), QStringLiteral("Brak prawidowego identyfikatora zamówienia|Brak "
                                                         "prawidowego identyfikatora zamówienia"));
    delete w;
}

TEST_F(OwnOrdersWindows, TheReceiptFromAnOwnOrderWritesBackAndTheListFollows) {
    start();
    harness->MainWindow(true);
    auto* z = qobject_cast<Tf_ZamowieniaWlasne*>(ShowMyForm(QStringLiteral("Tf_ZamowieniaWlasne")));
    ASSERT_TRUE(z);
    z->WygenerujPZ();
    auto* w = qobject_cast<TF_SelectPozDoDok*>(FindOpenForm(QStringLiteral("TF_SelectPozDoDok")));
    ASSERT_TRUE(w);
    show(w, 900, 360);
    EXPECT_EQ(w->Tryb(), 0);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(w->BtnZapisz()->isEnabled());
    EXPECT_EQ(w->KodDok()->currentData().toInt(), 101);
    ASSERT_EQ(w->Grid()->rowCount(), 2);
    const int il = w->Kolumna(QStringLiteral("DoPrzyjecia"));
    EXPECT_EQ(w->Grid()->horizontalHeaderItem(il)->text(), QStringLiteral("Do przyjęcia"));
    EXPECT_EQ(w->Grid()->item(0, il)->text(), QStringLiteral("6,000"));
    EXPECT_EQ(w->Grid()->item(1, il)->text(), QStringLiteral("8,000"));
    EXPECT_EQ(w->Grid()->item(1, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(w->Kolumna(QStringLiteral("Stan")), -1);
    SaveScreenshot(w, QStringLiteral("pozycje_do_pz"));
    w->Grid()->item(1, il)->setText(QStringLiteral("3,5"));
    ASSERT_TRUE(w->Zapisz());
    EXPECT_EQ(pokazany, w->DokUID() + QStringLiteral("+101"));
    EXPECT_EQ(przyjeto(QStringLiteral("{ZW-1-A}")), QStringLiteral("10"));
    EXPECT_EQ(przyjeto(QStringLiteral("{ZW-1-C}")), QStringLiteral("3.5"));
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("C")), QStringLiteral("3.5"));
    EXPECT_EQ(z->ZamWlDataSet()->fieldByName(QStringLiteral("DoZreal")).asCurrency()->toFixed(3),
              QStringLiteral("4.500"));
}

TEST_F(OwnOrdersWindows, ProductionOrderItemsGoIntoTheCallersDocument) {
    start();
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslNryZlecen (UID, NrMag, NrZlecenia, Nazwa, DataRozpoczecia, IDOdbiorcy, Waluta) VALUES
            ('{ZL-1}', 1, 'ZL/1', 'Szafy', current_date, 5, 'ZŁ'), ('{ZL-2}', 1, 'ZL/2', 'Stoły', current_date, 5, 'ZŁ');
        INSERT INTO tslNryZlecenSzcz (UID_MainTab, WK, Indeks, Ilosc, Cena) VALUES
            ('{ZL-1}', 1, 'A', 5, 7.00), ('{ZL-1}', 1, 'B', 3, 2.00), ('{ZL-2}', 1, 'C', 2, 1.00);
    )"));
    receipt(1, day(1, 3).toString(Qt::ISODate), QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("C"));
    const QString wz = doc(1, 201, day(3, 10).toString(Qt::ISODate));
    auto* w = new TF_SelectPozDoDok;
    show(w, 900, 360);
    w->UstawZlecenie(wz, 2, 5, QStringLiteral("ZL/1"));
    ASSERT_EQ(w->Grid()->rowCount(), 2);
    const int il = w->Kolumna(QStringLiteral("DoPrzyjecia"));
    EXPECT_EQ(w->Grid()->horizontalHeaderItem(il)->text(), QStringLiteral("Do wydania"));
    EXPECT_EQ(w->Grid()->item(0, w->Kolumna(QStringLiteral("Waluta")))->text(), QStringLiteral("ZŁ"));
    w->CbAktywneZlec()->setChecked(true);
    EXPECT_TRUE(w->EdNrZlecenia()->text().isEmpty());
    EXPECT_FALSE(w->EdNrZlecenia()->isEnabled());
    ASSERT_EQ(w->Grid()->rowCount(), 3);
    SaveScreenshot(w, QStringLiteral("pozycje_zlecenia"));
    // B has no stock: nothing is written and the picker says which line.
    EXPECT_FALSE(w->Zapisz());
    EXPECT_TRUE(harness->dialogs.join('|').contains(QStringLiteral("Pozycja B")))
        << harness->dialogs.join('|').toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzcz WHERE UID_MainTab = ?"), {wz}).toInt(),
              0);
    w->Grid()->item(1, 0)->setCheckState(Qt::Unchecked);
    ASSERT_TRUE(w->Zapisz());
    EXPECT_EQ(pokazany, wz + QStringLiteral("/201"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT string_agg(Indeks || ':' || trim_scale(IloscBrutto) || ':' || "
                                         "NrZlecenia, ',' ORDER BY Indeks) FROM tblDokTransSzcz WHERE UID_MainTab = ?"),
                          {wz})
                  .toString(),
              QStringLiteral("A:5:ZL/1,C:2:ZL/2"));
    delete w;
}

// A production-order item typed with a quantity of nothing or a price below 0: the picker shows the database's
// reason naming the line and nothing is written.
TEST_F(OwnOrdersWindows, ProductionOrderItemsOfNothingOrBelowZeroAreRefusedWithTheReason) {
    start();
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslNryZlecen (UID, NrMag, NrZlecenia, Nazwa, DataRozpoczecia, IDOdbiorcy, Waluta) VALUES
            ('{ZL-1}', 1, 'ZL/1', 'Szafy', current_date, 5, 'ZŁ');
        INSERT INTO tslNryZlecenSzcz (UID_MainTab, WK, Indeks, Ilosc, Cena) VALUES ('{ZL-1}', 1, 'A', 5, 7.00);
    )"));
    const QString wz = doc(1, 201, day(3, 10).toString(Qt::ISODate));
    const struct {
        const char* ilosc;
        const char* cena;
        const char* powod;
    } cases[] = {{"0,0001", "7,00", "Pozycja A: nieprawidłowa ilość 0,0001"},
                 {"1", "-2", "Pozycja A: nieprawidłowa cena -2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.powod);
        auto* w = new TF_SelectPozDoDok;
        show(w, 900, 360);
        w->UstawZlecenie(wz, 2, 5, QStringLiteral("ZL/1"));
        ASSERT_EQ(w->Grid()->rowCount(), 1);
        w->Grid()->item(0, 0)->setCheckState(Qt::Checked);
        w->Grid()->item(0, w->Kolumna(QStringLiteral("DoPrzyjecia")))->setText(QString::fromLatin1(c.ilosc));
        w->Grid()->item(0, w->Kolumna(QStringLiteral("CenaReal")))->setText(QString::fromLatin1(c.cena));
        harness->dialogs.clear();
        EXPECT_FALSE(w->Zapisz());
        EXPECT_TRUE(harness->dialogs.join('|').contains(QStringLiteral("Nie udało się dopisać pozycji zlecenia")));
        EXPECT_TRUE(harness->dialogs.join('|').contains(QString::fromUtf8(c.powod)))
            << harness->dialogs.join('|').toStdString();
        EXPECT_EQ(
            db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzcz WHERE UID_MainTab = ?"), {wz}).toInt(), 0);
        delete w;
    }
}

// The materials list of a customer order orders its ticked rows from their suppliers: a row without one refuses the
// whole, named; then one own order, shown in the own-orders window.
TEST_F(OwnOrdersWindows, TheMaterialsListOrdersTickedRowsFromTheirSuppliers) {
    start();
    harness->MainWindow();
    auto* w = new TF_SelectPozDoZam;
    show(w, 900, 360);
    w->UstawZamowienie(zamowienieUID(), 7);
    auto* btn = w->findChild<QPushButton*>(QStringLiteral("btnZamowienie"));
    ASSERT_TRUE(btn && btn->isEnabled());
    QStringList wiersze;
    for (int r = 0; r < w->Grid()->rowCount(); ++r)
        wiersze << w->Grid()->item(r, 3)->text() + QLatin1Char(':') + w->Grid()->item(r, 8)->text() +
                       (w->Grid()->item(r, 0)->checkState() == Qt::Checked ? QStringLiteral("+") : QStringLiteral("-"));
    ASSERT_EQ(wiersze, (QStringList{QStringLiteral("A:1+"), QStringLiteral("B:0+")}));
    const QString zamowienia = QStringLiteral("SELECT count(*) FROM tblZamowieniaWlasneSzcz WHERE NrZam = 7");
    btn->click();
    EXPECT_TRUE(harness->dialogs.join('|').contains(QStringLiteral("Brak dostawcy dla: B")))
        << harness->dialogs.join('|').toStdString();
    EXPECT_EQ(db().scalar(zamowienia).toInt(), 0);
    w->Grid()->item(1, 0)->setCheckState(Qt::Unchecked);
    btn->click();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT string_agg(Indeks || ':' || trim_scale(IlZam), ',') FROM "
                                         "tblZamowieniaWlasneSzcz WHERE NrZam = 7"))
                  .toString(),
              QStringLiteral("A:10"));
    auto* z = qobject_cast<Tf_ZamowieniaWlasne*>(FindOpenForm(QStringLiteral("Tf_ZamowieniaWlasne")));
    ASSERT_TRUE(z);
    EXPECT_EQ(z->ZamWlDataSet()->recordCount(), 2);
    delete w;
}

// The picker has no right of its own: a login holding only the own-orders right makes the receipt from its window,
// while the customer-order mode stays closed to it.
TEST_F(OwnOrdersWindows, APurchaserWithOnlyTheOwnOrdersRightMakesTheReceipt) {
    startZakupy({1});
    ASSERT_FALSE(G().IsSysAdmin);
    EXPECT_EQ(ShowMyForm(QStringLiteral("TF_tbl_Zamowienia")), nullptr);
    auto* z = qobject_cast<Tf_ZamowieniaWlasne*>(ShowMyForm(QStringLiteral("Tf_ZamowieniaWlasne")));
    ASSERT_TRUE(z);
    z->WygenerujPZ();
    auto* w = qobject_cast<TF_SelectPozDoDok*>(FindOpenForm(QStringLiteral("TF_SelectPozDoDok")));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Tryb(), 0);
    EXPECT_EQ(w->AccessLevel(), AccessFull);
    ASSERT_EQ(w->Grid()->rowCount(), 2);
    SaveScreenshot(w, QStringLiteral("pozycje_do_pz_prawo_zamowien_wlasnych"));
    EXPECT_TRUE(w->BtnZapisz()->isEnabled());
    ASSERT_TRUE(w->Zapisz()) << harness->dialogs.join('|').toStdString();
    EXPECT_EQ(przyjeto(QStringLiteral("{ZW-1-C}")), QStringLiteral("8"));
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("C")), QStringLiteral("8"));
    QTRY_VERIFY(!IsFormOpen(QStringLiteral("TF_SelectPozDoDok")));

    // With the own-orders right read-only the lines show and nothing is written.
    F_MDI->menuItem(QStringLiteral("miTB_ZamowieniaWlasne"))->setProperty("Tag", AccessReadOnly);
    auto* p = qobject_cast<TF_SelectPozDoDok*>(ShowMyForm(QStringLiteral("TF_SelectPozDoDok")));
    ASSERT_TRUE(p);
    p->UstawZamowienieWlasne(QStringLiteral("{ZW-1}"), 1, 1, 1);
    ASSERT_GT(p->Grid()->rowCount(), 0);
    EXPECT_FALSE(p->BtnZapisz()->isEnabled());
    SaveScreenshot(p, QStringLiteral("pozycje_do_pz_tylko_odczyt"));
    const int dokumenty = db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTrans")).toInt();
    EXPECT_FALSE(p->Zapisz());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTrans")).toInt(), dokumenty);

    // The customer-order mode asks for the customer-orders right, which this login lacks: the picker closes.
    p->UstawZamowienie(QStringLiteral("{Z-1}"), 1, 1, 1, QString(), QDate(), QDate());
    EXPECT_EQ(p->Grid()->rowCount(), 0);
    QTRY_VERIFY(!IsFormOpen(QStringLiteral("TF_SelectPozDoDok")));
}

// What was received of an own order's line is the engine's count of the receipts from the order: the line's
// "Zrealizowano" box shows it to a purchaser and takes no typing (the database refuses any edit of it but the
// engine's), a line edited and saved keeps it, and after a receipt from the order the box shows the new count.
TEST_F(OwnOrdersWindows, TheReceivedBoxShowsWhatTheEngineCountedAndOffersNoEdit) {
    startZakupy({1});
    auto* z = qobject_cast<Tf_ZamowieniaWlasne*>(ShowMyForm(QStringLiteral("Tf_ZamowieniaWlasne")));
    ASSERT_TRUE(z);
    z->Strony()->setCurrentIndex(1);
    auto* box = z->findChild<QLineEdit*>(QStringLiteral("edIlZreal"));
    ASSERT_TRUE(box);
    TDataSet* s = z->SzczDataSet();
    ASSERT_TRUE(s->locate({QStringLiteral("UID")}, {QStringLiteral("{ZW-1-A}")}));
    QTRY_COMPARE(Currency::tryParse(box->text().replace(u',', u'.')).value_or(Currency()).toFixed(3),
                 QStringLiteral("4.000"));
    EXPECT_TRUE(box->isReadOnly());

    // Edited: the box takes no typing, and the line saves with what the engine counted.
    z->NavDetail()->BtnClick(navbEDIT);
    ASSERT_TRUE(s->isEditing());
    const QString przed = box->text();
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("9"));
    EXPECT_EQ(box->text(), przed);
    z->StronyPozycji()->setCurrentIndex(1);
    SaveScreenshot(z, QStringLiteral("zamowienia_wlasne_zrealizowano"));
    s->fieldByName(QStringLiteral("IlZam")).setValue(QStringLiteral("12"));
    z->NavDetail()->BtnClick(navbUPDATE);
    EXPECT_FALSE(s->isEditing()) << harness->dialogs.join('|').toStdString();
    EXPECT_TRUE(harness->dialogs.isEmpty()) << harness->dialogs.join('|').toStdString();
    EXPECT_EQ(przyjeto(QStringLiteral("{ZW-1-A}")), QStringLiteral("4"));

    // A receipt of the rest: the box shows the engine's new count.
    z->WygenerujPZ();
    auto* w = qobject_cast<TF_SelectPozDoDok*>(FindOpenForm(QStringLiteral("TF_SelectPozDoDok")));
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->Zapisz()) << harness->dialogs.join('|').toStdString();
    EXPECT_EQ(przyjeto(QStringLiteral("{ZW-1-A}")), QStringLiteral("12"));
    z->PobierzPozycje();
    ASSERT_TRUE(s->locate({QStringLiteral("UID")}, {QStringLiteral("{ZW-1-A}")}));
    QTRY_COMPARE(Currency::tryParse(box->text().replace(u',', u'.')).value_or(Currency()).toFixed(3),
                 QStringLiteral("12.000"));
}

class OwnOrdersWindowsByWriter : public OwnOrdersWindows, public ::testing::WithParamInterface<Writer> {};

// An own order received from keeps its delivery warehouse, where its receipts count: the box changed and the order
// saved is refused naming the order in the program's words alone, the order stays in editing with what was chosen,
// and the database keeps the warehouse and what was received; cancelled, the box shows the warehouse kept. Whoever
// logs in: a purchaser, the login that made the database or another server administrator.
TEST_P(OwnOrdersWindowsByWriter, TheDeliveryWarehouseOfAnOrderReceivedFromIsKept) {
    if (GetParam() == Writer::Clerk) {
        startZakupy({1, 4});
    } else {
        start(writerParams(GetParam()));
        harness->MainWindow(true);
    }
    auto* z = qobject_cast<Tf_ZamowieniaWlasne*>(ShowMyForm(QStringLiteral("Tf_ZamowieniaWlasne")));
    ASSERT_TRUE(z);
    z->WygenerujPZ();
    auto* w = qobject_cast<TF_SelectPozDoDok*>(FindOpenForm(QStringLiteral("TF_SelectPozDoDok")));
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->Zapisz()) << harness->dialogs.join('|').toStdString();
    QTRY_VERIFY(!IsFormOpen(QStringLiteral("TF_SelectPozDoDok")));
    ASSERT_EQ(przyjeto(QStringLiteral("{ZW-1-A}")), QStringLiteral("10"));

    z->PobierzZamowieniaWlasne();
    z->NavMain()->BtnClick(navbEDIT);
    ASSERT_TRUE(z->ZamWlDataSet()->isEditing());
    auto* mag = z->findChild<QComboBox*>(QStringLiteral("listMagazyn"));
    ASSERT_TRUE(mag);
    const int czwarty = mag->findData(4);
    ASSERT_GE(czwarty, 0);
    mag->setCurrentIndex(czwarty);
    emit mag->activated(czwarty);
    harness->dialogs.clear();
    z->NavMain()->BtnClick(navbUPDATE);
    ASSERT_EQ(harness->dialogs.size(), 1);
    EXPECT_EQ(harness->dialogs.first(),
              QStringLiteral("Zamówienie własne nr %1 jest już realizowane: nie można zmienić jego magazynu dostawy "
                             "ani identyfikatora.")
                  .arg(db().scalar(QStringLiteral("SELECT Nr FROM tblZamowieniaWlasne WHERE UID = '{ZW-1}'")).toInt()));
    EXPECT_TRUE(z->ZamWlDataSet()->isEditing());
    EXPECT_EQ(mag->currentData().toInt(), 4);
    SaveScreenshot(z, QStringLiteral("zamowienia_wlasne_magazyn_realizowanego"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT NrMagDostawy FROM tblZamowieniaWlasne WHERE UID = '{ZW-1}'")).toInt(),
              1);
    EXPECT_EQ(przyjeto(QStringLiteral("{ZW-1-A}")), QStringLiteral("10"));

    z->NavMain()->BtnClick(navbCANCEL);
    EXPECT_FALSE(z->ZamWlDataSet()->isEditing());
    EXPECT_EQ(mag->currentData().toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(EveryLogin, OwnOrdersWindowsByWriter,
                         ::testing::Values(Writer::Clerk, Writer::Maker, Writer::Superuser), WriterName);
