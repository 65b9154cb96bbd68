-- Payment lines: one addition per sales document of the statement.
CREATE OR REPLACE FUNCTION tblWplatySzcz_Stan()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_znak integer := CASE WHEN TG_OP = 'DELETE' THEN -1 ELSE 1 END;
    r record;
BEGIN
    PERFORM Fn_SprawdzTabeleWyzwalacza(TG_RELID, 'public.tblWplatySzcz');
    FOR r IN SELECT z.UID_DokSprzedazy AS dok, sum(z.Zaplacono) AS kwota
               FROM zmienione z GROUP BY z.UID_DokSprzedazy ORDER BY 1
    LOOP
        PERFORM sp_StanDokSprzDodaj(r.dok, 0, 0, 0, 0, v_znak * r.kwota);
    END LOOP;
    RETURN NULL;
END;
$$;

ALTER FUNCTION tblWplatySzcz_Stan() OWNER TO kalvero_silnik;

CREATE OR REPLACE TRIGGER tblWplatySzcz_StanDodane
    AFTER INSERT ON tblWplatySzcz REFERENCING NEW TABLE AS zmienione
    FOR EACH STATEMENT EXECUTE FUNCTION tblWplatySzcz_Stan();
CREATE OR REPLACE TRIGGER tblWplatySzcz_StanUsuniete
    AFTER DELETE ON tblWplatySzcz REFERENCING OLD TABLE AS zmienione
    FOR EACH STATEMENT EXECUTE FUNCTION tblWplatySzcz_Stan();

CREATE OR REPLACE FUNCTION tblWplatySzcz_StanZmiana()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    PERFORM Fn_SprawdzTabeleWyzwalacza(TG_RELID, 'public.tblWplatySzcz');
    PERFORM sp_StanDokSprzDodaj(OLD.UID_DokSprzedazy, 0, 0, 0, 0, -OLD.Zaplacono);
    PERFORM sp_StanDokSprzDodaj(NEW.UID_DokSprzedazy, 0, 0, 0, 0, NEW.Zaplacono);
    RETURN NULL;
END;
$$;

ALTER FUNCTION tblWplatySzcz_StanZmiana() OWNER TO kalvero_silnik;

CREATE OR REPLACE TRIGGER tblWplatySzcz_StanZmiana
    AFTER UPDATE ON tblWplatySzcz FOR EACH ROW
    WHEN (OLD.Zaplacono IS DISTINCT FROM NEW.Zaplacono OR OLD.UID_DokSprzedazy IS DISTINCT FROM NEW.UID_DokSprzedazy)
    EXECUTE FUNCTION tblWplatySzcz_StanZmiana();
