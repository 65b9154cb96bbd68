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
    SELECT f.UID INTO v_UID FROM tblDokSprzedazy f WHERE f.UID = p_UID::citext FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV121', MESSAGE = 'Nie ma takiego dokumentu sprzedaży.',
            DETAIL = format('Dokument %s.', p_UID);
    END IF;
    IF EXISTS (SELECT 1 FROM tblDokTransSzcz s JOIN tblDokTrans d ON d.UID = s.UID_MainTab
                WHERE d.UID_DokSprzedazy = v_UID AND s.DrukarkaFiskalna) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV121', MESSAGE = 'Paragon był już drukowany',
            DETAIL = format('Dokument %s.', p_UID);
    END IF;
    IF EXISTS (SELECT 1 FROM tblParagonWyslany w WHERE w.UID_DokSprzedazy = v_UID) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV338',
            MESSAGE = 'Paragon został już wysłany do drukarki i czeka na potwierdzenie wydruku.',
            DETAIL = format('Dokument %s.', p_UID);
    END IF;
    INSERT INTO tblParagonWyslany (UID_DokSprzedazy, Suma) VALUES (v_UID, p_Suma);
END;
$$;
