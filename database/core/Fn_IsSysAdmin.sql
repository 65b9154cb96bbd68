-- Whether the login of this connection is a server administrator (a superuser). The answer comes from the
-- server's own catalogue, never from what a client says about itself.
CREATE OR REPLACE FUNCTION Fn_IsSysAdmin()
RETURNS boolean
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT COALESCE((SELECT rolsuper FROM pg_roles WHERE rolname = session_user), false);
$$;
