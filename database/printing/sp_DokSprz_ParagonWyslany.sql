-- Records that a receipt's lines went to the fiscal printer and its closing command is about to follow. Must be
-- committed before that command: if the printer's answer or the later write-back is lost, the record keeps the
-- receipt from being printed a second time until the operator confirms what the printer holds
-- (sp_DokSprz_ParagonPotwierdz). Refused for a fiscalised receipt and for one already awaiting confirmation.
CREATE OR REPLACE FUNCTION sp_DokSprz_ParagonWyslany(p_UID varchar, p_Suma numeric)
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_UID citext;
BEGIN
    PERFORM sp_PrawoZapisu('tblParagonWyslany');
    v_UID := sp_DokSprz_ZablokujParagon(p_UID, true);
    IF EXISTS (SELECT 1 FROM tblParagonWyslany w WHERE w.UID_DokSprzedazy = v_UID) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV338',
            MESSAGE = 'Paragon został już wysłany do drukarki i czeka na potwierdzenie wydruku.',
            DETAIL = format('Dokument %s.', p_UID);
    END IF;
    INSERT INTO tblParagonWyslany (UID_DokSprzedazy, Suma) VALUES (v_UID, p_Suma);
END;
$$;
