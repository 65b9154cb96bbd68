-- Recomputes the level of every row of the additional division.
CREATE OR REPLACE FUNCTION fk_GminaT_Poziom()
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp AS $$
BEGIN
    PERFORM sp_SprawdzPrawoZapisu('miTB_Terytoria');
    UPDATE tslGminyTerytoria g SET Poziom = l.Poziom
    FROM (SELECT c.Symbol, (SELECT count(*) FROM tslGminyTerytoria a
                            WHERE a.Symbol <> c.Symbol AND left(c.Symbol, length(a.Symbol)) = a.Symbol)::smallint AS Poziom
          FROM tslGminyTerytoria c) l
    WHERE g.Symbol = l.Symbol AND g.Poziom IS DISTINCT FROM l.Poziom;
    RETURN 0;
END;
$$;
