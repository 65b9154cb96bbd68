-- Two users typing the same number of a series at once: the numbering's check that a typed number is free
-- (tblDokTrans_Numeracja) cannot see the other's save until it commits, so the second would meet the series' unique
-- index and its bare duplicate key. A typed number is therefore held for its saving transaction first: the second
-- saver of that number waits for the first to end, and then the numbering's check sees its document and refuses in
-- its own words. Numbers given by the numbering itself are not held here (the series' lock orders them).
-- Named to fire before tblDokTrans_Numeracja (triggers of one event fire in the order of their names, which are kept
-- in lower case).
CREATE OR REPLACE FUNCTION tblDokTrans_NrWpisany()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    PERFORM Fn_SprawdzTabeleWyzwalacza(TG_RELID, 'public.tblDokTrans');
    -- The number's lock is the engine's own (sp_ZajmijZamki), which no login may take: a login holds it only by
    -- saving the number, and a save it may not make (another warehouse's) gives it back at once.
    IF NOT sp_ZajmijZamki(ARRAY[(x'4B74'::bigint << 48)
                                | (hashtext(NEW.Nr_Mag || '/' || NEW.KodDok || '/'
                                            || extract(year FROM NEW.Data_wystawienia) || '/' || NEW.Nr_dokum)::bigint
                                   & x'FFFFFFFF'::bigint)], false) THEN
        PERFORM sp_ZamekZajety(format('dokument nr %s kodu %s magazynu %s z roku %s', NEW.Nr_dokum, NEW.KodDok,
                                      NEW.Nr_Mag, extract(year FROM NEW.Data_wystawienia)));
    END IF;
    RETURN NEW;
END;
$$;

ALTER FUNCTION tblDokTrans_NrWpisany() OWNER TO kalvero_silnik;

CREATE OR REPLACE TRIGGER tblDokTrans_NrWpisany
    BEFORE INSERT OR UPDATE OF Nr_dokum, Nr_Mag, KodDok, Data_wystawienia ON tblDokTrans
    FOR EACH ROW WHEN (NEW.Nr_dokum > 0 AND NEW.Data_wystawienia IS NOT NULL)
    EXECUTE FUNCTION tblDokTrans_NrWpisany();
