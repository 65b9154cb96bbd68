-- Fills the connection's own list of stock lines to print (a temporary table, so every connection keeps its own
-- ticks) from an_StanyIndeksow, every line ticked, and returns it.
CREATE OR REPLACE FUNCTION sp_WybraneStany_Wczytaj(p_Data date, p_NrMag integer, p_WK integer, p_As integer,
                                                   p_Nazwa text)
RETURNS TABLE (ID integer, Drukowac boolean, WK smallint, Indeks citext, Nazwa varchar, JM varchar, Ilosc numeric)
LANGUAGE plpgsql VOLATILE
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    PERFORM Fn_Zest_SprawdzDaty(p_Data);
    CREATE TEMP TABLE IF NOT EXISTS tmpAnalizaStanow (
        ID integer GENERATED ALWAYS AS IDENTITY,
        Drukowac boolean NOT NULL DEFAULT true,
        WK smallint,
        Indeks citext,
        Nazwa varchar(50),
        JM varchar(4),
        Ilosc numeric(15, 3));
    TRUNCATE pg_temp.tmpAnalizaStanow RESTART IDENTITY;
    INSERT INTO pg_temp.tmpAnalizaStanow (WK, Indeks, Nazwa, JM, Ilosc)
        SELECT s.WK, s.Indeks, s.Nazwa, s.JM, s.Ilosc FROM an_StanyIndeksow(p_Data, p_NrMag, p_WK, p_As, p_Nazwa) s;
    RETURN QUERY SELECT t.ID, t.Drukowac, t.WK, t.Indeks, t.Nazwa, t.JM, t.Ilosc
                   FROM pg_temp.tmpAnalizaStanow t ORDER BY t.ID;
END;
$$;
