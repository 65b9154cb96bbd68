-- Removes the lines of one packaging item from a stock document, before the packaging picker writes the quantity
-- the user settled. Only packaging (a catalogue of TypKartoteki 3 or 4) can be removed this way, never goods.
CREATE OR REPLACE FUNCTION sp_UsunOpakowania(p_DUID text, p_WK integer, p_Indeks text)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_dok tblDokTrans := Fn_DokMagDoZmiany(p_DUID);
    v_n integer;
BEGIN
    PERFORM sp_PrawoZapisu('tblDokTransSzcz');
    IF NOT EXISTS (SELECT 1 FROM tslKartMag km WHERE km.WK = p_WK AND km.TypKartoteki IN (3, 4)) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV039', MESSAGE = format('Indeks %s nie jest opakowaniem.', p_Indeks);
    END IF;
    DELETE FROM tblDokTransSzcz s WHERE s.UID_MainTab = v_dok.UID AND s.WK = p_WK AND s.Indeks = p_Indeks::citext;
    GET DIAGNOSTICS v_n = ROW_COUNT;
    RETURN v_n;
END;
$$;
