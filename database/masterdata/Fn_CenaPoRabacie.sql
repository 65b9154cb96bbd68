-- A price less a discount in per cent, rounded to the grosz (half away from zero); no base price gives Null.
CREATE OR REPLACE FUNCTION Fn_CenaPoRabacie(p_Cena numeric, p_Rabat numeric)
RETURNS numeric(19, 4)
LANGUAGE sql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT round(p_Cena - p_Cena * coalesce(p_Rabat, 0) / 100, 2);
$$;
