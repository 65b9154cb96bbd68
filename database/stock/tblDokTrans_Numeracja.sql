-- Numbers a header stored with Nr_dokum 0 under an auto-numbered code: the next number of its series (warehouse,
-- code, year of the issue date), never below the code's AutoNumOd, and the warehouse's Prefix and Suffix masks
-- expanded for it when the header brings none.
--
-- The counter row of the series is updated inside the saving transaction and so stays locked until it ends:
-- concurrent savers of one series queue on it and each sees the number its predecessor committed; a save that fails
-- rolls its increment back, so numbers have no gaps. A number typed by hand into the series is stepped over.
CREATE OR REPLACE FUNCTION tblDokTrans_Numeracja()
RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    v_kod record;
    v_rok integer;
    v_ostatni integer;
    v_max integer;
    v_prefix text;
    v_suffix text;
BEGIN
    IF NEW.Nr_dokum IS DISTINCT FROM 0 THEN
        RETURN NEW;
    END IF;
    SELECT k.AutoNum, k.AutoNumOd, k.Symbol, m.Prefix AS MaskaPrefix, m.Suffix AS MaskaSuffix
      INTO v_kod
      FROM tslKodyDok k JOIN tslMagazyn m ON m.Nr_Mag = k.Nr_Mag
     WHERE k.Nr_Mag = NEW.Nr_Mag AND k.KodDok = NEW.KodDok;
    IF NOT FOUND OR NOT v_kod.AutoNum THEN
        RETURN NEW;
    END IF;
    IF NEW.Data_wystawienia IS NULL THEN
        RAISE EXCEPTION USING ERRCODE = 'not_null_violation',
            MESSAGE = 'Dokument bez daty wystawienia nie może otrzymać numeru.';
    END IF;
    v_rok := extract(year FROM NEW.Data_wystawienia)::integer;

    INSERT INTO toolNumeracjaDok (Nr_Mag, KodDok, Rok, OstatniNr)
    VALUES (NEW.Nr_Mag, NEW.KodDok, v_rok, 0)
    ON CONFLICT (Nr_Mag, KodDok, Rok) DO NOTHING;
    SELECT OstatniNr INTO v_ostatni FROM toolNumeracjaDok
     WHERE Nr_Mag = NEW.Nr_Mag AND KodDok = NEW.KodDok AND Rok = v_rok
       FOR UPDATE;
    -- Read after the lock, so that documents committed by the previous holder are seen.
    SELECT max(Nr_dokum) INTO v_max FROM tblDokTrans
     WHERE Nr_Mag = NEW.Nr_Mag AND KodDok = NEW.KodDok AND extract(year FROM Data_wystawienia) = v_rok;

    NEW.Nr_dokum := greatest(v_ostatni, coalesce(v_max, 0), v_kod.AutoNumOd - 1) + 1;
    UPDATE toolNumeracjaDok SET OstatniNr = NEW.Nr_dokum
     WHERE Nr_Mag = NEW.Nr_Mag AND KodDok = NEW.KodDok AND Rok = v_rok;

    IF coalesce(NEW.Prefix, '') = '' AND coalesce(v_kod.MaskaPrefix, '') <> '' THEN
        v_prefix := Fn_RozwinMaske(v_kod.MaskaPrefix, NEW.Nr_Mag, NEW.Data_wystawienia, NEW.KodDok, v_kod.Symbol,
                                   NEW.Nr_dokum);
    END IF;
    IF coalesce(NEW.Suffix, '') = '' AND coalesce(v_kod.MaskaSuffix, '') <> '' THEN
        v_suffix := Fn_RozwinMaske(v_kod.MaskaSuffix, NEW.Nr_Mag, NEW.Data_wystawienia, NEW.KodDok, v_kod.Symbol,
                                   NEW.Nr_dokum);
    END IF;
    -- A mask that expands beyond the column is refused, never cut.
    IF length(v_prefix) > 30 OR length(v_suffix) > 30 THEN
        RAISE EXCEPTION USING ERRCODE = 'KV005',
            MESSAGE = format('Maska prefiksu lub sufiksu magazynu %s daje tekst dłuższy niż 30 znaków.', NEW.Nr_Mag),
            HINT = 'Skróć maskę w oknie magazynów.';
    END IF;
    NEW.Prefix := coalesce(v_prefix, NEW.Prefix);
    NEW.Suffix := coalesce(v_suffix, NEW.Suffix);
    RETURN NEW;
END;
$$;

CREATE OR REPLACE TRIGGER tblDokTrans_Numeracja
    BEFORE INSERT OR UPDATE OF Nr_dokum, Nr_Mag, KodDok, Data_wystawienia ON tblDokTrans
    FOR EACH ROW EXECUTE FUNCTION tblDokTrans_Numeracja();
