-- Stores a session variable in the connection's SessionSysVars table, creating the table when missing.
CREATE OR REPLACE FUNCTION sp_SetSessionVar(p_Name varchar, p_Value varchar)
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF to_regclass('pg_temp.sessionsysvars') IS NULL THEN
        CREATE TEMP TABLE SessionSysVars (Name varchar(32) PRIMARY KEY, Value varchar(100));
    END IF;
    INSERT INTO pg_temp.SessionSysVars (Name, Value) VALUES (p_Name, p_Value)
    ON CONFLICT (Name) DO UPDATE SET Value = EXCLUDED.Value;
END;
$$;
