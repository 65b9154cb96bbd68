-- The header of a stock document for the user's print templates.
CREATE OR REPLACE FUNCTION sp_DokMag_nagl(p_UID text)
RETURNS TABLE (UID text, Nr_Mag smallint, NazwaMagazynu text, KodDok smallint, Symbol text, NazwaKodu text,
               Nr_Dokum integer, NrDokumentu text, Data_Wystawienia date, IDOdbiorcy integer, Nazwa_Firmy text,
               Ulica text, Kod_Pocztowy text, Miasto text, NIP text, Nr_Faktury text, Data_Faktury date,
               Waluta text, Kurs numeric, Opis text, UserName text)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT d.UID::text, d.Nr_Mag, m.Nazwa::text, d.KodDok, k.Symbol::text, k.Nazwa::text, d.Nr_dokum,
           coalesce(d.Prefix, '') || d.Nr_dokum || coalesce(d.Suffix, ''), d.Data_wystawienia::date, d.IDOdbiorcy,
           kl.Nazwa_Firmy::text, kl.Ulica::text, kl.Kod_Pocztowy::text, kl.Miasto::text, kl.NIP::text,
           d.Nr_Faktury::text, d.Data_Faktury::date, d.Waluta::text, d.Kurs, d.Opis::text, d.Uzytkownik::text
    FROM tblDokTrans d
    LEFT JOIN tslMagazyn m ON m.Nr_Mag = d.Nr_Mag
    LEFT JOIN tslKodyDok k ON k.Nr_Mag = d.Nr_Mag AND k.KodDok = d.KodDok
    LEFT JOIN tblKlienci kl ON kl.IDOdbiorcy = d.IDOdbiorcy
    WHERE d.UID = p_UID;
$$;
