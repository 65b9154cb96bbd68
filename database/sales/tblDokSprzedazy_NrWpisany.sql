-- Two users typing the same number of a sales series at once: the numbering's check that a typed number is free
-- (tblDokSprzedazy_Numeracja) cannot see the other's save until it commits, so the second would meet the series'
-- unique index and its bare duplicate key. A typed number is therefore held for its saving transaction first: the
-- second saver of that number waits for the first to end, and then the numbering's check sees its document and
-- refuses in its own words. Numbers given by the numbering itself are not held here (the series' lock orders them).
-- Named to fire before tblDokSprzedazy_Numeracja (triggers of one event fire in the order of their names, which are
-- kept in lower case).
CREATE OR REPLACE FUNCTION tblDokSprzedazy_NrWpisany()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    PERFORM Fn_SprawdzTabeleWyzwalacza(TG_RELID, 'public.tblDokSprzedazy');
    -- The number's lock is the engine's own (sp_ZajmijZamki), which no login may take: a login holds it only by
    -- saving the number, and a save it may not make (another warehouse's) gives it back at once.
    IF NOT sp_ZajmijZamki(ARRAY[(x'4B73'::bigint << 48)
                                | (hashtext(NEW.NrMag || '/' || coalesce(nullif(NEW.ZmienNaTyp, ''), NEW.Typ) || '/'
                                            || Fn_OkresNumeracjiDokSprz(NEW.DataWystawienia) || '/'
                                            || NEW.NrDokumentu)::bigint
                                   & x'FFFFFFFF'::bigint)], false) THEN
        PERFORM sp_ZamekZajety(format('dokument %s nr %s magazynu %s w okresie %s',
                                      coalesce(nullif(NEW.ZmienNaTyp, ''), NEW.Typ), NEW.NrDokumentu, NEW.NrMag,
                                      Fn_OkresNumeracjiDokSprz(NEW.DataWystawienia)));
    END IF;
    RETURN NEW;
END;
$$;

ALTER FUNCTION tblDokSprzedazy_NrWpisany() OWNER TO kalvero_silnik;

CREATE OR REPLACE TRIGGER tblDokSprzedazy_NrWpisany
    BEFORE INSERT OR UPDATE OF NrDokumentu, NrMag, Typ, ZmienNaTyp, DataWystawienia ON tblDokSprzedazy
    FOR EACH ROW WHEN (NEW.NrDokumentu > 0 AND NEW.DataWystawienia IS NOT NULL)
    EXECUTE FUNCTION tblDokSprzedazy_NrWpisany();
