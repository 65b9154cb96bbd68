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
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    WITH l AS (SELECT * FROM Fn_Zest_LinieDrewna(p_DataOd, p_DataDo, p_NrMag, p_WK, p_Maska, p_KodOd, p_KodDo)),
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
