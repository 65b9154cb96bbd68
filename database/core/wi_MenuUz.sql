-- The rights of a login to the menu items of a program module: Name and Typ (0 none, 1 full, 2 read-only).
-- A login other than an administrator reads only its own rights.
CREATE OR REPLACE FUNCTION wi_MenuUz(p_IDMod integer, p_Login varchar)
RETURNS TABLE (Name citext, Typ smallint)
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF NOT Fn_IsSysAdmin() AND lower(p_Login) <> lower(session_user) THEN
        RETURN;
    END IF;
    RETURN QUERY
        SELECT r.Name, r.Typ FROM toolSysMenuUz r
        WHERE r.IDMod = p_IDMod AND r.Login = p_Login::citext ORDER BY r.Name;
END;
$$;
