-- Overdue receivables and payables as of a day by client, side by side: each document as a receivable (Nal) or a
-- payable (Zob); SaNal and SaZob carry the same amounts for the client's balance.
CREATE OR REPLACE FUNCTION rp_ZestNalZobPrzet(p_WMag integer, p_Data timestamp, p_IDOdbiorcy integer,
    p_PowDni integer, p_Akwizytorzy text[], p_Trasa integer, p_Co1 integer, p_FK integer, p_JK integer,
    p_RokObr text)
RETURNS TABLE (Odb integer, NazwaOdb varchar, NIP varchar, Faktura varchar, DataWystawienia timestamp,
               TerminZaplaty timestamp, PrzetDni integer, Nal numeric, Zob numeric, SaNal numeric, SaZob numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_Data);
    SELECT x.Odb, x.NazwaOdb, x.NIP, x.Faktura, x.DataWystawienia, x.TerminZaplaty, x.PrzetDni, x.Nal, x.Zob,
           x.Nal, x.Zob
      FROM (SELECT n.Odb, n.NazwaOdb, n.NIP, n.NrFaktury AS Faktura, n.DataWystawienia, n.TerminZaplaty,
                   n.PoTerminie AS PrzetDni, n.PozDoZaplaty AS Nal, 0::numeric AS Zob
              FROM rp_ZestNalPrzetFK1(p_WMag, p_Data, p_IDOdbiorcy, p_PowDni, p_Akwizytorzy, p_Trasa, 0, p_Co1,
                                      p_FK, p_JK, p_RokObr, NULL, NULL) n
            UNION ALL
            SELECT z.Odb, z.NazwaOdb, z.NIP, z.NrFaktury, z.DataWystawienia, z.TerminZaplaty, z.PoTerminie, 0,
                   z.PozDoZaplaty
              FROM rp_ZestZobPrzet(p_WMag, p_Data, p_IDOdbiorcy, p_PowDni, p_Akwizytorzy, p_Trasa, p_Co1) z) x
     ORDER BY x.NazwaOdb::text COLLATE "C", x.Odb, x.TerminZaplaty, x.Faktura::text COLLATE "C";
$$;
