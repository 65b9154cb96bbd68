-- The next line number of an order: the highest numeric line number plus one, four digits at least ("0001" for
-- the first), so numbering goes on past 9999 where text order would put "10000" below "9999".
CREATE OR REPLACE FUNCTION Fn_NastepnaPozZam(p_MainUID text)
RETURNS text
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT CASE WHEN n < 10000 THEN lpad(n::text, 4, '0') ELSE n::text END
      FROM (SELECT coalesce(max(s.PozZam::bigint), 0) + 1 AS n
              FROM tblZamowieniaSzcz s
     WHERE s.MainUID = p_MainUID::citext AND s.PozZam ~ '^[[:space:]]*[0-9]{1,9}[[:space:]]*$') m;
$$;
