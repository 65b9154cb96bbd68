-- "Wykaz indeksów nie wykazujących ruchu": the deliveries of a warehouse in stock at the end of a day whose last
-- movement (leaving out documents of the given codes) lies between p_M_od and p_M_do whole months before that day,
-- with their share of the warehouse's stock value in per cent.
CREATE OR REPLACE FUNCTION rp_BrakRuchu(p_StanNa date, p_NrMag integer, p_M_od integer, p_M_do integer,
                                        p_WK integer, p_As integer, p_PominKodyDok integer[])
RETURNS TABLE (WK smallint, Indeks citext, Nazwa varchar, Jm varchar, DataDostawy date, Cena numeric,
               Ilosc numeric, Wartosc numeric, Pr numeric)
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
-- Planned for each call with its own values, so that the deliveries' movements are met by hashing and not by two
-- index probes for each of a year's allocation rows.
SET plan_cache_mode = force_custom_plan
AS $$
#variable_conflict use_column
BEGIN
    PERFORM Fn_Zest_SprawdzDaty(p_StanNa);
    RETURN QUERY
    WITH s AS (SELECT * FROM Fn_Zest_StanDostaw(p_StanNa, p_NrMag, p_WK, p_As, NULL)),
         t AS (SELECT sum(s.Wartosc) AS w FROM s),
         -- Each delivery's last movement, found once for all of them in one pass over their allocation rows, and
         -- not looked up again for each test of it. The rows meet their deliveries and lines by the keys' bytes, as
         -- the engine wrote them from the delivery and the line: folding the letter case costs more than the rest.
         o AS (SELECT a.UID_Dostawy::text COLLATE "C" AS u, max(a.Data) AS ostatni
                 FROM tblDokTransSzczDostawy a
                 JOIN tblDokTransSzcz l ON (l.UID::text COLLATE "C") = a.LiniaC
                 JOIN tblDokTrans h ON h.UID = l.UID_MainTab
                WHERE (a.UID_Dostawy::text COLLATE "C") IN (SELECT s.UID_Dostawy::text COLLATE "C" FROM s)
                  AND a.Data <= p_StanNa AND NOT (h.KodDok = ANY (coalesce(p_PominKodyDok, '{}')))
                GROUP BY 1),
         r AS (SELECT s.*, coalesce(o.ostatni, s.DataDostawy) AS ostatni
                 FROM s LEFT JOIN o ON o.u = (s.UID_Dostawy::text COLLATE "C"))
    SELECT r.WK, r.Indeks, r.Nazwa, r.Jm, r.DataDostawy, r.CenaZak, r.Ilosc, r.Wartosc,
           CASE WHEN t.w <> 0 THEN Fn_ZaokrParzyste(100 * r.Wartosc / t.w, 2) ELSE 0 END
      FROM r CROSS JOIN t
     WHERE r.ostatni <= (p_StanNa - make_interval(months => coalesce(p_M_od, 0)))::date
       AND r.ostatni > (p_StanNa - make_interval(months => coalesce(p_M_do, 0) + 1))::date
     ORDER BY r.WK, r.Indeks, r.DataDostawy, r.UID_Dostawy;
END;
$$;
