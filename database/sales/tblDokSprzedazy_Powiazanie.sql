-- Binds a new sales document to the stock documents its login chose for it (tblListaDokTrans rows of its UID), in the
-- same transaction as its header: a save that fails binds nothing. A stock document bound meanwhile to another sales
-- document refuses the save. Deleting a sales document frees its stock documents.
CREATE OR REPLACE FUNCTION tblDokSprzedazy_Powiazanie()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_zajety record;
BEGIN
    PERFORM Fn_SprawdzTabeleWyzwalacza(TG_RELID, 'public.tblDokSprzedazy');
    IF TG_OP = 'DELETE' THEN
        UPDATE tblDokTrans SET UID_DokSprzedazy = NULL WHERE UID_DokSprzedazy = OLD.UID;
        RETURN OLD;
    END IF;
    -- Lock the chosen documents in one fixed order, so two savers queue instead of deadlocking.
    PERFORM 1 FROM tblDokTrans h
     WHERE h.UID IN (SELECT l.UID_DokTrans FROM tblListaDokTrans l
                      WHERE l.UID_DokSprzedazy = NEW.UID AND l.Selected AND l.Uzytkownik = session_user)
     ORDER BY h.UID FOR UPDATE;
    -- Only documents of the login's warehouses are bound, as the login could write them itself.
    PERFORM sp_MagazynUzytkownika(VARIADIC coalesce(
        (SELECT array_agg(DISTINCT h.Nr_Mag::integer) FROM tblDokTrans h
           JOIN tblListaDokTrans l ON l.UID_DokTrans = h.UID AND l.UID_DokSprzedazy = NEW.UID AND l.Selected
                                   AND l.Uzytkownik = session_user), '{}'));
    SELECT h.UID, h.KodDok, h.Nr_dokum INTO v_zajety FROM tblDokTrans h
      JOIN tblListaDokTrans l ON l.UID_DokTrans = h.UID AND l.UID_DokSprzedazy = NEW.UID AND l.Selected
                             AND l.Uzytkownik = session_user
     WHERE h.UID_DokSprzedazy IS NOT NULL AND h.UID_DokSprzedazy <> NEW.UID
     LIMIT 1;
    IF FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV020',
            MESSAGE = format('Dokument magazynowy kodu %s nr %s ma już dokument sprzedaży.', v_zajety.KodDok,
                             v_zajety.Nr_dokum),
            DETAIL = format('Dokument %s.', v_zajety.UID);
    END IF;
    UPDATE tblDokTrans h SET UID_DokSprzedazy = NEW.UID
      FROM tblListaDokTrans l
     WHERE l.UID_DokSprzedazy = NEW.UID AND l.Selected AND l.Uzytkownik = session_user AND l.UID_DokTrans = h.UID;
    DELETE FROM tblListaDokTrans l WHERE l.UID_DokSprzedazy = NEW.UID OR l.Utworzono < now() - interval '1 day';
    RETURN NEW;
END;
$$;

ALTER FUNCTION tblDokSprzedazy_Powiazanie() OWNER TO kalvero_silnik;

CREATE OR REPLACE TRIGGER tblDokSprzedazy_Powiazanie
    AFTER INSERT OR DELETE ON tblDokSprzedazy
    FOR EACH ROW EXECUTE FUNCTION tblDokSprzedazy_Powiazanie();
