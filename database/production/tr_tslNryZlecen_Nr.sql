-- A production order's number is kept as the user reads it, without trailing blanks or tabs, however it is saved
-- (the register window, a plain insert, an import): "ZL/A1 " is the order "ZL/A1", and its key refuses a second one.
CREATE OR REPLACE FUNCTION tr_tslNryZlecen_Nr()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    NEW.NrZlecenia := rtrim(NEW.NrZlecenia::text, E' \t');
    RETURN NEW;
END;
$$;
DROP TRIGGER IF EXISTS tr_tslNryZlecen_Nr ON tslNryZlecen;
CREATE TRIGGER tr_tslNryZlecen_Nr BEFORE INSERT OR UPDATE OF NrZlecenia ON tslNryZlecen
    FOR EACH ROW EXECUTE FUNCTION tr_tslNryZlecen_Nr();
