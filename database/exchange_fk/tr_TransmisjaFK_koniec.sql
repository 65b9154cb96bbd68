-- Marks the documents of a warehouse's last selection as sent; the selection stays for a repeat. Called only once
-- every file of the run was written, by a login with the right to the document transfer (the right to write its
-- rows) that works in the warehouse; a selection naming a document of another warehouse is refused, and only
-- documents not sent yet are marked. The marks themselves are written as the engine's role, which alone may set them.
CREATE OR REPLACE FUNCTION tr_TransmisjaFK_koniec(p_NrMag smallint)
RETURNS void
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    PERFORM sp_PrawoZapisu('tblTransmisjaFK_D');
    PERFORM sp_MagazynUzytkownika(p_NrMag);
    IF EXISTS (SELECT 1 FROM tblTransmisjaFK_Wybor w
                WHERE w.NrMag = p_NrMag AND w.Rodzaj = 'D'
                  AND NOT EXISTS (SELECT 1 FROM tblDokTrans h WHERE h.UID = w.UIDDok AND h.Nr_Mag = p_NrMag)) THEN
        RAISE EXCEPTION USING ERRCODE = '42501',
            MESSAGE = format('Wybór transmisji magazynu nr %s zawiera dokument spoza tego magazynu.', p_NrMag);
    END IF;
    -- The writing login is recorded here, as every change of a document records it, so the header's checks have
    -- nothing to do for a row whose only change is its mark.
    UPDATE tblDokTrans h SET TransmisjaFK = localtimestamp(0), Uzytkownik = session_user
      FROM tblTransmisjaFK_Wybor w
     WHERE w.NrMag = p_NrMag AND w.Rodzaj = 'D' AND h.UID = w.UIDDok AND h.Nr_Mag = p_NrMag
       AND h.TransmisjaFK IS NULL;
END;
$$;

ALTER FUNCTION tr_TransmisjaFK_koniec(smallint) OWNER TO kalvero_silnik;
-- The program calls it for a login; it checks the login's rights itself.
GRANT EXECUTE ON FUNCTION tr_TransmisjaFK_koniec(smallint) TO kalvero_uzytkownicy;
