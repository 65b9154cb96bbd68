-- The expiry dates of an item in stock in a warehouse with the stock of each, the nearest first: the dates its
-- receipt lines gave their deliveries.
CREATE OR REPLACE FUNCTION sp_ListaTerminyWaznosci(p_NrMag integer, p_WK integer, p_Indeks text)
RETURNS TABLE (TerminWaznosci date, Stan numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT s.DataWaznosci, sum(s.BO + s.PR)
      FROM tblKartStanB s
     WHERE s.Nr_Mag = p_NrMag AND s.WK = p_WK AND s.Indeks = p_Indeks::citext AND s.BO + s.PR > 0
       AND s.DataWaznosci IS NOT NULL
     GROUP BY s.DataWaznosci
     ORDER BY s.DataWaznosci;
$$;
