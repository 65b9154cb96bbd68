-- The exact rate of one unit of a stored rate (its rate divided by its multiplier); null when there is no such
-- rate. Documents convert with this, never with the rate as published for several units.
CREATE OR REPLACE FUNCTION Fn_KursJednostkowy(p_ID integer)
RETURNS numeric
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT k.Kurs / k.Przelicznik FROM tslKursyWalut k WHERE k.ID = p_ID;
$$;
