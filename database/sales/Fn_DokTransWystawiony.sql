-- Whether the money of a stock document is issued: one of its lines, or of the lines of any stock document bound to
-- the same sales document, is approved or has gone through the fiscal printer, or its receipt was sent to the printer
-- and awaits confirmation. Such lines and totals stay as issued. Every line written asks, so the issued lines are
-- found through their own partial index (not by reading every line of the document: a document of n lines would
-- cost n squared), and PL/pgSQL keeps the plan between calls.
CREATE OR REPLACE FUNCTION Fn_DokTransWystawiony(p_DokUID text)
RETURNS boolean
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
-- The document is found by its key however few documents there are: a case-insensitive key compared row by row
-- costs more than the planner counts, and this runs for every line written.
SET enable_seqscan = off
AS $$
DECLARE
    v_sprz tblDokTrans.UID_DokSprzedazy%TYPE;
BEGIN
    IF EXISTS (SELECT 1 FROM tblDokTransSzcz s
                WHERE s.UID_MainTab = p_DokUID::citext AND (s.Zatwierdzone OR coalesce(s.DrukarkaFiskalna, false))) THEN
        RETURN true;
    END IF;
    SELECT h.UID_DokSprzedazy INTO v_sprz FROM tblDokTrans h WHERE h.UID = p_DokUID::citext;
    IF v_sprz IS NULL THEN
        RETURN false;
    END IF;
    RETURN EXISTS (SELECT 1 FROM tblDokTrans b JOIN tblDokTransSzcz s ON s.UID_MainTab = b.UID
                    WHERE b.UID_DokSprzedazy = v_sprz AND (s.Zatwierdzone OR coalesce(s.DrukarkaFiskalna, false)))
        OR EXISTS (SELECT 1 FROM tblParagonWyslany w WHERE w.UID_DokSprzedazy = v_sprz);
END;
$$;
