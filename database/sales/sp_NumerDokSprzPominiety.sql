-- A number leaving its sales series (the document deleted, renumbered or moved): the series goes on after it, so it
-- is never given automatically again. When the number leaving is the top of the range, the count the series had
-- stays where the numbering goes on from (OstatniAuto); once the series is at the top, a number ahead of that is
-- kept aside (Fn_WolnyNumerDokSprz). Used by the numbering trigger only.
CREATE OR REPLACE FUNCTION sp_NumerDokSprzPominiety(p_NrMag integer, p_Typ text, p_Okres text, p_Nr integer)
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF p_Nr IS NULL OR p_Nr <= 0 OR p_NrMag IS NULL OR p_Typ IS NULL OR p_Okres IS NULL
       OR NOT EXISTS (SELECT 1 FROM public.toolNumeracjaDokSprz t
                       WHERE t.NrMag = p_NrMag AND t.Typ = p_Typ AND t.Okres = p_Okres
                         AND (p_Nr > t.OstatniNr
                              OR (t.OstatniNr = 2147483647 AND p_Nr > t.OstatniAuto
                                  AND NOT p_Nr = ANY (t.Pominiete)))) THEN
        RETURN;
    END IF;
    UPDATE public.toolNumeracjaDokSprz t
       SET OstatniNr = greatest(t.OstatniNr, p_Nr),
           OstatniAuto = CASE WHEN p_Nr = 2147483647 AND t.OstatniNr < 2147483647
                              THEN greatest(t.OstatniAuto, t.OstatniNr) ELSE t.OstatniAuto END,
           Pominiete = CASE WHEN t.OstatniNr = 2147483647 AND p_Nr > t.OstatniAuto AND NOT p_Nr = ANY (t.Pominiete)
                            THEN t.Pominiete || p_Nr ELSE t.Pominiete END
     WHERE t.NrMag = p_NrMag AND t.Typ = p_Typ AND t.Okres = p_Okres;
END;
$$;

REVOKE ALL ON FUNCTION sp_NumerDokSprzPominiety(integer, text, text, integer) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION sp_NumerDokSprzPominiety(integer, text, text, integer) TO kalvero_silnik;
