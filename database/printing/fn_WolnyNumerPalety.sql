-- The pallet number the label window proposes: the one after the highest handed out, or, once that would pass seven
-- digits, the lowest number no pallet or registration holds; NULL when all are taken.
CREATE OR REPLACE FUNCTION fn_WolnyNumerPalety()
RETURNS integer
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT CASE WHEN m.ostatni < 9999999 THEN m.ostatni + 1
                WHEN NOT EXISTS (SELECT 1 FROM tblEtykietaPaletyLog l WHERE l.NrPalety = 1) THEN 1
                ELSE (SELECT min(l.NrPalety) + 1 FROM tblEtykietaPaletyLog l
                       WHERE l.NrPalety < 9999999
                         AND NOT EXISTS (SELECT 1 FROM tblEtykietaPaletyLog n WHERE n.NrPalety = l.NrPalety + 1))
           END
      FROM (SELECT coalesce(max(NrPalety), 0) AS ostatni FROM tblEtykietaPaletyLog) m;
$$;
