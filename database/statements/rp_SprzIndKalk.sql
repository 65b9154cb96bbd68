-- The composite sales analysis: per main item (card indexes p_WKOd/p_WKDo as ranges, a list of items, substitutes
-- counted under the items when p_Zamiennik is 1) its quantity, weight, values, average net price and share of the
-- statement's net value (kwotaOG); with p_Jak 1 each main item is followed by its components of the card indexes
-- p_SklOd/p_SklDo, at their share of the price (p_Bez 1 leaves out components of no share), marked by RW.
CREATE OR REPLACE FUNCTION rp_SprzIndKalk(p_TypD integer, p_DataOd timestamp, p_DataDo timestamp, p_Uklad integer,
    p_Co integer, p_NrMag integer, p_WK integer, p_OdbOd bigint[], p_OdbDo bigint[], p_PlatOd bigint[], p_PlatDo bigint[],
    p_KodOd bigint[], p_KodDo bigint[], p_NIP text, p_Status text, p_Segment text, p_Dostawca integer,
    p_Akwizytorzy text[], p_Trasa integer, p_Region text, p_Grupy bigint, p_Maska text, p_BezMag bigint[],
    p_WKOd bigint[], p_WKDo bigint[], p_Indeksy text[], p_Ilosc integer, p_Kryterium integer, p_SklOd bigint[],
    p_SklDo bigint[], p_Bez integer, p_Jak integer, p_Zamiennik integer)
RETURNS TABLE (Symbol varchar, Nazwa varchar, Adres varchar, NIPa varchar, WK smallint, RW varchar, Indeks citext,
               NazwaInd varchar, JM varchar, Il numeric, Waga numeric, WartBrutto numeric, WartNetto numeric,
               CenaSr numeric, ProcNetto numeric, kwotaOG numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    WITH r AS (
        SELECT s.*, row_number() OVER (ORDER BY CASE WHEN p_Kryterium = 0 THEN s.Il ELSE s.WartNetto END DESC,
                                                 s.WK, s.Indeks) AS miejsce
          FROM (SELECT x.Symbol, x.Nazwa, x.Adres, x.NIPa, x.WK, x.Indeks, x.Il, x.WartBrutto, x.WartNetto
                  FROM rp_SprzInd(p_DataOd, p_DataDo, p_TypD, p_Uklad, p_Co, p_NrMag, p_WK, p_OdbOd, p_OdbDo, p_PlatOd, p_PlatDo, p_KodOd, p_KodDo, p_NIP, p_Status,
                                       p_Segment, p_Dostawca, p_Akwizytorzy, p_Trasa, p_Region, p_Grupy, p_Maska, p_BezMag,
                                  NULL, NULL, p_Zamiennik, NULL, NULL, p_Indeksy, NULL) x
                 WHERE p_WKOd IS NULL OR cardinality(p_WKOd) = 0 OR EXISTS (
                           SELECT 1 FROM unnest(p_WKOd, p_WKDo) w (lo, hi)
                            WHERE (w.lo IS NULL OR x.WK >= w.lo) AND (w.hi IS NULL OR x.WK <= w.hi))) s
    ),
    m AS (
        SELECT r.* FROM r WHERE Fn_Zest_WRankingu(r.miejsce, CASE WHEN coalesce(p_Uklad, 0) = 0 THEN p_Ilosc END)
    ),
    w AS (
        SELECT m.Symbol, m.Nazwa, m.Adres, m.NIPa, m.WK, ''::varchar AS RW, m.Indeks, ko.Nazwa AS NazwaInd, ko.JM,
               m.Il,
               round(m.Il * CASE WHEN coalesce(ko.JM_ilosc, 0) = 0 THEN 0
                                 ELSE coalesce(ko.JM_sp_przelicznik, 0) / ko.JM_ilosc END, 3) AS Waga,
               m.WartBrutto, m.WartNetto, m.miejsce, 0 AS poziom
          FROM m LEFT JOIN tblKartOp ko ON ko.WK = m.WK AND ko.Indeks = m.Indeks
        UNION ALL
        SELECT m.Symbol, m.Nazwa, m.Adres, m.NIPa, c.WK, '  - '::varchar, c.Indeks, kc.Nazwa, kc.JM,
               m.Il * c.Ilosc,
               round(m.Il * c.Ilosc * CASE WHEN coalesce(kc.JM_ilosc, 0) = 0 THEN 0
                                           ELSE coalesce(kc.JM_sp_przelicznik, 0) / kc.JM_ilosc END, 3),
               round(m.WartBrutto * coalesce(c.ProcentUdzialu, 0) / 100, 2),
               round(m.WartNetto * coalesce(c.ProcentUdzialu, 0) / 100, 2), m.miejsce, 1
          FROM m
          JOIN tslSkladoweIndeksu h ON h.WK = m.WK AND h.Indeks = m.Indeks
          JOIN tslSkladoweIndeksuSzcz c ON c.ID = h.ID
          LEFT JOIN tblKartOp kc ON kc.WK = c.WK AND kc.Indeks = c.Indeks
         WHERE p_Jak = 1
           AND (coalesce(p_Bez, 0) <> 1 OR coalesce(c.ProcentUdzialu, 0) <> 0)
           AND (p_SklOd IS NULL OR cardinality(p_SklOd) = 0 OR EXISTS (
                   SELECT 1 FROM unnest(p_SklOd, p_SklDo) s (lo, hi)
                    WHERE (s.lo IS NULL OR c.WK >= s.lo) AND (s.hi IS NULL OR c.WK <= s.hi)))
    ),
    og AS (SELECT coalesce(sum(m.WartNetto), 0) AS v FROM m)
    SELECT w.Symbol, w.Nazwa, w.Adres, w.NIPa, w.WK, w.RW, w.Indeks, w.NazwaInd, w.JM, w.Il, w.Waga, w.WartBrutto,
           w.WartNetto, CASE WHEN w.Il = 0 THEN 0 ELSE round(w.WartNetto / w.Il, 2) END,
           CASE WHEN og.v = 0 THEN 0 ELSE Fn_ZaokrParzyste(w.WartNetto * 100 / og.v, 2) END, og.v
      FROM w CROSS JOIN og
     ORDER BY w.Nazwa, w.Symbol, w.miejsce, w.poziom, w.WK, w.Indeks;
$$;
