-- The stock of an item in one colour in a warehouse, as the row Stan; no row for an unknown colour.
CREATE OR REPLACE FUNCTION sp_StanKoloruDlaIndeksu(p_NrMag integer, p_WK integer, p_Indeks text, p_Kolor text)
RETURNS TABLE (Stan numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_StanKoloru(p_NrMag, p_WK, p_Indeks, k.NrKoloru::text) FROM tslKolory k WHERE k.NrKoloru = p_Kolor::citext;
$$;
