-- The cash desks a login works with. A login other than an administrator sees only its own.
CREATE OR REPLACE FUNCTION sp_ListaKasUzytkownika(p_Login varchar)
RETURNS TABLE (NrKasy integer, Nazwa varchar)
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF NOT Fn_IsSysAdmin() AND lower(p_Login) <> lower(session_user) THEN
        RETURN;
    END IF;
    RETURN QUERY
        SELECT k.NrKasy, k.Nazwa FROM toolSysKasaUz u JOIN tslKasa k ON k.NrKasy = u.NrKasy
        WHERE u.Login = p_Login::citext ORDER BY k.NrKasy;
END;
$$;
