-- Sales by payment method and document type: gross, net, cost at stock prices and discount given.
CREATE OR REPLACE FUNCTION rp_SprzSposobZaplaty(p_DataOd timestamp, p_DataDo timestamp, p_NrMag integer,
    p_WK integer, p_OdbOd bigint[], p_OdbDo bigint[], p_PlatOd bigint[], p_PlatDo bigint[], p_KodOd bigint[],
    p_KodDo bigint[], p_NIP text, p_Status text, p_Segment text, p_Dostawca integer, p_Akwizytorzy text[],
    p_Trasa integer, p_Region text, p_Grupy bigint, p_Maska text, p_BezMag bigint[])
RETURNS TABLE (SposobZaplaty varchar, Typ varchar, WartBrutto numeric, WartNetto numeric, WartZakupu numeric,
               WartUpustu numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    SELECT p.SposobZaplaty, p.Typ, sum(p.WartBrutto), sum(p.WartNetto), sum(p.WartZakupu), sum(p.WartUpustu)
      FROM Fn_Zest_PozycjeSprzedazy(0, p_DataOd, p_DataDo, 0, p_NrMag, p_WK, p_OdbOd, p_OdbDo, p_PlatOd, p_PlatDo,
                                    p_KodOd, p_KodDo, p_NIP, p_Status, p_Segment, p_Dostawca, p_Akwizytorzy, p_Trasa,
                                    p_Region, p_Grupy, p_Maska, p_BezMag) p
     GROUP BY p.SposobZaplaty::text COLLATE "C", p.SposobZaplaty, p.Typ::text COLLATE "C", p.Typ
     ORDER BY p.SposobZaplaty::text COLLATE "C", p.Typ::text COLLATE "C";
$$;
