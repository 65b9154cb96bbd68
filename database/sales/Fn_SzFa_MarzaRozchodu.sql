-- The margin of a net price in the home currency over the line's unit cost (Fn_SzFa_KosztJednostki), in percent
-- with two decimals: a share of the price where the warehouse counts margins "w stu", else a mark-up on the cost.
-- NULL when there is no cost or the base is zero.
CREATE OR REPLACE FUNCTION Fn_SzFa_MarzaRozchodu(p_NrMag integer, p_WK integer, p_Indeks text, p_Cena numeric,
                                                 p_Dostawa text)
RETURNS numeric
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT CASE WHEN coalesce(m.LiczycWStu, true)
                THEN round((p_Cena - k.koszt) * 100 / nullif(p_Cena, 0), 2)
                ELSE round((p_Cena - k.koszt) * 100 / nullif(k.koszt, 0), 2) END
      FROM (SELECT Fn_SzFa_KosztJednostki(p_NrMag, p_WK, p_Indeks, p_Dostawa) AS koszt) k
      LEFT JOIN tslMagazyn m ON m.Nr_Mag = p_NrMag
     WHERE k.koszt IS NOT NULL AND p_Cena IS NOT NULL;
$$;
