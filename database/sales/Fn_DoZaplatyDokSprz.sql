-- The amount due of a sales document: its gross totals per VAT rate (sp_DokSprzedazySuma) plus the interest.
-- In PL/pgSQL, so that its statement is planned once per session instead of at every call: every save of a document
-- reckons its kept amount due through it.
CREATE OR REPLACE FUNCTION Fn_DoZaplatyDokSprz(p_UID text)
RETURNS numeric
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    RETURN coalesce((SELECT sum(s.WartoscBrutto) FROM sp_DokSprzedazySuma(p_UID) s), 0)
           + coalesce((SELECT d.OdsNaDzienWart FROM tblDokSprzedazy d WHERE d.UID = p_UID::citext), 0);
END;
$$;
