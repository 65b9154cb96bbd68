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
