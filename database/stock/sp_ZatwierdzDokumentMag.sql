-- Approves (or takes back the approval of) every line of a receipt document in one statement. The lines are
-- marked DontFireTrigger 'U', so the change moves no stock and may change nothing else. Only a login with full
-- rights to the stock-document window may do it, and only on a receipt; the caller logs the reason in the same
-- transaction.
CREATE OR REPLACE FUNCTION sp_ZatwierdzDokumentMag(p_UID text, p_Zatwierdz boolean)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_n integer;
BEGIN
    PERFORM sp_SprawdzPrawoZapisu('miTB_DokList');
    PERFORM 1 FROM tblDokTrans h JOIN tslKodyDok c ON c.Nr_Mag = h.Nr_Mag AND c.KodDok = h.KodDok
     WHERE h.UID = p_UID::citext AND Fn_KierunekDok(c.Rodzaj) = 'P';
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Zatwierdzać można tylko dokumenty przychodowe.' USING ERRCODE = 'KV021';
    END IF;
    UPDATE tblDokTransSzcz SET Zatwierdzone = p_Zatwierdz, DontFireTrigger = 'U' WHERE UID_MainTab = p_UID::citext;
    GET DIAGNOSTICS v_n = ROW_COUNT;
    RETURN v_n;
END;
$$;
