-- Sales by assortment with quantities: in the items' units, in kilograms (the units' weights) and in pieces.
CREATE OR REPLACE FUNCTION rp_SprzAsort1(p_DataOd timestamp, p_DataDo timestamp, p_Uklad integer, p_Co integer,
    p_NrMag integer, p_WK integer, p_OdbOd bigint[], p_OdbDo bigint[], p_PlatOd bigint[], p_PlatDo bigint[],
    p_KodOd bigint[], p_KodDo bigint[], p_NIP text, p_Status text, p_Segment text, p_Dostawca integer,
    p_Akwizytorzy text[], p_Trasa integer, p_Region text, p_Grupy bigint, p_Maska text, p_BezMag bigint[])
RETURNS TABLE (Symbol varchar, Nazwa varchar, Adres varchar, NIPa varchar, AsortNamePath varchar,
               AsortymentNazwa varchar, Asortyment integer, WartBrutto numeric, WartNetto numeric, WartZakupu numeric,
               Ilosc numeric, IloscKg numeric, IloscSzt numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    SELECT g.Symbol, g.Nazwa, g.Adres, g.NIPa, coalesce(s.AsortNamePath, '')::varchar,
           coalesce(s.Nazwa, '')::varchar, x.Asortyment, x.b, x.n, x.z, x.il, x.kg, x.szt
      FROM (SELECT CASE p_Uklad WHEN 1 THEN p.IDOdbiorcy WHEN 2 THEN p.IDPlatnika END AS gid, p.Asortyment,
                   sum(p.WartBrutto) AS b, sum(p.WartNetto) AS n, sum(p.WartZakupu) AS z, sum(p.Ilosc) AS il,
                   sum(CASE WHEN lower(p.JM) = 'kg' THEN p.Ilosc ELSE p.Waga END) AS kg,
                   sum(CASE WHEN lower(p.JM) = 'szt' THEN p.Ilosc ELSE 0 END) AS szt
              FROM Fn_Zest_PozycjeSprzedazy(0, p_DataOd, p_DataDo, p_Co, p_NrMag, p_WK, p_OdbOd, p_OdbDo, p_PlatOd, p_PlatDo, p_KodOd, p_KodDo, p_NIP, p_Status,
                                       p_Segment, p_Dostawca, p_Akwizytorzy, p_Trasa, p_Region, p_Grupy, p_Maska, p_BezMag) p
             GROUP BY 1, 2) x
      CROSS JOIN LATERAL Fn_Zest_GrupaKlienta(p_Uklad, x.gid, x.gid) g
      LEFT JOIN tslAsortyment s ON s.Asortyment = x.Asortyment
     ORDER BY g.Nazwa, g.Symbol, s.AsortNamePath, s.Nazwa, x.Asortyment;
$$;
