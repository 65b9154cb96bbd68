-- The net selling price for a margin p_Proc (p_WStu 1: a share of the selling price) or a mark-up (0: on the
-- purchase price p_Cena), rounded to the grosz. A margin of 100 % or more cannot be a share of the price; it is
-- taken as a mark-up, as the price list does.
CREATE OR REPLACE FUNCTION Fn_CenaSprzedazyDlaMarzy(p_WStu integer, p_Proc numeric, p_Cena numeric)
RETURNS numeric(19, 4)
LANGUAGE sql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT CASE
        WHEN p_Cena IS NULL OR p_Proc IS NULL THEN 0
        WHEN p_WStu = 1 AND p_Proc < 100 THEN round(p_Cena * 100 / (100 - p_Proc), 2)
        ELSE round(p_Cena * (100 + p_Proc) / 100, 2) END;
$$;
