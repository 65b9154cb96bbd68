-- Whether a fixed item of a client that recurs by the cycle p_Cykl (fn_listaTypCykliczny: 1 weekly, 2 monthly,
-- 3 quarterly, 4 half-yearly, 5 yearly) from p_Od falls due on p_Dzien. A monthly date past the end of a shorter
-- month falls on that month's last day (31 January, then 28 February, then 31 March).
CREATE OR REPLACE FUNCTION Fn_CyklNaDzien(p_Cykl integer, p_Od date, p_Dzien date)
RETURNS boolean
LANGUAGE sql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_CyklWystapienia(p_Cykl, p_Od, p_Dzien - 1, p_Dzien) = 1;
$$;
