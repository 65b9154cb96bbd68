-- Name of an item, as the stock-document lists show it.
CREATE OR REPLACE FUNCTION Fn_NazwaIndeksu(p_WK integer, p_Indeks text)
RETURNS varchar
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Nazwa FROM tblKartOp WHERE WK = p_WK AND Indeks = p_Indeks::citext;
$$;
