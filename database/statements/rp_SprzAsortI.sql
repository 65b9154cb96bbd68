-- Sales by assortment with the quantities in kilograms and in the items' stock units, over the same lines and
-- filters as rp_SprzAsort1.
CREATE OR REPLACE FUNCTION rp_SprzAsortI(p_DataOd timestamp, p_DataDo timestamp, p_Uklad integer, p_Co integer,
    p_NrMag integer, p_WK integer, p_OdbOd bigint[], p_OdbDo bigint[], p_PlatOd bigint[], p_PlatDo bigint[],
    p_KodOd bigint[], p_KodDo bigint[], p_NIP text, p_Status text, p_Segment text, p_Dostawca integer,
    p_Akwizytorzy text[], p_Trasa integer, p_Region text, p_Grupy bigint, p_Maska text, p_BezMag bigint[])
RETURNS TABLE (Symbol varchar, Nazwa varchar, Adres varchar, NIPa varchar, AsortNamePath varchar,
               AsortymentNazwa varchar, Asortyment integer, WartBrutto numeric, WartNetto numeric, IloscKg numeric,
               IloscE numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    SELECT a.Symbol, a.Nazwa, a.Adres, a.NIPa, a.AsortNamePath, a.AsortymentNazwa, a.Asortyment, a.WartBrutto,
           a.WartNetto, a.IloscKg, a.Ilosc
      FROM rp_SprzAsort1(p_DataOd, p_DataDo, p_Uklad, p_Co, p_NrMag, p_WK, p_OdbOd, p_OdbDo, p_PlatOd, p_PlatDo,
                         p_KodOd, p_KodDo, p_NIP, p_Status, p_Segment, p_Dostawca, p_Akwizytorzy, p_Trasa, p_Region,
                         p_Grupy, p_Maska, p_BezMag) a;
$$;
