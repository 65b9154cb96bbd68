-- The VAT table of a stock document for the user's print templates, by rate, over the same values as its lines.
CREATE OR REPLACE FUNCTION sp_DokMag_vat(p_UID text, p_Waluta boolean, p_WgCenEw boolean)
RETURNS TABLE (VAT text, WartoscNetto numeric, KwotaVAT numeric, WartoscBrutto numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT l.VAT, sum(l.Wartosc), sum(l.WartoscBrutto) - sum(l.Wartosc), sum(l.WartoscBrutto)
    FROM sp_DokMag_szcz(p_UID, p_Waluta, p_WgCenEw) l
    GROUP BY l.VAT ORDER BY l.VAT;
$$;
