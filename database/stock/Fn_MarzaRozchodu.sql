-- The margin (or mark-up, by the warehouse's LiczycWStu) in per cent that an issue of an item at the net price
-- p_Cena (home currency) leaves over its expected cost (Fn_KosztRozchodu); 0 when the price is unknown.
CREATE OR REPLACE FUNCTION Fn_MarzaRozchodu(p_NrMag integer, p_WK integer, p_Indeks text, p_Cena numeric,
                                            p_UID text, p_KonkretnaDostawa integer)
RETURNS numeric(15, 2)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT CASE WHEN p_Cena IS NULL THEN 0
                ELSE Fn_MarzaDlaCen(Fn_LiczycWStu(p_NrMag),
                                    Fn_KosztRozchodu(p_NrMag, p_WK, p_Indeks, p_UID, p_KonkretnaDostawa), p_Cena) END;
$$;
