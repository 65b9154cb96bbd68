-- The development-fund charges printed under a stock document: each line belongs to the fund of its item's
-- assortment node, or of the nearest ancestor node that names one; per fund, the net value of its lines (in the
-- home currency, at the document's prices) and the charge, that value times the fund's percentage, to the grosz.
-- Lines whose node and ancestors name no fund are charged nothing. A correction's "było" lines count negative
-- (Fn_DokMag_Linie), so that its charges are those of the difference it makes.
CREATE OR REPLACE FUNCTION sp_DokMag_Fundusz(p_UID text)
RETURNS TABLE (ID smallint, NazwaFunduszu text, Procent numeric, Wartosc numeric, Kwota numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    WITH l AS (
        SELECT l.Znak * CASE WHEN l.zBrutto THEN l.W - Fn_PodatekStawki(l.W, Fn_StawkaVAT(l.VAT), true) ELSE l.W END
                   AS Wartosc,
               (SELECT a.IDFunduszuRozwoju FROM tslAsortyment a
                 WHERE a.IDFunduszuRozwoju IS NOT NULL
                   AND (a.Asortyment = n.Asortyment
                        OR strpos(n.AsortRecPath, lpad(upper(to_hex(a.Asortyment)), 8, '0') || E'\\') > 0)
                 ORDER BY length(a.AsortRecPath) DESC LIMIT 1) AS IDFunduszu
          FROM Fn_DokMag_Linie(p_UID, false, false) l
          JOIN tblKartOp ko ON ko.WK = l.WK AND ko.Indeks = l.Indeks
          JOIN tslAsortyment n ON n.Asortyment = ko.Asortyment)
    SELECT f.ID, f.NazwaFunduszu::text, coalesce(f.Procent, 0), sum(l.Wartosc),
           round(sum(l.Wartosc) * coalesce(f.Procent, 0) / 100, 2)
      FROM l JOIN tslFunduszeRozwoju f ON f.ID = l.IDFunduszu
     GROUP BY f.ID, f.NazwaFunduszu, f.Procent
     ORDER BY f.ID;
$$;
