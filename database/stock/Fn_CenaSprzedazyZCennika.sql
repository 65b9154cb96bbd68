-- The net selling price of an item from the price list of that kind valid on a day (NULL when none).
CREATE OR REPLACE FUNCTION Fn_CenaSprzedazyZCennika(p_WK integer, p_Indeks text, p_Data timestamp, p_Typ text)
RETURNS numeric
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT c.CenaZbytuNetto FROM tblCennik c
     WHERE c.WK = p_WK AND c.Indeks = p_Indeks::citext AND c.Typ = p_Typ AND c.IDOdbiorcy IS NULL
       AND c.WazneOd <= p_Data AND (c.WazneDo IS NULL OR c.WazneDo >= p_Data::date)
     ORDER BY c.WazneOd DESC LIMIT 1;
$$;
