-- Colour and expiry-date records of the item.
CREATE OR REPLACE FUNCTION sp_HistoriaKolorowWgIndeksow(p_NrMag integer, p_WK integer, p_Indeks text)
RETURNS TABLE (Kolor varchar, Stan numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Symbol, Ilosc FROM tblKartPom
     WHERE WKP = 'K' AND Nr_Mag = p_NrMag AND WK = p_WK AND Indeks = p_Indeks::citext ORDER BY Symbol;
$$;
