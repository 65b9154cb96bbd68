-- The percentage of a VAT symbol: "23" is 23, "5,5" and "5.5" are 5.5; a symbol that is no number ("zw", "np")
-- counts as 0 %, so net and gross of such items are equal.
CREATE OR REPLACE FUNCTION Fn_StawkaVAT(p_VAT text)
RETURNS numeric
LANGUAGE sql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT CASE WHEN replace(trim(coalesce(p_VAT, '')), ',', '.') ~ '^[0-9]{1,3}([.][0-9]+)?$'
                THEN replace(trim(p_VAT), ',', '.')::numeric ELSE 0 END;
$$;
