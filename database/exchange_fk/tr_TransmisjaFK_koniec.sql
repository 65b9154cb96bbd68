-- Marks the documents of a warehouse's last selection as sent; the selection stays for a repeat. Called only once
-- every file of the run was written.
CREATE OR REPLACE FUNCTION tr_TransmisjaFK_koniec(p_NrMag smallint)
RETURNS void
LANGUAGE sql
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT sp_PrawoZapisu('tblDokTrans');
    UPDATE tblDokTrans h SET TransmisjaFK = localtimestamp(0)
      FROM tblTransmisjaFK_Wybor w
     WHERE w.NrMag = p_NrMag AND w.Rodzaj = 'D' AND h.UID = w.UIDDok AND h.TransmisjaFK IS NULL;
$$;
