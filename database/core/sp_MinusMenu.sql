-- After the program re-registered its menu: items no longer present (wsk 0) are removed with the rights
-- that named them.
CREATE OR REPLACE FUNCTION sp_MinusMenu(p_IDMod integer)
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    DELETE FROM toolSysMenuUz u
    USING toolSysMenu m
    WHERE m.IDMod = p_IDMod AND m.wsk = 0 AND u.IDMod = m.IDMod AND u.Name = m.Name;
    DELETE FROM toolSysMenu WHERE IDMod = p_IDMod AND wsk = 0;
END;
$$;
