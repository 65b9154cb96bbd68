// The customer-order windows as widgets against the real server: the list with its filters, a line typed with the
// net and gross prices in step and the totals to the grosz, and the issue picker's proposal and save.
#include "FU_DBNav.h"
#include "FU_PP_ZamToZlec.h"
#include "FU_SelectPozDoDok.h"
#include "FU_ZmianaAutonumeru.h"
#include "FU_tbl_Zamowienia.h"
#include "OrdersWindowsFixture.h"
#include "ProgramHarness.h"
#include "TypedDates.h"
#include "U_Globals.h"
#include "U_IndeksSzukaj.h"
#include "U_OrdersWindows.h"
#include "U_ProductionWindows.h"
#include "U_RegPrefs.h"
#include "U_SysVars.h"
#include "U_WinManager.h"
#include "U_ZamowieniaDb.h"
#include "ZorvEditors.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace kalvero;
using namespace kalvero::test;

using OrdersWindows = OrdersWindowsTest;

// The realisation date beside the order's term is typed as every date of the program and sets the term in days;
// other text is refused naming the caption beside it, stays typed, and the term stays as it was.
TEST_F(OrdersWindows, TheRealisationDateTakesTypedDatesAndRefusesOtherText) {
    db().exec(QStringLiteral("UPDATE tblZamowienia SET Data = '2026-12-01' WHERE UID = ?"), {zamowienieUID()});
    start();
    auto* w = new TF_tbl_Zamowienia;
    show(w);
    w->EdIdOdbiorcy()->setText(QStringLiteral("5"));
    emit w->EdIdOdbiorcy()->editingFinished();
    ASSERT_EQ(w->ZamUID(), zamowienieUID());
    auto* data = w->findChild<QLineEdit*>(QStringLiteral("meTerminRealizacji"));
    ASSERT_NE(data, nullptr);
    TDataSet* zam = w->ZamDataSet();
    zam->edit();
    const auto termin = [zam] { return zam->fieldByName(QStringLiteral("TerminRealizacji")).asInteger(); };
    CheckTypedDates(
        data, QStringLiteral("Data realizacji"), harness->dialogs,
        [&](const char* typed, QDate read) { EXPECT_EQ(termin(), QDate(2026, 12, 1).daysTo(read)) << typed; },
        [&](const char* bad) { EXPECT_EQ(termin(), 19) << bad; });
    zam->cancel();
    delete w;
}

TEST_F(OrdersWindows, TheListFiltersAndALineKeepsPricesAndTotalsInStep) {
    db().exec(QStringLiteral("INSERT INTO tblZamowienia (UID, Nr, IDOdbiorcy, Data, Dok_NrMag, Status) VALUES "
                             "('{ZAM-Z}', 8, 1, current_date, 1, 3), ('{ZAM-K}', 9, 1, current_date, 1, 1)"));
    start();
    auto* w = new TF_tbl_Zamowienia;
    show(w);
    ASSERT_EQ(w->CbStanList()->count(), 6);
    EXPECT_EQ(w->CbStanList()->currentText(), QStringLiteral("Oczekujące"));
    EXPECT_EQ(w->ZamDataSet()->recordCount(), 2) << "waiting orders only";
    w->EdIdOdbiorcy()->setText(QStringLiteral("5"));
    emit w->EdIdOdbiorcy()->editingFinished();
    EXPECT_EQ(w->FiltrIDOdbiorcy(), 5);
    EXPECT_EQ(w->LabFirma()->text(), QStringLiteral("Sklep Kłos"));
    ASSERT_EQ(w->ZamDataSet()->recordCount(), 1);
    EXPECT_EQ(w->ZamUID(), zamowienieUID());
    // 10 A at 12.50 and 5 B at 6.00, both at 23%.
    EXPECT_EQ(w->Podsumowanie(0)->text(), QStringLiteral("155,00"));
    EXPECT_EQ(w->Podsumowanie(1)->text(), QStringLiteral("35,65"));
    EXPECT_EQ(w->Podsumowanie(2)->text(), QStringLiteral("190,65"));

    // A new line: numbered after the last, gross from net and net from gross at the item's rate.
    w->Strony()->setCurrentIndex(1);
    TDataSet* s = w->SzczDataSet();
    s->append();
    EXPECT_EQ(s->fieldByName(QStringLiteral("PozZam")).asString(), QStringLiteral("0003"));
    EXPECT_EQ(s->fieldByName(QStringLiteral("DataReal")).asDate(),
              db().scalar(QStringLiteral("SELECT current_date + 14")).toDate());
    s->fieldByName(QStringLiteral("WK")).setValue(1);
    // The item found by its code through the item box's search; its price from the client's price list.
    db().exec(QStringLiteral(
        "INSERT INTO tblCennik (Typ, WK, Indeks, IDOdbiorcy, WazneOd, CenaZbytuNetto) VALUES "
        "('Dla klienta', 1, 'C', 5, '2000-01-01', 9.50), ('Centralny', 1, 'C', NULL, '2000-01-01', 11)"));
    EXPECT_EQ(w->SzukajIndeksu()->Szukaj(QStringLiteral("C")), 1);
    EXPECT_EQ(s->fieldByName(QStringLiteral("Indeks")).asString(), QStringLiteral("C"));
    EXPECT_EQ(s->fieldByName(QStringLiteral("CenaZbytuNetto")).asCurrency()->toFixed(2), QStringLiteral("9.50"));
    EXPECT_EQ(w->LabStanFakt()->text(), QStringLiteral("0,000"));
    s->fieldByName(QStringLiteral("IloscZamawiana")).setValue(QStringLiteral("3"));
    s->fieldByName(QStringLiteral("CenaZbytuBrutto")).setValue(QStringLiteral("10.80"));
    EXPECT_EQ(s->fieldByName(QStringLiteral("CenaZbytuNetto")).asCurrency()->toFixed(2), QStringLiteral("10.00"));
    s->fieldByName(QStringLiteral("CenaZbytuNetto")).setValue(QStringLiteral("3.33"));
    EXPECT_EQ(s->fieldByName(QStringLiteral("CenaZbytuBrutto")).asCurrency()->toFixed(2), QStringLiteral("3.60"));
    w->NavDetail()->BtnClick(navbUPDATE);
    // 8%: 9.99 -> VAT 0.80.
    QTRY_COMPARE(w->Podsumowanie(0)->text(), QStringLiteral("164,99"));
    EXPECT_EQ(w->Podsumowanie(1)->text(), QStringLiteral("36,45"));
    EXPECT_EQ(w->Podsumowanie(2)->text(), QStringLiteral("201,44"));
    SaveScreenshot(w, QStringLiteral("zamowienia_pozycje"));
    w->Strony()->setCurrentIndex(0);
    SaveScreenshot(w, QStringLiteral("zamowienia"));

    // "Wszystkie" drops the state filter; the client filter stays.
    w->findChild<QPushButton*>(QStringLiteral("btnWszystkie"))->click();
    EXPECT_EQ(w->FiltrStatus(), -1);
    EXPECT_EQ(w->ZamDataSet()->recordCount(), 1);
    w->EdIdOdbiorcy()->setText(QStringLiteral("x"));
    emit w->EdIdOdbiorcy()->editingFinished();
    EXPECT_EQ(w->ZamDataSet()->recordCount(), 3);
    delete w;
}

TEST_F(OrdersWindows, ThePickerIssuesChosenLinesAndTheOrderFollows) {
    start();
    auto* z = new TF_tbl_Zamowienia;
    show(z);
    auto* w = new TF_SelectPozDoDok;
    show(w, 900, 360);
    w->UstawZamowienie(zamowienieUID(), 7, 1, 5, QStringLiteral("K/15"), day(3, 1), day(3, 15));
    ASSERT_EQ(w->Grid()->rowCount(), 2);
    // 20 A in stock for 10 ordered: all 10 proposed; no B in stock: not chosen.
    EXPECT_EQ(w->Grid()->item(0, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(w->Grid()->item(0, 9)->text(), QStringLiteral("10,000"));
    EXPECT_EQ(w->Grid()->item(1, 0)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(w->BtnZapisz()->isEnabled());
    EXPECT_EQ(w->KodDok()->currentData().toInt(), 201);
    SaveScreenshot(w, QStringLiteral("pozycje_do_wz"));

    // A quantity that is no number is refused before anything is written.
    w->Grid()->item(0, 9)->setText(QStringLiteral("4x"));
    EXPECT_FALSE(w->Zapisz());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTrans WHERE ZamNr = 7")).toInt(), 0);

    // More than is left of a line: the user is asked, and "Nie" writes nothing and keeps the picker.
    w->Grid()->item(0, 9)->setText(QStringLiteral("12"));
    harness->answer = [](int, const QString&, int) { return 7; };
    EXPECT_FALSE(w->Zapisz());
    EXPECT_TRUE(harness->dialogs.join('|').contains(
        QStringLiteral("Pozycja 0001 (A): wydajesz 12, a do wydania pozostało 10.\nCzy wydać mimo to?")))
        << harness->dialogs.join('|').toStdString();
    EXPECT_TRUE(w->isVisible());
    harness->answer = {};

    // Choosing B too: the engine refuses it, so nothing is written; the user reads why and the picker closes.
    w->Grid()->item(0, 9)->setText(QStringLiteral("4,5"));
    w->Grid()->item(1, 0)->setCheckState(Qt::Checked);
    w->Grid()->item(1, 9)->setText(QStringLiteral("1"));
    EXPECT_FALSE(w->Zapisz());
    EXPECT_TRUE(harness->dialogs.join('|').contains(
        QStringLiteral("Nie udało się założyć główki dokumentu magazynowego, anulowano operację\nPozycja 0002 (B)")))
        << harness->dialogs.join('|').toStdString();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(zrealizowano(QStringLiteral("0001")), QStringLiteral("0"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTrans WHERE ZamNr = 7")).toInt(), 0);

    // Without an issue code no header can be made: the user reads so, nothing is written and the picker closes.
    w = new TF_SelectPozDoDok;
    show(w, 900, 360);
    w->UstawZamowienie(zamowienieUID(), 7, 1, 5, QStringLiteral("K/15"), day(3, 1), day(3, 15));
    w->KodDok()->setCurrentIndex(-1);
    harness->dialogs.clear();
    EXPECT_FALSE(w->Zapisz());
    EXPECT_EQ(harness->dialogs,
              QStringList{QStringLiteral("Nie udało się założyć główki dokumentu magazynowego, anulowano operację")});
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTrans WHERE ZamNr = 7")).toInt(), 0);

    w = new TF_SelectPozDoDok;
    show(w, 900, 360);
    w->UstawZamowienie(zamowienieUID(), 7, 1, 5, QStringLiteral("K/15"), day(3, 1), day(3, 15));
    w->Grid()->item(0, 9)->setText(QStringLiteral("4,5"));
    ASSERT_TRUE(w->Zapisz());
    const QString dok = w->DokUID();
    EXPECT_EQ(pokazany, dok + QStringLiteral("/201"));
    EXPECT_EQ(zrealizowano(QStringLiteral("0001")), QStringLiteral("4.5"));
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("A")), QStringLiteral("15.5"));
    EXPECT_EQ(ReadRegInteger(QStringLiteral("Config"), QStringLiteral("KodWZDokZam"), -1), 201);
    EXPECT_EQ(status(), 1);
    delete z;
}

TEST_F(OrdersWindows, RealisationCommandsNeedAnOrder) {
    db().exec(QStringLiteral("UPDATE tblZamowienia SET Status = 0"));
    start();
    auto* w = new TF_tbl_Zamowienia;
    show(w);
    EXPECT_EQ(w->ZamDataSet()->recordCount(), 0);
    w->GenerujWydanie();
    w->SortujWg(0);
    EXPECT_EQ(harness->dialogs.join('|'), QStringLiteral("Brak prawidowego identyfikatora zamówienia|Nie ma żadnych "
                                                         "rekordów do sortowania!"));
    delete w;
}

TEST_F(OrdersWindows, TheReseedWindowProposesTheNextNumberAndRefusesALowerOne) {
    start();
    auto* w = new TF_ZmianaAutonumeru;
    show(w, 380, 360);
    EXPECT_FALSE(w->BtnZmien()->isEnabled()) << "no table yet";
    G().IsSysAdmin = false;
    w->UstawTabele(QStringLiteral("tblZamowienia"));
    EXPECT_EQ(w->EdOldId()->text(), QStringLiteral("7"));
    EXPECT_EQ(w->EdNewId()->text(), QStringLiteral("8"));
    EXPECT_FALSE(w->BtnZmien()->isEnabled()) << "administrators only";
    G().IsSysAdmin = true;
    w->UstawTabele(QStringLiteral("tblZamowienia"));
    ASSERT_TRUE(w->BtnZmien()->isEnabled());
    SaveScreenshot(w, QStringLiteral("zmiana_autonumeru"));
    w->EdNewId()->clear();
    QTest::keyClicks(w->EdNewId(), QStringLiteral("7a"));
    EXPECT_EQ(w->EdNewId()->text(), QStringLiteral("7")) << "digits only";
    EXPECT_FALSE(w->Zmien());
    EXPECT_TRUE(harness->dialogs.contains(QStringLiteral("Zbyt mały nowy numer ID")))
        << harness->dialogs.join('|').toStdString();
    // Beyond what an order number holds: the box takes ten digits, and the program says why it refuses.
    w->EdNewId()->clear();
    QTest::keyClicks(w->EdNewId(), QStringLiteral("300000000012345678"));
    EXPECT_EQ(w->EdNewId()->text(), QStringLiteral("3000000000"));
    EXPECT_FALSE(w->Zmien());
    EXPECT_TRUE(harness->dialogs.last().startsWith(QStringLiteral("Zbyt duży nowy numer ID")))
        << harness->dialogs.join('|').toStdString();
    w->EdNewId()->setText(QStringLiteral("20260000"));
    EXPECT_TRUE(w->Zmien());
    EXPECT_EQ(db().scalar(QStringLiteral("INSERT INTO tblZamowienia (IDOdbiorcy, Data, Dok_NrMag) "
                                         "VALUES (5, current_date, 1) RETURNING Nr"))
                  .toInt(),
              20260001);
    G().IsSysAdmin = false;
    delete w;
}

// The settings the line reads, as the settings window saves them (integers): no numbering when switched off; with
// the client's dictionary (the built-in 0) the client's code is looked up and chosen from a list, and the client's
// quantity follows the code's units; with codes typed freely the client's quantity is the ordered one.
TEST_F(OrdersWindows, TheLineFollowsTheNumberingAndClientCodeSettings) {
    db().execScript(QStringLiteral(R"(
        UPDATE toolSysVars SET VAR_ValueI = 0, VAR_ValueT = '' WHERE VAR_Group = 'Zamow' AND VAR_Name = 'AutoNumPoz';
        INSERT INTO tslObceIndeksy (IDOdbiorcy, WK, NaszIndeks, ObcyIndeks, ObcyIndeksNazwa, ObcyIndeksJM,
                                    ObcyPrzelicznikJM, ObcyMianownikJM) VALUES
            (5, 1, 'C', 'KC-6', 'Towar C w szóstkach', 'op', 6, 1),
            (5, 1, 'C', 'KC-1', 'Towar C', 'szt', 1, 1),
            (5, 1, 'B', 'KB-6', 'Towar B w szóstkach', 'op', 6, 1);
    )"));
    start();
    auto* w = new TF_tbl_Zamowienia;
    show(w);
    ASSERT_TRUE(w->SlownikIndeksowKlienta());
    EXPECT_FALSE(w->EdIndeksKlienta()->isVisibleTo(w));
    w->Strony()->setCurrentIndex(1);
    TDataSet* s = w->SzczDataSet();
    s->append();
    EXPECT_TRUE(s->fieldByName(QStringLiteral("PozZam")).asString().isEmpty()) << "numbering switched off";
    EXPECT_TRUE(w->DbcbIndeksKlienta()->isVisible());
    s->fieldByName(QStringLiteral("WK")).setValue(1);
    EXPECT_EQ(w->SzukajIndeksu()->Szukaj(QStringLiteral("C")), 1);
    s->fieldByName(QStringLiteral("IloscZamawiana")).setValue(QStringLiteral("12"));
    // The first current code is proposed; the list offers both, and choosing one gives its quantity.
    EXPECT_EQ(s->fieldByName(QStringLiteral("IndeksKlienta")).asString(), QStringLiteral("KC-1"));
    EXPECT_EQ(s->fieldByName(QStringLiteral("IloscKlienta")).asCurrency()->toFixed(3), QStringLiteral("12.000"));
    ASSERT_EQ(w->DbcbIndeksKlienta()->count(), 2);
    w->DbcbIndeksKlienta()->choose(w->DbcbIndeksKlienta()->indexOfKey(QStringLiteral("KC-6")));
    EXPECT_EQ(s->fieldByName(QStringLiteral("IndeksKlienta")).asString(), QStringLiteral("KC-6"));
    EXPECT_EQ(s->fieldByName(QStringLiteral("IloscKlienta")).asCurrency()->toFixed(3), QStringLiteral("2.000"));
    s->fieldByName(QStringLiteral("IloscZamawiana")).setValue(QStringLiteral("18"));
    EXPECT_EQ(s->fieldByName(QStringLiteral("IloscKlienta")).asCurrency()->toFixed(3), QStringLiteral("3.000"));
    SaveScreenshot(w, QStringLiteral("zamowienia_indeks_klienta"));
    s->cancel();
    // With the client's code cleared the client's quantity is the ordered one, though the item has a code in boxes.
    s->append();
    s->fieldByName(QStringLiteral("WK")).setValue(1);
    EXPECT_EQ(w->SzukajIndeksu()->Szukaj(QStringLiteral("B")), 1);
    s->fieldByName(QStringLiteral("IloscZamawiana")).setValue(QStringLiteral("12"));
    EXPECT_EQ(s->fieldByName(QStringLiteral("IndeksKlienta")).asString(), QStringLiteral("KB-6"));
    EXPECT_EQ(s->fieldByName(QStringLiteral("IloscKlienta")).asCurrency()->toFixed(3), QStringLiteral("2.000"));
    s->fieldByName(QStringLiteral("IndeksKlienta")).clear();
    EXPECT_EQ(s->fieldByName(QStringLiteral("IloscKlienta")).asCurrency()->toFixed(3), QStringLiteral("12.000"));
    s->fieldByName(QStringLiteral("IloscZamawiana")).setValue(QStringLiteral("24"));
    EXPECT_EQ(s->fieldByName(QStringLiteral("IloscKlienta")).asCurrency()->toFixed(3), QStringLiteral("24.000"));
    s->cancel();
    delete w;

    // Codes typed freely: the plain box, and the client's quantity is the ordered one.
    db().exec(QStringLiteral("UPDATE toolSysVars SET VAR_ValueI = 1 WHERE VAR_Group = 'Config' "
                             "AND VAR_Name = 'IndeksKlienta'"));
    SysVars->ReloadGroup(QStringLiteral("Config"));
    w = new TF_tbl_Zamowienia;
    show(w);
    EXPECT_FALSE(w->SlownikIndeksowKlienta());
    EXPECT_FALSE(w->DbcbIndeksKlienta()->isVisibleTo(w));
    w->Strony()->setCurrentIndex(1);
    s = w->SzczDataSet();
    s->append();
    s->fieldByName(QStringLiteral("WK")).setValue(1);
    EXPECT_EQ(w->SzukajIndeksu()->Szukaj(QStringLiteral("C")), 1);
    EXPECT_TRUE(s->fieldByName(QStringLiteral("IndeksKlienta")).asString().isEmpty());
    s->fieldByName(QStringLiteral("IloscZamawiana")).setValue(QStringLiteral("18"));
    EXPECT_EQ(s->fieldByName(QStringLiteral("IloscKlienta")).asCurrency()->toFixed(3), QStringLiteral("18.000"));
    s->cancel();
    delete w;
}

// The list shows each order's e-mail state; the sorted column stands out and gives its colour back when another is
// sorted; a production order made from the order re-reads the list.
TEST_F(OrdersWindows, TheListShowsEmailStatesTheSortedColumnAndFollowsAProductionOrder) {
    db().exec(
        QStringLiteral("INSERT INTO tblZamowienia (UID, Nr, IDOdbiorcy, Data, Dok_NrMag, Status, EmailStatus) "
                       "VALUES ('{ZAM-E}', 8, 5, current_date, 1, 1, 3), ('{ZAM-W}', 9, 5, current_date, 1, 1, 0)"));
    db().exec(QStringLiteral("UPDATE tblZamowienia SET EmailStatus = 100 WHERE UID = '{ZAM-1}'"));
    start();
    auto* w = new TF_tbl_Zamowienia;
    show(w, 1200);
    QStringList stany;
    w->ZamDataSet()->first();
    for (int r = 0; r < w->ZamDataSet()->recordCount(); ++r, w->ZamDataSet()->next())
        stany << w->ZamDataSet()->fieldByName(QStringLiteral("StanEmail")).asString();
    EXPECT_EQ(stany, (QStringList{QStringLiteral("Wysłany"), QStringLiteral("Błąd wysłania - email jest pusty"),
                                  QStringLiteral("Do wysłania")}));

    auto* grid = w->findChild<QTableView*>(QStringLiteral("dbGridMain"));
    ASSERT_TRUE(grid);
    const QColor info = grid->palette().color(QPalette::ToolTipBase);
    auto kolor = [&](int c) { return grid->model()->index(0, c).data(Qt::BackgroundRole).value<QBrush>().color(); };
    w->SortujWg(1);
    EXPECT_EQ(kolor(1), info);
    w->SortujWg(0);
    EXPECT_EQ(kolor(0), info);
    EXPECT_FALSE(grid->model()->index(0, 1).data(Qt::BackgroundRole).isValid()) << "the window colour again";
    SaveScreenshot(w, QStringLiteral("zamowienia_sort"));

    delete w;

    // "Generuj zlecenie" for order 7: the orders window open in the program re-reads its list at once, and the order,
    // now in production, leaves the list of waiting orders.
    InstallProductionWindows();
    harness->MainWindow(true);
    auto* lista = qobject_cast<TF_tbl_Zamowienia*>(ShowMyForm(QStringLiteral("TF_tbl_Zamowienia")));
    ASSERT_TRUE(lista);
    auto stanNaLiscie = [&] {
        TDataSet* d = lista->ZamDataSet();
        for (d->first(); !d->eof(); d->next())
            if (d->fieldByName(QStringLiteral("UID")).asString() == zamowienieUID())
                return int(d->fieldByName(QStringLiteral("Status")).asInteger());
        return -1;
    };
    const int przed = stanNaLiscie();
    ASSERT_GE(przed, 0) << "the order waits on the list";
    ASSERT_NE(przed, 5);
    auto* z = new TF_PP_ZamToZlec;
    show(z, 500, 300);
    z->UstawZamowienie(zamowienieUID(), 7, QStringLiteral("K/15"), 14, day(3, 1));
    z->findChild<QLineEdit*>(QStringLiteral("edNrZlecenia"))->setText(QStringLiteral("ZP/7"));
    ASSERT_TRUE(z->Przeksztalc());
    EXPECT_EQ(status(), 5);
    EXPECT_EQ(stanNaLiscie(), -1) << "the list of waiting orders holds it no longer";
}

class OrdersWindowsByWriter : public OrdersWindowsTest, public ::testing::WithParamInterface<Writer> {};

// A line whose issue was recoded to another item realises nothing of its own item, but the issue still names it: the
// line's item changed to the issue's in the window is refused at saving naming the line in the program's words alone,
// and the line stays in editing with what was typed; the database keeps the item and what the documents hold, and
// what is ordered still bounds the next issue. Whoever logs in: a clerk, the login that made the database or another
// server administrator.
TEST_P(OrdersWindowsByWriter, TheItemOfALineAnIssueNamesIsKept) {
    const ConnectParams kto = writerParams(GetParam());
    ZamowieniaDb::WydajZZamowienia(
        db(), zamowienieUID(), QStringLiteral("{WZ-1}"), 201, day(3, 10),
        {{pozycja(QStringLiteral("0001")), QStringLiteral("6"), QStringLiteral("12.50"), QStringLiteral("0001")}});
    receipt(1, day(1, 2).toString(Qt::ISODate), QStringLiteral("20"), QStringLiteral("5"), QStringLiteral("B"));
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET Indeks = 'B' WHERE UID_MainTab = '{WZ-1}'"));
    ASSERT_EQ(zrealizowano(QStringLiteral("0001")), QStringLiteral("0"));
    start(kto);
    auto* w = new TF_tbl_Zamowienia;
    show(w);
    ASSERT_EQ(w->ZamUID(), zamowienieUID());
    w->Strony()->setCurrentIndex(1);
    TDataSet* s = w->SzczDataSet();
    ASSERT_TRUE(s->locate({QStringLiteral("PozZam")}, {QStringLiteral("0001")}));
    w->NavDetail()->BtnClick(navbEDIT);
    ASSERT_TRUE(s->isEditing());
    s->fieldByName(QStringLiteral("Indeks")).setValue(QStringLiteral("B"));
    harness->dialogs.clear();
    w->NavDetail()->BtnClick(navbUPDATE);
    ASSERT_EQ(harness->dialogs.size(), 1) << harness->dialogs.join('|').toStdString();
    EXPECT_EQ(harness->dialogs.first(),
              QStringLiteral("Pozycja 0001 (A) zamówienia nr 7 jest wskazana w dokumentach realizacji zamówienia: nie "
                             "można zmienić jej towaru ani zamówienia."));
    EXPECT_TRUE(s->isEditing());
    EXPECT_EQ(s->fieldByName(QStringLiteral("Indeks")).asString(), QStringLiteral("B"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Indeks FROM tblZamowieniaSzcz WHERE PozZam = '0001'")).toString(),
              QStringLiteral("A"));
    EXPECT_EQ(zrealizowano(QStringLiteral("0001")), QStringLiteral("0"));
    delete w;
    // The issue goes back to A: the line realises 6 of its 10 again, and no more than the 4 left can be issued.
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET Indeks = 'A' WHERE UID_MainTab = '{WZ-1}'"));
    EXPECT_EQ(zrealizowano(QStringLiteral("0001")), QStringLiteral("6"));
    EXPECT_THROW(ZamowieniaDb::WydajZZamowienia(db(), zamowienieUID(), QStringLiteral("{WZ-2}"), 201, day(3, 10),
                                                {{pozycja(QStringLiteral("0001")), QStringLiteral("10"),
                                                  QStringLiteral("12.50"), QStringLiteral("0001")}}),
                 EDatabaseError);
    EXPECT_EQ(zrealizowano(QStringLiteral("0001")), QStringLiteral("6"));
}

INSTANTIATE_TEST_SUITE_P(EveryLogin, OrdersWindowsByWriter,
                         ::testing::Values(Writer::Clerk, Writer::Maker, Writer::Superuser), WriterName);
