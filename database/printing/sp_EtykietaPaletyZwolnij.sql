-- Gives back the number of a pallet whose label could not be sent, unless packages were already registered from
-- that pallet.
CREATE OR REPLACE FUNCTION sp_EtykietaPaletyZwolnij(p_NrPalety integer)
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp AS $$
BEGIN
    PERFORM sp_PrawoZapisu('tblEtykietaPaletyLog');
    DELETE FROM tblEtykietaPaletyLog p
    WHERE p.NrPalety = p_NrPalety AND p.EAN IS NULL
      AND NOT EXISTS (SELECT 1 FROM tblEtykietaPaletyLog r WHERE r.NrPaletyZrodla = p_NrPalety);
END;
$$;
