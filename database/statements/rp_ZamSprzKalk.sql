-- Sales and customer orders still to be realised, per main item (and per client or payer with p_Uklad 1 or 2): the
-- period's sales (rp_SprzIndKalk over the sales filters, the best-selling limit applied there), what is left of the
-- orders to be realised in the period (IlO, WartNettoO) and of the other waiting orders (IlP, WartNettoP); with
-- p_Jak 1 each main item is followed by its components (card indexes p_SklOd/p_SklDo, p_Bez 1 without those of no
-- share), their quantities per main item and their share of its values. Document codes filter the sales only; with
-- a best-selling limit the orders keep to the items listed.
CREATE OR REPLACE FUNCTION rp_ZamSprzKalk(p_DataOd date, p_DataDo date, p_Uklad integer, p_NrMag integer,
    p_WK integer, p_OdbOd bigint[], p_OdbDo bigint[], p_PlatOd bigint[], p_PlatDo bigint[], p_KodOd bigint[],
    p_KodDo bigint[], p_NIP text, p_Status text, p_Segment text, p_Dostawca integer, p_Akwizytorzy text[],
    p_Trasa integer, p_Region text, p_Grupy bigint, p_Maska text, p_BezMag bigint[], p_WKOd bigint[],
    p_WKDo bigint[], p_Indeksy text[], p_Ilosc integer, p_Kryterium integer, p_SklOd bigint[], p_SklDo bigint[],
    p_Bez integer, p_Jak integer)
RETURNS TABLE (Symbol varchar, Nazwa varchar, Adres varchar, NIPa varchar, WK smallint, RW varchar, Indeks citext,
               NazwaInd varchar, JM varchar, Il numeric, WartNetto numeric, WartBrutto numeric, IlO numeric,
               WartNettoO numeric, IlP numeric, WartNettoP numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    WITH s AS (
        SELECT x.Symbol, x.Nazwa, x.Adres, x.NIPa, x.WK, x.Indeks, x.Il, x.WartNetto, x.WartBrutto
          FROM rp_SprzIndKalk(0, p_DataOd::timestamp, p_DataDo::timestamp, p_Uklad, 0, p_NrMag, p_WK, p_OdbOd,
                              p_OdbDo, p_PlatOd, p_PlatDo, p_KodOd, p_KodDo, p_NIP, p_Status, p_Segment, p_Dostawca,
                              p_Akwizytorzy, p_Trasa, p_Region, p_Grupy, p_Maska, p_BezMag, p_WKOd, p_WKDo,
                              p_Indeksy, p_Ilosc, p_Kryterium, NULL, NULL, 0, 0, 0) x
    ),
    o AS (
        SELECT g.Symbol, g.Nazwa, g.Adres, g.NIPa, l.WK, l.Indeks, l.DataD BETWEEN p_DataOd AND p_DataDo AS wokr,
               l.Il, l.WartNetto
          FROM Fn_Zest_LinieZamowien(p_NrMag, p_WKOd, p_WKDo, p_Indeksy, p_Grupy, p_OdbOd, p_OdbDo, p_PlatOd,
                                     p_PlatDo, p_NIP, p_Status, p_Segment, p_Akwizytorzy, p_Trasa, p_Region, NULL,
                                     NULL, 0, 0) l
          JOIN tblKartOp ko ON ko.WK = l.WK AND ko.Indeks = l.Indeks
          CROSS JOIN LATERAL Fn_Zest_GrupaKlienta(CASE WHEN p_Uklad IN (1, 2) THEN p_Uklad ELSE 0 END,
                                                   l.IDOdbiorcy, l.IDPlatnika) g
         WHERE (p_WK IS NULL OR l.WK = p_WK)
           AND (p_Maska IS NULL OR l.Indeks LIKE p_Maska::citext)
           AND (p_BezMag IS NULL OR l.NrMag <> ALL (p_BezMag))
           AND (p_Ilosc IS NULL OR coalesce(p_Uklad, 0) IN (1, 2)
                OR EXISTS (SELECT 1 FROM s WHERE s.WK = l.WK AND s.Indeks = l.Indeks))
    ),
    m AS (
        SELECT u.Symbol, u.Nazwa, u.Adres, u.NIPa, u.WK, u.Indeks, sum(u.il) AS il, sum(u.wn) AS wn,
               sum(u.wb) AS wb, sum(u.ilo) AS ilo, sum(u.wno) AS wno, sum(u.ilp) AS ilp, sum(u.wnp) AS wnp
          FROM (SELECT s.Symbol, s.Nazwa, s.Adres, s.NIPa, s.WK, s.Indeks, s.Il AS il, s.WartNetto AS wn,
                       s.WartBrutto AS wb, 0 AS ilo, 0 AS wno, 0 AS ilp, 0 AS wnp FROM s
                UNION ALL
                SELECT o.Symbol, o.Nazwa, o.Adres, o.NIPa, o.WK, o.Indeks, 0, 0, 0,
                       CASE WHEN o.wokr THEN o.Il ELSE 0 END, CASE WHEN o.wokr THEN o.WartNetto ELSE 0 END,
                       CASE WHEN o.wokr THEN 0 ELSE o.Il END, CASE WHEN o.wokr THEN 0 ELSE o.WartNetto END
                  FROM o) u
         GROUP BY u.Symbol, u.Nazwa, u.Adres, u.NIPa, u.WK, u.Indeks
    ),
    w AS (
        SELECT m.Symbol, m.Nazwa, m.Adres, m.NIPa, m.WK AS mwk, m.Indeks AS mind, 0 AS poziom, m.WK, ''::varchar AS rw,
               m.Indeks, m.il, m.wn, m.wb, m.ilo, m.wno, m.ilp, m.wnp
          FROM m
        UNION ALL
        SELECT m.Symbol, m.Nazwa, m.Adres, m.NIPa, m.WK, m.Indeks, 1, c.WK, '  - '::varchar, c.Indeks,
               m.il * c.Ilosc, round(m.wn * c.Udzial / 100, 2), round(m.wb * c.Udzial / 100, 2), m.ilo * c.Ilosc,
               round(m.wno * c.Udzial / 100, 2), m.ilp * c.Ilosc, round(m.wnp * c.Udzial / 100, 2)
          FROM m
          CROSS JOIN LATERAL Fn_Zest_SkladoweIndeksu(m.WK, m.Indeks, p_SklOd, p_SklDo, p_Bez) c
         WHERE p_Jak = 1
    )
    SELECT w.Symbol, w.Nazwa, w.Adres, w.NIPa, w.WK, w.rw, w.Indeks, coalesce(ko.Nazwa, '')::varchar,
           coalesce(ko.JM, '')::varchar, w.il, w.wn, w.wb, w.ilo, w.wno, w.ilp, w.wnp
      FROM w LEFT JOIN tblKartOp ko ON ko.WK = w.WK AND ko.Indeks = w.Indeks
     ORDER BY w.Nazwa, w.Symbol, w.mwk, w.mind, w.poziom, w.WK, w.Indeks;
$$;
