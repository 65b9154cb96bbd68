-- The retail receipts of a sales statement (p_Co 3) in one row of totals.
CREATE OR REPLACE FUNCTION rp_SprzTypFakt(p_TypD integer, p_DataOd timestamp, p_DataDo timestamp, p_Co integer,
    p_NrMag integer, p_WK integer, p_OdbOd bigint[], p_OdbDo bigint[], p_PlatOd bigint[], p_PlatDo bigint[],
    p_KodOd bigint[], p_KodDo bigint[], p_NIP text, p_Status text, p_Segment text, p_Dostawca integer,
    p_Akwizytorzy text[], p_Trasa integer, p_Region text, p_Grupy bigint, p_Maska text, p_BezMag bigint[])
RETURNS TABLE (WartBrutto numeric, WartNetto numeric, WartZakupu numeric, WartUpustu numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    SELECT coalesce(sum(p.WartBrutto), 0), coalesce(sum(p.WartNetto), 0), coalesce(sum(p.WartZakupu), 0),
           coalesce(sum(p.WartUpustu), 0)
      FROM Fn_Zest_PozycjeSprzedazy(p_TypD, p_DataOd, p_DataDo, p_Co, p_NrMag, p_WK, p_OdbOd, p_OdbDo, p_PlatOd, p_PlatDo, p_KodOd, p_KodDo, p_NIP, p_Status,
                                       p_Segment, p_Dostawca, p_Akwizytorzy, p_Trasa, p_Region, p_Grupy, p_Maska, p_BezMag) p;
$$;
