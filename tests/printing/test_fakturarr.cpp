// The RR invoice over a real database: the flat-rate refund to the grosz, the total and the amount in words.

#include "RU_FakturaRR.h"
#include "StockFixture.h"
#include "U_MyReport.h"
#include "U_ReportHelpers.h"

#include <gtest/gtest.h>

using namespace kalvero;
using namespace kalvero::test;

namespace {

// At 7%, 134.56 gives 9.4192 and so 9.42; 0.07 gives 0.0049, which falls to 0, while 0.08 gives
// 0.0056 and rises to 0.01. A rate that is not a number yields no refund, and a negative value
// gives the mirrored result, as a correction would need.
TEST(FakturaRR, RefundRoundsHalfUpToTheGrosz) {
    struct Case {
        const char* rate;
        const char* value;
        const char* refund;
    };
    const Case cases[] = {{"7", "134.56", "9.42"},  {"7", "0.07", "0"},   {"7", "0.08", "0.01"},
                          {"6.5", "100.00", "6.5"}, {"x", "100.00", "0"}, {"7", "-134.56", "-9.42"}};
    for (const Case& c : cases)
        EXPECT_EQ(RRRefund(QString::fromLatin1(c.rate), Currency::parse(QString::fromLatin1(c.value))),
                  Currency::parse(QString::fromLatin1(c.refund)))
            << c.rate << " " << c.value;
}

// Needs its own name: GoogleTest does not allow TEST and TEST_F with different fixture classes in
// one suite, and FakturaRR is already used by the plain test above.
class FakturaRRTest : public StockTest {};

TEST_F(FakturaRRTest, TwoLinesAtSevenPercent) {
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslVAT (VAT) VALUES ('7');
        INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy, Ulica, Miasto, Kod_Pocztowy)
            VALUES (7, 'Jan Kowalski', 'Wiejska 3', 'Żółkiewka', '22-335');
        UPDATE tslMagazyn SET NazwaFirmy = 'Młyn Zbożowy', Ulica = 'Portowa 2', Kod_Pocztowy = '90-002',
            NIP = '725-111-11-11' WHERE Nr_Mag = 1;
    )"));
    const QString d = doc(1, 101, QStringLiteral("2026-03-02"));
    db().exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = 7, Nr_Faktury = 'RR/3/2026' WHERE UID = ?"), {d});
    int n = 0;
    // The lines come to 1 x 100.00 + 2 x 17.28 = 134.56. The refund at 7% is 9.42, so the amount
    // due is 143.98. Values are bound as text, hence the numeric casts in the statement.
    for (const auto& [indeks, ilosc, cena] : {std::tuple{"A", "1", "100.00"}, std::tuple{"B", "2", "17.28"}})
        db().exec(QStringLiteral("INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, "
                                 "CenaBrutto, VAT, WybranaDostawaUID) VALUES (?, ?, 1, ?, ?::numeric, ?::numeric, "
                                 "?::numeric, '7', ?)"),
                  {QStringLiteral("{RR-%1}").arg(++n), d, QString::fromLatin1(indeks), QString::fromLatin1(ilosc),
                   QString::fromLatin1(cena), QString::fromLatin1(cena), QStringLiteral("{RR-%1}").arg(n)});
    RegisterRRPrintouts();
    TMyReport rep;
    rep.Conn = &db();
    rep.CopyCaption = QStringLiteral("O R Y G I N A Ł");
    rep.Params.SetValue(QStringLiteral("NrMag"), QStringLiteral("0001"));
    rep.Params.SetValue(QStringLiteral("DokTrans_UID"), d);
    auto form = CreateReportForm(QStringLiteral("TR_FakturaRR"), rep);
    ASSERT_TRUE(form);
    auto* g = dynamic_cast<TGraphicReportForm*>(form.get());
    ASSERT_TRUE(g);
    const report::TPreparedReport p = report::TReportRenderer().Render(g->Layouts());
    // The document has to fit on one page, because the checks below read page 0 only and expect no
    // continuation texts.
    ASSERT_EQ(p.pageCount(), 1);
    const QString t = p.pageText(0);
    for (const QString& expected :
         {QStringLiteral("Faktura VAT RR nr RR/3/2026"), QStringLiteral("(7) Jan Kowalski"),
          QStringLiteral("Młyn Zbożowy"), QStringLiteral("134,56"), QStringLiteral("9,42"), QStringLiteral("143,98"),
          QStringLiteral("Do zapłaty: 143,98 ZŁ (") + Digits2Words(true, Currency::parse(QStringLiteral("143.98"))) +
              QLatin1Char(')'),
          QStringLiteral("O R Y G I N A Ł")})
        EXPECT_TRUE(t.contains(expected)) << expected.toStdString() << "\n" << t.toStdString();
    // A single page: no continuation texts.
    EXPECT_FALSE(t.contains(QStringLiteral("Kontynuacja dokumentu")));
    EXPECT_FALSE(t.contains(QStringLiteral("Dokończenie dokumentu")));
}

} // namespace
