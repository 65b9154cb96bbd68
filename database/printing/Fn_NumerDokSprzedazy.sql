-- A sales document's number as it is printed: prefix, number and suffix written together (the warehouse's
-- masks carry their own separators).
CREATE OR REPLACE FUNCTION Fn_NumerDokSprzedazy(p_Prefix varchar, p_Nr integer, p_Suffix varchar)
RETURNS varchar
LANGUAGE sql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT (coalesce(p_Prefix, '') || coalesce(p_Nr::text, '') || coalesce(p_Suffix, ''))::varchar;
$$;
