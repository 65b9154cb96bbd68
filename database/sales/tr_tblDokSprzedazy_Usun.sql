-- A sales document that money or other documents depend on stays: one with payments, corrections or correcting
-- notes, one that is approved or fiscalised (take the approval back first) and one whose receipt awaits the fiscal
-- printer's confirmation, cannot be deleted, whoever writes.
CREATE OR REPLACE FUNCTION tblDokSprzedazy_Usun()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_powod text;
BEGIN
    IF EXISTS (SELECT 1 FROM tblWplatySzcz w WHERE w.UID_DokSprzedazy = OLD.UID) THEN
        v_powod := 'ma zapisane wpłaty';
    ELSIF EXISTS (SELECT 1 FROM tblDokTrans h WHERE h.DokSprz_UID = OLD.UID)
          OR EXISTS (SELECT 1 FROM tblDokSprzedazy_Korekty k WHERE k.UID_DokSprzedazy_K = OLD.UID)
          OR EXISTS (SELECT 1 FROM tblNoty n WHERE n.UIDFa = OLD.UID) THEN
        v_powod := 'jest skorygowany';
    ELSIF EXISTS (SELECT 1 FROM tblDokTrans h JOIN tblDokTransSzcz s ON s.UID_MainTab = h.UID
                   WHERE h.UID_DokSprzedazy = OLD.UID AND (s.Zatwierdzone OR coalesce(s.DrukarkaFiskalna, false))) THEN
        v_powod := 'jest zatwierdzony lub zafiskalizowany';
    ELSIF EXISTS (SELECT 1 FROM tblParagonWyslany w WHERE w.UID_DokSprzedazy = OLD.UID) THEN
        v_powod := 'paragon czeka na potwierdzenie wydruku na drukarce fiskalnej';
    END IF;
    IF v_powod IS NOT NULL THEN
        RAISE EXCEPTION USING ERRCODE = 'KV332',
            MESSAGE = format('Dokumentu sprzedaży nie można usunąć: %s.', v_powod),
            DETAIL = format('Dokument %s.', OLD.UID);
    END IF;
    RETURN OLD;
END;
$$;

CREATE OR REPLACE TRIGGER tblDokSprzedazy_Usun
    BEFORE DELETE ON tblDokSprzedazy
    FOR EACH ROW EXECUTE FUNCTION tblDokSprzedazy_Usun();
