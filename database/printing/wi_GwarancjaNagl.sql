-- The header of the issue document a warranty card is printed for: by warehouse, code and number within the
-- accounting period (all periods when none is given).
CREATE OR REPLACE FUNCTION wi_GwarancjaNagl(p_NrMag integer, p_KodDok integer, p_NrDok integer, p_Okres text)
RETURNS TABLE (UID text, Symbol text, KODDok smallint, Nr_Dokum integer, Suffix text, Data_Wystawienia date,
               IDOdbiorcy integer, Nazwa_Firmy text, Kod_Pocztowy text, Miasto text, Ulica text, NIP text,
               ZAMOWIENIE text, ZamowienieNaDzien date, ID_UKlienta text, UserName text)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT d.UID::text, kd.Symbol::text, d.KodDok, d.Nr_dokum, d.Suffix::text, d.Data_wystawienia::date,
           d.IDOdbiorcy, k.Nazwa_Firmy::text, k.Kod_Pocztowy::text, k.Miasto::text, k.Ulica::text, k.NIP::text,
           d.Zamowienie::text, d.ZamowienieNaDzien::date, k.ID_UKlienta::text, d.Uzytkownik::text
    FROM tblDokTrans d
    LEFT JOIN tslKodyDok kd ON kd.Nr_Mag = d.Nr_Mag AND kd.KodDok = d.KodDok
    LEFT JOIN tblKlienci k ON k.IDOdbiorcy = d.IDOdbiorcy
    LEFT JOIN tblOkresySpraw o ON o.Symbol = p_Okres
    WHERE d.Nr_Mag = p_NrMag AND d.KodDok = p_KodDok AND d.Nr_dokum = p_NrDok
      AND (coalesce(p_Okres, '') = '' OR d.Data_wystawienia::date BETWEEN o.DataOd AND o.DataDo)
    ORDER BY d.Data_wystawienia DESC
    LIMIT 1;
$$;
