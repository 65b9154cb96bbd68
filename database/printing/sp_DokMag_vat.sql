-- The VAT table of a stock document for the user's print templates, by rate, over the same net values as its lines;
-- the VAT of a rate is reckoned once from the rate's net sum, as the document states its totals, never as the sum of
-- the lines' own VAT.
CREATE OR REPLACE FUNCTION sp_DokMag_vat(p_UID text, p_Waluta boolean, p_WgCenEw boolean)
RETURNS TABLE (VAT text, WartoscNetto numeric, KwotaVAT numeric, WartoscBrutto numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT r.VAT, r.netto, r.podatek, r.netto + r.podatek
    FROM (SELECT l.VAT, sum(l.Wartosc) AS netto, round(sum(l.Wartosc) * Fn_StawkaVAT(l.VAT) / 100, 2) AS podatek
            FROM sp_DokMag_szcz(p_UID, p_Waluta, p_WgCenEw) l GROUP BY l.VAT) r
    ORDER BY r.VAT;
$$;
