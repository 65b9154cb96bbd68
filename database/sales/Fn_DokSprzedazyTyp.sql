-- The kind code of a sales document ("FaVat"); NULL when there is no such document.
CREATE OR REPLACE FUNCTION Fn_DokSprzedazyTyp(p_UID varchar)
RETURNS varchar
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT left(f.Typ, 10)::varchar FROM tblDokSprzedazy f WHERE f.UID = p_UID::citext;
$$;
