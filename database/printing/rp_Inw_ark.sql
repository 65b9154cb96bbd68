-- The items to count on a blank sheet: of the card file p_WWK and the assortment node p_WAs (texts; empty: the
-- stocktaking's own limits), only those with stock in its warehouse when p_Co1 is 1; by name or item code.
CREATE OR REPLACE FUNCTION rp_Inw_ark(p_ID integer, p_Uklad integer, p_WWK text, p_WAs text, p_Co1 integer)
RETURNS TABLE (WK smallint, Indeks citext, Nr_KATALOG varchar, Nazwa varchar, Jm varchar)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT k.WK, k.Indeks, k.Nr_Katalog, k.Nazwa, k.JM
      FROM tblInwWykaz h
      JOIN tblKartOp k ON true
      JOIN tslKartMag m ON m.WK = k.WK AND m.TypKartoteki <> 2
     WHERE h.ID = p_ID
       AND k.WK = coalesce(CASE WHEN trim(p_WWK) ~ '^[0-9]{1,2}$' THEN trim(p_WWK)::smallint END, h.WK, k.WK)
       AND Fn_WAsortymencie(k.Asortyment,
                            coalesce(CASE WHEN trim(p_WAs) ~ '^[0-9]{1,9}$' THEN trim(p_WAs)::integer END, h.Asortyment))
       AND (p_Co1 <> 1 OR EXISTS (SELECT 1 FROM tblKartStanB b WHERE b.Nr_Mag = h.NrMag AND b.WK = k.WK
                                     AND b.Indeks = k.Indeks AND b.BO + b.PR <> 0))
     ORDER BY CASE WHEN p_Uklad = 1 THEN '' ELSE k.Nazwa END, k.Indeks, k.WK;
$$;
