-- A workstation's claim on the receipt it prints on the fiscal printer, from its first line to the answer about the
-- last: held for the session (sp_ZajmijDlaSesji) while the printer works, with no transaction open. Only a sales
-- document of the login's warehouse, by a login that may record its fiscal printing, is claimed; false when another
-- session prints it. p_Zajmij false lets the session's own claim go.
CREATE OR REPLACE FUNCTION sp_ZajmijParagon(p_UID text, p_Zajmij boolean)
RETURNS boolean
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_klucz text := 'P/' || upper(trim(coalesce(p_UID, '')));
    v_mag integer;
BEGIN
    IF NOT coalesce(p_Zajmij, true) THEN
        RETURN sp_ZajmijDlaSesji(v_klucz, false);
    END IF;
    PERFORM sp_PrawoZapisu('tblParagonWyslany');
    SELECT d.NrMag INTO v_mag FROM public.tblDokSprzedazy d WHERE d.UID = trim(p_UID)::citext;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV121', MESSAGE = 'Nie ma takiego dokumentu sprzedaży.',
            DETAIL = format('Dokument %s.', left(coalesce(p_UID, ''), 40));
    END IF;
    PERFORM sp_MagazynUzytkownika(v_mag);
    RETURN sp_ZajmijDlaSesji(v_klucz, true);
END;
$$;

ALTER FUNCTION sp_ZajmijParagon(text, boolean) OWNER TO kalvero_silnik;
REVOKE ALL ON FUNCTION sp_ZajmijParagon(text, boolean) FROM PUBLIC;
-- The fiscal print calls it for a login; it checks the login's rights and warehouse itself.
GRANT EXECUTE ON FUNCTION sp_ZajmijParagon(text, boolean) TO kalvero_uzytkownicy;
