-- Stock of an item beside a line being typed into an order: what open orders of the warehouse still want (the
-- same count as the search window and the item's stock page) and what the warehouse actually holds.
CREATE OR REPLACE FUNCTION sp_InfoStanZam(p_NrMag integer, p_WK integer, p_Indeks text)
RETURNS TABLE (StanZam numeric, StanFakt numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_StanZamowienia(p_NrMag, p_WK, p_Indeks, 0),
           coalesce((SELECT sum(coalesce(b.BO, 0) + coalesce(b.PR, 0))
                       FROM tblKartStanB b
                      WHERE b.Nr_Mag = p_NrMag AND b.WK = p_WK AND b.Indeks = p_Indeks::citext), 0);
$$;
