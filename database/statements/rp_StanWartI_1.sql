-- "Stany magazynowe ilościowo": each item's stock at the end of a day and the number of its deliveries in stock.
CREATE OR REPLACE FUNCTION rp_StanWartI_1(p_WData date, p_NrMag integer, p_WK integer, p_As integer,
                                          p_Co integer, p_Grupy bigint)
RETURNS TABLE (NazwaAS varchar, WK smallint, Indeks citext, Nazwa varchar, Jm varchar, IloscKoniec numeric,
               IloscSzt numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_WData);
    SELECT CASE WHEN p_Co IN (1, 3) THEN ''::varchar ELSE min(s.NazwaAS)::varchar END, s.WK, s.Indeks,
           min(s.Nazwa)::varchar, min(s.Jm)::varchar, sum(s.Ilosc), count(*)::numeric
      FROM Fn_Zest_StanDostaw(p_WData, p_NrMag, p_WK, p_As, p_Grupy) s
     GROUP BY s.WK, s.Indeks
     ORDER BY 1, CASE WHEN p_Co IN (2, 3) THEN min(s.Nazwa) ELSE '' END, s.Indeks, s.WK;
$$;
