-- Adds to a stock document the items recorded as issued to its client that have not left on any document yet
-- (tblKlienciIndeksyWydane without UID_DokTransSzcz), and records the new line on each, so they leave once.
-- p_Od and p_Do are accepted for callers that bill a span of documents; p_Tryb is 1 for the water settlement.
DROP FUNCTION IF EXISTS ob_IndeksyWydane(integer, integer, text, text, integer, text);
CREATE OR REPLACE FUNCTION ob_IndeksyWydane(p_NrMag integer, p_IDOdbiorcy integer, p_Od date, p_Do date,
                                            p_Tryb integer, p_DokUID text)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_dok tblDokTrans := Fn_DokMagDoZmiany(p_DokUID);
    v_w record;
    v_n integer := 0;
BEGIN
    PERFORM Fn_SprawdzDate(p_Od);
    PERFORM Fn_SprawdzDate(p_Do);
    PERFORM sp_PrawoZapisu('tblKlienciIndeksyWydane');
    FOR v_w IN
        SELECT w.UID, w.WK, w.Indeks, w.Ilosc, w.Cena FROM tblKlienciIndeksyWydane w
         WHERE w.IDODbiorcy = p_IDOdbiorcy AND w.IDODbiorcy = v_dok.IDOdbiorcy AND w.UID_DokTransSzcz IS NULL
           AND w.WK IS NOT NULL AND w.Indeks IS NOT NULL AND coalesce(w.Ilosc, 0) <> 0
         ORDER BY w.DataWydania, w.UID
         FOR UPDATE OF w
    LOOP
        UPDATE tblKlienciIndeksyWydane
           SET UID_DokTransSzcz = sp_DokMag_DodajPozycje(p_DokUID, v_w.WK, v_w.Indeks, v_w.Ilosc,
                                                          coalesce(v_w.Cena, 0), NULL, v_w.UID)
         WHERE UID = v_w.UID;
        v_n := v_n + 1;
    END LOOP;
    RETURN v_n;
END;
$$;
