-- The refusal of a save that waited for one of the engine's locks (sp_ZajmijZamki) longer than the session allows:
-- p_Co names what the other save changes, in the words of the sentence. Nothing of the save stays; the program
-- keeps what the user typed, so the save can be tried again.
CREATE OR REPLACE FUNCTION sp_ZamekZajety(p_Co text)
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    RAISE EXCEPTION USING ERRCODE = 'KV361',
        MESSAGE = format('Zapis czekał dłużej niż %s, aż inny użytkownik zakończy zapis, który zmienia %s. '
                         'Nic nie zostało zapisane: zapisz ponownie za chwilę.',
                         current_setting('lock_timeout'), p_Co);
END;
$$;

REVOKE ALL ON FUNCTION sp_ZamekZajety(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION sp_ZamekZajety(text) TO kalvero_silnik;
-- A search that steps over keys held by others with the login's rights (sp_ZajmijNumerPalety) ends with it too.
GRANT EXECUTE ON FUNCTION sp_ZamekZajety(text) TO kalvero_uzytkownicy;
