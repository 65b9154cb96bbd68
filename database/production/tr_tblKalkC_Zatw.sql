-- An approved cost calculation is read-only: its header cannot be changed (but for the approval itself) or deleted,
-- and its lines cannot be added, changed or deleted.
CREATE OR REPLACE FUNCTION tr_tblKalkC_Zatw()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF OLD.Zatw THEN
        RAISE EXCEPTION USING ERRCODE = 'KV030', MESSAGE = format('Kalkulacja nr %s jest zatwierdzona.', OLD.Nr);
    END IF;
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END;
$$;
DROP TRIGGER IF EXISTS tr_tblKalkC_Zatw ON tblKalkC;
CREATE TRIGGER tr_tblKalkC_Zatw BEFORE UPDATE OR DELETE ON tblKalkC FOR EACH ROW EXECUTE FUNCTION tr_tblKalkC_Zatw();

CREATE OR REPLACE FUNCTION tr_tblKalkCszcz_Zatw()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_nr integer := CASE WHEN TG_OP = 'INSERT' THEN NEW.Nr ELSE OLD.Nr END;
BEGIN
    IF EXISTS (SELECT 1 FROM tblKalkC c WHERE c.Nr = v_nr AND c.Zatw)
       OR (TG_OP = 'UPDATE' AND EXISTS (SELECT 1 FROM tblKalkC c WHERE c.Nr = NEW.Nr AND c.Zatw)) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV030', MESSAGE = format('Kalkulacja nr %s jest zatwierdzona.', v_nr);
    END IF;
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END;
$$;
DROP TRIGGER IF EXISTS tr_tblKalkCszcz_Zatw ON tblKalkCszcz;
CREATE TRIGGER tr_tblKalkCszcz_Zatw BEFORE INSERT OR UPDATE OR DELETE ON tblKalkCszcz
    FOR EACH ROW EXECUTE FUNCTION tr_tblKalkCszcz_Zatw();
