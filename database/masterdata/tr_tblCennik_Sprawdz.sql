-- A price row names one of the price-list types and an item that exists.
CREATE OR REPLACE FUNCTION tr_tblCennik_Sprawdz()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM toolSysVars t WHERE t.VAR_Group = 'TC' AND t.VAR_ValueT = NEW.Typ) THEN
        RAISE EXCEPTION USING ERRCODE = '23503', MESSAGE = format('Nieznany typ cennika: %s.', NEW.Typ);
    END IF;
    IF NOT EXISTS (SELECT 1 FROM tblKartOp k WHERE k.WK = NEW.WK AND k.Indeks = NEW.Indeks) THEN
        RAISE EXCEPTION USING ERRCODE = '23503',
            MESSAGE = format('Indeks %s (WK %s) nie istnieje.', NEW.Indeks, NEW.WK);
    END IF;
    RETURN NEW;
END;
$$;

DROP TRIGGER IF EXISTS tblCennik_Sprawdz ON tblCennik;
CREATE TRIGGER tblCennik_Sprawdz BEFORE INSERT OR UPDATE OF Typ, WK, Indeks ON tblCennik
    FOR EACH ROW EXECUTE FUNCTION tr_tblCennik_Sprawdz();
