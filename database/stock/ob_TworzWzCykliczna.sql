-- Adds a client's cyclic standing items (Cykliczny set, keeping no meter state, valid on p_Data) to a stock
-- document, each once: a cyclic item already on the document is not added again. p_Od and p_Do are accepted for
-- callers that bill a span of documents and are not used for one document.
DROP FUNCTION IF EXISTS ob_TworzWzCykliczna(integer, integer, text, text, text, text);
CREATE OR REPLACE FUNCTION ob_TworzWzCykliczna(p_NrMag integer, p_IDOdbiorcy integer, p_Od date, p_Do date,
                                               p_Data date, p_DokUID text)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_dok tblDokTrans := Fn_DokMagDoZmiany(p_DokUID);
    v_data date := Fn_SprawdzDate(p_Data)::date;
    v_si record;
    v_n integer := 0;
BEGIN
    PERFORM Fn_SprawdzDate(p_Od);
    PERFORM Fn_SprawdzDate(p_Do);
    FOR v_si IN
        SELECT si.UID FROM tblKlienciStaleIndeksy si
         WHERE si.IDOdbiorcy = p_IDOdbiorcy AND si.IDOdbiorcy = v_dok.IDOdbiorcy AND coalesce(si.Cykliczny, 0) <> 0
           AND NOT si.ProwadziStan AND (si.DataOd IS NULL OR si.DataOd::date <= v_data)
           AND (si.DataDo IS NULL OR si.DataDo::date >= v_data)
         ORDER BY si.UID
    LOOP
        v_n := v_n + sp_StaleIndeksy_KopiowaniePozycji(v_si.UID, p_DokUID, session_user, NULL);
    END LOOP;
    RETURN v_n;
END;
$$;
