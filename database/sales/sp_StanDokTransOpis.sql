-- Counts again (sp_StanDokSprzOpis) the sales document that stock document p_DokTrans is bound to, the binding read
-- from its kept row under that row's lock, where line writers and a change of the binding meet.
CREATE OR REPLACE FUNCTION sp_StanDokTransOpis(p_DokTrans citext)
RETURNS void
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
    SELECT s.UID_DokSprzedazy INTO v_sprz FROM tblDokTransStan s WHERE s.UID = p_DokTrans FOR UPDATE;
    -- Most stock documents are bound to no sales document: nothing to count again.
    IF v_sprz IS NOT NULL THEN
        PERFORM sp_StanDokSprzOpis(v_sprz);
    END IF;
END;
$$;

ALTER FUNCTION sp_StanDokTransOpis(citext) OWNER TO kalvero_silnik;
REVOKE ALL ON FUNCTION sp_StanDokTransOpis(citext) FROM PUBLIC;
