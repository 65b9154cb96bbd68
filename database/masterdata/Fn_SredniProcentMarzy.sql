-- The margin or mark-up (p_WStu as in Fn_MarzaDlaCen) that a net selling price makes over the item's average
-- purchase price.
CREATE OR REPLACE FUNCTION Fn_SredniProcentMarzy(p_WStu integer, p_WK integer, p_Indeks text, p_Cena numeric)
RETURNS numeric(15, 2)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_MarzaDlaCen(p_WStu, Fn_SredniaCenaZakupu(p_WK, p_Indeks), coalesce(p_Cena, 0));
$$;
