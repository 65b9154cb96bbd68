-- 1 when the warehouse computes margins on the selling price, 0 when it computes mark-ups on cost.
CREATE OR REPLACE FUNCTION Fn_LiczycWStu(p_NrMag integer)
RETURNS integer
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT coalesce((SELECT CASE WHEN LiczycWStu THEN 1 ELSE 0 END FROM tslMagazyn WHERE Nr_Mag = p_NrMag), 1);
$$;
