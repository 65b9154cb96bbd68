-- Sales by assortment: per client or payer (p_Uklad 1, 2) and assortment branch, the sale values, the cost at
-- stock prices and the discount given.
CREATE OR REPLACE FUNCTION rp_SprzAsort(p_TypD integer, p_DataOd timestamp, p_DataDo timestamp, p_Uklad integer,
    p_Co integer, p_NrMag integer, p_WK integer, p_OdbOd bigint[], p_OdbDo bigint[], p_PlatOd bigint[], p_PlatDo bigint[],
    p_KodOd bigint[], p_KodDo bigint[], p_NIP text, p_Status text, p_Segment text, p_Dostawca integer,
    p_Akwizytorzy text[], p_Trasa integer, p_Region text, p_Grupy bigint, p_Maska text, p_BezMag bigint[])
RETURNS TABLE (Symbol varchar, Nazwa varchar, Adres varchar, NIPa varchar, AsortNamePath varchar,
               AsortymentNazwa varchar, Asortyment integer, WartBrutto numeric, WartNetto numeric, WartZakupu numeric,
               WartUpustu numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    -- Summed first (the lines' shares summed where they are reckoned); the group's client is named once per row of
    -- the result.
    SELECT g.Symbol, g.Nazwa, g.Adres, g.NIPa, coalesce(s.AsortNamePath, '')::varchar,
           coalesce(s.Nazwa, '')::varchar, x.Asortyment, x.WartBrutto, x.WartNetto, x.WartZakupu, x.WartUpustu
      FROM (SELECT CASE p_Uklad WHEN 1 THEN p.IDOdbiorcy WHEN 2 THEN p.IDPlatnika END AS gid, p.Asortyment,
                   sum(p.WartBrutto) AS WartBrutto, sum(p.WartNetto) AS WartNetto, sum(p.WartZakupu) AS WartZakupu,
                   sum(p.WartUpustu) AS WartUpustu
              FROM Fn_Zest_PozycjeSprzedazySumy(p_TypD, p_DataOd, p_DataDo, p_Co, p_NrMag, p_WK, p_OdbOd, p_OdbDo,
                       p_PlatOd, p_PlatDo, p_KodOd, p_KodDo, p_NIP, p_Status, p_Segment, p_Dostawca, p_Akwizytorzy,
                       p_Trasa, p_Region, p_Grupy, p_Maska, p_BezMag, true) p
             GROUP BY 1, 2) x
      CROSS JOIN LATERAL Fn_Zest_GrupaKlienta(p_Uklad, x.gid, x.gid) g
      LEFT JOIN tslAsortyment s ON s.Asortyment = x.Asortyment
     ORDER BY g.Nazwa, g.Symbol, s.AsortNamePath, s.Nazwa, x.Asortyment;
$$;
