-- A component's warehouse exists, and its document code is an issue code of that warehouse.
CREATE OR REPLACE FUNCTION tr_tslSkladoweIndeksuSzcz()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF NEW.Nr_mag IS NOT NULL AND NOT EXISTS (SELECT 1 FROM tslMagazyn m WHERE m.Nr_Mag = NEW.Nr_mag) THEN
        RAISE EXCEPTION USING ERRCODE = '23503', MESSAGE = format('Magazyn %s nie istnieje.', NEW.Nr_mag);
    END IF;
    IF NEW.KodDok IS NOT NULL AND NOT EXISTS (
           SELECT 1 FROM tslKodyDok k WHERE k.Nr_Mag = NEW.Nr_mag AND k.KodDok = NEW.KodDok AND k.Rodzaj = 2) THEN
        RAISE EXCEPTION USING ERRCODE = '23503',
            MESSAGE = format('Kod dokumentu %s nie jest kodem rozchodu magazynu %s.', NEW.KodDok,
                             COALESCE(NEW.Nr_mag::text, '(brak)'));
    END IF;
    RETURN NEW;
END;
$$;

DROP TRIGGER IF EXISTS tslSkladoweIndeksuSzcz_Mag ON tslSkladoweIndeksuSzcz;
CREATE TRIGGER tslSkladoweIndeksuSzcz_Mag BEFORE INSERT OR UPDATE OF Nr_mag, KodDok ON tslSkladoweIndeksuSzcz
    FOR EACH ROW EXECUTE FUNCTION tr_tslSkladoweIndeksuSzcz();
