-- The net and gross value of a sales document (its per-rate totals summed); no row when there is no such document.
CREATE OR REPLACE FUNCTION sp_DokSprz_Podsumowanie(p_UID text)
RETURNS TABLE (WartoscNetto numeric, WartoscBrutto numeric, WartoscVAT numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT coalesce(sum(s.WartoscNetto), 0), coalesce(sum(s.WartoscBrutto), 0), coalesce(sum(s.WartoscVAT), 0)
      FROM tblDokSprzedazy d LEFT JOIN LATERAL sp_DokSprzedazySuma(d.UID) s ON true
     WHERE d.UID = p_UID::citext
     GROUP BY d.UID;
$$;
