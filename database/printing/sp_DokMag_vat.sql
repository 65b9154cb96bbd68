-- The VAT table of a stock document for the user's print templates, by rate, over the same values as its lines; the
-- VAT of a rate is reckoned once from the rate's sum (Fn_PodatekStawki), as the sales document the stock document is
-- bound to states its totals, never as the sum of the lines' own VAT: added to the net sum, or, bound to a
-- gross-priced document (a receipt) and at the document's prices, taken out of the gross sum.
CREATE OR REPLACE FUNCTION sp_DokMag_vat(p_UID text, p_Waluta boolean, p_WgCenEw boolean)
RETURNS TABLE (VAT text, WartoscNetto numeric, KwotaVAT numeric, WartoscBrutto numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    WITH b AS (SELECT NOT coalesce(p_WgCenEw, false) AND coalesce(Fn_TypDokSprzBrutto(ds.Typ), false) AS zBrutto
                 FROM tblDokTrans d LEFT JOIN tblDokSprzedazy ds ON ds.UID = d.UID_DokSprzedazy
                WHERE d.UID = p_UID::citext),
    r AS (SELECT l.VAT, sum(CASE WHEN b.zBrutto THEN l.WartoscBrutto ELSE l.Wartosc END) AS wartosc, b.zBrutto
            FROM sp_DokMag_szcz(p_UID, p_Waluta, p_WgCenEw) l CROSS JOIN b GROUP BY l.VAT, b.zBrutto),
    v AS (SELECT r.*, Fn_PodatekStawki(r.wartosc, Fn_StawkaVAT(r.VAT), r.zBrutto) AS podatek FROM r)
    SELECT v.VAT, CASE WHEN v.zBrutto THEN v.wartosc - v.podatek ELSE v.wartosc END, v.podatek,
           CASE WHEN v.zBrutto THEN v.wartosc ELSE v.wartosc + v.podatek END
    FROM v
    ORDER BY v.VAT;
$$;
