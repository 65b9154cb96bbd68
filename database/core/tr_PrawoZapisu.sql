-- Checks a direct write of a table against the login's rights (sp_PrawoZapisu), once per statement. A write made by
-- a trigger (a cascade of keys, the engine's booking) follows from a statement that was checked itself.
CREATE OR REPLACE FUNCTION tr_PrawoZapisu()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF pg_trigger_depth() <= 1 THEN
        PERFORM sp_PrawoZapisu(TG_TABLE_NAME::text);
    END IF;
    RETURN NULL;
END;
$$;

-- Every table logins can write carries the check, those of later migrations as well (the routines are loaded after
-- every migration).
DO $$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT c.oid::regclass AS tabela
               FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
              WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p')
                AND (has_table_privilege('kalvero_uzytkownicy', c.oid, 'INSERT')
                     OR has_table_privilege('kalvero_uzytkownicy', c.oid, 'UPDATE')
                     OR has_table_privilege('kalvero_uzytkownicy', c.oid, 'DELETE')) LOOP
        EXECUTE format('CREATE OR REPLACE TRIGGER tr_PrawoZapisu BEFORE INSERT OR UPDATE OR DELETE ON %s '
                       'FOR EACH STATEMENT EXECUTE FUNCTION tr_PrawoZapisu()', r.tabela);
    END LOOP;
END;
$$;

-- Likewise a login draws numbers only from the sequences of tables it may insert into and sets none, whatever a
-- later grant on all sequences said.
DO $$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT s.oid::regclass AS seq, has_table_privilege('kalvero_uzytkownicy', d.refobjid, 'INSERT') AS wolno
               FROM pg_class s
               JOIN pg_namespace n ON n.oid = s.relnamespace
               JOIN pg_depend d ON d.classid = 'pg_class'::regclass AND d.objid = s.oid
                              AND d.refclassid = 'pg_class'::regclass AND d.deptype IN ('a', 'i')
              WHERE s.relkind = 'S' AND n.nspname = 'public' LOOP
        EXECUTE format('REVOKE %s ON SEQUENCE %s FROM kalvero_uzytkownicy, PUBLIC',
                       CASE WHEN r.wolno THEN 'UPDATE' ELSE 'ALL' END, r.seq);
    END LOOP;
END;
$$;
