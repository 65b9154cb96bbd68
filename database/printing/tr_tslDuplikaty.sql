-- A duplicate is added by the login that prints it, in its own name, for an invoice of a warehouse of its own; its
-- number is the engine's (tslDuplikaty_Numeracja, which fires after this check, so a duplicate refused here holds no
-- invoice's numbering). No login changes a duplicate (none holds the privilege); the duplicates' browser deletes one
-- through the engine (sp_UsunDuplikat).
CREATE OR REPLACE FUNCTION tr_tslDuplikaty()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_mag integer;
BEGIN
    IF NOT Fn_ZapisSprawdzany(TG_RELID) THEN
        RETURN NEW;
    END IF;
    SELECT f.NrMag INTO v_mag FROM tblDokSprzedazy f WHERE f.UID = NEW.FaUID;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV424',
            MESSAGE = format('Nie ma faktury %s, której duplikat miał zostać zapisany.',
                             left(coalesce(NEW.FaUID::text, ''), 40));
    END IF;
    PERFORM sp_MagazynUzytkownika(v_mag);
    NEW.Uzytkownik := session_user;
    NEW.Aktualizacja := localtimestamp(3);
    RETURN NEW;
END;
$$;

DROP TRIGGER IF EXISTS tr_tslDuplikaty ON tslDuplikaty;
CREATE TRIGGER tr_tslDuplikaty BEFORE INSERT ON tslDuplikaty
    FOR EACH ROW EXECUTE FUNCTION tr_tslDuplikaty();
