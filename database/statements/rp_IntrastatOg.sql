-- The totals of the monthly Intrastat declaration over the declared positions of rp_Intrastat (those with lp 0),
-- always one row: the invoice value, the statistical value, the value printed without the special threshold and
-- the number of positions.
DROP FUNCTION IF EXISTS rp_IntrastatOg(integer, text, text, text);
CREATE OR REPLACE FUNCTION rp_IntrastatOg(p_Co integer, p_NrMag text, p_DataOd date, p_DataDo date)
RETURNS TABLE (WartoscFo numeric, WartoscSo numeric, WartoscP numeric, Ilosc integer)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT coalesce(sum(p.WartoscF), 0), coalesce(sum(p.WartoscS), 0), coalesce(sum(p.WartoscP), 0),
           count(*)::integer
      FROM rp_Intrastat(p_Co, p_NrMag, p_DataOd, p_DataDo) p
     WHERE p.lp = 0;
$$;
