-- A rule whose formula does not read is refused when saved, so the transfer never meets one.
CREATE OR REPLACE FUNCTION tr_tblTransmisjaFK_Algorytm()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF NEW.Algorytm IS NOT NULL AND btrim(NEW.Algorytm) <> '' AND NOT tr_AlgorytmPoprawny(NEW.Algorytm) THEN
        RAISE EXCEPTION 'Błędny algorytm: %', NEW.Algorytm USING ERRCODE = '22023';
    END IF;
    RETURN NEW;
END;
$$;
DROP TRIGGER IF EXISTS tblTransmisjaFK_Algorytm ON tblTransmisjaFK;
CREATE TRIGGER tblTransmisjaFK_Algorytm BEFORE INSERT OR UPDATE OF Algorytm ON tblTransmisjaFK
    FOR EACH ROW EXECUTE FUNCTION tr_tblTransmisjaFK_Algorytm();
