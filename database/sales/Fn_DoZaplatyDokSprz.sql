-- The amount due of a sales document: its gross totals per VAT rate (sp_DokSprzedazySuma) plus the interest.
CREATE OR REPLACE FUNCTION Fn_DoZaplatyDokSprz(p_UID text)
RETURNS numeric
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT coalesce((SELECT sum(s.WartoscBrutto) FROM sp_DokSprzedazySuma(p_UID) s), 0)
           + coalesce((SELECT d.OdsNaDzienWart FROM tblDokSprzedazy d WHERE d.UID = p_UID::citext), 0);
$$;
