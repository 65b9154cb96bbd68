-- Gross from net at a VAT symbol, rounded to the grosz (half away from zero); Null stays Null.
CREATE OR REPLACE FUNCTION Fn_BruttoZNetto(p_Netto numeric, p_VAT text)
RETURNS numeric(19, 4)
LANGUAGE sql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT round(p_Netto * (100 + Fn_StawkaVAT(p_VAT)) / 100, 2);
$$;
