-- The database's writers' role: it holds the write privileges on the tables, and its members are the logins with
-- full rights to a window that writes a table (sp_UzgodnijRoleZapisu). The other logins hold none but on the tables
-- every login writes for itself.
CREATE OR REPLACE FUNCTION Fn_RolaZapisu()
RETURNS text
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT r.Rola::text FROM public.toolRolaZapisu r LIMIT 1;
$$;
