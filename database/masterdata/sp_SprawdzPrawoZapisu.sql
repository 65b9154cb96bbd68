-- Refuses a change made outside the navigator by a login without full rights to the window's menu item.
CREATE OR REPLACE FUNCTION sp_SprawdzPrawoZapisu(p_Name varchar)
RETURNS void
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
BEGIN
    IF Fn_PrawoDoMenu(p_Name) <> 1 THEN
        RAISE EXCEPTION 'Masz dostęp tylko do odczytu. Zmiany w tym oknie są niedozwolone.'
            USING ERRCODE = '42501', DETAIL = 'MSGBOX_2', HINT = p_Name;
    END IF;
END;
$$;
