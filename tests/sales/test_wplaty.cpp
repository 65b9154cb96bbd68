// Payments against sales documents and the receivables of a client, on the test database: the remaining debt, the
// report numbers, foreign amounts, the payments register and the receivables window as real widgets.
#include "FU_DBNav.h"
#include "FU_DokList.h"
#include "FU_Naleznosci.h"
#include "FU_tbl_DokSprzedazy.h"
#include "FU_tbl_Wplaty.h"
#include "SalesWindowFixture.h"
#include "U_DbError.h"
#include "U_Globals.h"
#include "U_NavButtons.h"
#include "U_SalesWindows.h"
#include "U_SessionDb.h"
#include "U_StockDb.h"
#include "U_StockWindowHooks.h"
#include "U_SysVars.h"
#include "U_UserPrefs.h"
#include "U_WinManager.h"
#include "U_WplatyDb.h"
#include "U_WplatyWindows.h"
#include "ZorvEditors.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace kalvero;
using kalvero::test::SalesWindowTest;
using kalvero::test::SaveScreenshot;

namespace {

class Wplaty : public SalesWindowTest {
protected:
    void SetUp() override {
        SalesWindowTest::SetUp();
        SysVars->NrKasy = -1;
    }
    // An invoice for a client of one 23% line: `ilosc` × 10,00 net, so 12,30 gross a piece.
    QString faktura(const QString& uid, int client, const QString& ilosc, const QString& date = day(3, 10)) {
        const QString wz = issue(client, date);
        saleLine(wz, QStringLiteral("V23"), ilosc, QStringLiteral("10.00"), QStringLiteral("12.30"),
                 QStringLiteral("23"));
        choose(uid, QStringLiteral("FaVat"), client, {wz});
        saveHeader(uid, QStringLiteral("FaVat"), client, date);
        return wz;
    }
    QString naglowek(const QString& typ, std::optional<int> id, int nrRap) {
        return db()
            .scalar(QStringLiteral("INSERT INTO tblWplaty (Typ, NrMag, ID, Data, NrRap) VALUES (?, 1, ?, ?, ?) "
                                   "RETURNING UID"),
                    {typ, id ? QVariant(*id) : QVariant(QMetaType(QMetaType::Int)),
                     QDate::fromString(day(3, 1), Qt::ISODate), nrRap})
            .toString();
    }
    void wplata(const QString& naglowek, const QString& dok, const QString& kwota) {
        db().exec(QStringLiteral("INSERT INTO tblWplatySzcz (UID_MainTab, UID_DokSprzedazy, Zaplacono) "
                                 "VALUES (?, ?, ?::numeric)"),
                  {naglowek, dok, kwota});
    }
    QString zostalo(const QString& dok) {
        const auto z = PozostaloDoZaplaty(db(), dok);
        return z ? z->toFixed(2) : QStringLiteral("none");
    }
    // Puts the focus in a widget of the active window as a click would.
    static void focus(QWidget* w) {
        w->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }
    static void type(QWidget* w, const QString& text) {
        focus(w);
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w, text);
    }
};

} // namespace

// The kinds by caption and code, ignoring case; unknown ones give nothing.
TEST(WplatyKinds, CodesAndCaptions) {
    struct Case {
        QString caption, code;
        int index;
    } cases[] = {{QStringLiteral("Wyciąg bankowy"), QStringLiteral("W"), 0},
                 {QStringLiteral("RAPORT KASOWY"), QStringLiteral("K"), 1},
                 {QStringLiteral("wpłaty - obrót"), QStringLiteral("O"), 2},
                 {QStringLiteral("Utarg - DETAL"), QStringLiteral("D"), 3},
                 {QStringLiteral("Kompensata"), QStringLiteral("C"), 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(KodTypuWplaty(c.caption), c.code) << c.caption.toStdString();
        EXPECT_EQ(IndeksTypuWplaty(c.code.toLower()), c.index);
    }
    EXPECT_EQ(KodTypuWplaty(QStringLiteral("Przelew")), QString());
    EXPECT_EQ(IndeksTypuWplaty(QStringLiteral("X")), -1);
    // A foreign amount: the product to four decimals, then half-up to the grosz.
    EXPECT_EQ(PrzeliczNaZlote(Currency::parse(QStringLiteral("100.00")), Currency::parse(QStringLiteral("4.3210")))
                  .toFixed(2),
              QStringLiteral("432.10"));
    EXPECT_EQ(
        PrzeliczNaZlote(Currency::parse(QStringLiteral("0.33")), Currency::parse(QStringLiteral("4.5455"))).toString(),
        QStringLiteral("1.5"));
}

// The remaining debt after partial payments, lines of several headers, and a document nobody knows; the report
// number per kind, warehouse and bank or cash desk, counting on for the kinds without one.
TEST_F(Wplaty, RemainingDebtAndReportNumbers) {
    faktura(QStringLiteral("{FA}"), 5, QStringLiteral("10")); // 123,00 gross
    EXPECT_EQ(zostalo(QStringLiteral("{FA}")), QStringLiteral("123.00"));
    const QString k1 = naglowek(QStringLiteral("K"), 1, 4);
    wplata(k1, QStringLiteral("{fa}"), QStringLiteral("100.01")); // the key is matched without case
    EXPECT_EQ(zostalo(QStringLiteral("{FA}")), QStringLiteral("22.99"));
    wplata(naglowek(QStringLiteral("O"), std::nullopt, 7), QStringLiteral("{FA}"), QStringLiteral("22.99"));
    EXPECT_EQ(zostalo(QStringLiteral("{FA}")), QStringLiteral("0.00"));
    EXPECT_EQ(zostalo(QStringLiteral("{NONE}")), QStringLiteral("none"));
    EXPECT_EQ(SumaWplaty(db(), k1).toFixed(2), QStringLiteral("100.01"));

    naglowek(QStringLiteral("K"), 2, 9);
    naglowek(QStringLiteral("W"), 1, 30);
    struct Case {
        QString typ;
        std::optional<int> id;
        int expected;
    } cases[] = {{QStringLiteral("K"), 1, 5},  {QStringLiteral("K"), 2, 10},           {QStringLiteral("K"), 3, 1},
                 {QStringLiteral("W"), 1, 31}, {QStringLiteral("O"), std::nullopt, 8}, {QStringLiteral("D"), {}, 1},
                 {QStringLiteral("C"), {}, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(NastepnyNrRaportu(db(), c.typ, 1, c.id), c.expected) << c.typ.toStdString();
    EXPECT_EQ(NastepnyNrRaportu(db(), QStringLiteral("O"), 2, std::nullopt), 1) << "another warehouse";
}

// A receipt sold for cash and paid into desk 1: the desk holds its opening state, its cash documents in and out and
// the payment; the day's takings are the warehouse's sales of that day, of the login or of a sales centre.
TEST_F(Wplaty, ACashSaleReachesTheDesksStateAndTheDaysTakings) {
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslKasa (NrKasy, Nazwa, StanPoczatkowy) VALUES (1, 'Kasa główna', 200.00)
            ON CONFLICT (NrKasy) DO UPDATE SET StanPoczatkowy = EXCLUDED.StanPoczatkowy;
        INSERT INTO tslCentraSprzedazy (ID, Nazwa) VALUES (3, 'Sklep');
        INSERT INTO tblKasaDok (NrKasy, UID_KasaTyp, Kwota) VALUES
            (1, '6b0f3c61-5a44-4e0b-9d6e-0c1a2f000003', 50.00), (1, '6b0f3c61-5a44-4e0b-9d6e-0c1a2f000005', 80.00);
    )"));
    const QString wz = issue(5, day(3, 10));
    saleLine(wz, QStringLiteral("V23"), QStringLiteral("10"), QStringLiteral("10.00"), QStringLiteral("12.30"),
             QStringLiteral("23"));
    choose(QStringLiteral("{PA}"), QStringLiteral("Paragon"), 5, {wz});
    saveHeader(QStringLiteral("{PA}"), QStringLiteral("Paragon"), 5, day(3, 10)); // 123,00 gross
    faktura(QStringLiteral("{FA}"), 5, QStringLiteral("1"), day(3, 11));          // 12,30 the next day
    wplata(naglowek(QStringLiteral("K"), 1, 1), QStringLiteral("{PA}"), QStringLiteral("123.00"));
    wplata(naglowek(QStringLiteral("K"), 2, 1), QStringLiteral("{FA}"), QStringLiteral("12.30")); // another desk
    EXPECT_EQ(StanKasy(db(), 1).toFixed(2), QStringLiteral("293.00"));                            // 200 + 50 - 80 + 123
    EXPECT_EQ(StanKasy(db(), 9).toFixed(2), QStringLiteral("0.00"));                              // no such desk

    db().exec(QStringLiteral("UPDATE tblDokSprzedazy SET ID_CentraSprz = 3 WHERE UID = '{PA}'"));
    const QString login = db().scalar(QStringLiteral("SELECT current_user::text")).toString();
    const QDate d = QDate::fromString(day(3, 10), Qt::ISODate);
    struct Case {
        QDate day;
        QString login;
        int centrum;
        QString expected;
    } cases[] = {{d, login, 0, QStringLiteral("123.00")},
                 {d, login.toUpper(), 0, QStringLiteral("123.00")},
                 {d, QStringLiteral("inny"), 0, QStringLiteral("0.00")},
                 {d.addDays(1), login, 0, QStringLiteral("12.30")},
                 {d, QStringLiteral("inny"), 3, QStringLiteral("123.00")},
                 {d, login, 4, QStringLiteral("0.00")}};
    for (const Case& c : cases)
        EXPECT_EQ(UtargDzienny(db(), 1, c.day, c.login, c.centrum).toFixed(2), c.expected)
            << c.day.toString().toStdString() << " " << c.login.toStdString() << " " << c.centrum;
    EXPECT_EQ(UtargDzienny(db(), 2, d, login, 0).toFixed(2), QStringLiteral("0.00")) << "another warehouse";

    // A read that fails is an error, never a state of 0.
    db().exec(QStringLiteral("DROP FUNCTION Fn_KasaStan(integer)"));
    EXPECT_THROW(StanKasy(db(), 1), EDatabaseError);
}

// Paying part of an invoice and then the rest through the register's keys: each new line proposes what is left, the
// header's total follows, and the register's report number counts on per kind.
TEST_F(Wplaty, PartOfAnInvoiceThenTheRest) {
    faktura(QStringLiteral("{FA}"), 5, QStringLiteral("10"));
    naglowek(QStringLiteral("O"), std::nullopt, 3);
    TF_tbl_Wplaty w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.UstawTyp(QStringLiteral("K"));
    EXPECT_EQ(w.Typ(), QStringLiteral("W")) << "without a cash desk the cash report is not listed";
    EXPECT_EQ(w.CbTypWpl()->count(), 4);
    w.UstawTyp(QStringLiteral("o"));
    ASSERT_EQ(w.Typ(), QStringLiteral("O"));
    TDataSet* h = w.WplDataSet();
    EXPECT_EQ(h->recordCount(), 1);
    w.NavMain()->BtnClick(navbADD);
    ASSERT_EQ(h->state(), DataSetState::Insert);
    EXPECT_EQ(h->fieldByName(QStringLiteral("NrRap")).asInteger(), 4) << "after the kind's 3";
    EXPECT_TRUE(h->fieldByName(QStringLiteral("ID")).isNull());
    w.NavMain()->BtnClick(navbUPDATE);
    ASSERT_EQ(h->state(), DataSetState::Browse) << harness->dialogs.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(h->fieldByName(QStringLiteral("NrRap")).asInteger(), 4) << "the newest header first";

    TDataSet* s = w.SzczDataSet();
    for (const QString& kwota : {QStringLiteral("100.00"), QString()}) {
        w.PageCtrl()->setCurrentIndex(1);
        ASSERT_EQ(w.PageCtrl()->currentIndex(), 1);
        w.NavDetail()->BtnClick(navbADD);
        ASSERT_EQ(s->state(), DataSetState::Insert);
        w.CbTypDok()->setCurrentIndex(0); // Faktura VAT
        EXPECT_EQ(w.KodDokSprz(), QStringLiteral("FaVat"));
        type(w.EdDokNr(), QStringLiteral("1"));
        focus(w.EdZaplacono()); // leaves the number: the document is found; entering the amount proposes the debt
        EXPECT_EQ(s->fieldByName(QStringLiteral("UID_DokSprzedazy")).asString(), QStringLiteral("{FA}"));
        EXPECT_EQ(w.LabDokInfo()->text(), QStringLiteral("Piekarnia Kłos"));
        const QString proposed = kwota.isEmpty() ? QStringLiteral("23.00") : QStringLiteral("123.00");
        EXPECT_EQ(s->fieldByName(QStringLiteral("Zaplacono")).asCurrency()->toFixed(2), proposed);
        if (!kwota.isEmpty())
            type(w.EdZaplacono(), kwota);
        w.NavDetail()->BtnClick(navbUPDATE);
        ASSERT_EQ(s->state(), DataSetState::Browse) << harness->dialogs.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(zostalo(QStringLiteral("{FA}")), kwota.isEmpty() ? QStringLiteral("0.00") : QStringLiteral("23.00"));
    }
    EXPECT_EQ(s->recordCount(), 2);
    EXPECT_EQ(w.LabSumaZapl()->text(), QStringLiteral("123,00"));
    SaveScreenshot(&w, QStringLiteral("wplaty_szczegoly"));

    // A number that finds no document clears the line's document and is told naming the field; the typed number
    // stays to be corrected, and the save is refused by the database.
    w.NavDetail()->BtnClick(navbADD);
    harness->dialogs.clear();
    type(w.EdDokNr(), QStringLiteral("77"));
    focus(w.EdZaplacono());
    EXPECT_EQ(w.EdDokNr()->text(), QStringLiteral("77"));
    EXPECT_TRUE(s->fieldByName(QStringLiteral("UID_DokSprzedazy")).isNull());
    EXPECT_TRUE(harness->dialogs.join(u'|').startsWith(QStringLiteral("Pole \"Nr dokumentu\": brak dokumentu")))
        << harness->dialogs.join(u'|').toStdString();
    w.NavDetail()->BtnClick(navbCANCEL);
    w.PageCtrl()->setCurrentIndex(0);
    SaveScreenshot(&w, QStringLiteral("wplaty_naglowki"));
}

// A foreign-currency invoice gets no proposal; the foreign amount and the rate give the home amount to the grosz.
TEST_F(Wplaty, ForeignCurrencyLineIsConverted) {
    const QString wz = faktura(QStringLiteral("{EUR}"), 5, QStringLiteral("10"));
    db().exec(QStringLiteral("UPDATE tblDokTrans SET Waluta = 'EUR', Kurs = 4.3 WHERE UID = ?"), {wz});
    db().exec(QStringLiteral("INSERT INTO tslWaluta (IDWaluty, Nazwa) VALUES ('EUR', 'euro') ON CONFLICT DO NOTHING"));
    const QString o = naglowek(QStringLiteral("C"), std::nullopt, 1);
    TF_tbl_Wplaty w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.UstawTyp(QStringLiteral("C"));
    ASSERT_EQ(w.WplUID(), o);
    w.PageCtrl()->setCurrentIndex(1);
    w.NavDetail()->BtnClick(navbADD);
    TDataSet* s = w.SzczDataSet();
    w.CbTypDok()->setCurrentIndex(0);
    type(w.EdDokNr(), QStringLiteral("1"));
    focus(w.EdZaplacono());
    EXPECT_EQ(s->fieldByName(QStringLiteral("UID_DokSprzedazy")).asString(), QStringLiteral("{EUR}"));
    EXPECT_TRUE(s->fieldByName(QStringLiteral("Zaplacono")).isNull()) << "no proposal in a foreign currency";
    s->fieldByName(QStringLiteral("Waluta")).setValue(QStringLiteral("EUR"));
    type(w.EdKwotaWaluty(), QStringLiteral("100.00"));
    type(w.EdKurs(), QStringLiteral("4.3210"));
    focus(w.EdZaplacono()); // leaving the rate converts
    EXPECT_EQ(s->fieldByName(QStringLiteral("Zaplacono")).asCurrency()->toFixed(2), QStringLiteral("432.10"));
    type(w.EdKwotaWaluty(), QStringLiteral("0.33"));
    type(w.EdKurs(), QStringLiteral("4.5455"));
    focus(w.EdZaplacono());
    EXPECT_EQ(s->fieldByName(QStringLiteral("Zaplacono")).asCurrency()->toString(), QStringLiteral("1.5"));
    w.NavDetail()->BtnClick(navbUPDATE);
    ASSERT_EQ(s->state(), DataSetState::Browse) << harness->dialogs.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT Zaplacono::text || '/' || KwotaWaluty::text FROM tblWplatySzcz")).toString(),
        QStringLiteral("1.5000/0.3300"));
    EXPECT_EQ(zostalo(QStringLiteral("{EUR}")), QStringLiteral("122.67")) << "counted in the document's currency";
}

// A line paying an invoice a correction took part of proposes what is still owed: 4 × 15,00 at 23 % is 73,80, its
// correction of one piece takes 18,45 off, so 55,35; once the correction's own 18,45 is refunded on it, the invoice
// owes its 73,80 again. The register's own remaining debt of each document stays its own.
TEST_F(Wplaty, AnInvoiceProposesWhatItsCorrectionLeavesOwed) {
    const QString wz = issue(5, day(3, 10));
    const QString linia = saleLine(wz, QStringLiteral("V23"), QStringLiteral("4"), QStringLiteral("15.00"),
                                   QStringLiteral("18.45"), QStringLiteral("23"));
    const QString fv = invoiceOf(wz, day(3, 10));
    const QString kor = issue(5, day(3, 12));
    db().exec(QStringLiteral("UPDATE tblDokTrans SET DokSprz_Typ = 'FaVat', DokSprz_UID = ?, DokSprz_NrDok = '1' "
                             "WHERE UID = ?"),
              {fv, kor});
    saleLine(kor, QStringLiteral("V23"), QStringLiteral("4"), QStringLiteral("15.00"), QStringLiteral("18.45"),
             QStringLiteral("23"), -1, QStringLiteral("0"), linia);
    saleLine(kor, QStringLiteral("V23"), QStringLiteral("3"), QStringLiteral("15.00"), QStringLiteral("18.45"),
             QStringLiteral("23"), 1, QStringLiteral("0"), linia);
    TAutoDokSprz k = invoiceRequest(kor, day(3, 12));
    k.typ = QStringLiteral("FaKor");
    k.przyczynaKorekty = QStringLiteral("Zwrot");
    const QString fk = AutoCreateDokSprz(db(), k);
    ASSERT_FALSE(fk.isEmpty());
    EXPECT_EQ(zostalo(fv), QStringLiteral("73.80"));
    EXPECT_EQ(zostalo(fk), QStringLiteral("-18.45"));
    EXPECT_EQ(WciazNalezne(db(), fv)->toFixed(2), QStringLiteral("55.35"));
    EXPECT_FALSE(WciazNalezne(db(), QStringLiteral("{NONE}")).has_value());

    naglowek(QStringLiteral("O"), std::nullopt, 1);
    TF_tbl_Wplaty w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.UstawTyp(QStringLiteral("O"));
    TDataSet* s = w.SzczDataSet();
    const auto proponowane = [&] {
        w.PageCtrl()->setCurrentIndex(1);
        w.NavDetail()->BtnClick(navbADD);
        EXPECT_EQ(s->state(), DataSetState::Insert);
        w.CbTypDok()->setCurrentIndex(0); // Faktura VAT
        type(w.EdDokNr(), QString::number(number(fv)));
        focus(w.EdZaplacono());
        EXPECT_EQ(s->fieldByName(QStringLiteral("UID_DokSprzedazy")).asString(), fv);
        const auto z = s->fieldByName(QStringLiteral("Zaplacono")).asCurrency();
        w.NavDetail()->BtnClick(navbCANCEL);
        return z ? z->toFixed(2) : QStringLiteral("none");
    };
    EXPECT_EQ(proponowane(), QStringLiteral("55.35"));
    wplata(naglowek(QStringLiteral("O"), std::nullopt, 2), fk, QStringLiteral("-18.45"));
    EXPECT_EQ(proponowane(), QStringLiteral("73.80"));
}

// The sales-documents window's payment button opens the register on the newest turnover header with a new line
// bound to its document, also when the document lies in an earlier period than the current one.
TEST_F(Wplaty, PaymentButtonOfTheSalesWindow) {
    harness->MainWindow(true);
    // A period of its own for March, so the document lies outside the current period.
    db().exec(QStringLiteral("INSERT INTO tblOkresySpraw (Symbol, DataOd, DataDo) VALUES ('STARY', ?, ?)"),
              {QDate::fromString(day(3, 1), Qt::ISODate), QDate::fromString(day(3, 31), Qt::ISODate)});
    faktura(QStringLiteral("{OLD}"), 5, QStringLiteral("2"), day(3, 10));
    naglowek(QStringLiteral("O"), std::nullopt, 1);
    ASSERT_TRUE(TF_tbl_DokSprzedazy::OtworzWplate);
    ASSERT_TRUE(TF_tbl_DokSprzedazy::OtworzWplate(QStringLiteral("{OLD}"), QStringLiteral("FaVat"), 1));
    auto* w = qobject_cast<TF_tbl_Wplaty*>(FindOpenForm(QStringLiteral("TF_tbl_Wplaty")));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Typ(), QStringLiteral("O"));
    EXPECT_EQ(w->PageCtrl()->currentIndex(), 1);
    QTRY_COMPARE(w->SzczDataSet()->fieldByName(QStringLiteral("UID_DokSprzedazy")).asString(), QStringLiteral("{OLD}"));
    EXPECT_EQ(w->KodDokSprz(), QStringLiteral("FaVat"));
    EXPECT_EQ(w->OkresDokSprz(), QStringLiteral("STARY"));
    w->NavDetail()->BtnClick(navbCANCEL);
    EXPECT_THROW(TF_tbl_DokSprzedazy::OtworzWplate(QStringLiteral("{NONE}"), QStringLiteral("FaVat"), 5),
                 std::exception);
}

// Paying a document given by its key binds the line to that key, whatever number the caller shows: the number is
// not looked up again, and leaving it unchanged keeps the document.
TEST_F(Wplaty, PaymentOfADocumentGivenByItsKeyKeepsTheKey) {
    harness->MainWindow(true);
    faktura(QStringLiteral("{K1}"), 5, QStringLiteral("2"), day(3, 10));
    naglowek(QStringLiteral("O"), std::nullopt, 1);
    ASSERT_TRUE(TF_tbl_DokSprzedazy::OtworzWplate(QStringLiteral("{K1}"), QStringLiteral("FaVat"), 987));
    auto* w = qobject_cast<TF_tbl_Wplaty*>(FindOpenForm(QStringLiteral("TF_tbl_Wplaty")));
    ASSERT_NE(w, nullptr);
    QTRY_COMPARE(w->SzczDataSet()->fieldByName(QStringLiteral("UID_DokSprzedazy")).asString(), QStringLiteral("{K1}"));
    EXPECT_EQ(w->EdDokNr()->text(), QStringLiteral("987"));
    EXPECT_FALSE(w->LabDokInfo()->text().isEmpty());
    QCoreApplication::processEvents(); // the deferred leaving of the number field
    EXPECT_EQ(w->SzczDataSet()->fieldByName(QStringLiteral("UID_DokSprzedazy")).asString(), QStringLiteral("{K1}"));
    // A number typed over it is looked up as any typed number: this one names no document.
    w->EdDokNr()->setText(QStringLiteral("986"));
    QFocusEvent wyjscie(QEvent::FocusOut);
    QApplication::sendEvent(w->EdDokNr(), &wyjscie);
    QTRY_VERIFY(w->SzczDataSet()->fieldByName(QStringLiteral("UID_DokSprzedazy")).isNull());
    w->NavDetail()->BtnClick(navbCANCEL);
}

// Receivables of a client paid for by its payer: the payer's and its clients' open documents with partial payments,
// the fully paid one left out; the accounting source without a unit number refuses; the CSV export.
TEST_F(Wplaty, ReceivablesOfAPayer) {
    db().exec(QStringLiteral("UPDATE tblKlienci SET PobierzLimitZPlatnika = 1 WHERE IDOdbiorcy = 7"));
    faktura(QStringLiteral("{P1}"), 7, QStringLiteral("10"), day(3, 2)); // 123,00
    faktura(QStringLiteral("{P2}"), 6, QStringLiteral("1"), day(3, 3));  // 12,30
    faktura(QStringLiteral("{P3}"), 6, QStringLiteral("2"), day(3, 4));  // 24,60, paid in full
    faktura(QStringLiteral("{X}"), 5, QStringLiteral("1"), day(3, 5));   // another payer's
    const QString o = naglowek(QStringLiteral("O"), std::nullopt, 1);
    wplata(o, QStringLiteral("{P1}"), QStringLiteral("100.00"));
    wplata(o, QStringLiteral("{P1}"), QStringLiteral("3.00"));
    wplata(o, QStringLiteral("{P3}"), QStringLiteral("24.60"));

    TF_Naleznosci w;
    w.show();
    w.Tryb = 1;
    w.IDOdbiorcy = 7;
    w.PobierzDane();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Należności"));
    EXPECT_EQ(w.LabNazwa()->text(), QStringLiteral("Hurt Płatnik"));
    EXPECT_EQ(w.StatusBar()->text(), QStringLiteral("OK"));
    TDataSet* l = w.Lista();
    ASSERT_EQ(l->recordCount(), 2);
    QStringList rows;
    for (int r = 0; r < l->recordCount(); ++r) {
        l->setRecNo(r + 1);
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(l->fieldByName(QStringLiteral("Odbiorca")).asString(),
                         l->fieldByName(QStringLiteral("KwotaFakt")).asCurrency()->toFixed(2),
                         l->fieldByName(QStringLiteral("KwotaZapl")).asCurrency()->toFixed(2),
                         l->fieldByName(QStringLiteral("Pozostalo")).asCurrency()->toFixed(2));
    }
    EXPECT_EQ(rows, (QStringList{QStringLiteral("7 123.00 103.00 20.00"), QStringLiteral("6 12.30 0.00 12.30")}));
    // The kind is named as the sales windows name it, never by its code.
    l->setRecNo(1);
    EXPECT_EQ(l->fieldByName(QStringLiteral("Typ")).displayText(), QStringLiteral("Faktura Vat"));
    EXPECT_FALSE(l->fieldByName(QStringLiteral("Lp")).Visible);
    l->setRecNo(1);
    EXPECT_EQ(l->fieldByName(QStringLiteral("Pozostalo")).displayText(), QStringLiteral("20,00"));
    SaveScreenshot(&w, QStringLiteral("naleznosci"));

    // A separator of several characters gives its first; a value holding it is quoted.
    prefs::Write(QStringLiteral("Config"), QStringLiteral("Separator CSV"), QStringLiteral("|x"));
    EXPECT_EQ(TF_Naleznosci::SeparatorCSV(), QLatin1Char('|'));
    prefs::Remove(QStringLiteral("Config"), QStringLiteral("Separator CSV"));
    EXPECT_EQ(TF_Naleznosci::SeparatorCSV(), QLatin1Char(';'));
    const QString file = QDir(harness->settingsPath()).filePath(QStringLiteral("n.csv"));
    ASSERT_TRUE(w.ZapiszCSV(file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3) << "titles and two rows, no line break after the last";
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Typ dokumentu;Opis;Data faktury;")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(";20.0000;7"))) << lines[1].toStdString();

    // A typed id that is no number empties the edit and loads nothing.
    w.EdIdOdbiorcy()->setText(QStringLiteral("abc"));
    w.ZmienOdbiorce();
    EXPECT_EQ(w.IDOdbiorcy, 0);
    EXPECT_TRUE(w.EdIdOdbiorcy()->text().isEmpty());
    EXPECT_EQ(l->recordCount(), 2);

    // The accounting database as the source: without a unit number it refuses and keeps the list; with one, its
    // six columns (the database is not reachable here, so no rows), the same after a second fetch.
    db().exec(
        QStringLiteral("UPDATE toolSysVars SET DefaultValue = (VAR_Name = 'Brantel') WHERE VAR_Group = 'ZrodNal'"));
    for (TZorv_SysVarsItem& it : SysVars->Items)
        if (it.VAR_Group == QLatin1String("ZrodNal"))
            it.DefaultValue = it.VAR_Name == QLatin1String("Brantel");
    G().JednFK = 0;
    harness->dialogs.clear();
    w.PobierzDane();
    EXPECT_EQ(harness->dialogs.size(), 1);
    EXPECT_EQ(w.StatusBar()->text(), QStringLiteral("Pobieranie..."));
    EXPECT_EQ(l->recordCount(), 2);
    G().JednFK = 3;
    for (int i = 0; i < 2; ++i) {
        w.IDOdbiorcy = 7;
        w.PobierzDane();
        QStringList shown;
        for (int c = 0; c < l->fieldCount(); ++c)
            if (l->field(c).Visible)
                shown << l->field(c).FieldName.toLower();
        EXPECT_EQ(shown.size(), 6);
        EXPECT_EQ(l->recordCount(), 0);
    }
    harness->dialogs.clear();
    EXPECT_FALSE(w.ZapiszCSV(file));
    EXPECT_EQ(harness->dialogs, QStringList{QStringLiteral("Nie ma żadnych rekordów do wyeksportowania!")});

    // Liabilities have one source whatever the setting: the unpaid purchase invoices of the payer and of the clients
    // it pays for, counting what was paid at purchase and every payment made since.
    const auto zakup = [&](int client, const QString& nr, const QString& data, const QString& kwota,
                           const QString& zaplacono) {
        return db()
            .scalar(QStringLiteral("INSERT INTO tblRejZakupu (NrMag, Typ, NrFaktury, DataWystawienia, TerminDni, "
                                   "SposobZaplaty, Kwota, Zaplacono, IDOdbiorcy) VALUES (1, 'FaVat', ?, ?, 30, "
                                   "'przelew', ?::numeric, ?::numeric, ?) RETURNING UID"),
                    {nr, QDate::fromString(data, Qt::ISODate), kwota, zaplacono, client})
            .toString();
    };
    const auto wplataZakupu = [&](const QString& uid, const QString& kwota) {
        db().exec(QStringLiteral("INSERT INTO tblRejZakupuWplaty (MainUID, DataWplaty, SposobZaplaty, Kwota) "
                                 "VALUES (?, ?, 'przelew', ?::numeric)"),
                  {uid, QDate::fromString(day(3, 15), Qt::ISODate), kwota});
    };
    const QString z1 = zakup(7, QStringLiteral("Z/1"), day(3, 2), QStringLiteral("200.00"), QStringLiteral("50.00"));
    wplataZakupu(z1, QStringLiteral("30.00"));
    wplataZakupu(z1, QStringLiteral("0.01"));
    const QString z2 = zakup(6, QStringLiteral("Z/2"), day(3, 1), QStringLiteral("100.00"), QStringLiteral("0"));
    wplataZakupu(z2, QStringLiteral("100.00")); // settled
    zakup(6, QStringLiteral("Z/3"), day(3, 4), QStringLiteral("40.00"), QStringLiteral("0"));
    zakup(5, QStringLiteral("Z/4"), day(3, 4), QStringLiteral("70.00"), QStringLiteral("0")); // another payer's
    w.Tryb = 2;
    w.PobierzDane();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Zobowiązania"));
    EXPECT_EQ(w.LabNazwa()->text(), QStringLiteral("Hurt Płatnik"));
    rows.clear();
    for (int r = 0; r < l->recordCount(); ++r) {
        l->setRecNo(r + 1);
        rows << QStringLiteral("%1 %2 %3 %4 %5 %6")
                    .arg(l->fieldByName(QStringLiteral("Odbiorca")).asString(),
                         l->fieldByName(QStringLiteral("Napis")).asString(),
                         l->fieldByName(QStringLiteral("TerminZ")).asString(),
                         l->fieldByName(QStringLiteral("KwotaFakt")).asCurrency()->toFixed(2),
                         l->fieldByName(QStringLiteral("KwotaZapl")).asCurrency()->toFixed(2),
                         l->fieldByName(QStringLiteral("Pozostalo")).asCurrency()->toFixed(2));
    }
    const QString termin1 = QDate::fromString(day(3, 2), Qt::ISODate).addDays(30).toString(Qt::ISODate);
    const QString termin3 = QDate::fromString(day(3, 4), Qt::ISODate).addDays(30).toString(Qt::ISODate);
    const QString z = QDate::fromString(day(3, 2), Qt::ISODate).toString(QStringLiteral("dd-MM-yyyy"));
    const QString z3 = QDate::fromString(day(3, 4), Qt::ISODate).toString(QStringLiteral("dd-MM-yyyy"));
    EXPECT_EQ(rows, (QStringList{QStringLiteral("7 Faktura Vat Z/1 z %1 %2 200.00 80.01 119.99").arg(z, termin1),
                                 QStringLiteral("6 Faktura Vat Z/3 z %1 %2 40.00 0.00 40.00").arg(z3, termin3)}));
}

TEST_F(Wplaty, TheStockDocumentWindowShowsTheReceivablesOfItsDocumentsClient) {
    harness->MainWindow(true);
    // As the program sets it: the stock library reaches the receivables window through its hook.
    PokazNaleznosciHook() = [](int tryb, int id, int wWalucie) { PokazNaleznosci(tryb, id, wWalucie); };
    const QString zl = issue(7, day(3, 10));
    const QString eur = issue(6, day(3, 11));
    db().exec(QStringLiteral("INSERT INTO tslWaluta (IDWaluty, Nazwa) VALUES ('EUR', 'euro') ON CONFLICT DO NOTHING"));
    db().exec(QStringLiteral("UPDATE tblDokTrans SET Waluta = 'EUR', Kurs = 4.3 WHERE UID = ?"), {eur});
    G().CurrentMag = 1;
    struct Case {
        QString uid;
        int klient;
        int wWalucie;
    } cases[] = {{zl, 7, 0}, {eur, 6, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.klient);
        auto* w = new TF_DokList;
        w->show();
        ASSERT_TRUE(w->ShowDocument(c.uid, true, 201));
        ASSERT_TRUE(w->PokazNaleznosciKontrahenta());
        auto* n = qobject_cast<TF_Naleznosci*>(FindOpenForm(QStringLiteral("TF_Naleznosci")));
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->Tryb, 1);
        EXPECT_EQ(n->IDOdbiorcy, c.klient);
        EXPECT_EQ(n->WWalucie, c.wWalucie);
        EXPECT_EQ(n->windowTitle(), QStringLiteral("Należności"));
        delete w;
    }
    // Without the sales library the command is not there.
    PokazNaleznosciHook() = nullptr;
    TF_DokList w;
    w.show();
    ASSERT_TRUE(w.ShowDocument(zl, true, 201));
    EXPECT_FALSE(w.PokazNaleznosciKontrahenta());
}
