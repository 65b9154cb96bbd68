-- The VAT of one rate's sum of line values, the one rule every document, printout, statement and file reckons a
-- rate's VAT by: once from the rate's sum, never as the sum of the lines' own VAT. A net-priced document passes its
-- net sum and takes the rate of it; a gross-priced one (receipts) passes its gross sum and takes the VAT out of it. A
-- correction passes the rate's difference (its "było" lines negative), so its VAT is the VAT of the difference. A rate
-- of no percentage (Null, "zw", "np") has no VAT. A standard SQL body, so that a statement folds it into its plan.
CREATE OR REPLACE FUNCTION Fn_PodatekStawki(p_Wartosc numeric, p_Stawka numeric, p_Brutto boolean)
RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN coalesce(p_Brutto, false)
            THEN pg_catalog.round((p_Wartosc OPERATOR(pg_catalog.*) coalesce(p_Stawka, 0::numeric))
                                  OPERATOR(pg_catalog./) (100::numeric OPERATOR(pg_catalog.+) coalesce(p_Stawka, 0::numeric)), 2)
            ELSE pg_catalog.round((p_Wartosc OPERATOR(pg_catalog.*) coalesce(p_Stawka, 0::numeric))
                                  OPERATOR(pg_catalog./) 100::numeric, 2) END;
