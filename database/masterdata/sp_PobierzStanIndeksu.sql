-- Stock summary of an item in a warehouse: stock, current (latest delivery) price, ordered and still waiting.
CREATE OR REPLACE FUNCTION sp_PobierzStanIndeksu(p_NrMag integer, p_WK integer, p_Indeks text)
RETURNS TABLE (stan numeric, AktualnaCena numeric, ZamAll numeric, ZamWaiting numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    -- Ordered: what customers' orders waiting (status 1) or in progress (2) still want of the item in this
    -- warehouse; waiting: of those, the orders not started yet.
    SELECT Fn_IndeksIlosc(p_NrMag, p_WK, p_Indeks), Fn_OstatniaCenaZakupu(p_NrMag, p_WK, p_Indeks, 1, localtimestamp),
           coalesce(sum(greatest(zs.IloscZamawiana - coalesce(zs.IloscZrealizowana, 0), 0)), 0),
           coalesce(sum(greatest(zs.IloscZamawiana - coalesce(zs.IloscZrealizowana, 0), 0))
                        FILTER (WHERE zz.Status = 1), 0)
      FROM (SELECT 1) one
      LEFT JOIN tblZamowieniaSzcz zs ON zs.NrMag = p_NrMag AND zs.WK = p_WK AND zs.Indeks = p_Indeks::citext
      LEFT JOIN tblZamowienia zz ON zz.UID = zs.MainUID AND zz.Status IN (1, 2)
     WHERE zs.UID IS NULL OR zz.UID IS NOT NULL;
$$;
