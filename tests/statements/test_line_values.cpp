// Every statement that values document lines, over one April 2024 of warehouse 1 whose lines carry discounts and
// prices of four decimals, net and gross, against the values the documents state themselves: a purchase from the
// German supplier 8, a VAT invoice and a receipt of client 7, each with its bound issue.
#include "../printing/DocPrintFixture.h"
#include "RU_FakturaD.h"
#include "StatementRun.h"
#include "U_DbConnection.h"
#include "U_ListStatements.h"

#include <gtest/gtest.h>

using namespace kalvero;
using namespace kalvero::test;

namespace {

class LineValuesTest : public DocPrintTest {
protected:
    void SetUp() override {
        DocPrintTest::SetUp();
        InstallListStatements();
        // The purchase: 10 A at 2.3456 less 3 % = 10 × 2.28 = 22.80; 4 K at 7.7777 less 2.5 % = 4 × 7.58 = 30.32.
        const QString pz = doc(1, 101, QStringLiteral("2024-04-02"));
        db().exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = 8, Nr_Faktury = 'RE/44', "
                                 "KodTransakcjiWewn = '11' WHERE UID = ?"),
                  {pz});
        db().exec(QStringLiteral("UPDATE tslMagazyn SET IDKraju = 'PL' WHERE Nr_Mag = 1"));
        saleLine(pz, QStringLiteral("A"), QStringLiteral("10"), QStringLiteral("2.3456"), QStringLiteral("23"),
                 QStringLiteral("3"));
        saleLine(pz, QStringLiteral("K"), QStringLiteral("4"), QStringLiteral("7.7777"), QStringLiteral("8"),
                 QStringLiteral("2.5"));
        // The invoice, net: 3 K at 4.3210 less 10 % = 3 × 3.89 = 11.67 (gross 3 × 4.20 = 12.60); 7 A at 1.9990 less
        // 7.5 % = 7 × 1.85 = 12.95 (gross 7 × 2.28 = 15.96); 2 B at 12.50 = 25.00 (gross 30.76). 49.62 net.
        const QString fv =
            boundIssue(sale(QStringLiteral("FaVat"), 1, QStringLiteral("2024-04-03")), QStringLiteral("2024-04-03"));
        saleLine(fv, QStringLiteral("K"), QStringLiteral("3"), QStringLiteral("4.3210"), QStringLiteral("8"),
                 QStringLiteral("10"));
        saleLine(fv, QStringLiteral("A"), QStringLiteral("7"), QStringLiteral("1.9990"), QStringLiteral("23"),
                 QStringLiteral("7.5"));
        saleLine(fv, QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("12.50"), QStringLiteral("23"));
        // Invoiced under production order Z/1 of client 7.
        db().exec(QStringLiteral("INSERT INTO tslNryZlecen (NrMag, NrZlecenia, Nazwa, DataRozpoczecia, IDOdbiorcy, "
                                 "Waluta) VALUES (1, 'Z/1', 'Hala', '2024-04-01', 7, 'ZŁ')"));
        db().exec(QStringLiteral("UPDATE tblDokTrans SET NrZlecenia = 'Z/1' WHERE UID = ?"), {fv});
        // The receipt, gross: 3 A at 32.50 net, 39.98 gross = 119.94; 2 B at 10.1234 net, 12.45 gross, less 5 % =
        // 2 × 11.83 = 23.66. 143.60 gross.
        const QString par =
            boundIssue(sale(QStringLiteral("Paragon"), 2, QStringLiteral("2024-04-04")), QStringLiteral("2024-04-04"));
        saleLine(par, QStringLiteral("A"), QStringLiteral("3"), QStringLiteral("32.50"), QStringLiteral("23"));
        saleLine(par, QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("10.1234"), QStringLiteral("23"),
                 QStringLiteral("5"));
        // Each line as the document states it: its net value at its net price after the discount (the issue of a
        // receipt too, whose printout states the receipt's net, taken out of the gross), and its value at its gross
        // price; each sales document's totals as the document states them.
        db().execScript(QStringLiteral(R"(
            CREATE TEMP VIEW linie AS
            SELECT h.KodDok, kd.Rodzaj, coalesce(h.Prefix, '') || h.Nr_dokum || coalesce(h.Suffix, '') AS nr,
                   coalesce(d.Prefix || d.NrDokumentu || d.Suffix, '') AS faktura, v.Indeks::text AS indeks,
                   coalesce(nullif(ko.KodPCN, ''), ko.Nazwa) AS pcn,
                   s.WskaznikZmiany * Fn_Zest_WartoscLinii(v.IloscBrutto, s.Cena, s.UpustProcent, 1) AS netto,
                   s.WskaznikZmiany * v.WartoscTowaruBruttoOdch AS brutto
              FROM vDokumentMag_Szcz v
              JOIN tblDokTransSzcz s ON s.UID = v.UID
              JOIN tblDokTrans h ON h.UID = v.UID_MainTab
              JOIN tslKodyDok kd ON kd.Nr_Mag = h.Nr_Mag AND kd.KodDok = h.KodDok
              JOIN tblKartOp ko ON ko.WK = s.WK AND ko.Indeks = s.Indeks
              LEFT JOIN tblDokSprzedazy d ON d.UID = h.UID_DokSprzedazy
             WHERE h.Data_wystawienia >= '2024-04-01' AND h.Data_wystawienia < '2024-05-01';
            CREATE TEMP VIEW dokumenty AS
            SELECT d.Prefix || d.NrDokumentu || d.Suffix AS nr, p.WartoscNetto AS netto, p.WartoscBrutto AS brutto
              FROM tblDokSprzedazy d
              JOIN tblDokTrans h ON h.UID_DokSprzedazy = d.UID
              CROSS JOIN LATERAL sp_PodsumowanieDokTrans(h.UID::text) p
             WHERE d.DataWystawienia >= '2024-04-01' AND d.DataWystawienia < '2024-05-01';
            CREATE TEMP VIEW stawki AS
            SELECT d.Prefix || d.NrDokumentu || d.Suffix || '/' || v.VAT AS nr, v.WartoscNetto AS netto,
                   v.WartoscVAT AS vat, v.WartoscBrutto AS brutto
              FROM tblDokSprzedazy d
              CROSS JOIN LATERAL sp_DokSprzedazySuma(d.UID::text) v
             WHERE d.DataWystawienia >= '2024-04-01' AND d.DataWystawienia < '2024-05-01';
            CREATE TEMP VIEW sprzedaz AS
            SELECT d.UID::text AS uid, d.Prefix || d.NrDokumentu || d.Suffix AS nr,
                   (SELECT n.Paragon FROM rp_DokSprzedazyWzorzec_nagl(d.UID::text) n) AS paragon
              FROM tblDokSprzedazy d
             WHERE d.DataWystawienia >= '2024-04-01' AND d.DataWystawienia < '2024-05-01';
        )"));
    }

    // The rows (k, v) of a query summed by k, as "k=v" in the order of k.
    std::string sums(const QString& sql) {
        return db()
            .scalar(QStringLiteral("SELECT string_agg(k || '=' || v, ' ' ORDER BY k) FROM (SELECT k::text AS k, "
                                   "sum(v)::numeric(19, 2) AS v FROM (%1) x (k, v) GROUP BY 1) y")
                        .arg(sql))
            .toString()
            .toStdString();
    }
};

// The documents' own figures, worked out by hand: the purchase's and the invoice's net and the receipt's gross are
// the sums of their lines.
TEST_F(LineValuesTest, TheDocumentsOwnValuesAreTheirLinesSums) {
    EXPECT_EQ(sums(QStringLiteral("SELECT nr, netto FROM dokumenty")), "FV/1/2024=49.62 FV/2/2024=116.75");
    EXPECT_EQ(sums(QStringLiteral("SELECT nr, brutto FROM dokumenty")), "FV/1/2024=59.28 FV/2/2024=143.60");
    EXPECT_EQ(sums(QStringLiteral("SELECT faktura, CASE WHEN faktura = 'FV/2/2024' THEN brutto ELSE netto END "
                                  "FROM linie")),
              "=53.12 FV/1/2024=49.62 FV/2/2024=143.60");
    // By rate: the invoice's 8 % of 11.67 and 23 % of 12.95 + 25.00, each rate's VAT reckoned once from its sum; the
    // receipt's 23 % taken out of its gross 143.60.
    EXPECT_EQ(sums(QStringLiteral("SELECT nr, netto FROM stawki")),
              "FV/1/2024/23=37.95 FV/1/2024/8=11.67 FV/2/2024/23=116.75");
    EXPECT_EQ(sums(QStringLiteral("SELECT nr, vat FROM stawki")),
              "FV/1/2024/23=8.73 FV/1/2024/8=0.93 FV/2/2024/23=26.85");
    EXPECT_EQ(sums(QStringLiteral("SELECT nr, brutto FROM stawki")),
              "FV/1/2024/23=46.68 FV/1/2024/8=12.60 FV/2/2024/23=143.60");
}

// The invoice printout's VAT table (in either of its readings), the user templates' lines and VAT table, those of
// the stock documents, the RR invoice's lines, the client's production orders and what the client's credit limit
// leaves, each against the sales documents' own line values and totals by rate.
TEST_F(LineValuesTest, PrintoutsAndAnalysesValueTheLinesAsTheDocumentDoes) {
    db().exec(QStringLiteral("UPDATE tblKlienci SET LimitKredytowy = 1000 WHERE IDOdbiorcy = 7"));
    struct Case {
        const char* place;
        QString rows;  // (key, value) of the place's rows
        QString owned; // (key, value) of the documents' own figures
    };
    const QString vat = QStringLiteral("SELECT s.nr || '/' || v.VAT, v.%1 FROM vDokSprzedazy_VAT v JOIN sprzedaz s "
                                       "ON s.uid = v.UID_DokSprzedazy WHERE %2");
    const QString szcz = QStringLiteral("SELECT s.nr || '/' || x.Indeks, %1 FROM sprzedaz s CROSS JOIN LATERAL "
                                        "rp_DokSprzedazyWzorzec_szcz(s.uid, s.paragon, false) x");
    const QString wzVat = QStringLiteral("SELECT s.nr || '/' || x.VAT, x.%1 FROM sprzedaz s CROSS JOIN LATERAL "
                                         "rp_DokSprzedazyWzorzec_vat(s.uid, s.paragon, false) x");
    // The April stock documents but the receipt's issue, which states its VAT out of gross values.
    const QString mag = QStringLiteral("SELECT h.KodDok || '/' || %1 FROM tblDokTrans h CROSS JOIN LATERAL %2 x WHERE "
                                       "h.Data_wystawienia >= '2024-04-01' AND h.Data_wystawienia < '2024-05-01' AND "
                                       "NOT coalesce((SELECT Fn_TypDokSprzBrutto(d.Typ) FROM tblDokSprzedazy d WHERE "
                                       "d.UID = h.UID_DokSprzedazy), false)");
    const QString linie = QStringLiteral("SELECT faktura || '/' || indeks, CASE WHEN faktura = 'FV/2/2024' THEN "
                                         "brutto ELSE netto END FROM linie WHERE faktura <> ''");
    const Case cases[] = {
        {"Tabela VAT faktury, netto", vat.arg(QStringLiteral("WartoscNetto"), QStringLiteral("NOT s.paragon")),
         QStringLiteral("SELECT nr, netto FROM stawki WHERE nr LIKE 'FV/1/%'")},
        {"Tabela VAT faktury, brutto", vat.arg(QStringLiteral("WartoscBrutto"), QStringLiteral("NOT s.paragon")),
         QStringLiteral("SELECT nr, brutto FROM stawki WHERE nr LIKE 'FV/1/%'")},
        {"Tabela VAT paragonu, brutto", vat.arg(QStringLiteral("WartoscBruttoOB"), QStringLiteral("s.paragon")),
         QStringLiteral("SELECT nr, brutto FROM stawki WHERE nr LIKE 'FV/2/%'")},
        {"Tabela VAT paragonu, netto", vat.arg(QStringLiteral("WartoscNettoOB"), QStringLiteral("s.paragon")),
         QStringLiteral("SELECT nr, netto FROM stawki WHERE nr LIKE 'FV/2/%'")},
        {"Wzorce, pozycje",
         szcz.arg(QStringLiteral("CASE WHEN s.paragon THEN x.WartoscBrutto ELSE x.WartoscNetto END")), linie},
        // The price a template prints is the one the value is reckoned at.
        {"Wzorce, ilość × cena", szcz.arg(QStringLiteral("round(x.Ilosc * x.Cena, 2) * x.WskaznikZmiany")), linie},
        {"Wzorce, stawki netto", wzVat.arg(QStringLiteral("WartoscNetto")),
         QStringLiteral("SELECT nr, netto FROM stawki")},
        {"Wzorce, stawki VAT", wzVat.arg(QStringLiteral("KwotaVAT")), QStringLiteral("SELECT nr, vat FROM stawki")},
        {"Wzorce, stawki brutto", wzVat.arg(QStringLiteral("WartoscBrutto")),
         QStringLiteral("SELECT nr, brutto FROM stawki")},
        {"Wzorce dokumentów magazynowych, pozycje",
         mag.arg(QStringLiteral("x.Indeks, x.Wartosc"), QStringLiteral("sp_DokMag_szcz(h.UID::text, true, false)")),
         QStringLiteral("SELECT KodDok || '/' || indeks, netto FROM linie WHERE faktura <> 'FV/2/2024'")},
        {"Wzorce dokumentów magazynowych, stawki VAT",
         mag.arg(QStringLiteral("h.Nr_dokum, x.KwotaVAT"), QStringLiteral("sp_DokMag_vat(h.UID::text, true, false)")),
         mag.arg(QStringLiteral("h.Nr_dokum, x.WartoscVat"), QStringLiteral("sp_PodsumowanieDokTrans(h.UID::text)"))},
        {"Faktura RR, pozycje",
         mag.arg(QStringLiteral("x.Indeks, x.WartoscTowaruNetto"), QStringLiteral("rp_FakturaRR_szcz(h.UID::text)")),
         QStringLiteral("SELECT KodDok || '/' || indeks, netto FROM linie WHERE faktura <> 'FV/2/2024'")},
        {"Zlecenia odbiorcy", QStringLiteral("SELECT NrZlecenia, WartoscWZzFVWgCenZFV FROM an_ZleceniaOdbiorcy(1, 7)"),
         QStringLiteral("SELECT 'Z/1', netto FROM linie WHERE faktura = 'FV/1/2024'")},
        // The receipt's issue is left to be reckoned: the invoice's issue is spent at the invoice's own gross, 59.28
        // (its lines at their gross prices make 59.32).
        {"Limit kredytowy",
         QStringLiteral("SELECT 'limit', Fn_LimitKredytowy((SELECT h.UID::text FROM tblDokTrans h JOIN sprzedaz s ON "
                        "s.uid = h.UID_DokSprzedazy::text WHERE s.nr = 'FV/2/2024'), '', 1)"),
         QStringLiteral("SELECT 'limit', 1000 - sum(brutto) FROM stawki WHERE nr LIKE 'FV/1/2024/%'")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        const std::string got = sums(c.rows);
        EXPECT_FALSE(got.empty());
        EXPECT_EQ(got, sums(c.owned));
    }
}

// The definable invoice prints its VAT table with the document's figures, net and gross alike.
TEST_F(LineValuesTest, TheDefinableInvoicePrintsTheDocumentsVatTable) {
    RegisterDefinableInvoices();
    struct Case {
        const char* nr;
        const char* typ;
        QStringList rows; // the VAT table's rows and its total, as printed (blanks run together)
    };
    const Case cases[] = {
        {"FV/1/2024", "FaVat", {"8 11,67 0,93 12,60", "23 37,95 8,73 46,68", "RAZEM: ZŁ 49,62 9,66 59,28"}},
        {"FV/2/2024", "Paragon", {"23 143,60 26,85 116,75", "RAZEM: ZŁ 143,60 26,85 116,75"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nr);
        const QString uid =
            db().scalar(QStringLiteral("SELECT uid FROM sprzedaz WHERE nr = ?"), {QString::fromLatin1(c.nr)})
                .toString();
        const QString text =
            print(QStringLiteral("TR_FakturaD_1"), {{QStringLiteral("NrMag"), QStringLiteral("1")},
                                                    {QStringLiteral("Faktura1_TypDok"), QString::fromLatin1(c.typ)},
                                                    {QStringLiteral("DokSprz_UID"), uid}});
        for (const QString& row : c.rows)
            EXPECT_TRUE(text.simplified().contains(row)) << row.toStdString() << "\n" << text.toStdString();
    }
}

// Each statement's value of every line, document, item or code, net and gross, is the sum of the documents' own
// line values it stands for.
TEST_F(LineValuesTest, EveryStatementValuesALineAsItsDocumentDoes) {
    const QString okres = QStringLiteral("'2024-04-01', '2024-04-30'");
    struct Case {
        const char* statement;
        QString rows;  // (key, value) of the statement's rows
        QString owned; // (key, value) of the documents' own lines
    };
    const Case cases[] = {
        {"Zestawienie dokumentów ogólne, netto",
         QStringLiteral("SELECT KodDok || '/' || Nr_dokum, WartoscDok1 FROM rp_ZestDokum(%1, 1, NULL, NULL, NULL, "
                        "NULL, NULL, NULL, NULL, 0, 1, 0, 0, NULL)"),
         QStringLiteral("SELECT KodDok || '/' || nr, netto FROM linie")},
        {"Zestawienie dokumentów ogólne, brutto",
         QStringLiteral("SELECT KodDok || '/' || Nr_dokum, WartoscDok1 FROM rp_ZestDokum(%1, 1, NULL, NULL, NULL, "
                        "NULL, NULL, NULL, NULL, 0, 1, 0, 1, NULL)"),
         QStringLiteral("SELECT KodDok || '/' || nr, brutto FROM linie")},
        {"Zestawienie dokumentów szczegółowe, netto",
         QStringLiteral("SELECT KodDok || '/' || Nr_dokum || '/' || Indeks, WartoscDok1 FROM rp_ZestDokum(%1, 1, "
                        "NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, NULL)"),
         QStringLiteral("SELECT KodDok || '/' || nr || '/' || indeks, netto FROM linie")},
        {"Zestawienie dokumentów szczegółowe, brutto",
         QStringLiteral("SELECT KodDok || '/' || Nr_dokum || '/' || Indeks, WartoscDok1 FROM rp_ZestDokum(%1, 1, "
                        "NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 1, NULL)"),
         QStringLiteral("SELECT KodDok || '/' || nr || '/' || indeks, brutto FROM linie")},
        {"Zestawienie dokumentów indeksami, netto",
         QStringLiteral("SELECT KodDok || '/' || Indeks, WartoscDok FROM rp_ZestDokumInd(%1, 1, NULL, NULL, NULL, "
                        "NULL, NULL, 1, 0, 0, '')"),
         QStringLiteral("SELECT KodDok || '/' || indeks, netto FROM linie")},
        {"Zestawienie dokumentów indeksami, brutto",
         QStringLiteral("SELECT KodDok || '/' || Indeks, WartoscDok FROM rp_ZestDokumInd(%1, 1, NULL, NULL, NULL, "
                        "NULL, NULL, 0, 0, 1, '')"),
         QStringLiteral("SELECT KodDok || '/' || indeks, brutto FROM linie")},
        {"Zestawienie kodów dokumentów",
         QStringLiteral("SELECT KodDok, WartoscDok FROM rp_ZestDokOdbW(%1, 1, NULL, NULL, NULL, NULL, NULL)"),
         QStringLiteral("SELECT KodDok, netto FROM linie")},
        {"Zestawienie wartościowe dokumentami",
         QStringLiteral("SELECT KodDok, Wartosc FROM rp_ZestDokKod(%1, 1, 1, 0, NULL, 0)"),
         QStringLiteral("SELECT KodDok, netto FROM linie")},
        {"Zestawienie wartościowe dokumentami z uwzględnieniem sprzedaży",
         QStringLiteral("SELECT KodDok::text, Wartosc FROM rp_ZestDokKodF(%1, 1, 1, 0, NULL) UNION ALL SELECT 'F/' || "
                        "KodDok, WartoscS FROM rp_ZestDokKodF(%1, 1, 1, 0, NULL) WHERE IloscS <> 0"),
         QStringLiteral("SELECT KodDok::text, netto FROM linie UNION ALL SELECT 'F/' || KodDok, netto FROM linie WHERE "
                        "faktura <> ''")},
        {"Analiza obrotu indeksami",
         QStringLiteral("SELECT KodDok || '/' || NrDok || '/' || Indeks, Wartosc FROM rp_AnObrInd(%1, 1, NULL, NULL, "
                        "NULL, NULL, NULL, NULL, NULL, NULL, 0, 0)"),
         QStringLiteral("SELECT KodDok || '/' || nr || '/' || indeks, netto FROM linie")},
        {"Analiza obrotu towarowego z klientami",
         // A client's item received and issued is one row: a direction without lines shows 0.
         QStringLiteral("SELECT 'P/' || Indeks, WartoscP FROM rs_RozPZ(%1, 0, NULL, 1, NULL, NULL, NULL, NULL) "
                        "WHERE IloscP <> 0 UNION ALL SELECT 'R/' || Indeks, WartoscR FROM rs_RozPZ(%1, 0, NULL, 1, "
                        "NULL, NULL, NULL, NULL) WHERE IloscR <> 0"),
         QStringLiteral("SELECT CASE WHEN Rodzaj = 1 THEN 'P/' ELSE 'R/' END || indeks, netto FROM linie")},
        {"Marża na dokumentach rozchodu",
         QStringLiteral("SELECT Indeks, WartoscR FROM rp_DokRozMarza(%1, NULL, NULL, 1, NULL, NULL, 1)"),
         QStringLiteral("SELECT indeks, netto FROM linie WHERE KodDok = 201")},
        {"Opłata skarbowa", QStringLiteral("SELECT Nr_Faktury, Netto FROM rp_OplataSkarbowa(1, 101, %1)"),
         QStringLiteral("SELECT 'RE/44', netto FROM linie WHERE KodDok = 101")},
        {"Statystyka zakupu",
         QStringLiteral("SELECT DISTINCT 'PZ', NettoOg FROM rp_StatZakupuSprz(%1, 0, NULL, NULL, NULL, NULL, NULL, "
                        "NULL, 1, 0)"),
         QStringLiteral("SELECT 'PZ', netto FROM linie WHERE KodDok = 101")},
        {"Statystyka stanu dniami",
         QStringLiteral("SELECT 'sprzedaż', Sprz FROM rp_StanMagDni('2024-04-30', '2024-04-30', 1, NULL, NULL, NULL, "
                        "NULL)"),
         QStringLiteral("SELECT 'sprzedaż', netto FROM linie WHERE KodDok = 201")},
        {"Zestawienie dokumentów drewna",
         QStringLiteral("SELECT KodDok || '/' || Indeks, WartoscDok FROM rp_ZestDokumLasy(%1, 1, NULL, NULL, NULL, "
                        "NULL, 2)"),
         QStringLiteral("SELECT KodDok || '/' || indeks, netto FROM linie")},
        {"Obroty drewna",
         QStringLiteral("SELECT Indeks, WartoscDok FROM rp_ZestObrotyLasy(%1, 1, NULL, NULL, NULL, NULL, 3)"),
         QStringLiteral("SELECT indeks, netto FROM linie")},
        {"Realizacja zleceń",
         QStringLiteral("SELECT NrZlecenia, Faktury FROM rp_RealizacjaZlecen(1, '2024-04-30', 0, NULL)"),
         QStringLiteral("SELECT 'Z/1', netto FROM linie WHERE faktura = 'FV/1/2024'")},
        // Whole złoty of each goods code (an item without one by its name).
        {"Intrastat", QStringLiteral("SELECT coalesce(KodPCN, Opis), WartoscF FROM rp_Intrastat(1, '1', %1)"),
         QStringLiteral("SELECT pcn, round(sum(netto), 0) FROM linie WHERE KodDok = 101 GROUP BY pcn")},
        {"Intrastat, razem", QStringLiteral("SELECT 'razem', WartoscFo FROM rp_IntrastatOg(1, '1', %1)"),
         QStringLiteral("SELECT 'razem', round(sum(netto), 0) FROM linie WHERE KodDok = 101 AND pcn = '09011100'")},
        // The sales statements value the sales documents, net-priced or gross-priced, as those state their totals.
        {"Sprzedaż fakturami, netto",
         QStringLiteral("SELECT NrFaktury, WartNetto FROM rp_SprzFakt(0, %1, 0, 0, 1, NULL, NULL, NULL, NULL, NULL, "
                        "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"),
         QStringLiteral("SELECT nr, netto FROM dokumenty")},
        {"Sprzedaż fakturami, brutto",
         QStringLiteral("SELECT NrFaktury, WartBrutto FROM rp_SprzFakt(0, %1, 0, 0, 1, NULL, NULL, NULL, NULL, "
                        "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"),
         QStringLiteral("SELECT nr, brutto FROM dokumenty")},
        {"Rejestr VAT",
         QStringLiteral("SELECT 'netto', Netto FROM rp_RejestrVAT_zal(%1, 1, 'WSZYSTKIE', NULL, 0) UNION ALL "
                        "SELECT 'brutto', Brutto FROM rp_RejestrVAT_zal(%1, 1, 'WSZYSTKIE', NULL, 0)"),
         QStringLiteral("SELECT 'netto', netto FROM dokumenty UNION ALL SELECT 'brutto', brutto FROM dokumenty")},
        {"Rejestr sprzedaży szczegółowy",
         QStringLiteral("SELECT 'N/' || NrFaktury, Netto FROM rp_RejestrSzcz_zal(%1, 1, 'WSZYSTKIE', NULL, 0) UNION "
                        "ALL SELECT 'B/' || NrFaktury, Brutto FROM rp_RejestrSzcz_zal(%1, 1, 'WSZYSTKIE', NULL, 0)"),
         QStringLiteral("SELECT 'N/' || nr, netto FROM dokumenty UNION ALL SELECT 'B/' || nr, brutto FROM "
                        "dokumenty")},
        {"Sprzedaż wg stawek VAT",
         QStringLiteral("WITH x AS (SELECT * FROM rp_SprzVAT(0, %1, 0, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                        "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)) SELECT 'netto', WartNetto FROM x "
                        "UNION ALL SELECT 'brutto', WartBrutto FROM x"),
         QStringLiteral("SELECT 'netto', netto FROM dokumenty UNION ALL SELECT 'brutto', brutto FROM dokumenty")},
        {"Sprzedaż asortymentowa",
         QStringLiteral("WITH x AS (SELECT * FROM rp_SprzAsort(0, %1, 0, 0, 1, NULL, NULL, NULL, NULL, NULL, NULL, "
                        "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)) SELECT 'netto', WartNetto "
                        "FROM x UNION ALL SELECT 'brutto', WartBrutto FROM x"),
         QStringLiteral("SELECT 'netto', netto FROM dokumenty UNION ALL SELECT 'brutto', brutto FROM dokumenty")},
        {"Sprzedaż indeksami",
         QStringLiteral("WITH x AS (SELECT * FROM rp_SprzInd(%1, 0, 0, 0, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                        "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1, 0, NULL, NULL, NULL, "
                        "NULL)) SELECT 'netto', WartNetto FROM x UNION ALL SELECT 'brutto', WartBrutto FROM x"),
         QStringLiteral("SELECT 'netto', netto FROM dokumenty UNION ALL SELECT 'brutto', brutto FROM dokumenty")},
        {"Należności", QStringLiteral("SELECT NrFaktury, BruttoZ FROM Fn_Zest_Naleznosci('2024-04-30', 1, NULL, NULL)"),
         QStringLiteral("SELECT nr, brutto FROM dokumenty")},
        {"Statystyka sprzedaży",
         QStringLiteral("SELECT DISTINCT 'FV', NettoOg FROM rp_StatZakupuSprz(%1, 0, NULL, NULL, NULL, NULL, NULL, "
                        "NULL, 1, 1)"),
         QStringLiteral("SELECT 'FV', netto FROM dokumenty")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        const std::string got = sums(QString(c.rows).replace(QStringLiteral("%1"), okres));
        EXPECT_FALSE(got.empty());
        EXPECT_EQ(got, sums(c.owned));
    }
}

// Printed through the menu, "Zestawienie dokumentów indeksami" shows the same figures as the detailed list: each
// item's issues after their discounts, and the code's total.
TEST_F(LineValuesTest, TheListByItemsPrintsTheDiscountedValues) {
    QVariantMap params{{QStringLiteral("DataOd"), QStringLiteral("01-04-2024")},
                       {QStringLiteral("DataDo"), QStringLiteral("30-04-2024")},
                       {QStringLiteral("NrMag"), QStringLiteral("1")},
                       {QStringLiteral("SprzInd_WK"), QString()},
                       {QStringLiteral("SprzAsort_Odbiorcy"), QString()},
                       {QStringLiteral("KodyDok"), QStringLiteral("201")},
                       {QStringLiteral("CenaIlosc"), QStringLiteral("1")},
                       {QStringLiteral("ProdMozl_Uklad"), QStringLiteral("0")},
                       {QStringLiteral("LoginUz"), QString()}};
    const QString text = RunStatement(db(), QDir(m_dir.path()), QStringLiteral("Zestawienie dokumentów indeksami"),
                                      QStringLiteral("TR_ZestD_I"), params, m_messages);
    ASSERT_FALSE(text.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    // A: 12.95 + 97.50; B: 25.00 + 2 × 9.62 (10.1234 less 5 %) = 44.24; K: 11.67. The code: 166.36.
    EXPECT_TRUE(text.contains(QStringLiteral("10,000 2 110,45"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("4,000 2 44,24"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("3,000 1 11,67"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Razem kod: 201 17,000 5 166,36"))) << text.toStdString();
}

} // namespace
