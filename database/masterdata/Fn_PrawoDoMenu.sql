-- The right of this connection's login to a menu item: 1 full, 2 read-only, 0 none. A server administrator has
-- full rights; any other login has the most restrictive right it is given for the item in any program module,
-- and none without a row. Decided by the rights table and the server's catalogue, never by the session.
CREATE OR REPLACE FUNCTION Fn_PrawoDoMenu(p_Name varchar)
RETURNS smallint
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT CASE
               WHEN Fn_IsSysAdmin() THEN 1::smallint
               ELSE COALESCE((SELECT CASE WHEN count(*) = 0 THEN 0
                                          WHEN bool_or(r.Typ = 0) THEN 0
                                          WHEN bool_or(r.Typ = 2) THEN 2
                                          ELSE 1 END
                              FROM toolSysMenuUz r
                              WHERE r.Login = session_user::citext AND r.Name = p_Name::citext), 0)::smallint
           END;
$$;
