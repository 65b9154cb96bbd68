-- A new sales document gets its kept row counted from what already names it (stock documents bound in the same
-- save, payments or corrections entered before it); a deleted one loses it; a re-keyed one is counted again.
CREATE OR REPLACE FUNCTION tblDokSprzedazy_Stan()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    PERFORM Fn_SprawdzTabeleWyzwalacza(TG_RELID, 'public.tblDokSprzedazy');
    IF TG_OP IN ('DELETE', 'UPDATE') THEN
        DELETE FROM tblDokSprzedazyStan s WHERE s.UID = OLD.UID::text COLLATE "C";
        IF TG_OP = 'DELETE' THEN
            RETURN NULL;
        END IF;
    END IF;
    INSERT INTO tblDokSprzedazyStan AS s (UID, Pozycji, Zatwierdzonych, Zafiskalizowanych, Korekt, Zaplacono, Dotyczy,
                                          Waluta, DoZaplaty)
    SELECT NEW.UID::text, coalesce(sum(t.Pozycji), 0), coalesce(sum(t.Zatwierdzonych), 0),
           coalesce(sum(t.Zafiskalizowanych), 0),
           (SELECT count(*) FROM tblDokTrans k WHERE k.DokSprz_UID = NEW.UID)
           + (SELECT count(*) FROM tblDokSprzedazy_Korekty kk WHERE kk.UID_DokSprzedazy_K = NEW.UID),
           coalesce((SELECT sum(w.Zaplacono) FROM tblWplatySzcz w WHERE w.UID_DokSprzedazy = NEW.UID), 0),
           (SELECT min(h.DokSprz_Typ || ' ' || h.DokSprz_NrDok) FROM tblDokTrans h WHERE h.UID_DokSprzedazy = NEW.UID),
           (SELECT min(h.Waluta) FROM tblDokTrans h WHERE h.UID_DokSprzedazy = NEW.UID),
           Fn_DoZaplatyDokSprz(NEW.UID)
      FROM tblDokTransStan t WHERE t.UID_DokSprzedazy = NEW.UID
    ON CONFLICT (UID) DO UPDATE
        SET Pozycji = EXCLUDED.Pozycji, Zatwierdzonych = EXCLUDED.Zatwierdzonych,
            Zafiskalizowanych = EXCLUDED.Zafiskalizowanych, Korekt = EXCLUDED.Korekt, Zaplacono = EXCLUDED.Zaplacono,
            Dotyczy = EXCLUDED.Dotyczy, Waluta = EXCLUDED.Waluta, DoZaplaty = EXCLUDED.DoZaplaty;
    RETURN NULL;
END;
$$;

ALTER FUNCTION tblDokSprzedazy_Stan() OWNER TO kalvero_silnik;

-- Named to fire after tblDokSprzedazy_Powiazanie, which binds the chosen stock documents on insert.
CREATE OR REPLACE TRIGGER tblDokSprzedazy_Stan
    AFTER INSERT OR DELETE ON tblDokSprzedazy
    FOR EACH ROW EXECUTE FUNCTION tblDokSprzedazy_Stan();
CREATE OR REPLACE TRIGGER tblDokSprzedazy_StanZmiana
    AFTER UPDATE OF UID ON tblDokSprzedazy FOR EACH ROW
    WHEN (OLD.UID::text IS DISTINCT FROM NEW.UID::text)
    EXECUTE FUNCTION tblDokSprzedazy_Stan();

-- The document's kind (net or gross pricing) or its interest changed: its amount due is reckoned again.
CREATE OR REPLACE FUNCTION tblDokSprzedazy_StanKwota()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    PERFORM Fn_SprawdzTabeleWyzwalacza(TG_RELID, 'public.tblDokSprzedazy');
    PERFORM sp_StanDokSprzOpis(NEW.UID);
    RETURN NULL;
END;
$$;

ALTER FUNCTION tblDokSprzedazy_StanKwota() OWNER TO kalvero_silnik;

CREATE OR REPLACE TRIGGER tblDokSprzedazy_StanKwota
    AFTER UPDATE OF Typ, OdsNaDzienWart ON tblDokSprzedazy FOR EACH ROW
    WHEN ((OLD.Typ, OLD.OdsNaDzienWart) IS DISTINCT FROM (NEW.Typ, NEW.OdsNaDzienWart))
    EXECUTE FUNCTION tblDokSprzedazy_StanKwota();
