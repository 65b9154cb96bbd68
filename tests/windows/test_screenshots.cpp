// Pictures of the main window on a 1366×768 screen with one work window in it, as a user sees them, for a person to
// look at: written only when KALVERO_SCREENSHOTS names a folder.
#include "DokListSteps.h"
#include "FU_DBNav.h"
#include "FU_MDI.h"
#include "FU_RepData.h"
#include "FU_Search.h"
#include "FU_WystawDokSprzedazy.h"
#include "FU_tbl_Wplaty.h"
#include "FU_tsl_Grupy.h"
#include "ProgramHarness.h"
#include "SalesWindowFixture.h"
#include "SmallScreenFixture.h"
#include "U_MyReport.h"
#include "U_NavButtons.h"
#include "U_Program.h"
#include "U_WinManager.h"
#include "U_WplatyWindows.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace kalvero;
using kalvero::test::OpenDocumentsOfCode;
using kalvero::test::SalesWindowTest;

namespace {

class Pictures : public kalvero::test::SmallScreenTest {
protected:
    // Whether pictures are wanted; while they are taken, a question a window asks on the way is answered by closing
    // it.
    bool takingPictures() {
        if (qEnvironmentVariable("KALVERO_SCREENSHOTS").isEmpty())
            return false;
        QObject::connect(&m_closer, &QTimer::timeout, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->reject();
        });
        m_closer.start(200);
        return true;
    }

private:
    QTimer m_closer;
};

TEST_F(Pictures, TheWindowsOfTheThirdTrial) {
    if (qEnvironmentVariable("KALVERO_SCREENSHOTS").isEmpty())
        GTEST_SKIP() << "KALVERO_SCREENSHOTS not set";
    // A window that asks in a dialog of its own is answered by closing the dialog, after its picture.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [this] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            test::SaveScreenshot(d, QStringLiteral("modal_") + d->objectName());
            d->reject();
        }
    });
    closer.start(200);
    const QString wz = issue(5, day(3, 2));
    saleLine(wz, QStringLiteral("V23"), QStringLiteral("2"), QStringLiteral("10.00"), QStringLiteral("12.30"),
             QStringLiteral("23"));
    const QString fa = invoiceOf(wz, day(3, 2));
    db().exec(QStringLiteral("INSERT INTO tblWplaty (UID, Typ, NrMag, Data, NrRap, NR) "
                             "VALUES ('{KP-1}', 'O', 1, ?::timestamp, 1, 'KP/1')"),
              {day(3, 3)});
    db().exec(QStringLiteral("INSERT INTO tblWplatySzcz (UID_MainTab, UID_DokSprzedazy, Zaplacono) "
                             "VALUES ('{KP-1}', ?, 10.00)"),
              {fa});

    for (const char* cls : {"TF_SzybkaFaktura", "TF_tbl_KartOp"}) {
        QWidget* w = ShowMyForm(QString::fromLatin1(cls));
        ASSERT_NE(w, nullptr) << cls;
        shot(QStringLiteral("1366x768_") + QString::fromLatin1(cls));
        close(w);
    }

    auto* wpl = qobject_cast<TF_tbl_Wplaty*>(ShowMyForm(QStringLiteral("TF_tbl_Wplaty")));
    ASSERT_NE(wpl, nullptr);
    wpl->UstawTyp(QStringLiteral("O"));
    shot(QStringLiteral("1366x768_TF_tbl_Wplaty_naglowki"));
    wpl->PageCtrl()->setCurrentIndex(1);
    shot(QStringLiteral("1366x768_TF_tbl_Wplaty_szczegoly"));
    close(wpl);

    QWidget* dl = ShowMyForm(QStringLiteral("TF_DokList"));
    ASSERT_NE(dl, nullptr);
    QApplication::processEvents();
    OpenDocumentsOfCode(dl, true, 201);
    shot(QStringLiteral("1366x768_TF_DokList_naglowek"));
    close(dl);

    ASSERT_NE(MyReport, nullptr);
    MyReport->Params.Clear();
    MyReport->ActiveClass.clear();
    MyReport->ReportName = QStringLiteral("Analiza sprzedaży fakturowanej");
    MyReport->BuildReportList();
    auto* rep = qobject_cast<TF_RepData*>(ShowMyForm(QStringLiteral("TF_RepData")));
    ASSERT_NE(rep, nullptr);
    shot(QStringLiteral("1366x768_TF_RepData_SprzInd"));
    rep->cancel();
    close(rep);

    TF_SelectGrupy* grupy = PokazWybierzGrupy(QStringLiteral("tblKartOp"), nullptr, false, 5);
    ASSERT_NE(grupy, nullptr);
    shot(QStringLiteral("1366x768_TF_SelectGrupy"));
    grupy->Zamknij();
    QApplication::processEvents();

    const QString wz2 = issue(5, day(3, 4)); // not invoiced yet
    saleLine(wz2, QStringLiteral("V8"), QStringLiteral("1"), QStringLiteral("5.00"), QStringLiteral("5.40"),
             QStringLiteral("8"));
    ASSERT_TRUE(WystawDokSprzedazy(wz2));
    QWidget* dok = FindOpenForm(QStringLiteral("TF_WystawDokSprzedazy"));
    ASSERT_NE(dok, nullptr);
    shot(QStringLiteral("1366x768_TF_WystawDokSprzedazy"));
    close(dok);
}

// The windows a new user's fourth trial found cut at 1366x768, as they open from the menu; each shown whole.
TEST_F(Pictures, TheWindowsOfTheFourthTrial) {
    if (!takingPictures())
        GTEST_SKIP() << "KALVERO_SCREENSHOTS not set";
    db().exec(QStringLiteral("INSERT INTO tblInwWykaz (NrInw, NrMag, Symbol, DataInw, DataRozp, DataZak) "
                             "VALUES (1, 1, ?, ?, ?, ?)"),
              {QString::number(QDate::fromString(day(3, 6), Qt::ISODate).year()), day(3, 6),
               day(3, 6) + QStringLiteral(" 08:00:00"), day(3, 6) + QStringLiteral(" 16:30:00")});
    for (const char* cls : {"TF_tbl_KartOp", "TF_tbl_Klienci", "TF_tsl_NryZlecen", "TF_Inw", "TF_tbl_RejZakupu"}) {
        QWidget* w = ShowMyForm(QString::fromLatin1(cls));
        ASSERT_NE(w, nullptr) << cls;
        shot(QStringLiteral("1366x768_4_") + QString::fromLatin1(cls));
        if (auto* tabs = w->findChild<QTabWidget*>())
            for (int i = 1; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                shot(QStringLiteral("1366x768_4_%1_%2").arg(QString::fromLatin1(cls)).arg(i + 1));
            }
        close(w);
    }
    ASSERT_NE(MyReport, nullptr);
    MyReport->Params.Clear();
    MyReport->ActiveClass.clear();
    MyReport->ReportName = QStringLiteral("Rejestr sprzedaży szczegółowy");
    MyReport->BuildReportList();
    auto* rep = qobject_cast<TF_RepData*>(ShowMyForm(QStringLiteral("TF_RepData")));
    ASSERT_NE(rep, nullptr);
    shot(QStringLiteral("1366x768_4_TF_RepData_RejSprz"));
    rep->cancel();
    close(rep);

    QWidget* dl = ShowMyForm(QStringLiteral("TF_DokList"));
    ASSERT_NE(dl, nullptr);
    QApplication::processEvents();
    OpenDocumentsOfCode(dl, true, 201);
    shot(QStringLiteral("1366x768_4_TF_DokList_lista"));
    close(dl);

    // The pickers with their rows (before the orders are turned into documents), the stock-document window in each
    // state its top bar was found cut in, and the item window beside the assortment tree.
    documents();
    for (const Opened& p : pickers()) {
        ASSERT_NE(p.open(), nullptr) << p.name;
        shot(QStringLiteral("1366x768_4_wybor_") + pictureName(p.name));
        closeAll();
    }
    for (const Opened& s : stockDocumentWindows()) {
        ASSERT_NE(s.open(), nullptr) << s.name;
        shot(QStringLiteral("1366x768_4_TF_DokList_") + pictureName(s.name));
        closeAll();
    }
    TDataWindow* item = itemWindowBesideTheTree();
    ASSERT_NE(item, nullptr);
    shot(QStringLiteral("1366x768_4_TF_tbl_KartOp_asortyment"));
    item->Navigator()->BtnClick(navbCANCEL);
    closeAll();
}

// The windows of the fifth trial at 1366x768: the corrections of code 204 listed and one at its lines, the
// receivables and the issued duplicates, the purchase register, a bank statement, the sales register's parameters,
// and the colour, currency and warehouse-stock pickers.
TEST_F(Pictures, TheWindowsOfTheFifthTrial) {
    if (!takingPictures())
        GTEST_SKIP() << "KALVERO_SCREENSHOTS not set";
    documents();
    const QString fa = invoiceOf(wz, day(3, 2));
    db().exec(QStringLiteral("INSERT INTO tslBankiWlasne (NrMag, Nazwa, Konto, Domyslny) VALUES (1, 'Bank firmy', "
                             "'11', true)"));
    const QString kor = doc(1, 201, day(3, 5));
    db().exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = 5, DokSprz_UID = ?, DokSprz_Typ = 'FaVat', "
                             "DokSprz_NrDok = '1', DokSprz_DataWyst = ?::timestamp, DokSprz_DataSprz = ?::timestamp, "
                             "TypKorekty = 0 WHERE UID = ?"),
              {fa, day(3, 2), day(3, 2), kor});
    db().exec(QStringLiteral("UPDATE tslKodyDok SET DefDokHead = 'DokSprz_NrDok' WHERE KodDok = 201"));
    QWidget* dl = ShowMyForm(QStringLiteral("TF_DokList"));
    ASSERT_NE(dl, nullptr);
    QApplication::processEvents();
    OpenDocumentsOfCode(dl, true, 201);
    shot(QStringLiteral("1366x768_5_TF_DokList_korekty"));
    auto* pages = dl->findChild<QTabWidget*>(QStringLiteral("pcDokList"));
    pages->setCurrentIndex(1);
    shot(QStringLiteral("1366x768_5_TF_DokList_korekta_naglowek"));
    pages->setCurrentIndex(0);
    QTest::mouseClick(dl->findChild<QPushButton*>(QStringLiteral("btnRight")), Qt::LeftButton);
    QTest::mouseClick(static_cast<TDataWindow*>(dl)->Navigator()->Frame()->button(navbADD), Qt::LeftButton);
    shot(QStringLiteral("1366x768_5_TF_DokList_korekta_pozycja"));
    static_cast<TDataWindow*>(dl)->Navigator()->BtnClick(navbCANCEL);
    closeAll();

    PokazNaleznosci(1, 5, 0);
    shot(QStringLiteral("1366x768_5_TF_Naleznosci"));
    closeAll();
    for (const char* cls : {"TF_PrzegladDupl", "TF_tbl_RejZakupu", "TF_WybierzWaluty"}) {
        QWidget* w = ShowMyForm(QString::fromLatin1(cls));
        ASSERT_NE(w, nullptr) << cls;
        QApplication::processEvents();
        shot(QStringLiteral("1366x768_5_") + QString::fromLatin1(cls));
        closeAll();
    }
    if (qobject_cast<TF_tbl_Wplaty*>(ShowMyForm(QStringLiteral("TF_tbl_Wplaty")))) {
        QApplication::processEvents();
        shot(QStringLiteral("1366x768_5_TF_tbl_Wplaty"));
        closeAll();
    }
    ASSERT_NE(MyReport, nullptr);
    MyReport->Params.Clear();
    MyReport->ActiveClass.clear();
    MyReport->ReportName = QStringLiteral("Rejestr sprzedaży szczegółowy");
    MyReport->BuildReportList();
    auto* rep = qobject_cast<TF_RepData*>(ShowMyForm(QStringLiteral("TF_RepData")));
    ASSERT_NE(rep, nullptr);
    shot(QStringLiteral("1366x768_5_TF_RepData_RejSprz"));
    rep->cancel();
    closeAll();
}

// The sixth trial's windows: the item's kind read whole in its list, the purchase register's day of arrival without a
// time, a production order's lines, the stock documents to invoice, a batch tool's list, the search window grown to
// its columns and the "Zestawienia" menu's separator without a dash.
TEST_F(Pictures, TheWindowsOfTheSixthTrial) {
    if (!takingPictures())
        GTEST_SKIP() << "KALVERO_SCREENSHOTS not set";
    documents();
    db().execScript(QStringLiteral(R"(
        UPDATE tblKartOp SET RodzajTowaru = 'Wyrób gotowy';
        INSERT INTO tblRejZakupu (NrMag, Typ, NrFaktury, DataWystawienia, DataWplywu, SposobZaplaty, Kwota, Zaplacono,
                                  IDOdbiorcy) VALUES (1, 'FaVat', 'F/78', current_date, current_date, 'przelew', 553.50,
                                  0, 6);
        INSERT INTO tslNryZlecen (UID, NrZlecenia, Nazwa, DataRozpoczecia, IDOdbiorcy, Waluta)
            VALUES ('{ZL-1}', 'ZL/1', 'Chleb żytni na zamówienie', current_date, 5, 'ZŁ');
        INSERT INTO tslNryZlecenSzcz (UID_MainTab, WK, Indeks, Ilosc, Cena) VALUES ('{ZL-1}', 1, 'V23', 3, 10);
    )"));
    const struct {
        const char* cls;
        const char* tabs; // the name of the page control, when a page of it is shown
        int page;
    } windows[] = {{"TF_tbl_KartOp", nullptr, 0},       {"TF_tbl_RejZakupu", nullptr, 0},
                   {"TF_tsl_NryZlecen", nullptr, 1},    {"TF_tbl_DokSprzedazy", nullptr, 1},
                   {"TF_KopiowanieFaktur", nullptr, 1}, {"TF_tbl_Klienci", nullptr, 3}};
    for (const auto& w : windows) {
        QWidget* form = ShowMyForm(QString::fromLatin1(w.cls));
        ASSERT_NE(form, nullptr) << w.cls;
        QApplication::processEvents();
        if (w.page > 0)
            if (auto* pages = form->findChild<QTabWidget*>()) {
                pages->setCurrentIndex(w.page);
                QApplication::processEvents();
                QApplication::processEvents();
            }
        shot(QStringLiteral("1366x768_6_") + QString::fromLatin1(w.cls));
        closeAll();
    }
    TF_Search& search = harness->Search();
    search.ShowSearch(QStringLiteral("tblKartOp"), false, nullptr);
    // Every item of the first card file.
    if (auto* wk = search.findChildren<QLineEdit*>().value(0))
        wk->setText(QStringLiteral("1"));
    search.DoSearch(false);
    QApplication::processEvents();
    QApplication::processEvents();
    kalvero::test::SaveScreenshot(&search, QStringLiteral("1366x768_6_TF_Search_tblKartOp"));
    search.CloseResult();
    search.hide();
    QAction* zest = F_MDI->menuItem(QStringLiteral("menuZestawienia"));
    ASSERT_TRUE(zest && zest->menu());
    zest->menu()->popup(F_MDI->mapToGlobal(QPoint(200, 30)));
    QApplication::processEvents();
    kalvero::test::SaveScreenshot(zest->menu(), QStringLiteral("1366x768_6_menu_Zestawienia"));
    zest->menu()->hide();
}

} // namespace
