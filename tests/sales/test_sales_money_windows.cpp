// The rate window offered where a foreign-currency sales document is made: issued from the stock-documents window
// (modal, for the stock document) and fetched into a new document of the sales-documents window (for the sales
// document); the rate the user picks reaches the saved documents.
#include "FU_DBNav.h"
#include "FU_PodgladPozycji.h"
#include "FU_WystawDokSprzedazy.h"
#include "FU_tbl_DokSprzedazy.h"
#include "SalesWindowFixture.h"
#include "U_KursDokumentu.h"
#include "U_NavButtons.h"
#include "U_SalesKinds.h"
#include "U_SalesSideDialogs.h"
#include "U_SysVars.h"
#include "U_WinManager.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace kalvero;
using kalvero::test::SalesWindowTest;

namespace {

// Fixture that swaps the rate window for a hook, so no dialog waits for input. The hook logs each
// request in pokazy and answers through a session variable; the tests then compare the log and the
// rate stored in tblDokTrans.
class MoneyWindows : public SalesWindowTest {
protected:
    struct Pokaz {
        QString waluta, uid;
        bool modal;
    };
    // Holds one entry per hook call, in call order, so a size of 1 also proves that the window was
    // not offered twice.
    QList<Pokaz> pokazy;

    void SetUp() override {
        SalesWindowTest::SetUp();
        G().PozwolNaFa = true;
        // EUR may already exist, hence ON CONFLICT on the currency; the rate row has no such
        // clause, so ID 71 must still be free.
        db().exec(QStringLiteral(R"(
            INSERT INTO tslWaluta (IDWaluty, Nazwa) VALUES ('EUR', 'euro') ON CONFLICT DO NOTHING;
            INSERT INTO tslKursyWalut (ID, IDWaluty, Kurs, Przelicznik, Dzien, Rok, NrTabeli)
                VALUES (71, 'EUR', 4.2512, 1, '2026-03-09', 2026, '047/A/NBP/2026');
            INSERT INTO tslBankiWlasne (NrMag, Nazwa, Konto, Domyslny) VALUES (1, 'Bank', '11', true);)"));
        // The user picks rate 71 in the rate window, as its "Zmień" button does.
        SetPoprawKursDokumentu([this](const QString& waluta, const QString& uid, bool modal, const QDate&) {
            // Logged before the currency check, so a request for the domestic currency would be
            // counted too, though it gets no answer.
            pokazy << Pokaz{waluta, uid, modal};
            if (!WalutaKrajowa(waluta, SysVars->WAL))
                SysVars->SetSessionVar(QStringLiteral("KursDlaDokSprz"), QStringLiteral("71;") + uid);
        });
    }
    void TearDown() override {
        // The hook captures this, so it has to be removed before the fixture is destroyed.
        SetPoprawKursDokumentu(nullptr);
        SalesWindowTest::TearDown();
    }
    // Makes a stock document with one sale line in the given currency and returns its UID. An
    // empty kurs is stored as NULL rather than as zero.
    QString wz(const QString& waluta, const QString& kurs) {
        const QString w = issue(5, day(3, 10));
        db().exec(QStringLiteral("UPDATE tblDokTrans SET Waluta = ?, Kurs = ?::numeric WHERE UID = ?"),
                  {waluta, kurs.isEmpty() ? QVariant() : QVariant(kurs), w});
        saleLine(w, QStringLiteral("V23"), QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("12.30"),
                 QStringLiteral("23"));
        return w;
    }
    // Casting to text in SQL compares the exact decimal digits, with no floating-point rounding.
    QString kurs(const QString& w) {
        return db().scalar(QStringLiteral("SELECT Kurs::text FROM tblDokTrans WHERE UID = ?"), {w}).toString();
    }
};

} // namespace

TEST_F(MoneyWindows, InvoiceIssuedFromAEuroStockDocumentTakesTheRateChosenInTheRateWindow) {
    harness->MainWindow(true);
    // The starting rate of 4.1 differs from rate 71's 4.2512, so the final check cannot pass on
    // the old value.
    const QString eur = wz(QStringLiteral("EUR"), QStringLiteral("4.1"));
    ASSERT_TRUE(WystawDokSprzedazy(eur));
    auto* d = qobject_cast<TF_WystawDokSprzedazy*>(FindOpenForm(QStringLiteral("TF_WystawDokSprzedazy")));
    ASSERT_NE(d, nullptr);
    d->CbTypDok()->setCurrentIndex(0);
    d->Wystaw();
    ASSERT_FALSE(d->DokSprzedazyUID().isEmpty());
    ASSERT_EQ(pokazy.size(), 1);
    EXPECT_EQ(pokazy[0].waluta, QStringLiteral("EUR"));
    // Here the rate is requested for the stock document itself, not for the sales document being
    // created.
    EXPECT_EQ(pokazy[0].uid, eur);
    EXPECT_TRUE(pokazy[0].modal);
    EXPECT_EQ(kurs(eur), QStringLiteral("4.2512"));
}

TEST_F(MoneyWindows, StockDocumentsFetchedIntoANewInvoiceTakeTheRateChosenForIt) {
    const QString eur = wz(QStringLiteral("EUR"), QStringLiteral("4.1"));
    TF_tbl_DokSprzedazy w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.SetTypDok(QStringLiteral("Faktura VAT"));
    TDataSet* ds = w.DokDataSet();
    w.Navigator()->BtnClick(navbADD);
    ds->fieldByName(QStringLiteral("IDOdbiorcy")).setValue(5);
    w.PageCtrl()->setCurrentIndex(1);
    w.CbPobierzDokumenty()->setCurrentIndex(3);
    // Listing the documents must not ask for a rate; only ticking a row below does.
    w.PobierzListeDokTrans();
    ASSERT_EQ(w.GridDokTrans()->rowCount(), 1);
    EXPECT_TRUE(pokazy.isEmpty()) << "nothing ticked yet";
    EXPECT_TRUE(w.ZaznaczWiersz(0, true));
    ASSERT_EQ(pokazy.size(), 1);
    EXPECT_EQ(pokazy[0].waluta, QStringLiteral("EUR"));
    // The request carries the UID of the new sales document, which exists before the record is
    // saved.
    EXPECT_EQ(pokazy[0].uid, w.DokUID());
    EXPECT_FALSE(pokazy[0].modal);
    w.Navigator()->BtnClick(navbUPDATE);
    // Leaving the Insert state shows that the save was not refused; the rate is read from the
    // stock document only after that.
    ASSERT_NE(ds->state(), DataSetState::Insert);
    EXPECT_EQ(kurs(eur), QStringLiteral("4.2512"));
}

// The positions preview shows any statement's rows read-only, one column per field, and closes with its button.
TEST_F(MoneyWindows, ThePositionsPreviewShowsTheRowsItIsGiven) {
    harness->MainWindow(true);
    PokazPozycje(db().exec(QStringLiteral("SELECT 1 AS WK, 'V23' AS Indeks, 'Towar 23' AS Nazwa, 2.500::numeric AS "
                                          "Brak UNION ALL SELECT 1, 'V8', 'Towar 8', 0.125")));
    auto* w = qobject_cast<TF_PodgladPozycji*>(FindOpenForm(QStringLiteral("TF_PodgladPozycji")));
    ASSERT_NE(w, nullptr);
    QTableWidget* g = w->Grid();
    ASSERT_EQ(g->rowCount(), 2);
    ASSERT_EQ(g->columnCount(), 4);
    // PostgreSQL folds unquoted aliases to lower case, so the header is compared without regard to
    // case.
    EXPECT_EQ(g->horizontalHeaderItem(1)->text().toLower(), QStringLiteral("indeks"));
    EXPECT_EQ(g->item(0, 1)->text(), QStringLiteral("V23"));
    EXPECT_EQ(g->item(1, 3)->text(), QStringLiteral("0.125"));
    EXPECT_EQ(g->editTriggers(), QAbstractItemView::NoEditTriggers);
    kalvero::test::SaveScreenshot(w, QStringLiteral("podglad_pozycji"));
    w->findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
    // Retries while events are processed, since the window may close only after click() returns.
    QTRY_VERIFY(!FindOpenForm(QStringLiteral("TF_PodgladPozycji")));
}
