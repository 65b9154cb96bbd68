-- "Bilans otwarcia roku obrotowego": every delivery in stock when the period begins, that is at the end of the day
-- before its first day, as the engine's allocation rows give it.
CREATE OR REPLACE FUNCTION rp_StanBO_OkrSpr(p_WData date, p_NrMag integer, p_WK integer)
RETURNS TABLE (WK smallint, Indeks citext, Nazwa varchar, Jm varchar, BO numeric, CenaZakupu numeric,
               Wartosc numeric, DataDostawy date)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_WData);
    SELECT s.WK, s.Indeks, s.Nazwa, s.Jm, s.Ilosc, s.CenaZak, s.Wartosc, s.DataDostawy
      FROM Fn_Zest_StanDostaw(p_WData - 1, p_NrMag, p_WK, NULL, NULL) s
     ORDER BY s.WK, s.Indeks, s.Nr_Mag, s.DataDostawy, s.UID_Dostawy;
$$;
