-- A realised quantity follows the documents counted into it (tblZamowieniaDokumenty, sp_ZamowienieZrealizowane): a
-- line of a counted document that is deleted, cut, changed or moved takes its old quantity off the order line it
-- named and adds its new one, in the same transaction, for customer and own orders alike; a line added to a counted
-- document counts as well. The order is locked first, as the issue and receipt routines lock it, so a clerk's change
-- and another user's issue from the same order queue in one order instead of deadlocking. Runs as the engine's role,
-- which alone writes realised quantities; the login's own right to change the line was checked by the line's guards.
CREATE OR REPLACE FUNCTION tr_ZamowienieDokumentu()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    -- What the line took away from an order line, and what it now brings to one.
    v_dok citext[] := '{}';
    v_linia citext[] := '{}';
    v_ilosc numeric[] := '{}';
    v_zam citext;
BEGIN
    PERFORM Fn_SprawdzTabeleWyzwalacza(TG_RELID, 'public.tblDokTransSzcz');
    IF TG_OP <> 'INSERT' AND OLD.UID_Zrodla IS NOT NULL THEN
        v_dok := v_dok || OLD.UID_MainTab;
        v_linia := v_linia || OLD.UID_Zrodla;
        v_ilosc := v_ilosc || -OLD.IloscBrutto;
    END IF;
    IF TG_OP <> 'DELETE' AND NEW.UID_Zrodla IS NOT NULL THEN
        v_dok := v_dok || NEW.UID_MainTab;
        v_linia := v_linia || NEW.UID_Zrodla;
        v_ilosc := v_ilosc || NEW.IloscBrutto;
    END IF;
    FOR i IN 1 .. cardinality(v_dok) LOOP
        SELECT d.UID_Zam INTO v_zam FROM tblZamowieniaDokumenty d WHERE d.UID_Dok = v_dok[i];
        CONTINUE WHEN NOT FOUND OR coalesce(v_ilosc[i], 0) = 0;
        IF EXISTS (SELECT 1 FROM tblZamowienia z WHERE z.UID = v_zam) THEN
            PERFORM 1 FROM tblZamowienia z WHERE z.UID = v_zam FOR UPDATE;
            UPDATE tblZamowieniaSzcz s SET IloscZrealizowana = coalesce(s.IloscZrealizowana, 0) + v_ilosc[i]
             WHERE s.MainUID = v_zam AND s.UID = v_linia[i];
        ELSE
            PERFORM 1 FROM tblZamowieniaWlasne z WHERE z.UID = v_zam FOR UPDATE;
            UPDATE tblZamowieniaWlasneSzcz s SET IlZreal = coalesce(s.IlZreal, 0) + v_ilosc[i]
             WHERE s.UIDMain = v_zam AND s.UID = v_linia[i];
        END IF;
    END LOOP;
    RETURN NULL;
END;
$$;

ALTER FUNCTION tr_ZamowienieDokumentu() OWNER TO kalvero_silnik;

CREATE OR REPLACE TRIGGER tr_ZamowienieDokumentu_Nowa
    AFTER INSERT ON tblDokTransSzcz
    FOR EACH ROW WHEN (NEW.UID_Zrodla IS NOT NULL)
    EXECUTE FUNCTION tr_ZamowienieDokumentu();
CREATE OR REPLACE TRIGGER tr_ZamowienieDokumentu_Zmieniona
    AFTER UPDATE OF UID_MainTab, UID_Zrodla, IloscBrutto ON tblDokTransSzcz
    FOR EACH ROW WHEN ((OLD.UID_Zrodla IS NOT NULL OR NEW.UID_Zrodla IS NOT NULL)
                       AND (OLD.UID_MainTab, OLD.UID_Zrodla, OLD.IloscBrutto)
                           IS DISTINCT FROM (NEW.UID_MainTab, NEW.UID_Zrodla, NEW.IloscBrutto))
    EXECUTE FUNCTION tr_ZamowienieDokumentu();
CREATE OR REPLACE TRIGGER tr_ZamowienieDokumentu_Usunieta
    AFTER DELETE ON tblDokTransSzcz
    FOR EACH ROW WHEN (OLD.UID_Zrodla IS NOT NULL)
    EXECUTE FUNCTION tr_ZamowienieDokumentu();

-- A counted document keeps the warehouse, code, order number and key it was counted under. Deleted, it gives the
-- order back what its lines still hold and is no longer counted (so its lines, deleted with it, give nothing twice,
-- and a new document under its key counts nothing it was not counted for).
CREATE OR REPLACE FUNCTION tr_ZamowienieDokumentu_Naglowek()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_zam citext;
BEGIN
    PERFORM Fn_SprawdzTabeleWyzwalacza(TG_RELID, 'public.tblDokTrans');
    SELECT d.UID_Zam INTO v_zam FROM tblZamowieniaDokumenty d WHERE d.UID_Dok = OLD.UID;
    IF NOT FOUND THEN
        RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
    END IF;
    IF TG_OP = 'UPDATE' THEN
        RAISE EXCEPTION USING ERRCODE = 'KV352',
            MESSAGE = 'Dokument jest policzony w realizacji zamówienia: nie można zmienić jego magazynu, kodu ani '
                      'numeru zamówienia.',
            DETAIL = format('Dokument %s.', OLD.UID);
    END IF;
    IF EXISTS (SELECT 1 FROM tblZamowienia z WHERE z.UID = v_zam) THEN
        PERFORM 1 FROM tblZamowienia z WHERE z.UID = v_zam FOR UPDATE;
        UPDATE tblZamowieniaSzcz s SET IloscZrealizowana = coalesce(s.IloscZrealizowana, 0) - l.Ilosc
          FROM (SELECT x.UID_Zrodla, sum(x.IloscBrutto) AS Ilosc FROM tblDokTransSzcz x
                 WHERE x.UID_MainTab = OLD.UID GROUP BY x.UID_Zrodla) l
         WHERE s.MainUID = v_zam AND s.UID = l.UID_Zrodla;
    ELSE
        PERFORM 1 FROM tblZamowieniaWlasne z WHERE z.UID = v_zam FOR UPDATE;
        UPDATE tblZamowieniaWlasneSzcz s SET IlZreal = coalesce(s.IlZreal, 0) - l.Ilosc
          FROM (SELECT x.UID_Zrodla, sum(x.IloscBrutto) AS Ilosc FROM tblDokTransSzcz x
                 WHERE x.UID_MainTab = OLD.UID GROUP BY x.UID_Zrodla) l
         WHERE s.UIDMain = v_zam AND s.UID = l.UID_Zrodla;
    END IF;
    DELETE FROM tblZamowieniaDokumenty d WHERE d.UID_Dok = OLD.UID;
    RETURN OLD;
END;
$$;

ALTER FUNCTION tr_ZamowienieDokumentu_Naglowek() OWNER TO kalvero_silnik;

CREATE OR REPLACE TRIGGER tr_ZamowienieDokumentu_Usuwany
    BEFORE DELETE ON tblDokTrans
    FOR EACH ROW EXECUTE FUNCTION tr_ZamowienieDokumentu_Naglowek();
CREATE OR REPLACE TRIGGER tr_ZamowienieDokumentu_Zmieniony
    BEFORE UPDATE OF UID, Nr_Mag, KodDok, ZamNr ON tblDokTrans
    FOR EACH ROW WHEN ((OLD.UID, OLD.Nr_Mag, OLD.KodDok, OLD.ZamNr) IS DISTINCT FROM
                       (NEW.UID, NEW.Nr_Mag, NEW.KodDok, NEW.ZamNr))
    EXECUTE FUNCTION tr_ZamowienieDokumentu_Naglowek();
