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
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    WITH l AS (
        SELECT l.KodDok, l.NazwaK AS nk, l.Rodzaj, l.IDOdbWew,
               CASE coalesce(p_KontoZlec, 2)
                   WHEN 0 THEN CASE WHEN coalesce(p_Znaki, 0) > 0 THEN left(coalesce(l.Konto_Mat, ''), p_Znaki)
                                    ELSE coalesce(l.Konto_Mat, '') END
                   WHEN 1 THEN coalesce(l.Zamowienie, '')
                   ELSE l.WK::text END AS napis,
               l.Ilosc AS il, CASE WHEN coalesce(p_CenaZD, 0) <> 0 THEN l.WartoscDok ELSE l.WartoscZak END AS w
          FROM Fn_Zest_LinieDokumentow(p_DataOd, p_DataDo, p_NrMag, p_WK) l)
    SELECT CASE WHEN min(l.Rodzaj) = 1 THEN 'P' ELSE 'R' END, l.KodDok, min(l.nk)::varchar,
           CASE WHEN min(l.Rodzaj) = 1 THEN sum(l.il) ELSE -sum(l.il) END,
           round(CASE WHEN min(l.Rodzaj) = 1 OR coalesce(p_CenaZD, 0) <> 0 THEN sum(l.w) ELSE -sum(l.w) END, 2),
           l.IDOdbWew, coalesce(min(w.Nazwa), '')::varchar, l.napis
      FROM l LEFT JOIN tslOdbWew w ON w.IDOdbWew = l.IDOdbWew
     GROUP BY l.KodDok, l.IDOdbWew, l.napis
     ORDER BY l.KodDok, l.IDOdbWew NULLS FIRST, l.napis;
$$;
