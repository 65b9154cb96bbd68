-- The engine's trigger functions run with the engine's rights, which the guards of the logins' writes let through:
-- each asks first that it fires on a table of its own, so that one attached to a copy of that table (a temporary
-- table of the same name, say) changes nothing. Called with TG_RELID and the function's own tables.
CREATE OR REPLACE FUNCTION Fn_SprawdzTabeleWyzwalacza(p_Tabela oid, VARIADIC p_Wlasne regclass[])
RETURNS void
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF p_Tabela IS NULL OR NOT (p_Tabela = ANY (p_Wlasne::oid[])) THEN
        RAISE EXCEPTION USING ERRCODE = '42501',
            MESSAGE = format('Procedura silnika bazy nie działa na tabeli %s.',
                             coalesce(p_Tabela::regclass::text, '?'));
    END IF;
END;
$$;
