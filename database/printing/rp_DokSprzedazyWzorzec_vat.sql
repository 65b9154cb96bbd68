-- The VAT table of a sales document for the user's print templates.
CREATE OR REPLACE FUNCTION rp_DokSprzedazyWzorzec_vat(p_UID text, p_Paragon boolean, p_Opakowania boolean)
RETURNS TABLE (VAT text, WartoscNetto numeric, KwotaVAT numeric, WartoscBrutto numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT l.VAT, sum(l.WartoscNetto), sum(l.WartoscBrutto) - sum(l.WartoscNetto), sum(l.WartoscBrutto)
    FROM rp_DokSprzedazyWzorzec_szcz(p_UID, p_Paragon, p_Opakowania) l
    GROUP BY l.VAT ORDER BY l.VAT;
$$;
