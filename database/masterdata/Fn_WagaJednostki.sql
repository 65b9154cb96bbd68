-- Kilograms in p_Ilosc units of an item (one unit when not given): its sales-unit factor per so many units, reckoned
-- with the factor as stored and the quantity multiplied before it is divided, so 300 pieces of 1 kg per 3 pieces
-- weigh 100 kg exactly, not 300 times a weight rounded to four places; an item kept in kilograms weighs 1 a unit
-- whatever its factor says. 0 when the item has no weight (no factor, no quantity the factor refers to, or no such
-- item).
-- The shape without the quantity goes, so that a call without it is not ambiguous.
DROP FUNCTION IF EXISTS Fn_WagaJednostki(integer, text);
CREATE OR REPLACE FUNCTION Fn_WagaJednostki(p_WK integer, p_Indeks text, p_Ilosc numeric DEFAULT 1)
RETURNS numeric
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT coalesce((SELECT CASE WHEN lower(btrim(k.JM)) = 'kg' THEN p_Ilosc
                                 WHEN coalesce(k.JM_ilosc, 0) = 0 THEN 0::numeric
                                 ELSE p_Ilosc * coalesce(k.JM_sp_przelicznik, 0) / k.JM_ilosc END
                       FROM tblKartOp k WHERE k.WK = p_WK AND k.Indeks = p_Indeks::citext), 0);
$$;
