-- The database's guard, second round.
--
-- * The settings that decide what the engine, the prices and the numbering do (document directions, issue methods,
--   document functions, card-file kinds, price-list types, the home currency, sales document kinds) are changed by
--   server administrators only: the guard trigger of toolSysVars reads this list.
INSERT INTO toolSysVarsAdmin (VAR_Group)
VALUES ('RD'), ('MR'), ('FD'), ('KMag'), ('TC'), ('WAL'), ('DokSp')
ON CONFLICT DO NOTHING;

-- * Sequences. A later grant on all sequences handed back to logins what the engine's tables had taken away: a
--   login draws numbers only from the sequences of tables it may insert into, and sets none.
REVOKE UPDATE ON ALL SEQUENCES IN SCHEMA public FROM kalvero_uzytkownicy, PUBLIC;
ALTER DEFAULT PRIVILEGES IN SCHEMA public REVOKE UPDATE ON SEQUENCES FROM kalvero_uzytkownicy;
DO $$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT s.oid::regclass AS seq
               FROM pg_class s
               JOIN pg_namespace n ON n.oid = s.relnamespace
               JOIN pg_depend d ON d.classid = 'pg_class'::regclass AND d.objid = s.oid
                              AND d.refclassid = 'pg_class'::regclass AND d.deptype IN ('a', 'i')
              WHERE s.relkind = 'S' AND n.nspname = 'public'
                AND NOT has_table_privilege('kalvero_uzytkownicy', d.refobjid, 'INSERT') LOOP
        EXECUTE format('REVOKE ALL ON SEQUENCE %s FROM kalvero_uzytkownicy, PUBLIC', r.seq);
    END LOOP;
END;
$$;
-- Correcting notes are numbered inside sp_DodajNote, which runs as the engine's role.
GRANT SELECT, INSERT ON tblNoty TO kalvero_silnik;
