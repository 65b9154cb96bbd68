-- Marks the payment lines of a warehouse's last payment selection as sent, for a login with the right to the payment
-- transfer (the right to write its rows) that works in the warehouse; a selection naming a payment line of another
-- warehouse is refused, and only lines not sent yet are marked. The marks are written as the engine's role, which alone
-- may set them.
CREATE OR REPLACE FUNCTION tr_TransmisjaFK_koniec_Wyc(p_NrMag smallint)
RETURNS void
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    PERFORM sp_PrawoZapisu('tblTransmisjaFK_WycD');
    PERFORM sp_MagazynUzytkownika(p_NrMag);
    IF EXISTS (SELECT 1 FROM tblTransmisjaFK_Wybor w
                WHERE w.NrMag = p_NrMag AND w.Rodzaj IN ('S', 'Z')
                  AND NOT EXISTS (SELECT 1 FROM tblWplatySzcz s JOIN tblWplaty h ON h.UID = s.UID_MainTab
                                   WHERE w.Rodzaj = 'S' AND s.UID = w.UIDDok AND h.NrMag = p_NrMag)
                  AND NOT EXISTS (SELECT 1 FROM tblRejZakupuWplaty s JOIN tblRejZakupu h ON h.UID = s.MainUID
                                   WHERE w.Rodzaj = 'Z' AND s.UID = w.UIDDok AND h.NrMag = p_NrMag)) THEN
        RAISE EXCEPTION USING ERRCODE = '42501',
            MESSAGE = format('Wybór transmisji zapłat magazynu nr %s zawiera zapłatę spoza tego magazynu.', p_NrMag);
    END IF;
    UPDATE tblWplatySzcz s SET TransmisjaFK = localtimestamp(0)
      FROM tblTransmisjaFK_Wybor w
     WHERE w.NrMag = p_NrMag AND w.Rodzaj = 'S' AND s.UID = w.UIDDok AND s.TransmisjaFK IS NULL
       AND EXISTS (SELECT 1 FROM tblWplaty h WHERE h.UID = s.UID_MainTab AND h.NrMag = p_NrMag);
    UPDATE tblRejZakupuWplaty s SET TransmisjaFK = localtimestamp(0)
      FROM tblTransmisjaFK_Wybor w
     WHERE w.NrMag = p_NrMag AND w.Rodzaj = 'Z' AND s.UID = w.UIDDok AND s.TransmisjaFK IS NULL
       AND EXISTS (SELECT 1 FROM tblRejZakupu h WHERE h.UID = s.MainUID AND h.NrMag = p_NrMag);
END;
$$;

ALTER FUNCTION tr_TransmisjaFK_koniec_Wyc(smallint) OWNER TO kalvero_silnik;
-- The program calls it for a login; it checks the login's rights itself.
GRANT EXECUTE ON FUNCTION tr_TransmisjaFK_koniec_Wyc(smallint) TO kalvero_uzytkownicy;
