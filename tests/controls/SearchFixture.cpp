/*
 * Fills the test database with a small set of linked rows: items with stock and prices, clients
 * with discounts, sales documents, orders, jobs, colours and employees. Masters go in before the
 * rows that name them, and many details point at client 12 or 13 and at item KLEJ-01 or ZOLW.
 * Tests count on these exact rows: one expects three colours at first, another a single job for
 * client 13, so a row added here can change their results.
 */
#include "SearchFixture.h"

namespace kalvero::test {

// The texts hold near twins that expose an unescaped search pattern. In a LIKE pattern A_B also
// matches AXB, and Rabat 50% also matches Rabat 500 letni. Names such as O'Brien show whether
// apostrophes are quoted, and ŻÓŁW or ŁUKASZ whether letter case is folded for Polish letters too.
void SearchFixture::SetUp() {
    // The base set-up goes first, as the inserts use the database it provides.
    DbTest::SetUp();
    // Several rows differ in one respect only, so a lost condition changes a result. Invoice FV 1
    // occurs three times, told apart by the suffix /25 or /26 and by warehouse 1 or 2. KLEJ-01
    // opens with 7 pieces in one warehouse and 100 in the other, 107 if the warehouse is ignored.
    // Order 1 has 5 pieces ordered and 2 realised, which leaves 3; its line looks up the order's
    // UID by Nr, as the insert of orders names none. Apostrophes are doubled for SQL, so O''Neil
    // is stored as O'Neil.
    WriteRealisedFigures(db(), QStringLiteral(R"SQL(
        INSERT INTO tslKartMag (WK, Nazwa, TypKartoteki) VALUES (1, 'Towary', 1), (2, 'Usługi', 2);
        INSERT INTO tslJednostkaMiary (JM, Nazwa, Precyzja) VALUES ('szt', 'sztuka', 0), ('kg', 'kilogram', 3);
        INSERT INTO tslVAT (VAT) VALUES ('23'), ('8');
        INSERT INTO tslMagazyn (Nr_Mag, Nazwa, Miasto, MetodaRozchodu) VALUES (1, 'Główny', 'Łódź', 1), (2, 'Drugi', 'Kalisz', 1);
        INSERT INTO tblKartOp (WK, Indeks, Nazwa, Opis, Asortyment, AsortymentNazwa, JM, VAT, Wycofany, KodKreskowy,
                               Dlugosc, Szerokosc, Wysokosc) VALUES
            (1, 'KLEJ-01', 'Klej O''Neil', 'do drewna', 1, 'Chemia', 'szt', '23', false, '5901234123457', 10.5, 2, 1),
            (1, 'RAB-50', 'Rabat 50% zimowy', NULL, 1, 'Chemia', 'szt', '23', false, NULL, NULL, NULL, NULL),
            (1, 'RAB-500', 'Rabat 500 letni', NULL, 1, 'Chemia', 'szt', '23', false, NULL, NULL, NULL, NULL),
            (1, 'ZOLW', 'ŻÓŁW morski', 'źdźbło', 1, 'Zabawki', 'szt', '8', false, NULL, NULL, NULL, NULL),
            (1, 'A_B', 'Podkreślnik', NULL, 1, 'Biuro', 'szt', '23', false, NULL, NULL, NULL, NULL),
            (1, 'AXB', 'Iks', NULL, 1, 'Biuro', 'szt', '23', false, NULL, NULL, NULL, NULL),
            (2, 'STARY', 'Klej wycofany', NULL, 1, 'Chemia', 'kg', '23', true, NULL, NULL, NULL, NULL);
        INSERT INTO tblKartStanB (UID_MainTab, Nr_Mag, WK, Indeks, Data_wystawienia, BO)
            VALUES ('{S1}', 1, 1, 'KLEJ-01', '2026-01-02', 7), ('{S2}', 2, 1, 'KLEJ-01', '2026-01-02', 100);
        INSERT INTO tblReceptury (WK, Indeks, Nr, Nazwa) VALUES (1, 'KLEJ-01', 1, 'Podstawowa');
        INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy, Miasto, Ulica, NIP_BEZ, Aktualny, UID) VALUES
            (1, 'Nasza Firma', 'Łódź', 'Piotrkowska 1', '1111111111', 1, '{K1}'),
            (12, 'Hurtownia O''Brien', 'Kraków', 'Długa 5', '2222222222', 1, '{K12}'),
            (13, 'ŁUKASZ i syn', 'Gdańsk', 'Św. Ducha 2', '3333333333', 1, '{K13}'),
            (14, 'Zamknięta sp. z o.o.', 'Łódź', 'Zielona 100%', '4444444444', 0, '{K14}');
        INSERT INTO tblCennik (UID, Typ, WK, Indeks, WazneOd, CenaZbytuNetto, CenaZbytuBrutto, Marza) VALUES
            ('{C1}', 'Centralny', 1, 'KLEJ-01', '2026-02-01', 12.5, 15.375, 20),
            ('{C2}', 'Dla klienta', 1, 'KLEJ-01', '2026-03-01 10:30', 12, 14.76, 10),
            ('{C3}', 'Centralny', 1, 'ZOLW', '2026-02-01', 99.99, 107.99, 5);
        INSERT INTO tslObceIndeksy (ID, IDOdbiorcy, WK, NaszIndeks, ObcyIndeks, ObcyIndeksNazwa, ObcyIndeksJM) VALUES
            (1, 12, 1, 'KLEJ-01', 'OB-1', 'Śruba "O''Brien"', 'szt'),
            (2, 13, 1, 'ZOLW', 'ZW-9', 'Żółw 100% plastik', 'szt');
        INSERT INTO tblOkresySpraw (Symbol, DataOd, DataDo) VALUES ('2025', '2025-01-01', '2025-12-31'),
            ('2026', '2026-01-01', '2026-12-31');
        INSERT INTO tblDokSprzedazy (UID, NrMag, Typ, Prefix, NrDokumentu, Suffix, DataWystawienia, DataSprzedazy,
                                     IDOdbiorcy, SposobZaplaty, TerminZaplaty) VALUES
            ('{D1}', 1, 'FaVat', 'FV', 1, '/25', '2025-12-31 15:00', '2025-12-31', 12, 'gotówka', '2026-01-14'),
            ('{D2}', 1, 'FaVat', 'FV', 1, '/26', '2026-01-05', '2026-01-05', 12, 'przelew', '2026-01-19'),
            ('{D3}', 1, 'FaVat', 'FV', 2, '/26', '2026-01-06', '2026-01-06', 13, 'przelew', '2026-01-20'),
            ('{D4}', 2, 'FaVat', 'FV', 1, '/26', '2026-01-07', '2026-01-07', 12, 'przelew', '2026-01-21'),
            ('{D5}', 1, 'Paragon', 'PA', 1, '/26', '2026-01-08', '2026-01-08', 12, 'gotówka', '2026-01-08');
        INSERT INTO tblUpustyKlienta (UID, IDOdbiorcy, Asortyment, WK, Indeks, UpustProcent) VALUES
            ('{U1}', 12, NULL, 1, 'KLEJ-01', 5.5), ('{U2}', 12, 7, NULL, NULL, 10), ('{U3}', 13, NULL, 1, 'ZOLW', 5.5);
        INSERT INTO tslNryZlecen (NrZlecenia, Nazwa, DataRozpoczecia, IDOdbiorcy, Waluta, Opis) VALUES
            ('Z/1/2026', 'Regały dla O''Briena', '2026-01-10', 12, 'PLN', 'montaż 50%'),
            ('Z/2/2026', 'Łóżka', '2026-01-11', 13, 'PLN', NULL);
        INSERT INTO tslSkladoweIndeksu (ID, WK, Indeks, RodzajWydruku) VALUES (1, 1, 'KLEJ-01', 2), (2, 1, 'ZOLW', 1);
        INSERT INTO tblZamowienia (Nr, NrZamKlienta, IDOdbiorcy, Data, Dok_NrMag, Status) VALUES
            (1, 'ZK/7''A', 12, '2026-01-03', 1, 1), (2, 'ZK/8', 13, '2026-01-04', 1, 1),
            (3, 'ZK/9', 12, '2026-01-04', 2, 1), (4, 'ZK/10', 12, '2026-01-05', 1, 3);
        INSERT INTO tblZamowieniaSzcz (MainUID, NrMag, WK, Indeks, IloscZamawiana, IloscZrealizowana, CenaZbytuNetto,
                                       CenaZbytuBrutto)
            SELECT UID, 1, 1, 'KLEJ-01', 5, 2, 1, 1 FROM tblZamowienia WHERE Nr = 1;
        INSERT INTO tslKolory (NrKoloru, Nazwa) VALUES ('K01', 'Zieleń butelkowa'), ('K02', 'Czerwień'),
            ('K03', 'Zieleń 100%');
        INSERT INTO tblPracownicy (UID, NrETO, Nazwisko, Imie) VALUES ('{P1}', 10, 'Wiśniewski', 'Łukasz'),
            ('{P2}', 11, 'D''Angelo', 'Marco'), ('{P3}', 12, 'Nowak', 'Anna');
    )SQL"));
}

} // namespace kalvero::test
