-- Takes one of the engine's locks (a row of toolZamkiSilnika, as sp_ZajmijZamki does) only when no other transaction
-- holds it, for work that says so rather than queue (a transfer already running, a pallet number another user is
-- taking): false at once when one does. Held alone until the transaction ends. A key met for the first time gets its
-- row; a transaction making the same row at this moment holds it, and is not waited for either.
CREATE OR REPLACE FUNCTION sp_ProbujZamek(p_Klucz bigint)
RETURNS boolean
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
SET lock_timeout = '100ms'
AS $$
BEGIN
    PERFORM 1 FROM public.toolZamkiSilnika z WHERE z.Klucz = p_Klucz FOR UPDATE SKIP LOCKED;
    IF FOUND THEN
        RETURN true;
    END IF;
    BEGIN
        INSERT INTO public.toolZamkiSilnika (Klucz) VALUES (p_Klucz) ON CONFLICT DO NOTHING;
        PERFORM 1 FROM public.toolZamkiSilnika z WHERE z.Klucz = p_Klucz FOR UPDATE NOWAIT;
    EXCEPTION WHEN lock_not_available THEN
        RETURN false;
    END;
    RETURN true;
END;
$$;

REVOKE ALL ON FUNCTION sp_ProbujZamek(bigint) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION sp_ProbujZamek(bigint) TO kalvero_silnik;
