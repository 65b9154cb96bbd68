-- How many times a fixed item recurring by the cycle p_Cykl (1 weekly, 2 monthly, 3 quarterly, 4 half-yearly,
-- 5 yearly) from p_Od fell due after p_Po and on or before p_Do: what a recurring-invoice run on p_Do bills when the
-- previous run was on p_Po.
CREATE OR REPLACE FUNCTION Fn_CyklWystapienia(p_Cykl integer, p_Od date, p_Po date, p_Do date)
RETURNS integer
LANGUAGE plpgsql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_co integer := CASE p_Cykl WHEN 2 THEN 1 WHEN 3 THEN 3 WHEN 4 THEN 6 WHEN 5 THEN 12 END;
    v_n integer;
BEGIN
    IF p_Od IS NULL OR p_Do IS NULL OR p_Do < p_Od OR (p_Po IS NOT NULL AND p_Po >= p_Do) THEN
        RETURN 0;
    END IF;
    IF p_Cykl = 1 THEN
        SELECT count(*) INTO v_n FROM generate_series(0, (p_Do - p_Od) / 7) k
         WHERE p_Od + 7 * k > coalesce(p_Po, p_Od - 1);
        RETURN v_n;
    END IF;
    IF v_co IS NULL THEN
        RETURN 0;
    END IF;
    -- A date past the end of a shorter month falls on its last day, as interval arithmetic from p_Od gives it.
    SELECT count(*) INTO v_n
      FROM generate_series(0, ((extract(year FROM p_Do)::integer * 12 + extract(month FROM p_Do)::integer)
                               - (extract(year FROM p_Od)::integer * 12 + extract(month FROM p_Od)::integer)) / v_co) k
     CROSS JOIN LATERAL (SELECT (p_Od + make_interval(months => k * v_co))::date AS dzien) d
     WHERE d.dzien <= p_Do AND d.dzien > coalesce(p_Po, p_Od - 1);
    RETURN v_n;
END;
$$;
