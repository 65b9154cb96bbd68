-- The order lines (of customer and own orders) that stock lines can count into, from what the lines name in
-- UID_Zrodla: an order line named directly, or the order line of the stock line a correction names, followed up
-- through corrections of corrections. A chain that goes round is walked once; a name that is no order line and no
-- stock line leads nowhere. Each key is met once, so the walk costs what the chains hold.
CREATE OR REPLACE FUNCTION Fn_PozycjeZamowieniaLinii(p_Zrodla citext[])
RETURNS citext[]
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    WITH RECURSIVE w(z) AS (
        SELECT DISTINCT u.z FROM unnest(p_Zrodla) AS u(z) WHERE u.z IS NOT NULL
        UNION
        SELECT y.UID_Zrodla FROM w JOIN tblDokTransSzcz y ON y.UID = w.z WHERE y.UID_Zrodla IS NOT NULL)
    SELECT coalesce(array_agg(w.z ORDER BY w.z), '{}')
      FROM w
     WHERE EXISTS (SELECT 1 FROM tblZamowieniaSzcz s WHERE s.UID = w.z)
        OR EXISTS (SELECT 1 FROM tblZamowieniaWlasneSzcz s WHERE s.UID = w.z);
$$;
