-- A price-list row as the line's price menu names it: the price-list type, whom the price is for and since when
-- it holds.
CREATE OR REPLACE FUNCTION Fn_CennikInfo(p_UID text)
RETURNS text
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT c.Typ || coalesce(' ' || coalesce(c.IDOdbiorcy::text, c.Nr_Mag::text, c.SymbolRynku, c.Promocja::text), '')
           || ' od ' || to_char(c.WazneOd, 'YYYY-MM-DD')
      FROM tblCennik c WHERE c.UID = p_UID::citext;
$$;
