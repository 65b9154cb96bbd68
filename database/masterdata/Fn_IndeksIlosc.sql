-- Stock of an item in a warehouse over all its deliveries.
CREATE OR REPLACE FUNCTION Fn_IndeksIlosc(p_NrMag integer, p_WK integer, p_Indeks text)
RETURNS numeric(18, 3)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT coalesce(sum(BO + PR), 0) FROM tblKartStanB
     WHERE Nr_Mag = p_NrMag AND WK = p_WK AND Indeks = p_Indeks::citext;
$$;
