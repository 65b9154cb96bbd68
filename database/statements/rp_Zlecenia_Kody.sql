-- The settlement of production orders by document code: per order and item, what the period's documents under the
-- order received (I1) and issued (I2), and how much of each went through each of the first seven codes of the
-- selection (I3 to I9, their captions in N3 to N9); W1 to W9 the same at the stock value the engine booked. The order
-- number and the item come as LIKE patterns; the codes as ranges (two arrays of ends; NULL: every code).
CREATE OR REPLACE FUNCTION rp_Zlecenia_Kody(p_DataOd date, p_DataDo date, p_Zlecenie text, p_NrMag integer,
    p_Indeks text, p_Wk integer, p_KodOd bigint[], p_KodDo bigint[], p_IDOdbiorcy integer)
RETURNS TABLE (NrZlecenia varchar, Nazwa varchar, WK smallint, Indeks citext, Jm varchar,
               I1 numeric, I2 numeric, I3 numeric, I4 numeric, I5 numeric, I6 numeric, I7 numeric, I8 numeric,
               I9 numeric, W1 numeric, W2 numeric, W3 numeric, W4 numeric, W5 numeric, W6 numeric, W7 numeric,
               W8 numeric, W9 numeric, N3 varchar, N4 varchar, N5 varchar, N6 varchar, N7 varchar, N8 varchar,
               N9 varchar)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    WITH l AS (
        SELECT coalesce(s.NrZlecenia, h.NrZlecenia)::varchar AS nr, h.KodDok, kd.Symbol, kd.Rodzaj, s.UID AS luid,
               s.WK, s.Indeks, s.WskaznikZmiany * s.IloscBrutto AS il
          FROM tblDokTrans h
          JOIN tslKodyDok kd ON kd.Nr_Mag = h.Nr_Mag AND kd.KodDok = h.KodDok
          JOIN tblDokTransSzcz s ON s.UID_MainTab = h.UID
         WHERE h.Data_wystawienia >= p_DataOd AND h.Data_wystawienia < p_DataDo + 1
           AND coalesce(s.NrZlecenia, h.NrZlecenia, '') <> ''
           AND (coalesce(p_Zlecenie, '') = '' OR coalesce(s.NrZlecenia, h.NrZlecenia) ILIKE p_Zlecenie)
           AND (coalesce(p_Indeks, '') = '' OR s.Indeks::text ILIKE p_Indeks)
           AND (p_NrMag IS NULL OR h.Nr_Mag = p_NrMag)
           AND (h.Nr_Mag IS NULL OR h.Nr_Mag IN (SELECT unnest(Fn_MagazynyUzytkownika())))
           AND (p_Wk IS NULL OR s.WK = p_Wk)
           AND (p_KodOd IS NULL OR cardinality(p_KodOd) = 0 OR EXISTS (
                   SELECT 1 FROM unnest(p_KodOd, p_KodDo) r (lo, hi)
                    WHERE (r.lo IS NULL OR h.KodDok >= r.lo) AND (r.hi IS NULL OR h.KodDok <= r.hi)))
    ),
    o AS (
        SELECT l.*, z.Nazwa::varchar AS nazwa,
               round(coalesce((SELECT abs(sum(a.Ilosc * a.CenaZakupu)) FROM tblDokTransSzczDostawy a
                                WHERE a.LiniaC = l.luid::text), 0), 2) AS w
          FROM l LEFT JOIN tslNryZlecen z ON z.NrZlecenia = l.nr::citext
         WHERE p_IDOdbiorcy IS NULL OR z.IDOdbiorcy = p_IDOdbiorcy
    ),
    k AS (
        SELECT c.KodDok, c.caption, row_number() OVER (ORDER BY c.KodDok) + 2 AS col
          FROM (SELECT DISTINCT o.KodDok, (o.KodDok::text || ' ' || coalesce(o.Symbol, ''))::varchar AS caption
                  FROM o) c
         ORDER BY c.KodDok LIMIT 7
    ),
    n AS (SELECT max(k.caption) FILTER (WHERE k.col = 3) AS n3, max(k.caption) FILTER (WHERE k.col = 4) AS n4,
                 max(k.caption) FILTER (WHERE k.col = 5) AS n5, max(k.caption) FILTER (WHERE k.col = 6) AS n6,
                 max(k.caption) FILTER (WHERE k.col = 7) AS n7, max(k.caption) FILTER (WHERE k.col = 8) AS n8,
                 max(k.caption) FILTER (WHERE k.col = 9) AS n9 FROM k)
    SELECT o.nr, coalesce(o.nazwa, '')::varchar, o.WK, o.Indeks, coalesce(ko.JM, '')::varchar,
           coalesce(sum(o.il) FILTER (WHERE o.Rodzaj = 1), 0), coalesce(sum(o.il) FILTER (WHERE o.Rodzaj <> 1), 0),
           coalesce(sum(o.il) FILTER (WHERE k.col = 3), 0), coalesce(sum(o.il) FILTER (WHERE k.col = 4), 0),
           coalesce(sum(o.il) FILTER (WHERE k.col = 5), 0), coalesce(sum(o.il) FILTER (WHERE k.col = 6), 0),
           coalesce(sum(o.il) FILTER (WHERE k.col = 7), 0), coalesce(sum(o.il) FILTER (WHERE k.col = 8), 0),
           coalesce(sum(o.il) FILTER (WHERE k.col = 9), 0),
           coalesce(sum(o.w) FILTER (WHERE o.Rodzaj = 1), 0), coalesce(sum(o.w) FILTER (WHERE o.Rodzaj <> 1), 0),
           coalesce(sum(o.w) FILTER (WHERE k.col = 3), 0), coalesce(sum(o.w) FILTER (WHERE k.col = 4), 0),
           coalesce(sum(o.w) FILTER (WHERE k.col = 5), 0), coalesce(sum(o.w) FILTER (WHERE k.col = 6), 0),
           coalesce(sum(o.w) FILTER (WHERE k.col = 7), 0), coalesce(sum(o.w) FILTER (WHERE k.col = 8), 0),
           coalesce(sum(o.w) FILTER (WHERE k.col = 9), 0),
           min(n.n3), min(n.n4), min(n.n5), min(n.n6), min(n.n7), min(n.n8), min(n.n9)
      FROM o
      LEFT JOIN k ON k.KodDok = o.KodDok
      LEFT JOIN tblKartOp ko ON ko.WK = o.WK AND ko.Indeks = o.Indeks
      CROSS JOIN n
     GROUP BY o.nr, o.nazwa, o.WK, o.Indeks, ko.JM
     ORDER BY o.nr, o.WK, o.Indeks;
$$;
