-- The highest pallet number handed out so far, 0 when none.
CREATE OR REPLACE FUNCTION fn_OstatniNumerPalety()
RETURNS integer
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT coalesce(max(NrPalety), 0) FROM tblEtykietaPaletyLog;
$$;
