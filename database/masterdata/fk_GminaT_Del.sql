-- Deletes a row of the additional division and every row below it; communes that named one keep no division.
CREATE OR REPLACE FUNCTION fk_GminaT_Del(p_Obiekt varchar)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
    v_symbol varchar := trim(COALESCE(p_Obiekt, ''));
BEGIN
    PERFORM sp_SprawdzPrawoZapisu('miTB_Terytoria');
    IF v_symbol = '' THEN
        RAISE EXCEPTION 'Nie podano symbolu obiektu podziału' USING ERRCODE = '23502';
    END IF;
    DELETE FROM tslGminyTerytoria WHERE left(Symbol, length(v_symbol)) = v_symbol;
    RETURN 0;
END;
$$;
