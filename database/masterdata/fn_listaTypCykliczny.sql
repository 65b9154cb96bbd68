-- How often a client's fixed item recurs; the list of the fixed-items tab.
CREATE OR REPLACE FUNCTION fn_listaTypCykliczny(p_Wszystkie boolean DEFAULT true)
RETURNS TABLE (ID smallint, sName varchar)
LANGUAGE sql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT v.ID::smallint, v.sName::varchar
    FROM (VALUES (0, 'Brak'), (1, 'Co tydzień'), (2, 'Co miesiąc'), (3, 'Co kwartał'), (4, 'Co pół roku'),
                 (5, 'Co rok')) AS v (ID, sName)
    WHERE p_Wszystkie OR v.ID > 0
    ORDER BY v.ID;
$$;
