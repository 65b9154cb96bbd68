-- The engine's locks are its own.
--
-- * The numbering of a series and the booking of an item queue their writers on a lock that no login can take: a
--   row per key of this table, locked by the engine (sp_ZajmijZamki). The server's advisory locks, which the engine
--   used before, are open to every login under any key, and a login holding the key of a series or an item stopped
--   every save of it. Logins may neither read nor write the table, so they cannot lock its rows either. Its rows
--   are only keys, made again as they are needed: the table needs no crash safety.
CREATE UNLOGGED TABLE toolZamkiSilnika (
    Klucz bigint PRIMARY KEY
);
REVOKE ALL ON toolZamkiSilnika FROM PUBLIC, kalvero_uzytkownicy;
GRANT SELECT, INSERT, UPDATE ON toolZamkiSilnika TO kalvero_silnik;

-- * A login that may only read holds no write privilege: the write privileges on the tables pass from the logins'
--   role to the database's writers' role, whose members are the logins with full rights to a window that writes a
--   table (core/sp_UzgodnijRoleZapisu.sql keeps it so). A read-only login held UPDATE on every table, and so could
--   lock any document for update in an open transaction and stop every save into it. Roles belong to the server and
--   rights to one database, so the role is this database's own; its name is kept here, as a copy of the database
--   shares it.
CREATE TABLE toolRolaZapisu (
    Rola name PRIMARY KEY
);
REVOKE ALL ON toolRolaZapisu FROM PUBLIC, kalvero_uzytkownicy;
GRANT SELECT ON toolRolaZapisu TO kalvero_uzytkownicy, kalvero_silnik;
DO $$
DECLARE
    v_rola text := 'kalvero_zapis_' || (SELECT d.oid FROM pg_database d WHERE d.datname = current_database());
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = v_rola) THEN
        EXECUTE format('CREATE ROLE %I NOLOGIN', v_rola);
    END IF;
    INSERT INTO toolRolaZapisu (Rola) VALUES (v_rola);
    -- A writer may do whatever any login may.
    EXECUTE format('GRANT kalvero_uzytkownicy TO %I', v_rola);
    -- The engine gives and takes the membership as the rights change.
    EXECUTE format('GRANT %I TO kalvero_silnik WITH ADMIN OPTION', v_rola);
    -- Tables and views made from now on are written by the writers alone; those there are pass to them when the
    -- routines are loaded.
    ALTER DEFAULT PRIVILEGES IN SCHEMA public REVOKE INSERT, UPDATE, DELETE ON TABLES FROM kalvero_uzytkownicy;
    EXECUTE format('ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO %I',
                   v_rola);
END;
$$;

-- Duplicates of an invoice are numbered by the engine (tslDuplikaty_Numeracja).
GRANT SELECT ON tslDuplikaty TO kalvero_silnik;
