-- "Zestawienie kodów dokumentów": the stock documents of a period by code and internal recipient (department) and
-- the item's stock account, with the quantity moved and the value at stock prices (the engine's allocation rows) and
-- the value at the documents' prices. The filters are typed values: the code ranges as two arrays of ends (an end
-- NULL is open), the item group mask (0 or NULL: every item) and the assortment. Rodzaj: 1 receipt, 2 issue.
CREATE OR REPLACE FUNCTION rp_ZestDokOdbW(p_DataOd date, p_DataDo date, p_NrMag integer, p_WK integer,
                                          p_KodOd bigint[], p_KodDo bigint[], p_Grupy bigint, p_As integer)
RETURNS TABLE (KodDok smallint, NazwaK varchar, IDOdbWew integer, Nazwa varchar, Konto varchar, Ilosc numeric,
               WartoscDok numeric, WartoscZak numeric, Rodzaj smallint)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    -- Issues print their quantities and stock values as positive figures, like receipts.
    SELECT l.KodDok, min(l.NazwaK)::varchar, l.IDOdbWew, coalesce(min(w.Nazwa), '')::varchar,
           coalesce(l.Konto_Mat, '')::varchar,
           CASE WHEN min(l.Rodzaj) = 1 THEN sum(l.Ilosc) ELSE -sum(l.Ilosc) END, round(sum(l.WartoscDok), 2),
           round(CASE WHEN min(l.Rodzaj) = 1 THEN sum(l.WartoscZak) ELSE -sum(l.WartoscZak) END, 2),
           CASE WHEN min(l.Rodzaj) = 1 THEN 1 ELSE 2 END::smallint
      FROM Fn_Zest_LinieDokumentow(p_DataOd, p_DataDo, p_NrMag, p_WK) l
      LEFT JOIN tslOdbWew w ON w.IDOdbWew = l.IDOdbWew
     WHERE (p_As IS NULL OR l.Asortyment = p_As)
       AND (p_Grupy IS NULL OR p_Grupy = 0 OR (coalesce(l.Grupy, 0) & p_Grupy) <> 0)
       AND (p_KodOd IS NULL OR cardinality(p_KodOd) = 0 OR EXISTS (
               SELECT 1 FROM unnest(p_KodOd, p_KodDo) r (lo, hi)
                WHERE (r.lo IS NULL OR l.KodDok >= r.lo) AND (r.hi IS NULL OR l.KodDok <= r.hi)))
     GROUP BY l.KodDok, l.IDOdbWew, coalesce(l.Konto_Mat, '')
     ORDER BY l.KodDok, l.IDOdbWew NULLS FIRST, coalesce(l.Konto_Mat, '');
$$;
