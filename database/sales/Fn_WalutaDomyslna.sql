-- 1 when a currency code is the home currency (or no currency is named), else 0.
CREATE OR REPLACE FUNCTION Fn_WalutaDomyslna(p_Waluta varchar)
RETURNS integer
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT CASE WHEN coalesce(trim(p_Waluta), '') = '' OR upper(trim(p_Waluta)) = upper(Fn_WalutaKrajowa()) THEN 1
                ELSE 0 END;
$$;
