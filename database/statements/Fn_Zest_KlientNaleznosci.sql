-- Whether a client falls under the receivables statements' client filters: its route, and the sales representatives
-- who serve that route.
CREATE OR REPLACE FUNCTION Fn_Zest_KlientNaleznosci(p_IDOdbiorcy integer, p_Akwizytorzy text[], p_Trasa integer)
RETURNS boolean
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT (p_Trasa IS NULL OR EXISTS (SELECT 1 FROM tblKlienci k WHERE k.IDOdbiorcy = p_IDOdbiorcy
                                                                    AND k.Trasa = p_Trasa))
       AND (p_Akwizytorzy IS NULL OR cardinality(p_Akwizytorzy) = 0 OR EXISTS (
               SELECT 1 FROM tblKlienci k JOIN tslAkwizytorzySzcz a ON a.Trasa = k.Trasa
                WHERE k.IDOdbiorcy = p_IDOdbiorcy AND a.MainID = ANY (p_Akwizytorzy)));
$$;
