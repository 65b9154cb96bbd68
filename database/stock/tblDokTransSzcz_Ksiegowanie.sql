-- The line triggers every writer of stock-document lines goes through. Before a change: what the line refers to must
-- exist, the writing login is recorded, a new line that names no delivery points to itself, an update marked
-- DontFireTrigger 'U' (approval) may change nothing that moves stock or prices (the marker holds for that one update
-- only), and the line is queued for booking when its transaction ends (sp_KsiegujKolejke; the lines a statement inserts
-- or deletes are queued together once it has written them). A change of what moves stock (quantity, sign, item,
-- delivery, document) is booked in full; a change of the data of the delivery a line makes (prices, the discount,
-- batch, expiry, origin) only refreshes that delivery; anything else moves nothing. A line only carried along by a
-- recoded item or a re-keyed document (Fn_PozycjaPrzeniesiona) is left as it is. After each statement the transaction's
-- booking is armed; armed then, a booking asked for at once sees the lines as written.
--
-- The lines of a transfer receipt mirror its issue and are written by the engine alone; the lines of a transfer
-- issue that has been taken in cannot move stock any more (delete the receipt first).
CREATE OR REPLACE FUNCTION tblDokTransSzcz_Przed()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
-- The document is found by its key however few documents there are: a case-insensitive key compared row by row
-- costs more than the planner counts, and this runs for every line written.
SET enable_seqscan = off
AS $$
DECLARE
    v_xid xid8 := pg_current_xact_id();
    v_pelne boolean := true;
    v_dok record;
    v_stary record;
BEGIN
    -- Asked of every line written: the call (and its error) only when the table is not the engine's own.
    IF TG_RELID IS DISTINCT FROM 'public.tbldoktransszcz'::regclass THEN
        PERFORM Fn_SprawdzTabeleWyzwalacza(TG_RELID, 'public.tblDokTransSzcz');
    END IF;
    IF TG_OP = 'UPDATE' AND NEW.DontFireTrigger = 'U' THEN
        IF (OLD.UID, OLD.UID_MainTab, OLD.WK, OLD.Indeks, OLD.IloscBrutto, OLD.WskaznikZmiany,
            OLD.WybranaDostawaUID, OLD.Cena, OLD.UpustProcent, OLD.CenaZakupu, OLD.NrPartiiWpr,
            OLD.TerminPrzydDoSpoz, OLD.NrZezwSanepidu, OLD.IDKrajuPochTowaru)
           IS DISTINCT FROM
           (NEW.UID, NEW.UID_MainTab, NEW.WK, NEW.Indeks, NEW.IloscBrutto, NEW.WskaznikZmiany,
            NEW.WybranaDostawaUID, NEW.Cena, NEW.UpustProcent, NEW.CenaZakupu, NEW.NrPartiiWpr,
            NEW.TerminPrzydDoSpoz, NEW.NrZezwSanepidu, NEW.IDKrajuPochTowaru) THEN
            RAISE EXCEPTION USING ERRCODE = 'KV006',
                MESSAGE = 'Zmiana oznaczona jako zatwierdzenie nie może zmieniać ilości, indeksu, ceny ani dostawy '
                          'pozycji.',
                DETAIL = format('Pozycja %s.', OLD.UID);
        END IF;
        NEW.DontFireTrigger := NULL;
        NEW.Uzytkownik := session_user;
        RETURN NEW;
    END IF;
    IF TG_OP = 'UPDATE' AND ((OLD.WK, OLD.Indeks::text, OLD.UID_MainTab::text) IS DISTINCT FROM
                             (NEW.WK, NEW.Indeks::text, NEW.UID_MainTab::text))
       AND Fn_PozycjaPrzeniesiona(OLD, NEW) THEN
        RETURN NEW;
    END IF;

    NEW.Uzytkownik := session_user;
    IF coalesce(NEW.WybranaDostawaUID, '') = '' THEN
        NEW.WybranaDostawaUID := NEW.UID;
    END IF;
    IF TG_OP = 'INSERT' THEN
        NEW.DontFireTrigger := NULL;
        -- The item by the code's bytes first (tblKartOp_IndeksC): a code written as the card file spells it, as
        -- nearly every one is, is found without folding letters. The statement's new lines are queued together
        -- after it (tblDokTransSzcz_PoDodaniu).
        PERFORM FROM tblKartOp k WHERE k.WK = NEW.WK AND k.Indeks::text COLLATE "C" = NEW.Indeks::text;
        IF NOT FOUND THEN
            PERFORM FROM tblKartOp k WHERE k.WK = NEW.WK AND k.Indeks = NEW.Indeks;
            IF NOT FOUND THEN
                RAISE EXCEPTION USING ERRCODE = 'KV008',
                    MESSAGE = format('Nie ma indeksu %s (WK %s) w kartotece.', NEW.Indeks, NEW.WK);
            END IF;
        END IF;
        -- The lines of a statement nearly always belong to one document: it is read for the first of them and
        -- remembered until the statement ends (tblDokTransSzcz_PrzedDodaniem forgets it when the next one starts),
        -- unless it is a transfer, whose every line is looked at. What is remembered is a setting the writer could
        -- change too: the statement's transfers are guarded once more after it (tblDokTransSzcz_PoDodaniu).
        IF NEW.UID_MainTab::text IS DISTINCT FROM current_setting('kalvero.dokument_linii', true) THEN
            SELECT h.Z_UID_DokTrans, h.Nr_MagPMM INTO v_dok FROM tblDokTrans h WHERE h.UID = NEW.UID_MainTab;
            IF NOT FOUND THEN
                RAISE EXCEPTION USING ERRCODE = 'KV008',
                    MESSAGE = format('Nie ma dokumentu %s, do którego ma należeć pozycja indeksu %s.',
                                     NEW.UID_MainTab, NEW.Indeks);
            END IF;
            IF v_dok.Z_UID_DokTrans IS NOT NULL OR v_dok.Nr_MagPMM IS NOT NULL THEN
                PERFORM sp_PrzesuniecieMM_Ochrona(NEW.UID_MainTab, v_dok.Z_UID_DokTrans, v_dok.Nr_MagPMM, true);
            ELSE
                PERFORM set_config('kalvero.dokument_linii', NEW.UID_MainTab::text, true);
            END IF;
        END IF;
        RETURN NEW;
    ELSE
        v_pelne := (OLD.UID, OLD.UID_MainTab, OLD.WK, OLD.Indeks, OLD.IloscBrutto, OLD.WskaznikZmiany,
                    OLD.WybranaDostawaUID)
                   IS DISTINCT FROM
                   (NEW.UID, NEW.UID_MainTab, NEW.WK, NEW.Indeks, NEW.IloscBrutto, NEW.WskaznikZmiany,
                    NEW.WybranaDostawaUID);
        IF NOT v_pelne
           AND (OLD.Cena, OLD.UpustProcent, OLD.CenaZakupu, OLD.NrPartiiWpr, OLD.TerminPrzydDoSpoz,
                OLD.NrZezwSanepidu, OLD.IDKrajuPochTowaru)
               IS NOT DISTINCT FROM
               (NEW.Cena, NEW.UpustProcent, NEW.CenaZakupu, NEW.NrPartiiWpr, NEW.TerminPrzydDoSpoz,
                NEW.NrZezwSanepidu, NEW.IDKrajuPochTowaru) THEN
            RETURN NEW;
        END IF;
    END IF;
    IF (OLD.UID_MainTab, OLD.WK, OLD.Indeks) IS DISTINCT FROM (NEW.UID_MainTab, NEW.WK, NEW.Indeks) THEN
        PERFORM 1 FROM tblKartOp k WHERE k.WK = NEW.WK AND k.Indeks = NEW.Indeks;
        IF NOT FOUND THEN
            RAISE EXCEPTION USING ERRCODE = 'KV008',
                MESSAGE = format('Nie ma indeksu %s (WK %s) w kartotece.', NEW.Indeks, NEW.WK);
        END IF;
    END IF;
    SELECT h.Nr_Mag, h.Z_UID_DokTrans, h.Nr_MagPMM INTO v_dok FROM tblDokTrans h WHERE h.UID = NEW.UID_MainTab;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV008',
            MESSAGE = format('Nie ma dokumentu %s, do którego ma należeć pozycja indeksu %s.', NEW.UID_MainTab,
                             NEW.Indeks);
    END IF;
    IF v_dok.Z_UID_DokTrans IS NOT NULL OR v_dok.Nr_MagPMM IS NOT NULL THEN
        PERFORM sp_PrzesuniecieMM_Ochrona(NEW.UID_MainTab, v_dok.Z_UID_DokTrans, v_dok.Nr_MagPMM, v_pelne);
    END IF;

    IF OLD.UID_MainTab <> NEW.UID_MainTab THEN
        -- A record of its own: the new document's warehouse is still needed for the queue entry below.
        SELECT h.Z_UID_DokTrans, h.Nr_MagPMM INTO v_stary FROM tblDokTrans h WHERE h.UID = OLD.UID_MainTab;
        IF FOUND AND (v_stary.Z_UID_DokTrans IS NOT NULL OR v_stary.Nr_MagPMM IS NOT NULL) THEN
            PERFORM sp_PrzesuniecieMM_Ochrona(OLD.UID_MainTab, v_stary.Z_UID_DokTrans, v_stary.Nr_MagPMM, true);
        END IF;
    END IF;
    IF OLD.UID::text <> NEW.UID::text THEN
        INSERT INTO toolKsiegowanie (xid, Rodzaj, UID, Pelne) VALUES (v_xid, 'L', OLD.UID, true);
    END IF;
    INSERT INTO toolKsiegowanie (xid, Rodzaj, UID, Pelne, Klucz)
    VALUES (v_xid, 'L', NEW.UID, v_pelne, Fn_KluczIndeksu(v_dok.Nr_Mag, NEW.WK, NEW.Indeks));
    RETURN NEW;
END;
$$;

ALTER FUNCTION tblDokTransSzcz_Przed() OWNER TO kalvero_silnik;

CREATE OR REPLACE TRIGGER tblDokTransSzcz_Przed
    BEFORE INSERT OR UPDATE ON tblDokTransSzcz
    FOR EACH ROW EXECUTE FUNCTION tblDokTransSzcz_Przed();

-- Before a statement writes lines: forgets the document tblDokTransSzcz_Przed remembered for the previous inserting
-- statement's lines (between two statements it may have been deleted or made a transfer), and has the checks of
-- its lines planned by their keys' indexes (sp_PlanLinii; tblDokTransSzcz_PoDodaniu and tblDokTransSzcz_Po put the
-- setting back after it).
CREATE OR REPLACE FUNCTION tblDokTransSzcz_PrzedDodaniem()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF TG_OP = 'INSERT' THEN
        PERFORM set_config('kalvero.dokument_linii', '', true);
    END IF;
    PERFORM sp_PlanLinii(true);
    RETURN NULL;
END;
$$;

CREATE OR REPLACE TRIGGER tblDokTransSzcz_PrzedDodaniem
    BEFORE INSERT OR UPDATE ON tblDokTransSzcz
    FOR EACH STATEMENT EXECUTE FUNCTION tblDokTransSzcz_PrzedDodaniem();

-- Queues the lines a statement deleted, in the order it deleted them, each with the item and warehouse it was
-- booked under, and arms the transaction's booking. A line leaving a transfer's document obeys the transfer's rules
-- as long as the document is there (a line deleted with its document finds none). Row by row, these were half the
-- cost of deleting a large document. The statement's lines take a row of the queue for each fifty of them ('U',
-- their keys and lock keys in arrays): a row a line was a tenth of the removal of a small receipt, written here and
-- read back at the commit, and a row of a few hundred lines is moved out of the table's pages (a few milliseconds
-- the first time a session does so), where fifty fit in the row.
CREATE OR REPLACE FUNCTION tblDokTransSzcz_PoUsunieciu()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
-- Documents by their key, as in tblDokTransSzcz_Przed.
SET enable_seqscan = off
AS $$
DECLARE
    v_xid xid8 := pg_current_xact_id();
    v_przesuniecia citext[];
BEGIN
    PERFORM Fn_SprawdzTabeleWyzwalacza(TG_RELID, 'public.tblDokTransSzcz');
    -- Each document once (its lines spell its key alike, so they are grouped by its bytes), probed by its key.
    WITH o AS MATERIALIZED (
        SELECT x.UID, x.WK, x.Indeks, x.UID_MainTab, x.UID_MainTab::text COLLATE "C" AS Dok,
               row_number() OVER () AS n
          FROM usuniete x),
    d AS MATERIALIZED (
        SELECT y.Dok, h.UID, h.Nr_Mag, h.Z_UID_DokTrans IS NOT NULL OR h.Nr_MagPMM IS NOT NULL AS Przesuniecie
          FROM (SELECT o.Dok, (array_agg(o.UID_MainTab))[1] AS UID_MainTab FROM o GROUP BY o.Dok) y
          CROSS JOIN LATERAL (SELECT h.UID, h.Nr_Mag, h.Z_UID_DokTrans, h.Nr_MagPMM FROM tblDokTrans h
                               WHERE h.UID = y.UID_MainTab OFFSET 0) h),
    k AS (INSERT INTO toolKsiegowanie (xid, Rodzaj, UID, Pelne, Linie, Klucze)
          SELECT v_xid, 'U', '', true, array_agg(o.UID::text ORDER BY o.n),
                 array_agg(CASE WHEN d.Nr_Mag IS NOT NULL THEN Fn_KluczIndeksu(d.Nr_Mag, o.WK, o.Indeks) END
                           ORDER BY o.n)
            FROM o LEFT JOIN d ON d.Dok = o.Dok
           -- Fewer than 64 a row: sp_KsiegujKolejke numbers a line by its row and its place in it.
           GROUP BY (o.n - 1) / 50
           ORDER BY (o.n - 1) / 50)
    SELECT array_agg(DISTINCT d.UID) FILTER (WHERE d.Przesuniecie) INTO v_przesuniecia FROM d;
    IF v_przesuniecia IS NOT NULL THEN
        PERFORM sp_PrzesuniecieMM_Ochrona(h.UID, h.Z_UID_DokTrans, h.Nr_MagPMM, true)
           FROM tblDokTrans h WHERE h.UID = ANY (v_przesuniecia);
    END IF;
    INSERT INTO toolKsiegowanie (xid, Rodzaj, UID) VALUES (v_xid, 'T', '') ON CONFLICT DO NOTHING;
    RETURN NULL;
END;
$$;

ALTER FUNCTION tblDokTransSzcz_PoUsunieciu() OWNER TO kalvero_silnik;

CREATE OR REPLACE TRIGGER tblDokTransSzcz_PoUsunieciu
    AFTER DELETE ON tblDokTransSzcz REFERENCING OLD TABLE AS usuniete
    FOR EACH STATEMENT EXECUTE FUNCTION tblDokTransSzcz_PoUsunieciu();

-- Arms the transaction's booking once per statement that changed lines, after its rows are written, and puts the
-- planner's setting back (sp_PlanLinii).
CREATE OR REPLACE FUNCTION tblDokTransSzcz_Po()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    PERFORM Fn_SprawdzTabeleWyzwalacza(TG_RELID, 'public.tblDokTransSzcz');
    INSERT INTO toolKsiegowanie (xid, Rodzaj, UID) VALUES (pg_current_xact_id(), 'T', '') ON CONFLICT DO NOTHING;
    PERFORM sp_PlanLinii(false);
    RETURN NULL;
END;
$$;

ALTER FUNCTION tblDokTransSzcz_Po() OWNER TO kalvero_silnik;

DROP TRIGGER IF EXISTS tblDokTransSzcz_Po ON tblDokTransSzcz;
CREATE TRIGGER tblDokTransSzcz_Po
    AFTER UPDATE ON tblDokTransSzcz
    FOR EACH STATEMENT EXECUTE FUNCTION tblDokTransSzcz_Po();
