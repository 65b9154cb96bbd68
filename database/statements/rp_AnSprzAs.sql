-- Sales of one month in its four weeks (days 1-7, 8-14, 15-21, 22 to the month's end): quantity and net value per
-- assortment group (p_Co 1) or per item within its group (p_Co 0), with the month's totals and average price.
CREATE OR REPLACE FUNCTION rp_AnSprzAs(p_Rok integer, p_Mm integer, p_NrMag integer, p_WK integer, p_As integer,
    p_IDOdbiorcy integer, p_Co integer)
RETURNS TABLE (Gl varchar, WK integer, Indeks varchar, Odbiorca varchar, Symbol varchar, Ilosc1 numeric,
               Ilosc2 numeric, Ilosc3 numeric, Ilosc4 numeric, Ilosc numeric, Wartosc1 numeric, Wartosc2 numeric,
               Wartosc3 numeric, Wartosc4 numeric, Wartosc numeric, SrCena numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    WITH l AS (
        SELECT p.Asortyment, CASE WHEN coalesce(p_Co, 1) = 0 THEN p.WK ELSE NULL END AS wk,
               CASE WHEN coalesce(p_Co, 1) = 0 THEN p.Indeks::text ELSE '' END AS indeks,
               CASE WHEN coalesce(p_Co, 1) = 0 THEN p.NazwaInd::text ELSE '' END AS nazwa,
               least(4, (extract(day FROM p.DataWystawienia)::integer - 1) / 7 + 1) AS t, p.Ilosc, p.WartNetto
          FROM Fn_Zest_PozycjeSprzedazy(0, make_date(p_Rok, p_Mm, 1),
                                        (make_date(p_Rok, p_Mm, 1) + interval '1 month - 1 day')::timestamp, 0,
                                        p_NrMag, p_WK, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
                                        NULL, NULL, NULL, NULL, NULL, NULL) p
         WHERE (p_As IS NULL OR p.Asortyment = p_As)
           AND (p_IDOdbiorcy IS NULL OR p.IDOdbiorcy = p_IDOdbiorcy)
    ),
    s AS (
        SELECT l.Asortyment, l.wk, l.indeks, min(l.nazwa) AS nazwa,
               sum(l.Ilosc) FILTER (WHERE l.t = 1) AS i1, sum(l.Ilosc) FILTER (WHERE l.t = 2) AS i2,
               sum(l.Ilosc) FILTER (WHERE l.t = 3) AS i3, sum(l.Ilosc) FILTER (WHERE l.t = 4) AS i4,
               sum(l.Ilosc) AS il,
               sum(l.WartNetto) FILTER (WHERE l.t = 1) AS w1, sum(l.WartNetto) FILTER (WHERE l.t = 2) AS w2,
               sum(l.WartNetto) FILTER (WHERE l.t = 3) AS w3, sum(l.WartNetto) FILTER (WHERE l.t = 4) AS w4,
               sum(l.WartNetto) AS w
          FROM l GROUP BY l.Asortyment, l.wk, l.indeks
    )
    SELECT s.Asortyment::varchar, s.wk::integer, s.indeks::varchar, coalesce(p_IDOdbiorcy::text, '')::varchar,
           (CASE WHEN coalesce(p_Co, 1) = 0 THEN s.indeks || '  ' || s.nazwa
                 ELSE coalesce(a.AsortNamePath, '') || coalesce(a.Nazwa, '') END)::varchar,
           coalesce(s.i1, 0), coalesce(s.i2, 0), coalesce(s.i3, 0), coalesce(s.i4, 0), s.il,
           coalesce(s.w1, 0), coalesce(s.w2, 0), coalesce(s.w3, 0), coalesce(s.w4, 0), s.w,
           CASE WHEN s.il = 0 THEN 0 ELSE round(s.w / s.il, 2) END
      FROM s
      LEFT JOIN tslAsortyment a ON a.Asortyment = s.Asortyment
     ORDER BY a.AsortNamePath::text COLLATE "C", a.Nazwa::text COLLATE "C", s.Asortyment, s.indeks COLLATE "C";
$$;
