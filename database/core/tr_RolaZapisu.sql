-- Keeps the membership of the writers' role in step with the rights (sp_UzgodnijRoleZapisu): for the logins whose
-- rights a statement changed, or for every login when the map of the windows' tables changed.
CREATE OR REPLACE FUNCTION tr_RolaZapisu()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_loginy text[] := '{}';
BEGIN
    PERFORM Fn_SprawdzTabeleWyzwalacza(TG_RELID, 'public.toolSysMenuUz', 'public.toolPrawaTabel');
    IF TG_RELID = 'public.toolPrawaTabel'::regclass THEN
        PERFORM sp_UzgodnijRoleZapisu(NULL);
        RETURN NULL;
    END IF;
    IF TG_OP IN ('INSERT', 'UPDATE') THEN
        SELECT v_loginy || coalesce(array_agg(DISTINCT n.Login::text), '{}') INTO v_loginy FROM nowe n;
    END IF;
    IF TG_OP IN ('UPDATE', 'DELETE') THEN
        SELECT v_loginy || coalesce(array_agg(DISTINCT s.Login::text), '{}') INTO v_loginy FROM stare s;
    END IF;
    PERFORM sp_UzgodnijRoleZapisu(v_loginy);
    RETURN NULL;
END;
$$;

ALTER FUNCTION tr_RolaZapisu() OWNER TO kalvero_silnik;

CREATE OR REPLACE TRIGGER tr_RolaZapisu_I AFTER INSERT ON toolSysMenuUz
    REFERENCING NEW TABLE AS nowe FOR EACH STATEMENT EXECUTE FUNCTION tr_RolaZapisu();
CREATE OR REPLACE TRIGGER tr_RolaZapisu_U AFTER UPDATE ON toolSysMenuUz
    REFERENCING OLD TABLE AS stare NEW TABLE AS nowe FOR EACH STATEMENT EXECUTE FUNCTION tr_RolaZapisu();
CREATE OR REPLACE TRIGGER tr_RolaZapisu_D AFTER DELETE ON toolSysMenuUz
    REFERENCING OLD TABLE AS stare FOR EACH STATEMENT EXECUTE FUNCTION tr_RolaZapisu();
CREATE OR REPLACE TRIGGER tr_RolaZapisu AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON toolPrawaTabel
    FOR EACH STATEMENT EXECUTE FUNCTION tr_RolaZapisu();
