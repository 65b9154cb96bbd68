-- Kilograms in one unit of an item, as the cost calculations take an item's weight per unit: its sales-unit factor
-- per so many units, to four decimals; an item kept in kilograms weighs 1 a unit whatever its factor says. 0 when
-- the item has no weight (no factor, no quantity the factor refers to, or no such item).
CREATE OR REPLACE FUNCTION Fn_WagaJednostki(p_WK integer, p_Indeks text)
RETURNS numeric
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT coalesce((SELECT CASE WHEN lower(btrim(k.JM)) = 'kg' THEN 1::numeric
                                 WHEN coalesce(k.JM_ilosc, 0) = 0 THEN 0::numeric
                                 ELSE round(coalesce(k.JM_sp_przelicznik, 0) / k.JM_ilosc, 4) END
                       FROM tblKartOp k WHERE k.WK = p_WK AND k.Indeks = p_Indeks::citext), 0);
$$;
