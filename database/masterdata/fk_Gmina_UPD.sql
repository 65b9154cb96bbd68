-- A changed commune: p_Obiekt is its symbol so far, p_ObiektZ its new one. Clients of the commune follow a new
-- symbol; the rows below it keep theirs.
CREATE OR REPLACE FUNCTION fk_Gmina_UPD(p_Obiekt varchar, p_ObiektZ varchar, p_Nazwa varchar, p_Widoczny boolean,
                                        p_Podzial varchar)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
    v_stary varchar := trim(COALESCE(p_Obiekt, ''));
    v_nowy varchar := trim(COALESCE(p_ObiektZ, ''));
BEGIN
    PERFORM sp_SprawdzPrawoZapisu('miTB_Gminy');
    IF v_nowy = '' OR trim(COALESCE(p_Nazwa, '')) = '' THEN
        RAISE EXCEPTION 'Wypełnij Symbol i Nazwę obiektu' USING ERRCODE = '23502';
    END IF;
    PERFORM 1 FROM tslGminy WHERE Symbol = v_stary FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Nie ma gminy o symbolu "%"', v_stary USING ERRCODE = 'P0002';
    END IF;
    IF v_nowy <> v_stary AND EXISTS (SELECT 1 FROM tslGminy WHERE Symbol = v_nowy) THEN
        RAISE EXCEPTION 'Gmina o symbolu "%" już istnieje', v_nowy USING ERRCODE = '23505';
    END IF;
    UPDATE tslGminy SET Symbol = v_nowy, Nazwa = trim(p_Nazwa), Widoczny = COALESCE(p_Widoczny, true),
                        Podzial = NULLIF(trim(COALESCE(p_Podzial, '')), ''), Uzytkownik = session_user,
                        Aktualizacja = localtimestamp(3)
    WHERE Symbol = v_stary;
    IF v_nowy <> v_stary THEN
        UPDATE tblKlienci SET IDGminy = v_nowy WHERE IDGminy = v_stary;
    END IF;
    RETURN 0;
END;
$$;
