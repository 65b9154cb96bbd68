-- Locks the sales documents a payment save is about to touch, in one fixed order (by key), before its first write.
-- Each payment line locks its document when it is written, in the order the lines come; two saves paying the same
-- documents in different orders would otherwise deadlock. References in any letter case; unknown ones are skipped.
CREATE OR REPLACE FUNCTION sp_Wplaty_ZablokujDokumenty(p_UIDs text[])
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    PERFORM 1 FROM tblDokSprzedazy d WHERE d.UID = ANY (p_UIDs::citext[]) ORDER BY d.UID FOR UPDATE;
END;
$$;
