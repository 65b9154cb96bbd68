-- The groups of the grouped item-code format (column Value), in name order.
CREATE OR REPLACE FUNCTION sp_FormatIndeksuZSLPGrupy()
RETURNS TABLE (Value varchar(30))
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT g.Grupa FROM tblFormatIndeksuZSLP g ORDER BY g.Grupa;
$$;
