-- The number of a sales document within its kind and period; NULL when there is no such document.
CREATE OR REPLACE FUNCTION Fn_Wplaty_NrDok(p_UID varchar)
RETURNS integer
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT f.NrDokumentu FROM tblDokSprzedazy f WHERE f.UID = p_UID::citext;
$$;
