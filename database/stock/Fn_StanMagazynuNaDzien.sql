-- Stock at the end of a day: for a warehouse (p_NrMag NULL or below 0: every warehouse) each item's quantity and
-- value, from the engine's allocation rows up to that day (a delivery's receipt is one of them), so quantity and
-- value are those the documents dated up to then left. Items with nothing left are not listed. The rows are read in
-- the order of the index on warehouse, item (its code byte for byte, IndeksC) and day and summed item by item as they
-- come, which is cheaper than hashing ten thousand item codes or folding their letter case. One process reads them:
-- with sorted grouping the planner would split the scan among workers, each grouping its share and the leader merging
-- and grouping again, which costs more than twice the single ordered read (and more than parallel hashing).
-- With an item (p_WK and p_Indeks, the code in any case) only that item is read, through the same index: one item's
-- stock costs its own rows, not the warehouse's. Each call is planned for its own arguments, since a plan made once
-- for every warehouse and item would read far more than one item needs.
DROP FUNCTION IF EXISTS Fn_StanMagazynuNaDzien(integer, date);
CREATE OR REPLACE FUNCTION Fn_StanMagazynuNaDzien(p_NrMag integer, p_Data date, p_WK integer DEFAULT NULL,
                                                  p_Indeks text DEFAULT NULL)
RETURNS TABLE (Nr_Mag smallint, WK smallint, Indeks citext, Ilosc numeric, Wartosc numeric)
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
SET enable_hashagg = off
SET max_parallel_workers_per_gather = 0
SET plan_cache_mode = force_custom_plan
AS $$
DECLARE
    v_kod text;
BEGIN
    IF p_Indeks IS NOT NULL THEN
        v_kod := Fn_KodKartoteki(p_WK, p_Indeks);
        IF v_kod IS NULL THEN
            RETURN;
        END IF;
        -- Warehouse by warehouse, so that each is one range of the index.
        RETURN QUERY
            SELECT a.Nr_Mag, a.WK, a.IndeksC::citext, sum(a.Ilosc), round(sum(a.Ilosc * a.CenaZakupu), 4)
              FROM tslMagazyn m
              JOIN tblDokTransSzczDostawy a ON a.Nr_Mag = m.Nr_Mag AND a.WK = p_WK AND a.IndeksC = v_kod
                                           AND a.Data <= p_Data
             WHERE p_NrMag IS NULL OR p_NrMag < 0 OR m.Nr_Mag = p_NrMag
             GROUP BY a.Nr_Mag, a.WK, a.IndeksC
            HAVING sum(a.Ilosc) <> 0 OR sum(a.Ilosc * a.CenaZakupu) <> 0;
    -- Two plain queries, so that each gets the plan that suits it.
    ELSIF p_NrMag IS NULL OR p_NrMag < 0 THEN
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
