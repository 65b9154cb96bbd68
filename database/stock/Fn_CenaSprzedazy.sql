-- The net issue price, rounded to the grosz, that gives the margin (or mark-up, by the warehouse's LiczycWStu)
-- p_Marza over the issue's expected cost (Fn_KosztRozchodu).
CREATE OR REPLACE FUNCTION Fn_CenaSprzedazy(p_NrMag integer, p_WK integer, p_Indeks text, p_Marza numeric,
                                            p_UID text, p_KonkretnaDostawa integer)
RETURNS numeric(19, 4)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_CenaSprzedazyDlaMarzy(Fn_LiczycWStu(p_NrMag), p_Marza,
                                    Fn_KosztRozchodu(p_NrMag, p_WK, p_Indeks, p_UID, p_KonkretnaDostawa));
$$;
