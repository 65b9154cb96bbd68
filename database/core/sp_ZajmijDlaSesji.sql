-- What a session holds while no transaction of it is open (the row a window edits, the receipt being printed): a row
-- of toolZajecia under the key its caller worked out, with the session's mark, process and login. The session holds
-- it until it lets it go (p_Zajmij false) or ends; a claim whose session has ended is void, and each new claim clears
-- those. True when the session holds the key (it may ask again); false when another live session holds it, or is
-- claiming it at this moment, which is not waited for. A session holds a bounded number of claims at once, so no
-- session fills the table.
--
-- The session's mark is a table of the engine's among the session's temporary objects, made at its first claim: the
-- server drops it as the session ends, however it ends (a session whose process is killed ends the server's other
-- sessions too, and the claims, kept without a log, are gone with them). A process number alone would name also a
-- later session that the server gives the same number.
CREATE OR REPLACE FUNCTION sp_ZajmijDlaSesji(p_Klucz text, p_Zajmij boolean)
RETURNS boolean
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
SET lock_timeout = '100ms'
AS $$
DECLARE
    v_rola oid := (SELECT r.oid FROM pg_catalog.pg_roles r WHERE r.rolname = session_user);
    v_sesja oid;
BEGIN
    SELECT c.oid INTO v_sesja FROM pg_catalog.pg_class c
     WHERE c.relnamespace = pg_catalog.pg_my_temp_schema() AND c.relname = 'zajecia_sesji'
       AND c.relowner = (SELECT r.oid FROM pg_catalog.pg_roles r WHERE r.rolname = current_user);
    IF NOT coalesce(p_Zajmij, true) THEN
        DELETE FROM public.toolZajecia z WHERE z.Klucz = p_Klucz AND z.Sesja = v_sesja;
        RETURN true;
    END IF;
    IF v_sesja IS NULL THEN
        BEGIN
            CREATE TEMPORARY TABLE zajecia_sesji ();
        EXCEPTION WHEN duplicate_table THEN
            -- The session made a table of that name itself: its claims could not be told from its own work.
            RAISE EXCEPTION USING ERRCODE = 'KV427',
                MESSAGE = 'Ta sesja ma własną tabelę tymczasową zajecia_sesji: połącz się ponownie z bazą danych.';
        END;
        v_sesja := 'pg_temp.zajecia_sesji'::regclass;
    END IF;
    -- The claims of ended sessions; one another session is clearing at this moment is left to it.
    DELETE FROM public.toolZajecia z
     WHERE z.Klucz IN (SELECT y.Klucz FROM public.toolZajecia y
                        WHERE NOT EXISTS (SELECT 1 FROM pg_catalog.pg_class c WHERE c.oid = y.Sesja)
                           OR NOT EXISTS (SELECT 1 FROM pg_catalog.pg_stat_activity a
                                           WHERE a.pid = y.Pid AND a.usesysid = y.Rola)
                          FOR UPDATE SKIP LOCKED);
    IF (SELECT count(*) FROM public.toolZajecia z WHERE z.Sesja = v_sesja) >= 64 THEN
        RAISE EXCEPTION USING ERRCODE = 'KV421',
            MESSAGE = 'Masz już otwartych 64 poprawiane pozycje lub drukowane paragony: zakończ pracę z nimi i '
                      'spróbuj ponownie.';
    END IF;
    BEGIN
        INSERT INTO public.toolZajecia (Klucz, Pid, Rola, Sesja) VALUES (p_Klucz, pg_backend_pid(), v_rola, v_sesja)
        ON CONFLICT (Klucz) DO NOTHING;
    EXCEPTION WHEN lock_not_available THEN
        RETURN false;
    END;
    RETURN EXISTS (SELECT 1 FROM public.toolZajecia z WHERE z.Klucz = p_Klucz AND z.Sesja = v_sesja);
END;
$$;

REVOKE ALL ON FUNCTION sp_ZajmijDlaSesji(text, boolean) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION sp_ZajmijDlaSesji(text, boolean) TO kalvero_silnik;
