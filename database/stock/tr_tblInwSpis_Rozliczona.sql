-- The sheets of a settled stocktaking stay as they were settled, whoever writes and whatever statement writes them:
-- no line is added, changed, deleted or moved in or out (the stocktaking a line leaves and the one it moves to are
-- both asked), as the sheet routines refuse it (sp_Inw_Naglowek). A line carried along by a recoded item, or deleted
-- with its whole stocktaking, is left alone.
CREATE OR REPLACE FUNCTION tr_tblInwSpis_Rozliczona()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    h record;
BEGIN
    IF TG_OP = 'UPDATE' AND OLD.ID = NEW.ID
       AND (OLD.WK, OLD.Indeks::text) IS DISTINCT FROM (NEW.WK, NEW.Indeks::text)
       AND NOT EXISTS (SELECT 1 FROM tblKartOp k WHERE k.WK = OLD.WK AND k.Indeks = OLD.Indeks)
       AND (OLD.NrArkusza, OLD.Lp, OLD.Ilosc_fakt, OLD.Cena, OLD.NrPartii, OLD.IloscNetto, OLD.DataWaznosci,
            OLD.NrZezwSanepidu, OLD.IDKrajuPochTowaru)
           IS NOT DISTINCT FROM
           (NEW.NrArkusza, NEW.Lp, NEW.Ilosc_fakt, NEW.Cena, NEW.NrPartii, NEW.IloscNetto, NEW.DataWaznosci,
            NEW.NrZezwSanepidu, NEW.IDKrajuPochTowaru) THEN
        RETURN NEW;
    END IF;
    SELECT w.NrInw, w.DataDok INTO h FROM tblInwWykaz w
     WHERE w.DataDok IS NOT NULL
       AND (w.ID = CASE WHEN TG_OP = 'INSERT' THEN NULL ELSE OLD.ID END
            OR w.ID = CASE WHEN TG_OP = 'DELETE' THEN NULL ELSE NEW.ID END)
     LIMIT 1;
    IF FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV202',
            MESSAGE = format('Inwentaryzacja nr %s została rozliczona %s: %s nie jest już możliwe.', h.NrInw,
                             to_char(h.DataDok, 'DD-MM-YYYY'), 'zapisywanie arkusza');
    END IF;
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END;
$$;

CREATE OR REPLACE TRIGGER tr_tblInwSpis_Rozliczona
    BEFORE INSERT OR UPDATE OR DELETE ON tblInwSpis
    FOR EACH ROW EXECUTE FUNCTION tr_tblInwSpis_Rozliczona();
