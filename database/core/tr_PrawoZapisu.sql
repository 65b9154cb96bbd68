-- Checks a write of a table against the login's rights (sp_PrawoZapisu), once per statement, however deep in
-- triggers the statement runs: a login's own trigger (on a temporary table, say) writes with the login's rights. What
-- decides is who writes (Fn_ZapisSprawdzany).
CREATE OR REPLACE FUNCTION tr_PrawoZapisu()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF Fn_ZapisSprawdzany(TG_RELID) THEN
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
                AND (has_table_privilege(Fn_RolaZapisu(), c.oid, 'INSERT')
                     OR has_table_privilege(Fn_RolaZapisu(), c.oid, 'UPDATE')
                     OR has_table_privilege(Fn_RolaZapisu(), c.oid, 'DELETE')) LOOP
        EXECUTE format('CREATE OR REPLACE TRIGGER tr_PrawoZapisu BEFORE INSERT OR UPDATE OR DELETE ON %s '
                       'FOR EACH STATEMENT EXECUTE FUNCTION tr_PrawoZapisu()', r.tabela);
    END LOOP;
END;
$$;

-- Likewise a login draws numbers only where every login may write (its own notes and trace, numbered by their
-- column defaults): a read-only login shares the logins' role with the others, so a grant to that role cannot tell
-- them apart. Identity columns number the rows of any writer the table lets in without a grant on the sequence, and
-- other numbers are drawn by the engine's routines that check the writer first. Reading where a sequence stands is
-- left to all.
DO $$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT s.oid::regclass AS seq,
                    EXISTS (SELECT 1 FROM pg_depend d JOIN pg_class t ON t.oid = d.refobjid
                                     JOIN toolPrawaTabel p ON p.Tabela = t.relname::citext AND p.Name = '*'
                             WHERE d.classid = 'pg_class'::regclass AND d.objid = s.oid
                               AND d.refclassid = 'pg_class'::regclass AND d.deptype = 'a') AS kazdy
               FROM pg_class s
               JOIN pg_namespace n ON n.oid = s.relnamespace
              WHERE s.relkind = 'S' AND n.nspname = 'public' LOOP
        EXECUTE format('REVOKE %s ON SEQUENCE %s FROM kalvero_uzytkownicy, PUBLIC',
                       CASE WHEN r.kazdy THEN 'UPDATE' ELSE 'USAGE, UPDATE' END, r.seq);
        EXECUTE format('GRANT SELECT ON SEQUENCE %s TO kalvero_uzytkownicy', r.seq);
    END LOOP;
END;
$$;
