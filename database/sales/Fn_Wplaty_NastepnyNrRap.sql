-- The report number a new payment header proposes: one more than the greatest of its kind in the warehouse at the
-- same bank or cash desk, and among the headers without one (turnover, takings, compensations) for a header that has
-- none, so that every kind counts on instead of starting at 1 again.
CREATE OR REPLACE FUNCTION Fn_Wplaty_NastepnyNrRap(p_Typ varchar, p_NrMag integer, p_ID integer)
RETURNS integer
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT coalesce(max(w.NrRap), 0) + 1
      FROM tblWplaty w
     WHERE w.Typ = p_Typ AND w.NrMag = p_NrMag AND w.ID IS NOT DISTINCT FROM p_ID;
$$;
