-- "Zestawienie wartościowe dokumentami z uwzględnieniem sprzedaży": the stock documents of a period summed by code
-- and account, order or card file (p_KontoZlec 0, 1, other), at stock prices from the engine's allocation rows or
-- (p_CenaZD not 0) at the documents' prices, as rp_ZestDokKod does; beside each row the quantity and value at the
-- documents' prices of those of its lines whose document was billed by a sales document issued in the period.
CREATE OR REPLACE FUNCTION rp_ZestDokKodF(p_DataOd date, p_DataDo date, p_NrMag integer, p_CenaZD integer,
                                          p_KontoZlec integer, p_WK integer)
RETURNS TABLE (PR text, KodDok smallint, Nazwa varchar, Ilosc numeric, Wartosc numeric, Napis text,
               IloscS numeric, WartoscS numeric, FnDok smallint)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    WITH l AS (
        SELECT l.KodDok, l.NazwaK AS nk, l.Rodzaj, l.FnDok,
               CASE coalesce(p_KontoZlec, 2)
                   WHEN 0 THEN coalesce(l.Konto_Mat, '')
                   WHEN 1 THEN coalesce(l.Zamowienie, '')
                   ELSE l.WK::text END AS napis,
               l.Ilosc AS il, CASE WHEN coalesce(p_CenaZD, 0) <> 0 THEN l.WartoscDok ELSE l.WartoscZak END AS w,
               s.UID IS NOT NULL AS sprz, l.WartoscDok AS ws
          FROM Fn_Zest_LinieDokumentow(p_DataOd, p_DataDo, p_NrMag, p_WK) l
          LEFT JOIN tblDokSprzedazy s ON s.UID = l.UID_DokSprzedazy
                                     AND s.DataWystawienia::date BETWEEN p_DataOd AND p_DataDo)
    -- The sales quantity is the one the engine moved for the billed lines, issued units counted positive.
    SELECT CASE WHEN min(l.Rodzaj) = 1 THEN 'P' ELSE 'R' END, l.KodDok, min(l.nk)::varchar,
           CASE WHEN min(l.Rodzaj) = 1 THEN sum(l.il) ELSE -sum(l.il) END,
           round(CASE WHEN min(l.Rodzaj) = 1 OR coalesce(p_CenaZD, 0) <> 0 THEN sum(l.w) ELSE -sum(l.w) END, 2),
           l.napis,
           coalesce(CASE WHEN min(l.Rodzaj) = 1 THEN sum(l.il) FILTER (WHERE l.sprz)
                         ELSE -sum(l.il) FILTER (WHERE l.sprz) END, 0),
           round(coalesce(sum(l.ws) FILTER (WHERE l.sprz), 0), 2), min(l.FnDok)::smallint
      FROM l
     GROUP BY l.KodDok, l.napis
     ORDER BY l.KodDok, l.napis;
$$;
