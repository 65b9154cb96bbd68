-- A new row of the additional territorial division. Its symbol must be new.
CREATE OR REPLACE FUNCTION fk_GminaT_Ins(p_Obiekt varchar, p_Nazwa varchar)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
    v_symbol varchar := trim(COALESCE(p_Obiekt, ''));
BEGIN
    PERFORM sp_SprawdzPrawoZapisu('miTB_Terytoria');
    IF v_symbol = '' OR trim(COALESCE(p_Nazwa, '')) = '' THEN
        RAISE EXCEPTION 'Wypełnij Symbol i Nazwę obiektu' USING ERRCODE = '23502';
    END IF;
    IF EXISTS (SELECT 1 FROM tslGminyTerytoria WHERE Symbol = v_symbol) THEN
        RAISE EXCEPTION 'Obiekt podziału o symbolu "%" już istnieje', v_symbol USING ERRCODE = '23505';
    END IF;
    INSERT INTO tslGminyTerytoria (Symbol, Nazwa, Poziom, Uzytkownik, Aktualizacja)
    VALUES (v_symbol, trim(p_Nazwa),
            (SELECT count(*) FROM tslGminyTerytoria a WHERE left(v_symbol, length(a.Symbol)) = a.Symbol),
            session_user, localtimestamp(3));
    RETURN 0;
END;
$$;
