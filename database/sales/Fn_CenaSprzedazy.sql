-- The net selling price that gives a margin (percent) over the line's unit cost, as the warehouse counts margins;
-- NULL when the item has no cost to price from.
CREATE OR REPLACE FUNCTION Fn_CenaSprzedazy(p_NrMag integer, p_WK integer, p_Indeks text, p_Marza numeric,
                                            p_Dostawa text, p_Rezerwa integer)
RETURNS numeric
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_CenaSprzedazyDlaMarzy(CASE WHEN coalesce(m.LiczycWStu, true) THEN 1 ELSE 0 END, p_Marza, k.koszt)
      FROM (SELECT Fn_SzFa_KosztJednostki(p_NrMag, p_WK, p_Indeks, p_Dostawa) AS koszt) k
      LEFT JOIN tslMagazyn m ON m.Nr_Mag = p_NrMag
     WHERE k.koszt IS NOT NULL AND p_Marza IS NOT NULL;
$$;
