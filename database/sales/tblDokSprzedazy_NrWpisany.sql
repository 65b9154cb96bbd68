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
    PERFORM pg_advisory_xact_lock(hashtext('tblDokSprzedazy_NrWpisany'),
                                  hashtext(NEW.NrMag || '/' || coalesce(nullif(NEW.ZmienNaTyp, ''), NEW.Typ) || '/'
                                           || Fn_OkresNumeracjiDokSprz(NEW.DataWystawienia) || '/'
                                           || NEW.NrDokumentu));
    RETURN NEW;
END;
$$;

ALTER FUNCTION tblDokSprzedazy_NrWpisany() OWNER TO kalvero_silnik;

CREATE OR REPLACE TRIGGER tblDokSprzedazy_NrWpisany
    BEFORE INSERT OR UPDATE OF NrDokumentu, NrMag, Typ, ZmienNaTyp, DataWystawienia ON tblDokSprzedazy
    FOR EACH ROW WHEN (NEW.NrDokumentu > 0 AND NEW.DataWystawienia IS NOT NULL)
    EXECUTE FUNCTION tblDokSprzedazy_NrWpisany();
