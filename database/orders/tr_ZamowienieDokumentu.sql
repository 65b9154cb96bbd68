-- A realised quantity follows the documents counted into it: whatever a statement does to the lines of stock
-- documents (adds, deletes, cuts, raises, turns, recodes, moves or re-keys them, alone or with their document), the
-- order lines those lines name, directly or through the lines they correct, are reckoned again once it has written
-- them (sp_ZamowieniePrzelicz), for customer and own orders alike. Only lines that name something are looked at, so
-- a save of lines that name no order pays one pass over what it wrote.
--
-- Locks come in one order, whoever starts: the stock lines (and a deleted document before its lines) as the
-- statement writes them, then the orders they count into and the orders' lines. The count of a document into an order
-- (sp_ZamowienieZrealizowane) takes the same order, so a line changed while its document is being counted is seen by
-- whichever of the two comes second. Runs as the engine's role, which alone writes realised quantities; the login's
-- own right to change the line was checked by the line's guards.
--
-- A stock line names an order's line only in a document counted into that order (the engine counts a document into
-- its order before it writes the lines): a line of any other document naming it would count nothing, yet keep the
-- order line from changing for whoever owns it.
CREATE OR REPLACE FUNCTION tr_ZamowienieDokumentu()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_zrodla citext[];
    v_obca record;
BEGIN
    PERFORM Fn_SprawdzTabeleWyzwalacza(TG_RELID, 'public.tblDokTransSzcz');
    IF TG_OP = 'INSERT' THEN
        v_zrodla := ARRAY(SELECT n.UID_Zrodla FROM nowe n WHERE n.UID_Zrodla IS NOT NULL);
    ELSIF TG_OP = 'DELETE' THEN
        v_zrodla := ARRAY(SELECT o.UID_Zrodla FROM stare o WHERE o.UID_Zrodla IS NOT NULL);
    ELSE
        -- A line as it was and as it is, paired by its key: either names what it counted into, when anything the
        -- count reads of it changed (a re-keyed line has no pair, and its corrections no longer name it).
        v_zrodla := ARRAY(
            SELECT o.UID_Zrodla FROM stare o LEFT JOIN nowe n ON n.UID = o.UID
             WHERE o.UID_Zrodla IS NOT NULL
               AND (o.UID_MainTab, o.UID_Zrodla, o.WK, o.Indeks, o.IloscBrutto, o.WskaznikZmiany) IS DISTINCT FROM
                   (n.UID_MainTab, n.UID_Zrodla, n.WK, n.Indeks, n.IloscBrutto, n.WskaznikZmiany)
            UNION
            SELECT n.UID_Zrodla FROM nowe n LEFT JOIN stare o ON o.UID = n.UID
             WHERE n.UID_Zrodla IS NOT NULL
               AND (o.UID_MainTab, o.UID_Zrodla, o.WK, o.Indeks, o.IloscBrutto, o.WskaznikZmiany) IS DISTINCT FROM
                   (n.UID_MainTab, n.UID_Zrodla, n.WK, n.Indeks, n.IloscBrutto, n.WskaznikZmiany));
    END IF;
    IF cardinality(v_zrodla) > 0 AND TG_OP <> 'DELETE' THEN
        -- A line names an order's line only in a document counted into that order: the first line written (or
        -- re-pointed, moved to another document or re-keyed) that names one otherwise. A line left as it was keeps
        -- what it named before this rule.
        -- (The transition table of old rows exists only for an update, so each event has its statement.)
        IF TG_OP = 'INSERT' THEN
            SELECT n.UID_MainTab, n.UID_Zrodla INTO v_obca
              FROM nowe n
              LEFT JOIN tblZamowieniaSzcz s ON s.UID = n.UID_Zrodla
              LEFT JOIN tblZamowieniaWlasneSzcz w ON w.UID = n.UID_Zrodla
             WHERE n.UID_Zrodla IS NOT NULL AND (s.UID IS NOT NULL OR w.UID IS NOT NULL)
               AND NOT EXISTS (SELECT 1 FROM tblZamowieniaDokumenty d
                                WHERE d.UID_Dok = n.UID_MainTab AND d.UID_Zam = coalesce(s.MainUID, w.UIDMain))
             LIMIT 1;
        ELSE
            SELECT n.UID_MainTab, n.UID_Zrodla INTO v_obca
              FROM nowe n
              LEFT JOIN tblZamowieniaSzcz s ON s.UID = n.UID_Zrodla
              LEFT JOIN tblZamowieniaWlasneSzcz w ON w.UID = n.UID_Zrodla
             WHERE n.UID_Zrodla IS NOT NULL AND (s.UID IS NOT NULL OR w.UID IS NOT NULL)
               AND NOT EXISTS (SELECT 1 FROM stare o
                                WHERE o.UID = n.UID AND o.UID_MainTab = n.UID_MainTab
                                  AND o.UID_Zrodla = n.UID_Zrodla)
               AND NOT EXISTS (SELECT 1 FROM tblZamowieniaDokumenty d
                                WHERE d.UID_Dok = n.UID_MainTab AND d.UID_Zam = coalesce(s.MainUID, w.UIDMain))
             LIMIT 1;
        END IF;
        IF FOUND THEN
            PERFORM sp_PozycjaInnegoZamowieniaOdmowa(v_obca.UID_Zrodla, v_obca.UID_MainTab);
        END IF;
    END IF;
    IF cardinality(v_zrodla) > 0 THEN
        PERFORM sp_ZamowieniePrzelicz(Fn_PozycjeZamowieniaLinii(v_zrodla));
    END IF;
    RETURN NULL;
END;
$$;

ALTER FUNCTION tr_ZamowienieDokumentu() OWNER TO kalvero_silnik;

DROP TRIGGER IF EXISTS tr_ZamowienieDokumentu_Nowa ON tblDokTransSzcz;
DROP TRIGGER IF EXISTS tr_ZamowienieDokumentu_Zmieniona ON tblDokTransSzcz;
DROP TRIGGER IF EXISTS tr_ZamowienieDokumentu_Usunieta ON tblDokTransSzcz;
CREATE OR REPLACE TRIGGER tr_ZamowienieDokumentu_Dodane
    AFTER INSERT ON tblDokTransSzcz REFERENCING NEW TABLE AS nowe
    FOR EACH STATEMENT EXECUTE FUNCTION tr_ZamowienieDokumentu();
CREATE OR REPLACE TRIGGER tr_ZamowienieDokumentu_Zmienione
    AFTER UPDATE ON tblDokTransSzcz REFERENCING OLD TABLE AS stare NEW TABLE AS nowe
    FOR EACH STATEMENT EXECUTE FUNCTION tr_ZamowienieDokumentu();
CREATE OR REPLACE TRIGGER tr_ZamowienieDokumentu_Usuniete
    AFTER DELETE ON tblDokTransSzcz REFERENCING OLD TABLE AS stare
    FOR EACH STATEMENT EXECUTE FUNCTION tr_ZamowienieDokumentu();

-- A counted document keeps the warehouse, code, order number and key it was counted under. Deleted, it is no longer
-- counted (its row in tblZamowieniaDokumenty goes with it), and its lines, deleted with it, give the order back what
-- they held.
CREATE OR REPLACE FUNCTION tr_ZamowienieDokumentu_Naglowek()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    PERFORM Fn_SprawdzTabeleWyzwalacza(TG_RELID, 'public.tblDokTrans');
    IF EXISTS (SELECT 1 FROM tblZamowieniaDokumenty d WHERE d.UID_Dok = OLD.UID) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV352',
            MESSAGE = 'Dokument jest policzony w realizacji zamówienia: nie można zmienić jego magazynu, kodu ani '
                      'numeru zamówienia.',
            DETAIL = format('Dokument %s.', OLD.UID);
    END IF;
    RETURN NEW;
END;
$$;

ALTER FUNCTION tr_ZamowienieDokumentu_Naglowek() OWNER TO kalvero_silnik;

DROP TRIGGER IF EXISTS tr_ZamowienieDokumentu_Usuwany ON tblDokTrans;
CREATE OR REPLACE TRIGGER tr_ZamowienieDokumentu_Zmieniony
    BEFORE UPDATE OF UID, Nr_Mag, KodDok, ZamNr ON tblDokTrans
    FOR EACH ROW WHEN ((OLD.UID, OLD.Nr_Mag, OLD.KodDok, OLD.ZamNr) IS DISTINCT FROM
                       (NEW.UID, NEW.Nr_Mag, NEW.KodDok, NEW.ZamNr))
    EXECUTE FUNCTION tr_ZamowienieDokumentu_Naglowek();
