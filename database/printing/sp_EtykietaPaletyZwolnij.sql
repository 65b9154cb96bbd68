-- Gives back the number of a pallet whose label could not be sent. A pallet that packages were registered from is
-- refused: its number stays taken. The pallet's row is locked first (as a registration locks it) and the
-- registrations are read after that, so one committed meanwhile is seen.
CREATE OR REPLACE FUNCTION sp_EtykietaPaletyZwolnij(p_NrPalety integer)
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp AS $$
BEGIN
    PERFORM sp_PrawoZapisu('tblEtykietaPaletyLog');
    PERFORM 1 FROM tblEtykietaPaletyLog p WHERE p.NrPalety = p_NrPalety AND p.EAN IS NULL FOR UPDATE;
    IF NOT FOUND THEN
        RETURN;
    END IF;
    IF EXISTS (SELECT 1 FROM tblEtykietaPaletyLog r WHERE r.NrPaletyZrodla = p_NrPalety) THEN
        RAISE EXCEPTION 'Z palety nr % zarejestrowano już wydanie opakowań: jej numeru nie można zwolnić', p_NrPalety
            USING ERRCODE = 'P0001';
    END IF;
    DELETE FROM tblEtykietaPaletyLog p WHERE p.NrPalety = p_NrPalety AND p.EAN IS NULL;
END;
$$;
