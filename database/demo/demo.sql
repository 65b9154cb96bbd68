-- Demonstration data for a new user: filled in as the master-data tables arrive.

-- The session: one warehouse, the accounting period of the current year and one cash desk.
INSERT INTO tslMagazyn (Nr_Mag, Nazwa, NazwaFirmy, Ulica, NrDomu, Miasto, Kod_Pocztowy, Poczta, IDKraju,
                        MetodaRozchodu, LiczycWStu, PozwolNaFa, UzywajKase)
VALUES (1, 'Magazyn główny', 'Hurtownia Demonstracyjna Sp. z o.o.', 'Składowa', '12', 'Poznań', '61-001', 'Poznań',
        'PL', 1, true, true, true)
ON CONFLICT DO NOTHING;

INSERT INTO tblOkresySpraw (Symbol, DataOd, DataDo, Domyslny)
VALUES (to_char(current_date, 'YYYY'), date_trunc('year', current_date)::date,
        (date_trunc('year', current_date) + interval '1 year - 1 day')::date, true)
ON CONFLICT DO NOTHING;

INSERT INTO tslKasa (NrKasy, Nazwa) VALUES (1, 'Kasa główna') ON CONFLICT DO NOTHING;
-- The login that makes the demonstration database works with its cash desk from the first start.
INSERT INTO toolSysKasaUz (Login, NrKasy) VALUES (session_user::citext, 1) ON CONFLICT DO NOTHING;

-- Catalogues, units and VAT rates.
INSERT INTO tslKartMag (WK, Nazwa, TypKartoteki) VALUES (1, 'Towary', 1), (2, 'Usługi', 2) ON CONFLICT DO NOTHING;
UPDATE tslMagazyn SET WK = 1 WHERE Nr_Mag = 1 AND WK IS NULL;
INSERT INTO tslJednostkaMiary (JM, Nazwa, Precyzja) VALUES
    ('szt', 'sztuka', 0), ('kg', 'kilogram', 3), ('l', 'litr', 3), ('opak', 'opakowanie', 0)
ON CONFLICT DO NOTHING;
INSERT INTO tslVAT (VAT) VALUES ('23'), ('8'), ('5'), ('0'), ('zw') ON CONFLICT DO NOTHING;

-- Document codes of the warehouse.
INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok) VALUES
    (1, 101, 'PZ', 'Przyjęcie zewnętrzne', 1, 1),
    (1, 112, 'BO', 'Bilans otwarcia', 1, 12),
    (1, 201, 'WZ', 'Wydanie zewnętrzne', 2, 2),
    (1, 213, 'RW', 'Rozchód wewnętrzny', 2, 13)
ON CONFLICT DO NOTHING;
-- The quick sale works from the start: each kind of sales document has a code of its own, as in a new database,
-- so the plain issue (WZ) is never offered for an invoice: invoices, receipts from a retail code, and corrections.
-- The correction's header names the corrected document.
INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok, Detal, SzybkaFaktura, TypDokSprz, DefDokHead)
VALUES
    (1, 202, 'PA', 'Sprzedaż detaliczna', 2, 2, true, true, 'Paragon', ''),
    (1, 203, 'FV', 'Sprzedaż - faktura VAT', 2, 2, false, true, 'FaVat', ''),
    (1, 204, 'FK', 'Korekta faktury VAT', 2, 2, false, true, 'FaKor', 'DokSprz_NrDok')
ON CONFLICT DO NOTHING;

-- The assortment tree the items stand in.
INSERT INTO tslAsortyment (Asortyment, Typ, Nazwa) VALUES
    (1, 'GŁÓWNY', 'Artykuły spożywcze'), (2, 'GŁÓWNY', 'Chemia i drobiazgi'), (3, 'GŁÓWNY', 'Usługi')
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('tslasortyment', 'asortyment'), greatest(3, (SELECT max(Asortyment) FROM tslAsortyment)));

-- A few items; the bar codes carry valid EAN-13 check digits. An item there already is left as it is (asked first:
-- a code saved again is refused before any conflict could pass it over).
INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT, KodKreskowy)
SELECT v.* FROM (VALUES
    (1, 'MAKA-TORTOWA', 'Mąka tortowa typ 450, 1 kg', 1, 'Artykuły spożywcze', 'szt', '5', '5900000000015'),
    (1, 'CUKIER-BIALY', 'Cukier biały kryształ, 1 kg', 1, 'Artykuły spożywcze', 'szt', '5', '5900000000022'),
    (1, 'OLEJ-RZEPAK', 'Olej rzepakowy 1 l', 1, 'Artykuły spożywcze', 'szt', '5', '5900000000039'),
    (1, 'KAWA-ZIARNO', 'Kawa ziarnista 500 g', 1, 'Artykuły spożywcze', 'szt', '23', '5900000000046'),
    (1, 'ZAPALKI', 'Zapałki, opakowanie 10 pudełek', 2, 'Chemia i drobiazgi', 'opak', '23', NULL),
    (2, 'TRANSPORT', 'Usługa transportowa', 3, 'Usługi', 'szt', '23', NULL)
) AS v(WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT, KodKreskowy)
WHERE NOT EXISTS (SELECT 1 FROM tblKartOp k WHERE k.WK = v.WK AND k.Indeks = v.Indeks::citext);

-- Clients; client 1 is the own company.
INSERT INTO tblKlienci (IDOdbiorcy, Nr_Mag, Akronim, Nazwa_Firmy, Ulica, Miasto, Kod_Pocztowy, IDKraju, NIP, NIP_BEZ,
                        SposobZaplaty, IloscDniDoZaplaty) VALUES
    (1, 1, 'DEMO', 'Hurtownia Demonstracyjna Sp. z o.o.', 'Składowa 12', 'Poznań', '61-001', 'PL', '779-000-00-01',
     '7790000001', 'przelew', 14),
    (2, 1, 'PIEKARNIA', 'Piekarnia „Pod Kłosem” Anna Nowak', 'Młyńska 3', 'Gniezno', '62-200', 'PL', '784-000-00-02',
     '7840000002', 'przelew', 21),
    (3, 1, 'SKLEP-ZOSIA', 'Sklep spożywczy „Zosia” Zofia Wiśniewska', 'Rynek 7', 'Września', '62-300', 'PL',
     '789-000-00-03', '7890000003', 'gotówka', 0),
    (4, 1, 'MLYN', 'Młyn Zbożowy Łęczyca S.A.', 'Przemysłowa 40', 'Łęczyca', '99-100', 'PL', '775-000-00-04',
     '7750000004', 'przelew', 30)
ON CONFLICT DO NOTHING;

-- An opening balance, so the warehouse has stock to work with. One there already is left as it is (asked first: the
-- numbering hands a document its number before any conflict could pass it over, and would skip one).
INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta)
SELECT '{DE300000-0000-0000-0000-000000000001}', 1, 112, 0, date_trunc('year', current_date)::date, 1, 'ZŁ'
WHERE NOT EXISTS (SELECT 1 FROM tblDokTrans h WHERE h.UID = '{DE300000-0000-0000-0000-000000000001}');
INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, WskaznikZmiany,
                             WybranaDostawaUID)
SELECT u, '{DE300000-0000-0000-0000-000000000001}', 1, i, q, c, round(c * (1 + v / 100.0), 4), v::text, 1, u
FROM (VALUES ('{DE300000-0000-0000-0000-000000000011}', 'MAKA-TORTOWA', 400, 2.10, 5),
             ('{DE300000-0000-0000-0000-000000000012}', 'CUKIER-BIALY', 250, 3.40, 5),
             ('{DE300000-0000-0000-0000-000000000013}', 'OLEJ-RZEPAK', 120, 6.80, 5),
             ('{DE300000-0000-0000-0000-000000000014}', 'KAWA-ZIARNO', 60, 24.50, 23),
             ('{DE300000-0000-0000-0000-000000000015}', 'ZAPALKI', 80, 1.90, 23)) AS d(u, i, q, c, v)
ON CONFLICT DO NOTHING;

-- The central price list the sales windows price the items from.
INSERT INTO tblCennik (UID, Typ, WK, Indeks, WazneOd, CenaZbytuNetto, CenaZbytuBrutto, Waluta)
SELECT u, 'Centralny', 1, i, date_trunc('year', current_date), n, round(n * (1 + v / 100.0), 2), 'ZŁ'
FROM (VALUES ('{DE400000-0000-0000-0000-000000000011}', 'MAKA-TORTOWA', 2.79, 5),
             ('{DE400000-0000-0000-0000-000000000012}', 'CUKIER-BIALY', 4.29, 5),
             ('{DE400000-0000-0000-0000-000000000013}', 'OLEJ-RZEPAK', 8.99, 5),
             ('{DE400000-0000-0000-0000-000000000014}', 'KAWA-ZIARNO', 32.50, 23),
             ('{DE400000-0000-0000-0000-000000000015}', 'ZAPALKI', 2.60, 23)) AS d(u, i, n, v)
ON CONFLICT DO NOTHING;
