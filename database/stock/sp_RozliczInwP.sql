CREATE OR REPLACE FUNCTION sp_RozliczInwP(p_ID integer)
RETURNS integer
LANGUAGE sql
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT sp_RozliczInw_Licz(p_ID, true);
$$;
