-- The sales document of a warehouse, kind and number issued in an accounting period; NULL when none.
CREATE OR REPLACE FUNCTION Fn_Wplaty_ZnajdzDokSprz(p_NrMag integer, p_Typ varchar, p_Nr integer, p_Okres varchar)
RETURNS varchar
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT f.UID::varchar FROM tblDokSprzedazy f
     WHERE f.NrMag = p_NrMag AND f.Typ = p_Typ AND f.NrDokumentu = p_Nr
       AND Fn_OkresSpraw(f.DataWystawienia::date) = p_Okres::citext
     ORDER BY f.DataWystawienia, f.UID
     LIMIT 1;
$$;
