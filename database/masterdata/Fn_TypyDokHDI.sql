-- The documents an item may require when it is traded.
CREATE OR REPLACE FUNCTION Fn_TypyDokHDI()
RETURNS TABLE (id smallint, sName varchar(16))
LANGUAGE sql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    VALUES (0::smallint, 'Nie wymagany'::varchar(16)), (1::smallint, 'HDI'::varchar(16)),
           (2::smallint, 'Świadectwo'::varchar(16));
$$;
