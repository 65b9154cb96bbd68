// The statements' figures over a small March 2024 of warehouse 1, each worked out by hand: a receipt of 50 A at
// 20.00 from supplier 8, two invoices of A at 33.33 taking from it and a correction of the first (-2 +1), an invoice
// with line discounts at two VAT rates, an invoice in euro and an internal issue.
#include "../printing/DocPrintFixture.h"
#include "StatementRun.h"
#include "U_DbConnection.h"
#include "U_SalesStatements.h"
#include "U_StockStatements.h"

#include <gtest/gtest.h>

using namespace kalvero;
using namespace kalvero::test;

namespace {

class StatementFiguresTest : public DocPrintTest {
protected:
    void SetUp() override {
        DocPrintTest::SetUp();
        InstallSalesStatements();
        InstallStockStatements();
        db().execScript(QStringLiteral(R"(
            INSERT INTO tslAsortyment (Asortyment, Typ, Nazwa) VALUES (1, 'GŁÓWNY', 'Towary'), (2, 'GŁÓWNY', 'Kawy')
                ON CONFLICT (Asortyment) DO UPDATE SET Nazwa = excluded.Nazwa;
            UPDATE tblKartOp SET Asortyment = 2, AsortymentNazwa = 'Kawy' WHERE Indeks = 'K';
            INSERT INTO tslWaluta (IDWaluty, Nazwa) VALUES ('EUR', 'euro') ON CONFLICT DO NOTHING;
        )"));
        // The receipt: 50 × 20.00 = 1 000.00 from supplier 8.
        m_delivery = receipt(1, QStringLiteral("2024-03-01"), QStringLiteral("50"), QStringLiteral("20"));
        db().exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = 8 WHERE UID = (SELECT UID_MainTab FROM "
                                 "tblDokTransSzcz WHERE UID = ?)"),
                  {m_delivery});
        // 2 and 3 × 33.33 from it: 66.66 and 99.99.
        const QString first = invoice(QStringLiteral("FaVat"), 1, QStringLiteral("2024-03-05"));
        const QString sold = saleLine(first, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("33.33"),
                                      QStringLiteral("23"), QStringLiteral("0"), 1, m_delivery);
        saleLine(invoice(QStringLiteral("FaVat"), 2, QStringLiteral("2024-03-06")), QStringLiteral("A"),
                 QStringLiteral("3"), QStringLiteral("33.33"), QStringLiteral("23"), QStringLiteral("0"), 1,
                 m_delivery);
        // The first corrected from 2 to 1: the 2 come back to the delivery and 1 is taken again, -33.33.
        {
            DbTransaction tx(db());
            const QString kor = invoice(QStringLiteral("FaKor"), 3, QStringLiteral("2024-03-07"));
            saleLine(kor, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("33.33"), QStringLiteral("23"),
                     QStringLiteral("0"), -1, sold);
            saleLine(kor, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("33.33"), QStringLiteral("23"),
                     QStringLiteral("0"), 1, m_delivery);
            tx.commit();
        }
        // Discounts: 3 K at 12.50 less 10 % = 3 × 11.25 = 33.75 (8 %), 2 B at 40.00 less 5 % = 2 × 38.00 = 76.00
        // (23 %); 109.75 net where the prices before discount give 117.50.
        const QString discounted = invoice(QStringLiteral("FaVat"), 4, QStringLiteral("2024-03-08"));
        saleLine(discounted, QStringLiteral("K"), QStringLiteral("3"), QStringLiteral("12.50"), QStringLiteral("8"),
                 QStringLiteral("10"));
        saleLine(discounted, QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("40"), QStringLiteral("23"),
                 QStringLiteral("5"));
        // In euro at 4.30: 1 B at 100.00, 123.00 gross; in złoty 430.00 and 528.90.
        const QString euro = invoice(QStringLiteral("FaVat"), 5, QStringLiteral("2024-03-11"));
        db().exec(QStringLiteral("UPDATE tblDokTrans SET Waluta = 'EUR', Kurs = 4.30 WHERE UID = ?"), {euro});
        saleLine(euro, QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("23"));
        // An internal issue of 4 B at 1.00: no sale.
        line(doc(1, 213, QStringLiteral("2024-03-12")), QStringLiteral("B"), QStringLiteral("4"), QStringLiteral("1"));
    }

    // A sales document of warehouse 1 with its bound stock issue; returns the issue.
    QString invoice(const QString& typ, int nr, const QString& date) { return boundIssue(sale(typ, nr, date), date); }

    QString scalar(const QString& sql, const QVariantList& args = {}) { return db().scalar(sql, args).toString(); }

    QString m_delivery;
};

// Sales and deliveries follow the documents' direction: the correction's return lowers the sales of the delivery
// and adds nothing to what was delivered.
TEST_F(StatementFiguresTest, ACorrectionsReturnIsNoDelivery) {
    // Delivered 50 = 1 000.00; sold 2 + 3 - 2 + 1 = 4 for 66.66 + 99.99 - 66.66 + 33.33 = 133.32, which cost
    // 4 × 20.00 = 80.00: margin 53.32; 46 left.
    EXPECT_EQ(scalar(QStringLiteral("SELECT DISTINCT trim_scale(IloscZakupu) || ' ' || WartoscZakupu::numeric(19,2) "
                                    "|| ' ' || trim_scale(IloscSprzedazy) || ' ' || WartoscSprzedazy::numeric(19,2) "
                                    "|| ' ' || Marza::numeric(19,2) || ' ' || trim_scale(Stan) "
                                    "FROM rp_AnalizaDostaw(1, 1, NULL, 8, '2024-03-01', NULL, NULL, NULL, NULL)")),
              QStringLiteral("50 1000.00 4 133.32 53.32 46"));
    // The invoices' rows, the correction's two lines with their signs.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(NrFaktury || ':' || trim_scale(ILoscSprz) || '/' || "
                                    "WartoscSprz::numeric(19,2), ' ' ORDER BY NrFaktury, ILoscSprz) "
                                    "FROM rp_AnalizaDostaw(1, 1, NULL, 8, '2024-03-01', NULL, NULL, NULL, NULL)")),
              QStringLiteral("FV/1/2024:2/66.66 FV/2/2024:3/99.99 FV/3/2024:-2/-66.66 FV/3/2024:1/33.33"));
}

// The period bounds the deliveries, not their sales: a delivery of the first of March alone still shows every
// invoice that took from it later in the month.
TEST_F(StatementFiguresTest, ADeliverysSalesAreListedBeyondTheDeliveriesPeriod) {
    const QString sales = QStringLiteral("SELECT string_agg(NrFaktury || ':' || trim_scale(ILoscSprz), ' ' ORDER BY "
                                         "NrFaktury, ILoscSprz) FROM rp_AnalizaDostaw(1, 1, NULL, 8, ?, ?, NULL, "
                                         "NULL, NULL)");
    EXPECT_EQ(scalar(sales, {QStringLiteral("2024-03-01"), QStringLiteral("2024-03-01")}),
              QStringLiteral("FV/1/2024:2 FV/2/2024:3 FV/3/2024:-2 FV/3/2024:1"));
}

// The item window's monthly movement follows the documents' direction too. Item A: 100 000 received in January;
// in March 50 received, 2 and 3 sold, and the correction brings 2 back and sells 1, a sale of -1: March receives 50
// and sells 2 + 3 - 1 = 4, leaving 100 046.
TEST_F(StatementFiguresTest, AnItemsMonthlyMovementCountsACorrectionsReturnAsANegativeSale) {
    db().exec(QStringLiteral("INSERT INTO tblOkresySpraw (Symbol, DataOd, DataDo) VALUES ('LM24', '2024-02-01', "
                             "'2024-03-31')"));
    QStringList months;
    for (const DbRow& r : db().exec(QStringLiteral("SELECT Miesiac || ': ' || trim_scale(Poczatek) || ' +' || "
                                                   "trim_scale(Przychod) || ' -' || trim_scale(Rozchod) AS s "
                                                   "FROM wi_RuchIndeksu('LM24', 1, 1, 'A') ORDER BY Lp")))
        months << r.str(QStringLiteral("s"));
    EXPECT_EQ(months, (QStringList{"luty 2024: 100000 +0 -0", "marzec 2024: 100000 +50 -4"}));

    QStringList docs;
    for (const DbRow& r : db().exec(QStringLiteral("SELECT to_char(Data_wystawienia, 'DD') || ' ' || KodDok || ' ' || "
                                                   "trim_scale(coalesce(Przychod, 0)) || '/' || "
                                                   "trim_scale(coalesce(Rozchod, 0)) AS s "
                                                   "FROM wi_RuchIndeksuDok(1, 1, 'A', 3, 2024)")))
        docs << r.str(QStringLiteral("s"));
    EXPECT_EQ(docs, (QStringList{"01 101 50/0", "05 201 0/2", "06 201 0/3", "07 201 0/-1"}));
}

// A document's value is what the document states: the lines after their discounts, in złoty.
TEST_F(StatementFiguresTest, DocumentValuesTakeTheLineDiscountAndTheRate) {
    // The discounted invoice's stock document states 109.75 net itself.
    EXPECT_EQ(scalar(QStringLiteral("SELECT WartoscNetto::numeric(19,2)::text FROM sp_PodsumowanieDokTrans(("
                                    "SELECT h.UID::text FROM tblDokTrans h JOIN tblDokSprzedazy d ON d.UID = "
                                    "h.UID_DokSprzedazy WHERE d.NrDokumentu = 4))")),
              QStringLiteral("109.75"));
    // Sales issues: 66.66 + 99.99 - 33.33 + 109.75 + 430.00 = 673.07; the internal issue 4.00.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(KodDok || ':' || WartoscDok::numeric(19,2), ' ' ORDER BY "
                                    "KodDok) FROM rp_ZestDokOdbW('2024-03-01', '2024-03-31', 1, NULL, "
                                    "'{201,213}', '{201,213}', NULL, NULL)")),
              QStringLiteral("201:673.07 213:4.00"));
    // Document by document, and the discounted lines at their prices after discount.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(WartoscDok1::numeric(19,2)::text, ' ' ORDER BY "
                                    "Data_wystawienia) FROM rp_ZestDokum('2024-03-01', '2024-03-31', 1, NULL, "
                                    "NULL, NULL, '{201}', '{201}', NULL, NULL, 0, 1, 0, 0, NULL)")),
              QStringLiteral("66.66 99.99 -33.33 109.75 430.00"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(Indeks || ':' || CenaW::numeric(19,2) || '/' || "
                                    "WartoscDok1::numeric(19,2), ' ' ORDER BY Indeks) FROM rp_ZestDokum("
                                    "'2024-03-08', '2024-03-08', 1, NULL, NULL, NULL, '{201}', '{201}', NULL, NULL, "
                                    "0, 0, 0, 0, NULL)")),
              QStringLiteral("B:38.00/76.00 K:11.25/33.75"));
}

// The margin analysis takes the sales at their discounted prices and leaves the internal issue out.
TEST_F(StatementFiguresTest, MarginAnalysisSumsSalesOnly) {
    // B: 2 at 38.00 = 76.00 in złoty, costing 2.00; 1 at 100.00 in euro = 430.00, costing 1.00. K: 3 at 11.25.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(Indeks || '/' || Waluta || ':' || trim_scale(Ilosc) || '/' "
                                    "|| WartoscR::numeric(19,2) || '/' || WartoscRz::numeric(19,2) || '/' || "
                                    "MarzaZ::numeric(19,2), ' ' ORDER BY Indeks, Waluta) FROM rp_DokRozMarza("
                                    "'2024-03-01', '2024-03-31', NULL, NULL, 1, NULL, NULL, 1) WHERE Indeks <> 'A'")),
              QStringLiteral("B/EUR:1/100.00/430.00/429.00 B/ZŁ:2/76.00/76.00/74.00 K/ZŁ:3/33.75/33.75/30.75"));
}

// Registers and document lists sum złoty: the euro invoice counts 430.00 / 528.90, as its receivable does.
TEST_F(StatementFiguresTest, ForeignCurrencyInvoicesAreSummedInZloty) {
    // 23 %: 66.66 + 99.99 - 33.33 + 76.00 + 430.00 = 639.32 net; gross 81.99 + 122.99 - 41.00 + 93.48 + 528.90.
    // 8 %: 33.75 and 36.45.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(VAT || ':' || Netto::numeric(19,2) || '/' || "
                                    "Brutto::numeric(19,2), ' ' ORDER BY VAT) FROM rp_RejestrVAT_zal('2024-03-01', "
                                    "'2024-03-31', 1, 'WSZYSTKIE', NULL, 0)")),
              QStringLiteral("23:639.32/786.36 8:33.75/36.45"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT WartNetto::numeric(19,2) || '/' || WartBrutto::numeric(19,2) FROM "
                                    "rp_SprzFakt(0, '2024-03-01', '2024-03-31', 0, 0, 1, NULL, NULL, NULL, NULL, "
                                    "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL) "
                                    "WHERE NrFaktury = 'FV/5/2024'")),
              QStringLiteral("430.00/528.90"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT BruttoZ::numeric(19,2)::text FROM Fn_Zest_Naleznosci("
                                    "'2024-03-31', 1, NULL, NULL) WHERE NrFaktury = 'FV/5/2024'")),
              QStringLiteral("528.90"));
}

// Each assortment's values are its own, though the value statement shows no assortment header.
TEST_F(StatementFiguresTest, StockValueGroupsSumTheirOwnItems) {
    const QString text = RunStatement(db(), QDir(m_dir.path()), QStringLiteral("Stan wartościowy magazynu"),
                                      QStringLiteral("TR_StanWart"),
                                      {{QStringLiteral("StanWart_Data"), QStringLiteral("31-03-2024")},
                                       {QStringLiteral("NrMag"), QStringLiteral("1")},
                                       {QStringLiteral("SprzInd_WK"), QString()},
                                       {QStringLiteral("Grupy_tblKartOp"), QString()},
                                       {QStringLiteral("StanWart_Asort"), QString()}},
                                      m_messages);
    ASSERT_FALSE(text.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    // Kawy: K 100 000 at 1.00 less 3 sold. Towary at the month's start: A and B 100 000 each at 1.00; at its end
    // A gains 46 of the delivery at 20.00 (920.00) and B loses 2 + 1 + 4.
    EXPECT_TRUE(text.contains(QStringLiteral("Kawy (2) 100 000,00 99 997,00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Towary (1) 200 000,00 200 913,00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("300 000,00 300 910,00"))) << "the grand total";
}

// A date outside the program's dates is refused at once, not after walking to it.
TEST_F(StatementFiguresTest, DatesOutsideTheProgramsRangeAreRefused) {
    db().exec(QStringLiteral("SET statement_timeout = '5s'"));
    const char* calls[] = {
        "SELECT count(*) FROM rp_StanMagDni('-infinity', '2024-03-31', 1, NULL, NULL, NULL, NULL)",
        "SELECT count(*) FROM rp_StanMagDni('2024-03-01', 'infinity', 1, NULL, NULL, NULL, NULL)",
        "SELECT count(*) FROM rp_StanWartA('infinity', 1, NULL, NULL)",
        "SELECT count(*) FROM rp_AnalizaDostaw(1, 1, NULL, NULL, '-infinity', NULL, NULL, NULL, NULL)",
        "SELECT count(*) FROM rp_RejestrVAT_zal('2024-03-01', '12000-01-01', 1, 'WSZYSTKIE', NULL, 0)",
        "SELECT count(*) FROM rp_ZestNalWiek(1, '1700-01-01', NULL, NULL, 15, 30, 45, 60, 0)",
    };
    for (const char* sql : calls) {
        const QString message = refused([&] { db().scalar(QString::fromLatin1(sql)); }, QStringLiteral("22008"));
        EXPECT_TRUE(message.contains(QStringLiteral("poza zakresem dat programu"))) << sql;
    }
    // The ends of the range are dates like any other.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM rp_StanMagDni('9999-12-31', '9999-12-31', 1, NULL, NULL, "
                                    "NULL, NULL)")),
              QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM rp_StanWartA('1753-01-01', 1, NULL, NULL)")),
              QStringLiteral("0"));
    db().exec(QStringLiteral("SET statement_timeout = 0"));
}

} // namespace
