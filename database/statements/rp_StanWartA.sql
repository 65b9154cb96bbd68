-- "Stan wartościowy magazynu": each item's stock value at the end of the day before the month began and at the
-- end of the day, as the engine's own stock function gives them, with the item's assortment.
CREATE OR REPLACE FUNCTION rp_StanWartA(p_WData date, p_NrMag integer, p_WK integer, p_Grupy bigint)
RETURNS TABLE (Asortyment integer, AsortNamePath varchar, AsortymentNazwa varchar, WK smallint, Indeks citext,
               WartZakP numeric, WartZakK numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_WData);
    SELECT k.Asortyment, coalesce(s.AsortNamePath, k.AsortNamePath)::varchar,
           coalesce(s.Nazwa, k.AsortymentNazwa)::varchar, k.WK, k.Indeks, coalesce(sum(x.p), 0), coalesce(sum(x.k), 0)
      FROM (SELECT a.WK, a.Indeks, a.Wartosc AS p, 0::numeric AS k
              FROM Fn_StanMagazynuNaDzien(p_NrMag, (date_trunc('month', p_WData)::date - 1)) a
            UNION ALL
            SELECT b.WK, b.Indeks, 0, b.Wartosc FROM Fn_StanMagazynuNaDzien(p_NrMag, p_WData) b) x
      JOIN tblKartOp k ON k.WK = x.WK AND k.Indeks = x.Indeks
      LEFT JOIN tslAsortyment s ON s.Asortyment = k.Asortyment
     WHERE (p_WK IS NULL OR p_WK = 0 OR k.WK = p_WK)
       AND (p_Grupy IS NULL OR p_Grupy = 0 OR (coalesce(k.Grupy, 0) & p_Grupy) <> 0)
     GROUP BY k.Asortyment, s.AsortNamePath, k.AsortNamePath, s.Nazwa, k.AsortymentNazwa, k.WK, k.Indeks
     ORDER BY 2, 3, 1, k.WK, k.Indeks;
$$;
