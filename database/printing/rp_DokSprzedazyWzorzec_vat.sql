-- The VAT table of a sales document for the user's print templates: the document's own totals by rate
-- (sp_DokSprzedazySuma), the VAT of a rate reckoned once from the rate's sum as the invoice states it, never the sum
-- of the lines' own VAT.
CREATE OR REPLACE FUNCTION rp_DokSprzedazyWzorzec_vat(p_UID text, p_Paragon boolean, p_Opakowania boolean)
RETURNS TABLE (VAT text, WartoscNetto numeric, KwotaVAT numeric, WartoscBrutto numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT v.VAT::text, v.WartoscNetto, v.WartoscVAT, v.WartoscBrutto
    FROM sp_DokSprzedazySuma(p_UID) v
    ORDER BY v.VAT;
$$;
