// The quick sale and the sales window as real widgets over the test database, driven by keys as a seller would:
// a receipt entered line by line, an invoice priced through the margin, a sale from the sales window and two
// sellers taking the last unit of an item at once.
#include "FU_Cennik.h"
#include "FU_DBNav.h"
#include "FU_Dialog.h"
#include "FU_MDI.h"
#include "FU_Search.h"
#include "FU_SelectPozycje.h"
#include "FU_Sprzedaz.h"
#include "FU_SzybkaFaktura.h"
#include "FU_tbl_DokSprzedazy.h"
#include "FakePrintService.h"
#include "ProgramHarness.h"
#include "SalesFixture.h"
#include "U_Globals.h"
#include "U_Languages.h"
#include "U_MasterWindows.h"
#include "U_MyDB.h"
#include "U_MyReport.h"
#include "U_NavButtons.h"
#include "U_PrintEntry.h"
#include "U_PrintService.h"
#include "U_QuickSaleDb.h"
#include "U_SalesWindows.h"
#include "U_StockLinesDb.h"
#include "U_StockWindows.h"
#include "U_SysVars.h"
#include "U_WinManager.h"
#include "Waits.h"
#include "ZorvDBEditListBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <thread>

using namespace kalvero;
using kalvero::test::BackendPid;
using kalvero::test::FakePrintService;
using kalvero::test::ProgramHarness;
using kalvero::test::SalesTest;
using kalvero::test::WaitForLockWait;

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
                                     "VALUES ('Centralny', 1, ?, ?, ?::numeric)"),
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
        printer.onPrint = [this](const TReportRequest& r) { prints << r.UsesFiscalPrinter(); };
    }
    void TearDown() override {
        Clock::setFixedNow(QDateTime());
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
    // The quick sale opened on a new VAT invoice of client 5, with its header saved and its first line begun.
    static TF_SzybkaFaktura* nowaFaktura() {
        auto* w = qobject_cast<TF_SzybkaFaktura*>(ShowMyForm(QStringLiteral("TF_SzybkaFaktura")));
        if (!w)
            return nullptr;
        wybierz(*w, QStringLiteral("FaVat"), 5);
        w->NavDok()->BtnClick(navbADD);
        w->NavDok()->BtnClick(navbUPDATE);
        return w;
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
    // The sales window with 4 units of V5 chosen for client 5; null when V5 is not found.
    static TF_Sprzedaz* sprzedazV5() {
        auto* s = qobject_cast<TF_Sprzedaz*>(ShowMyForm(QStringLiteral("TF_Sprzedaz")));
        if (!s)
            return nullptr;
        auto* search = s->findChild<QLineEdit*>(QStringLiteral("edSearch"));
        QTest::keyClicks(search, QStringLiteral("V5"));
        QTest::keyClick(search, Qt::Key_Return);
        QTableWidget* g = s->Grid();
        if (g->rowCount() != 1)
            return nullptr;
        g->setCurrentCell(0, 0);
        g->item(0, 0)->setText(QStringLiteral("4"));
        QApplication::processEvents();
        QTest::keyClicks(s->findChild<QLineEdit*>(QStringLiteral("edIDOdbiorcy")), QStringLiteral("5"));
        s->edIDOdbiorcyExit();
        return s;
    }
    std::unique_ptr<ProgramHarness> harness;
    QStringList boxes;
    FakePrintService printer;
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

// A receipt is reckoned from its gross prices: before it is issued the line panel already shows the sum the receipt,
// its amount to pay and the cash desk will take, not the net sum with its VAT. 3 × 39.98 (32.50 net) is 119.94 gross
// with 22.43 VAT out of it, where 3 × 32.50 = 97.50 net and its 22.43 VAT make 119.93.
TEST_F(QuickSale, AReceiptsLinePanelShowsTheReceiptsGrossSum) {
    db().exec(QStringLiteral("UPDATE tblCennik SET CenaZbytuNetto = 32.50 WHERE Indeks = 'V23'"));
    TF_SzybkaFaktura w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    wybierz(w, QStringLiteral("Paragon"), 1);
    w.NavDok()->BtnClick(navbADD);
    w.NavDok()->BtnClick(navbUPDATE);
    ASSERT_EQ(w.PageCtrl()->currentIndex(), 1) << harness->dialogs.join(u'|').toStdString();
    pozycja(w, "miIndeks", QStringLiteral("V23"), QStringLiteral("3"));
    EXPECT_EQ(w.PozDataSet()->fieldByName(QStringLiteral("CenaBrutto")).asCurrency()->toFixed(2),
              QStringLiteral("39.98"));
    w.NavPoz()->BtnClick(navbUPDATE);
    ASSERT_EQ(w.PozDataSet()->state(), DataSetState::Browse) << harness->dialogs.join(u'|').toStdString();
    w.OdswiezPodsumowanie();
    const auto panel = [&w] {
        QStringList t;
        for (const char* name : {"labdbW_Netto", "labdbW_Vat", "labdbW_Brutto"})
            t << w.findChild<QLabel*>(QString::fromLatin1(name))->text();
        return t.join(u' ').toStdString();
    };
    EXPECT_EQ(panel(), "97,51 22,43 119,94");
    shot(&w, QStringLiteral("szybka_paragon_panel"));

    w.PageCtrl()->setCurrentIndex(2);
    w.NavFa()->BtnClick(navbADD);
    w.NavFa()->BtnClick(navbUPDATE);
    ASSERT_EQ(w.FaDataSet()->state(), DataSetState::Browse) << harness->dialogs.join(u'|').toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT sum(WartoscBrutto)::numeric(19,2)::text FROM "
                                         "sp_DokSprzedazySuma(?)"),
                          {w.DokSprzUID()})
                  .toString(),
              QStringLiteral("119.94"));
    w.PageCtrl()->setCurrentIndex(2);
    EXPECT_TRUE(w.DoZaplaty().startsWith(QStringLiteral("119,94"))) << w.DoZaplaty().toStdString();
    w.PageCtrl()->setCurrentIndex(1);
    w.OdswiezPodsumowanie();
    EXPECT_EQ(panel(), "97,51 22,43 119,94") << "the issued receipt reads the same";
}

// The receipt saved in the quick sale walks to the fiscal printer through the program's own print service and report
// dispatcher: the first save sends it, a save after it was fiscalised leaves the fiscal printer out through the request
// alone, with the settings untouched throughout.
TEST_F(QuickSale, TheReceiptsFiscalChoiceReachesTheFiscalPrinterThroughTheRequest) {
    struct Restore {
        ~Restore() {
            UninstallPrintService();
            UninstallPrinting();
        }
    } restore;
    harness->MainWindow(true);
    InstallPrinting();
    InstallPrintService();
    ASSERT_TRUE(MyReport);
    ASSERT_NE(PrintService(), static_cast<IPrintService*>(&printer)) << "the printing subsystem's service stands";
    PrintingSeams().checks = [] { return true; };
    PrintingSeams().templateWindow = [](bool, const TReportRequest&) { return false; };
    QStringList paragony;
    PrintingSeams().fiscalReceipt = [&paragony](const QString& uid) {
        paragony << uid;
        return true;
    };
    QList<std::pair<bool, bool>> wydruki; // the request's choice and the setting, as the dispatcher runs
    MyReport->Hooks.runParamWindow = [&wydruki](const QString&) {
        wydruki << std::pair{MyReport->Request.Fiscal, G().UzyjDrukarkiFiskalnej};
        MyReport->Cancelled = false;
    };
    MyReport->Hooks.printGraphic = [](const report::TPreparedReport&, int) { return true; };
    MyReport->Hooks.printText = [](const report::TTextOutput&, int) { return true; };
    G().UzyjDrukarkiFiskalnej = true;

    auto* w = qobject_cast<TF_SzybkaFaktura*>(ShowMyForm(QStringLiteral("TF_SzybkaFaktura")));
    ASSERT_TRUE(w);
    wybierz(*w, QStringLiteral("Paragon"), 1);
    w->NavDok()->BtnClick(navbADD);
    w->NavDok()->BtnClick(navbUPDATE);
    const QString dokUid = w->DokTransUID();
    pozycja(*w, "miIndeks", QStringLiteral("V23"), QStringLiteral("1"));
    w->NavPoz()->BtnClick(navbUPDATE);
    w->PageCtrl()->setCurrentIndex(2);
    w->NavFa()->BtnClick(navbADD);
    w->NavFa()->BtnClick(navbUPDATE);
    const QString faUid =
        db().scalar(QStringLiteral("SELECT UID_DokSprzedazy FROM tblDokTrans WHERE UID = ?"), {dokUid}).toString();
    ASSERT_FALSE(faUid.isEmpty()) << harness->dialogs.join(u'|').toStdString();
    EXPECT_EQ(paragony, QStringList{faUid});
    // Each page hands over its own document: the stock page its stock document, the invoice page the receipt.
    w->PageCtrl()->setCurrentIndex(1);
    const TReportRequest dok = kalvero::test::FilledRequest(*w);
    EXPECT_TRUE(dok.Refusal.isEmpty());
    EXPECT_TRUE(dok.Params.GetValue(QStringLiteral("SzFa_DrukujDok")).toBool());
    EXPECT_EQ(dok.Params.GetInteger(QStringLiteral("KodDokR"), 0), 201);
    EXPECT_TRUE(dok.SalesUid.isEmpty()) << "a stock document never goes to the fiscal printer";
    EXPECT_EQ(dok.Template.UID, std::optional<QString>(dokUid));
    w->PageCtrl()->setCurrentIndex(2);
    const TReportRequest fa = kalvero::test::FilledRequest(*w);
    EXPECT_EQ(fa.SalesUid, faUid);
    EXPECT_EQ(fa.SalesType, QStringLiteral("Paragon"));

    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET DrukarkaFiskalna = true WHERE UID_MainTab = ?"), {dokUid});
    w->PageCtrl()->setCurrentIndex(2);
    w->NavFa()->BtnClick(navbEDIT);
    QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("edOpisFa")), QStringLiteral("Drugi wydruk"));
    w->NavFa()->BtnClick(navbUPDATE);
    EXPECT_EQ(paragony, QStringList{faUid}) << "the fiscal printer never gets the same receipt twice";
    EXPECT_EQ(wydruki, (QList<std::pair<bool, bool>>{{true, true}, {false, true}}));
    EXPECT_EQ(MyReport->Request.SalesUid, faUid);
    EXPECT_EQ(MyReport->Request.Window, QStringLiteral("TF_SzybkaFaktura"));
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
    EXPECT_EQ(marza->text(), QStringLiteral("90,00")) << "10.00 over a cost of 1.00, with the decimal comma";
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

// Under the actual-price issue method the seller picks the delivery from the net price's drop-down: the line takes
// that delivery's purchase price, names the delivery, and its stock alone is issued when the line is saved. A line
// whose item is changed afterwards no longer names the delivery of the old item; a service line names itself.
TEST_F(QuickSale, DeliveryChosenFromTheNetPriceList) {
    // The warehouse already holds the fixture's stock, which the program would not let change its method.
    db().execScript(QStringLiteral("ALTER TABLE tslMagazyn DISABLE TRIGGER tslMagazyn_MetodaRozchodu;"
                                   "UPDATE tslMagazyn SET MetodaRozchodu = 3 WHERE Nr_Mag = 1;"
                                   "ALTER TABLE tslMagazyn ENABLE TRIGGER tslMagazyn_MetodaRozchodu;"));
    G().MetodaRozchodu = 3;
    const QString pozniejsza = receipt(1, day(1, 5), QStringLiteral("3"), QStringLiteral("9.50"), QStringLiteral("B"));
    TF_SzybkaFaktura w;
    w.resize(900, 600);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    wybierz(w, QStringLiteral("FaVat"), 5);
    w.NavDok()->BtnClick(navbADD);
    w.NavDok()->BtnClick(navbUPDATE);
    pozycja(w, "miIndeks", QStringLiteral("B"), QStringLiteral("2"));
    EXPECT_TRUE(w.PozDataSet()->fieldByName(QStringLiteral("WybranaDostawaUID")).isNull());
    auto* cena = w.findChild<TZorv_DBEditListBox*>(QStringLiteral("edCenaNetto"));
    ASSERT_NE(cena, nullptr);
    cena->Edit()->setFocus();
    QTest::keyClick(cena->Edit(), Qt::Key_Down);
    ASSERT_TRUE(cena->ListOpen());
    ASSERT_EQ(cena->List()->model()->rowCount(), 2) << "both deliveries of B, oldest first";
    EXPECT_EQ(w.PozDataSet()->fieldByName(QStringLiteral("Cena")).asCurrency()->toFixed(2), QStringLiteral("7.00"));
    QTest::keyClick(cena->Edit(), Qt::Key_Down);
    if (const QString dir = qEnvironmentVariable("KALVERO_SCREENSHOTS"); !dir.isEmpty()) {
        // The drop-down is a window of its own: drawn over the window's picture where it stands.
        QPixmap obraz = w.grab();
        QPainter p(&obraz);
        p.drawPixmap(cena->List()->mapToGlobal(QPoint()) - w.mapToGlobal(QPoint()), cena->List()->grab());
        p.end();
        QDir().mkpath(dir);
        obraz.save(QDir(dir).filePath(QStringLiteral("quicksale_dostawy.png")));
    }
    QTest::keyClick(cena->Edit(), Qt::Key_Return);
    EXPECT_FALSE(cena->ListOpen());
    EXPECT_EQ(w.PozDataSet()->fieldByName(QStringLiteral("Cena")).asCurrency()->toFixed(2), QStringLiteral("9.50"));
    EXPECT_EQ(w.PozDataSet()->fieldByName(QStringLiteral("CenaBrutto")).asCurrency()->toFixed(2),
              QStringLiteral("11.69"));
    EXPECT_EQ(pole(w.PozDataSet(), "WybranaDostawaUID"), pozniejsza);
    w.NavPoz()->BtnClick(navbUPDATE);
    ASSERT_EQ(w.PozDataSet()->state(), DataSetState::Browse) << harness->dialogs.join(u'|').toStdString();
    EXPECT_EQ(stan(pozniejsza), QStringLiteral("1")) << "issued from the chosen delivery";
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("B")), QStringLiteral("3")) << "the older delivery keeps its 2";

    w.NavPoz()->BtnClick(navbEDIT);
    ASSERT_EQ(w.PozDataSet()->state(), DataSetState::Edit);
    auto* ind = w.findChild<QLineEdit*>(QStringLiteral("edIndeks"));
    ind->selectAll();
    QTest::keyClicks(ind, QStringLiteral("V23"));
    QTest::keyClick(ind, Qt::Key_Return);
    EXPECT_TRUE(w.PozDataSet()->fieldByName(QStringLiteral("WybranaDostawaUID")).isNull());
    w.NavPoz()->BtnClick(navbCANCEL);

    // A service catalogue keeps no deliveries: a line switched to it is its own delivery.
    w.NavPoz()->BtnClick(navbADD);
    EXPECT_TRUE(w.PozDataSet()->fieldByName(QStringLiteral("WybranaDostawaUID")).isNull());
    auto* wk = w.findChild<QLineEdit*>(QStringLiteral("edWK"));
    wk->selectAll();
    QTest::keyClicks(wk, QStringLiteral("2"));
    EXPECT_EQ(pole(w.PozDataSet(), "WybranaDostawaUID"), pole(w.PozDataSet(), "UID"));
    w.NavPoz()->BtnClick(navbCANCEL);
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

// The connection drops while a sale is saved, so the seller cannot know whether it was. The window keeps the save's
// identity and says so; the lost attempt had in fact saved the sale (played here on the server under that identity),
// and the seller's retry finds those documents, says it was saved earlier, and sells nothing twice.
TEST_F(QuickSale, SaleRetriedAfterALostAnswerIsNotSoldTwice) {
    harness->MainWindow(true);
    TF_Sprzedaz* s = sprzedazV5();
    ASSERT_NE(s, nullptr);
    s->findChild<QComboBox*>(QStringLiteral("listTypDok"))->setCurrentIndex(0);
    const QString przed = stanIndeksu(1, QStringLiteral("V5"));

    DbConnection& c = MyDB->AdoConn1();
    const int pid = BackendPid(c);
    db().exec(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
    ASSERT_TRUE(kalvero::test::WaitForBackendGone(params(), pid)) << "the server ended the window's backend";
    boxes.clear();
    EXPECT_FALSE(s->Zapisz());
    const QString id = s->ZapisBezOdpowiedzi();
    ASSERT_FALSE(id.isEmpty()) << "the identity is kept for the retry";
    EXPECT_EQ(boxes, QStringList{GetMsg(QStringLiteral("MSGBOX_SprzedazZapisTytul")) + u'|' +
                                 GetMsg(QStringLiteral("MSGBOX_SprzedazNiepewna"))});

    // What the lost attempt did on the server.
    ASSERT_TRUE(c.reconnect());
    const QuickSaleDb::TNowaSprzedaz zgubiona =
        quickSale(c, id, s->findChild<QComboBox*>(QStringLiteral("listTypDok"))->currentData().toString(),
                  QStringLiteral("V5"), QStringLiteral("4"));
    ASSERT_FALSE(QuickSaleDb::UtworzDokument(c, zgubiona).isEmpty());
    const QString poZapisie = stanIndeksu(1, QStringLiteral("V5"));
    ASSERT_NE(poZapisie, przed);

    boxes.clear();
    ASSERT_TRUE(s->Zapisz()) << harness->dialogs.join(u'|').toStdString();
    EXPECT_EQ(s->NowyUID(), id);
    EXPECT_TRUE(s->ZapisBezOdpowiedzi().isEmpty());
    EXPECT_EQ(boxes.value(0), GetMsg(QStringLiteral("MSGBOX_SprzedazZapisTytul")) + u'|' +
                                  GetMsg(QStringLiteral("MSGBOX_SprzedazZapisanaWczesniej")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokSprzedazy")).toInt(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTrans WHERE UID_DokSprzedazy = ?"), {id}).toInt(),
              1);
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("V5")), poZapisie) << "sold once";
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
    // The other seller commits once the window's save waits for the unit they hold.
    const int windowPid = BackendPid(MyDB->AdoConn1());
    bool windowWaited = false;
    std::thread commit([&] {
        windowWaited = WaitForLockWait(params(), windowPid);
        other->commit();
    });
    harness->dialogs.clear();
    w.NavPoz()->BtnClick(navbUPDATE);
    commit.join();
    EXPECT_TRUE(windowWaited) << "the window's save waited for the other seller";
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
        for (const auto& r : StockLinesDb::ListaIndeksow(db(), 1, 0, QString::fromLatin1(p.tekst), p.tryb))
            found << r.indeks;
        EXPECT_EQ(found.join(u','), QString::fromLatin1(p.indeksy)) << p.tryb << " " << p.tekst;
    }
    const auto v8 = StockLinesDb::ListaIndeksow(db(), 1, 0, QStringLiteral("SN-0042"), 2);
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
    auto* w = nowaFaktura();
    ASSERT_NE(w, nullptr);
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

// A correction's stock document names the document it corrects: taken from the sales documents the search window
// finds for the client in this warehouse, or typed by hand (which drops what was taken). Saved with a document from
// the register, it goes on to the picker of that document's lines.
TEST_F(QuickSale, CorrectionTakesTheCorrectedDocumentFromTheSearch) {
    const QString wz = issue(5, day(2, 3));
    saleLine(wz, QStringLiteral("V23"), QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("12.30"),
             QStringLiteral("23"));
    const QString fa = QStringLiteral("{FA-KOR-1}");
    choose(fa, QStringLiteral("FaVat"), 5, {wz});
    saveHeader(fa, QStringLiteral("FaVat"), 5, day(2, 3));
    harness->MainWindow(true);
    InstallStockOpsWindows();
    TF_Search& search = harness->Search();
    auto* w = qobject_cast<TF_SzybkaFaktura*>(ShowMyForm(QStringLiteral("TF_SzybkaFaktura")));
    ASSERT_NE(w, nullptr);
    wybierz(*w, QStringLiteral("FaVat"), 5);
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("panDokTrans_Row4a"))->isVisibleTo(w));
    wybierz(*w, QStringLiteral("FaKor"), 5);
    EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("panDokTrans_Row4a"))->isVisibleTo(w));
    w->NavDok()->BtnClick(navbADD);
    auto* wybor = w->findChild<QComboBox*>(QStringLiteral("listDokKorWybor"));
    EXPECT_EQ(wybor->currentIndex(), -1);

    w->btnDokSprzSearchClick();
    EXPECT_EQ(search.GetKeyValue(QStringLiteral("IDOdbiorcy")), QStringLiteral("5"));
    ASSERT_TRUE(search.Result() && search.Result()->locate({QStringLiteral("UID")}, {fa}));
    search.hide();
    wybor->setCurrentIndex(0);
    w->listDokKorWyborChange();
    const QString numer =
        db().scalar(QStringLiteral("SELECT coalesce(Prefix, '') || NrDokumentu || coalesce(Suffix, '') "
                                   "FROM tblDokSprzedazy WHERE UID = ?"),
                    {fa})
            .toString();
    EXPECT_EQ(pole(w->DokDataSet(), "DokSprz_UID"), fa);
    EXPECT_EQ(pole(w->DokDataSet(), "DokSprz_Typ"), QStringLiteral("FaVat"));
    EXPECT_EQ(pole(w->DokDataSet(), "DokSprz_NrDok"), numer);
    EXPECT_EQ(w->DokDataSet()->fieldByName(QStringLiteral("DokSprz_DataWyst")).asDate(),
              QDate::fromString(day(2, 3), Qt::ISODate));
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("panDokTrans_Row6"))->isEnabled());
    shot(w, QStringLiteral("szybka_1_korekta"));
    // Typed by hand: what was taken goes, the typed fields open.
    wybor->setCurrentIndex(1);
    w->listDokKorWyborChange();
    EXPECT_TRUE(w->DokDataSet()->fieldByName(QStringLiteral("DokSprz_UID")).isNull());
    EXPECT_TRUE(w->DokDataSet()->fieldByName(QStringLiteral("DokSprz_NrDok")).isNull());
    EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("panDokTrans_Row6"))->isEnabled());
    wybor->setCurrentIndex(0);
    w->listDokKorWyborChange();
    w->NavDok()->BtnClick(navbUPDATE);
    ASSERT_EQ(w->DokDataSet()->state(), DataSetState::Browse) << harness->dialogs.join(u'|').toStdString();
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT DokSprz_UID FROM tblDokTrans WHERE UID = ?"), {w->DokTransUID()}).toString(),
        fa);
    EXPECT_NE(FindOpenForm(QStringLiteral("TF_SelectPozKor")), nullptr) << "the corrected document's lines";
    EXPECT_EQ(w->findChild<QComboBox*>(QStringLiteral("listDokKorWybor"))->currentText(),
              QStringLiteral("z kartoteki"));
}

// A foreign currency shows the rate panel and takes its table and rate from the currency's rates, the rate of one
// unit for a currency quoted per 100; it is not saved without them. The home currency hides the panel and drops them.
TEST_F(QuickSale, ForeignCurrencyTakesItsRateFromTheList) {
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslWaluta (IDWaluty, Nazwa) VALUES ('HUF', 'Forint');
        INSERT INTO tslKursyWalut (IDWaluty, Kurs, Przelicznik, Dzien, Rok, NrTabeli) VALUES
            ('EUR', 4.2000, 1, '2026-01-05', 2026, '002/A/NBP/2026'), ('EUR', 4.2100, 1, '2026-01-07', 2026, '004/A/NBP/2026'),
            ('HUF', 1.2345, 100, '2026-01-07', 2026, '004/A/NBP/2026');
    )"));
    TF_SzybkaFaktura w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto* waluta = w.findChild<QComboBox*>(QStringLiteral("edWaluta"));
    auto* dzien = w.findChild<QComboBox*>(QStringLiteral("edWalutaDzien"));
    auto* panel = w.findChild<QWidget*>(QStringLiteral("WalutaPan"));
    // No document, no currency: neither on opening nor with a client chosen.
    EXPECT_EQ(waluta->currentText(), QString());
    wybierz(w, QStringLiteral("FaVat"), 5);
    ASSERT_TRUE(w.DokDataSet()->isEmpty());
    EXPECT_EQ(waluta->currentText(), QString());
    const struct {
        const char* waluta;
        int kursow;
        const char* kurs; // of one unit
    } przypadki[] = {{"EUR", 2, "4.21"}, {"HUF", 1, "0.0123"}};
    for (const auto& p : przypadki) {
        w.NavDok()->BtnClick(navbADD);
        ASSERT_EQ(w.DokDataSet()->state(), DataSetState::Insert);
        EXPECT_FALSE(panel->isVisibleTo(&w));
        EXPECT_EQ(waluta->currentText(), SysVars->WAL) << "a new document is in the home currency";
        const int i = waluta->findData(QString::fromLatin1(p.waluta));
        ASSERT_GE(i, 0) << p.waluta;
        waluta->setCurrentIndex(i);
        emit waluta->activated(i);
        EXPECT_EQ(pole(w.DokDataSet(), "Waluta"), QString::fromLatin1(p.waluta));
        EXPECT_TRUE(panel->isVisibleTo(&w));
        ASSERT_EQ(dzien->count(), p.kursow) << p.waluta;
        harness->dialogs.clear();
        w.NavDok()->BtnClick(navbUPDATE);
        EXPECT_EQ(w.DokDataSet()->state(), DataSetState::Insert) << "no rate yet";
        EXPECT_EQ(harness->dialogs.size(), 1);
        dzien->setCurrentIndex(0);
        emit dzien->activated(0);
        EXPECT_EQ(w.DokDataSet()->fieldByName(QStringLiteral("DzienTabeli")).asDate(), QDate(2026, 1, 7));
        EXPECT_EQ(pole(w.DokDataSet(), "NrTabeli"), QStringLiteral("004/A/NBP/2026"));
        EXPECT_EQ(w.DokDataSet()->fieldByName(QStringLiteral("Kurs")).asCurrency(),
                  Currency::parse(QString::fromLatin1(p.kurs)));
        shot(&w, QStringLiteral("szybka_1_waluta_") + QString::fromLatin1(p.waluta));
        w.NavDok()->BtnClick(navbUPDATE);
        ASSERT_EQ(w.DokDataSet()->state(), DataSetState::Browse) << harness->dialogs.join(u'|').toStdString();
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT Kurs FROM tblDokTrans WHERE UID = ?"), {w.DokTransUID()})
                      .toString()
                      .toDouble(),
                  QString::fromLatin1(p.kurs).toDouble());
        w.PageCtrl()->setCurrentIndex(0);
    }
    // Back to the home currency: the rate goes with the panel.
    w.NavDok()->BtnClick(navbEDIT);
    ASSERT_EQ(w.DokDataSet()->state(), DataSetState::Edit);
    w.DokDataSet()->fieldByName(QStringLiteral("Waluta")).setValue(SysVars->WAL);
    EXPECT_FALSE(panel->isVisibleTo(&w));
    for (const char* f : {"DzienTabeli", "NrTabeli", "Kurs"})
        EXPECT_TRUE(w.DokDataSet()->fieldByName(QString::fromLatin1(f)).isNull()) << f;
    w.NavDok()->BtnClick(navbCANCEL);
}

// A line of an invoice takes the client's own code of the item with the client's quantity in its units, a quantity
// made of packages, and an order number of the client; the sales document offers the client's authorised persons and
// vehicles, and the goods are taken by whoever took the invoice. F2 in the vehicle list opens the client's permits.
TEST_F(QuickSale, LineAndSalesDocumentTakeTheClientsLists) {
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslObceIndeksy (IDOdbiorcy, WK, NaszIndeks, ObcyIndeks, ObcyIndeksNazwa, ObcyIndeksJM,
                                    ObcyPrzelicznikJM, ObcyMianownikJM)
            VALUES (5, 1, 'V23', 'K-23', 'Towar klienta', 'opak', 2, 1), (6, 1, 'V23', 'X-6', 'Cudzy', 'szt', 1, 1);
        INSERT INTO tblOpakDef (WK, Indeks, Nazwa, Ilosc) VALUES (1, 'V23', 'Karton 6', 6);
        INSERT INTO tslNryZlecen (NrZlecenia, NrKontraktu, Nazwa, DataRozpoczecia, IDOdbiorcy, Waluta)
            VALUES ('Z/1', 'K/2026', 'Zlecenie', '2026-01-02', 5, 'ZŁ'), ('Z/9', '', 'Cudze', '2026-01-02', 6, 'ZŁ');
        INSERT INTO tblUprawnioneOsoby (IDOdbiorcy, Imie, Nazwisko) VALUES (5, 'Jan', 'Kowalski');
        INSERT INTO tblUprawnionePojazdy (IDOdbiorcy, NrRej) VALUES (5, 'EL 12345');
    )"));
    harness->MainWindow(true);
    InstallMasterDataWindows();
    auto* w = nowaFaktura();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->PozDataSet()->state(), DataSetState::Insert);
    auto* zlecenia = w->findChild<QComboBox*>(QStringLiteral("edNrZlecenia"));
    ASSERT_EQ(zlecenia->count(), 1) << "the client's own orders";
    pozycja(*w, "miIndeks", QStringLiteral("V23"), QStringLiteral("4"));
    EXPECT_EQ(pole(w->PozDataSet(), "IndeksKlienta"), QStringLiteral("K-23")) << "the client's only code";
    EXPECT_EQ(w->PozDataSet()->fieldByName(QStringLiteral("IloscKlienta")).asCurrency(), Currency::fromUnits(2));
    auto* opak = w->findChild<QComboBox*>(QStringLiteral("listOpakowanie"));
    ASSERT_EQ(opak->count(), 1);
    opak->setCurrentIndex(0);
    emit opak->activated(0);
    auto* sztuk = w->findChild<QLineEdit*>(QStringLiteral("edOpakowaniaIlosc"));
    sztuk->selectAll();
    QTest::keyClicks(sztuk, QStringLiteral("3"));
    emit sztuk->editingFinished();
    EXPECT_EQ(w->PozDataSet()->fieldByName(QStringLiteral("IloscBrutto")).asCurrency(), Currency::fromUnits(18));
    EXPECT_EQ(w->PozDataSet()->fieldByName(QStringLiteral("IloscKlienta")).asCurrency(), Currency::fromUnits(9));
    zlecenia->setCurrentIndex(0);
    emit zlecenia->activated(0);
    w->NavPoz()->BtnClick(navbUPDATE);
    ASSERT_EQ(w->PozDataSet()->state(), DataSetState::Browse) << harness->dialogs.join(u'|').toStdString();
    const DbRows l = db().exec(QStringLiteral("SELECT IndeksKlienta, IloscKlienta, OpakDef_ilosc, NrZlecenia, "
                                              "(SELECT Nazwa FROM tblOpakDef o WHERE o.ID = s.ID_OpakDef) AS Opak "
                                              "FROM tblDokTransSzcz s WHERE UID_MainTab = ?"),
                               {w->DokTransUID()});
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].str(QStringLiteral("IndeksKlienta")), QStringLiteral("K-23"));
    EXPECT_EQ(l[0].money(QStringLiteral("IloscKlienta")), Currency::fromUnits(9));
    EXPECT_EQ(l[0].money(QStringLiteral("OpakDef_ilosc")), Currency::fromUnits(3));
    EXPECT_EQ(l[0].str(QStringLiteral("NrZlecenia")), QStringLiteral("Z/1"));
    EXPECT_EQ(l[0].str(QStringLiteral("Opak")), QStringLiteral("Karton 6"));
    // A code kept without its units converts nothing.
    TIndeksKlientaLinii bez;
    bez.przelicznik = QStringLiteral("0");
    bez.mianownik = QStringLiteral("1");
    EXPECT_EQ(IloscKlienta(QStringLiteral("4"), bez), QStringLiteral("4"));

    w->PageCtrl()->setCurrentIndex(2);
    auto* fakt = w->findChild<QComboBox*>(QStringLiteral("edFaktureOdebral"));
    auto* poj = w->findChild<QComboBox*>(QStringLiteral("listUprNrRej"));
    ASSERT_EQ(fakt->count(), 1);
    EXPECT_EQ(fakt->itemText(0), QStringLiteral("Jan Kowalski"));
    ASSERT_EQ(poj->count(), 1);
    w->NavFa()->BtnClick(navbADD);
    ASSERT_EQ(w->FaDataSet()->state(), DataSetState::Insert);
    fakt->setCurrentIndex(0);
    emit fakt->activated(0);
    emit fakt->lineEdit()->editingFinished();
    EXPECT_EQ(pole(w->FaDataSet(), "TowarOdebral"), QStringLiteral("Jan Kowalski"));
    poj->setCurrentIndex(0);
    emit poj->activated(0);
    shot(w, QStringLiteral("szybka_3_odbiorcy"));
    w->NavFa()->BtnClick(navbUPDATE);
    ASSERT_EQ(w->FaDataSet()->state(), DataSetState::Browse) << harness->dialogs.join(u'|').toStdString();
    const DbRows f = db().exec(QStringLiteral("SELECT FaktureOdebral, TowarOdebral, UprPoj_NrRej FROM tblDokSprzedazy "
                                              "WHERE UID = ?"),
                               {w->DokSprzUID()});
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f[0].str(QStringLiteral("FaktureOdebral")), QStringLiteral("Jan Kowalski"));
    EXPECT_EQ(f[0].str(QStringLiteral("TowarOdebral")), QStringLiteral("Jan Kowalski"));
    EXPECT_EQ(f[0].str(QStringLiteral("UprPoj_NrRej")), QStringLiteral("EL 12345"));
    w->PageCtrl()->setCurrentIndex(2);
    QTest::keyClick(poj, Qt::Key_F2);
    EXPECT_NE(FindOpenForm(QStringLiteral("TF_tbl_UpOdbioru")), nullptr);
}

// The price-list button of the lines page opens the price list on the current line's item.
TEST_F(QuickSale, PriceListButtonOpensThePriceListAtTheLinesItem) {
    harness->MainWindow(true);
    InstallMasterDataWindows();
    auto* w = nowaFaktura();
    ASSERT_NE(w, nullptr);
    pozycja(*w, "miIndeks", QStringLiteral("V8"), QStringLiteral("1"));
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnCennik")), Qt::LeftButton);
    auto* cennik = qobject_cast<TF_Cennik*>(FindOpenForm(QStringLiteral("TF_Cennik")));
    ASSERT_NE(cennik, nullptr);
    EXPECT_EQ(cennik->Filtr().wk, std::optional<int>(1));
    EXPECT_EQ(cennik->Filtr().indeks, std::optional<QString>(QStringLiteral("V8")));
    ASSERT_GE(cennik->Lista()->recordCount(), 1);
    EXPECT_EQ(cennik->Lista()->fieldByName(QStringLiteral("Indeks")).asString(), QStringLiteral("V8"));
}

// Closed on a correction, the window opens again on that kind with a code of that kind in use, never with the
// first code of the list (an invoice's code would number a correction as an invoice).
TEST_F(QuickSale, ReopensOnTheLastKindWithItsCode) {
    db().execScript(QStringLiteral(R"(
        UPDATE tslKodyDok SET TypDokSprz = 'FaVat' WHERE KodDok = 201;
        INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok, SzybkaFaktura, TypDokSprz)
            VALUES (1, 205, 'FK', 'Korekta faktury', 2, 2, true, 'FaKor');
    )"));
    for (const auto& [typ, kod] : {std::pair{"FaKor", 205}, {"FaVat", 201}}) {
        SCOPED_TRACE(typ);
        {
            TF_SzybkaFaktura w;
            auto* cb = w.findChild<QComboBox*>(QStringLiteral("cbTypDok"));
            cb->setCurrentIndex(cb->findData(QString::fromLatin1(typ)));
            w.cbTypDokChange();
            w.listKodDokClick();
        }
        TF_SzybkaFaktura w;
        EXPECT_EQ(w.TypDokSprz(), QString::fromLatin1(typ));
        EXPECT_EQ(w.findChild<QComboBox*>(QStringLiteral("listKodDok"))->currentData().toInt(), kod);
        EXPECT_EQ(w.KodDok(), kod);
    }
}

// The cash panel reads the cash state when pressed and shows the time it read it, not the time it is painted; a sale
// made in the sales window reaches the day's takings as soon as the quick sale shows it, and the quick sale's label
// names the cash desk.
TEST_F(QuickSale, CashPanelReadsTheFiguresWhenPressedAndAfterASale) {
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslKasa (NrKasy, Nazwa, StanPoczatkowy) VALUES (1, 'Kasa główna', 200.00)
            ON CONFLICT (NrKasy) DO UPDATE SET Nazwa = EXCLUDED.Nazwa, StanPoczatkowy = EXCLUDED.StanPoczatkowy;
    )"));
    db().exec(QStringLiteral("INSERT INTO toolSysKasa (idMod, login) VALUES (?, ?)"), {G().IDModKasa, G().CurrentUser});
    const QDate dzis = QDate::currentDate();
    Clock::setFixedNow(QDateTime(dzis, QTime(10, 15)));
    G().DataPracy = dzis;
    G().UzywajKase = true;
    G().StanKasyNaPulpicie = false;
    SysVars->NrKasy = 1;
    TF_MDI& mdi = harness->MainWindow(true);
    QLabel* panel = mdi.panStanKasy();
    QTest::mouseClick(panel, Qt::LeftButton);
    EXPECT_EQ(panel->text(), QStringLiteral("Stan z godziny 10:15:00 - 200,00 zł"));
    // Cash paid in: nothing changes until the panel is pressed, and then the time is that of the press.
    db().exec(QStringLiteral("INSERT INTO tblKasaDok (NrKasy, UID_KasaTyp, Kwota) "
                             "VALUES (1, '6b0f3c61-5a44-4e0b-9d6e-0c1a2f000003', 50.00)"));
    Clock::setFixedNow(QDateTime(dzis, QTime(10, 20)));
    QApplication::processEvents();
    EXPECT_EQ(panel->text(), QStringLiteral("Stan z godziny 10:15:00 - 200,00 zł"));
    QTest::mouseClick(panel, Qt::LeftButton);
    EXPECT_EQ(panel->text(), QStringLiteral("Stan z godziny 10:20:00 - 250,00 zł"));

    // A sale from the sales window: the figures are read again when the quick sale shows it.
    Clock::setFixedNow(QDateTime(dzis, QTime(10, 30)));
    TF_Sprzedaz* s = sprzedazV5();
    ASSERT_NE(s, nullptr);
    s->findChild<QComboBox*>(QStringLiteral("listTypDok"))->setCurrentIndex(0);
    ASSERT_TRUE(s->Zapisz()) << harness->dialogs.join(u'|').toStdString();
    const QString brutto = db().scalar(QStringLiteral("SELECT sum(WartoscBrutto)::numeric(19,2)::text FROM "
                                                      "sp_DokSprzedazySuma(?)"),
                                       {s->NowyUID()})
                               .toString();
    ASSERT_FALSE(brutto.isEmpty());
    EXPECT_EQ(mdi.UtargDzienny.toFixed(2), brutto);
    EXPECT_EQ(panel->text(), QStringLiteral("Stan z godziny 10:30:00 - 250,00 zł"));
    auto* q = qobject_cast<TF_SzybkaFaktura*>(FindOpenForm(QStringLiteral("TF_SzybkaFaktura")));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->findChild<QLabel*>(QStringLiteral("labKasaInfo"))->text(),
              QStringLiteral("Wybrana kasa: Kasa główna"));
    CloseMyForm(q);
    CloseMyForm(s);
    // On the desktop: the figures and the time they were read.
    G().StanKasyNaPulpicie = true;
    mdi.RefreshStanKasy();
    mdi.resize(1000, 640);
    shot(&mdi, QStringLiteral("kasa_pulpit"));
}
