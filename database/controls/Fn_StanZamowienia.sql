-- The quantity of an item that customers ordered from a warehouse and that is still to be issued: the open
-- part of the lines of orders waiting or in progress (statuses 1 and 2). The search window shows it beside
-- the stock. p_Nr_Mag -1 counts every warehouse; p_Tryb is kept for callers that pass 0 and changes nothing.
CREATE OR REPLACE FUNCTION Fn_StanZamowienia(p_Nr_Mag integer, p_WK integer, p_Indeks text, p_Tryb integer)
RETURNS numeric
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT COALESCE(SUM(GREATEST(s.IloscZamawiana - COALESCE(s.IloscZrealizowana, 0), 0)), 0)
    FROM tblZamowieniaSzcz s
    JOIN tblZamowienia z ON z.UID = s.MainUID
    WHERE s.WK = p_WK AND s.Indeks = p_Indeks::citext
      AND (p_Nr_Mag = -1 OR s.NrMag = p_Nr_Mag)
      AND z.Status IN (1, 2);
$$;
