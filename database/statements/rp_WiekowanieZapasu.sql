-- "Wiekowanie zapasu": each item's stock at the end of a day split by the age of its deliveries: up to 30 days,
-- 31 to 60, 61 to 90 and over 90, in quantity and value.
CREATE OR REPLACE FUNCTION rp_WiekowanieZapasu(p_NrMag integer, p_WK integer, p_NaDzien date)
RETURNS TABLE (WK smallint, Indeks citext, Nazwa varchar, Jm varchar, Do30 numeric, Do60 numeric, Do90 numeric,
               Pow90 numeric, WartDo30 numeric, WartDo60 numeric, WartDo90 numeric, WartPow90 numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_NaDzien);
    SELECT s.WK, s.Indeks, min(s.Nazwa)::varchar, min(s.Jm)::varchar,
           coalesce(sum(s.Ilosc) FILTER (WHERE p_NaDzien - s.DataDostawy <= 30), 0),
           coalesce(sum(s.Ilosc) FILTER (WHERE p_NaDzien - s.DataDostawy BETWEEN 31 AND 60), 0),
           coalesce(sum(s.Ilosc) FILTER (WHERE p_NaDzien - s.DataDostawy BETWEEN 61 AND 90), 0),
           coalesce(sum(s.Ilosc) FILTER (WHERE p_NaDzien - s.DataDostawy > 90), 0),
           coalesce(sum(s.Wartosc) FILTER (WHERE p_NaDzien - s.DataDostawy <= 30), 0),
           coalesce(sum(s.Wartosc) FILTER (WHERE p_NaDzien - s.DataDostawy BETWEEN 31 AND 60), 0),
           coalesce(sum(s.Wartosc) FILTER (WHERE p_NaDzien - s.DataDostawy BETWEEN 61 AND 90), 0),
           coalesce(sum(s.Wartosc) FILTER (WHERE p_NaDzien - s.DataDostawy > 90), 0)
      FROM Fn_Zest_StanDostaw(p_NaDzien, p_NrMag, p_WK, NULL, NULL) s
     GROUP BY s.WK, s.Indeks
     ORDER BY s.WK, s.Indeks;
$$;
