-- A production order's number is kept as the user reads it, however it is saved (the register window, a plain insert,
-- an import): without blanks or tabs at either end, and a tab inside read as the blank it shows as. " ZL/A1 " is the
-- order "ZL/A1" and "G<tab>A1" the order "G A1", and the key refuses a second one. Whoever compares a typed number
-- with the orders' reads it the same way: lower(btrim(translate(number, E'\t', ' '))).
CREATE OR REPLACE FUNCTION tr_tslNryZlecen_Nr()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    NEW.NrZlecenia := btrim(translate(NEW.NrZlecenia::text, E'\t', ' '));
    RETURN NEW;
END;
$$;
DROP TRIGGER IF EXISTS tr_tslNryZlecen_Nr ON tslNryZlecen;
CREATE TRIGGER tr_tslNryZlecen_Nr BEFORE INSERT OR UPDATE OF NrZlecenia ON tslNryZlecen
    FOR EACH ROW EXECUTE FUNCTION tr_tslNryZlecen_Nr();
