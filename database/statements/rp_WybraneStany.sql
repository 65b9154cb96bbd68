-- "Wybrane stany indeksów": the ticked lines of the connection's stock-line list; nothing when it was never filled.
CREATE OR REPLACE FUNCTION rp_WybraneStany()
RETURNS TABLE (WK smallint, Indeks citext, Nazwa varchar, JM varchar, Ilosc numeric)
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF to_regclass('pg_temp.tmpanalizastanow') IS NULL THEN
        RETURN;
    END IF;
    RETURN QUERY SELECT t.WK, t.Indeks, t.Nazwa, t.JM, t.Ilosc FROM pg_temp.tmpAnalizaStanow t
                  WHERE t.Drukowac ORDER BY t.ID;
END;
$$;
