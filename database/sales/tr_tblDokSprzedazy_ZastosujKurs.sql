-- A new sales document whose stock documents were fetched into it: they take the rate chosen for it in the rate
-- window. Runs after the binding (triggers of one event fire in name order) and as the saving login, whose session
-- holds the choice.
CREATE OR REPLACE FUNCTION tblDokSprzedazy_ZastosujKurs()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    PERFORM sp_ZastosujKursDokSprz(NEW.UID, NEW.UID);
    RETURN NULL;
END;
$$;

CREATE OR REPLACE TRIGGER tblDokSprzedazy_ZastosujKurs
    AFTER INSERT ON tblDokSprzedazy
    FOR EACH ROW EXECUTE FUNCTION tblDokSprzedazy_ZastosujKurs();
