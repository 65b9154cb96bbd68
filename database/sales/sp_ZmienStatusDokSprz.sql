-- Switches one status indicator of a sales document: 'Z' approval and 'P' fiscalisation of the lines of its stock
-- documents (marked as an approval, so nothing moves stock), 'D' the printed mark of the header. The caller logs the
-- change with its reason in the same transaction. Refused for a login without full rights to the sales documents.
CREATE OR REPLACE FUNCTION sp_ZmienStatusDokSprz(p_UID text, p_Status text, p_Wartosc boolean)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_n integer;
BEGIN
    PERFORM sp_SprawdzPrawoZapisu('miTB_DokSprzedazy');
    PERFORM 1 FROM tblDokSprzedazy d WHERE d.UID = p_UID::citext FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV008', MESSAGE = format('Nie ma dokumentu sprzedaży %s.', p_UID);
    END IF;
    CASE upper(p_Status)
        WHEN 'Z' THEN
            UPDATE tblDokTransSzcz s SET Zatwierdzone = p_Wartosc, DontFireTrigger = 'U'
              FROM tblDokTrans h WHERE h.UID = s.UID_MainTab AND h.UID_DokSprzedazy = p_UID::citext;
        WHEN 'P' THEN
            UPDATE tblDokTransSzcz s SET DrukarkaFiskalna = p_Wartosc, DontFireTrigger = 'U'
              FROM tblDokTrans h WHERE h.UID = s.UID_MainTab AND h.UID_DokSprzedazy = p_UID::citext;
        WHEN 'D' THEN
            UPDATE tblDokSprzedazy SET Drukowano = p_Wartosc WHERE UID = p_UID::citext;
        ELSE
            RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = format('Nieznany status %s.', p_Status);
    END CASE;
    GET DIAGNOSTICS v_n = ROW_COUNT;
    RETURN v_n;
END;
$$;
