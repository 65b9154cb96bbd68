-- The next free client number, for a login that may write clients: the sequence is the engine's, so that no other
-- login draws (and wastes) client numbers.
CREATE OR REPLACE FUNCTION Fn_NowyIDOdbiorcy()
RETURNS integer
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_id integer;
BEGIN
    PERFORM sp_PrawoZapisu('tblKlienci');
    LOOP
        v_id := nextval('tblKlienci_IDOdbiorcy_seq');
        EXIT WHEN NOT EXISTS (SELECT 1 FROM tblKlienci k WHERE k.IDOdbiorcy = v_id);
    END LOOP;
    RETURN v_id;
END;
$$;

ALTER FUNCTION Fn_NowyIDOdbiorcy() OWNER TO kalvero_silnik;
-- The program calls it for a login; it checks the login's rights itself.
GRANT EXECUTE ON FUNCTION Fn_NowyIDOdbiorcy() TO kalvero_uzytkownicy;
