-- Removes the latest standard-price change of an item in a warehouse made with the code p_KodDok: its line, and its
-- document when nothing else is left on it. Returns whether a change was removed.
CREATE OR REPLACE FUNCTION sp_ZmianaCenyEW_Usuwanie(p_NrMag integer, p_KodDok integer, p_WK integer, p_Indeks text)
RETURNS boolean
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_z record;
BEGIN
    PERFORM sp_PrawoZapisu('tblDokTrans', 'tblDokTransSzcz');
    SELECT z.* INTO v_z
      FROM Fn_ZmianyCenyEW(p_NrMag, p_WK, trim(p_Indeks)::citext) z
      JOIN tblDokTrans h ON h.UID = z.UID_DokTrans AND h.KodDok = p_KodDok
     ORDER BY z.Data_wystawienia DESC, z.Aktualizacja DESC, z.ID DESC
     LIMIT 1;
    IF NOT FOUND THEN
        RETURN false;
    END IF;
    DELETE FROM tblDokTransSzcz WHERE UID = v_z.UID_Linii;
    DELETE FROM tblDokTrans h WHERE h.UID = v_z.UID_DokTrans
       AND NOT EXISTS (SELECT 1 FROM tblDokTransSzcz l WHERE l.UID_MainTab = h.UID);
    RETURN true;
END;
$$;
