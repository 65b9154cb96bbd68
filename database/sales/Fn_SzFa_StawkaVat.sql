-- A VAT rate text as a number of percent: a rate that is no number ("zw") or none counts as 0.
CREATE OR REPLACE FUNCTION Fn_SzFa_StawkaVat(p_VAT text)
RETURNS numeric
LANGUAGE sql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT CASE WHEN trim(coalesce(p_VAT, '')) ~ '^[0-9]+([.,][0-9]+)?$'
                THEN replace(trim(p_VAT), ',', '.')::numeric ELSE 0 END;
$$;
