-- Renames a group of the grouped item-code format. Refused to a login without full rights to the window, for
-- an empty name and for a group that does not exist (nothing is changed then).
CREATE OR REPLACE FUNCTION sp_UstawNazweGrupyFormatuIndeksuZSLP(p_Grupa varchar, p_Nazwa varchar, p_Login varchar)
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp AS $$
BEGIN
    PERFORM sp_SprawdzPrawoZapisu('miSL_FormatIndeksuZSLP');
    IF trim(COALESCE(p_Nazwa, '')) = '' THEN
        RAISE EXCEPTION 'Podaj nazwę grupy formatu indeksu' USING ERRCODE = '23502';
    END IF;
    UPDATE tblFormatIndeksuZSLP
    SET Nazwa = trim(p_Nazwa), Uzytkownik = COALESCE(p_Login, session_user), Aktualizacja = localtimestamp(3)
    WHERE Grupa = trim(COALESCE(p_Grupa, ''));
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Nie ma grupy formatu indeksu "%"', p_Grupa USING ERRCODE = 'P0002';
    END IF;
END;
$$;
