-- A warehouse's issue method decides how the cost of every issue is taken from its deliveries. Changing it while
-- the warehouse holds stock would value the rest of that stock by another rule than it was received and partly
-- issued under, so the change is refused until the stock is gone.
CREATE OR REPLACE FUNCTION tr_tslMagazyn_MetodaRozchodu()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp AS $$
BEGIN
    IF NEW.MetodaRozchodu IS DISTINCT FROM OLD.MetodaRozchodu
       AND EXISTS (SELECT 1 FROM tblKartStanB s WHERE s.Nr_Mag = OLD.Nr_Mag AND s.BO + s.PR <> 0) THEN
        RAISE EXCEPTION 'Nie można zmienić metody wyceny rozchodu magazynu %: magazyn ma stany. Zmień metodę, gdy '
                        'magazyn nie ma towaru.', OLD.Nr_Mag
            USING ERRCODE = '23514', DETAIL = 'MetodaRozchodu';
    END IF;
    RETURN NEW;
END;
$$;

DROP TRIGGER IF EXISTS tslMagazyn_MetodaRozchodu ON tslMagazyn;
CREATE TRIGGER tslMagazyn_MetodaRozchodu BEFORE UPDATE OF MetodaRozchodu ON tslMagazyn
    FOR EACH ROW EXECUTE FUNCTION tr_tslMagazyn_MetodaRozchodu();
