-- A new commune. Its symbol must be new; an empty division means none.
CREATE OR REPLACE FUNCTION fk_Gmina_Ins(p_Obiekt varchar, p_Nazwa varchar, p_Widoczny boolean, p_Podzial varchar)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
    v_symbol varchar := trim(COALESCE(p_Obiekt, ''));
BEGIN
    PERFORM sp_SprawdzPrawoZapisu('miTB_Gminy');
    IF v_symbol = '' OR trim(COALESCE(p_Nazwa, '')) = '' THEN
        RAISE EXCEPTION 'Wypełnij Symbol i Nazwę obiektu' USING ERRCODE = '23502';
    END IF;
    IF EXISTS (SELECT 1 FROM tslGminy WHERE Symbol = v_symbol) THEN
        RAISE EXCEPTION 'Gmina o symbolu "%" już istnieje', v_symbol USING ERRCODE = '23505';
    END IF;
    INSERT INTO tslGminy (Symbol, Nazwa, Widoczny, Podzial, Poziom, Uzytkownik, Aktualizacja)
    VALUES (v_symbol, trim(p_Nazwa), COALESCE(p_Widoczny, true), NULLIF(trim(COALESCE(p_Podzial, '')), ''),
            (SELECT count(*) FROM tslGminy a WHERE left(v_symbol, length(a.Symbol)) = a.Symbol),
            session_user, localtimestamp(3));
    RETURN 0;
END;
$$;
