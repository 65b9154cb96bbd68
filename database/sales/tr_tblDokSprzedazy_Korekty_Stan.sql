-- Period corrections naming a sales document.
CREATE OR REPLACE FUNCTION tblDokSprzedazy_Korekty_Stan()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    PERFORM Fn_SprawdzTabeleWyzwalacza(TG_RELID, 'public.tblDokSprzedazy_Korekty');
    IF TG_OP IN ('DELETE', 'UPDATE') THEN
        PERFORM sp_StanDokSprzDodaj(OLD.UID_DokSprzedazy_K, 0, 0, 0, -1, 0);
    END IF;
    IF TG_OP IN ('INSERT', 'UPDATE') THEN
        PERFORM sp_StanDokSprzDodaj(NEW.UID_DokSprzedazy_K, 0, 0, 0, 1, 0);
    END IF;
    RETURN NULL;
END;
$$;

ALTER FUNCTION tblDokSprzedazy_Korekty_Stan() OWNER TO kalvero_silnik;

CREATE OR REPLACE TRIGGER tblDokSprzedazy_Korekty_Stan
    AFTER INSERT OR DELETE ON tblDokSprzedazy_Korekty
    FOR EACH ROW EXECUTE FUNCTION tblDokSprzedazy_Korekty_Stan();
CREATE OR REPLACE TRIGGER tblDokSprzedazy_Korekty_StanZmiana
    AFTER UPDATE ON tblDokSprzedazy_Korekty FOR EACH ROW
    WHEN (OLD.UID_DokSprzedazy_K IS DISTINCT FROM NEW.UID_DokSprzedazy_K)
    EXECUTE FUNCTION tblDokSprzedazy_Korekty_Stan();
