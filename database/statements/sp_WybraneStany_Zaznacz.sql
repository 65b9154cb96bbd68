-- Ticks (p_Tryb 1), unticks (0) or inverts (-1) the connection's stock lines from p_OdID to p_DoID (NULL: from the
-- first, to the last) and returns the whole list; nothing when the list was never filled.
CREATE OR REPLACE FUNCTION sp_WybraneStany_Zaznacz(p_OdID integer, p_DoID integer, p_Tryb integer)
RETURNS TABLE (ID integer, Drukowac boolean, WK smallint, Indeks citext, Nazwa varchar, JM varchar, Ilosc numeric)
LANGUAGE plpgsql VOLATILE
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF to_regclass('pg_temp.tmpanalizastanow') IS NULL THEN
        RETURN;
    END IF;
    UPDATE pg_temp.tmpAnalizaStanow t
       SET Drukowac = CASE p_Tryb WHEN 1 THEN true WHEN 0 THEN false ELSE NOT t.Drukowac END
     WHERE (p_OdID IS NULL OR t.ID >= p_OdID) AND (p_DoID IS NULL OR t.ID <= p_DoID);
    RETURN QUERY SELECT t.ID, t.Drukowac, t.WK, t.Indeks, t.Nazwa, t.JM, t.Ilosc
                   FROM pg_temp.tmpAnalizaStanow t ORDER BY t.ID;
END;
$$;
