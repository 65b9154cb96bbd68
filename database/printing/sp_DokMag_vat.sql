-- The VAT table of a stock document for the user's print templates, by rate, over the same values as its lines
-- (Fn_DokMag_Linie), a correction's "było" lines taken off, so that it states the difference as the document's own
-- totals do; the VAT of a rate is reckoned once from the rate's sum (Fn_PodatekStawki), as the sales document the
-- stock document is bound to states its totals, never as the sum of the lines' own VAT: added to the net sum, or,
-- bound to a gross-priced document (a receipt) and at the document's prices, taken out of the gross sum.
CREATE OR REPLACE FUNCTION sp_DokMag_vat(p_UID text, p_Waluta boolean, p_WgCenEw boolean)
RETURNS TABLE (VAT text, WartoscNetto numeric, KwotaVAT numeric, WartoscBrutto numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    WITH r AS (SELECT l.VAT, sum(l.Znak * l.W) AS wartosc, bool_or(l.zBrutto) AS zBrutto
                 FROM Fn_DokMag_Linie(p_UID, p_Waluta, p_WgCenEw) l GROUP BY l.VAT),
    v AS (SELECT r.*, Fn_PodatekStawki(r.wartosc, Fn_StawkaVAT(r.VAT), r.zBrutto) AS podatek FROM r)
    SELECT v.VAT, CASE WHEN v.zBrutto THEN v.wartosc - v.podatek ELSE v.wartosc END, v.podatek,
           CASE WHEN v.zBrutto THEN v.wartosc ELSE v.wartosc + v.podatek END
    FROM v
    ORDER BY v.VAT;
$$;
