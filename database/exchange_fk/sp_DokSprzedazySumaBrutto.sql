-- The totals of a sales document over all its VAT rates (net, VAT, gross), as its per-rate totals give them; one
-- row of zeros for a document without lines.
CREATE OR REPLACE FUNCTION sp_DokSprzedazySumaBrutto(p_UID text)
RETURNS TABLE (WartoscNetto numeric, WartoscVAT numeric, WartoscBrutto numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT coalesce(sum(s.WartoscNetto), 0)::numeric(19, 2), coalesce(sum(s.WartoscVAT), 0)::numeric(19, 2),
           coalesce(sum(s.WartoscBrutto), 0)::numeric(19, 2)
      FROM sp_DokSprzedazySuma(p_UID) s;
$$;
