-- The warehouses a login may work in: every warehouse for a server administrator, otherwise those granted in
-- toolSysMagUz for the module. Whether the caller is an administrator is decided here from the server's
-- catalogue; the flag the program passes is only what it believes.
CREATE OR REPLACE FUNCTION sp_ListMags(p_Login varchar, p_IsSysAdmin integer, p_IDMod integer)
RETURNS TABLE (Nr_mag integer, Nazwa varchar)
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF Fn_IsSysAdmin() THEN
        RETURN QUERY SELECT m.Nr_mag::integer, m.Nazwa::varchar FROM tslMagazyn m ORDER BY m.Nr_mag;
        RETURN;
    END IF;
    IF lower(p_Login) <> lower(session_user) THEN
        RETURN;
    END IF;
    RETURN QUERY
        SELECT m.Nr_mag::integer, m.Nazwa::varchar FROM tslMagazyn m
        WHERE EXISTS (SELECT 1 FROM toolSysMagUz u
                      WHERE u.IDMod = p_IDMod AND u.Login = p_Login::citext AND u.Nr_mag = m.Nr_mag)
        ORDER BY m.Nr_mag;
END;
$$;
