-- The rate of a VAT text as a number of per cent; NULL for a rate-less text ("zw", "np", empty).
CREATE OR REPLACE FUNCTION Fn_StawkaVAT(p_VAT text)
RETURNS numeric
LANGUAGE sql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT CASE WHEN trim(p_VAT) ~ '^[0-9]+([.,][0-9]+)?$' THEN replace(trim(p_VAT), ',', '.')::numeric END;
$$;
