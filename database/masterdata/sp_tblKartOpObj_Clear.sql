-- Removes the attached files of an item that no longer exists (after its deletion was saved).
CREATE OR REPLACE FUNCTION sp_tblKartOpObj_Clear(p_UID varchar)
RETURNS void
LANGUAGE sql
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT sp_PrawoZapisu('tblKartOpObj');
    DELETE FROM tblKartOpObj o
    WHERE o.UID_MainTab = p_UID::citext AND NOT EXISTS (SELECT 1 FROM tblKartOp k WHERE k.UID = p_UID::citext);
$$;
