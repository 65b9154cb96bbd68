-- The claim's former form, keyed on the file's bytes alone.
DROP FUNCTION IF EXISTS sp_ZajmijPlikKolektora(text, text, integer, text, text);

-- Claims a data-collector file for its booking (tblPlikiKolektora): by what the file books, the hash of its lines as
-- read (p_Skrot), and the place its lines go, a stock document (p_DokUID) or a stocktaking's count sheet (p_InwID,
-- p_NrArkusza). A claim written before claims were keyed on lines is found by the hash of the file's bytes
-- (p_SkrotBajtow). The caller books the file's lines in the same transaction, so the claim and the lines are kept
-- together or not at all. Returns one row: Zajety true when this call took the claim; false when the same lines were
-- booked there before, with when, by whom and under what file name. The place's header is locked for update first,
-- before the claim's reference to it takes a share lock and before the lines' triggers lock it, so bookings into one
-- document or one stocktaking queue here, each in turn: a booking of the same lines at this moment is told false
-- once the first one commits (true, and books them, when it rolls back). Only for a place the login may write.
CREATE OR REPLACE FUNCTION sp_ZajmijPlikKolektora(p_Skrot text, p_DokUID text, p_InwID integer, p_NrArkusza text,
                                                  p_Plik text, p_SkrotBajtow text DEFAULT NULL)
RETURNS TABLE (Zajety boolean, Kiedy timestamp, Kto varchar, Plik varchar)
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
#variable_conflict use_column
DECLARE
    v_mag integer;
    v_ark text := CASE WHEN p_InwID IS NOT NULL THEN trim(coalesce(p_NrArkusza, '')) END;
    v_dok citext := CASE WHEN p_InwID IS NULL THEN p_DokUID::citext END;
BEGIN
    IF p_InwID IS NULL THEN
        PERFORM sp_PrawoZapisu('tblDokTransSzcz');
        SELECT h.Nr_Mag INTO v_mag FROM public.tblDokTrans h WHERE h.UID = v_dok;
        IF NOT FOUND THEN
            RAISE EXCEPTION USING ERRCODE = 'KV008',
                MESSAGE = format('Nie ma dokumentu %s, do którego miały trafić pozycje z pliku.', p_DokUID);
        END IF;
    ELSE
        PERFORM sp_PrawoZapisu('tblInwSpis');
        SELECT w.NrMag INTO v_mag FROM public.tblInwWykaz w WHERE w.ID = p_InwID;
        IF NOT FOUND THEN
            RAISE EXCEPTION USING ERRCODE = 'KV201',
                MESSAGE = format('Nie ma inwentaryzacji o identyfikatorze %s.', p_InwID);
        END IF;
        IF v_ark = '' THEN
            RAISE EXCEPTION USING ERRCODE = 'KV203', MESSAGE = 'Nie podano numeru arkusza spisowego.';
        END IF;
    END IF;
    PERFORM sp_MagazynUzytkownika(v_mag);
    -- Locked only once the login is known to work in its warehouse.
    IF p_InwID IS NULL THEN
        PERFORM 1 FROM public.tblDokTrans h WHERE h.UID = v_dok FOR UPDATE;
        IF NOT FOUND THEN
            RAISE EXCEPTION USING ERRCODE = 'KV008',
                MESSAGE = format('Nie ma dokumentu %s, do którego miały trafić pozycje z pliku.', p_DokUID);
        END IF;
    ELSE
        PERFORM 1 FROM public.tblInwWykaz w WHERE w.ID = p_InwID FOR UPDATE;
        IF NOT FOUND THEN
            RAISE EXCEPTION USING ERRCODE = 'KV201',
                MESSAGE = format('Nie ma inwentaryzacji o identyfikatorze %s.', p_InwID);
        END IF;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM public.tblPlikiKolektora z
                    WHERE z.Klucz = 'B' AND z.Skrot = p_SkrotBajtow AND z.UID_MainTab IS NOT DISTINCT FROM v_dok
                      AND z.InwID IS NOT DISTINCT FROM p_InwID AND z.NrArkusza IS NOT DISTINCT FROM v_ark) THEN
        INSERT INTO public.tblPlikiKolektora AS z (Skrot, Klucz, UID_MainTab, InwID, NrArkusza, Plik, Uzytkownik)
        VALUES (p_Skrot, 'W', v_dok, p_InwID, v_ark, left(coalesce(p_Plik, ''), 1000), session_user)
        ON CONFLICT DO NOTHING;
        IF FOUND THEN
            RETURN QUERY SELECT true, localtimestamp(3)::timestamp, session_user::varchar, p_Plik::varchar;
            RETURN;
        END IF;
    END IF;
    RETURN QUERY
    SELECT false, z.Aktualizacja::timestamp, z.Uzytkownik, z.Plik FROM public.tblPlikiKolektora z
     WHERE (z.Skrot = p_Skrot OR (z.Klucz = 'B' AND z.Skrot = p_SkrotBajtow))
       AND z.UID_MainTab IS NOT DISTINCT FROM v_dok AND z.InwID IS NOT DISTINCT FROM p_InwID
       AND z.NrArkusza IS NOT DISTINCT FROM v_ark
     ORDER BY z.ID
     LIMIT 1;
END;
$$;

ALTER FUNCTION sp_ZajmijPlikKolektora(text, text, integer, text, text, text) OWNER TO kalvero_silnik;
REVOKE ALL ON FUNCTION sp_ZajmijPlikKolektora(text, text, integer, text, text, text) FROM PUBLIC;
-- The collector import calls it for a login; it checks the login's rights itself.
GRANT EXECUTE ON FUNCTION sp_ZajmijPlikKolektora(text, text, integer, text, text, text) TO kalvero_uzytkownicy;
