-- The item-code format: one row per position and allowed value (ID, NazwaPola, AutoNumPrecyzja, Wartosc,
-- NazwaWartosci). The format tables come with the item catalogue; until they exist the format is empty.
CREATE OR REPLACE FUNCTION sp_PobierzDaneFormatuIndeksu()
RETURNS TABLE (ID integer, NazwaPola varchar, AutoNumPrecyzja integer, Wartosc varchar, NazwaWartosci varchar)
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF to_regclass('tblformatindeksu') IS NULL OR to_regclass('tblformatindeksulista') IS NULL THEN
        RETURN;
    END IF;
    RETURN QUERY EXECUTE
        'SELECT f.ID::integer, f.Nazwa::varchar, COALESCE(f.AutoNumPrecyzja, 0)::integer,
                COALESCE(l.Wartosc, '''')::varchar, COALESCE(l.Nazwa, '''')::varchar
         FROM tblFormatIndeksu f LEFT JOIN tblFormatIndeksuLista l ON l.IDPole = f.ID
         WHERE f.ID BETWEEN 1 AND 18
         ORDER BY f.ID, l.Wartosc';
END;
$$;
