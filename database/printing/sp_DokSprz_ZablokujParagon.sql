-- Locks a sales document for a change of its fiscal state (two workstations queue on it) and returns its key;
-- refused when there is no such document and, for a receipt about to be printed (p_DoDruku), when it is printed.
CREATE OR REPLACE FUNCTION sp_DokSprz_ZablokujParagon(p_UID varchar, p_DoDruku boolean)
RETURNS citext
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
    IF p_DoDruku AND EXISTS (SELECT 1 FROM tblDokTransSzcz s JOIN tblDokTrans d ON d.UID = s.UID_MainTab
                              WHERE d.UID_DokSprzedazy = v_UID AND s.DrukarkaFiskalna) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV121', MESSAGE = 'Paragon był już drukowany',
            DETAIL = format('Dokument %s.', p_UID);
    END IF;
    RETURN v_UID;
END;
$$;
