-- Demonstration data for a new user: filled in as the master-data tables arrive.

-- The session: one warehouse, the accounting period of the current year and one cash desk.
INSERT INTO tslMagazyn (Nr_Mag, Nazwa, NazwaFirmy, Ulica, NrDomu, Miasto, Kod_Pocztowy, Poczta, IDKraju,
                        MetodaRozchodu, LiczycWStu, PozwolNaFa, UzywajKase)
VALUES (1, 'Magazyn główny', 'Hurtownia Demonstracyjna Sp. z o.o.', 'Składowa', '12', 'Poznań', '61-001', 'Poznań',
        'PL', 1, true, true, false)
ON CONFLICT DO NOTHING;

INSERT INTO tblOkresySpraw (Symbol, DataOd, DataDo, Domyslny)
VALUES (to_char(current_date, 'YYYY'), date_trunc('year', current_date)::date,
        (date_trunc('year', current_date) + interval '1 year - 1 day')::date, true)
ON CONFLICT DO NOTHING;

INSERT INTO tslKasa (NrKasy, Nazwa) VALUES (1, 'Kasa główna') ON CONFLICT DO NOTHING;
