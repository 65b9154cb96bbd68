-- Numbers each new duplicate of an invoice after the ones before it. Concurrent duplicates of one invoice
-- queue on the invoice's row, so two never get the same number.
CREATE OR REPLACE FUNCTION tslDuplikaty_Numeracja() RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp AS $$
BEGIN
    PERFORM 1 FROM tblDokSprzedazy WHERE UID = NEW.FaUID FOR UPDATE;
    SELECT COALESCE(MAX(NrDuplikatu), 0) + 1 INTO NEW.NrDuplikatu FROM tslDuplikaty WHERE FaUID = NEW.FaUID;
    RETURN NEW;
END;
$$;

DROP TRIGGER IF EXISTS tslDuplikaty_Numeracja ON tslDuplikaty;
CREATE TRIGGER tslDuplikaty_Numeracja BEFORE INSERT ON tslDuplikaty
    FOR EACH ROW EXECUTE FUNCTION tslDuplikaty_Numeracja();
