-- Deletes an issued duplicate from the register, as the duplicates' browser does with the user's reason logged: by a
-- login with full rights to the browser, for an invoice of a warehouse of its own (a duplicate of an invoice deleted
-- since is any such login's). Returns the number of duplicates deleted. Logins hold no privilege to delete duplicates
-- themselves, so none locks the register against the others either.
CREATE OR REPLACE FUNCTION sp_UsunDuplikat(p_UID text)
RETURNS integer
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_mag integer;
    v_ile integer;
BEGIN
    PERFORM sp_SprawdzPrawoZapisu('miTB_PrzegladDupl');
    SELECT f.NrMag INTO v_mag
      FROM public.tslDuplikaty d LEFT JOIN public.tblDokSprzedazy f ON f.UID = d.FaUID
     WHERE d.UID = p_UID::citext;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV425',
            MESSAGE = format('Nie ma duplikatu %s: odczytaj listę ponownie.', left(coalesce(p_UID, ''), 40));
    END IF;
    PERFORM sp_MagazynUzytkownika(v_mag);
    DELETE FROM public.tslDuplikaty d WHERE d.UID = p_UID::citext;
    GET DIAGNOSTICS v_ile = ROW_COUNT;
    RETURN v_ile;
END;
$$;

ALTER FUNCTION sp_UsunDuplikat(text) OWNER TO kalvero_silnik;
REVOKE ALL ON FUNCTION sp_UsunDuplikat(text) FROM PUBLIC;
-- The duplicates' browser calls it for a login; it checks the login's right to the browser and warehouse itself.
GRANT EXECUTE ON FUNCTION sp_UsunDuplikat(text) TO kalvero_uzytkownicy;
