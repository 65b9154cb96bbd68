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
    SELECT g.Symbol, g.Nazwa, g.Adres, g.NIPa, coalesce(s.AsortNamePath, '')::varchar,
           coalesce(s.Nazwa, '')::varchar, p.Asortyment, sum(p.WartBrutto), sum(p.WartNetto), sum(p.WartZakupu),
           sum(p.Ilosc), sum(CASE WHEN lower(p.JM) = 'kg' THEN p.Ilosc ELSE p.Waga END),
           sum(CASE WHEN lower(p.JM) = 'szt' THEN p.Ilosc ELSE 0 END)
      FROM Fn_Zest_PozycjeSprzedazy(0, p_DataOd, p_DataDo, p_Co, p_NrMag, p_WK, p_OdbOd, p_OdbDo, p_PlatOd, p_PlatDo, p_KodOd, p_KodDo, p_NIP, p_Status,
                                       p_Segment, p_Dostawca, p_Akwizytorzy, p_Trasa, p_Region, p_Grupy, p_Maska, p_BezMag) p
      CROSS JOIN LATERAL Fn_Zest_GrupaKlienta(p_Uklad, p.IDOdbiorcy, p.IDPlatnika) g
      LEFT JOIN tslAsortyment s ON s.Asortyment = p.Asortyment
     GROUP BY g.Symbol, g.Nazwa, g.Adres, g.NIPa, s.AsortNamePath, s.Nazwa, p.Asortyment
     ORDER BY g.Nazwa, g.Symbol, s.AsortNamePath, s.Nazwa, p.Asortyment;
$$;
