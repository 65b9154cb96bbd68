// The quick sale and the sales window as real widgets over the test database, driven by keys as a seller would:
// a receipt entered line by line, an invoice priced through the margin, a sale from the sales window and two
// sellers taking the last unit of an item at once.
#include "FU_DBNav.h"
#include "FU_Dialog.h"
#include "FU_SelectPozycje.h"
#include "FU_Sprzedaz.h"
#include "FU_SzybkaFaktura.h"
#include "FU_tbl_DokSprzedazy.h"
#include "ProgramHarness.h"
#include "SalesFixture.h"
#include "U_Globals.h"
#include "U_NavButtons.h"
#include "U_QuickSaleDb.h"
#include "U_SalesWindows.h"
#include "U_StockWindows.h"
#include "U_SysVars.h"
#include "U_WinManager.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <thread>

using namespace kalvero;
using kalvero::test::ProgramHarness;
using kalvero::test::SalesTest;

namespace {

class QuickSale : public SalesTest {
protected:
    void SetUp() override {
        SalesTest::SetUp();
        db().execScript(QStringLiteral(R"(
            UPDATE tslKodyDok SET SzybkaFaktura = true WHERE KodDok = 201;
            UPDATE tblKartOp SET KodKreskowy = '5901234123457' WHERE Indeks = 'V23';
        )"));
        for (const auto& [indeks, netto] : {std::pair{"V23", "10.00"}, {"V8", "5.55"}, {"B", "20.00"}})
            db().exec(QStringLiteral("INSERT INTO tblCennik (Typ, WK, Indeks, WazneOd, CenaZbytuNetto) "
                                     "VALUES ('detal', 1, ?, ?, ?::numeric)"),
                      {QString::fromLatin1(indeks), day(1, 1), QString::fromLatin1(netto)});
        // A unit of V8 with its own serial number, and two units of B.
        const QString sn = receipt(1, day(1, 3), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("V8"));
        db().exec(QStringLiteral("INSERT INTO tblKartSeria (UID_DokTransSzcz, NrSeryjnyWlasny) VALUES (?, 'SN-0042')"),
                  {sn});
        receipt(1, day(1, 2), QStringLiteral("2"), QStringLiteral("7"), QStringLiteral("B"));
        harness = std::make_unique<ProgramHarness>();
        harness->Login(params(), 1);
        harness->ProgramHooks();
        InstallSalesWindows();
        G().MetodaRozchodu = 1;
        SetWarningBoxHook([this](const QString& caption, const QString& text) { boxes << caption + u'|' + text; });
        TF_SzybkaFaktura::Drukuj = [this] { prints << G().UzyjDrukarkiFiskalnej; };
    }
    void TearDown() override {
        TF_SzybkaFaktura::Drukuj = {};
        TF_tbl_DokSprzedazy::OtworzWplate = {};
        SetWarningBoxHook({});
        harness.reset();
        SalesTest::TearDown();
    }
    static void shot(QWidget* w, const QString& name) {
        const QString dir = qEnvironmentVariable("KALVERO_SCREENSHOTS");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        QApplication::processEvents();
        w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }
    // Chooses the kind, the document code 201 and the client as the seller does in the filter of page 1.
    static void wybierz(TF_SzybkaFaktura& w, const QString& typ, int klient) {
        auto* cb = w.findChild<QComboBox*>(QStringLiteral("cbTypDok"));
        cb->setCurrentIndex(cb->findData(typ));
        w.cbTypDokChange();
        auto* kod = w.findChild<QComboBox*>(QStringLiteral("listKodDok"));
        kod->setCurrentIndex(kod->findData(201));
        w.listKodDokClick();
        auto* id = w.findChild<QLineEdit*>(QStringLiteral("edIDOdbiorcy"));
        id->clear();
        QTest::keyClicks(id, QString::number(klient));
        w.edIDOdbiorcyExit();
    }
    // One line: the search mode from its menu, the text and Enter in the index field, then the quantity typed.
    static void pozycja(TF_SzybkaFaktura& w, const char* tryb, const QString& tekst, const QString& ilosc) {
        if (w.PozDataSet()->state() != DataSetState::Insert)
            w.NavPoz()->BtnClick(navbADD);
        ASSERT_EQ(w.PozDataSet()->state(), DataSetState::Insert);
        w.findChild<QAction*>(QString::fromLatin1(tryb))->trigger();
        auto* ind = w.findChild<QLineEdit*>(QStringLiteral("edIndeks"));
        ind->clear();
        QTest::keyClicks(ind, tekst);
        QTest::keyClick(ind, Qt::Key_Return);
        auto* il = w.findChild<QLineEdit*>(QStringLiteral("edIlosc"));
        il->selectAll();
        QTest::keyClicks(il, ilosc);
        QApplication::processEvents();
    }
    QString pole(TDataSet* ds, const char* f) { return ds->fieldByName(QString::fromLatin1(f)).asString(); }
    std::unique_ptr<ProgramHarness> harness;
    QStringList boxes;
    QList<bool> prints;
};

} // namespace

// A receipt of three lines found by barcode, by serial number and by index (its quantity cut to the stock), saved:
// both documents numbered and bound, the stock issued, the amount to pay exact, the receipt printed once with the
// fiscal printer. Saved again after it was fiscalised, it is printed on paper only. The payment button asks for a
// cash desk first, as the sales-documents window does.
TEST_F(QuickSale, ReceiptOfThreeLinesIsSavedPrintedAndPaid) {
    TF_SzybkaFaktura w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto* cb = w.findChild<QComboBox*>(QStringLiteral("cbTypDok"));
    cb->setCurrentIndex(cb->findData(QStringLiteral("Paragon")));
    w.cbTypDokChange();
    w.cbTypDokExit();
    EXPECT_EQ(w.IDOdbiorcy(), 1) << "a receipt goes to the receipt client";
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("panKlient_NazwaFirmy"))->text(), QStringLiteral("Firma własna"));
    wybierz(w, QStringLiteral("Paragon"), 1);
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("labDokSprzListInfo"))->text(), QStringLiteral("Lista pusta"));

    w.NavDok()->BtnClick(navbADD);
    ASSERT_EQ(w.DokDataSet()->state(), DataSetState::Insert);
    EXPECT_EQ(pole(w.DokDataSet(), "Nr_dokum"), QStringLiteral("0"));
    w.NavDok()->BtnClick(navbUPDATE);
    ASSERT_EQ(w.DokDataSet()->state(), DataSetState::Browse) << harness->dialogs.join(u'|').toStdString();
    ASSERT_EQ(w.PageCtrl()->currentIndex(), 1) << "a new stock document goes on to its lines";
    const QString dokUid = w.DokTransUID();
    EXPECT_GT(db().scalar(QStringLiteral("SELECT Nr_dokum FROM tblDokTrans WHERE UID = ?"), {dokUid}).toInt(), 0);

    pozycja(w, "miIndeks_wg_kodukr", QStringLiteral("5901234123457"), QStringLiteral("2"));
    EXPECT_EQ(pole(w.PozDataSet(), "Indeks"), QStringLiteral("V23"));
    EXPECT_EQ(w.PozDataSet()->fieldByName(QStringLiteral("Cena")).asCurrency()->toFixed(2), QStringLiteral("10.00"));
    EXPECT_EQ(w.PozDataSet()->fieldByName(QStringLiteral("CenaBrutto")).asCurrency()->toFixed(2),
              QStringLiteral("12.30"));
    w.NavPoz()->BtnClick(navbUPDATE);
    ASSERT_EQ(w.PozDataSet()->state(), DataSetState::Browse) << harness->dialogs.join(u'|').toStdString();
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzcz WHERE UID_MainTab = ?"), {dokUid}).toInt(), 1)
        << "a line is written when it is posted";

    pozycja(w, "miIndeks_wg_serii", QStringLiteral("SN-0042"), QStringLiteral("1"));
    EXPECT_EQ(pole(w.PozDataSet(), "Indeks"), QStringLiteral("V8"));
    EXPECT_EQ(w.PozDataSet()->fieldByName(QStringLiteral("CenaBrutto")).asCurrency()->toFixed(2),
              QStringLiteral("5.99"));
    w.NavPoz()->BtnClick(navbUPDATE);

    pozycja(w, "miIndeks", QStringLiteral("b"), QStringLiteral("5"));
    EXPECT_EQ(pole(w.PozDataSet(), "Indeks"), QStringLiteral("B"));
    EXPECT_EQ(w.PozDataSet()->fieldByName(QStringLiteral("IloscBrutto")).asCurrency()->toString(), QStringLiteral("2"))
        << "cut to the two units in stock";
    EXPECT_TRUE(w.findChild<QLabel*>(QStringLiteral("labDokTransSzczListInfo"))->text().contains(u"Stan: 2"));
    w.NavPoz()->BtnClick(navbUPDATE);
    ASSERT_EQ(w.PozDataSet()->recordCount(), 3);
    w.OdswiezPodsumowanie();
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("labdbW_Brutto"))->text(), QStringLiteral("79,79"));
    shot(&w, QStringLiteral("szybka_2_dokument"));

    w.PageCtrl()->setCurrentIndex(2);
    w.NavFa()->BtnClick(navbADD);
    ASSERT_EQ(w.FaDataSet()->state(), DataSetState::Insert);
    EXPECT_EQ(pole(w.FaDataSet(), "SposobZaplaty"), QStringLiteral("gotówka")) << "the client's own terms";
    EXPECT_EQ(w.FaDataSet()->fieldByName(QStringLiteral("DataSprzedazy")).asDate(), QDate::currentDate());
    shot(&w, QStringLiteral("szybka_3_faktura"));
    w.NavFa()->BtnClick(navbUPDATE);
    ASSERT_EQ(w.FaDataSet()->state(), DataSetState::Browse) << harness->dialogs.join(u'|').toStdString();
    EXPECT_EQ(w.PageCtrl()->currentIndex(), 0);
    const QString faUid = w.DokSprzUID();
    ASSERT_FALSE(faUid.isEmpty()) << "the saved receipt is the current row";
    EXPECT_EQ(number(faUid), 1);
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT UID_DokSprzedazy FROM tblDokTrans WHERE UID = ?"), {dokUid}).toString(),
        faUid);
    EXPECT_EQ(prints, (QList<bool>{true})) << "printed once, through the fiscal printer";
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("V23")), QStringLiteral("99998"));
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("V8")), QStringLiteral("100000"));
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("B")), QStringLiteral("0"));
    w.PageCtrl()->setCurrentIndex(2);
    EXPECT_TRUE(w.DoZaplaty().startsWith(QStringLiteral("79,79"))) << w.DoZaplaty().toStdString();
    w.PageCtrl()->setCurrentIndex(0);
    shot(&w, QStringLiteral("szybka_1_lista"));

    // Payment: without a chosen cash desk the register is not opened.
    harness->MainWindow();
    QStringList wplaty;
    TF_tbl_DokSprzedazy::OtworzWplate = [&](const QString& uid, const QString& typ, int nr) {
        wplaty << QStringLiteral("%1 %2 %3").arg(uid, typ).arg(nr);
        return true;
    };
    auto* btn = w.findChild<QPushButton*>(QStringLiteral("btnWplata"));
    ASSERT_TRUE(btn->isVisible());
    G().UzywajKase = true;
    SysVars->NrKasy = -1;
    QTest::mouseClick(btn, Qt::LeftButton);
    EXPECT_TRUE(wplaty.isEmpty());
    EXPECT_EQ(boxes.size(), 1);
    SysVars->NrKasy = 1;
    QTest::mouseClick(btn, Qt::LeftButton);
    EXPECT_EQ(wplaty, QStringList{faUid + QStringLiteral(" Paragon 1")});

    // Fiscalised lines are locked, and saving the receipt again prints it on paper only.
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET DrukarkaFiskalna = true WHERE UID_MainTab = ?"), {dokUid});
    w.PageCtrl()->setCurrentIndex(1);
    harness->dialogs.clear();
    w.NavPoz()->BtnClick(navbEDIT);
    EXPECT_EQ(w.PozDataSet()->state(), DataSetState::Browse);
    EXPECT_EQ(harness->dialogs.size(), 1);
    w.PageCtrl()->setCurrentIndex(2);
    w.NavFa()->BtnClick(navbEDIT);
    auto* opis = w.findChild<QLineEdit*>(QStringLiteral("edOpisFa"));
    QTest::keyClicks(opis, QStringLiteral("Drugi wydruk"));
    w.NavFa()->BtnClick(navbUPDATE);
    EXPECT_EQ(prints, (QList<bool>{true, false}));
    EXPECT_TRUE(G().UzyjDrukarkiFiskalnej) << "the setting itself is left as it was";
    // Cancel never prints.
    w.PageCtrl()->setCurrentIndex(2);
    w.NavFa()->BtnClick(navbEDIT);
    w.NavFa()->BtnClick(navbCANCEL);
    EXPECT_EQ(prints.size(), 2);
}

// An invoice whose price the seller sets through the margin: 50 % on the unit cost of 1.00 gives 2.00 net and 2.46
// gross; the invoice takes the client's payment method and days, and is not printed at once.
TEST_F(QuickSale, InvoicePricedThroughTheMargin) {
    TF_SzybkaFaktura w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    wybierz(w, QStringLiteral("FaVat"), 5);
    w.NavDok()->BtnClick(navbADD);
    w.NavDok()->BtnClick(navbUPDATE);
    ASSERT_EQ(w.PozDataSet()->state(), DataSetState::Insert);
    pozycja(w, "miIndeks", QStringLiteral("V23"), QStringLiteral("3"));
    auto* marza = w.findChild<QLineEdit*>(QStringLiteral("edMarzaR"));
    EXPECT_EQ(marza->text(), QStringLiteral("90.00")) << "10.00 over a cost of 1.00";
    marza->selectAll();
    QTest::keyClicks(marza, QStringLiteral("50"));
    QTest::keyClick(marza, Qt::Key_Return);
    EXPECT_EQ(w.PozDataSet()->fieldByName(QStringLiteral("Cena")).asCurrency()->toFixed(2), QStringLiteral("2.00"));
    EXPECT_EQ(w.PozDataSet()->fieldByName(QStringLiteral("CenaBrutto")).asCurrency()->toFixed(2),
              QStringLiteral("2.46"));
    // A gross price typed is turned back into the net one at the line's rate.
    auto* brutto = w.findChild<QLineEdit*>(QStringLiteral("edCenaBrutto"));
    brutto->selectAll();
    QTest::keyClicks(brutto, QStringLiteral("2.46"));
    EXPECT_EQ(w.PozDataSet()->fieldByName(QStringLiteral("Cena")).asCurrency()->toFixed(2), QStringLiteral("2.00"));
    w.NavPoz()->BtnClick(navbUPDATE);
    ASSERT_EQ(w.PozDataSet()->state(), DataSetState::Browse) << harness->dialogs.join(u'|').toStdString();
    w.PageCtrl()->setCurrentIndex(2);
    w.NavFa()->BtnClick(navbADD);
    EXPECT_EQ(pole(w.FaDataSet(), "SposobZaplaty"), QStringLiteral("przelew"));
    EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("edTerminDni"))->text(), QStringLiteral("14"));
    w.NavFa()->BtnClick(navbUPDATE);
    ASSERT_EQ(w.FaDataSet()->state(), DataSetState::Browse) << harness->dialogs.join(u'|').toStdString();
    EXPECT_TRUE(prints.isEmpty());
    const DbRows r = db().exec(QStringLiteral("SELECT s.Cena, s.CenaBrutto, d.NrDokumentu, d.Typ, d.TerminZaplaty, "
                                              "d.DataWystawienia FROM tblDokTransSzcz s "
                                              "JOIN tblDokTrans h ON h.UID = s.UID_MainTab "
                                              "JOIN tblDokSprzedazy d ON d.UID = h.UID_DokSprzedazy"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].money(QStringLiteral("Cena"))->toFixed(2), QStringLiteral("2.00"));
    EXPECT_EQ(r[0].money(QStringLiteral("CenaBrutto"))->toFixed(2), QStringLiteral("2.46"));
    EXPECT_EQ(r[0].integer(QStringLiteral("NrDokumentu")), 1);
    EXPECT_EQ(r[0].date(QStringLiteral("DataWystawienia")).daysTo(r[0].date(QStringLiteral("TerminZaplaty"))), 14);
}

// The sales window: items found by text, quantities typed into the grid and checked against the stock, the client's
// own terms offered, and one save that makes both documents and opens the quick sale on them.
TEST_F(QuickSale, SaleFromTheSalesWindow) {
    harness->MainWindow(true);
    auto* s = qobject_cast<TF_Sprzedaz*>(ShowMyForm(QStringLiteral("TF_Sprzedaz")));
    ASSERT_NE(s, nullptr);
    auto* search = s->findChild<QLineEdit*>(QStringLiteral("edSearch"));
    QTest::keyClicks(search, QStringLiteral("b"));
    QTest::keyClick(search, Qt::Key_Return);
    QTest::keyClicks(search, QStringLiteral("V5"));
    QTest::keyClick(search, Qt::Key_Return);
    QTableWidget* g = s->Grid();
    auto row = [g](const QString& nazwa) {
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, 2)->text() == nazwa)
                return r;
        return -1;
    };
    // A value typed into a cell, as the grid's editor commits it.
    auto type = [g](int r, const QString& text) {
        ASSERT_GE(r, 0);
        g->setCurrentCell(r, 0);
        g->item(r, 0)->setText(text);
        QApplication::processEvents();
    };
    // Typed quantities against the stock (B holds 2 units).
    const struct {
        const char* ilosc;
        const char* komunikat; // empty: accepted
    } przypadki[] = {{"-1", "MSGBOX_12"}, {"3", "MSGBOX_14"}, {"2", ""}};
    for (const auto& p : przypadki) {
        // The search keeps the chosen rows only; find the item again when it is not on the list.
        if (row(QStringLiteral("Towar B")) < 0) {
            search->clear();
            QTest::keyClicks(search, QStringLiteral("b"));
            QTest::keyClick(search, Qt::Key_Return);
        }
        boxes.clear();
        type(row(QStringLiteral("Towar B")), QString::fromLatin1(p.ilosc));
        EXPECT_EQ(boxes.size(), *p.komunikat ? 1 : 0) << p.ilosc;
    }
    search->clear();
    QTest::keyClicks(search, QStringLiteral("V5"));
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_GE(row(QStringLiteral("Towar 5")), 0);
    type(row(QStringLiteral("Towar 5")), QStringLiteral("4"));
    auto* filtr = s->findChild<QCheckBox*>(QStringLiteral("cbFilter"));
    QTest::mouseClick(filtr, Qt::LeftButton);
    EXPECT_EQ(g->rowCount(), 2) << "B and V5 chosen";
    EXPECT_TRUE(s->SearchInfo()->text().contains(QStringLiteral("Wybranych towarów: 2")))
        << s->SearchInfo()->text().toStdString();

    auto* klient = s->findChild<QLineEdit*>(QStringLiteral("edIDOdbiorcy"));
    QTest::keyClicks(klient, QStringLiteral("6"));
    s->edIDOdbiorcyExit();
    EXPECT_EQ(s->findChild<QComboBox*>(QStringLiteral("listSposobZaplaty"))->currentText(), QStringLiteral("przelew"));
    EXPECT_EQ(s->findChild<QLineEdit*>(QStringLiteral("edTerminDni"))->text(), QStringLiteral("30"))
        << "client 6's own days, not those of a client it pays for";
    s->findChild<QComboBox*>(QStringLiteral("listTypDok"))->setCurrentIndex(0);
    QTest::keyClicks(s->findChild<QLineEdit*>(QStringLiteral("edOpisFa")), QStringLiteral("O'Brien; DROP"));
    shot(s, QStringLiteral("sprzedaz_okno"));
    ASSERT_TRUE(s->Zapisz()) << harness->dialogs.join(u'|').toStdString();
    const QString uid = s->NowyUID();
    const DbRows r = db().exec(QStringLiteral("SELECT d.Typ, d.IDOdbiorcy, d.NrDokumentu, d.Opis, "
                                              "(d.TerminZaplaty::date - d.DataWystawienia::date) AS dni, "
                                              "(SELECT count(*) FROM tblDokTrans h WHERE h.UID_DokSprzedazy = d.UID) "
                                              "AS dok FROM tblDokSprzedazy d WHERE d.UID = ?"),
                               {uid});
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].str(QStringLiteral("Typ")), QStringLiteral("FaVat"));
    EXPECT_EQ(r[0].integer(QStringLiteral("IDOdbiorcy")), 6);
    EXPECT_EQ(r[0].integer(QStringLiteral("NrDokumentu")), 1);
    EXPECT_EQ(r[0].str(QStringLiteral("Opis")), QStringLiteral("O'Brien; DROP"));
    EXPECT_EQ(r[0].integer(QStringLiteral("dni")), 30);
    EXPECT_EQ(r[0].integer(QStringLiteral("dok")), 1);
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("V5")), QStringLiteral("99996"));
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("B")), QStringLiteral("0"));
    EXPECT_EQ(g->rowCount(), 0) << "the list is emptied after the save";
    auto* q = qobject_cast<TF_SzybkaFaktura*>(FindOpenForm(QStringLiteral("TF_SzybkaFaktura")));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->DokSprzUID(), uid) << "the quick sale opens on the new document";
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
}

// Two sellers sell the last unit of an item at once: one on another workstation holds it in an unfinished save while
// the window posts its line; the window's line is refused and the stock never goes below zero.
TEST_F(QuickSale, TwoSellersTakeTheLastUnit) {
    receipt(1, day(1, 2), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("A"));
    TF_SzybkaFaktura w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    wybierz(w, QStringLiteral("FaVat"), 5);
    w.NavDok()->BtnClick(navbADD);
    w.NavDok()->BtnClick(navbUPDATE);
    pozycja(w, "miIndeks", QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_EQ(w.DanePozycji().Stan, QStringLiteral("1"));

    auto other = login();
    other->beginTransaction();
    const QString theirs = issue(6, day(3, 1), other.get());
    saleLine(theirs, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("6.15"),
             QStringLiteral("23"), 1, QStringLiteral("0"), {}, other.get());
    immediate(other.get());
    std::thread commit([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other->commit();
    });
    harness->dialogs.clear();
    w.NavPoz()->BtnClick(navbUPDATE);
    commit.join();
    EXPECT_EQ(harness->dialogs.size(), 1) << "the window's line is refused";
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzcz WHERE UID_MainTab = ?"), {w.DokTransUID()})
            .toInt(),
        0);
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("A")), QStringLiteral("0"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblKartStanB WHERE BO + PR < 0")).toInt(), 0);
}

// The item search of the line editor in its four modes: index (exact, else the indexes it begins), name, serial
// number and barcode, ignoring letter case; a typed text is a value, never a pattern.
TEST_F(QuickSale, ItemSearchModes) {
    const struct {
        int tryb;
        const char* tekst;
        const char* indeksy;
    } przypadki[] = {
        {0, "v23", "V23"},
        {0, "V", "V0,V23,V5,V8,VZW"},
        {0, "%", ""},
        {1, "towar 2", "V23"},
        {1, "_", ""},
        {2, "sn-0042", "V8"},
        {2, "SN-0043", ""},
        {3, "5901234123457", "V23"},
        {3, "590123412345", ""},
    };
    for (const auto& p : przypadki) {
        QStringList found;
        for (const auto& r : QuickSaleDb::ListaIndeksow(db(), 1, 0, QString::fromLatin1(p.tekst), p.tryb))
            found << r.indeks;
        EXPECT_EQ(found.join(u','), QString::fromLatin1(p.indeksy)) << p.tryb << " " << p.tekst;
    }
    const auto v8 = QuickSaleDb::ListaIndeksow(db(), 1, 0, QStringLiteral("SN-0042"), 2);
    ASSERT_EQ(v8.size(), 1);
    EXPECT_EQ(v8[0].x, QStringLiteral("SN-0042"));
    EXPECT_EQ(v8[0].stan, QStringLiteral("100001"));
}

// The options menu of the lines page opens the standing-items picker on the list row's stock document; the line
// being typed is dropped first, and what the picker writes shows in the quick sale's lines at once. The lines to
// correct are offered for corrections only.
TEST_F(QuickSale, PickerFromTheOptionsMenuAddsItsLines) {
    db().exec(QStringLiteral("INSERT INTO tblKlienciStaleIndeksy (UID, IDOdbiorcy, WK, Indeks, Ilosc, Cena) VALUES "
                             "('{S1}', 5, 1, 'V8', 2, 5.55)"));
    harness->MainWindow(true);
    InstallStockOpsWindows();
    auto* w = qobject_cast<TF_SzybkaFaktura*>(ShowMyForm(QStringLiteral("TF_SzybkaFaktura")));
    ASSERT_NE(w, nullptr);
    wybierz(*w, QStringLiteral("FaVat"), 5);
    w->NavDok()->BtnClick(navbADD);
    w->NavDok()->BtnClick(navbUPDATE);
    ASSERT_EQ(w->PozDataSet()->state(), DataSetState::Insert);
    const QString dokUid = w->DokTransUID();

    w->findChild<QAction*>(QStringLiteral("miPozycjeDoKorekty"))->trigger();
    EXPECT_EQ(FindOpenForm(QStringLiteral("TF_SelectPozKor")), nullptr) << "an invoice has no lines to correct";
    w->findChild<QAction*>(QStringLiteral("miStaleIndeksy"))->trigger();
    EXPECT_EQ(w->PozDataSet()->state(), DataSetState::Browse) << "the line being typed is dropped";
    auto* p = qobject_cast<TF_SelectStaleIndeksy*>(FindOpenForm(QStringLiteral("TF_SelectStaleIndeksy")));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->DokUID(), dokUid);
    ASSERT_EQ(p->Lista()->topLevelItemCount(), 1);
    ASSERT_TRUE(p->Zapisz());
    QApplication::processEvents();
    ASSERT_EQ(w->PozDataSet()->recordCount(), 1);
    EXPECT_EQ(pole(w->PozDataSet(), "Indeks"), QStringLiteral("V8"));
    EXPECT_EQ(w->PozDataSet()->fieldByName(QStringLiteral("IloscBrutto")).asCurrency()->toString(),
              QStringLiteral("2"));
}

// Clicking a column title of the sales window sorts the found items by it: ascending first, reversed by a second
// click; a new search starts again with the most stock on top.
TEST_F(QuickSale, SalesWindowSortsByTheClickedColumn) {
    harness->MainWindow(true);
    auto* s = qobject_cast<TF_Sprzedaz*>(ShowMyForm(QStringLiteral("TF_Sprzedaz")));
    ASSERT_NE(s, nullptr);
    auto* search = s->findChild<QLineEdit*>(QStringLiteral("edSearch"));
    QTest::keyClicks(search, QStringLiteral("V"));
    QTest::keyClick(search, Qt::Key_Return);
    QTableWidget* g = s->Grid();
    ASSERT_GE(g->rowCount(), 3);
    auto kolumna = [g](int c) {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->item(r, c)->text();
        return out;
    };
    auto klik = [g](int c) {
        QHeaderView* h = g->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
    };
    QStringList nazwy = kolumna(2);
    std::sort(nazwy.begin(), nazwy.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    klik(2);
    EXPECT_EQ(g->horizontalHeader()->sortIndicatorSection(), 2);
    EXPECT_EQ(g->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_EQ(kolumna(2), nazwy);
    klik(2);
    std::reverse(nazwy.begin(), nazwy.end());
    EXPECT_EQ(kolumna(2), nazwy);
    EXPECT_EQ(g->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    klik(3);
    EXPECT_EQ(g->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder) << "another column starts ascending";
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(g->horizontalHeader()->sortIndicatorSection(), 3);
    EXPECT_EQ(g->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
}
