-- The components of a composite item as the statements over composite items list them: those of the card indexes
-- p_SklOd/p_SklDo (ranges; NULL or empty: every one), with p_Bez 1 without those of no share of the price; each
-- with its quantity per main item and its share of the main item's price in per cent.
CREATE OR REPLACE FUNCTION Fn_Zest_SkladoweIndeksu(p_WK integer, p_Indeks text, p_SklOd bigint[], p_SklDo bigint[],
    p_Bez integer)
RETURNS TABLE (WK smallint, Indeks citext, Ilosc numeric, Udzial numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT c.WK, c.Indeks, c.Ilosc, coalesce(c.ProcentUdzialu, 0)
      FROM tslSkladoweIndeksu h
      JOIN tslSkladoweIndeksuSzcz c ON c.ID = h.ID
     WHERE h.WK = p_WK AND h.Indeks = p_Indeks::citext
       AND (coalesce(p_Bez, 0) <> 1 OR coalesce(c.ProcentUdzialu, 0) <> 0)
       AND (p_SklOd IS NULL OR cardinality(p_SklOd) = 0 OR EXISTS (
               SELECT 1 FROM unnest(p_SklOd, p_SklDo) r (lo, hi)
                WHERE (r.lo IS NULL OR c.WK >= r.lo) AND (r.hi IS NULL OR c.WK <= r.hi)));
$$;
