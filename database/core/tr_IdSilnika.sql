-- The number of a row of a table every login writes for itself (its notes, the trace of its changes, the settings) is
-- drawn by the engine from the table's own sequence, whatever number the writer brought: a number chosen ahead of the
-- sequence would take the one a colleague's save draws later, and refuse that save.
CREATE OR REPLACE FUNCTION tr_IdSilnika()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    PERFORM Fn_SprawdzTabeleWyzwalacza(TG_RELID, 'public.toolNotes', 'public.toolTraceChanges', 'public.toolSysVars');
    NEW.ID := nextval(pg_get_serial_sequence(TG_RELID::regclass::text, 'id'));
    RETURN NEW;
END;
$$;

ALTER FUNCTION tr_IdSilnika() OWNER TO kalvero_silnik;

DO $$
DECLARE
    v_tabela text;
BEGIN
    FOREACH v_tabela IN ARRAY ARRAY['toolNotes', 'toolTraceChanges', 'toolSysVars'] LOOP
        EXECUTE format('CREATE OR REPLACE TRIGGER tr_IdSilnika BEFORE INSERT ON public.%I '
                       'FOR EACH ROW EXECUTE FUNCTION tr_IdSilnika()', lower(v_tabela));
    END LOOP;
END;
$$;
