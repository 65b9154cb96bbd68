-- Reckons again the kept amount due of sales document p_UID (a reference in any letter case; nothing when its kept
-- row is gone). The amount is no sum of its lines' parts (VAT is rounded once per rate), so it is counted whole:
-- the kept row is locked first and the amount read by the next statement, which sees what its previous holder
-- committed.
CREATE OR REPLACE FUNCTION sp_StanDokSprzKwota(p_UID citext)
RETURNS void
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_klucz text;
BEGIN
    IF p_UID IS NULL THEN
        RETURN;
    END IF;
    SELECT s.UID INTO v_klucz
      FROM tblDokSprzedazyStan s JOIN tblDokSprzedazy h ON s.UID = h.UID::text COLLATE "C"
     WHERE h.UID = p_UID
       FOR UPDATE OF s;
    IF NOT FOUND THEN
        RETURN;
    END IF;
    UPDATE tblDokSprzedazyStan s SET DoZaplaty = Fn_DoZaplatyDokSprz(v_klucz) WHERE s.UID = v_klucz;
END;
$$;

ALTER FUNCTION sp_StanDokSprzKwota(citext) OWNER TO kalvero_silnik;
-- Called by the kept-state triggers (running as kalvero_silnik) only.
REVOKE ALL ON FUNCTION sp_StanDokSprzKwota(citext) FROM PUBLIC;
