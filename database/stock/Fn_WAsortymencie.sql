-- Whether an item's assortment node is the node p_Wezel or lies under it (NULL p_Wezel: no limit).
CREATE OR REPLACE FUNCTION Fn_WAsortymencie(p_Asortyment integer, p_Wezel integer)
RETURNS boolean
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT p_Wezel IS NULL OR p_Asortyment = p_Wezel
        OR EXISTS (SELECT 1 FROM tslAsortyment a WHERE a.Asortyment = p_Asortyment
                      AND strpos(a.AsortRecPath, lpad(upper(to_hex(p_Wezel)), 8, '0') || E'\\') > 0);
$$;
