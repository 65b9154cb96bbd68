-- A serial number goes out once: an issue line that names a serial number (UID_KartSeria) marks the number as
-- issued by its document (tblKartSeria.UID_DokTrans_R); a number already issued by another line is refused, and a
-- line deleted or moved to another number gives its number back. The number's row is locked first, so two clerks
-- issuing the same unit at once are served one after the other.
CREATE OR REPLACE FUNCTION tblDokTransSzcz_Seria()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
    v_nr citext;
    v_wydany citext;
    v_kierunek char(1);
BEGIN
    IF TG_OP IN ('UPDATE', 'DELETE') AND OLD.UID_KartSeria IS NOT NULL
       AND (TG_OP = 'DELETE' OR NEW.UID_KartSeria IS DISTINCT FROM OLD.UID_KartSeria
            OR NEW.UID_MainTab IS DISTINCT FROM OLD.UID_MainTab) THEN
        UPDATE tblKartSeria s SET UID_DokTrans_R = NULL
         WHERE s.UID = OLD.UID_KartSeria::citext AND s.UID_DokTrans_R = OLD.UID_MainTab
           AND NOT EXISTS (SELECT 1 FROM tblDokTransSzcz o
                            WHERE o.UID_KartSeria = OLD.UID_KartSeria AND o.UID <> OLD.UID
                              AND o.UID_MainTab = OLD.UID_MainTab);
    END IF;
    IF TG_OP = 'DELETE' THEN
        RETURN OLD;
    END IF;
    IF NEW.UID_KartSeria IS NULL OR NEW.WskaznikZmiany <> 1 OR NEW.IloscBrutto <= 0 THEN
        RETURN NEW;
    END IF;
    SELECT Fn_KierunekDok(k.Rodzaj) INTO v_kierunek
      FROM tblDokTrans h JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok
     WHERE h.UID = NEW.UID_MainTab;
    IF v_kierunek IS DISTINCT FROM 'R' THEN
        RETURN NEW;
    END IF;
    SELECT s.NrSeryjnyWlasny, s.UID_DokTrans_R INTO v_nr, v_wydany
      FROM tblKartSeria s WHERE s.UID = NEW.UID_KartSeria::citext FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV030', MESSAGE = 'Nie ma takiego numeru seryjnego';
    END IF;
    IF (v_wydany IS NOT NULL AND v_wydany <> NEW.UID_MainTab)
       OR EXISTS (SELECT 1 FROM tblDokTransSzcz o
                   WHERE o.UID_KartSeria = NEW.UID_KartSeria AND o.UID <> NEW.UID AND o.WskaznikZmiany = 1
                     AND o.IloscBrutto > 0 AND o.UID_MainTab = NEW.UID_MainTab) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV030',
            MESSAGE = format('Numer seryjny %s został już wydany', v_nr);
    END IF;
    UPDATE tblKartSeria SET UID_DokTrans_R = NEW.UID_MainTab WHERE UID = NEW.UID_KartSeria::citext;
    RETURN NEW;
END;
$$;

DROP TRIGGER IF EXISTS tblDokTransSzcz_Seria ON tblDokTransSzcz;
CREATE TRIGGER tblDokTransSzcz_Seria
    BEFORE UPDATE OF UID_KartSeria, UID_MainTab, WskaznikZmiany, IloscBrutto ON tblDokTransSzcz
    FOR EACH ROW EXECUTE FUNCTION tblDokTransSzcz_Seria();
-- A deleted line gives a number back only when it names one: the lines of a large document deleted together call
-- nothing for the rest.
DROP TRIGGER IF EXISTS tblDokTransSzcz_SeriaUsunieta ON tblDokTransSzcz;
CREATE TRIGGER tblDokTransSzcz_SeriaUsunieta
    BEFORE DELETE ON tblDokTransSzcz
    FOR EACH ROW WHEN (OLD.UID_KartSeria IS NOT NULL) EXECUTE FUNCTION tblDokTransSzcz_Seria();
-- A new line concerns the numbers only when it names one (most lines do not: no call for them).
DROP TRIGGER IF EXISTS tblDokTransSzcz_SeriaNowa ON tblDokTransSzcz;
CREATE TRIGGER tblDokTransSzcz_SeriaNowa
    BEFORE INSERT ON tblDokTransSzcz
    FOR EACH ROW WHEN (NEW.UID_KartSeria IS NOT NULL) EXECUTE FUNCTION tblDokTransSzcz_Seria();
