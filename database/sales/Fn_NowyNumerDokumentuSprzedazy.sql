-- The number the next document of a series (period, warehouse, kind) would get now. Only a proposal to show: the
-- number itself is given by the numbering trigger when the document is saved. Asked only while a document is being
-- written, so only by a login that may write sales documents, and only of a series of its own warehouses.
CREATE OR REPLACE FUNCTION Fn_NowyNumerDokumentuSprzedazy(p_Okres text, p_NrMag integer, p_Typ text)
RETURNS integer
LANGUAGE plpgsql STABLE
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    PERFORM sp_PrawoZapisu('tblDokSprzedazy');
    PERFORM sp_MagazynUzytkownika(p_NrMag);
    RETURN least(Fn_WolnyNumerDokSprz(p_NrMag, p_Typ, p_Okres), 2147483647)::integer;
END;
$$;

ALTER FUNCTION Fn_NowyNumerDokumentuSprzedazy(text, integer, text) OWNER TO kalvero_silnik;
-- The program calls it for a login; it checks the login's rights itself.
GRANT EXECUTE ON FUNCTION Fn_NowyNumerDokumentuSprzedazy(text, integer, text) TO kalvero_uzytkownicy;
