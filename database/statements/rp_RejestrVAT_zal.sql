-- A register's totals by VAT rate: the sums of its documents' totals of each rate, so that they equal the detailed
-- register's rows; for the advance-settlement register (p_Co1 4) also the settled advances' totals.
CREATE OR REPLACE FUNCTION rp_RejestrVAT_zal(p_DataOd timestamp, p_DataDo timestamp, p_NrMag integer, p_Co text,
                                             p_Co1 integer, p_TypD integer)
RETURNS TABLE (VAT varchar, Netto numeric, Brutto numeric, ZalNetto numeric, ZalBrutto numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    WITH d AS (SELECT x.UID FROM Fn_Zest_DokumentyRejestru(p_DataOd, p_DataDo, p_NrMag, p_Co, p_Co1, p_TypD) x),
    s AS (SELECT * FROM Fn_Zest_SumyDokSprzedazy((SELECT array_agg(d.UID) FROM d))),
    z AS (SELECT z.UID_DokSprz, z.UID_DokSprzItem FROM tblRozliczenieZaliczek z JOIN d ON d.UID = z.UID_DokSprz
           WHERE p_Co1 = 4),
    a AS (SELECT * FROM Fn_Zest_SumyDokSprzedazy((SELECT array_agg(DISTINCT z.UID_DokSprzItem) FROM z))),
    za AS (SELECT z.UID_DokSprz, a.VAT, sum(a.WartoscNetto) AS n, sum(a.WartoscBrutto) AS b
             FROM z JOIN a ON a.UID = z.UID_DokSprzItem GROUP BY z.UID_DokSprz, a.VAT)
    SELECT s.VAT, sum(s.WartoscNetto), sum(s.WartoscBrutto), coalesce(sum(za.n), 0), coalesce(sum(za.b), 0)
      FROM s LEFT JOIN za ON za.UID_DokSprz = s.UID AND za.VAT = s.VAT
     GROUP BY s.VAT
     ORDER BY (trim(s.VAT) ~ '^[0-9]+([.,][0-9]+)?$') DESC, Fn_StawkaVAT(s.VAT) DESC, s.VAT;
$$;
