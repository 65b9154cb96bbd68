-- Guards every row of toolSysVars by Fn_UstawienieDoZapisu, for the group it leaves and the group it enters. A row
-- written again unchanged (the settings window saves all its settings together) passes.
CREATE OR REPLACE FUNCTION tr_toolSysVars_Admin()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_group citext;
BEGIN
    IF TG_OP = 'UPDATE' AND NEW IS NOT DISTINCT FROM OLD THEN
        RETURN NEW;
    END IF;
    FOR v_group IN
        SELECT g FROM (VALUES (CASE WHEN TG_OP <> 'INSERT' THEN OLD.VAR_Group END),
                              (CASE WHEN TG_OP <> 'DELETE' THEN NEW.VAR_Group END)) AS x(g)
        WHERE g IS NOT NULL
    LOOP
        IF NOT Fn_UstawienieDoZapisu(v_group) THEN
            RAISE EXCEPTION USING ERRCODE = '42501',
                MESSAGE = CASE WHEN EXISTS (SELECT 1 FROM toolSysVarsAdmin a WHERE a.VAR_Group = v_group)
                                 OR NOT EXISTS (SELECT 1 FROM toolSysVarsPrawa p WHERE p.VAR_Group = v_group)
                               THEN format('Ustawienie %s może zmienić tylko administrator serwera.', v_group)
                               ELSE format('Ustawienie %s może zmienić tylko użytkownik z pełnym prawem do okna, '
                                           'którego dotyczy.', v_group) END,
                DETAIL = format('Grupa %s, użytkownik %s.', v_group, session_user);
        END IF;
    END LOOP;
    RETURN COALESCE(NEW, OLD);
END;
$$;

DROP TRIGGER IF EXISTS tr_toolSysVars_Admin ON toolSysVars;
CREATE TRIGGER tr_toolSysVars_Admin
    BEFORE INSERT OR UPDATE OR DELETE ON toolSysVars
    FOR EACH ROW EXECUTE FUNCTION tr_toolSysVars_Admin();
