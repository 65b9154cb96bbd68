-- A price less a discount in per cent, rounded to the grosz (half away from zero); no base price gives Null.
-- Statements reckon it for every line of a year: a standard SQL body, bound to the built-in functions and operators
-- when it is created, lets every query fold it into its own plan (a routine with a search_path setting of its own is
-- called once a line instead, which costs many times the reckoning). Without a discount the price is only rounded:
-- the division is the dearest step of a year's lines.
CREATE OR REPLACE FUNCTION Fn_CenaPoRabacie(p_Cena numeric, p_Rabat numeric)
RETURNS numeric(19, 4)
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN coalesce(p_Rabat, 0::numeric) OPERATOR(pg_catalog.=) 0::numeric THEN pg_catalog.round(p_Cena, 2)
            ELSE pg_catalog.round(p_Cena OPERATOR(pg_catalog.-) ((p_Cena OPERATOR(pg_catalog.*) p_Rabat)
                                                                 OPERATOR(pg_catalog./) 100::numeric), 2) END;
