-- A sales document's number as the batch tools list it: prefix, number and suffix joined by "/", empty parts kept.
CREATE OR REPLACE FUNCTION Fn_NrDokSprz(p_UID text)
RETURNS varchar
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT (coalesce(d.Prefix, '') || '/' || d.NrDokumentu::text || '/' || coalesce(d.Suffix, ''))::varchar
      FROM tblDokSprzedazy d WHERE d.UID = p_UID::citext;
$$;
