-- The header of a sales document for the user's print templates and the definable invoices. Paragon says that
-- the document shows its lines by gross price; the Drukowac* flags choose the extra pages of invoice templates.
CREATE OR REPLACE FUNCTION rp_DokSprzedazyWzorzec_nagl(p_UID text)
RETURNS TABLE (UID text, Typ text, NrMag smallint, NrDokumentu text, DataWystawienia date, DataSprzedazy date,
               Paragon boolean, SprzedazOpakowan boolean, DrukowacHDI integer, DrukowacSJ integer,
               DrukowacINNE integer, IDOdbiorcy integer, Nazwa_Firmy text, Ulica text, Kod_Pocztowy text,
               Miasto text, NIP text, SposobZaplaty text, TerminZaplaty date, Opis text, Drukowano boolean,
               Duplikatow bigint, UserName text)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT s.UID::text, s.Typ::text, s.NrMag, coalesce(s.Prefix, '') || s.NrDokumentu || coalesce(s.Suffix, ''),
           s.DataWystawienia::date, s.DataSprzedazy::date, s.Typ IN ('FaVatPar', 'Paragon', 'FaKorPar'), false,
           0, 0, 0, s.IDOdbiorcy, k.Nazwa_Firmy::text, k.Ulica::text, k.Kod_Pocztowy::text, k.Miasto::text,
           k.NIP::text, s.SposobZaplaty::text, s.TerminZaplaty::date, s.Opis::text, s.Drukowano,
           (SELECT count(*) FROM tslDuplikaty d WHERE d.FaUID = s.UID), s.Uzytkownik::text
    FROM tblDokSprzedazy s LEFT JOIN tblKlienci k ON k.IDOdbiorcy = s.IDOdbiorcy
    WHERE s.UID = p_UID;
$$;
