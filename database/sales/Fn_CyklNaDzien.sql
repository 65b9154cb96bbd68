-- Whether a fixed item of a client that recurs by the cycle p_Cykl (fn_listaTypCykliczny: 1 weekly, 2 monthly,
-- 3 quarterly, 4 half-yearly, 5 yearly) from p_Od falls due on p_Dzien. A monthly date past the end of a shorter
-- month falls on that month's last day (31 January, then 28 February, then 31 March).
CREATE OR REPLACE FUNCTION Fn_CyklNaDzien(p_Cykl integer, p_Od date, p_Dzien date)
RETURNS boolean
LANGUAGE plpgsql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_co integer := CASE p_Cykl WHEN 2 THEN 1 WHEN 3 THEN 3 WHEN 4 THEN 6 WHEN 5 THEN 12 END;
    v_mies integer;
BEGIN
    IF p_Od IS NULL OR p_Dzien IS NULL OR p_Dzien < p_Od THEN
        RETURN false;
    END IF;
    IF p_Cykl = 1 THEN
        RETURN (p_Dzien - p_Od) % 7 = 0;
    END IF;
    IF v_co IS NULL THEN
        RETURN false;
    END IF;
    v_mies := (extract(year FROM p_Dzien)::integer * 12 + extract(month FROM p_Dzien)::integer)
              - (extract(year FROM p_Od)::integer * 12 + extract(month FROM p_Od)::integer);
    RETURN v_mies % v_co = 0 AND (p_Od + make_interval(months => v_mies))::date = p_Dzien;
END;
$$;
