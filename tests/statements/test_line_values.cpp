// Every statement, printout and routine that values document lines, over April and May 2024 of warehouse 1 whose
// lines carry discounts of 0, 2.5, 3, 5, 7.5, 10 and 33.33 % and prices of four decimals, net and gross, at 23 %, 8 %
// and an exempt rate, against the values the documents state themselves: in April a purchase from the German
// supplier 8, a VAT invoice and a receipt of client 7, each with its bound issue; in May two purchases of a discounted
// line (in złoty and in euro), an invoice and its correction, an invoice in euro and a gross-priced invoice of client
// 9. The routines that value lines or documents are found in the database's catalogue: each is checked here or
// named as no value of a line.
#include "../printing/DocPrintFixture.h"
#include "RU_FakturaD.h"
#include "StatementRun.h"
#include "U_DbConnection.h"
#include "U_ListStatements.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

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
        addMay();
        // Each line as the document states it: its net value at its net price after the discount (the issue of a
        // receipt too, whose printout states the receipt's net, taken out of the gross), and its value at its gross
        // price, in złoty (a document in euro at its rate, to the grosz); each document's totals as the document
        // states them, in złoty. kwiecien: the April documents, which the hand-worked figures below are of.
        db().execScript(QStringLiteral(R"(
            CREATE TEMP VIEW linie AS
            SELECT h.KodDok, kd.Rodzaj, coalesce(h.Prefix, '') || h.Nr_dokum || coalesce(h.Suffix, '') AS nr,
                   coalesce(d.Prefix || d.NrDokumentu || d.Suffix, '') AS faktura, v.Indeks::text AS indeks,
                   coalesce(nullif(ko.KodPCN, ''), ko.Nazwa) AS pcn, coalesce(h.Nr_Faktury, '') AS fnr,
                   h.Data_wystawienia < '2024-05-01' AS kwiecien,
                   round(s.WskaznikZmiany * Fn_Zest_WartoscLinii(v.IloscBrutto, s.Cena, s.UpustProcent, 1) * k.kurs,
                         2) AS netto,
                   round(s.WskaznikZmiany * v.WartoscTowaruBruttoOdch * k.kurs, 2) AS brutto,
                   -- In the document's currency: the net value, and the value at the price the document leads with.
                   s.WskaznikZmiany * Fn_Zest_WartoscLinii(v.IloscBrutto, s.Cena, s.UpustProcent, 1) AS netto_w,
                   s.WskaznikZmiany * CASE WHEN Fn_TypDokSprzBrutto(d.Typ) THEN v.WartoscTowaruBruttoOdch
                                           ELSE Fn_Zest_WartoscLinii(v.IloscBrutto, s.Cena, s.UpustProcent, 1) END
                       AS wlasna
              FROM vDokumentMag_Szcz v
              JOIN tblDokTransSzcz s ON s.UID = v.UID
              JOIN tblDokTrans h ON h.UID = v.UID_MainTab
              JOIN tslKodyDok kd ON kd.Nr_Mag = h.Nr_Mag AND kd.KodDok = h.KodDok
              JOIN tblKartOp ko ON ko.WK = s.WK AND ko.Indeks = s.Indeks
              LEFT JOIN tblDokSprzedazy d ON d.UID = h.UID_DokSprzedazy
              CROSS JOIN LATERAL (SELECT Fn_Zest_KursDokumentu(h.Waluta, h.Kurs, Fn_WalutaKrajowa()) AS kurs) k
             WHERE h.Data_wystawienia >= '2024-04-01' AND h.Data_wystawienia < '2024-06-01';
            CREATE TEMP VIEW magazynowe AS
            SELECT h.KodDok || '/' || coalesce(h.Prefix, '') || h.Nr_dokum || coalesce(h.Suffix, '') AS nr,
                   round(p.WartoscNetto * k.kurs, 2) AS netto, round(p.WartoscBrutto * k.kurs, 2) AS brutto
              FROM tblDokTrans h
              CROSS JOIN LATERAL sp_PodsumowanieDokTrans(h.UID::text) p
              CROSS JOIN LATERAL (SELECT Fn_Zest_KursDokumentu(h.Waluta, h.Kurs, Fn_WalutaKrajowa()) AS kurs) k
             WHERE h.Data_wystawienia >= '2024-04-01' AND h.Data_wystawienia < '2024-06-01';
            CREATE TEMP VIEW dokumenty AS
            SELECT d.Prefix || d.NrDokumentu || d.Suffix AS nr, d.Typ::text AS typ, d.UID::text AS uid,
                   d.DataWystawienia < '2024-05-01' AS kwiecien,
                   round(p.WartoscNetto * k.kurs, 2) AS netto, round(p.WartoscBrutto * k.kurs, 2) AS brutto
              FROM tblDokSprzedazy d
              JOIN tblDokTrans h ON h.UID_DokSprzedazy = d.UID
              CROSS JOIN LATERAL sp_PodsumowanieDokTrans(h.UID::text) p
              CROSS JOIN LATERAL (SELECT Fn_Zest_KursDokumentu(h.Waluta, h.Kurs, Fn_WalutaKrajowa()) AS kurs) k
             WHERE d.DataWystawienia >= '2024-04-01' AND d.DataWystawienia < '2024-06-01';
            CREATE TEMP VIEW stawki AS
            SELECT d.Prefix || d.NrDokumentu || d.Suffix || '/' || v.VAT AS nr, d.DataWystawienia < '2024-05-01'
                   AS kwiecien, d.UID::text AS uid, v.WartoscNetto AS netto, v.WartoscVAT AS vat,
                   v.WartoscBrutto AS brutto
              FROM tblDokSprzedazy d
              CROSS JOIN LATERAL sp_DokSprzedazySuma(d.UID::text) v
             WHERE d.DataWystawienia >= '2024-04-01' AND d.DataWystawienia < '2024-06-01';
            CREATE TEMP VIEW sprzedaz AS
            SELECT d.UID::text AS uid, d.Prefix || d.NrDokumentu || d.Suffix AS nr,
                   (SELECT n.Paragon FROM rp_DokSprzedazyWzorzec_nagl(d.UID::text) n) AS paragon
              FROM tblDokSprzedazy d
             WHERE d.DataWystawienia >= '2024-04-01' AND d.DataWystawienia < '2024-06-01';
        )"));
    }

    // A document of warehouse 1 in May: code, day, client, the currency's rate (empty: złoty).
    QString mayDoc(int kod, const QString& date, int klient, const QString& kurs = {}) {
        const QString uid = doc(1, kod, date);
        db().exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = ? WHERE UID = ?"), {klient, uid});
        waluta(uid, kurs);
        return uid;
    }
    // A sales document of client 9 in May with its bound issue; returns the issue.
    QString maySale(const QString& typ, int nr, const QString& date, const QString& kurs = {}) {
        const QString fv = sale(typ, nr, date);
        db().exec(QStringLiteral("UPDATE tblDokSprzedazy SET IDOdbiorcy = 9 WHERE UID = ?"), {fv});
        const QString wz = boundIssue(fv, date);
        db().exec(QStringLiteral("UPDATE tblDokTrans SET IDOdbiorcy = 9 WHERE UID = ?"), {wz});
        waluta(wz, kurs);
        return wz;
    }
    // A document in euro at that rate; an empty rate leaves it in złoty.
    void waluta(const QString& uid, const QString& kurs) {
        if (!kurs.isEmpty())
            db().exec(QStringLiteral("UPDATE tblDokTrans SET Waluta = 'EUR', Kurs = ?::numeric WHERE UID = ?"),
                      {kurs, uid});
    }

    void addMay() {
        db().execScript(QStringLiteral(R"(
            INSERT INTO tslWaluta (IDWaluty, Nazwa) VALUES ('EUR', 'euro') ON CONFLICT DO NOTHING;
            INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy, Ulica, Kod_Pocztowy, Miasto, NIP, IDKraju)
                VALUES (9, 'Bar Pod Lipą', 'Lipowa 1', '00-950', 'Warszawa', '526-00-11-333', 'PL');
        )"));
        // Two purchases of 7 A at 3.3333 less 10 % = 7 × 3.00 = 21.00: in złoty, and in euro at 4.30 (90.30 zł)
        // beside 5 K at 2.2222 less 33.33 % = 5 × 1.48 = 7.40 EUR (31.82 zł).
        m_pzZl = mayDoc(101, QStringLiteral("2024-05-06"), 8);
        m_pzEur = mayDoc(101, QStringLiteral("2024-05-07"), 8, QStringLiteral("4.30"));
        db().exec(QStringLiteral("UPDATE tblDokTrans SET Nr_Faktury = CASE WHEN UID = ? THEN 'RE/45' ELSE 'RE/46' "
                                 "END, KodTransakcjiWewn = '11' WHERE UID IN (?, ?)"),
                  {m_pzZl, m_pzZl, m_pzEur});
        m_liniaZl = saleLine(m_pzZl, QStringLiteral("A"), QStringLiteral("7"), QStringLiteral("3.3333"),
                             QStringLiteral("23"), QStringLiteral("10"));
        m_liniaEur = saleLine(m_pzEur, QStringLiteral("A"), QStringLiteral("7"), QStringLiteral("3.3333"),
                              QStringLiteral("23"), QStringLiteral("10"));
        saleLine(m_pzEur, QStringLiteral("K"), QStringLiteral("5"), QStringLiteral("2.2222"), QStringLiteral("8"),
                 QStringLiteral("33.33"));
        // FV/3: 7 K at 1.9990 less 7.5 % (8 %) = 7 × 1.85 = 12.95 and 9 B at 2.2222 less 33.33 % (exempt) = 9 × 1.48
        // = 13.32; corrected by FV/4 to 4 and 0: −5.55 at 8 % (VAT −0.44) and −13.32, −18.87 net, −19.31 gross.
        const QString wz3 = maySale(QStringLiteral("FaVat"), 3, QStringLiteral("2024-05-08"));
        const QString k3 = saleLine(wz3, QStringLiteral("K"), QStringLiteral("7"), QStringLiteral("1.9990"),
                                    QStringLiteral("8"), QStringLiteral("7.5"));
        const QString b3 = saleLine(wz3, QStringLiteral("B"), QStringLiteral("9"), QStringLiteral("2.2222"),
                                    QStringLiteral("zw"), QStringLiteral("33.33"));
        const QString wz4 = maySale(QStringLiteral("FaKor"), 4, QStringLiteral("2024-05-09"));
        const QString fv3 =
            db().scalar(QStringLiteral("SELECT UID_DokSprzedazy FROM tblDokTrans WHERE UID = ?"), {wz3}).toString();
        db().exec(QStringLiteral("UPDATE tblDokTrans SET DokSprz_UID = ?, TypKorekty = 1 WHERE UID = ?"), {fv3, wz4});
        db().exec(
            QStringLiteral("INSERT INTO tblDokSprzedazy_Korekty (UID_DokTrans, UID_DokSprzedazy_K) VALUES (?, ?)"),
            {wz4, fv3});
        saleLine(wz4, QStringLiteral("K"), QStringLiteral("7"), QStringLiteral("1.9990"), QStringLiteral("8"),
                 QStringLiteral("7.5"), -1, k3);
        saleLine(wz4, QStringLiteral("K"), QStringLiteral("4"), QStringLiteral("1.9990"), QStringLiteral("8"),
                 QStringLiteral("7.5"), 1, k3);
        saleLine(wz4, QStringLiteral("B"), QStringLiteral("9"), QStringLiteral("2.2222"), QStringLiteral("zw"),
                 QStringLiteral("33.33"), -1, b3);
        // FV/5 in euro at 4.30: 3 A at 4.3210 less 3 % = 3 × 4.19 = 12.57 and 2 B at 12.50 = 25.00; 37.57 EUR
        // (161.55 zł).
        const QString wz5 = maySale(QStringLiteral("FaVat"), 5, QStringLiteral("2024-05-10"), QStringLiteral("4.30"));
        saleLine(wz5, QStringLiteral("A"), QStringLiteral("3"), QStringLiteral("4.3210"), QStringLiteral("23"),
                 QStringLiteral("3"));
        saleLine(wz5, QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("12.50"), QStringLiteral("23"));
        // FV/6, gross-priced: 2 A at 12.4567 gross less 5 % = 2 × 11.83 = 23.66, VAT 4.42 out of it.
        const QString wz6 = maySale(QStringLiteral("FaVatPar"), 6, QStringLiteral("2024-05-13"));
        const QString a6 = saleLine(wz6, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("10.1274"),
                                    QStringLiteral("23"), QStringLiteral("5"));
        db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET CenaBrutto = 12.4567 WHERE UID = ?"), {a6});
        // An order of client 9 waiting to be realised, valued as its invoice will be: 12 A at 2.49 less 3 % = 12 ×
        // 2.42 = 29.04 and 10 B at 9.99 less 5 % = 10 × 9.49 = 94.90 (23 %, VAT 28.51), 7 K at 1.9990 less 7.5 %
        // = 12.95 (8 %, VAT 1.04).
        db().execScript(QStringLiteral(R"(
            INSERT INTO tblZamowienia (UID, NrZamKlienta, IDOdbiorcy, Data, TerminRealizacji, Dok_NrMag, Status, Waluta)
                VALUES ('{ZAM-9}', 'ZK/9', 9, '2024-05-14', 7, 1, 1, 'ZŁ');
            INSERT INTO tblZamowieniaSzcz (MainUID, PozZam, NrMag, WK, Indeks, IloscZamawiana, CenaZbytuNetto,
                                           CenaZbytuBrutto, UpustProcent) VALUES
                ('{ZAM-9}', '1', 1, 1, 'A', 12, 2.49, 3.06, 3), ('{ZAM-9}', '2', 1, 1, 'B', 10, 9.99, 12.29, 5),
                ('{ZAM-9}', '3', 1, 1, 'K', 7, 1.9990, 2.1589, 7.5);
        )"));
    }

    QString m_pzZl, m_pzEur, m_liniaZl, m_liniaEur;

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
    EXPECT_EQ(sums(QStringLiteral("SELECT nr, netto FROM dokumenty WHERE kwiecien")),
              "FV/1/2024=49.62 FV/2/2024=116.75");
    EXPECT_EQ(sums(QStringLiteral("SELECT nr, brutto FROM dokumenty WHERE kwiecien")),
              "FV/1/2024=59.28 FV/2/2024=143.60");
    EXPECT_EQ(sums(QStringLiteral("SELECT faktura, CASE WHEN faktura = 'FV/2/2024' THEN brutto ELSE netto END "
                                  "FROM linie WHERE kwiecien")),
              "=53.12 FV/1/2024=49.62 FV/2/2024=143.60");
    // By rate: the invoice's 8 % of 11.67 and 23 % of 12.95 + 25.00, each rate's VAT reckoned once from its sum; the
    // receipt's 23 % taken out of its gross 143.60.
    EXPECT_EQ(sums(QStringLiteral("SELECT nr, netto FROM stawki WHERE kwiecien")),
              "FV/1/2024/23=37.95 FV/1/2024/8=11.67 FV/2/2024/23=116.75");
    EXPECT_EQ(sums(QStringLiteral("SELECT nr, vat FROM stawki WHERE kwiecien")),
              "FV/1/2024/23=8.73 FV/1/2024/8=0.93 FV/2/2024/23=26.85");
    EXPECT_EQ(sums(QStringLiteral("SELECT nr, brutto FROM stawki WHERE kwiecien")),
              "FV/1/2024/23=46.68 FV/1/2024/8=12.60 FV/2/2024/23=143.60");
}

// One place that values lines or documents, and what it must show: the place's rows (key, value) and the documents'
// own figures for them; routines names the catalogue's routines and views it checks (lower case, blank between).
struct ValueCase {
    const char* place;
    const char* routines;
    QString rows;
    QString owned;
};

// The order's lines, net and gross, as its invoice will state them.
const QString kZamowienie = QStringLiteral("SELECT * FROM (VALUES ('A/n', 29.04), ('B/n', 94.90), ('K/n', 12.95), "
                                           "('A/b', 35.72), ('B/b', 116.73), ('K/b', 13.99)) x");

// The invoice printout's VAT table (in either of its readings), the user templates' lines and VAT table, those of
// the stock documents, the RR invoice's lines, the fiscal receipt's and the receipt printouts' lines, the sales
// document's lines, totals and accounting amounts, the client's production orders and what the client's credit limit
// leaves, each against the documents' own line values and totals by rate, in the document's currency.
std::vector<ValueCase> PrintoutCases() {
    const QString vat = QStringLiteral("SELECT s.nr || '/' || v.VAT, v.%1 FROM vDokSprzedazy_VAT v JOIN sprzedaz s "
                                       "ON s.uid = v.UID_DokSprzedazy WHERE %2");
    const QString szcz = QStringLiteral("SELECT s.nr || '/' || x.Indeks, %1 FROM sprzedaz s CROSS JOIN LATERAL "
                                        "rp_DokSprzedazyWzorzec_szcz(s.uid, s.paragon, false) x");
    const QString wzVat = QStringLiteral("SELECT s.nr || '/' || x.VAT, x.%1 FROM sprzedaz s CROSS JOIN LATERAL "
                                         "rp_DokSprzedazyWzorzec_vat(s.uid, s.paragon, false) x");
    const QString sf = QStringLiteral("SELECT s.nr || '/' || x.%1, x.%2 FROM sprzedaz s CROSS JOIN LATERAL "
                                      "%3(s.uid, CASE WHEN s.paragon THEN 1 ELSE 0 END, 1) x");
    // The stock documents but those of the gross-priced kinds, which state their VAT out of gross values. A stock
    // document's printout prints its lines' values without their sign.
    const QString mag = QStringLiteral("SELECT h.KodDok || '/' || %1 FROM tblDokTrans h CROSS JOIN LATERAL %2 x WHERE "
                                       "h.Data_wystawienia >= '2024-04-01' AND h.Data_wystawienia < '2024-06-01' AND "
                                       "NOT coalesce((SELECT Fn_TypDokSprzBrutto(d.Typ) FROM tblDokSprzedazy d WHERE "
                                       "d.UID = h.UID_DokSprzedazy), false)");
    const QString linie = QStringLiteral("SELECT faktura || '/' || indeks, wlasna FROM linie WHERE faktura <> ''");
    const QString netto =
        QStringLiteral("SELECT nr, netto FROM stawki WHERE uid IN (SELECT uid FROM sprzedaz WHERE %1)");
    const QString brutto =
        QStringLiteral("SELECT nr, brutto FROM stawki WHERE uid IN (SELECT uid FROM sprzedaz WHERE %1)");
    const QString paragony =
        QStringLiteral("SELECT s.nr || '/' || x.Indeks, x.%1 FROM sprzedaz s JOIN tblDokTrans h ON "
                       "h.UID_DokSprzedazy::text = s.uid CROSS JOIN LATERAL (SELECT * FROM "
                       "vDokumentSprzedazyPar_Szcz v WHERE v.UID_MainTab = h.UID) x WHERE s.paragon");
    return {
        {"Tabela VAT faktury, netto", "vdoksprzedazy_vat",
         vat.arg(QStringLiteral("WartoscNetto"), QStringLiteral("NOT s.paragon")),
         netto.arg(QStringLiteral("NOT paragon"))},
        {"Tabela VAT faktury, brutto", "vdoksprzedazy_vat",
         vat.arg(QStringLiteral("WartoscBrutto"), QStringLiteral("NOT s.paragon")),
         brutto.arg(QStringLiteral("NOT paragon"))},
        {"Tabela VAT paragonu, brutto", "vdoksprzedazy_vat",
         vat.arg(QStringLiteral("WartoscBruttoOB"), QStringLiteral("s.paragon")),
         brutto.arg(QStringLiteral("paragon"))},
        {"Tabela VAT paragonu, netto", "vdoksprzedazy_vat",
         vat.arg(QStringLiteral("WartoscNettoOB"), QStringLiteral("s.paragon")), netto.arg(QStringLiteral("paragon"))},
        {"Wzorce, pozycje", "rp_doksprzedazywzorzec_szcz",
         szcz.arg(QStringLiteral("CASE WHEN s.paragon THEN x.WartoscBrutto ELSE x.WartoscNetto END")), linie},
        // The price a template prints is the one the value is reckoned at.
        {"Wzorce, ilość × cena", "rp_doksprzedazywzorzec_szcz",
         szcz.arg(QStringLiteral("round(x.Ilosc * x.Cena, 2) * x.WskaznikZmiany")), linie},
        {"Wzorce, stawki netto", "rp_doksprzedazywzorzec_vat", wzVat.arg(QStringLiteral("WartoscNetto")),
         QStringLiteral("SELECT nr, netto FROM stawki")},
        {"Wzorce, stawki VAT", "rp_doksprzedazywzorzec_vat", wzVat.arg(QStringLiteral("KwotaVAT")),
         QStringLiteral("SELECT nr, vat FROM stawki")},
        {"Wzorce, stawki brutto", "rp_doksprzedazywzorzec_vat", wzVat.arg(QStringLiteral("WartoscBrutto")),
         QStringLiteral("SELECT nr, brutto FROM stawki")},
        // The definable invoices' lines and VAT table: the value of the kind's leading price, and the other one.
        {"Faktura definiowalna, pozycje", "rp_doksprzedazy_szcz_sf",
         sf.arg(QStringLiteral("Indeks"), QStringLiteral("WTN"), QStringLiteral("rp_DokSprzedazy_Szcz_sf")), linie},
        {"Faktura definiowalna, stawki", "rp_doksprzedazy_vat",
         sf.arg(QStringLiteral("VAT"), QStringLiteral("WB"), QStringLiteral("rp_DokSprzedazy_VAT")),
         QStringLiteral("SELECT s.nr || '/' || v.VAT, CASE WHEN s.paragon THEN v.WartoscNetto ELSE v.WartoscBrutto "
                        "END FROM sprzedaz s CROSS JOIN LATERAL sp_DokSprzedazySuma(s.uid) v")},
        // The lines of the sales window and of the fiscal receipt, and the receipt printouts' lines and VAT table.
        {"Pozycje dokumentu sprzedaży", "sp_doksprzedazyszcz",
         QStringLiteral("SELECT s.nr || '/' || x.Indeks, CASE WHEN s.paragon THEN x.WartoscBrutto ELSE "
                        "x.WartoscNetto END FROM sprzedaz s CROSS JOIN LATERAL sp_DokSprzedazySzcz(s.uid) x"),
         linie},
        {"Paragon fiskalny", "rp_doksprzedazy_wydrpar",
         QStringLiteral("SELECT s.nr || '/' || k.Indeks, x.WartoscBrutto FROM sprzedaz s CROSS JOIN LATERAL "
                        "rp_DokSprzedazy_WydrPar(s.uid) x JOIN tblKartOp k ON k.Nazwa = x.Nazwa WHERE s.paragon"),
         QStringLiteral("SELECT faktura || '/' || indeks, wlasna FROM linie JOIN sprzedaz s ON s.nr = faktura WHERE "
                        "s.paragon")},
        {"Wydruki paragonu, pozycje", "vdokumentsprzedazypar_szcz", paragony.arg(QStringLiteral("WartoscBrutto")),
         QStringLiteral("SELECT faktura || '/' || indeks, wlasna FROM linie JOIN sprzedaz s ON s.nr = faktura WHERE "
                        "s.paragon")},
        {"Wydruki paragonu, stawki", "vdokumentsprzedazypar_vat",
         QStringLiteral("SELECT s.nr || '/' || x.VAT, x.SumaTowaruNetto FROM sprzedaz s JOIN tblDokTrans h ON "
                        "h.UID_DokSprzedazy::text = s.uid JOIN vDokumentSprzedazyPar_VAT x ON x.UID_MainTab = h.UID "
                        "WHERE s.paragon"),
         netto.arg(QStringLiteral("paragon"))},
        {"Wzorce dokumentów magazynowych, pozycje", "sp_dokmag_szcz",
         mag.arg(QStringLiteral("x.Indeks, x.Wartosc"), QStringLiteral("sp_DokMag_szcz(h.UID::text, true, false)")),
         QStringLiteral("SELECT KodDok || '/' || indeks, abs(netto_w) FROM linie WHERE faktura NOT IN (SELECT nr "
                        "FROM sprzedaz WHERE paragon)")},
        // A correction's VAT table states the difference, though its lines print without their sign.
        {"Wzorce dokumentów magazynowych, stawki VAT", "sp_dokmag_vat",
         mag.arg(QStringLiteral("h.Nr_dokum, x.KwotaVAT"), QStringLiteral("sp_DokMag_vat(h.UID::text, true, false)")),
         mag.arg(QStringLiteral("h.Nr_dokum, x.WartoscVat"), QStringLiteral("sp_PodsumowanieDokTrans(h.UID::text)"))},
        {"Faktura RR, pozycje", "rp_fakturarr_szcz",
         mag.arg(QStringLiteral("x.Indeks, x.WartoscTowaruNetto"), QStringLiteral("rp_FakturaRR_szcz(h.UID::text)")),
         QStringLiteral("SELECT KodDok || '/' || indeks, abs(netto_w) FROM linie WHERE faktura NOT IN (SELECT nr "
                        "FROM sprzedaz WHERE paragon)")},
        // The order's printouts and totals and the client's open orders, by hand.
        {"Zamówienie, pozycje", "rp_zamowienia_szcz",
         QStringLiteral("SELECT Indeks || '/n', WartoscNetto FROM rp_Zamowienia_Szcz('{ZAM-9}') UNION ALL SELECT "
                        "Indeks || '/b', WartoscBrutto FROM rp_Zamowienia_Szcz('{ZAM-9}')"),
         kZamowienie},
        {"Zamówienie, stawki VAT", "rp_zamowienia_vat",
         QStringLiteral("SELECT VAT || '/n', Netto FROM rp_Zamowienia_VAT('{ZAM-9}') UNION ALL SELECT VAT || '/v', "
                        "WartoscVAT FROM rp_Zamowienia_VAT('{ZAM-9}') UNION ALL SELECT VAT || '/b', Brutto FROM "
                        "rp_Zamowienia_VAT('{ZAM-9}')"),
         QStringLiteral("SELECT * FROM (VALUES ('23/n', 123.94), ('23/v', 28.51), ('23/b', 152.45), ('8/n', 12.95), "
                        "('8/v', 1.04), ('8/b', 13.99)) x")},
        {"Zamówienie, podsumowanie", "sp_podsumowaniezamowienia",
         QStringLiteral("SELECT 'n', WartoscNetto FROM sp_PodsumowanieZamowienia('{ZAM-9}') UNION ALL SELECT 'v', "
                        "WartoscVat FROM sp_PodsumowanieZamowienia('{ZAM-9}') UNION ALL SELECT 'b', WartoscBrutto "
                        "FROM sp_PodsumowanieZamowienia('{ZAM-9}')"),
         QStringLiteral("SELECT * FROM (VALUES ('n', 136.89), ('v', 29.55), ('b', 166.44)) x")},
        {"Zamówienia odbiorcy", "an_zamowieniaodbiorcy",
         QStringLiteral("SELECT Nr, SumaZamowien FROM an_ZamowieniaOdbiorcy(1, 9)"),
         QStringLiteral("SELECT 'ZK/9', 136.89")},
        {"Zlecenia odbiorcy", "an_zleceniaodbiorcy",
         QStringLiteral("SELECT NrZlecenia, WartoscWZzFVWgCenZFV FROM an_ZleceniaOdbiorcy(1, 7)"),
         QStringLiteral("SELECT 'Z/1', netto FROM linie WHERE faktura = 'FV/1/2024'")},
        // The receipt's issue is left to be reckoned: the invoice's issue is spent at the invoice's own gross, 59.28
        // (its lines at their gross prices make 59.32).
        {"Limit kredytowy", "fn_limitkredytowy",
         QStringLiteral("SELECT 'limit', Fn_LimitKredytowy((SELECT h.UID::text FROM tblDokTrans h JOIN sprzedaz s ON "
                        "s.uid = h.UID_DokSprzedazy::text WHERE s.nr = 'FV/2/2024'), '', 1)"),
         QStringLiteral("SELECT 'limit', 1000 - brutto FROM dokumenty WHERE nr = 'FV/1/2024'")},
    };
}

TEST_F(LineValuesTest, PrintoutsAndAnalysesValueTheLinesAsTheDocumentDoes) {
    db().exec(QStringLiteral("UPDATE tblKlienci SET LimitKredytowy = 1000 WHERE IDOdbiorcy = 7"));
    for (const ValueCase& c : PrintoutCases()) {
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

// Each statement's value of every line, document, item or code, net and gross, in złoty, is the sum of the
// documents' own values it stands for (a document in euro at its rate). "%1" is the period, April and May.
std::vector<ValueCase> StatementCases() {
    // The sales filters after the warehouse, none set.
    const QString filtry = QStringLiteral("NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                                          "NULL, NULL, NULL, NULL, NULL");
    const QString sprzedaz = QStringLiteral("SELECT 'netto', netto FROM dokumenty UNION ALL SELECT 'brutto', brutto "
                                            "FROM dokumenty");
    return {
        // A document's row states the document's own totals (each rate's VAT reckoned once).
        {"Zestawienie dokumentów ogólne, netto", "rp_zestdokum",
         QStringLiteral("SELECT KodDok || '/' || Nr_dokum, WartoscDok1 FROM rp_ZestDokum(%1, 1, NULL, NULL, NULL, "
                        "NULL, NULL, NULL, NULL, 0, 1, 0, 0, NULL)"),
         QStringLiteral("SELECT nr, netto FROM magazynowe")},
        {"Zestawienie dokumentów ogólne, brutto", "rp_zestdokum",
         QStringLiteral("SELECT KodDok || '/' || Nr_dokum, WartoscDok1 FROM rp_ZestDokum(%1, 1, NULL, NULL, NULL, "
                        "NULL, NULL, NULL, NULL, 0, 1, 0, 1, NULL)"),
         QStringLiteral("SELECT nr, brutto FROM magazynowe")},
        {"Zestawienie dokumentów szczegółowe, netto", "rp_zestdokum",
         QStringLiteral("SELECT KodDok || '/' || Nr_dokum || '/' || Indeks, WartoscDok1 FROM rp_ZestDokum(%1, 1, "
                        "NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, NULL)"),
         QStringLiteral("SELECT KodDok || '/' || nr || '/' || indeks, netto FROM linie")},
        {"Zestawienie dokumentów szczegółowe, brutto", "rp_zestdokum",
         QStringLiteral("SELECT KodDok || '/' || Nr_dokum || '/' || Indeks, WartoscDok1 FROM rp_ZestDokum(%1, 1, "
                        "NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 1, NULL)"),
         QStringLiteral("SELECT KodDok || '/' || nr || '/' || indeks, brutto FROM linie")},
        {"Zestawienie dokumentów indeksami, netto", "rp_zestdokumind",
         QStringLiteral("SELECT KodDok || '/' || Indeks, WartoscDok FROM rp_ZestDokumInd(%1, 1, NULL, NULL, NULL, "
                        "NULL, NULL, 1, 0, 0, '')"),
         QStringLiteral("SELECT KodDok || '/' || indeks, netto FROM linie")},
        {"Zestawienie dokumentów indeksami, brutto", "rp_zestdokumind",
         QStringLiteral("SELECT KodDok || '/' || Indeks, WartoscDok FROM rp_ZestDokumInd(%1, 1, NULL, NULL, NULL, "
                        "NULL, NULL, 0, 0, 1, '')"),
         QStringLiteral("SELECT KodDok || '/' || indeks, brutto FROM linie")},
        {"Zestawienie kodów dokumentów", "rp_zestdokodbw fn_zest_liniedokumentow",
         QStringLiteral("SELECT KodDok, WartoscDok FROM rp_ZestDokOdbW(%1, 1, NULL, NULL, NULL, NULL, NULL)"),
         QStringLiteral("SELECT KodDok, netto FROM linie")},
        {"Zestawienie wartościowe dokumentami", "rp_zestdokkod",
         QStringLiteral("SELECT KodDok, Wartosc FROM rp_ZestDokKod(%1, 1, 1, 0, NULL, 0)"),
         QStringLiteral("SELECT KodDok, netto FROM linie")},
        {"Zestawienie wartościowe dokumentami z uwzględnieniem sprzedaży", "rp_zestdokkodf",
         QStringLiteral("SELECT KodDok::text, Wartosc FROM rp_ZestDokKodF(%1, 1, 1, 0, NULL) UNION ALL SELECT 'F/' || "
                        "KodDok, WartoscS FROM rp_ZestDokKodF(%1, 1, 1, 0, NULL) WHERE IloscS <> 0"),
         QStringLiteral("SELECT KodDok::text, netto FROM linie UNION ALL SELECT 'F/' || KodDok, netto FROM linie WHERE "
                        "faktura <> ''")},
        {"Analiza obrotu indeksami", "rp_anobrind",
         QStringLiteral("SELECT KodDok || '/' || NrDok || '/' || Indeks, Wartosc FROM rp_AnObrInd(%1, 1, NULL, NULL, "
                        "NULL, NULL, NULL, NULL, NULL, NULL, 0, 0)"),
         QStringLiteral("SELECT KodDok || '/' || nr || '/' || indeks, netto FROM linie")},
        {"Analiza obrotu towarowego z klientami", "rs_rozpz",
         // A client's item received and issued is one row: a direction without lines shows 0.
         QStringLiteral("SELECT 'P/' || Indeks, WartoscP FROM rs_RozPZ(%1, 0, NULL, 1, NULL, NULL, NULL, NULL) "
                        "WHERE IloscP <> 0 UNION ALL SELECT 'R/' || Indeks, WartoscR FROM rs_RozPZ(%1, 0, NULL, 1, "
                        "NULL, NULL, NULL, NULL) WHERE IloscR <> 0"),
         QStringLiteral("SELECT CASE WHEN Rodzaj = 1 THEN 'P/' ELSE 'R/' END || indeks, netto FROM linie")},
        {"Marża na dokumentach rozchodu", "rp_dokrozmarza",
         QStringLiteral("SELECT Indeks, WartoscRz FROM rp_DokRozMarza(%1, NULL, NULL, 1, NULL, NULL, 1)"),
         QStringLiteral("SELECT indeks, netto FROM linie WHERE KodDok = 201")},
        {"Opłata skarbowa", "rp_oplataskarbowa",
         QStringLiteral("SELECT Nr_Faktury, Netto FROM rp_OplataSkarbowa(1, 101, %1)"),
         QStringLiteral("SELECT fnr, netto FROM linie WHERE KodDok = 101")},
        {"Statystyka zakupu", "rp_statzakupusprz",
         QStringLiteral("SELECT DISTINCT 'PZ', NettoOg FROM rp_StatZakupuSprz(%1, 0, NULL, NULL, NULL, NULL, NULL, "
                        "NULL, 1, 0)"),
         QStringLiteral("SELECT 'PZ', netto FROM linie WHERE KodDok = 101")},
        {"Statystyka stanu dniami", "rp_stanmagdni",
         QStringLiteral("SELECT 'sprzedaż', Sprz FROM rp_StanMagDni('2024-05-31', '2024-05-31', 1, NULL, NULL, NULL, "
                        "NULL)"),
         QStringLiteral("SELECT 'sprzedaż', netto FROM linie WHERE KodDok = 201")},
        {"Zestawienie dokumentów drewna", "rp_zestdokumlasy fn_zest_liniedrewna",
         QStringLiteral("SELECT KodDok || '/' || Indeks, WartoscDok FROM rp_ZestDokumLasy(%1, 1, NULL, NULL, NULL, "
                        "NULL, 2)"),
         QStringLiteral("SELECT KodDok || '/' || indeks, netto FROM linie")},
        {"Obroty drewna", "rp_zestobrotylasy fn_zest_liniedrewna",
         QStringLiteral("SELECT Indeks, WartoscDok FROM rp_ZestObrotyLasy(%1, 1, NULL, NULL, NULL, NULL, 3)"),
         QStringLiteral("SELECT indeks, netto FROM linie")},
        {"Realizacja zleceń", "rp_realizacjazlecen",
         QStringLiteral("SELECT NrZlecenia, Faktury FROM rp_RealizacjaZlecen(1, '2024-05-31', 0, NULL)"),
         QStringLiteral("SELECT 'Z/1', netto FROM linie WHERE faktura = 'FV/1/2024'")},
        // Whole złoty of each goods code (an item without one by its name).
        {"Intrastat", "rp_intrastat",
         QStringLiteral("SELECT coalesce(KodPCN, Opis), WartoscF FROM rp_Intrastat(1, '1', %1)"),
         QStringLiteral("SELECT pcn, round(sum(netto), 0) FROM linie WHERE KodDok = 101 GROUP BY pcn")},
        {"Intrastat, razem", "rp_intrastatog",
         QStringLiteral("SELECT 'razem', WartoscFo FROM rp_IntrastatOg(1, '1', %1)"),
         QStringLiteral("SELECT 'razem', round(sum(netto), 0) FROM linie WHERE KodDok = 101 AND pcn = '09011100'")},
        // The sales statements value the sales documents, net-priced or gross-priced, as those state their totals.
        {"Sprzedaż fakturami, netto", "rp_sprzfakt fn_zest_sumydoksprzedazy",
         QStringLiteral("SELECT NrFaktury, WartNetto FROM rp_SprzFakt(0, %1, 0, 0, 1, NULL, NULL, NULL, NULL, NULL, "
                        "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"),
         QStringLiteral("SELECT nr, netto FROM dokumenty")},
        {"Sprzedaż fakturami, brutto", "rp_sprzfakt fn_zest_sumydoksprzedazy",
         QStringLiteral("SELECT NrFaktury, WartBrutto FROM rp_SprzFakt(0, %1, 0, 0, 1, NULL, NULL, NULL, NULL, "
                        "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"),
         QStringLiteral("SELECT nr, brutto FROM dokumenty")},
        {"Rejestr VAT", "rp_rejestrvat_zal",
         QStringLiteral("SELECT 'netto', Netto FROM rp_RejestrVAT_zal(%1, 1, 'WSZYSTKIE', NULL, 0) UNION ALL "
                        "SELECT 'brutto', Brutto FROM rp_RejestrVAT_zal(%1, 1, 'WSZYSTKIE', NULL, 0)"),
         sprzedaz},
        {"Rejestr sprzedaży szczegółowy", "rp_rejestrszcz_zal",
         QStringLiteral("SELECT 'N/' || NrFaktury, Netto FROM rp_RejestrSzcz_zal(%1, 1, 'WSZYSTKIE', NULL, 0) UNION "
                        "ALL SELECT 'B/' || NrFaktury, Brutto FROM rp_RejestrSzcz_zal(%1, 1, 'WSZYSTKIE', NULL, 0)"),
         QStringLiteral("SELECT 'N/' || nr, netto FROM dokumenty UNION ALL SELECT 'B/' || nr, brutto FROM "
                        "dokumenty")},
        {"Sprzedaż wg stawek VAT", "rp_sprzvat",
         QStringLiteral("WITH x AS (SELECT * FROM rp_SprzVAT(0, %1, 0, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                        "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)) SELECT 'netto', WartNetto FROM x "
                        "UNION ALL SELECT 'brutto', WartBrutto FROM x"),
         sprzedaz},
        {"Sprzedaż asortymentowa", "rp_sprzasort fn_zest_pozycjesprzedazysumy",
         QStringLiteral("WITH x AS (SELECT * FROM rp_SprzAsort(0, %1, 0, 0, 1, NULL, NULL, NULL, NULL, NULL, NULL, "
                        "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)) SELECT 'netto', WartNetto "
                        "FROM x UNION ALL SELECT 'brutto', WartBrutto FROM x"),
         sprzedaz},
        {"Sprzedaż indeksami", "rp_sprzind fn_zest_pozycjesprzedazy",
         QStringLiteral("WITH x AS (SELECT * FROM rp_SprzInd(%1, 0, 0, 0, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                        "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1, 0, NULL, NULL, NULL, "
                        "NULL)) SELECT 'netto', WartNetto FROM x UNION ALL SELECT 'brutto', WartBrutto FROM x"),
         sprzedaz},
        {"Rozliczenie odchyleń w sprzedaży", "rp_sprzind_odch",
         QStringLiteral("SELECT 'netto', WartNetto FROM rp_SprzInd_Odch(%1, 0, 0, 1, NULL, NULL, NULL, NULL, NULL, "
                        "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 2)"),
         QStringLiteral("SELECT 'netto', netto FROM dokumenty")},
        {"Rejestr sprzedaży ogólny", "rp_rejestrog_zal",
         QStringLiteral("SELECT 'netto', Netto FROM rp_RejestrOg_zal(%1, 1, 0) UNION ALL SELECT 'brutto', Brutto FROM "
                        "rp_RejestrOg_zal(%1, 1, 0)"),
         sprzedaz},
        {"Rejestr sprzedaży ogólny magazynami", "rp_rejestrog_mag",
         QStringLiteral("SELECT 'netto', Netto FROM rp_RejestrOg_mag(%1) UNION ALL SELECT 'brutto', Brutto FROM "
                        "rp_RejestrOg_mag(%1)"),
         sprzedaz},
        {"Lista dokumentów w sprzedaży, stawki VAT", "rp_sprzfaktvat",
         QStringLiteral("WITH x AS (SELECT * FROM rp_SprzFaktVAT(0, %1, 0, 1, %2)) SELECT 'netto', WartNetto FROM x "
                        "UNION ALL SELECT 'brutto', WartBrutto FROM x")
             .replace(QStringLiteral("%2"), filtry),
         sprzedaz},
        {"Lista dokumentów w sprzedaży, sposoby zapłaty", "rp_sprzsposobzaplaty1",
         QStringLiteral("WITH x AS (SELECT * FROM rp_SprzSposobZaplaty1(0, %1, 0, 1, %2)) SELECT 'netto', WartNetto "
                        "FROM x UNION ALL SELECT 'brutto', WartBrutto FROM x")
             .replace(QStringLiteral("%2"), filtry),
         sprzedaz},
        {"Lista dokumentów w sprzedaży, paragony", "rp_sprztypfakt",
         QStringLiteral("WITH x AS (SELECT * FROM rp_SprzTypFakt(0, %1, 3, 1, %2)) SELECT 'netto', WartNetto FROM x "
                        "UNION ALL SELECT 'brutto', WartBrutto FROM x")
             .replace(QStringLiteral("%2"), filtry),
         QStringLiteral("SELECT 'netto', netto FROM dokumenty WHERE typ IN ('Paragon', 'KorPar') UNION ALL SELECT "
                        "'brutto', brutto FROM dokumenty WHERE typ IN ('Paragon', 'KorPar')")},
        // A document's totals, in its own currency, as the sales window, the payments and the accounting transfer
        // read them.
        {"Podsumowanie dokumentu sprzedaży", "sp_doksprz_podsumowanie sp_doksprzedazysumabrutto",
         QStringLiteral("SELECT d.nr || '/n', x.WartoscNetto FROM dokumenty d CROSS JOIN LATERAL "
                        "sp_DokSprz_Podsumowanie(d.uid) x UNION ALL SELECT d.nr || '/b', x.WartoscBrutto FROM "
                        "dokumenty d CROSS JOIN LATERAL sp_DokSprzedazySumaBrutto(d.uid) x"),
         QStringLiteral("SELECT nr || '/n', netto FROM stawki UNION ALL SELECT nr || '/b', brutto FROM stawki")
             .replace(QStringLiteral("nr ||"), QStringLiteral("split_part(nr, '/', 1) || '/' || split_part(nr, '/', "
                                                              "2) || '/' || split_part(nr, '/', 3) ||"))},
        {"Do zapłaty", "fn_dozaplatydoksprz sp_wplaty_zostalo",
         QStringLiteral("SELECT d.nr, Fn_DoZaplatyDokSprz(d.uid) FROM dokumenty d UNION ALL SELECT d.nr || '/z', "
                        "x.Zostalo FROM dokumenty d CROSS JOIN LATERAL sp_Wplaty_Zostalo(d.uid) x"),
         QStringLiteral("SELECT f, brutto FROM (SELECT split_part(nr, '/', 1) || '/' || split_part(nr, '/', 2) || '/' "
                        "|| split_part(nr, '/', 3) AS f, brutto FROM stawki) x UNION ALL SELECT f || '/z', brutto FROM "
                        "(SELECT split_part(nr, '/', 1) || '/' || split_part(nr, '/', 2) || '/' || split_part(nr, '/', "
                        "3) AS f, brutto FROM stawki) y")},
        // The day's takings by rate: FV/3 alone on 8 May.
        {"Utarg dzienny", "fn_sumautargudziennegowgvat",
         QStringLiteral("SELECT VAT, WartoscBrutto FROM Fn_SumaUtarguDziennegoWgVAT(1, '2024-05-08')"),
         QStringLiteral("SELECT split_part(nr, '/', 4), brutto FROM stawki WHERE nr LIKE 'FV/3/%'")},
        // The order waiting to be realised, by hand.
        {"Zamówienia do realizacji", "fn_zest_liniezamowien",
         QStringLiteral("SELECT Indeks || '/n', WartNetto FROM Fn_Zest_LinieZamowien(1, NULL, NULL, NULL, NULL, NULL, "
                        "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0) UNION ALL SELECT "
                        "Indeks || '/b', WartBrutto FROM Fn_Zest_LinieZamowien(1, NULL, NULL, NULL, NULL, NULL, NULL, "
                        "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0)"),
         kZamowienie},
        {"Zestawienie zamówień do realizacji", "rp_zestzamdo",
         QStringLiteral("SELECT Indeks || '/n', WartNetto FROM rp_ZestZamDo(%1, 1, %2, 0, 0) UNION ALL SELECT "
                        "Indeks || '/b', WartBrutto FROM rp_ZestZamDo(%1, 1, %2, 0, 0)")
             .replace(QStringLiteral("%2"), QStringLiteral("NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                                                           "NULL, NULL, NULL, NULL, NULL, NULL")),
         kZamowienie},
        {"Należności", "fn_zest_naleznosci",
         QStringLiteral("SELECT NrFaktury, BruttoZ FROM Fn_Zest_Naleznosci('2024-05-31', 1, NULL, NULL)"),
         QStringLiteral("SELECT nr, brutto FROM dokumenty")},
        {"Statystyka sprzedaży", "rp_statzakupusprz",
         QStringLiteral("SELECT DISTINCT 'FV', NettoOg FROM rp_StatZakupuSprz(%1, 0, NULL, NULL, NULL, NULL, NULL, "
                        "NULL, 1, 1)"),
         QStringLiteral("SELECT 'FV', netto FROM dokumenty")},
    };
}

TEST_F(LineValuesTest, EveryStatementValuesALineAsItsDocumentDoes) {
    const QString okres = QStringLiteral("'2024-04-01', '2024-05-31'");
    for (const ValueCase& c : StatementCases()) {
        SCOPED_TRACE(c.place);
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

// "Rozliczenie odchyleń w sprzedaży" and "Upust fakturowany" set net beside net: a gross-priced document's value
// before the discount is taken net as the document would, a line without a discount is worth as much before it as
// after it, and the discount is the price's to the grosz. April: FV/1 net, K 3 at 4.3210 less 10 % (12.96 before,
// 11.67 after), A 7 at 1.9990 less 7.5 % (14.00, 12.95), B 2 at 12.50; the receipt FV/2, A 3 at 39.98 gross with no
// discount (its net share 97.51) and B 2 at 12.45 gross less 5 % (24.90 gross before, 23.66 after: 1.24 gross, 1.01
// net; its net share 19.24).
TEST_F(LineValuesTest, SalesDeviationsSetNetBesideNet) {
    const QString filtry = QStringLiteral("NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                                          "NULL, NULL, NULL, NULL, NULL");
    EXPECT_EQ(sums(QStringLiteral("SELECT Indeks || '/netto', WartNetto FROM rp_SprzInd_Odch('2024-04-01', "
                                  "'2024-04-30', 0, 0, 1, %1, NULL, NULL, NULL, 2) UNION ALL SELECT Indeks || "
                                  "'/przed', WartPrzed FROM rp_SprzInd_Odch('2024-04-01', '2024-04-30', 0, 0, 1, %1, "
                                  "NULL, NULL, NULL, 2)")
                       .arg(filtry)),
              "A/netto=110.46 A/przed=111.51 B/netto=44.24 B/przed=45.25 K/netto=11.67 K/przed=12.96");
    EXPECT_EQ(sums(QStringLiteral("SELECT Indeks, WartUpustu FROM rp_SprzInd('2024-04-01', '2024-04-30', 0, 0, 0, 1, "
                                  "%1, NULL, 1, 0, NULL, NULL, NULL, NULL)")
                       .arg(filtry)),
              "A=1.05 B=1.01 K=1.29");
}

// A receipt line enters stock at the value its document gives it: 7 A at 3.3333 less 10 % is 21.00, in złoty and in
// euro at 4.30 (90.30 zł), the deliveries' stock value beside the documents' own line value; a discount changed later
// revalues the delivery (none: 7 × 3.33).
TEST_F(LineValuesTest, AReceiptLineEntersStockAtItsDocumentsValue) {
    const QString zapas = QStringLiteral("SELECT round((b.BO + b.PR) * b.CenaZakupu, 2)::text FROM tblKartStanB b "
                                         "WHERE b.UID_MainTab = ?");
    const QString dokument = QStringLiteral(
        "SELECT WartoscDok1::text FROM rp_ZestDokum('2024-05-01', '2024-05-31', 1, NULL, NULL, NULL, NULL, NULL, "
        "NULL, NULL, 0, 0, 0, 0, NULL) WHERE Nr_dokum = (SELECT Nr_dokum::text FROM tblDokTrans WHERE UID = ?) AND "
        "KodDok = 101 AND Indeks = 'A'");
    const struct {
        const char* place;
        QString linia, dok, wartosc;
    } cases[] = {{"złoty", m_liniaZl, m_pzZl, QStringLiteral("21.00")},
                 {"euro", m_liniaEur, m_pzEur, QStringLiteral("90.30")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        EXPECT_EQ(db().scalar(dokument, {c.dok}).toString(), c.wartosc);
        EXPECT_EQ(db().scalar(zapas, {c.linia}).toString(), c.wartosc);
    }
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET UpustProcent = 0 WHERE UID = ?"), {m_liniaZl});
    EXPECT_EQ(db().scalar(zapas, {m_liniaZl}).toString(), QStringLiteral("23.31"));
    EXPECT_EQ(db().scalar(dokument, {m_pzZl}).toString(), QStringLiteral("23.31"));
}

// Every routine and view of the database that returns a number and reads document lines' prices or values them
// (through the line value, the price after the discount or a rate's VAT), or reads one that does, is either checked
// by a case above or named here with why it is no value of a document's lines: a new one fails until it is put in
// one or the other.
TEST_F(LineValuesTest, EveryRoutineThatValuesDocumentsIsChecked) {
    // Not a value of a document's lines as the document states it, and why.
    // Those that are the rules or the documents' own figures the cases compare with are named so too.
    static const std::map<std::string, const char*> kNoValue = {
        {"fn_cenaporabacie", "the rule itself: a price after the discount"},
        {"fn_zest_wartosclinii", "the rule itself: a line's value"},
        {"fn_podatekstawki", "the rule itself: a rate's VAT"},
        {"sp_doksprzedazysuma", "a sales document's own totals by rate: worked out by hand above"},
        {"sp_podsumowaniedoktrans", "a stock document's own totals: worked out by hand above"},
        {"vdokumentmag_szcz", "the stock printouts' lines, the documents' own line values the cases read (linie)"},
        {"sp_ksiegujpozycje_danedostawy", "the stock engine's booking: AReceiptLineEntersStockAtItsDocumentsValue"},
        // Prices, not values.
        {"fn_ostcenytowklienta", "a client's last prices and discounts of an item"},
        {"sp_cenadokumentu", "the price of a delivery's receipt, proposed for a new line"},
        {"sp_pobierzceny", "purchase prices of an item for its price list"},
        {"rp_zestcennik1", "a price list: no document"},
        {"wi_dokumentyindeksu", "an item's lines with their prices"},
        {"wi_dokumentyindeksu_okres", "an item's lines with their prices"},
        {"wi_dokumentyindeksu_okrspr", "an item's lines with their prices"},
        {"sp_listapozycjidokorekty", "lines to pick for a correction: quantities, prices and discounts"},
        {"sp_listapozycjistaleindeksy", "standing items to pick: prices"},
        {"sp_listapozycjidlazlecenia", "production orders' open items: the orders' quantities and prices"},
        {"fn_wartoscfaktury", "the lines before their discounts: the base of a client's declared discounts"},
        {"rp_obrotymag_i", "stock values at the stock engine's prices, not at the documents'"},
        {"rp_zlecenia", "production orders: the orders' values and the quantities their documents moved"},
        // Figures another routine checked above gives them; they add, share or list those.
        {"sp_dokmag_fundusz", "the development funds' share of the lines of Fn_DokMag_Linie (WydrukTest)"},
        {"fn_dokmag_linie", "the stock templates' lines, VAT table and funds read it (sp_DokMag_szcz, sp_DokMag_vat)"},
        {"rp_analizadostaw", "the sales of Fn_Zest_PozycjeSprzedazy shared by the quantity taken from a delivery"},
        {"an_naleznosciodbiorcy", "lists Fn_DoZaplatyDokSprz"},
        {"fn_standoksprzliczony", "keeps Fn_DoZaplatyDokSprz"},
        {"sp_przegladaniefaktursprzedazy", "lists Fn_DoZaplatyDokSprz"},
        {"sp_przegladaniefaktursprzedazypodsumowanie", "lists Fn_DoZaplatyDokSprz"},
        {"wi_przeglfakturplatnika", "lists Fn_DoZaplatyDokSprz"},
        {"sp_szfa_listadoksprzedazy", "lists sp_PodsumowanieDokTrans"},
        {"rp_rejestrlogin", "sums Fn_Zest_SumyDokSprzedazy by login"},
        {"rp_rejestrszczdup_zal", "lists sp_DokSprzedazySuma of duplicates"},
        {"rp_zestnalprzetfk1", "lists Fn_Zest_Naleznosci"},
        {"rp_zestnalprzetw", "lists Fn_Zest_Naleznosci"},
        {"rp_zestnalwiek", "lists Fn_Zest_Naleznosci"},
        {"rp_zestnalzobprzet", "lists Fn_Zest_Naleznosci"},
        {"fn_zest_sprzedazcentrow", "sums Fn_Zest_PozycjeSprzedazy by sales centre"},
        {"rp_sprz_centrasprz", "sums Fn_Zest_SprzedazCentrow"},
        {"rp_sprz_centrasprzf", "sums Fn_Zest_SprzedazCentrow"},
        {"rp_ansprzas", "sums Fn_Zest_PozycjeSprzedazy by week"},
        {"rp_sprzasort1", "sums Fn_Zest_PozycjeSprzedazy by assortment, with weights"},
        {"rp_sprzasorti", "sums Fn_Zest_PozycjeSprzedazy by assortment, with weights"},
        {"rp_sprzsposobzaplaty", "sums Fn_Zest_PozycjeSprzedazy by payment method"},
        {"rp_sprzzlecenia", "sums Fn_Zest_PozycjeSprzedazy by order"},
        {"rp_statsprzsm", "sums Fn_Zest_PozycjeSprzedazy by segment"},
        {"wk_sprzedazwokresie", "sums Fn_Zest_PozycjeSprzedazy by period"},
        {"wk_sprzedazwokresiet_m", "sums Fn_Zest_PozycjeSprzedazy by month"},
        {"rp_sprzindkalk", "sums Fn_Zest_PozycjeSprzedazy by main item"},
        {"rp_zamsprzkalk", "sums rp_SprzIndKalk beside the orders"},
        // The stock printouts' views under their layouts' names: the lines and rates of vDokumentMag_Szcz.
        {"vdokumentmag_vat", "the rates of vDokumentMag_Szcz's lines"},
        {"vdokumentmm_vat", "vDokumentMag_VAT under a layout's name"},
        {"vdokumentpmm_vat", "vDokumentMag_VAT under a layout's name"},
        {"vdokumentsprzedazy_vat", "vDokumentMag_VAT under a layout's name"},
        {"vdokumentzakupu_vat", "vDokumentMag_VAT under a layout's name"},
        {"vdokumentpw_pmm_szcz", "vDokumentMag_Szcz under a layout's name"},
        {"vdokumentrw_mm_szcz", "vDokumentMag_Szcz under a layout's name"},
        {"vdokumentsprzedazy_szcz", "vDokumentMag_Szcz under a layout's name"},
        {"vdokumentzakupu_szcz", "vDokumentMag_Szcz under a layout's name"},
        {"vrozchodwgobcych_szcz", "vDokumentMag_Szcz under a layout's name"},
    };
    std::set<std::string> checked;
    for (const auto& cases : {PrintoutCases(), StatementCases()})
        for (const ValueCase& c : cases)
            for (const QString& r : QString::fromLatin1(c.routines).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                checked.insert(r.toStdString());
    for (const auto& [name, why] : kNoValue)
        EXPECT_FALSE(checked.count(name)) << name << " is checked and marked as no value: " << why;
    // The routines' and views' texts; those that read a line's price or call the rules, then every one that reads
    // one of them, until no more are found; of these, those that return a number.
    const DbRows rows = db().exec(QStringLiteral(R"(
        WITH RECURSIVE o AS (
            SELECT p.proname::text AS nazwa, lower(pg_get_functiondef(p.oid)) AS tekst,
                   p.prorettype = 'numeric'::regtype
                   OR EXISTS (SELECT 1 FROM unnest(p.proallargtypes, p.proargmodes) a (t, m)
                               WHERE a.m IN ('o', 'b', 't') AND a.t = 'numeric'::regtype) AS liczba
              FROM pg_proc p
             WHERE p.pronamespace = 'public'::regnamespace AND p.prokind IN ('f', 'p')
            UNION ALL
            SELECT c.relname::text, lower(pg_get_viewdef(c.oid)),
                   EXISTS (SELECT 1 FROM pg_attribute a WHERE a.attrelid = c.oid AND a.attnum > 0
                              AND a.atttypid = 'numeric'::regtype)
              FROM pg_class c
             WHERE c.relnamespace = 'public'::regnamespace AND c.relkind = 'v'
        ),
        w (nazwa) AS (
            SELECT DISTINCT o.nazwa FROM o
             WHERE (o.tekst ~ '\mtbldoktransszcz\M' AND o.tekst ~ '\.(cena|cenabrutto)\M')
                OR (o.tekst ~ '\mtblzamowieniaszcz\M' AND o.tekst ~ '\.(cenazbytunetto|cenazbytubrutto)\M')
                OR o.tekst ~ '\m(fn_zest_wartosclinii|fn_cenaporabacie|fn_podatekstawki)\M'
            UNION
            SELECT o.nazwa FROM o JOIN w ON o.nazwa <> w.nazwa AND o.tekst ~ ('\m' || lower(w.nazwa) || '\M')
        )
        SELECT DISTINCT lower(w.nazwa) AS nazwa FROM w JOIN o ON o.nazwa = w.nazwa WHERE o.liczba ORDER BY 1
    )"));
    ASSERT_FALSE(rows.isEmpty());
    std::set<std::string> found;
    std::vector<std::string> left;
    for (const DbRow& r : rows) {
        const std::string name = r.str(QStringLiteral("nazwa")).toStdString();
        found.insert(name);
        if (!checked.count(name) && !kNoValue.count(name))
            left.push_back(name);
    }
    std::string list;
    for (const std::string& n : left)
        list += n + ' ';
    EXPECT_TRUE(left.empty()) << "neither checked nor marked: " << list;
    // A name in the tables that the catalogue does not find is a slip of the table.
    for (const std::string& n : checked)
        EXPECT_TRUE(found.count(n)) << n << " is not found in the catalogue";
}

} // namespace
