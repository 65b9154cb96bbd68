-- Stock summary of an item in a warehouse: stock, current (latest delivery) price, ordered and still waiting.
CREATE OR REPLACE FUNCTION sp_PobierzStanIndeksu(p_NrMag integer, p_WK integer, p_Indeks text)
RETURNS TABLE (stan numeric, AktualnaCena numeric, ZamAll numeric, ZamWaiting numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_IndeksIlosc(p_NrMag, p_WK, p_Indeks), Fn_OstatniaCenaZakupu(p_NrMag, p_WK, p_Indeks, 1, localtimestamp),
           0::numeric, 0::numeric;
$$;
