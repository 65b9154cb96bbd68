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
    WITH l AS (
        SELECT h.KodDok, kd.Nazwa AS nk, kd.Rodzaj, kd.FnDok,
               CASE coalesce(p_KontoZlec, 2)
                   WHEN 0 THEN coalesce(k.Konto_Mat, '')
                   WHEN 1 THEN coalesce(h.Zamowienie, '')
                   ELSE l.WK::text END AS napis,
               (SELECT coalesce(sum(a.Ilosc), 0) FROM tblDokTransSzczDostawy a WHERE a.LiniaC = l.UID::text) AS il,
               CASE WHEN coalesce(p_CenaZD, 0) <> 0 THEN l.WskaznikZmiany * l.IloscBrutto * l.Cena
                    ELSE (SELECT coalesce(sum(a.Ilosc * a.CenaZakupu), 0) FROM tblDokTransSzczDostawy a
                           WHERE a.LiniaC = l.UID::text) END AS w,
               s.UID IS NOT NULL AS sprz, l.WskaznikZmiany * l.IloscBrutto AS ils,
               l.WskaznikZmiany * l.IloscBrutto * l.Cena AS ws
          FROM tblDokTrans h
          JOIN tslKodyDok kd ON kd.Nr_Mag = h.Nr_Mag AND kd.KodDok = h.KodDok
          JOIN tblDokTransSzcz l ON l.UID_MainTab = h.UID
          JOIN tblKartOp k ON k.WK = l.WK AND k.Indeks = l.Indeks
          LEFT JOIN tblDokSprzedazy s ON s.UID = h.UID_DokSprzedazy
                                     AND s.DataWystawienia::date BETWEEN p_DataOd AND p_DataDo
         WHERE h.Data_wystawienia::date BETWEEN p_DataOd AND p_DataDo
           AND (p_NrMag IS NULL OR p_NrMag < 0 OR h.Nr_Mag = p_NrMag)
           AND (p_WK IS NULL OR p_WK = 0 OR l.WK = p_WK))
    SELECT CASE WHEN min(l.Rodzaj) = 1 THEN 'P' ELSE 'R' END, l.KodDok, min(l.nk)::varchar,
           CASE WHEN min(l.Rodzaj) = 1 THEN sum(l.il) ELSE -sum(l.il) END,
           round(CASE WHEN min(l.Rodzaj) = 1 OR coalesce(p_CenaZD, 0) <> 0 THEN sum(l.w) ELSE -sum(l.w) END, 2),
           l.napis, coalesce(sum(l.ils) FILTER (WHERE l.sprz), 0), round(coalesce(sum(l.ws) FILTER (WHERE l.sprz), 0), 2),
           min(l.FnDok)::smallint
      FROM l
     GROUP BY l.KodDok, l.napis
     ORDER BY l.KodDok, l.napis;
$$;
