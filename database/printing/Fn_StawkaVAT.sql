-- The rate of a VAT symbol as a number of percent: "23" gives 23, "5,5" 5.5; a symbol that is no number
-- ("zw", "np", "oo") carries no tax and gives 0.
CREATE OR REPLACE FUNCTION Fn_StawkaVAT(p_VAT varchar)
RETURNS numeric
LANGUAGE sql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT CASE WHEN trim(p_VAT) ~ '^[0-9]+([.,][0-9]+)?$' THEN replace(trim(p_VAT), ',', '.')::numeric ELSE 0 END;
$$;
