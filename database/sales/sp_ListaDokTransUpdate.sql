-- Marks (1) or unmarks (0) one candidate stock document of a sales document being written. Marking is allowed only
-- for a document of the given client, still without a sales document, in the currency of the documents marked
-- already. Only the login's own list is changed. Returns one row: OK tells whether the change was made.
CREATE OR REPLACE FUNCTION sp_ListaDokTransUpdate(p_Zaznacz integer, p_Klient text, p_UIDDokTrans text,
                                                  p_UID text)
RETURNS TABLE (OK boolean)
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
#variable_conflict use_column
DECLARE
    v_row record;
    v_klient integer;
BEGIN
    PERFORM sp_PrawoZapisu('tblDokSprzedazy');
    SELECT l.ID, l.IDOdbiorcy, l.Waluta INTO v_row FROM tblListaDokTrans l
     WHERE l.UID_DokSprzedazy = p_UID::citext AND l.UID_DokTrans = p_UIDDokTrans::citext
       AND l.Uzytkownik = session_user;
    IF NOT FOUND THEN
        IF EXISTS (SELECT 1 FROM tblListaDokTrans l
                    WHERE l.UID_DokSprzedazy = p_UID::citext AND l.Uzytkownik <> session_user) THEN
            RAISE EXCEPTION USING ERRCODE = '42501',
                MESSAGE = 'Listę dokumentów magazynowych tego dokumentu sprzedaży wybiera inny użytkownik.';
        END IF;
        RETURN QUERY SELECT false;
        RETURN;
    END IF;
    IF p_Zaznacz = 0 THEN
        UPDATE tblListaDokTrans SET Selected = false WHERE ID = v_row.ID;
        RETURN QUERY SELECT true;
        RETURN;
    END IF;
    BEGIN
        v_klient := nullif(trim(coalesce(p_Klient, '')), '')::integer;
    EXCEPTION WHEN invalid_text_representation OR numeric_value_out_of_range THEN
        v_klient := NULL;
    END;
    IF v_klient IS DISTINCT FROM v_row.IDOdbiorcy
       OR EXISTS (SELECT 1 FROM tblDokTrans h WHERE h.UID = p_UIDDokTrans::citext AND h.UID_DokSprzedazy IS NOT NULL)
       OR EXISTS (SELECT 1 FROM tblListaDokTrans l
                   WHERE l.UID_DokSprzedazy = p_UID::citext AND l.Selected AND l.ID <> v_row.ID
                     AND (l.Waluta IS DISTINCT FROM v_row.Waluta OR l.IDOdbiorcy IS DISTINCT FROM v_row.IDOdbiorcy))
    THEN
        RETURN QUERY SELECT false;
        RETURN;
    END IF;
    UPDATE tblListaDokTrans SET Selected = true WHERE ID = v_row.ID;
    RETURN QUERY SELECT true;
END;
$$;

ALTER FUNCTION sp_ListaDokTransUpdate(integer, text, text, text) OWNER TO kalvero_silnik;
-- The program calls it for a login; it checks the login's rights itself.
GRANT EXECUTE ON FUNCTION sp_ListaDokTransUpdate(integer, text, text, text) TO kalvero_uzytkownicy;
