-- The header of a stock document's quantity sheet: the document, its code, its client and the loading
-- data (date, temperature, driver, vehicle).
CREATE OR REPLACE FUNCTION sp_SpecIlosc_nagl(p_UID text)
RETURNS TABLE (UID text, Nr_Mag smallint, KodDok smallint, Symbol text, Nazwa text, Nr_dokum integer, Suffix text,
               Data_wystawienia date, IDOdbiorcy integer, Nazwa_Firmy text, Ulica text, Kod_Pocztowy text,
               Miasto text, NIP text, DataZaladunku timestamp, TempZaladunku smallint, Kierowca text, Pojazd text,
               UserName text)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT d.UID::text, d.Nr_Mag, d.KodDok, kd.Symbol::text, kd.Nazwa::text, d.Nr_dokum, d.Suffix::text,
           d.Data_wystawienia::date, d.IDOdbiorcy, k.Nazwa_Firmy::text, k.Ulica::text, k.Kod_Pocztowy::text,
           k.Miasto::text, k.NIP::text, d.DataZaladunku, d.TempZaladunku, d.Kierowca::text, d.Pojazd::text,
           d.Uzytkownik::text
    FROM tblDokTrans d
    LEFT JOIN tslKodyDok kd ON kd.Nr_Mag = d.Nr_Mag AND kd.KodDok = d.KodDok
    LEFT JOIN tblKlienci k ON k.IDOdbiorcy = d.IDOdbiorcy
    WHERE d.UID = p_UID;
$$;
