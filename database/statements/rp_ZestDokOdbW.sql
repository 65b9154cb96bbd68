-- "Zestawienie kodów dokumentów": the stock documents of a period by code and internal recipient (department) and
-- the item's stock account, with the quantity moved (the engine's allocation rows), the value at the documents'
-- prices and the value at stock prices (the allocation rows' costs). The filters are typed values: the code ranges
-- as two arrays of ends (an end NULL is open), the item group mask (0 or NULL: every item) and the assortment.
-- Rodzaj: 1 receipt, 2 issue.
CREATE OR REPLACE FUNCTION rp_ZestDokOdbW(p_DataOd date, p_DataDo date, p_NrMag integer, p_WK integer,
                                          p_KodOd bigint[], p_KodDo bigint[], p_Grupy bigint, p_As integer)
RETURNS TABLE (KodDok smallint, NazwaK varchar, IDOdbWew integer, Nazwa varchar, Konto varchar, Ilosc numeric,
               WartoscDok numeric, WartoscZak numeric, Rodzaj smallint)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    WITH l AS (
        SELECT h.KodDok, kd.Nazwa AS nk, kd.Rodzaj, h.IDOdbWew, coalesce(k.Konto_Mat, '') AS konto,
               (SELECT coalesce(sum(a.Ilosc), 0) FROM tblDokTransSzczDostawy a WHERE a.LiniaC = l.UID::text) AS il,
               (SELECT coalesce(sum(a.Ilosc * a.CenaZakupu), 0) FROM tblDokTransSzczDostawy a
                 WHERE a.LiniaC = l.UID::text) AS wz,
               l.WskaznikZmiany * l.IloscBrutto * l.Cena AS wd
          FROM tblDokTrans h
          JOIN tslKodyDok kd ON kd.Nr_Mag = h.Nr_Mag AND kd.KodDok = h.KodDok
          JOIN tblDokTransSzcz l ON l.UID_MainTab = h.UID
          JOIN tblKartOp k ON k.WK = l.WK AND k.Indeks = l.Indeks
         WHERE h.Data_wystawienia::date BETWEEN p_DataOd AND p_DataDo
           AND (p_NrMag IS NULL OR p_NrMag < 0 OR h.Nr_Mag = p_NrMag)
           AND (p_WK IS NULL OR p_WK = 0 OR l.WK = p_WK)
           AND (p_As IS NULL OR k.Asortyment = p_As)
           AND (p_Grupy IS NULL OR p_Grupy = 0 OR (coalesce(k.Grupy, 0) & p_Grupy) <> 0)
           AND (p_KodOd IS NULL OR cardinality(p_KodOd) = 0 OR EXISTS (
                   SELECT 1 FROM unnest(p_KodOd, p_KodDo) r (lo, hi)
                    WHERE (r.lo IS NULL OR h.KodDok >= r.lo) AND (r.hi IS NULL OR h.KodDok <= r.hi))))
    -- Issues print their quantities and values as positive figures, like receipts.
    SELECT l.KodDok, min(l.nk)::varchar, l.IDOdbWew, coalesce(min(w.Nazwa), '')::varchar, l.konto::varchar,
           CASE WHEN min(l.Rodzaj) = 1 THEN sum(l.il) ELSE -sum(l.il) END,
           round(sum(l.wd), 2),
           round(CASE WHEN min(l.Rodzaj) = 1 THEN sum(l.wz) ELSE -sum(l.wz) END, 2),
           CASE WHEN min(l.Rodzaj) = 1 THEN 1 ELSE 2 END::smallint
      FROM l LEFT JOIN tslOdbWew w ON w.IDOdbWew = l.IDOdbWew
     GROUP BY l.KodDok, l.IDOdbWew, l.konto
     ORDER BY l.KodDok, l.IDOdbWew NULLS FIRST, l.konto;
$$;
