-- Who may run the engine's functions, applied after every routine file (and so after every migration too), so that
-- functions added later are held the same way without a line of their own.
--
-- * A trigger function is attached to tables by the administrators' scripts alone: no login may execute one, so no
--   login can attach it to a table of its own (a temporary table named like one of ours, fed any rows it likes). The
--   triggers already on our tables still fire for everyone: the right is asked only when a trigger is made.
-- * A function that runs with the engine's rights (SECURITY DEFINER) is executed only by the roles its own file
--   grants it to: the logins' role for the few the program calls, each of which checks the login's rights first.
DO $$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT p.oid::regprocedure AS f, p.prorettype = 'trigger'::regtype AS wyzwalacz
               FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
              WHERE n.nspname = 'public' AND (p.prosecdef OR p.prorettype = 'trigger'::regtype)
                AND NOT EXISTS (SELECT 1 FROM pg_depend d
                                 WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e') LOOP
        EXECUTE format('REVOKE EXECUTE ON FUNCTION %s FROM PUBLIC', r.f);
        IF r.wyzwalacz THEN
            EXECUTE format('REVOKE EXECUTE ON FUNCTION %s FROM kalvero_uzytkownicy', r.f);
        END IF;
    END LOOP;
END;
$$;
