-- Recomputes the level of every commune: the number of communes whose symbol is a proper prefix of its own.
CREATE OR REPLACE FUNCTION fk_Gmina_Poziom()
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp AS $$
BEGIN
    PERFORM sp_SprawdzPrawoZapisu('miTB_Gminy');
    UPDATE tslGminy g SET Poziom = l.Poziom
    FROM (SELECT c.Symbol, (SELECT count(*) FROM tslGminy a
                            WHERE a.Symbol <> c.Symbol AND left(c.Symbol, length(a.Symbol)) = a.Symbol)::smallint AS Poziom
          FROM tslGminy c) l
    WHERE g.Symbol = l.Symbol AND g.Poziom IS DISTINCT FROM l.Poziom;
    RETURN 0;
END;
$$;
