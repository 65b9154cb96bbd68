-- Makes the logins p_Loginy (all logins the rights name, when NULL) members of the writers' role (Fn_RolaZapisu)
-- exactly when they may write a table: full rights to a menu item whose window writes one (the most restrictive
-- right the login has for the item, as Fn_PrawoDoMenu reads it). A login that may only read thus holds no write
-- privilege, and cannot lock rows for update (which asks the UPDATE privilege) to stop the saves of others. Only the
-- program's logins are touched (direct members of kalvero_uzytkownicy); server administrators write anyway.
--
-- The write privileges that the logins' role holds on a table or view that is not every login's own (the item '*'
-- of toolPrawaTabel) pass to the writers' role when the routines are loaded, those of later tables as well (a view
-- writes and locks the rows of its tables with its owner's privileges, so it counts as a table).
CREATE OR REPLACE FUNCTION sp_UzgodnijRoleZapisu(p_Loginy text[])
RETURNS void
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_rola text := Fn_RolaZapisu();
    r record;
BEGIN
    FOR r IN
        SELECT a.rolname::text AS login,
               EXISTS (SELECT 1 FROM pg_auth_members m JOIN pg_roles w ON w.oid = m.roleid
                        WHERE w.rolname = v_rola AND m.member = a.oid) AS jest,
               EXISTS (SELECT 1 FROM public.toolSysMenuUz u
                        WHERE u.Login = a.rolname::text::citext
                          AND EXISTS (SELECT 1 FROM public.toolPrawaTabel t WHERE t.Name = u.Name AND t.Name <> '*')
                        GROUP BY u.Name
                       HAVING bool_and(u.Typ = 1)) AS pisze
          FROM pg_roles a
         WHERE a.rolcanlogin AND NOT a.rolsuper
           AND EXISTS (SELECT 1 FROM pg_auth_members m
                        WHERE m.member = a.oid AND m.roleid = 'kalvero_uzytkownicy'::regrole)
           AND (CASE WHEN p_Loginy IS NULL
                     THEN EXISTS (SELECT 1 FROM public.toolSysMenuUz u WHERE u.Login = a.rolname::text::citext)
                     ELSE a.rolname::text::citext = ANY (p_Loginy::citext[]) END)
         ORDER BY 1
    LOOP
        IF r.pisze AND NOT r.jest THEN
            EXECUTE format('GRANT %I TO %I', v_rola, r.login);
        ELSIF r.jest AND NOT r.pisze THEN
            EXECUTE format('REVOKE %I FROM %I', v_rola, r.login);
        END IF;
    END LOOP;
END;
$$;

ALTER FUNCTION sp_UzgodnijRoleZapisu(text[]) OWNER TO kalvero_silnik;
REVOKE ALL ON FUNCTION sp_UzgodnijRoleZapisu(text[]) FROM PUBLIC;

DO $$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT c.oid::regclass AS tabela, string_agg(DISTINCT p.privilege_type, ', ') AS prawa
               FROM pg_class c
               JOIN pg_namespace n ON n.oid = c.relnamespace
               CROSS JOIN LATERAL aclexplode(c.relacl) p
              WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p', 'v', 'f')
                AND p.grantee = 'kalvero_uzytkownicy'::regrole
                AND p.privilege_type IN ('INSERT', 'UPDATE', 'DELETE', 'TRUNCATE')
                AND NOT EXISTS (SELECT 1 FROM toolPrawaTabel t WHERE t.Tabela = c.relname::citext AND t.Name = '*')
              GROUP BY c.oid LOOP
        EXECUTE format('GRANT %s ON %s TO %I', r.prawa, r.tabela, Fn_RolaZapisu());
        EXECUTE format('REVOKE %s ON %s FROM kalvero_uzytkownicy', r.prawa, r.tabela);
    END LOOP;
    PERFORM sp_UzgodnijRoleZapisu(NULL);
END;
$$;
