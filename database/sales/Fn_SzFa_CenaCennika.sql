-- The net price of an item in the price list on a day: the client's own price first, then the warehouse's, then the
-- general one, the newest valid row of each; NULL when the list has none.
CREATE OR REPLACE FUNCTION Fn_SzFa_CenaCennika(p_NrMag integer, p_WK integer, p_Indeks text, p_IDOdbiorcy integer,
                                               p_Dzien date)
RETURNS numeric
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT c.CenaZbytuNetto FROM tblCennik c
     WHERE c.WK = p_WK AND c.Indeks = p_Indeks::citext AND c.CenaZbytuNetto IS NOT NULL
       AND c.WazneOd < p_Dzien + 1 AND (c.WazneDo IS NULL OR c.WazneDo >= p_Dzien)
       AND (c.IDOdbiorcy IS NULL OR c.IDOdbiorcy = p_IDOdbiorcy)
       AND (c.Nr_Mag IS NULL OR c.Nr_Mag = p_NrMag)
     ORDER BY (c.IDOdbiorcy IS NOT NULL) DESC, (c.Nr_Mag IS NOT NULL) DESC, c.WazneOd DESC
     LIMIT 1;
$$;
