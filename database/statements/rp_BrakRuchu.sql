-- "Wykaz indeksów nie wykazujących ruchu": the deliveries of a warehouse in stock at the end of a day whose last
-- movement (leaving out documents of the given codes) lies between p_M_od and p_M_do whole months before that day,
-- with their share of the warehouse's stock value in per cent.
CREATE OR REPLACE FUNCTION rp_BrakRuchu(p_StanNa date, p_NrMag integer, p_M_od integer, p_M_do integer,
                                        p_WK integer, p_As integer, p_PominKodyDok integer[])
RETURNS TABLE (WK smallint, Indeks citext, Nazwa varchar, Jm varchar, DataDostawy date, Cena numeric,
               Ilosc numeric, Wartosc numeric, Pr numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_StanNa);
    WITH s AS (SELECT * FROM Fn_Zest_StanDostaw(p_StanNa, p_NrMag, p_WK, p_As, NULL)),
         t AS (SELECT sum(s.Wartosc) AS w FROM s),
         r AS (SELECT s.*, (SELECT max(a.Data) FROM tblDokTransSzczDostawy a
                              JOIN tblDokTransSzcz l ON l.UID = a.UID_Linii
                              JOIN tblDokTrans h ON h.UID = l.UID_MainTab
                             WHERE a.UID_Dostawy = s.UID_Dostawy AND a.Data <= p_StanNa
                               AND NOT (h.KodDok = ANY (coalesce(p_PominKodyDok, '{}')))) AS ostatni
                 FROM s)
    SELECT r.WK, r.Indeks, r.Nazwa, r.Jm, r.DataDostawy, r.CenaZak, r.Ilosc, r.Wartosc,
           CASE WHEN t.w <> 0 THEN Fn_ZaokrParzyste(100 * r.Wartosc / t.w, 2) ELSE 0 END
      FROM r CROSS JOIN t
     WHERE coalesce(r.ostatni, r.DataDostawy) <= (p_StanNa - make_interval(months => coalesce(p_M_od, 0)))::date
       AND coalesce(r.ostatni, r.DataDostawy) > (p_StanNa - make_interval(months => coalesce(p_M_do, 0) + 1))::date
     ORDER BY r.WK, r.Indeks, r.DataDostawy, r.UID_Dostawy;
$$;
