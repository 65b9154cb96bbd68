-- Removes the attached files of a client that no longer exists (after its deletion, or a new client cancelled).
CREATE OR REPLACE FUNCTION sp_tblKlienciObj_Clear(p_UID varchar)
RETURNS void
LANGUAGE sql
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT sp_PrawoZapisu('tblKlienciObj');
    DELETE FROM tblKlienciObj o
    WHERE o.UID_MainTab = p_UID::citext AND NOT EXISTS (SELECT 1 FROM tblKlienci k WHERE k.UID = p_UID::citext);
$$;
