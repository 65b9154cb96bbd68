-- An item's node name and path are copied from its assortment node whenever the item names a node of the
-- tree, so no writer can store a stale path.
CREATE OR REPLACE FUNCTION tr_tblKartOp_Asortyment()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
    v record;
BEGIN
    SELECT a.Nazwa, a.AsortNamePath INTO v FROM tslAsortyment a WHERE a.Asortyment = NEW.Asortyment;
    IF FOUND THEN
        NEW.AsortymentNazwa := v.Nazwa;
        NEW.AsortNamePath := v.AsortNamePath;
    END IF;
    RETURN NEW;
END;
$$;

DROP TRIGGER IF EXISTS tblKartOp_Asortyment ON tblKartOp;
CREATE TRIGGER tblKartOp_Asortyment BEFORE INSERT OR UPDATE OF Asortyment, AsortymentNazwa, AsortNamePath
    ON tblKartOp FOR EACH ROW EXECUTE FUNCTION tr_tblKartOp_Asortyment();
