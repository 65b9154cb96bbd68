-- Whether the login of this connection may change the database-wide settings of group p_Grupa: a server
-- administrator any; another login only those of a group that belongs to a window (toolSysVarsPrawa) to which it has
-- full rights, never those of toolSysVarsAdmin. A group of no window is the administrators'.
CREATE OR REPLACE FUNCTION Fn_UstawienieDoZapisu(p_Grupa text)
RETURNS boolean
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    RETURN Fn_IsSysAdmin()
           OR (NOT EXISTS (SELECT 1 FROM toolSysVarsAdmin a WHERE a.VAR_Group = p_Grupa::citext)
               AND EXISTS (SELECT 1 FROM toolSysVarsPrawa p
                            WHERE p.VAR_Group = p_Grupa::citext AND Fn_PrawoDoMenu(p.Name::varchar) = 1));
END;
$$;
