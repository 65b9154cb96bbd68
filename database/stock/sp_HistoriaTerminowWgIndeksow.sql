CREATE OR REPLACE FUNCTION sp_HistoriaTerminowWgIndeksow(p_NrMag integer, p_WK integer, p_Indeks text)
RETURNS TABLE (Termin date, Stan numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT TerminWaznosci, Ilosc FROM tblKartPom
     WHERE WKP = 'T' AND Nr_Mag = p_NrMag AND WK = p_WK AND Indeks = p_Indeks::citext ORDER BY TerminWaznosci;
$$;
