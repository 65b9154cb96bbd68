-- Whether a client passes the client filters of a statement: client and payer ranges (two arrays of ends each,
-- NULL: no filter), tax number, client status, market segment, route, region and the representatives serving its
-- route. A NULL filter does not filter.
CREATE OR REPLACE FUNCTION Fn_Zest_KlientWFiltrze(p_ID integer, p_OdbOd bigint[], p_OdbDo bigint[],
    p_PlatOd bigint[], p_PlatDo bigint[], p_NIP text, p_Status text, p_Segment text, p_Akwizytorzy text[],
    p_Trasa integer, p_Region text)
RETURNS boolean
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT EXISTS (
        SELECT 1 FROM tblKlienci k
         WHERE k.IDOdbiorcy = p_ID
           AND (p_OdbOd IS NULL OR cardinality(p_OdbOd) = 0 OR EXISTS (
                   SELECT 1 FROM unnest(p_OdbOd, p_OdbDo) r (lo, hi)
                    WHERE (r.lo IS NULL OR k.IDOdbiorcy >= r.lo) AND (r.hi IS NULL OR k.IDOdbiorcy <= r.hi)))
           AND (p_PlatOd IS NULL OR cardinality(p_PlatOd) = 0 OR EXISTS (
                   SELECT 1 FROM unnest(p_PlatOd, p_PlatDo) r (lo, hi)
                    WHERE (r.lo IS NULL OR coalesce(k.IDPlatnika, k.IDOdbiorcy) >= r.lo)
                      AND (r.hi IS NULL OR coalesce(k.IDPlatnika, k.IDOdbiorcy) <= r.hi)))
           AND (p_NIP IS NULL OR k.NIP = p_NIP)
           AND (p_Status IS NULL OR k.StatusKlienta = p_Status)
           AND (p_Segment IS NULL OR k.SymbolRynku = p_Segment)
           AND (p_Trasa IS NULL OR k.Trasa = p_Trasa)
           AND (p_Region IS NULL OR k.Region = p_Region)
           AND (p_Akwizytorzy IS NULL OR cardinality(p_Akwizytorzy) = 0 OR EXISTS (
                   SELECT 1 FROM tslAkwizytorzySzcz a WHERE a.Trasa = k.Trasa AND a.MainID = ANY (p_Akwizytorzy))));
$$;
