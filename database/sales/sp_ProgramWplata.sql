-- Called before the payments register opens to pay one sales document: the document must exist. Nothing has to be
-- prepared beyond that; the register binds the new line to the document itself.
CREATE OR REPLACE FUNCTION sp_ProgramWplata(p_UID varchar)
RETURNS void
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM tblDokSprzedazy f WHERE f.UID = p_UID::citext) THEN
        RAISE EXCEPTION 'Nie ma dokumentu sprzedaży %', p_UID USING ERRCODE = 'P0002';
    END IF;
END;
$$;
