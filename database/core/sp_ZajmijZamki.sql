-- The locks the engine queues its writers on (the numbering's series, the booking's items and groups of items): a
-- row per key in toolZamkiSilnika, locked alone or in share until the transaction ends. No login may read, write or
-- lock those rows, so no login can hold the engine's saves up by taking a key itself; the routines that run with a
-- login's rights reach them through sp_ZamekZapisu, which takes a key only for work the login may do. Several keys are
-- taken in ascending order, so writers that need several queue instead of deadlocking; a key met for the first time
-- gets its row.
--
-- A wait is bounded by the session's lock_timeout: false when another transaction held a key longer, and the caller
-- then names in its refusal what was waited for. A key that is free is taken without the sub-transaction that
-- catching the timeout costs, so a transaction numbering thousands of documents piles none up.
CREATE OR REPLACE FUNCTION sp_ZajmijZamki(p_Klucze bigint[], p_Wspolnie boolean)
RETURNS boolean
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF coalesce(cardinality(p_Klucze), 0) = 0 THEN
        RETURN true;
    ELSIF cardinality(p_Klucze) = 1 THEN
        IF p_Wspolnie THEN
            PERFORM 1 FROM public.toolZamkiSilnika z WHERE z.Klucz = p_Klucze[1] FOR SHARE SKIP LOCKED;
        ELSE
            PERFORM 1 FROM public.toolZamkiSilnika z WHERE z.Klucz = p_Klucze[1] FOR UPDATE SKIP LOCKED;
        END IF;
        IF FOUND THEN
            RETURN true;
        END IF;
    END IF;
    BEGIN
        INSERT INTO public.toolZamkiSilnika (Klucz)
        SELECT DISTINCT k.k FROM unnest(p_Klucze) AS k(k) WHERE k.k IS NOT NULL ORDER BY 1
        ON CONFLICT DO NOTHING;
        IF p_Wspolnie THEN
            PERFORM 1 FROM public.toolZamkiSilnika z WHERE z.Klucz = ANY (p_Klucze) ORDER BY z.Klucz FOR SHARE;
        ELSE
            PERFORM 1 FROM public.toolZamkiSilnika z WHERE z.Klucz = ANY (p_Klucze) ORDER BY z.Klucz FOR UPDATE;
        END IF;
    EXCEPTION WHEN lock_not_available THEN
        RETURN false;
    END;
    RETURN true;
END;
$$;

REVOKE ALL ON FUNCTION sp_ZajmijZamki(bigint[], boolean) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION sp_ZajmijZamki(bigint[], boolean) TO kalvero_silnik;
