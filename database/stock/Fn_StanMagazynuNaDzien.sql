-- Stock at the end of a day: for a warehouse (p_NrMag NULL or below 0: every warehouse) each item's quantity and
-- value, from the engine's allocation rows up to that day (a delivery's receipt is one of them), so quantity and
-- value are those the documents dated up to then left. Items with nothing left are not listed. The rows are read in
-- the order of the index on warehouse, item (its code byte for byte, IndeksC) and day and summed item by item as they
-- come, which is cheaper than hashing ten thousand item codes or folding their letter case.
CREATE OR REPLACE FUNCTION Fn_StanMagazynuNaDzien(p_NrMag integer, p_Data date)
RETURNS TABLE (Nr_Mag smallint, WK smallint, Indeks citext, Ilosc numeric, Wartosc numeric)
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
SET enable_hashagg = off
AS $$
BEGIN
    -- Two plain queries, so that each gets the plan that suits it.
    IF p_NrMag IS NULL OR p_NrMag < 0 THEN
        RETURN QUERY
            SELECT a.Nr_Mag, a.WK, a.IndeksC::citext, sum(a.Ilosc), round(sum(a.Ilosc * a.CenaZakupu), 4)
              FROM tblDokTransSzczDostawy a
             WHERE a.Data <= p_Data
             GROUP BY a.Nr_Mag, a.WK, a.IndeksC
            HAVING sum(a.Ilosc) <> 0 OR sum(a.Ilosc * a.CenaZakupu) <> 0;
    ELSE
        RETURN QUERY
            SELECT a.Nr_Mag, a.WK, a.IndeksC::citext, sum(a.Ilosc), round(sum(a.Ilosc * a.CenaZakupu), 4)
              FROM tblDokTransSzczDostawy a
             WHERE a.Nr_Mag = p_NrMag AND a.Data <= p_Data
             GROUP BY a.Nr_Mag, a.WK, a.IndeksC
            HAVING sum(a.Ilosc) <> 0 OR sum(a.Ilosc * a.CenaZakupu) <> 0;
    END IF;
END;
$$;
