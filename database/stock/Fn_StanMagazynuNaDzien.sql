-- Stock at the end of a day: for a warehouse (p_NrMag NULL or below 0: every warehouse of the login's, nothing for a
-- warehouse not the login's; Fn_MagazynyUzytkownika) each item's quantity and value, from the engine's allocation
-- rows up to that day (a delivery's receipt is one of them), so quantity and value are those the documents dated up
-- to then left. Items with nothing left are not listed.
-- Every item: up to a few million allocation rows one process reads them in the order of the index on warehouse,
-- item (its code byte for byte, IndeksC) and day and sums them item by item as they come, which is cheaper than
-- hashing ten thousand item codes or folding their letter case, and cheaper than any split among workers (their
-- start and compilation cost more than they save: three times the ordered read at a million rows). Beyond that,
-- when the session allows workers, the index no longer stays in the server's buffers and the workers share the
-- table's read, each summing its part by item in a hash table (1.75 s against 2.2 s for the ordered read at 5.8
-- million rows with two workers). The planner is never left to split the ordered read: each worker would group its
-- share and the leader merge and group again, several times the single ordered read.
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
SET plan_cache_mode = force_custom_plan
AS $$
DECLARE
    v_kod text;
    -- The caller's bound on workers: a setting changed inside a routine outlasts it unless the routine's own
    -- header sets it, so it is given back by hand after the read.
    v_workers text := current_setting('max_parallel_workers_per_gather');
    -- An administrator reads every warehouse at once; a login its own one by one, each one range of the index.
    v_wszystkie boolean := Fn_IsSysAdmin();
    v_nr integer;
    v_mag integer[] := CASE WHEN v_wszystkie THEN NULL ELSE Fn_MagazynyUzytkownika() END;
BEGIN
    IF p_NrMag >= 0 AND NOT (v_wszystkie OR p_NrMag = ANY (v_mag)) THEN
        RETURN;
    END IF;
    IF p_Indeks IS NULL AND v_workers::integer > 0
       AND (SELECT c.reltuples FROM pg_class c WHERE c.oid = 'public.tblDokTransSzczDostawy'::regclass) > 3000000 THEN
        PERFORM set_config('enable_hashagg', 'on', true);
    ELSE
        PERFORM set_config('max_parallel_workers_per_gather', '0', true);
    END IF;
    IF p_Indeks IS NOT NULL THEN
        v_kod := Fn_KodKartoteki(p_WK, p_Indeks);
        -- Warehouse by warehouse, so that each is one range of the index.
        IF v_kod IS NOT NULL THEN
            RETURN QUERY
                SELECT a.Nr_Mag, a.WK, a.IndeksC::citext, sum(a.Ilosc), round(sum(a.Ilosc * a.CenaZakupu), 4)
                  FROM tslMagazyn m
                  JOIN tblDokTransSzczDostawy a ON a.Nr_Mag = m.Nr_Mag AND a.WK = p_WK AND a.IndeksC = v_kod
                                               AND a.Data <= p_Data
                 WHERE (p_NrMag IS NULL OR p_NrMag < 0 OR m.Nr_Mag = p_NrMag)
                   AND (v_wszystkie OR m.Nr_Mag = ANY (v_mag))
                 GROUP BY a.Nr_Mag, a.WK, a.IndeksC
                HAVING sum(a.Ilosc) <> 0 OR sum(a.Ilosc * a.CenaZakupu) <> 0;
        END IF;
    -- Two plain queries, so that each gets the plan that suits it.
    ELSIF (p_NrMag IS NULL OR p_NrMag < 0) AND v_wszystkie THEN
        RETURN QUERY
            SELECT a.Nr_Mag, a.WK, a.IndeksC::citext, sum(a.Ilosc), round(sum(a.Ilosc * a.CenaZakupu), 4)
              FROM tblDokTransSzczDostawy a
             WHERE a.Data <= p_Data
             GROUP BY a.Nr_Mag, a.WK, a.IndeksC
            HAVING sum(a.Ilosc) <> 0 OR sum(a.Ilosc * a.CenaZakupu) <> 0;
    ELSE
        FOREACH v_nr IN ARRAY CASE WHEN p_NrMag >= 0 THEN ARRAY[p_NrMag] ELSE v_mag END LOOP
            RETURN QUERY
                SELECT a.Nr_Mag, a.WK, a.IndeksC::citext, sum(a.Ilosc), round(sum(a.Ilosc * a.CenaZakupu), 4)
                  FROM tblDokTransSzczDostawy a
                 WHERE a.Nr_Mag = v_nr AND a.Data <= p_Data
                 GROUP BY a.Nr_Mag, a.WK, a.IndeksC
                HAVING sum(a.Ilosc) <> 0 OR sum(a.Ilosc * a.CenaZakupu) <> 0;
        END LOOP;
    END IF;
    PERFORM set_config('max_parallel_workers_per_gather', v_workers, true);
END;
$$;
