-- A recipe is given for its product's unit (TypJM 0) or for a kilogram of product (1). Any other type would be read
-- as kilograms by some readers and meant as something else by whoever wrote it, so it is refused in the program's
-- words, whatever writes it.
CREATE OR REPLACE FUNCTION tr_tblReceptury_TypJM()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    RAISE EXCEPTION USING ERRCODE = 'KV054',
        MESSAGE = format('Receptura wyrobu %s: nieprawidłowy rodzaj jednostki %s (0 - JM wyrobu, 1 - kg wyrobu).',
                         NEW.Indeks, NEW.TypJM);
END;
$$;
DROP TRIGGER IF EXISTS tblReceptury_TypJM ON tblReceptury;
CREATE TRIGGER tblReceptury_TypJM BEFORE INSERT OR UPDATE OF TypJM ON tblReceptury
    FOR EACH ROW WHEN (NEW.TypJM NOT IN (0, 1)) EXECUTE FUNCTION tr_tblReceptury_TypJM();
