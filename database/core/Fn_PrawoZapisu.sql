-- Whether the login of this connection may write table p_Tabela: a server administrator always, any login where
-- the table is the login's own ('*'), any other with full rights to a menu item whose window writes the table.
-- Decided by the rights tables and the server's catalogue, never by the session; a table not in the map is
-- written by administrators only.
CREATE OR REPLACE FUNCTION Fn_PrawoZapisu(p_Tabela text)
RETURNS boolean
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    RETURN Fn_IsSysAdmin()
           OR EXISTS (SELECT 1 FROM toolPrawaTabel t
                       WHERE t.Tabela = p_Tabela::citext AND (t.Name = '*' OR Fn_PrawoDoMenu(t.Name::varchar) = 1));
END;
$$;
