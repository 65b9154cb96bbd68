-- A number leaving its sales series (the document deleted, renumbered or moved): one ahead of the last number the
-- automatic numbering gave itself is kept aside, so that it is not given automatically once the numbering goes on
-- from there (Fn_WolnyNumerDokSprz). Used by the numbering trigger only.
CREATE OR REPLACE FUNCTION sp_NumerDokSprzPominiety(p_NrMag integer, p_Typ text, p_Okres text, p_Nr integer)
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF p_Nr IS NULL OR p_Nr <= 0 OR p_NrMag IS NULL OR p_Typ IS NULL OR p_Okres IS NULL
       OR NOT EXISTS (SELECT 1 FROM public.toolNumeracjaDokSprz t
                       WHERE t.NrMag = p_NrMag AND t.Typ = p_Typ AND t.Okres = p_Okres
                         AND p_Nr > t.OstatniAuto AND NOT p_Nr = ANY (t.Pominiete)) THEN
        RETURN;
    END IF;
    UPDATE public.toolNumeracjaDokSprz t SET Pominiete = t.Pominiete || p_Nr
     WHERE t.NrMag = p_NrMag AND t.Typ = p_Typ AND t.Okres = p_Okres
       AND p_Nr > t.OstatniAuto AND NOT p_Nr = ANY (t.Pominiete);
END;
$$;

REVOKE ALL ON FUNCTION sp_NumerDokSprzPominiety(integer, text, text, integer) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION sp_NumerDokSprzPominiety(integer, text, text, integer) TO kalvero_silnik;
