-- "Zestawienie wartościowe dokumentami": the stock documents of a period summed by document code, department and
-- account (the item's stock account, cut to p_Znaki characters when above 0), order or card file (p_KontoZlec 0, 1,
-- other), at stock prices from the engine's allocation rows or (p_CenaZD not 0) at the documents' prices.
CREATE OR REPLACE FUNCTION rp_ZestDokKod(p_DataOd date, p_DataDo date, p_NrMag integer, p_CenaZD integer,
                                         p_KontoZlec integer, p_WK integer, p_Znaki integer)
RETURNS TABLE (PR text, KodDok smallint, Nazwa varchar, Ilosc numeric, Wartosc numeric, IDOdbWew integer,
               NazwaW varchar, Napis text)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    WITH l AS (
        SELECT h.KodDok, kd.Nazwa AS nk, kd.Rodzaj, h.IDOdbWew, l.WK,
               CASE coalesce(p_KontoZlec, 2)
                   WHEN 0 THEN CASE WHEN coalesce(p_Znaki, 0) > 0 THEN left(coalesce(k.Konto_Mat, ''), p_Znaki)
                                    ELSE coalesce(k.Konto_Mat, '') END
                   WHEN 1 THEN coalesce(h.Zamowienie, '')
                   ELSE l.WK::text END AS napis,
               (SELECT coalesce(sum(a.Ilosc), 0) FROM tblDokTransSzczDostawy a WHERE a.LiniaC = l.UID::text) AS il,
               CASE WHEN coalesce(p_CenaZD, 0) <> 0 THEN l.WskaznikZmiany * l.IloscBrutto * l.Cena
                    ELSE (SELECT coalesce(sum(a.Ilosc * a.CenaZakupu), 0) FROM tblDokTransSzczDostawy a
                           WHERE a.LiniaC = l.UID::text) END AS w
          FROM tblDokTrans h
          JOIN tslKodyDok kd ON kd.Nr_Mag = h.Nr_Mag AND kd.KodDok = h.KodDok
          JOIN tblDokTransSzcz l ON l.UID_MainTab = h.UID
          JOIN tblKartOp k ON k.WK = l.WK AND k.Indeks = l.Indeks
         WHERE h.Data_wystawienia::date BETWEEN p_DataOd AND p_DataDo
           AND (p_NrMag IS NULL OR p_NrMag < 0 OR h.Nr_Mag = p_NrMag)
           AND (p_WK IS NULL OR p_WK = 0 OR l.WK = p_WK))
    SELECT CASE WHEN min(l.Rodzaj) = 1 THEN 'P' ELSE 'R' END, l.KodDok, min(l.nk)::varchar,
           CASE WHEN min(l.Rodzaj) = 1 THEN sum(l.il) ELSE -sum(l.il) END,
           round(CASE WHEN min(l.Rodzaj) = 1 OR coalesce(p_CenaZD, 0) <> 0 THEN sum(l.w) ELSE -sum(l.w) END, 2),
           l.IDOdbWew, coalesce(min(w.Nazwa), '')::varchar, l.napis
      FROM l LEFT JOIN tslOdbWew w ON w.IDOdbWew = l.IDOdbWew
     GROUP BY l.KodDok, l.IDOdbWew, l.napis
     ORDER BY l.KodDok, l.IDOdbWew NULLS FIRST, l.napis;
$$;
