-- Stock documents: a new one gets its kept row; a deleted one takes its counts off its sales document; a correcting
-- document counts on the sales document it corrects; a bound one's corrected document and currency are its sales
-- document's too, and so is its lines' part of the amount due.
CREATE OR REPLACE FUNCTION tblDokTrans_Stan()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v tblDokTransStan;
BEGIN
    PERFORM Fn_SprawdzTabeleWyzwalacza(TG_RELID, 'public.tblDokTrans');
    IF TG_OP = 'INSERT' THEN
        INSERT INTO tblDokTransStan (UID, UID_DokSprzedazy) VALUES (NEW.UID, NEW.UID_DokSprzedazy)
        ON CONFLICT (UID) DO UPDATE
            SET UID_DokSprzedazy = EXCLUDED.UID_DokSprzedazy, Pozycji = 0, Zatwierdzonych = 0, Zafiskalizowanych = 0;
        IF NEW.DokSprz_UID IS NOT NULL THEN
            PERFORM sp_StanDokSprzDodaj(NEW.DokSprz_UID, 0, 0, 0, 1, 0);
        END IF;
        IF NEW.UID_DokSprzedazy IS NOT NULL THEN
            PERFORM sp_StanDokSprzOpis(NEW.UID_DokSprzedazy);
        END IF;
        RETURN NULL;
    END IF;
    IF TG_OP = 'DELETE' THEN
        DELETE FROM tblDokTransStan s WHERE s.UID = OLD.UID RETURNING s.* INTO v;
        IF v.UID_DokSprzedazy IS NOT NULL THEN
            PERFORM sp_StanDokSprzDodaj(v.UID_DokSprzedazy, -v.Pozycji, -v.Zatwierdzonych, -v.Zafiskalizowanych, 0, 0);
        END IF;
        IF OLD.DokSprz_UID IS NOT NULL THEN
            PERFORM sp_StanDokSprzDodaj(OLD.DokSprz_UID, 0, 0, 0, -1, 0);
        END IF;
        IF OLD.UID_DokSprzedazy IS NOT NULL THEN
            PERFORM sp_StanDokSprzOpis(OLD.UID_DokSprzedazy);
        END IF;
        RETURN NULL;
    END IF;
    IF OLD.UID::text <> NEW.UID::text THEN
        UPDATE tblDokTransStan s SET UID = NEW.UID WHERE s.UID = OLD.UID;
    END IF;
    IF OLD.UID_DokSprzedazy IS DISTINCT FROM NEW.UID_DokSprzedazy THEN
        -- Locked first, then moved: line writers that came before are in the counts, those after see the binding.
        SELECT s.* INTO v FROM tblDokTransStan s WHERE s.UID = NEW.UID FOR UPDATE;
        IF FOUND THEN
            UPDATE tblDokTransStan s SET UID_DokSprzedazy = NEW.UID_DokSprzedazy WHERE s.UID = NEW.UID;
            IF v.UID_DokSprzedazy IS NOT NULL THEN
                PERFORM sp_StanDokSprzDodaj(v.UID_DokSprzedazy, -v.Pozycji, -v.Zatwierdzonych, -v.Zafiskalizowanych,
                                            0, 0);
            END IF;
            IF NEW.UID_DokSprzedazy IS NOT NULL THEN
                PERFORM sp_StanDokSprzDodaj(NEW.UID_DokSprzedazy, v.Pozycji, v.Zatwierdzonych, v.Zafiskalizowanych,
                                            0, 0);
            END IF;
        END IF;
        IF OLD.UID_DokSprzedazy IS NOT NULL THEN
            PERFORM sp_StanDokSprzOpis(OLD.UID_DokSprzedazy);
        END IF;
    END IF;
    IF NEW.UID_DokSprzedazy IS NOT NULL
       AND (OLD.UID_DokSprzedazy IS DISTINCT FROM NEW.UID_DokSprzedazy
            OR (OLD.DokSprz_Typ, OLD.DokSprz_NrDok, OLD.Waluta) IS DISTINCT FROM
               (NEW.DokSprz_Typ, NEW.DokSprz_NrDok, NEW.Waluta)) THEN
        PERFORM sp_StanDokSprzOpis(NEW.UID_DokSprzedazy);
    END IF;
    IF OLD.DokSprz_UID IS DISTINCT FROM NEW.DokSprz_UID THEN
        IF OLD.DokSprz_UID IS NOT NULL THEN
            PERFORM sp_StanDokSprzDodaj(OLD.DokSprz_UID, 0, 0, 0, -1, 0);
        END IF;
        IF NEW.DokSprz_UID IS NOT NULL THEN
            PERFORM sp_StanDokSprzDodaj(NEW.DokSprz_UID, 0, 0, 0, 1, 0);
        END IF;
    END IF;
    RETURN NULL;
END;
$$;

ALTER FUNCTION tblDokTrans_Stan() OWNER TO kalvero_silnik;

CREATE OR REPLACE TRIGGER tblDokTrans_Stan
    AFTER INSERT OR DELETE ON tblDokTrans
    FOR EACH ROW EXECUTE FUNCTION tblDokTrans_Stan();
CREATE OR REPLACE TRIGGER tblDokTrans_StanZmiana
    AFTER UPDATE ON tblDokTrans FOR EACH ROW
    WHEN (OLD.UID_DokSprzedazy IS DISTINCT FROM NEW.UID_DokSprzedazy OR OLD.DokSprz_UID IS DISTINCT FROM NEW.DokSprz_UID
          OR OLD.UID::text IS DISTINCT FROM NEW.UID::text
          OR (NEW.UID_DokSprzedazy IS NOT NULL
              AND (OLD.DokSprz_Typ, OLD.DokSprz_NrDok, OLD.Waluta) IS DISTINCT FROM
                  (NEW.DokSprz_Typ, NEW.DokSprz_NrDok, NEW.Waluta)))
    EXECUTE FUNCTION tblDokTrans_Stan();
