-- Keeps a client row sound whoever writes it: a new client saved with number 0 (or none) gets the next free number
-- of the sequence, so two users adding clients at once never get the same one; the tax number without hyphens is
-- kept beside the one typed.
CREATE OR REPLACE FUNCTION tr_tblKlienci()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp AS $$
BEGIN
    IF TG_OP = 'INSERT' AND COALESCE(NEW.IDOdbiorcy, 0) <= 0 THEN
        NEW.IDOdbiorcy := Fn_NowyIDOdbiorcy();
    END IF;
    NEW.NIP_BEZ := NULLIF(replace(btrim(COALESCE(NEW.NIP, '')), '-', ''), '');
    RETURN NEW;
END;
$$;
DROP TRIGGER IF EXISTS tr_tblKlienci ON tblKlienci;
CREATE TRIGGER tr_tblKlienci BEFORE INSERT OR UPDATE OF IDOdbiorcy, NIP ON tblKlienci
    FOR EACH ROW EXECUTE FUNCTION tr_tblKlienci();
