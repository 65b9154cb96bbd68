-- Refuses the change when the login may not write every one of the tables named (Fn_PrawoZapisu). Every routine
-- that writes calls it first with the tables it writes; the table triggers (tr_PrawoZapisu) call it for direct
-- writes.
CREATE OR REPLACE FUNCTION sp_PrawoZapisu(VARIADIC p_Tabele text[])
RETURNS void
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_tabela text;
BEGIN
    FOREACH v_tabela IN ARRAY p_Tabele LOOP
        IF NOT Fn_PrawoZapisu(v_tabela) THEN
            RAISE EXCEPTION 'Masz dostęp tylko do odczytu. Zmiany w tym oknie są niedozwolone.'
                USING ERRCODE = '42501', DETAIL = 'MSGBOX_2', HINT = v_tabela;
        END IF;
    END LOOP;
END;
$$;
