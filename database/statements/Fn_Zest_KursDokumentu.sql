-- The rate that turns a document's amounts into the home currency: its own rate when it is in another currency,
-- else 1 (no currency, the home one, or no rate given).
CREATE OR REPLACE FUNCTION Fn_Zest_KursDokumentu(p_Waluta text, p_Kurs numeric)
RETURNS numeric
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT CASE WHEN coalesce(btrim(p_Waluta), '') = '' OR upper(btrim(p_Waluta)) = upper(btrim(Fn_WalutaKrajowa()))
                     OR coalesce(p_Kurs, 0) = 0 THEN 1 ELSE p_Kurs END;
$$;
