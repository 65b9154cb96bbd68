-- The name of a delivery route.
CREATE OR REPLACE FUNCTION Fn_Trasa_Nazwa(p_Trasa integer)
RETURNS varchar
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT Nazwa FROM tslTrasy WHERE Nr = p_Trasa;
$$;
