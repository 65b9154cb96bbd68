-- Net from gross at a VAT symbol, rounded to the grosz (half away from zero); Null stays Null.
CREATE OR REPLACE FUNCTION Fn_NettoZBrutto(p_Brutto numeric, p_VAT text)
RETURNS numeric(19, 4)
LANGUAGE sql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT round(p_Brutto * 100 / (100 + Fn_StawkaVAT(p_VAT)), 2);
$$;
