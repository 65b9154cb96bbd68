-- The line triggers every writer of stock-document lines goes through. Before a change: what the line refers to must
-- exist, the writing login is recorded, a new line that names no delivery points to itself, and an update marked
-- DontFireTrigger 'U' (approval) may change nothing that moves stock or prices (the marker holds for that one update
-- only). After it: the line is queued for booking when its transaction ends (sp_KsiegujKolejke). A line only carried
-- along by a recoded item or a re-keyed document (Fn_PozycjaPrzeniesiona) is left as it is. A change of what
-- moves stock (quantity, sign, item, delivery, document) is booked in full; a change of the data of the delivery a
-- line makes (prices, batch, expiry, origin) only refreshes that delivery; anything else moves nothing.
--
-- The lines of a transfer receipt mirror its issue and are written by the engine alone; the lines of a transfer
-- issue that has been taken in cannot move stock any more (delete the receipt first).
CREATE OR REPLACE FUNCTION tblDokTransSzcz_Przed()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_pelne boolean;
    v_dok record;
BEGIN
    IF TG_OP = 'UPDATE' AND NEW.DontFireTrigger = 'U' THEN
        IF (OLD.UID, OLD.UID_MainTab, OLD.WK, OLD.Indeks, OLD.IloscBrutto, OLD.WskaznikZmiany,
            OLD.WybranaDostawaUID, OLD.Cena, OLD.CenaZakupu, OLD.NrPartiiWpr, OLD.TerminPrzydDoSpoz,
            OLD.NrZezwSanepidu, OLD.IDKrajuPochTowaru)
           IS DISTINCT FROM
           (NEW.UID, NEW.UID_MainTab, NEW.WK, NEW.Indeks, NEW.IloscBrutto, NEW.WskaznikZmiany,
            NEW.WybranaDostawaUID, NEW.Cena, NEW.CenaZakupu, NEW.NrPartiiWpr, NEW.TerminPrzydDoSpoz,
            NEW.NrZezwSanepidu, NEW.IDKrajuPochTowaru) THEN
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
    IF TG_OP <> 'DELETE' THEN
        NEW.Uzytkownik := session_user;
        IF coalesce(NEW.WybranaDostawaUID, '') = '' THEN
            NEW.WybranaDostawaUID := NEW.UID;
        END IF;
        IF TG_OP = 'INSERT' THEN
            NEW.DontFireTrigger := NULL;
            v_pelne := true;
        ELSE
            v_pelne := (OLD.UID, OLD.UID_MainTab, OLD.WK, OLD.Indeks, OLD.IloscBrutto, OLD.WskaznikZmiany,
                        OLD.WybranaDostawaUID)
                       IS DISTINCT FROM
                       (NEW.UID, NEW.UID_MainTab, NEW.WK, NEW.Indeks, NEW.IloscBrutto, NEW.WskaznikZmiany,
                        NEW.WybranaDostawaUID);
            IF NOT v_pelne
               AND (OLD.Cena, OLD.CenaZakupu, OLD.NrPartiiWpr, OLD.TerminPrzydDoSpoz, OLD.NrZezwSanepidu,
                    OLD.IDKrajuPochTowaru)
                   IS NOT DISTINCT FROM
                   (NEW.Cena, NEW.CenaZakupu, NEW.NrPartiiWpr, NEW.TerminPrzydDoSpoz, NEW.NrZezwSanepidu,
                    NEW.IDKrajuPochTowaru) THEN
                RETURN NEW;
            END IF;
        END IF;
        IF TG_OP = 'INSERT' OR (OLD.UID_MainTab, OLD.WK, OLD.Indeks) IS DISTINCT FROM
                               (NEW.UID_MainTab, NEW.WK, NEW.Indeks) THEN
            PERFORM 1 FROM tblKartOp k WHERE k.WK = NEW.WK AND k.Indeks = NEW.Indeks;
            IF NOT FOUND THEN
                RAISE EXCEPTION USING ERRCODE = 'KV008',
                    MESSAGE = format('Nie ma indeksu %s (WK %s) w kartotece.', NEW.Indeks, NEW.WK);
            END IF;
        END IF;
        SELECT h.Z_UID_DokTrans, h.Nr_MagPMM INTO v_dok FROM tblDokTrans h WHERE h.UID = NEW.UID_MainTab;
        IF NOT FOUND THEN
            RAISE EXCEPTION USING ERRCODE = 'KV008',
                MESSAGE = format('Nie ma dokumentu %s, do którego ma należeć pozycja indeksu %s.', NEW.UID_MainTab,
                                 NEW.Indeks);
        END IF;
        IF v_dok.Z_UID_DokTrans IS NOT NULL OR v_dok.Nr_MagPMM IS NOT NULL THEN
            PERFORM sp_PrzesuniecieMM_Ochrona(NEW.UID_MainTab, v_dok.Z_UID_DokTrans, v_dok.Nr_MagPMM, v_pelne);
        END IF;
    END IF;
    IF TG_OP <> 'INSERT' AND (TG_OP = 'DELETE' OR OLD.UID_MainTab <> NEW.UID_MainTab) THEN
        -- A line leaving its document: the document's rules hold as long as the document is there.
        SELECT h.Z_UID_DokTrans, h.Nr_MagPMM INTO v_dok FROM tblDokTrans h WHERE h.UID = OLD.UID_MainTab;
        IF FOUND AND (v_dok.Z_UID_DokTrans IS NOT NULL OR v_dok.Nr_MagPMM IS NOT NULL) THEN
            PERFORM sp_PrzesuniecieMM_Ochrona(OLD.UID_MainTab, v_dok.Z_UID_DokTrans, v_dok.Nr_MagPMM, true);
        END IF;
    END IF;

    IF TG_OP = 'DELETE' THEN
        RETURN OLD;
    END IF;
    RETURN NEW;
END;
$$;

ALTER FUNCTION tblDokTransSzcz_Przed() OWNER TO kalvero_silnik;

CREATE OR REPLACE TRIGGER tblDokTransSzcz_Przed
    BEFORE INSERT OR UPDATE OR DELETE ON tblDokTransSzcz
    FOR EACH ROW EXECUTE FUNCTION tblDokTransSzcz_Przed();

-- The queue entry is written once the row is there (or gone), so that a booking asked for at once sees the line as
-- it is.
CREATE OR REPLACE FUNCTION tblDokTransSzcz_Po()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_xid xid8 := pg_current_xact_id();
    v_pelne boolean := true;
BEGIN
    IF TG_OP = 'UPDATE' THEN
        IF (OLD.WK, OLD.Indeks::text, OLD.UID_MainTab::text) IS DISTINCT FROM
           (NEW.WK, NEW.Indeks::text, NEW.UID_MainTab::text)
           AND Fn_PozycjaPrzeniesiona(OLD, NEW) THEN
            RETURN NULL;
        END IF;
        IF OLD.UID <> NEW.UID THEN
            INSERT INTO toolKsiegowanie AS k (xid, Rodzaj, UID, Pelne) VALUES (v_xid, 'L', OLD.UID, true)
            ON CONFLICT (xid, Rodzaj, UID) DO UPDATE SET Pelne = true WHERE NOT k.Pelne;
        END IF;
        v_pelne := (OLD.UID, OLD.UID_MainTab, OLD.WK, OLD.Indeks, OLD.IloscBrutto, OLD.WskaznikZmiany,
                    OLD.WybranaDostawaUID)
                   IS DISTINCT FROM
                   (NEW.UID, NEW.UID_MainTab, NEW.WK, NEW.Indeks, NEW.IloscBrutto, NEW.WskaznikZmiany,
                    NEW.WybranaDostawaUID);
        IF NOT v_pelne
           AND (OLD.Cena, OLD.CenaZakupu, OLD.NrPartiiWpr, OLD.TerminPrzydDoSpoz, OLD.NrZezwSanepidu,
                OLD.IDKrajuPochTowaru)
               IS NOT DISTINCT FROM
               (NEW.Cena, NEW.CenaZakupu, NEW.NrPartiiWpr, NEW.TerminPrzydDoSpoz, NEW.NrZezwSanepidu,
                NEW.IDKrajuPochTowaru) THEN
            RETURN NULL;
        END IF;
    END IF;
    INSERT INTO toolKsiegowanie AS k (xid, Rodzaj, UID, Pelne)
    VALUES (v_xid, 'L', CASE TG_OP WHEN 'DELETE' THEN OLD.UID ELSE NEW.UID END, v_pelne), (v_xid, 'T', '', false)
    ON CONFLICT (xid, Rodzaj, UID) DO UPDATE SET Pelne = true WHERE NOT k.Pelne AND EXCLUDED.Pelne;
    RETURN NULL;
END;
$$;

ALTER FUNCTION tblDokTransSzcz_Po() OWNER TO kalvero_silnik;

CREATE OR REPLACE TRIGGER tblDokTransSzcz_Po
    AFTER INSERT OR UPDATE OR DELETE ON tblDokTransSzcz
    FOR EACH ROW EXECUTE FUNCTION tblDokTransSzcz_Po();
