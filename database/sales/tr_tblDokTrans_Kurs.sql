-- A stock document in a foreign currency carries its exchange rate, so the sales document made of it does too;
-- refused without one, whoever writes.
CREATE OR REPLACE FUNCTION tblDokTrans_Kurs()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF Fn_WalutaDomyslna(NEW.Waluta) = 0 AND coalesce(NEW.Kurs, 0) <= 0 THEN
        RAISE EXCEPTION USING ERRCODE = 'KV334',
            MESSAGE = format('Dokument w walucie %s musi mieć kurs waluty.', NEW.Waluta),
            DETAIL = format('Dokument %s.', NEW.UID);
    END IF;
    RETURN NEW;
END;
$$;

CREATE OR REPLACE TRIGGER tblDokTrans_Kurs
    BEFORE INSERT OR UPDATE OF Waluta, Kurs ON tblDokTrans
    FOR EACH ROW EXECUTE FUNCTION tblDokTrans_Kurs();
