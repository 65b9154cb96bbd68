-- A changed row of the additional division: p_Obiekt its symbol so far, p_ObiektZ its new one. Communes that
-- name it follow a new symbol (through their reference).
CREATE OR REPLACE FUNCTION fk_GminaT_UPD(p_Obiekt varchar, p_ObiektZ varchar, p_Nazwa varchar)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
    v_stary varchar := trim(COALESCE(p_Obiekt, ''));
    v_nowy varchar := trim(COALESCE(p_ObiektZ, ''));
BEGIN
    PERFORM sp_SprawdzPrawoZapisu('miTB_Terytoria');
    IF v_nowy = '' OR trim(COALESCE(p_Nazwa, '')) = '' THEN
        RAISE EXCEPTION 'Wypełnij Symbol i Nazwę obiektu' USING ERRCODE = '23502';
    END IF;
    PERFORM 1 FROM tslGminyTerytoria WHERE Symbol = v_stary FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Nie ma obiektu podziału o symbolu "%"', v_stary USING ERRCODE = 'P0002';
    END IF;
    IF v_nowy <> v_stary AND EXISTS (SELECT 1 FROM tslGminyTerytoria WHERE Symbol = v_nowy) THEN
        RAISE EXCEPTION 'Obiekt podziału o symbolu "%" już istnieje', v_nowy USING ERRCODE = '23505';
    END IF;
    UPDATE tslGminyTerytoria SET Symbol = v_nowy, Nazwa = trim(p_Nazwa), Uzytkownik = session_user,
                                 Aktualizacja = localtimestamp(3)
    WHERE Symbol = v_stary;
    RETURN 0;
END;
$$;
