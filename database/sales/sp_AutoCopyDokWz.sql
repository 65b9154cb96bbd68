-- Copies one stock document of warehouse p_NrMag to a new one dated p_Data (Fn_KopiujDokTrans). Returns the copy's
-- number and UID, or no row when there is no such document in that warehouse.
CREATE OR REPLACE FUNCTION sp_AutoCopyDokWz(p_UID text, p_Data date, p_NrMag integer)
RETURNS TABLE (NrDok varchar, UID varchar)
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
#variable_conflict use_column
DECLARE
    v_uid varchar;
BEGIN
    IF NOT EXISTS (SELECT 1 FROM tblDokTrans h WHERE h.UID = p_UID::citext AND h.Nr_Mag = p_NrMag) THEN
        RETURN;
    END IF;
    v_uid := Fn_KopiujDokTrans(p_UID, p_Data);
    RETURN QUERY SELECT (h.Nr_dokum::text || '/' || coalesce(h.Suffix, ''))::varchar, h.UID::varchar
                   FROM tblDokTrans h WHERE h.UID = v_uid::citext;
END;
$$;
