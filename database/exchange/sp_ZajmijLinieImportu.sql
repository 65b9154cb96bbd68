-- Claims the lines of an outside file for a stock document before they are written (tblZaimportowaneLinie): each
-- line by the hash of its content and which of the file's lines of that content it is, for the new document line
-- that will carry it. Returns the new lines whose claim was taken; a line claimed before (the file read into the
-- document again) is left out, and a user reading the same file at this moment waits for the first one's
-- transaction. Only the imports claim, for a document of the login's warehouses whose lines it may write, and only
-- for lines still to be written (the claim lasts while its line does) of a document not yet sent to the accounting
-- program; logins write the claims through nothing else.
CREATE OR REPLACE FUNCTION sp_ZajmijLinieImportu(p_UID_MainTab text, p_Skroty text[], p_Wystapienia integer[],
                                                 p_Linie text[])
RETURNS TABLE (UID_Linii citext)
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
#variable_conflict use_column
DECLARE
    v_mag integer;
    v_wyslany timestamp;
BEGIN
    PERFORM sp_PrawoZapisu('tblDokTransSzcz');
    SELECT h.Nr_Mag, h.TransmisjaFK INTO v_mag, v_wyslany FROM public.tblDokTrans h WHERE h.UID = p_UID_MainTab::citext;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV008',
            MESSAGE = format('Nie ma dokumentu %s, do którego miały trafić pozycje z pliku.', p_UID_MainTab);
    END IF;
    PERFORM sp_MagazynUzytkownika(v_mag);
    IF v_wyslany IS NOT NULL THEN
        PERFORM sp_WyslanyOdmowa('tblDokTrans', p_UID_MainTab);
    END IF;
    IF cardinality(p_Skroty) IS DISTINCT FROM cardinality(p_Wystapienia)
       OR cardinality(p_Skroty) IS DISTINCT FROM cardinality(p_Linie) THEN
        RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'Niepełny opis pozycji z pliku.';
    END IF;
    IF EXISTS (SELECT 1 FROM unnest(p_Linie) l WHERE l IS NULL
                  OR EXISTS (SELECT 1 FROM public.tblDokTransSzcz s WHERE s.UID = l::citext)) THEN
        RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'Pozycję z pliku można zapisać tylko jako nową pozycję.';
    END IF;
    RETURN QUERY
    INSERT INTO public.tblZaimportowaneLinie AS z (UID_MainTab, Skrot, Wystapienie, UID_Linii)
    SELECT p_UID_MainTab, l.s, l.w, l.u
      FROM unnest(p_Skroty, p_Wystapienia, p_Linie) WITH ORDINALITY AS l(s, w, u, nr)
     ORDER BY l.nr
    ON CONFLICT DO NOTHING
    RETURNING z.UID_Linii;
END;
$$;

ALTER FUNCTION sp_ZajmijLinieImportu(text, text[], integer[], text[]) OWNER TO kalvero_silnik;
REVOKE ALL ON FUNCTION sp_ZajmijLinieImportu(text, text[], integer[], text[]) FROM PUBLIC;
-- The imports call it for a login; it checks the login's rights itself.
GRANT EXECUTE ON FUNCTION sp_ZajmijLinieImportu(text, text[], integer[], text[]) TO kalvero_uzytkownicy;
