-- The number the automatic numbering of a sales series (warehouse, kind, period) gives next: after every number the
-- series holds or has held. When a number typed at the top of the range has left nothing after it, the numbering
-- goes on from where it was before (the last number it gave itself, or its count before the top number left), at the
-- first number no document of the series holds and the series does not keep aside. Above the integer range when the
-- series has no number left.
CREATE OR REPLACE FUNCTION Fn_WolnyNumerDokSprz(p_NrMag integer, p_Typ text, p_Okres text)
RETURNS bigint
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_licznik record;
    v_od bigint;
    v_nr bigint;
BEGIN
    SELECT t.OstatniNr, t.OstatniAuto, t.Pominiete INTO v_licznik FROM public.toolNumeracjaDokSprz t
     WHERE t.NrMag = p_NrMag AND t.Typ = p_Typ AND t.Okres = p_Okres;
    v_nr := greatest(coalesce(v_licznik.OstatniNr, 0),
                     coalesce((SELECT max(d.NrDokumentu) FROM public.tblDokSprzedazy d
                                WHERE d.NrMag = p_NrMag AND d.Typ = p_Typ AND d.OkresNumeracji = p_Okres), 0))::bigint
            + 1;
    IF v_nr <= 2147483647 THEN
        RETURN v_nr;
    END IF;
    v_od := greatest(coalesce(v_licznik.OstatniAuto, 0),
                     CASE WHEN v_licznik.OstatniNr < 2147483647 THEN v_licznik.OstatniNr ELSE 0 END)::bigint + 1;
    SELECT min(c.n) INTO v_nr
      FROM (SELECT v_od AS n
            UNION ALL
            SELECT d.NrDokumentu::bigint + 1 FROM public.tblDokSprzedazy d
             WHERE d.NrMag = p_NrMag AND d.Typ = p_Typ AND d.OkresNumeracji = p_Okres AND d.NrDokumentu >= v_od
            UNION ALL
            SELECT p::bigint + 1 FROM unnest(v_licznik.Pominiete) p WHERE p >= v_od) c
     WHERE NOT c.n = ANY (coalesce(v_licznik.Pominiete, '{}'))
       AND NOT EXISTS (SELECT 1 FROM public.tblDokSprzedazy d
                        WHERE d.NrMag = p_NrMag AND d.Typ = p_Typ AND d.OkresNumeracji = p_Okres
                          AND d.NrDokumentu = c.n);
    RETURN coalesce(v_nr, 2147483648);
END;
$$;

REVOKE ALL ON FUNCTION Fn_WolnyNumerDokSprz(integer, text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION Fn_WolnyNumerDokSprz(integer, text, text) TO kalvero_silnik;
