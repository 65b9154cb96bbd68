-- A delivery whose warehouse or item code changed (a warehouse renumbered or an item recoded, which the foreign keys
-- carry on to the deliveries) takes its allocation rows along, so that stock at a date follows the catalogue. Codes
-- are compared byte for byte: a change of letter case alone is a change here.
CREATE OR REPLACE FUNCTION tblKartStanB_Przeniesienie()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    PERFORM Fn_SprawdzTabeleWyzwalacza(TG_RELID, 'public.tblKartStanB');
    UPDATE tblDokTransSzczDostawy
       SET Nr_Mag = NEW.Nr_Mag, WK = NEW.WK, Indeks = NEW.Indeks
     WHERE UID_Dostawy = NEW.UID_MainTab;
    RETURN NULL;
END;
$$;

ALTER FUNCTION tblKartStanB_Przeniesienie() OWNER TO kalvero_silnik;

CREATE OR REPLACE TRIGGER tblKartStanB_Przeniesienie
    AFTER UPDATE OF Nr_Mag, WK, Indeks ON tblKartStanB
    FOR EACH ROW
    WHEN ((OLD.Nr_Mag, OLD.WK, OLD.Indeks::text) IS DISTINCT FROM (NEW.Nr_Mag, NEW.WK, NEW.Indeks::text))
    EXECUTE FUNCTION tblKartStanB_Przeniesienie();
