-- Deletes a commune and every commune below it (each symbol that begins with its symbol).
CREATE OR REPLACE FUNCTION fk_Gmina_Del(p_Obiekt varchar)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
    v_symbol varchar := trim(COALESCE(p_Obiekt, ''));
BEGIN
    PERFORM sp_SprawdzPrawoZapisu('miTB_Gminy');
    IF v_symbol = '' THEN
        RAISE EXCEPTION 'Nie podano symbolu gminy' USING ERRCODE = '23502';
    END IF;
    DELETE FROM tslGminy WHERE left(Symbol, length(v_symbol)) = v_symbol;
    RETURN 0;
END;
$$;
