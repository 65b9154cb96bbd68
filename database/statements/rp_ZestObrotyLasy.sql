-- Timber turnover of a period, item by item within groups chosen by p_Jak: 0 warehouse, 1 forest district,
-- 2 document, 3 item, 4 client or supplier. Quantities in cubic metres (M3) and stacked cubic metres (MP) by the
-- line's unit (the client's unit when the line has one, else the item's), the value at the document's prices and
-- at stock prices. The filters are typed: an item mask as a LIKE pattern, document codes as ranges.
CREATE OR REPLACE FUNCTION rp_ZestObrotyLasy(p_DataOd timestamp, p_DataDo timestamp, p_NrMag integer, p_WK integer,
    p_Maska text, p_KodOd bigint[], p_KodDo bigint[], p_Jak integer)
RETURNS TABLE (Symbol varchar, NazwaS varchar, WK integer, Indeks varchar, Nazwa varchar, Jm varchar,
               CenaW numeric, IloscM3 numeric, IloscMP numeric, WartoscDok numeric, WartoscZak numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    WITH l AS (
        SELECT h.Nr_Mag, h.KodDok, h.Nr_dokum, h.Data_wystawienia, h.IDOdbiorcy, h.idZSLPNadLesnictwo, s.WK,
               s.Indeks, ko.Nazwa, ko.JM,
               upper(btrim(coalesce(nullif(btrim(s.ZSLPJmKlienta), ''), ko.JM))) AS jedn,
               s.WskaznikZmiany * s.IloscBrutto AS il,
               s.WskaznikZmiany * round(s.IloscBrutto * s.Cena, 2) AS wdok,
               coalesce((SELECT round(sum(abs(m.Ilosc) * m.CenaZakupu), 2) FROM tblDokTransSzczDostawy m
                          WHERE m.UID_Linii = s.UID), 0) * s.WskaznikZmiany AS wzak
          FROM tblDokTrans h
          JOIN tblDokTransSzcz s ON s.UID_MainTab = h.UID
          JOIN tblKartOp ko ON ko.WK = s.WK AND ko.Indeks = s.Indeks
         WHERE h.Data_wystawienia >= p_DataOd::date AND h.Data_wystawienia < p_DataDo::date + 1
           AND (p_NrMag IS NULL OR h.Nr_Mag = p_NrMag)
           AND (p_WK IS NULL OR s.WK = p_WK)
           AND (coalesce(p_Maska, '') = '' OR s.Indeks::text LIKE p_Maska)
           AND (p_KodOd IS NULL OR cardinality(p_KodOd) = 0 OR EXISTS (
                   SELECT 1 FROM unnest(p_KodOd, p_KodDo) r (lo, hi)
                    WHERE (r.lo IS NULL OR h.KodDok >= r.lo) AND (r.hi IS NULL OR h.KodDok <= r.hi)))
    ),
    g AS (
        SELECT CASE p_Jak WHEN 1 THEN coalesce(l.idZSLPNadLesnictwo::text, '')
                          WHEN 2 THEN l.KodDok || '/' || l.Nr_dokum
                          WHEN 3 THEN l.Indeks::text
                          WHEN 4 THEN l.IDOdbiorcy::text
                          ELSE l.Nr_Mag::text END AS sym,
               CASE p_Jak WHEN 1 THEN 'Nadleśnictwo ' || coalesce(l.idZSLPNadLesnictwo::text, '-')
                          WHEN 2 THEN 'Dokument ' || l.KodDok || '/' || l.Nr_dokum || ' z dnia '
                                      || to_char(l.Data_wystawienia, 'DD-MM-YYYY')
                          WHEN 3 THEN l.Nazwa::text
                          WHEN 4 THEN coalesce((SELECT k.Nazwa_Firmy::text FROM tblKlienci k
                                                 WHERE k.IDOdbiorcy = l.IDOdbiorcy), '')
                          ELSE coalesce((SELECT m.Nazwa::text FROM tslMagazyn m WHERE m.Nr_Mag = l.Nr_Mag), '') END
                   AS naz,
               l.*
          FROM l
    )
    SELECT g.sym::varchar, min(g.naz)::varchar, g.WK::integer, g.Indeks::varchar, min(g.Nazwa)::varchar,
           min(g.JM)::varchar,
           CASE WHEN sum(abs(g.il)) = 0 THEN 0 ELSE round(sum(abs(g.wzak)) / sum(abs(g.il)), 2) END,
           coalesce(sum(g.il) FILTER (WHERE g.jedn = 'M3'), 0), coalesce(sum(g.il) FILTER (WHERE g.jedn = 'MP'), 0),
           sum(g.wdok), sum(g.wzak)
      FROM g
     GROUP BY g.sym, g.WK, g.Indeks
     ORDER BY g.sym COLLATE "C", g.WK, g.Indeks::text COLLATE "C";
$$;
