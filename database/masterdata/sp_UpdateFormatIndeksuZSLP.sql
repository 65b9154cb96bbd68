-- Brings the grouped item-code format of forestry warehouses up to date: the four groups a forestry code is
-- made of exist (a group's name, once changed in the window, is kept). Run when the format window opens; it
-- writes only when a group is missing.
CREATE OR REPLACE FUNCTION sp_UpdateFormatIndeksuZSLP(p_Login varchar)
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
    v_grupy constant varchar[] := ARRAY['GATUNEK', 'SORTYMENT', 'KLASA', 'GRUBOSC'];
    v_nazwy constant varchar[] := ARRAY['Gatunek', 'Sortyment', 'Klasa', 'Grubość'];
BEGIN
    IF (SELECT count(*) FROM tblFormatIndeksuZSLP f WHERE f.Grupa = ANY (v_grupy)) = cardinality(v_grupy) THEN
        RETURN;
    END IF;
    PERFORM sp_PrawoZapisu('tblFormatIndeksuZSLP');
    INSERT INTO tblFormatIndeksuZSLP (Grupa, Nazwa, Uzytkownik, Aktualizacja)
    SELECT g.Grupa, g.Nazwa, COALESCE(p_Login, session_user), localtimestamp(3)
    FROM unnest(v_grupy, v_nazwy) AS g (Grupa, Nazwa)
    ON CONFLICT (Grupa) DO NOTHING;
END;
$$;
