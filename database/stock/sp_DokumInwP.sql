CREATE OR REPLACE FUNCTION sp_DokumInwP(p_ID integer)
RETURNS void
LANGUAGE sql
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT sp_DokumInw_Wykonaj(p_ID, true);
$$;
