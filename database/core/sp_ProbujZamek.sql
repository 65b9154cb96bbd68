-- Takes one of the engine's locks (sp_ZajmijZamki) only when no other transaction holds it, for work that says so
-- rather than queue (a transfer already running, a pallet number another user is taking): false, after a moment at
-- most, when one does. Held alone until the transaction ends.
CREATE OR REPLACE FUNCTION sp_ProbujZamek(p_Klucz bigint)
RETURNS boolean
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
SET lock_timeout = '100ms'
AS $$
BEGIN
    RETURN sp_ZajmijZamki(ARRAY[p_Klucz], false);
END;
$$;

REVOKE ALL ON FUNCTION sp_ProbujZamek(bigint) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION sp_ProbujZamek(bigint) TO kalvero_silnik;
