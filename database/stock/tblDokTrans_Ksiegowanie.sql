-- Header triggers of stock documents.
--
-- Before a change: the document code must exist (the engine's own message rather than the server's foreign-key
-- text), the writing login is recorded, and the two halves of a transfer are kept together: an issue naming a target
-- warehouse (Nr_MagPMM) must be an issue to another warehouse, and once taken in it can be neither moved, re-dated
-- nor deleted before its receipt; a receipt taking a transfer in (Z_UID_DokTrans) must be a receipt of that target
-- warehouse, dated no earlier than the issue, and the only one of that issue; it carries the issue's key data.
CREATE OR REPLACE FUNCTION tblDokTrans_Kontrola()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_kier char(1);
    v_rodzaj integer;
    v_zrodlo record;
    v_inny record;
    -- The document's warehouse or code was renumbered (the foreign keys carry it along; the old code is gone).
    v_przenumerowany boolean := TG_OP = 'UPDATE' AND (OLD.Nr_Mag, OLD.KodDok) IS DISTINCT FROM (NEW.Nr_Mag, NEW.KodDok)
        AND NOT EXISTS (SELECT 1 FROM tslKodyDok k WHERE k.Nr_Mag = OLD.Nr_Mag AND k.KodDok = OLD.KodDok);
BEGIN
    PERFORM Fn_SprawdzTabeleWyzwalacza(TG_RELID, 'public.tblDokTrans');
    IF TG_OP <> 'INSERT' AND OLD.Nr_MagPMM IS NOT NULL
       AND (TG_OP = 'DELETE'
            OR OLD.UID <> NEW.UID OR OLD.Data_wystawienia::date <> NEW.Data_wystawienia::date
            OR ((OLD.Nr_Mag, OLD.KodDok) IS DISTINCT FROM (NEW.Nr_Mag, NEW.KodDok) AND NOT v_przenumerowany)
            OR (OLD.Nr_MagPMM IS DISTINCT FROM NEW.Nr_MagPMM
                AND EXISTS (SELECT 1 FROM tslMagazyn m WHERE m.Nr_Mag = OLD.Nr_MagPMM))) THEN
        SELECT h.Nr_Mag, h.KodDok, h.Nr_dokum INTO v_inny FROM tblDokTrans h WHERE h.Z_UID_DokTrans = OLD.UID;
        IF FOUND THEN
            RAISE EXCEPTION USING ERRCODE = 'KV011',
                MESSAGE = format('Przesunięcie zostało już przyjęte w magazynie %s (kod %s, nr %s); aby je zmienić '
                                 'lub usunąć, usuń najpierw przyjęcie.', v_inny.Nr_Mag, v_inny.KodDok,
                                 v_inny.Nr_dokum),
                DETAIL = format('Dokument %s.', OLD.UID);
        END IF;
    END IF;
    IF TG_OP = 'DELETE' THEN
        RETURN OLD;
    END IF;

    NEW.Uzytkownik := session_user;
    IF TG_OP = 'UPDATE' AND (OLD.Nr_Mag, OLD.KodDok, OLD.Data_wystawienia, OLD.Nr_MagPMM, OLD.Z_UID_DokTrans)
                            IS NOT DISTINCT FROM
                            (NEW.Nr_Mag, NEW.KodDok, NEW.Data_wystawienia, NEW.Nr_MagPMM, NEW.Z_UID_DokTrans) THEN
        RETURN NEW;
    END IF;
    SELECT k.Rodzaj INTO v_rodzaj FROM tslKodyDok k WHERE k.Nr_Mag = NEW.Nr_Mag AND k.KodDok = NEW.KodDok;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV008',
            MESSAGE = format('Nie ma kodu dokumentu %s w magazynie %s.', NEW.KodDok, NEW.Nr_Mag);
    END IF;
    IF (NEW.Nr_MagPMM IS NULL AND NEW.Z_UID_DokTrans IS NULL)
       OR (v_przenumerowany AND OLD.Z_UID_DokTrans IS NOT DISTINCT FROM NEW.Z_UID_DokTrans) THEN
        RETURN NEW;
    END IF;
    v_kier := Fn_KierunekDok(v_rodzaj);

    IF NEW.Nr_MagPMM IS NOT NULL THEN
        IF v_kier IS DISTINCT FROM 'R' THEN
            RAISE EXCEPTION USING ERRCODE = 'KV010',
                MESSAGE = 'Magazyn docelowy przesunięcia może wskazać tylko dokument rozchodowy.';
        END IF;
        IF NEW.Nr_MagPMM = NEW.Nr_Mag THEN
            RAISE EXCEPTION USING ERRCODE = 'KV010',
                MESSAGE = format('Przesunięcie musi prowadzić do innego magazynu niż %s.', NEW.Nr_Mag);
        END IF;
        PERFORM 1 FROM tslMagazyn m WHERE m.Nr_Mag = NEW.Nr_MagPMM;
        IF NOT FOUND THEN
            RAISE EXCEPTION USING ERRCODE = 'KV008', MESSAGE = format('Nie ma magazynu %s.', NEW.Nr_MagPMM);
        END IF;
    END IF;

    IF NEW.Z_UID_DokTrans IS NOT NULL THEN
        IF v_kier IS DISTINCT FROM 'P' THEN
            RAISE EXCEPTION USING ERRCODE = 'KV010',
                MESSAGE = 'Przesunięcie może przyjąć tylko dokument przychodowy.';
        END IF;
        -- Locked as every change of the issue locks it (sp_PrzesuniecieMM_Ochrona): a change begun before waits
        -- for this receipt, and this receipt waits for a change begun before it and mirrors what it committed.
        SELECT h.UID, h.Nr_Mag, h.KodDok, h.Nr_dokum, h.Data_wystawienia, h.Nr_MagPMM INTO v_zrodlo
          FROM tblDokTrans h WHERE h.UID = NEW.Z_UID_DokTrans FOR NO KEY UPDATE;
        IF NOT FOUND THEN
            RAISE EXCEPTION USING ERRCODE = 'KV008',
                MESSAGE = format('Nie ma dokumentu przesunięcia %s.', NEW.Z_UID_DokTrans);
        END IF;
        IF v_zrodlo.Nr_MagPMM IS DISTINCT FROM NEW.Nr_Mag THEN
            RAISE EXCEPTION USING ERRCODE = 'KV010',
                MESSAGE = format('Dokument nr %s (magazyn %s, kod %s) nie jest przesunięciem do magazynu %s.',
                                 v_zrodlo.Nr_dokum, v_zrodlo.Nr_Mag, v_zrodlo.KodDok, NEW.Nr_Mag);
        END IF;
        SELECT h.Nr_Mag, h.KodDok, h.Nr_dokum INTO v_inny FROM tblDokTrans h
         WHERE h.Z_UID_DokTrans = NEW.Z_UID_DokTrans AND h.UID <> NEW.UID;
        IF FOUND THEN
            RAISE EXCEPTION USING ERRCODE = 'KV010',
                MESSAGE = format('Przesunięcie nr %s z magazynu %s zostało już przyjęte (kod %s, nr %s).',
                                 v_zrodlo.Nr_dokum, v_zrodlo.Nr_Mag, v_inny.KodDok, v_inny.Nr_dokum);
        END IF;
        IF NEW.Data_wystawienia::date < v_zrodlo.Data_wystawienia::date THEN
            RAISE EXCEPTION USING ERRCODE = 'KV010',
                MESSAGE = format('Przyjęcie przesunięcia nie może mieć daty wcześniejszej niż jego wydanie (%s).',
                                 to_char(v_zrodlo.Data_wystawienia, 'DD-MM-YYYY'));
        END IF;
        NEW.Z_Nr_Mag := v_zrodlo.Nr_Mag;
        NEW.Z_KodDok := v_zrodlo.KodDok;
        NEW.Z_Nr_dokum := v_zrodlo.Nr_dokum;
        NEW.Z_DataWystawienia := v_zrodlo.Data_wystawienia;
    END IF;
    RETURN NEW;
END;
$$;

ALTER FUNCTION tblDokTrans_Kontrola() OWNER TO kalvero_silnik;

CREATE OR REPLACE TRIGGER tblDokTrans_Kontrola
    BEFORE INSERT OR DELETE ON tblDokTrans
    FOR EACH ROW EXECUTE FUNCTION tblDokTrans_Kontrola();
-- A change that moves, re-dates or re-keys nothing and is already written under the writing login (the transfer's
-- marks, say) leaves the routine nothing to check or record: it is not called for each such row.
CREATE OR REPLACE TRIGGER tblDokTrans_KontrolaZmiana
    BEFORE UPDATE ON tblDokTrans FOR EACH ROW
    WHEN ((OLD.Nr_Mag, OLD.KodDok, OLD.Data_wystawienia, OLD.Nr_MagPMM, OLD.Z_UID_DokTrans) IS DISTINCT FROM
          (NEW.Nr_Mag, NEW.KodDok, NEW.Data_wystawienia, NEW.Nr_MagPMM, NEW.Z_UID_DokTrans)
          OR (OLD.Nr_MagPMM IS NOT NULL AND OLD.UID <> NEW.UID)
          OR NEW.Uzytkownik::text IS DISTINCT FROM session_user::text)
    EXECUTE FUNCTION tblDokTrans_Kontrola();

-- After a change: another warehouse, code or day rebooks every line (direction, function, issue method and the day
-- of the allocations may all change), except when the warehouse or code was only renumbered (the deliveries and
-- allocations follow by themselves); another time of day or exchange rate refreshes the deliveries the lines made;
-- a receipt that takes a transfer in gets (or changes) its lines from the issue. Deleting a header deletes its
-- lines, whose own trigger queues them.
CREATE OR REPLACE FUNCTION tblDokTrans_Ksiegowanie()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_xid xid8 := pg_current_xact_id();
    v_pelne boolean;
BEGIN
    PERFORM Fn_SprawdzTabeleWyzwalacza(TG_RELID, 'public.tblDokTrans');
    IF TG_OP = 'UPDATE' THEN
        IF OLD.Data_wystawienia::date <> NEW.Data_wystawienia::date
           OR ((OLD.Nr_Mag, OLD.KodDok) IS DISTINCT FROM (NEW.Nr_Mag, NEW.KodDok)
               AND EXISTS (SELECT 1 FROM tslKodyDok k WHERE k.Nr_Mag = OLD.Nr_Mag AND k.KodDok = OLD.KodDok)) THEN
            v_pelne := true;
        ELSIF (OLD.Data_wystawienia, OLD.Kurs) IS DISTINCT FROM (NEW.Data_wystawienia, NEW.Kurs) THEN
            v_pelne := false;
        END IF;
        IF v_pelne IS NOT NULL THEN
            INSERT INTO toolKsiegowanie (xid, Rodzaj, UID, Pelne, Klucz)
            SELECT v_xid, 'L', l.UID, v_pelne, Fn_KluczIndeksu(NEW.Nr_Mag, l.WK, l.Indeks) FROM tblDokTransSzcz l
             WHERE l.UID_MainTab = NEW.UID ORDER BY l.Aktualizacja, l.UID;
            INSERT INTO toolKsiegowanie (xid, Rodzaj, UID) VALUES (v_xid, 'T', '') ON CONFLICT DO NOTHING;
        END IF;
    END IF;
    IF NEW.Z_UID_DokTrans IS NOT NULL OR (TG_OP = 'UPDATE' AND OLD.Z_UID_DokTrans IS NOT NULL) THEN
        IF TG_OP = 'INSERT' OR OLD.Z_UID_DokTrans IS DISTINCT FROM NEW.Z_UID_DokTrans THEN
            INSERT INTO toolKsiegowanie (xid, Rodzaj, UID) VALUES (v_xid, 'D', NEW.UID), (v_xid, 'T', '')
            ON CONFLICT DO NOTHING;
        END IF;
    END IF;
    RETURN NULL;
END;
$$;

ALTER FUNCTION tblDokTrans_Ksiegowanie() OWNER TO kalvero_silnik;

CREATE OR REPLACE TRIGGER tblDokTrans_Ksiegowanie
    AFTER INSERT ON tblDokTrans
    FOR EACH ROW EXECUTE FUNCTION tblDokTrans_Ksiegowanie();
-- A change of none of the columns the routine books by queues nothing (not even the trigger's own event).
CREATE OR REPLACE TRIGGER tblDokTrans_KsiegowanieZmiana
    AFTER UPDATE ON tblDokTrans FOR EACH ROW
    WHEN ((OLD.Data_wystawienia, OLD.Kurs, OLD.Nr_Mag, OLD.KodDok, OLD.Z_UID_DokTrans) IS DISTINCT FROM
          (NEW.Data_wystawienia, NEW.Kurs, NEW.Nr_Mag, NEW.KodDok, NEW.Z_UID_DokTrans))
    EXECUTE FUNCTION tblDokTrans_Ksiegowanie();

-- A statement deleting headers deletes their lines by the foreign key's cascade, whose statement the server plans
-- (and a session keeps) while the headers' statement runs: its sequential scans are set aside meanwhile, as for a
-- statement writing lines (sp_PlanLinii). Otherwise the plan a session keeps reckons each document at its share of
-- the line table (a third of it with three documents) and reads the whole table for every deleted header: 51 ms
-- for a receipt of 200 lines among 60,000, against 1 ms through the key's index.
CREATE OR REPLACE FUNCTION tblDokTrans_Usuwanie()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    PERFORM sp_PlanLinii(TG_WHEN = 'BEFORE');
    RETURN NULL;
END;
$$;

CREATE OR REPLACE TRIGGER tblDokTrans_PrzedUsunieciem
    BEFORE DELETE ON tblDokTrans
    FOR EACH STATEMENT EXECUTE FUNCTION tblDokTrans_Usuwanie();
CREATE OR REPLACE TRIGGER tblDokTrans_PoUsunieciu
    AFTER DELETE ON tblDokTrans
    FOR EACH STATEMENT EXECUTE FUNCTION tblDokTrans_Usuwanie();
