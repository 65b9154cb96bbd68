-- The sales document list's totals by VAT rate.
CREATE OR REPLACE FUNCTION rp_SprzFaktVAT(p_TypD integer, p_DataOd timestamp, p_DataDo timestamp, p_Co integer,
    p_NrMag integer, p_WK integer, p_OdbOd bigint[], p_OdbDo bigint[], p_PlatOd bigint[], p_PlatDo bigint[],
    p_KodOd bigint[], p_KodDo bigint[], p_NIP text, p_Status text, p_Segment text, p_Dostawca integer,
    p_Akwizytorzy text[], p_Trasa integer, p_Region text, p_Grupy bigint, p_Maska text, p_BezMag bigint[])
RETURNS TABLE (VAT varchar, WartBrutto numeric, WartNetto numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    SELECT * FROM rp_SprzVAT(p_TypD, p_DataOd, p_DataDo, p_Co, p_NrMag, p_WK, p_OdbOd, p_OdbDo, p_PlatOd, p_PlatDo, p_KodOd, p_KodDo, p_NIP, p_Status,
                                       p_Segment, p_Dostawca, p_Akwizytorzy, p_Trasa, p_Region, p_Grupy, p_Maska, p_BezMag);
$$;
