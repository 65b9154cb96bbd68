-- The numbering series period of a sales document: the accounting period of its issue date, else its year.
CREATE OR REPLACE FUNCTION Fn_OkresNumeracjiDokSprz(p_Data timestamp)
RETURNS varchar
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT coalesce(Fn_OkresSpraw(p_Data::date)::text, extract(year FROM p_Data)::text)::varchar;
$$;
