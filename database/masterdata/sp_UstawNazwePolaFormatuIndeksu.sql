-- Names a position of the item-code format and sets the length of the auto-numbered span starting there
-- (-1: keep the length it has, 0: none). A span may not run past position 18 nor overlap another span.
CREATE OR REPLACE FUNCTION sp_UstawNazwePolaFormatuIndeksu(p_ID integer, p_Nazwa varchar, p_Szerokosc integer,
                                                           p_Login varchar)
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
    v_szer integer;
BEGIN
    PERFORM sp_SprawdzPrawoZapisu('miTB_FormatIndeksu');
    IF p_ID IS NULL OR p_ID NOT BETWEEN 1 AND 18 THEN
        RAISE EXCEPTION 'Numer pola indeksu musi leżeć między 1 a 18' USING ERRCODE = '22023';
    END IF;
    IF trim(COALESCE(p_Nazwa, '')) = '' THEN
        RAISE EXCEPTION 'Podaj nazwę pola indeksu' USING ERRCODE = '23502';
    END IF;
    v_szer := CASE WHEN COALESCE(p_Szerokosc, -1) < 0
                   THEN COALESCE((SELECT f.AutoNumPrecyzja FROM tblFormatIndeksu f WHERE f.ID = p_ID), 0)
                   ELSE p_Szerokosc END;
    IF v_szer > 19 - p_ID THEN
        RAISE EXCEPTION 'Autonumeracja od pola % może mieć najwyżej % znaków', p_ID, 19 - p_ID USING ERRCODE = '22023';
    END IF;
    IF v_szer > 0 AND EXISTS (SELECT 1 FROM tblFormatIndeksu f
                              WHERE f.ID <> p_ID AND COALESCE(f.AutoNumPrecyzja, 0) > 0
                                AND f.ID < p_ID + v_szer AND p_ID < f.ID + f.AutoNumPrecyzja) THEN
        RAISE EXCEPTION 'Autonumeracja od pola % nachodzi na inne pole autonumeracji', p_ID USING ERRCODE = '22023';
    END IF;
    INSERT INTO tblFormatIndeksu (ID, Nazwa, AutoNumPrecyzja, Uzytkownik, Aktualizacja)
    VALUES (p_ID, trim(p_Nazwa), v_szer, COALESCE(p_Login, session_user), localtimestamp(3))
    ON CONFLICT (ID) DO UPDATE SET Nazwa = EXCLUDED.Nazwa, AutoNumPrecyzja = EXCLUDED.AutoNumPrecyzja,
                                   Uzytkownik = EXCLUDED.Uzytkownik, Aktualizacja = EXCLUDED.Aktualizacja;
END;
$$;
