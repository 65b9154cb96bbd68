-- Production orders with their lines: per line the ordered quantity and value, and what the order's stock documents
-- moved of the item: received, issued (not for sale) and sold; a document's order number (its line's, else its
-- header's) is read as the order's number is read. Filters are typed values (NULL: no filter); each date range may be
-- open at either end.
CREATE OR REPLACE FUNCTION rp_Zlecenia(p_IDOdbiorcy integer, p_Indeks text, p_Wk integer, p_DataPOd date,
    p_DataPDo date, p_DataKOd date, p_DataKDo date, p_DataROd date, p_DataRDo date)
RETURNS TABLE (IDOdbiorcy integer, NazwaO varchar, AdresO varchar, NrZlecenia varchar, NrKontraktu varchar,
               Nazwa varchar, Waluta varchar, DataRozpoczecia date, DataZakonczenia date, DataRealizacji date,
               WK smallint, Indeks citext, NazwaI varchar, Jm varchar, Cena numeric, Ilosc numeric, Wartosc numeric,
               Przychod numeric, Rozchod numeric, Sprzedaz numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataPOd, p_DataPDo, p_DataKOd, p_DataKDo, p_DataROd, p_DataRDo);
    SELECT z.IDOdbiorcy, coalesce(k.Nazwa_Firmy, '')::varchar,
           concat_ws(', ', nullif(trim(coalesce(k.Kod_Pocztowy, '') || ' ' || coalesce(k.Miasto, '')), ''),
                     nullif(k.Ulica, ''))::varchar,
           z.NrZlecenia::varchar, coalesce(z.NrKontraktu, '')::varchar, z.Nazwa::varchar, z.Waluta::varchar,
           z.DataRozpoczecia::date, z.DataZakonczenia::date, z.DataRealizacji::date, s.WK, s.Indeks,
           coalesce(o.Nazwa, '')::varchar, coalesce(o.JM, '')::varchar, coalesce(s.Cena, 0), coalesce(s.Ilosc, 0),
           round(coalesce(s.Cena, 0) * coalesce(s.Ilosc, 0), 2),
           coalesce(m.przychod, 0), coalesce(m.rozchod, 0), coalesce(m.sprzedaz, 0)
      FROM tslNryZlecen z
      JOIN tslNryZlecenSzcz s ON s.UID_MainTab = z.UID
      LEFT JOIN tblKlienci k ON k.IDOdbiorcy = z.IDOdbiorcy
      LEFT JOIN tblKartOp o ON o.WK = s.WK AND o.Indeks = s.Indeks
      LEFT JOIN LATERAL (
          SELECT sum(CASE WHEN kd.Rodzaj = 1 THEN q.il END) AS przychod,
                 sum(CASE WHEN kd.Rodzaj <> 1 AND h.UID_DokSprzedazy IS NULL THEN q.il END) AS rozchod,
                 sum(CASE WHEN kd.Rodzaj <> 1 AND h.UID_DokSprzedazy IS NOT NULL THEN q.il END) AS sprzedaz
            FROM tblDokTransSzcz d
            JOIN tblDokTrans h ON h.UID = d.UID_MainTab
            JOIN tslKodyDok kd ON kd.Nr_Mag = h.Nr_Mag AND kd.KodDok = h.KodDok
            CROSS JOIN LATERAL (SELECT d.WskaznikZmiany * d.IloscBrutto AS il) q
           WHERE d.WK = s.WK AND d.Indeks = s.Indeks
             AND lower(btrim(translate(coalesce(nullif(d.NrZlecenia, ''), h.NrZlecenia), E'\t', ' ')))
                 = lower(z.NrZlecenia::text)) m ON true
     WHERE (p_IDOdbiorcy IS NULL OR z.IDOdbiorcy = p_IDOdbiorcy)
       AND (coalesce(p_Indeks, '') = '' OR s.Indeks = p_Indeks::citext)
       AND (p_Wk IS NULL OR s.WK = p_Wk)
       AND (p_DataPOd IS NULL OR z.DataRozpoczecia >= p_DataPOd)
       AND (p_DataPDo IS NULL OR z.DataRozpoczecia < p_DataPDo + 1)
       AND (p_DataKOd IS NULL OR z.DataZakonczenia >= p_DataKOd)
       AND (p_DataKDo IS NULL OR z.DataZakonczenia < p_DataKDo + 1)
       AND (p_DataROd IS NULL OR z.DataRealizacji >= p_DataROd)
       AND (p_DataRDo IS NULL OR z.DataRealizacji < p_DataRDo + 1)
     ORDER BY coalesce(k.Nazwa_Firmy, ''), z.IDOdbiorcy, z.NrZlecenia, s.WK, s.Indeks, s.UID;
$$;
