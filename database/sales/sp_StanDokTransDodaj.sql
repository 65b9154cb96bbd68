-- Adds to the line counts of stock document p_UID and, under the same lock, to its sales document's. Returns the
-- sales document the stock document is bound to, as its kept row holds it under that lock (nothing when there was
-- nothing to add), so that a line writer need not read the row again.
-- Once returning nothing: a routine cannot change what it returns in place.
DROP FUNCTION IF EXISTS sp_StanDokTransDodaj(citext, integer, integer, integer);
CREATE FUNCTION sp_StanDokTransDodaj(p_UID citext, p_Pozycji integer, p_Zatw integer, p_Fisk integer)
RETURNS citext
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
-- The kept row by its key however few there are: a case-insensitive key compared row by row costs more than the
-- planner counts, and every statement writing lines comes here.
SET enable_seqscan = off
AS $$
DECLARE
    v_sprz citext;
BEGIN
    IF p_Pozycji = 0 AND p_Zatw = 0 AND p_Fisk = 0 THEN
        RETURN NULL;
    END IF;
    UPDATE tblDokTransStan s
       SET Pozycji = s.Pozycji + p_Pozycji, Zatwierdzonych = s.Zatwierdzonych + p_Zatw,
           Zafiskalizowanych = s.Zafiskalizowanych + p_Fisk
     WHERE s.UID = p_UID
    RETURNING s.UID_DokSprzedazy INTO v_sprz;
    IF v_sprz IS NOT NULL THEN
        PERFORM sp_StanDokSprzDodaj(v_sprz, p_Pozycji, p_Zatw, p_Fisk, 0, 0);
    END IF;
    RETURN v_sprz;
END;
$$;

ALTER FUNCTION sp_StanDokTransDodaj(citext, integer, integer, integer) OWNER TO kalvero_silnik;
-- Only the kept-state triggers (running as kalvero_silnik) add to a state; a login calling it would forge one.
REVOKE ALL ON FUNCTION sp_StanDokTransDodaj(citext, integer, integer, integer) FROM PUBLIC;
