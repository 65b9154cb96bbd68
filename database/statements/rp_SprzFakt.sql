-- The sales document list: one row per document (per client or payer when grouped), its values at sale and stock
-- prices and the discount given.
CREATE OR REPLACE FUNCTION rp_SprzFakt(p_TypD integer, p_DataOd timestamp, p_DataDo timestamp, p_Uklad integer,
    p_Co integer, p_NrMag integer, p_WK integer, p_OdbOd bigint[], p_OdbDo bigint[], p_PlatOd bigint[], p_PlatDo bigint[],
    p_KodOd bigint[], p_KodDo bigint[], p_NIP text, p_Status text, p_Segment text, p_Dostawca integer,
    p_Akwizytorzy text[], p_Trasa integer, p_Region text, p_Grupy bigint, p_Maska text, p_BezMag bigint[])
RETURNS TABLE (Symbol varchar, Nazwa varchar, Adres varchar, NIPa varchar, IDOdbiorcy integer, NrFaktury varchar,
               DataSprzedazy timestamp, TerminZaplaty timestamp, Dni integer, WartBrutto numeric, WartNetto numeric,
               WartZakupu numeric, WartUpustu numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    SELECT g.Symbol, g.Nazwa, g.Adres, g.NIPa, x.IDOdbiorcy, x.NrFaktury, x.DataSprzedazy, x.TerminZaplaty,
           (x.TerminZaplaty::date - x.DataSprzedazy::date), x.b, x.n, x.z, x.u
      FROM (SELECT CASE p_Uklad WHEN 1 THEN p.IDOdbiorcy WHEN 2 THEN p.IDPlatnika END AS gid, p.UID, p.IDOdbiorcy,
                   p.NrFaktury, p.DataWystawienia, p.DataSprzedazy, p.TerminZaplaty, sum(p.WartBrutto) AS b,
                   sum(p.WartNetto) AS n, sum(p.WartZakupu) AS z, sum(p.WartUpustu) AS u
              FROM Fn_Zest_PozycjeSprzedazy(p_TypD, p_DataOd, p_DataDo, p_Co, p_NrMag, p_WK, p_OdbOd, p_OdbDo, p_PlatOd, p_PlatDo, p_KodOd, p_KodDo, p_NIP, p_Status,
                                       p_Segment, p_Dostawca, p_Akwizytorzy, p_Trasa, p_Region, p_Grupy, p_Maska, p_BezMag) p
             GROUP BY 1, 2, 3, 4, 5, 6, 7) x
      CROSS JOIN LATERAL Fn_Zest_GrupaKlienta(p_Uklad, x.gid, x.gid) g
     ORDER BY g.Nazwa, g.Symbol, x.DataWystawienia, x.NrFaktury, x.UID;
$$;
