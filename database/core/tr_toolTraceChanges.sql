-- The log names the login that really made the change, whatever the program sends.
CREATE OR REPLACE FUNCTION tr_toolTraceChanges()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    NEW.Login := session_user;
    NEW.Data := now();
    RETURN NEW;
END;
$$;

DROP TRIGGER IF EXISTS tr_toolTraceChanges ON toolTraceChanges;
CREATE TRIGGER tr_toolTraceChanges
    BEFORE INSERT ON toolTraceChanges
    FOR EACH ROW EXECUTE FUNCTION tr_toolTraceChanges();
