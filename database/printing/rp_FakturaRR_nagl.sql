-- The header of an RR invoice: the purchase receipt document and its farmer. The farmer's identity document and
-- bank are not kept by the program yet, so they come empty.
CREATE OR REPLACE FUNCTION rp_FakturaRR_nagl(p_UID text)
RETURNS TABLE (UID text, Nr_Faktury text, IDOdbiorcy integer, Nazwa_Firmy text, Ulica text, Kod_Pocztowy text,
               Miasto text, NIP text, RodzajDokumentu text, DokToz_nr text, DokToz_WydanyPrzez text,
               DokToz_DataWydania date, Data_Wystawienia date, Data_Faktury date, Termin_Zaplaty date,
               NazwaBankuRolnika text, KontoRolnika text, UserName text)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT d.UID::text, coalesce(nullif(d.Nr_Faktury, ''), coalesce(d.Prefix, '') || d.Nr_dokum || coalesce(d.Suffix, ''))::text,
           d.IDOdbiorcy, k.Nazwa_Firmy::text, k.Ulica::text, k.Kod_Pocztowy::text, k.Miasto::text, k.NIP::text,
           NULL::text, NULL::text, NULL::text, NULL::date, d.Data_wystawienia::date,
           coalesce(d.Data_Faktury, d.Data_wystawienia)::date, d.Termin_Zaplaty::date, NULL::text, NULL::text,
           d.Uzytkownik::text
    FROM tblDokTrans d LEFT JOIN tblKlienci k ON k.IDOdbiorcy = d.IDOdbiorcy
    WHERE d.UID = p_UID;
$$;
