-- Stores a correcting note of a sales document with its next number; returns the note's ID. Runs as the engine's
-- role, the only one that may draw note numbers; the note records the login. A note corrects a sales document that
-- exists, of the login's warehouses: no number is drawn for any other.
CREATE OR REPLACE FUNCTION sp_DodajNote(p_Data timestamp, p_IDOdbiorcy integer, p_UIDFa text, p_TrescPrzed text,
                                        p_TrescPo text)
RETURNS integer
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_id integer;
    v_mag integer;
BEGIN
    PERFORM sp_PrawoZapisu('tblNoty');
    PERFORM Fn_SprawdzDate(p_Data);
    -- A note belongs to its invoice's warehouse.
    SELECT d.NrMag INTO v_mag FROM tblDokSprzedazy d WHERE d.UID = p_UIDFa::citext;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV008', MESSAGE = 'Nie ma dokumentu sprzedaży, do którego miała być nota.',
            DETAIL = format('Dokument %s.', p_UIDFa);
    END IF;
    PERFORM sp_MagazynUzytkownika(v_mag);
    IF coalesce(trim(p_TrescPrzed), '') = '' OR coalesce(trim(p_TrescPo), '') = '' THEN
        RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'Nota wymaga treści korygowanej i prawidłowej.';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM tblKlienci k WHERE k.IDOdbiorcy = p_IDOdbiorcy) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV008', MESSAGE = format('Nie ma odbiorcy %s.', p_IDOdbiorcy);
    END IF;
    INSERT INTO tblNoty (NrKolejny, DataWystawienia, IDODbiorcy, UIDFa, TrescPrzed, TrescPo, Uzytkownik)
    VALUES (Fn_GenNrNoty(p_Data), p_Data::date, p_IDOdbiorcy, p_UIDFa, p_TrescPrzed, p_TrescPo, session_user)
    RETURNING ID INTO v_id;
    RETURN v_id;
END;
$$;

ALTER FUNCTION sp_DodajNote(timestamp, integer, text, text, text) OWNER TO kalvero_silnik;
-- The program calls it for a login; it checks the login's rights itself.
GRANT EXECUTE ON FUNCTION sp_DodajNote(timestamp, integer, text, text, text) TO kalvero_uzytkownicy;
