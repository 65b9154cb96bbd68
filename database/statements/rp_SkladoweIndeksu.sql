-- The components of items: p_Co 1 the production structure (the component lines of the item's recipes still in
-- use), other values the sales components. p_WK and p_Indeks (NULL or empty: every item) pick the item.
CREATE OR REPLACE FUNCTION rp_SkladoweIndeksu(p_Co integer, p_WK integer, p_Indeks text)
RETURNS TABLE (WK smallint, Indeks citext, Nazwa varchar, Jm varchar, WK_s smallint, Indeks_s citext,
               Nazwa_s varchar, Jm_s varchar, Ilosc numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    WITH c AS (
        SELECT r.WK, r.Indeks, x.WK AS wks, x.Indeks AS inds, x.Ilosc, r.Nr::integer AS nr, x.UID::text AS ord
          FROM tblReceptury r JOIN tblRecepturySzcz x ON x.UID_MainTab = r.UID AND x.Typ = 0
         WHERE p_Co = 1 AND r.DataSkreslenia IS NULL
        UNION ALL
        SELECT s.WK, s.Indeks, x.WK, x.Indeks, x.Ilosc, s.ID, x.UID::text
          FROM tslSkladoweIndeksu s JOIN tslSkladoweIndeksuSzcz x ON x.ID = s.ID
         WHERE p_Co IS DISTINCT FROM 1
    )
    SELECT c.WK, c.Indeks, coalesce(a.Nazwa, '')::varchar, coalesce(a.JM, '')::varchar, c.wks, c.inds,
           coalesce(b.Nazwa, '')::varchar, coalesce(b.JM, '')::varchar, c.Ilosc
      FROM c
      LEFT JOIN tblKartOp a ON a.WK = c.WK AND a.Indeks = c.Indeks
      LEFT JOIN tblKartOp b ON b.WK = c.wks AND b.Indeks = c.inds
     WHERE (p_WK IS NULL OR c.WK = p_WK)
       AND (coalesce(p_Indeks, '') = '' OR c.Indeks = p_Indeks::citext)
     ORDER BY c.WK, c.Indeks, c.nr, c.wks, c.inds, c.ord;
$$;
