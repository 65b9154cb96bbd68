-- The number the next document of a series (period, warehouse, kind) would get now. Only a proposal to show: the
-- number itself is given by the numbering trigger when the document is saved.
CREATE OR REPLACE FUNCTION Fn_NowyNumerDokumentuSprzedazy(p_Okres text, p_NrMag integer, p_Typ text)
RETURNS integer
LANGUAGE plpgsql STABLE
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    RETURN greatest(coalesce((SELECT t.OstatniNr FROM toolNumeracjaDokSprz t
                               WHERE t.NrMag = p_NrMag AND t.Typ = p_Typ AND t.Okres = p_Okres), 0),
                    coalesce((SELECT max(d.NrDokumentu) FROM tblDokSprzedazy d
                               WHERE d.NrMag = p_NrMag AND d.Typ = p_Typ AND d.OkresNumeracji = p_Okres), 0)) + 1;
END;
$$;

ALTER FUNCTION Fn_NowyNumerDokumentuSprzedazy(text, integer, text) OWNER TO kalvero_silnik;
