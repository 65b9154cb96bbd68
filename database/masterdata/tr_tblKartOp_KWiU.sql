-- An item whose VAT rate needs a classification symbol is never stored without one, whoever writes it.
CREATE OR REPLACE FUNCTION tr_tblKartOp_KWiU()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF btrim(COALESCE(NEW.KWiU, '')) = ''
       AND EXISTS (SELECT 1 FROM tslVAT v WHERE v.VAT = NEW.VAT AND v.WymaganeKWiU) THEN
        RAISE EXCEPTION USING ERRCODE = '23514',
            MESSAGE = format('Stawka VAT %s wymaga symbolu PKWiU (indeks %s).', NEW.VAT, NEW.Indeks);
    END IF;
    RETURN NEW;
END;
$$;

DROP TRIGGER IF EXISTS tblKartOp_KWiU ON tblKartOp;
CREATE TRIGGER tblKartOp_KWiU BEFORE INSERT OR UPDATE OF VAT, KWiU ON tblKartOp
    FOR EACH ROW EXECUTE FUNCTION tr_tblKartOp_KWiU();
