-- Fund charges printed under a stock document; the program keeps none, so templates get an empty list.
CREATE OR REPLACE FUNCTION sp_DokMag_Fundusz(p_UID text)
RETURNS TABLE (Nazwa text, Kwota numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT NULL::text, NULL::numeric WHERE p_UID IS NULL AND false;
$$;
