-- Counts again what the bound stock documents of sales document p_UID say of the corrected document and of their
-- currency, and its amount due (no sum of parts: VAT is rounded once per rate, so it is reckoned whole). The kept row
-- is locked first and read after, so that a change committed by its previous holder is seen.
CREATE OR REPLACE FUNCTION sp_StanDokSprzOpis(p_UID citext)
RETURNS void
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_klucz text;
BEGIN
    SELECT s.UID INTO v_klucz
      FROM tblDokSprzedazyStan s JOIN tblDokSprzedazy h ON s.UID = h.UID::text COLLATE "C"
     WHERE h.UID = p_UID
       FOR UPDATE OF s;
    IF NOT FOUND THEN
        RETURN;
    END IF;
    UPDATE tblDokSprzedazyStan s
       SET (Dotyczy, Waluta) = (SELECT min(h.DokSprz_Typ || ' ' || h.DokSprz_NrDok), min(h.Waluta)
                                  FROM tblDokTrans h WHERE h.UID_DokSprzedazy = p_UID),
           DoZaplaty = Fn_DoZaplatyDokSprz(v_klucz)
     WHERE s.UID = v_klucz;
END;
$$;

ALTER FUNCTION sp_StanDokSprzOpis(citext) OWNER TO kalvero_silnik;
-- Called by the kept-state triggers (running as kalvero_silnik) only.
REVOKE ALL ON FUNCTION sp_StanDokSprzOpis(citext) FROM PUBLIC;
