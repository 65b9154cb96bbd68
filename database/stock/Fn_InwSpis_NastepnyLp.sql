-- The next free position of a count sheet: one past the highest, 1 on an empty sheet.
CREATE OR REPLACE FUNCTION Fn_InwSpis_NastepnyLp(p_ID integer, p_NrArkusza text)
RETURNS integer
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT coalesce(max(Lp), 0) + 1 FROM tblInwSpis WHERE ID = p_ID AND NrArkusza = trim(p_NrArkusza);
$$;
