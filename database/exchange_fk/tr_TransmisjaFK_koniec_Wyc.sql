-- Marks the payment lines of a warehouse's last payment selection as sent, for a login with the right to the payment
-- transfer (the right to write its rows); the marks are written as the engine's role, which alone may set them.
CREATE OR REPLACE FUNCTION tr_TransmisjaFK_koniec_Wyc(p_NrMag smallint)
RETURNS void
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    PERFORM sp_PrawoZapisu('tblTransmisjaFK_WycD');
    UPDATE tblWplatySzcz s SET TransmisjaFK = localtimestamp(0)
      FROM tblTransmisjaFK_Wybor w
     WHERE w.NrMag = p_NrMag AND w.Rodzaj = 'S' AND s.UID = w.UIDDok AND s.TransmisjaFK IS NULL;
    UPDATE tblRejZakupuWplaty s SET TransmisjaFK = localtimestamp(0)
      FROM tblTransmisjaFK_Wybor w
     WHERE w.NrMag = p_NrMag AND w.Rodzaj = 'Z' AND s.UID = w.UIDDok AND s.TransmisjaFK IS NULL;
END;
$$;

ALTER FUNCTION tr_TransmisjaFK_koniec_Wyc(smallint) OWNER TO kalvero_silnik;
-- The program calls it for a login; it checks the login's rights itself.
GRANT EXECUTE ON FUNCTION tr_TransmisjaFK_koniec_Wyc(smallint) TO kalvero_uzytkownicy;
