-- The rate that turns a document's amounts into the home currency: its own rate when it is in another currency,
-- else 1 (no currency, the home one p_Krajowa, or no rate given). Statements reckon it for every line of a year: the
-- caller asks for the home currency once ((SELECT Fn_WalutaKrajowa())), and a standard SQL body, bound to the
-- built-in functions and operators when it is created, lets the query fold the reckoning into its own plan (a routine
-- with a search_path setting of its own, looking the home currency up itself, cost far more than the line).
DROP FUNCTION IF EXISTS Fn_Zest_KursDokumentu(text, numeric);
CREATE OR REPLACE FUNCTION Fn_Zest_KursDokumentu(p_Waluta text, p_Kurs numeric, p_Krajowa text)
RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN coalesce(pg_catalog.btrim(p_Waluta), '') OPERATOR(pg_catalog.=) ''
                 OR pg_catalog.upper(pg_catalog.btrim(p_Waluta))
                    OPERATOR(pg_catalog.=) pg_catalog.upper(pg_catalog.btrim(p_Krajowa))
                 OR coalesce(p_Kurs, 0::numeric) OPERATOR(pg_catalog.=) 0::numeric THEN 1::numeric
            ELSE p_Kurs END;
