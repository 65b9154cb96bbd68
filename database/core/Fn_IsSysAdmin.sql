-- Whether the login of this connection is a server administrator (a superuser). The answer comes from the
-- server's own catalogue, never from what a client says about itself.
CREATE OR REPLACE FUNCTION Fn_IsSysAdmin()
RETURNS boolean
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
-- PL/pgSQL keeps its plan: a SQL function with a fixed search_path is planned anew on every call, and every
-- statement that writes a table asks this (tr_PrawoZapisu).
AS $$
BEGIN
    RETURN COALESCE((SELECT rolsuper FROM pg_roles WHERE rolname = session_user), false);
END;
$$;
