-- The kinds of production planning a warehouse may use.
CREATE OR REPLACE FUNCTION fn_listaTypPlanProd()
RETURNS TABLE (ID smallint, sName varchar(30))
LANGUAGE sql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    VALUES (0::smallint, 'Brak'::varchar(30)), (1::smallint, 'Na zamówienie'::varchar(30)),
           (2::smallint, 'Na magazyn'::varchar(30));
$$;
