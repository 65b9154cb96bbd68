-- A sales document described for people: kind, number, issue date and client; empty when there is no such document.
CREATE OR REPLACE FUNCTION Fn_DokSprzedazyInfo(p_UID text)
RETURNS varchar
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT coalesce((SELECT (d.Typ || ' ' || coalesce(d.Prefix, '') || '/' || d.NrDokumentu || '/'
                             || coalesce(d.Suffix, '') || ' z dnia: ' || to_char(d.DataWystawienia, 'YYYY-MM-DD')
                             || coalesce(', ' || k.Nazwa_Firmy, ''))::varchar
                       FROM tblDokSprzedazy d LEFT JOIN tblKlienci k ON k.IDOdbiorcy = d.IDOdbiorcy
                      WHERE d.UID = p_UID::citext), '')::varchar;
$$;
