-- Whether the real warehouse lacks stock for the real issue of invoice p_UID (ob_SprawdzBrakiWzWirt); one row.
CREATE OR REPLACE FUNCTION ob_SprawdzWzWirt(p_UID text, p_NrMag integer, p_WirtDlaMag integer)
RETURNS TABLE (BrakStanu boolean)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT EXISTS (SELECT 1 FROM ob_SprawdzBrakiWzWirt(p_UID, p_NrMag, p_WirtDlaMag));
$$;
