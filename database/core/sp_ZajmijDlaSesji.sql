-- What a session holds while no transaction of it is open (the row a window edits, the receipt being printed): a row
-- of toolZajecia under the key its caller worked out, with the session's process and login. The session holds it
-- until it lets it go (p_Zajmij false) or ends; a claim whose session has ended is void, and each new claim clears
-- those. True when the session holds the key (it may ask again); false when another live session holds it, or is
-- claiming it at this moment, which is not waited for. A session holds a bounded number of claims at once, so no
-- session fills the table.
CREATE OR REPLACE FUNCTION sp_ZajmijDlaSesji(p_Klucz text, p_Zajmij boolean)
RETURNS boolean
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
SET lock_timeout = '100ms'
AS $$
DECLARE
    v_rola oid := (SELECT r.oid FROM pg_catalog.pg_roles r WHERE r.rolname = session_user);
BEGIN
    IF NOT coalesce(p_Zajmij, true) THEN
        DELETE FROM public.toolZajecia z WHERE z.Klucz = p_Klucz AND z.Pid = pg_backend_pid() AND z.Rola = v_rola;
        RETURN true;
    END IF;
    -- The claims of ended sessions; one another session is clearing at this moment is left to it.
    DELETE FROM public.toolZajecia z
     WHERE z.Klucz IN (SELECT y.Klucz FROM public.toolZajecia y
                        WHERE NOT EXISTS (SELECT 1 FROM pg_catalog.pg_stat_activity a
                                           WHERE a.pid = y.Pid AND a.usesysid = y.Rola)
                          FOR UPDATE SKIP LOCKED);
    IF (SELECT count(*) FROM public.toolZajecia z WHERE z.Pid = pg_backend_pid() AND z.Rola = v_rola) >= 64 THEN
        RAISE EXCEPTION USING ERRCODE = 'KV421',
            MESSAGE = 'Masz już otwartych 64 poprawiane pozycje lub drukowane paragony: zakończ pracę z nimi i '
                      'spróbuj ponownie.';
    END IF;
    BEGIN
        INSERT INTO public.toolZajecia (Klucz, Pid, Rola) VALUES (p_Klucz, pg_backend_pid(), v_rola)
        ON CONFLICT (Klucz) DO NOTHING;
    EXCEPTION WHEN lock_not_available THEN
        RETURN false;
    END;
    RETURN EXISTS (SELECT 1 FROM public.toolZajecia z
                    WHERE z.Klucz = p_Klucz AND z.Pid = pg_backend_pid() AND z.Rola = v_rola);
END;
$$;

REVOKE ALL ON FUNCTION sp_ZajmijDlaSesji(text, boolean) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION sp_ZajmijDlaSesji(text, boolean) TO kalvero_silnik;
