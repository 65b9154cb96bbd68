-- The header of an RR invoice: the purchase receipt document and its farmer, with the farmer's identity document
-- (the kinds the client register offers) and the farmer's bank account (the default one, else the oldest).
CREATE OR REPLACE FUNCTION rp_FakturaRR_nagl(p_UID text)
RETURNS TABLE (UID text, Nr_Faktury text, IDOdbiorcy integer, Nazwa_Firmy text, Ulica text, Kod_Pocztowy text,
               Miasto text, NIP text, RodzajDokumentu text, DokToz_nr text, DokToz_WydanyPrzez text,
               DokToz_DataWydania date, Data_Wystawienia date, Data_Faktury date, Termin_Zaplaty date,
               NazwaBankuRolnika text, KontoRolnika text, UserName text)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT d.UID::text, coalesce(nullif(d.Nr_Faktury, ''), coalesce(d.Prefix, '') || d.Nr_dokum || coalesce(d.Suffix, ''))::text,
           d.IDOdbiorcy, k.Nazwa_Firmy::text, k.Ulica::text, k.Kod_Pocztowy::text, k.Miasto::text, k.NIP::text,
           CASE k.DokToz_rodzaj WHEN 1 THEN 'dowód osobisty' WHEN 2 THEN 'paszport' WHEN 3 THEN 'prawo jazdy' END,
           k.DokToz_nr::text, k.DokToz_wydanyprzez::text, k.DokToz_datawydania::date, d.Data_wystawienia::date,
           coalesce(d.Data_Faktury, d.Data_wystawienia)::date, d.Termin_Zaplaty::date, b.Nazwa::text, b.Konto::text,
           d.Uzytkownik::text
    FROM tblDokTrans d
    LEFT JOIN tblKlienci k ON k.IDOdbiorcy = d.IDOdbiorcy
    LEFT JOIN LATERAL (SELECT bk.Nazwa, bk.Konto FROM tslBanki bk WHERE bk.UID_MainTab = k.UID
                       ORDER BY bk.Domyslny DESC, bk.Aktualizacja, bk.UID LIMIT 1) b ON true
    WHERE d.UID = p_UID;
$$;
