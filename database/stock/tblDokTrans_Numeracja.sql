-- Numbers of stock documents. A series is (warehouse, code, year of the issue date) and a number is given once in
-- it. A header stored with Nr_dokum 0 under an auto-numbered code gets the next number of its series: after every
-- number the series holds or has held (typed by hand ones included), never below the code's AutoNumOd, with the
-- warehouse's Prefix and Suffix masks expanded for it when it brings none. A number typed by hand must be free in its
-- series. When a document leaves its series (deleted, or moved to another warehouse, code or year), the series
-- remembers its number, so a later automatic number is never one that was used before.
--
-- A number typed at the top of the range leaves nothing after it; it must not stop everybody else's numbering, so
-- the automatic numbering then goes on from where it was before (OstatniAuto: the last number it gave itself, or
-- the series' count before the top number left it), stepping over the numbers the series holds and those that left
-- it meanwhile (Pominiete).
--
-- Automatic numbers are given under the lock of the counter row, taken inside the saving transaction until it ends:
-- automatic savers of one series queue on it and each sees the numbers its predecessor committed; a save that fails
-- rolls its increment back, so automatic numbers have no gaps. The series' transaction lock (sp_ZajmijZamki, which
-- no login can take) orders typed numbers against them: an automatic saver holds it alone and a typed one in share,
-- so typed savers do not queue on each other, but an automatic one waits for them and sees their numbers, and they
-- wait for it: a typed number and an automatic one never meet at the unique index of the series. A save that waits
-- for the series longer than the session's lock_timeout is refused, naming the series.
CREATE OR REPLACE FUNCTION tblDokTrans_Numeracja()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_kod record;
    v_rok integer;
    v_licznik record;
    v_max integer;
    v_od bigint;
    v_nr bigint;
    v_prefix text;
    v_suffix text;
    v_zamek bigint;
BEGIN
    PERFORM Fn_SprawdzTabeleWyzwalacza(TG_RELID, 'public.tblDokTrans');
    IF TG_OP <> 'INSERT' THEN
        IF TG_OP = 'UPDATE' AND (OLD.Nr_Mag, OLD.KodDok, extract(year FROM OLD.Data_wystawienia), OLD.Nr_dokum)
                                IS NOT DISTINCT FROM
                                (NEW.Nr_Mag, NEW.KodDok, extract(year FROM NEW.Data_wystawienia), NEW.Nr_dokum) THEN
            RETURN NEW;
        END IF;
        -- The number leaves its series: the series goes on after it, and one ahead of the automatic numbering's own
        -- count is kept aside for when it goes on from there (a series whose code was renumbered away carries its
        -- counter along by itself).
        v_rok := extract(year FROM OLD.Data_wystawienia)::integer;
        SELECT t.OstatniNr, t.OstatniAuto, t.Pominiete INTO v_licznik FROM public.toolNumeracjaDok t
         WHERE t.Nr_Mag = OLD.Nr_Mag AND t.KodDok = OLD.KodDok AND t.Rok = v_rok;
        IF OLD.Nr_dokum > 0
           AND (NOT FOUND OR OLD.Nr_dokum > v_licznik.OstatniNr
                OR (v_licznik.OstatniNr = 2147483647 AND OLD.Nr_dokum > v_licznik.OstatniAuto
                    AND NOT OLD.Nr_dokum = ANY (v_licznik.Pominiete)))
           AND EXISTS (SELECT 1 FROM public.tslKodyDok k WHERE k.Nr_Mag = OLD.Nr_Mag AND k.KodDok = OLD.KodDok) THEN
            INSERT INTO public.toolNumeracjaDok AS t (Nr_Mag, KodDok, Rok, OstatniNr)
            VALUES (OLD.Nr_Mag, OLD.KodDok, v_rok, OLD.Nr_dokum)
            ON CONFLICT (Nr_Mag, KodDok, Rok) DO UPDATE
               SET OstatniNr = greatest(t.OstatniNr, EXCLUDED.OstatniNr),
                   -- The top number leaving: the count the series had stays where the numbering goes on from.
                   OstatniAuto = CASE WHEN OLD.Nr_dokum = 2147483647 AND t.OstatniNr < 2147483647
                                      THEN greatest(t.OstatniAuto, t.OstatniNr) ELSE t.OstatniAuto END,
                   -- Once the series is at the top, a number ahead of where it goes on from is kept aside.
                   Pominiete = CASE WHEN t.OstatniNr = 2147483647 AND OLD.Nr_dokum > t.OstatniAuto
                                         AND NOT OLD.Nr_dokum = ANY (t.Pominiete)
                                    THEN t.Pominiete || OLD.Nr_dokum ELSE t.Pominiete END;
        END IF;
        IF TG_OP = 'DELETE' THEN
            RETURN OLD;
        END IF;
    END IF;

    IF NEW.Data_wystawienia IS NULL AND NEW.Nr_dokum = 0 THEN
        RAISE EXCEPTION USING ERRCODE = 'not_null_violation',
            MESSAGE = 'Dokument bez daty wystawienia nie może otrzymać numeru.';
    END IF;
    IF NEW.Nr_dokum IS NULL OR NEW.Data_wystawienia IS NULL THEN
        RETURN NEW; -- the NOT NULL constraints refuse it
    END IF;
    v_rok := extract(year FROM NEW.Data_wystawienia)::integer;
    SELECT k.AutoNum, k.AutoNumOd, k.Symbol, m.Prefix AS MaskaPrefix, m.Suffix AS MaskaSuffix
      INTO v_kod
      FROM public.tslKodyDok k JOIN public.tslMagazyn m ON m.Nr_Mag = k.Nr_Mag
     WHERE k.Nr_Mag = NEW.Nr_Mag AND k.KodDok = NEW.KodDok;
    IF NOT FOUND THEN
        RETURN NEW;
    END IF;
    -- The series' lock (sp_ZajmijZamki), a key of the stock numbering's own.
    v_zamek := (x'4B4E'::bigint << 48)
               | (hashtext(NEW.Nr_Mag || '/' || NEW.KodDok || '/' || v_rok)::bigint & x'FFFFFFFF'::bigint);

    IF NEW.Nr_dokum = 0 AND v_kod.AutoNum THEN
        IF NOT sp_ZajmijZamki(ARRAY[v_zamek], false) THEN
            PERFORM sp_ZamekZajety(format('numerację dokumentów %s magazynu %s roku %s', v_kod.Symbol, NEW.Nr_Mag,
                                          v_rok));
        END IF;
        INSERT INTO public.toolNumeracjaDok (Nr_Mag, KodDok, Rok, OstatniNr)
        VALUES (NEW.Nr_Mag, NEW.KodDok, v_rok, 0)
        ON CONFLICT (Nr_Mag, KodDok, Rok) DO NOTHING;
        SELECT t.OstatniNr, t.OstatniAuto, t.Pominiete INTO v_licznik FROM public.toolNumeracjaDok t
         WHERE t.Nr_Mag = NEW.Nr_Mag AND t.KodDok = NEW.KodDok AND t.Rok = v_rok
           FOR UPDATE;
        -- Read after the lock, so that documents committed by the previous holder are seen.
        SELECT max(h.Nr_dokum) INTO v_max FROM public.tblDokTrans h
         WHERE h.Nr_Mag = NEW.Nr_Mag AND h.KodDok = NEW.KodDok AND extract(year FROM h.Data_wystawienia) = v_rok;
        v_nr := greatest(v_licznik.OstatniNr, coalesce(v_max, 0), v_kod.AutoNumOd - 1)::bigint + 1;
        IF v_nr > 2147483647 THEN
            v_od := greatest(v_licznik.OstatniAuto, v_kod.AutoNumOd - 1,
                             CASE WHEN v_licznik.OstatniNr < 2147483647 THEN v_licznik.OstatniNr ELSE 0 END)::bigint
                    + 1;
            SELECT min(c.n) INTO v_nr
              FROM (SELECT v_od AS n
                    UNION ALL
                    SELECT h.Nr_dokum::bigint + 1 FROM public.tblDokTrans h
                     WHERE h.Nr_Mag = NEW.Nr_Mag AND h.KodDok = NEW.KodDok
                       AND extract(year FROM h.Data_wystawienia) = v_rok AND h.Nr_dokum >= v_od
                    UNION ALL
                    SELECT p::bigint + 1 FROM unnest(v_licznik.Pominiete) p WHERE p >= v_od) c
             WHERE NOT c.n = ANY (v_licznik.Pominiete)
               AND NOT EXISTS (SELECT 1 FROM public.tblDokTrans h
                                WHERE h.Nr_Mag = NEW.Nr_Mag AND h.KodDok = NEW.KodDok
                                  AND extract(year FROM h.Data_wystawienia) = v_rok AND h.Nr_dokum = c.n);
            IF v_nr IS NULL OR v_nr > 2147483647 THEN
                RAISE EXCEPTION USING ERRCODE = 'KV009',
                    MESSAGE = format('Wyczerpano numery dokumentów kodu %s w magazynie %s w roku %s: po numerze %s '
                                     'nie ma już wolnego numeru.', NEW.KodDok, NEW.Nr_Mag, v_rok, v_od - 1);
            END IF;
        END IF;
        NEW.Nr_dokum := v_nr;
        UPDATE public.toolNumeracjaDok
           SET OstatniNr = greatest(OstatniNr, NEW.Nr_dokum), OstatniAuto = NEW.Nr_dokum,
               Pominiete = ARRAY(SELECT p FROM unnest(Pominiete) p WHERE p > NEW.Nr_dokum)
         WHERE Nr_Mag = NEW.Nr_Mag AND KodDok = NEW.KodDok AND Rok = v_rok;

        IF coalesce(NEW.Prefix, '') = '' AND coalesce(v_kod.MaskaPrefix, '') <> '' THEN
            v_prefix := Fn_RozwinMaske(v_kod.MaskaPrefix, NEW.Nr_Mag, NEW.Data_wystawienia, NEW.KodDok,
                                       v_kod.Symbol, NEW.Nr_dokum);
        END IF;
        IF coalesce(NEW.Suffix, '') = '' AND coalesce(v_kod.MaskaSuffix, '') <> '' THEN
            v_suffix := Fn_RozwinMaske(v_kod.MaskaSuffix, NEW.Nr_Mag, NEW.Data_wystawienia, NEW.KodDok,
                                       v_kod.Symbol, NEW.Nr_dokum);
        END IF;
        -- A mask that expands beyond the column is refused, never cut.
        IF length(v_prefix) > 30 OR length(v_suffix) > 30 THEN
            RAISE EXCEPTION USING ERRCODE = 'KV005',
                MESSAGE = format('Maska prefiksu lub sufiksu magazynu %s daje tekst dłuższy niż 30 znaków.',
                                 NEW.Nr_Mag),
                HINT = 'Skróć maskę w oknie magazynów.';
        END IF;
        NEW.Prefix := coalesce(v_prefix, NEW.Prefix);
        NEW.Suffix := coalesce(v_suffix, NEW.Suffix);
    ELSE
        -- A series no automatic number was ever given in has no key row yet: making it here would queue typed
        -- savers on each other until the first one ends.
        IF EXISTS (SELECT 1 FROM public.toolZamkiSilnika z WHERE z.Klucz = v_zamek)
           AND NOT sp_ZajmijZamki(ARRAY[v_zamek], true) THEN
            PERFORM sp_ZamekZajety(format('numerację dokumentów %s magazynu %s roku %s', v_kod.Symbol, NEW.Nr_Mag,
                                          v_rok));
        END IF;
        IF EXISTS (SELECT 1 FROM public.tblDokTrans h
                    WHERE h.Nr_Mag = NEW.Nr_Mag AND h.KodDok = NEW.KodDok
                      AND extract(year FROM h.Data_wystawienia) = v_rok AND h.Nr_dokum = NEW.Nr_dokum
                      AND h.UID <> NEW.UID) THEN
            RAISE EXCEPTION USING ERRCODE = 'KV009',
                MESSAGE = format('Numer %s jest już nadany innemu dokumentowi kodu %s w magazynie %s w roku %s.',
                                 NEW.Nr_dokum, NEW.KodDok, NEW.Nr_Mag, v_rok);
        END IF;
    END IF;
    RETURN NEW;
END;
$$;

ALTER FUNCTION tblDokTrans_Numeracja() OWNER TO kalvero_silnik;

CREATE OR REPLACE TRIGGER tblDokTrans_Numeracja
    BEFORE INSERT OR DELETE OR UPDATE OF Nr_dokum, Nr_Mag, KodDok, Data_wystawienia ON tblDokTrans
    FOR EACH ROW EXECUTE FUNCTION tblDokTrans_Numeracja();
