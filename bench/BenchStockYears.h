#pragma once

// Two years of stock documents of one warehouse, as the statements' benchmarks read them: 2,000 items in 20
// assortments, a thousand clients living in Łódź, receipts and issues of 1 to 6 lines written as the stock engine
// leaves them (documents, lines, deliveries and allocation rows), issues billed by sales invoices.
#include "BenchData.h"
#include "U_DbConnection.h"

namespace kalvero::bench {

// Documents 1..2n (n documents a year) over 2025 and 2026: even ones receipts (PZ and PW in turn), odd ones issues
// (WZ and RW in turn) from the deliveries of the receipt before them, each of 1 + (i / 2) % 6 lines; a WZ is billed
// by an invoice.
inline void BuildStockYears(DbConnection& db, int docsAYear) {
    db.execScript(Slowniki(kVat23i8, kMagazyn, kJednostkaCala) + KodyDok({kKodPZ, kKodPW, kKodWZ, kKodRW}) +
                  TysiacKlientow() + QStringLiteral(R"(
        UPDATE tblKlienci SET Miasto = 'Łódź', Kod_Pocztowy = '90-001', Ulica = 'Piotrkowska ' || IDOdbiorcy;
        INSERT INTO tslAsortyment (Asortyment, Typ, Nazwa) SELECT i, 'GŁÓWNY', 'Grupa ' || i FROM generate_series(1, 20) i;
        INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT, Grupy)
            SELECT 1, 'T' || lpad(i::text, 4, '0'), 'Towar ' || i, 1 + i % 20, 'Grupa', 'szt',
                   CASE WHEN i % 3 = 0 THEN '8' ELSE '23' END, i % 4
              FROM generate_series(1, 2000) i;
        -- Loaded as a migration would load it: straight into the tables, without the engine's triggers.
)") +
                  Wyzwalacze(false, {"tblDokSprzedazy", "tblDokTrans", "tblDokTransSzcz", "tblKartStanB",
                                     "tblDokTransSzczDostawy"}));
    const int docs = 2 * docsAYear;
    db.exec(
        QStringLiteral("INSERT INTO tblDokSprzedazy (UID, NrMag, Typ, Prefix, NrDokumentu, Suffix, DataWystawienia, "
                       "DataSprzedazy, IDOdbiorcy, SposobZaplaty, TerminZaplaty) "
                       "SELECT '{S-' || i || '}', 1, 'FaVat', 'FV/', i, '/' || d.y, d.d, d.d, 1 + i % 1000, 'przelew', "
                       "d.d + 14 FROM generate_series(1, ?) i, "
                       "LATERAL (SELECT date '2025-01-01' + (i::bigint * 729 / ?)::int AS d) d0, "
                       "LATERAL (SELECT d0.d, extract(year FROM d0.d)::int AS y) d WHERE i % 4 = 1"),
        {docs, docs});
    db.exec(QStringLiteral(
                "INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Prefix, Nr_dokum, Suffix, Data_wystawienia, "
                "IDOdbiorcy, Nr_Faktury, Waluta, UID_DokSprzedazy, NrZlecenia) "
                "SELECT '{D-' || i || '}', 1, k.kod, k.sym || '/', i, '/26', "
                "date '2025-01-01' + (i::bigint * 729 / ?)::int, 1 + i % 1000, "
                "CASE WHEN k.kod = 101 THEN 'F-' || i END, 'ZŁ', CASE WHEN k.kod = 201 THEN '{S-' || i || '}' END, "
                "CASE WHEN i % 10 = 3 THEN 'Z' || i % 7 END "
                "FROM generate_series(1, ?) i, LATERAL (SELECT (ARRAY[101, 201, 114, 213])[1 + i % 4] AS kod, "
                "(ARRAY['PZ', 'WZ', 'PW', 'RW'])[1 + i % 4] AS sym) k"),
            {docs, docs});
    // A line of a receipt and the issue after it hold the same item; the issue takes from the receipt's delivery.
    db.exec(QStringLiteral(
                "INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, "
                "WybranaDostawaUID, UpustProcent, Konto, NrPartiiWpr, Zatwierdzone) "
                "SELECT '{L-' || i || '-' || j || '}', '{D-' || i || '}', 1, "
                "'T' || lpad((1 + (i / 2 * 7 + j) % 2000)::text, 4, '0'), CASE WHEN i % 2 = 0 THEN 10 ELSE 4 END, "
                "5 + j + (i % 3) * 0.35, round((5 + j + (i % 3) * 0.35) * 1.23, 2), '23', "
                "'{L-' || (i - i % 2) || '-' || j || '}', (i % 5) * 2.5, '330-' || j % 3, "
                "CASE WHEN i % 7 = 0 THEN 'P' || i END, i % 9 <> 0 "
                "FROM generate_series(1, ?) i, LATERAL generate_series(1, 1 + (i / 2) % 6) j"),
            {docs});
    db.exec(
        QStringLiteral("INSERT INTO tblKartStanB (UID_MainTab, Nr_Mag, WK, Indeks, Data_wystawienia, CenaZakupu, PR) "
                       "SELECT l.UID, 1, l.WK, l.Indeks, h.Data_wystawienia, l.Cena, 6 "
                       "FROM tblDokTransSzcz l JOIN tblDokTrans h ON h.UID = l.UID_MainTab WHERE h.KodDok IN (101, "
                       "114)"));
    db.exec(QStringLiteral("INSERT INTO tblDokTransSzczDostawy (UID_Linii, UID_Dostawy, Ilosc, CenaZakupu, Nr_Mag, WK, "
                           "Indeks, Data, Rozchod) "
                           "SELECT l.UID, l.WybranaDostawaUID, l.IloscBrutto * CASE WHEN h.KodDok IN (101, 114) THEN 1 "
                           "ELSE -1 END, s.CenaZakupu, 1, l.WK, l.Indeks, h.Data_wystawienia::date, "
                           "h.KodDok IN (201, 213) "
                           "FROM tblDokTransSzcz l JOIN tblDokTrans h ON h.UID = l.UID_MainTab "
                           "JOIN tblKartStanB s ON s.UID_MainTab = l.WybranaDostawaUID"));
    db.execScript(Wyzwalacze(
        true, {"tblDokSprzedazy", "tblDokTrans", "tblDokTransSzcz", "tblKartStanB", "tblDokTransSzczDostawy"}));
    db.execScript(QStringLiteral("VACUUM ANALYZE"));
}

} // namespace kalvero::bench
