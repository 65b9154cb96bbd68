-- Header changes that reach the stock: another warehouse or code rebooks every line (direction, function and issue
-- method may all change); another issue date or exchange rate refreshes the deliveries the lines made. Deleting a
-- header deletes its lines, whose own trigger gives their stock back.
CREATE OR REPLACE FUNCTION tblDokTrans_Ksiegowanie()
RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    v_pelne boolean;
    r tblDokTransSzcz;
BEGIN
    IF (OLD.Nr_Mag, OLD.KodDok) IS DISTINCT FROM (NEW.Nr_Mag, NEW.KodDok) THEN
        v_pelne := true;
    ELSIF (OLD.Data_wystawienia, OLD.Kurs) IS DISTINCT FROM (NEW.Data_wystawienia, NEW.Kurs) THEN
        v_pelne := false;
    ELSE
        RETURN NULL;
    END IF;
    FOR r IN SELECT * FROM tblDokTransSzcz WHERE UID_MainTab = NEW.UID ORDER BY Aktualizacja, UID LOOP
        PERFORM sp_KsiegujPozycje(r.UID, r, v_pelne);
    END LOOP;
    RETURN NULL;
END;
$$;

CREATE OR REPLACE TRIGGER tblDokTrans_Ksiegowanie
    AFTER UPDATE ON tblDokTrans
    FOR EACH ROW EXECUTE FUNCTION tblDokTrans_Ksiegowanie();
