-- Deletes a registration; its packages go back onto the pallet they were issued from.
CREATE OR REPLACE FUNCTION sp_RejestracjaPaletyUsun(p_NrPalety integer)
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp AS $$
BEGIN
    PERFORM sp_PrawoZapisu('tblEtykietaPaletyLog');
    DELETE FROM tblEtykietaPaletyLog WHERE NrPalety = p_NrPalety AND EAN IS NOT NULL;
END;
$$;
