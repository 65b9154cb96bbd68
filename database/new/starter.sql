-- What a new database without the demonstration data gets, so its administrator can work from the first login:
-- one warehouse (renamed and filled in later in the warehouse window) and the accounting period of the current
-- year. Nothing is added where the database has such rows already.
INSERT INTO tslMagazyn (Nr_Mag, Nazwa, Miasto, IDKraju, MetodaRozchodu, LiczycWStu, PozwolNaFa, UzywajKase)
SELECT 1, 'Magazyn główny', '', 'PL', 1, true, true, false
WHERE NOT EXISTS (SELECT 1 FROM tslMagazyn);

INSERT INTO tblOkresySpraw (Symbol, DataOd, DataDo, Domyslny)
SELECT to_char(current_date, 'YYYY'), date_trunc('year', current_date)::date,
       (date_trunc('year', current_date) + interval '1 year - 1 day')::date, true
WHERE NOT EXISTS (SELECT 1 FROM tblOkresySpraw);

-- What selling needs from the first day: card files, units, VAT rates, the assortment root, document codes for a
-- receipt, an issue, an invoice, a till receipt and the corrections of both, a cash desk, and the own firm as client 1 (the firm's documents and receipts
-- point to client 1). The administrator renames and fills them in in their windows.
INSERT INTO tslKartMag (WK, Nazwa, TypKartoteki) VALUES (1, 'Towary', 1), (2, 'Usługi', 2) ON CONFLICT DO NOTHING;
UPDATE tslMagazyn SET WK = 1 WHERE Nr_Mag = 1 AND WK IS NULL;
INSERT INTO tslJednostkaMiary (JM, Nazwa, Precyzja) VALUES
    ('szt', 'sztuka', 0), ('kg', 'kilogram', 3), ('l', 'litr', 3), ('m', 'metr', 2), ('opak', 'opakowanie', 0),
    ('usł', 'usługa', 0)
ON CONFLICT DO NOTHING;
INSERT INTO tslVAT (VAT) VALUES ('23'), ('8'), ('5'), ('0'), ('zw') ON CONFLICT DO NOTHING;

INSERT INTO tslAsortyment (Asortyment, Typ, Nazwa)
SELECT 1, 'GŁÓWNY', 'Towary i usługi'
WHERE NOT EXISTS (SELECT 1 FROM tslAsortyment);
SELECT setval(pg_get_serial_sequence('tslasortyment', 'asortyment'),
              greatest(1, (SELECT max(Asortyment) FROM tslAsortyment)));

-- The corrections' header shows the row naming the corrected document, so a correction can be made in the stock
-- documents window as well as in the quick sale.
INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok, SzybkaFaktura, TypDokSprz, DefDokHead)
SELECT m.Nr_Mag, k.KodDok, k.Symbol, k.Nazwa, k.Rodzaj, k.FnDok, k.SzybkaFaktura, k.TypDokSprz, k.DefDokHead
FROM tslMagazyn m
CROSS JOIN (VALUES (101, 'PZ', 'Przyjęcie zewnętrzne', 1, 1, false, NULL, ''),
                   (112, 'BO', 'Bilans otwarcia', 1, 12, false, NULL, ''),
                   (201, 'WZ', 'Wydanie zewnętrzne', 2, 2, false, NULL, ''),
                   (202, 'FV', 'Sprzedaż - faktura VAT', 2, 2, true, 'FaVat', ''),
                   (203, 'PA', 'Sprzedaż - paragon', 2, 2, true, 'Paragon', ''),
                   (204, 'FK', 'Sprzedaż - faktura korygująca', 2, 2, true, 'FaKor', 'DokSprz_NrDok'),
                   (205, 'KP', 'Sprzedaż - korekta paragonu', 2, 2, true, 'KorPar', 'DokSprz_NrDok'))
    AS k(KodDok, Symbol, Nazwa, Rodzaj, FnDok, SzybkaFaktura, TypDokSprz, DefDokHead)
WHERE m.Nr_Mag = 1 AND NOT EXISTS (SELECT 1 FROM tslKodyDok d WHERE d.Nr_Mag = m.Nr_Mag)
ON CONFLICT DO NOTHING;

-- Production from the first day: the receipt of finished goods (PW) and the issue of raw materials (RW).
INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok)
SELECT m.Nr_Mag, k.KodDok, k.Symbol, k.Nazwa, k.Rodzaj, k.FnDok
FROM tslMagazyn m
CROSS JOIN (VALUES (114, 'PW', 'Przychód wewnętrzny', 1, 14),
                   (213, 'RW', 'Rozchód wewnętrzny', 2, 13)) AS k(KodDok, Symbol, Nazwa, Rodzaj, FnDok)
WHERE m.Nr_Mag = 1
ON CONFLICT DO NOTHING;

INSERT INTO tslKasa (NrKasy, Nazwa) VALUES (1, 'Kasa główna') ON CONFLICT DO NOTHING;

INSERT INTO tblKlienci (IDOdbiorcy, Nr_Mag, Akronim, Nazwa_Firmy, IDKraju)
SELECT 1, 1, 'FIRMA', 'Firma własna (uzupełnij dane)', 'PL'
WHERE NOT EXISTS (SELECT 1 FROM tblKlienci);
