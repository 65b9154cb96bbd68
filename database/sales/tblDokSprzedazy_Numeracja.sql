-- Numbers of sales documents. A series is (warehouse, kind, accounting period of the issue date, else its year) and
-- a number is given once in it. A header stored with NrDokumentu 0 gets the next number of its series, after every
-- number the series holds or has held (Fn_WolnyNumerDokSprz); its empty prefix and suffix get the warehouse's masks
-- expanded with that number. A number typed by hand must be free in its series. A receipt converted in place
-- (ZmienNaTyp) always gets its number in the new series here, whatever number the program proposed. A number typed
-- at the top of the range does not stop the numbering: it goes on from the last number it gave itself, stepping over
-- the numbers held and those that left the series meanwhile (sp_NumerDokSprzPominiety).
--
-- Automatic numbers are given under the lock of the counter row, held by the saving transaction until it ends:
-- automatic savers of one series queue on it and each sees the numbers its predecessor committed; a save that fails
-- rolls its increment back, so numbers have no gaps. The series' transaction lock (sp_ZajmijZamki, which no login
-- can take) orders typed numbers against them: an automatic saver holds it alone and a typed one in share, so typed
-- savers do not queue on each other, but an automatic one waits for them and sees their numbers, and they wait for
-- it: a typed number and an automatic one never meet at the unique index of the series. A save that waits for the
-- series longer than the session's lock_timeout is refused, naming the series.
CREATE OR REPLACE FUNCTION tblDokSprzedazy_Numeracja()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_okres varchar;
    v_nr bigint;
    v_mag record;
    v_prefix text;
    v_suffix text;
    v_auto boolean;
    v_konwersja boolean := false;
    v_zamek bigint;
BEGIN
    PERFORM Fn_SprawdzTabeleWyzwalacza(TG_RELID, 'public.tblDokSprzedazy');
    IF TG_OP = 'DELETE' THEN
        PERFORM sp_NumerDokSprzPominiety(OLD.NrMag, OLD.Typ, OLD.OkresNumeracji, OLD.NrDokumentu);
        RETURN OLD;
    END IF;
    NEW.Uzytkownik := session_user;
    IF TG_OP = 'UPDATE' AND coalesce(NEW.ZmienNaTyp, '') <> '' AND NEW.ZmienNaTyp IS DISTINCT FROM OLD.Typ THEN
        NEW.Typ := NEW.ZmienNaTyp;
    END IF;
    IF NEW.DataWystawienia IS NULL OR NEW.NrDokumentu IS NULL OR NEW.Typ IS NULL OR NEW.NrMag IS NULL THEN
        RETURN NEW; -- the NOT NULL constraints refuse it
    END IF;
    v_okres := Fn_OkresNumeracjiDokSprz(NEW.DataWystawienia);
    IF TG_OP = 'UPDATE' AND (OLD.NrMag, OLD.Typ, OLD.OkresNumeracji, OLD.NrDokumentu)
                            IS NOT DISTINCT FROM (NEW.NrMag, NEW.Typ, v_okres, NEW.NrDokumentu) THEN
        RETURN NEW;
    END IF;
    IF TG_OP = 'UPDATE' THEN
        PERFORM sp_NumerDokSprzPominiety(OLD.NrMag, OLD.Typ, OLD.OkresNumeracji, OLD.NrDokumentu);
    END IF;
    NEW.OkresNumeracji := v_okres;
    v_konwersja := TG_OP = 'UPDATE' AND coalesce(NEW.ZmienNaTyp, '') <> '' AND OLD.Typ IS DISTINCT FROM NEW.Typ;
    v_auto := NEW.NrDokumentu = 0 OR v_konwersja;
    -- The series' lock (sp_ZajmijZamki), a key of the sales numbering's own.
    v_zamek := (x'4B53'::bigint << 48)
               | (hashtext(NEW.NrMag || '/' || NEW.Typ || '/' || v_okres)::bigint & x'FFFFFFFF'::bigint);

    IF v_auto THEN
        IF NOT sp_ZajmijZamki(ARRAY[v_zamek], false) THEN
            PERFORM sp_ZamekZajety(format('numerację dokumentów %s magazynu %s w okresie %s', NEW.Typ, NEW.NrMag,
                                          v_okres));
        END IF;
        INSERT INTO public.toolNumeracjaDokSprz (NrMag, Typ, Okres, OstatniNr)
        VALUES (NEW.NrMag, NEW.Typ, v_okres, 0)
        ON CONFLICT (NrMag, Typ, Okres) DO NOTHING;
        PERFORM 1 FROM public.toolNumeracjaDokSprz t
         WHERE t.NrMag = NEW.NrMag AND t.Typ = NEW.Typ AND t.Okres = v_okres
           FOR UPDATE;
        -- Read after the lock, so that documents committed by the previous holder are seen.
        v_nr := Fn_WolnyNumerDokSprz(NEW.NrMag, NEW.Typ, v_okres);
        IF v_nr > 2147483647 THEN
            RAISE EXCEPTION USING ERRCODE = 'KV009',
                MESSAGE = format('Wyczerpano numery dokumentów %s w magazynie %s w okresie %s: nie ma już wolnego '
                                 'numeru.', NEW.Typ, NEW.NrMag, v_okres);
        END IF;
        NEW.NrDokumentu := v_nr;
        UPDATE public.toolNumeracjaDokSprz
           SET OstatniNr = greatest(OstatniNr, NEW.NrDokumentu), OstatniAuto = NEW.NrDokumentu,
               Pominiete = ARRAY(SELECT p FROM unnest(Pominiete) p WHERE p > NEW.NrDokumentu)
         WHERE NrMag = NEW.NrMag AND Typ = NEW.Typ AND Okres = v_okres;

        SELECT m.Prefix, m.Suffix INTO v_mag FROM public.tslMagazyn m WHERE m.Nr_Mag = NEW.NrMag;
        IF FOUND THEN
            -- A converted document takes the masks of its new kind.
            IF (v_konwersja OR coalesce(NEW.Prefix, '') = '' OR position('#' IN NEW.Prefix) > 0)
               AND coalesce(v_mag.Prefix, '') <> '' THEN
                v_prefix := Fn_RozwinMaske(v_mag.Prefix, NEW.NrMag, NEW.DataWystawienia, 0, NEW.Typ, NEW.NrDokumentu,
                                           NEW.NrDokumentu);
            END IF;
            IF (v_konwersja OR coalesce(NEW.Suffix, '') = '' OR position('#' IN NEW.Suffix) > 0)
               AND coalesce(v_mag.Suffix, '') <> '' THEN
                v_suffix := Fn_RozwinMaske(v_mag.Suffix, NEW.NrMag, NEW.DataWystawienia, 0, NEW.Typ, NEW.NrDokumentu,
                                           NEW.NrDokumentu);
            END IF;
            -- A mask that expands beyond the column is refused, never cut.
            IF length(v_prefix) > 30 OR length(v_suffix) > 30 THEN
                RAISE EXCEPTION USING ERRCODE = 'KV005',
                    MESSAGE = format('Maska prefiksu lub sufiksu magazynu %s daje tekst dłuższy niż 30 znaków.',
                                     NEW.NrMag);
            END IF;
            NEW.Prefix := coalesce(v_prefix, NEW.Prefix);
            NEW.Suffix := coalesce(v_suffix, NEW.Suffix);
        END IF;
    ELSE
        -- A typed number is stepped over by the automatic numbering once committed (it reads the numbers held).
        -- A series no automatic number was ever given in has no key row yet: making it here would queue typed
        -- savers on each other until the first one ends.
        IF EXISTS (SELECT 1 FROM public.toolZamkiSilnika z WHERE z.Klucz = v_zamek)
           AND NOT sp_ZajmijZamki(ARRAY[v_zamek], true) THEN
            PERFORM sp_ZamekZajety(format('numerację dokumentów %s magazynu %s w okresie %s', NEW.Typ, NEW.NrMag,
                                          v_okres));
        END IF;
        IF EXISTS (SELECT 1 FROM public.tblDokSprzedazy d
                    WHERE d.NrMag = NEW.NrMag AND d.Typ = NEW.Typ AND d.OkresNumeracji = v_okres
                      AND d.NrDokumentu = NEW.NrDokumentu AND d.UID <> NEW.UID) THEN
            RAISE EXCEPTION USING ERRCODE = 'KV009',
                MESSAGE = format('Numer %s jest już nadany innemu dokumentowi %s w magazynie %s w okresie %s.',
                                 NEW.NrDokumentu, NEW.Typ, NEW.NrMag, v_okres);
        END IF;
    END IF;
    RETURN NEW;
END;
$$;

ALTER FUNCTION tblDokSprzedazy_Numeracja() OWNER TO kalvero_silnik;

CREATE OR REPLACE TRIGGER tblDokSprzedazy_Numeracja
    BEFORE INSERT OR DELETE OR UPDATE OF NrDokumentu, NrMag, Typ, ZmienNaTyp, DataWystawienia ON tblDokSprzedazy
    FOR EACH ROW EXECUTE FUNCTION tblDokSprzedazy_Numeracja();
