-- A payment for the user's print templates: per paid document one row with the payment header (kind, date,
-- numbers), the firm of its warehouse, the paid document, the client and the party that pays, the amount and the
-- header's total (Razem) in every row, in document-number order.
CREATE OR REPLACE FUNCTION rp_Wplata(p_UID text)
RETURNS TABLE (UID text, Typ text, NrMag smallint, Data timestamp, NrRap smallint, Nr text, NazwaFirmy text,
               Ulica text, Kod_Pocztowy text, Miasto text, NIP text, TypDok text, NrDokumentu text,
               DataWystawienia timestamp, TerminZaplaty timestamp, IDOdbiorcy integer, Nazwa_Firmy text,
               Kontrahent text, Napis text, Zaplacono numeric, Waluta text, Kurs numeric, KwotaWaluty numeric,
               SposobZaplaty text, Razem numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT w.UID::text, w.Typ::text, w.NrMag, w.Data, w.NrRap, w.NR::text, m.NazwaFirmy::text, m.Ulica::text,
           m.Kod_Pocztowy::text, m.Miasto::text, m.NIP::text, f.Typ::text,
           Fn_NumerDokSprzedazy(f.Prefix, f.NrDokumentu, f.Suffix)::text, f.DataWystawienia, f.TerminZaplaty,
           f.IDOdbiorcy, k.Nazwa_Firmy::text, Fn_PobierzNazwePlatnika(f.IDOdbiorcy)::text,
           Fn_Wplaty_DokInfo(s.UID_DokSprzedazy)::text, s.Zaplacono, s.Waluta::text, s.Kurs, s.KwotaWaluty,
           s.SposobZaplaty::text, sum(s.Zaplacono) OVER ()
    FROM tblWplaty w
    JOIN tblWplatySzcz s ON s.UID_MainTab = w.UID
    LEFT JOIN tblDokSprzedazy f ON f.UID = s.UID_DokSprzedazy
    LEFT JOIN tblKlienci k ON k.IDOdbiorcy = f.IDOdbiorcy
    LEFT JOIN tslMagazyn m ON m.Nr_Mag = w.NrMag
    WHERE w.UID = p_UID::citext
    ORDER BY f.NrDokumentu, s.Aktualizacja, s.UID;
$$;
