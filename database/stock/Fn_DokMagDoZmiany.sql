-- The header of a stock document that an operation is about to change, locked until the operation's transaction
-- ends, so two users filling one document queue. A document that is gone (deleted by someone else meanwhile) is
-- refused: nothing may be written for it. The caller must have full rights to the stock-document window.
CREATE OR REPLACE FUNCTION Fn_DokMagDoZmiany(p_DokUID text)
RETURNS tblDokTrans
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_dok tblDokTrans;
BEGIN
    PERFORM sp_SprawdzPrawoZapisu('miTB_DokList');
    SELECT * INTO v_dok FROM tblDokTrans h WHERE h.UID = p_DokUID::citext FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV031', MESSAGE = 'Dokument nie istnieje (mógł zostać usunięty).',
            DETAIL = format('Dokument %s.', p_DokUID);
    END IF;
    RETURN v_dok;
END;
$$;
